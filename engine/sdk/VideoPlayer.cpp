/*
 * Steps a clip through preparing, playing and finished, with at most one of these transitions per
 * Update. Prepare loads the frame list and starts a countdown; Play only leaves a request, which
 * Update takes up once the clip is prepared. The first frame gets an Update of its own before time
 * starts to count, and ShowFrame then puts the sprite for the current time on the target image.
 */
#include "engine/sdk/VideoPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/Resources.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A clip longer than this is a typo in its file.
constexpr std::size_t kMostFrames = 10'000;

} // namespace

// Empties the clip before parsing, so a failure leaves no old frames behind. A bad rate is only
// logged and 8 stays, while one bad frame name rejects the whole clip.
bool VideoClip::FromJson(std::string_view text, std::string_view origin) {
    frames.clear();
    fps = 8;
    const nlohmann::json doc = json::Parse(text, origin);
    if (!doc.is_object() || !doc.contains("frames") || !doc["frames"].is_array()) {
        Log::Errorf("video: {} needs an array \"frames\"", origin);
        return false;
    }
    if (auto it = doc.find("fps"); it != doc.end()) {
        if (!it->is_number() || it->get<double>() < 1 || it->get<double>() > 120) {
            Log::Errorf("video: {}: fps must be a number from 1 to 120 (8 used)", origin);
        } else {
            fps = it->get<float>();
        }
    }
    for (const nlohmann::json& f : doc["frames"]) {
        if (!f.is_string() || !Resources::IsSafeRelativePath(f.get<std::string>())) {
            Log::Errorf("video: {}: a frame must be a sprite name, got {}", origin, f.dump());
            frames.clear();
            return false;
        }
        if (frames.size() == kMostFrames) {
            Log::Errorf("video: {}: more than {} frames, the rest dropped", origin, kMostFrames);
            break;
        }
        frames.push_back(f.get<std::string>());
    }
    return true;
}

void VideoPlayer::Record(const char* call) {
    if (Sdk* sdk = SdkSystem::Find()) sdk->Recorder().Record("video", call, {{"clip", clip_}});
}

void VideoPlayer::Awake() {
    if (target_ == nullptr) target_ = GetComponent<Image>();
}

void VideoPlayer::SetClip(std::string clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    // Playback ends here without OnFinished, and the new clip needs its own Play.
    prepared_ = preparing_ = playing_ = playRequested_ = firstFrameSent_ = false;
    frames_ = {};
    frame_ = -1;
    time_ = 0;
}

void VideoPlayer::Prepare() {
    Record("prepare");
    if (prepared_ || preparing_) return;
    Sdk* sdk = SdkSystem::Find();
    prepareLeft_ = sdk ? sdk->Settings().Double("video/prepare_seconds", 0.1) : 0.1;
    // The length for a clip without usable frames; a good frame file replaces it below, 12 frames
    // at 8 per second giving 1.5 seconds.
    length_ = sdk ? sdk->Settings().Double("video/clip_seconds", 5.0) : 5.0;
    frames_ = {};
    if (!clip_.empty() && Resources::Exists(clip_)) {
        if (auto text = Resources::LoadText(clip_);
            text && frames_.FromJson(*text, clip_) && !frames_.frames.empty())
            length_ = frames_.Length();
    }
    preparing_ = true;
}

void VideoPlayer::Play() {
    Record("play");
    if (playing_) return;
    playRequested_ = true;
    framesShown_ = 0;
    if (!prepared_) Prepare();
}

// Leaves prepared_ and a running preparation alone, so a later Play need not load the clip again.
void VideoPlayer::Stop() {
    Record("stop");
    playRequested_ = false;
    playing_ = false;
    firstFrameSent_ = false;
    time_ = 0;
    frame_ = -1;
}

void VideoPlayer::ShowFrame(int index) {
    // Update asks for the same index many times over; skipping repeats keeps framesShown_ a count
    // of changes.
    if (frames_.frames.empty() || index == frame_) return;
    frame_ = index;
    ++framesShown_;
    if (target_ != nullptr) target_->SetSprite(frames_.frames[static_cast<std::size_t>(index)]);
}

void VideoPlayer::Update() {
    double dt = Time::UnscaledDeltaTime();
    if (preparing_) {
        prepareLeft_ -= dt;
        if (prepareLeft_ > 1e-9) return;
        preparing_ = false;
        prepared_ = true;
        Record("prepared");
        OnPrepared.Raise();
        return;
    }
    if (playRequested_ && prepared_ && !playing_) {
        playing_ = true;
        firstFrameSent_ = false;
        return;
    }
    if (!playing_) return;
    if (!firstFrameSent_) {
        firstFrameSent_ = true;
        ShowFrame(0);
        Record("first_frame");
        OnFirstFrame.Raise();
        return;
    }
    time_ += dt;
    if (time_ + 1e-9 < length_) {
        const int count = static_cast<int>(frames_.frames.size());
        // At 8 frames a second, 0.25 seconds gives frame 2. The 1e-6 keeps a product just below a
        // whole number from showing the previous frame, and the cap holds the index to the last
        // frame if that pushes it past.
        if (count > 0)
            ShowFrame(std::min(count - 1, static_cast<int>(std::floor(time_ * frames_.fps + 1e-6))));
        return;
    }
    if (looping_) {
        time_ = 0;
        ShowFrame(0);
        return;
    }
    // The flags are settled before the handlers run, so they already see IsPlaying as false.
    playing_ = false;
    playRequested_ = false;
    time_ = length_;
    Record("finished");
    OnFinished.Raise();
}

} // namespace engine
