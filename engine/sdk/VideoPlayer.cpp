#include "engine/sdk/VideoPlayer.h"

#include "engine/core/Time.h"
#include "engine/sdk/Sdk.h"

namespace engine {

void VideoPlayer::Record(const char* call) {
    if (Sdk* sdk = SdkSystem::Find()) sdk->Recorder().Record("video", call, {{"clip", clip_}});
}

void VideoPlayer::Prepare() {
    Record("prepare");
    if (prepared_ || preparing_) return;
    Sdk* sdk = SdkSystem::Find();
    prepareLeft_ = sdk ? sdk->Settings().Double("video/prepare_seconds", 0.1) : 0.1;
    length_ = sdk ? sdk->Settings().Double("video/clip_seconds", 5.0) : 5.0;
    preparing_ = true;
}

void VideoPlayer::Play() {
    Record("play");
    if (playing_) return;
    playRequested_ = true;
    if (!prepared_) Prepare();
}

void VideoPlayer::Stop() {
    Record("stop");
    playRequested_ = false;
    playing_ = false;
    firstFrameSent_ = false;
    time_ = 0;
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
        Record("first_frame");
        OnFirstFrame.Raise();
        return;
    }
    time_ += dt;
    if (time_ + 1e-9 < length_) return;
    if (looping_) {
        time_ = 0;
        return;
    }
    playing_ = false;
    playRequested_ = false;
    time_ = length_;
    Record("finished");
    OnFinished.Raise();
}

} // namespace engine
