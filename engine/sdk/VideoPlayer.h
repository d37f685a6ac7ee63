#pragma once
// A video player on a UI surface. No decoder here: headless it prepares in "video/prepare_seconds",
// reports its first frame on the first update after Play and plays for "video/clip_seconds" (then loops
// or ends). Calls are recorded with the SDK stand-ins when they are present.

#include "engine/core/Component.h"
#include "engine/sdk/SdkSupport.h"

#include <string>

namespace engine {

class VideoPlayer : public Component {
public:
    void SetClip(std::string clip) { clip_ = std::move(clip); }
    const std::string& Clip() const { return clip_; }
    void SetLooping(bool loop) { looping_ = loop; }

    void Prepare();
    bool IsPrepared() const { return prepared_; }
    /// Prepares first when needed.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    /// Seconds into the clip.
    double PlaybackTime() const { return time_; }

    SdkEvent<> OnPrepared;
    SdkEvent<> OnFirstFrame;
    SdkEvent<> OnFinished;

    void Update() override;

private:
    void Record(const char* call);
    std::string clip_;
    bool looping_ = false;
    bool preparing_ = false;
    bool prepared_ = false;
    bool playRequested_ = false;
    bool playing_ = false;
    bool firstFrameSent_ = false;
    double prepareLeft_ = 0;
    double time_ = 0;
    double length_ = 5.0;
};

} // namespace engine
