/*
 * Turns a single analytics call into one call per existing back-end. Awake must run first: it
 * makes the back-ends, then hooks the ad clicks and starts the play-time routine, both of which
 * send through them. The operations themselves are generated from the shared operations list, and
 * their bodies are one FanOut call.
 */
#include "game/services/AnalyticsManager.h"

#include "game/core/PrefManager.h"
#include "game/services/AdjustAnalyticsManager.h"
#include "game/services/DummyAnalyticsManager.h"
#include "game/services/FacebookAnalyticsManager.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/services/ServicesGameLink.h"
#include "game/services/ServicesSdk.h"
#include "game/services/TembrixAnalyticsManager.h"

#include "engine/core/Ref.h"

namespace StudioZorvik::Analytics {

int AnalyticsConstants::Level() {
    return PrefManager::GetLevel();
}

void AnalyticsManager::Awake() {
    _isTembrixAnalyticsEnabled = true;
    _isFacebookAnalyticsEnabled = true;
    _isAdjustAnalyticsEnabled = true;
    _isFirebaseAnalyticsEnabled = true;

    _tembrixAnalyticsManager = std::make_unique<TembrixAnalyticsManager>();
    if (_isFacebookAnalyticsEnabled) _facebookAnalyticsManager = std::make_unique<FacebookAnalyticsManager>();
    if (_isAdjustAnalyticsEnabled) _adjustAnalyticsManager = std::make_unique<AdjustAnalyticsManager>();
    if (_isFirebaseAnalyticsEnabled) _firebaseAnalyticsManager = std::make_unique<FirebaseAnalyticsManager>();
    // Read once here, so setting the flag later changes nothing; use EnableDebugConsoleAnalytics
    // after creation.
    if (AttachDebugConsoleAtCreation) EnableDebugConsoleAnalytics(true);

    // The ad wrapper's click events; they outlive nothing: a facade that has gone is not made again.
    if (engine::Sdk* sdk = ServicesSdk()) {
        engine::Ref<AnalyticsManager> self(this);
        sdk->Ads().OnInterstitialClicked.Subscribe([self] {
            // The level is read when the tap happens, not when the handler is subscribed.
            if (AnalyticsManager* m = self.Get()) m->SendAdTapped(PrefManager::GetLevel(), "int");
        });
        sdk->Ads().OnRewardedClicked.Subscribe([self] {
            if (AnalyticsManager* m = self.Get()) m->SendAdTapped(PrefManager::GetLevel(), "rw");
        });
    }

    // The limit is tested at creation alone: a stored 1200 starts the recorder, 1260 does not, and
    // a running recorder goes on past it.
    if (PrefManager::TotalTimeSpentInApp() < kPlayTimeRecordLimit) {
        _playTimeRecording = true;
        StartRoutine(RecordPlayTime());
    }
}

engine::Routine AnalyticsManager::RecordPlayTime() {
    for (;;) {
        // Stores before it waits, so the first pass reports without a minute's delay. With 240
        // stored it saves 300 and sends 300 / 60 = 5, a count of minutes.
        PrefManager::SetTotalTimeSpentInApp(PrefManager::TotalTimeSpentInApp() + kPlayTimeStep);
        SendTimeSpentInApp(PrefManager::GetLevel(), PrefManager::TotalTimeSpentInApp() / kPlayTimeStep);
        co_await engine::WaitForSeconds(static_cast<float>(kPlayTimeStep));
    }
}

void AnalyticsManager::EnableDebugConsoleAnalytics(bool isActive) {
    // Switching on while one is attached replaces it. Either way, a pointer taken earlier from
    // DebugConsoleAnalytics() must not be kept.
    if (isActive)
        _debugConsoleAnalyticsManager =
            std::make_unique<DummyAnalyticsManager>("AnalyticsManager", LogEnvironment::Production);
    else
        _debugConsoleAnalyticsManager.reset();
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    if (paused) SendAppClosed(PrefManager::GetLevel(), ServicesGameLink::AppClosedLocationOrUndefined());
}

void AnalyticsManager::OnApplicationQuit() {
    SendAppClosed(PrefManager::GetLevel(), ServicesGameLink::AppClosedLocationOrUndefined());
}

// The list order is the delivery order, and empty slots are skipped. The debug console stands
// last, so it prints a parameter map with the changes the others made to it.
template <class Call> void AnalyticsManager::FanOut(Call&& call) {
    for (IAnalyticsManager* backEnd :
         {_tembrixAnalyticsManager.get(), _facebookAnalyticsManager.get(), _adjustAnalyticsManager.get(),
          _firebaseAnalyticsManager.get(), _debugConsoleAnalyticsManager.get()})
        if (backEnd) call(*backEnd);
}

// The header expands the same list into declarations, so a new entry there gets its declaration
// and body together. Capturing by reference is enough because FanOut makes its calls before it
// returns.
#define ZORVIK_ANALYTICS_OP(name, params, args)                                                              \
    void AnalyticsManager::name params {                                                                     \
        FanOut([&](IAnalyticsManager& backEnd) { backEnd.name args; });                                      \
    }
#include "game/services/AnalyticsOperations.inc"
#undef ZORVIK_ANALYTICS_OP

} // namespace StudioZorvik::Analytics
