/*
 * Ties the rewarded-advert events to a shared audio flag: one handler takes a snapshot, the other
 * restores from it, and neither is connected until Initialize runs.
 */
#include "game/services/ZorvikSoundState.h"

#include "game/framework/ZorvikLogger.h"
#include "game/services/AdvertisementManager.h"

namespace StudioZorvik {

ZorvikSoundState* ZorvikSoundState::Instance() {
    static ZorvikSoundState instance;
    return &instance;
}

void ZorvikSoundState::Initialize() {
    // Without this guard a second call would subscribe both handlers again.
    if (initialized_) return;
    initialized_ = true;
    AdvertisementManager::OnRewardedStarted += ZORVIK_METHOD(this, &ZorvikSoundState::AdStarted);
    // The output comes back once a rewarded advert has ended.
    AdvertisementManager::OnAnyRewardedCompleted += ZORVIK_METHOD(this, &ZorvikSoundState::AdFinished);
}

void ZorvikSoundState::AdStarted() {
    _isAudioOutputStarted = DeviceAudioOutputStarted;
    ZorvikLogger::Log(std::string("ZorvikSoundState.AdStarted(): _isAudioOutputStarted: ") +
                          (_isAudioOutputStarted ? "True" : "False"),
                      LogEnvironment::Production, LogType::Special);
}

void ZorvikSoundState::AdFinished() {
    // Output that was off before the advert is left alone, not switched on.
    if (_isAudioOutputStarted) DeviceAudioOutputStarted = true;
}

} // namespace StudioZorvik
