#pragma once
// A video player on a UI surface. Our clips are frame sequences: "<clip>.json" under the assets folder,
//     {"fps": 8, "frames": ["Videos/Halloween/00", "Videos/Halloween/01", ...]}
// each frame a sprite name (the window draws Sprites/<name>.png). While it plays, the player shows the
// current frame on its target image (the image of its own object unless another is set). A clip with no such
// file still plays, frameless: it prepares in "video/prepare_seconds", reports its first frame on the first
// update after Play and plays for "video/clip_seconds" (then loops or ends). Calls are recorded with the SDK
// stand-ins when they are present.

#include "engine/core/Component.h"
#include "engine/sdk/SdkSupport.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Image;

/// A clip's frames and rate, read from its file.
struct VideoClip {
    float fps = 8;
    std::vector<std::string> frames;

    double Length() const {
        return frames.empty() || fps <= 0 ? 0.0 : frames.size() / static_cast<double>(fps);
    }
    /// Reads a clip file's text; false (and an empty clip) with an error line when it is not one.
    bool FromJson(std::string_view text, std::string_view origin);
};

class VideoPlayer : public Component {
public:
    /// Names the clip; a different clip drops what was prepared.
    void SetClip(std::string clip);
    const std::string& Clip() const { return clip_; }
    void SetLooping(bool loop) { looping_ = loop; }
    bool IsLooping() const { return looping_; }
    /// The UI image the frames are shown on (none: nothing is shown). A player on an object with an
    /// image shows on that image unless told otherwise.
    void SetTargetImage(Image* image) { target_ = image; }
    Image* TargetImage() const { return target_; }

    void Prepare();
    bool IsPrepared() const { return prepared_; }
    /// Prepares first when needed.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    /// Seconds into the clip.
    double PlaybackTime() const { return time_; }
    /// The frames of the prepared clip (empty for a frameless clip).
    const VideoClip& Frames() const { return frames_; }
    /// The index of the frame on show, -1 before the first.
    int FrameIndex() const { return frame_; }
    /// Frames shown since the last Play (a looping clip keeps counting).
    int FramesShown() const { return framesShown_; }

    SdkEvent<> OnPrepared;
    SdkEvent<> OnFirstFrame;
    SdkEvent<> OnFinished;

    void Awake() override;
    void Update() override;

private:
    void Record(const char* call);
    void ShowFrame(int index);
    std::string clip_;
    VideoClip frames_;
    Image* target_ = nullptr;
    bool looping_ = false;
    bool preparing_ = false;
    bool prepared_ = false;
    bool playRequested_ = false;
    bool playing_ = false;
    bool firstFrameSent_ = false;
    double prepareLeft_ = 0;
    double time_ = 0;
    double length_ = 5.0;
    int frame_ = -1;
    int framesShown_ = 0;
};

} // namespace engine
