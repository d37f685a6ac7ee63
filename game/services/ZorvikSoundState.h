#pragma once
// Watches the device's audio output around rewarded adverts: remembers at an advert's start whether
// the output was running and starts it again when the advert is over.

#include <memory>

namespace StudioZorvik {

class ZorvikSoundState {
public:
    /// Whether the device's audio output runs (the platform's audio settings report it).
    static inline bool DeviceAudioOutputStarted = true;

    static ZorvikSoundState* Instance();
    /// Subscribes to the ad controller's rewarded-advert start and end.
    void Initialize();
    void AdStarted();
    void AdFinished();
    bool IsAudioOutputStarted() const { return _isAudioOutputStarted; }
    bool IsInitialized() const { return initialized_; }

private:
    bool _isAudioOutputStarted = false;
    bool initialized_ = false;
};

} // namespace StudioZorvik
