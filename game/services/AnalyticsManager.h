#pragma once
// AnalyticsManager: the game's one analytics entry point. Every operation takes the current 1-based
// level number first and is handed, unchanged and with the very same parameter map object, to the
// publisher-SDK, social-SDK, attribution and analytics-SDK back-ends in that order, then to the
// debug-console back-end while one is attached. Callers fetch the facade for each call:
//
//     AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), "claim_button");
//
// Besides forwarding it reports the app-closed location when the application is paused or quits,
// records play time once a minute of game time (only when fewer than 1260 s were stored at its
// creation) and reports taps on interstitials and rewarded videos.

#include "game/framework/Singleton.h"
#include "game/services/IAnalyticsManager.h"

#include "engine/routine/Routine.h"

#include <memory>

namespace StudioZorvik::Analytics {

class AnalyticsManager : public StudioZorvik::Singleton<AnalyticsManager>, public IAnalyticsManager {
public:
    /// Play time stored below this many seconds at creation starts the play-time recorder.
    static constexpr int kPlayTimeRecordLimit = 1260;
    static constexpr int kPlayTimeStep = 60;

    void Awake() override;

#define ZORVIK_ANALYTICS_OP(name, params, args) void name params override;
#include "game/services/AnalyticsOperations.inc"
#undef ZORVIK_ANALYTICS_OP

    // The map operations also take a map made in the call.
    void SendLevelCompleted(int levelId, AnalyticsParameters&& p) {
        SendLevelCompleted(levelId, p);
    }
    void SendLevelFailed(int levelId, AnalyticsParameters&& p) {
        SendLevelFailed(levelId, p);
    }
    void SendButtonTapped(int levelId, const std::string& buttonType, AnalyticsParameters&& p,
                          EventSource source) {
        SendButtonTapped(levelId, buttonType, p, source);
    }
    void SendPanelShown(int levelId, const std::string& panelType, AnalyticsParameters&& p) {
        SendPanelShown(levelId, panelType, p);
    }
    void SendPanelHide(int levelId, const std::string& panelType, AnalyticsParameters&& p) {
        SendPanelHide(levelId, panelType, p);
    }
    void SendEvent(int levelId, const std::string& eventName, AnalyticsParameters&& p) {
        SendEvent(levelId, eventName, p);
    }
    void SendAdsStatus(int levelId, AdvertisementEventStatus status, AnalyticsParameters&& p,
                       const std::string& source) {
        SendAdsStatus(levelId, status, p, source);
    }
    void SendLimitedTimeOfferUnlocked(int levelId, AnalyticsParameters&& p) {
        SendLimitedTimeOfferUnlocked(levelId, p);
    }
    void SendAdIsNotReady(int levelId, AnalyticsParameters&& p) {
        SendAdIsNotReady(levelId, p);
    }
    void SendAdNotShown(int levelId, AnalyticsParameters&& p) {
        SendAdNotShown(levelId, p);
    }
    void SendBattlePassEvent(int levelId, const std::string& eventName, AnalyticsParameters&& p) {
        SendBattlePassEvent(levelId, eventName, p);
    }
    void SendIdleLevelEvent(int levelId, const std::string& eventName, AnalyticsParameters&& p) {
        SendIdleLevelEvent(levelId, eventName, p);
    }
    void SendBonusLevelEvent(int levelId, const std::string& eventName, AnalyticsParameters&& p) {
        SendBonusLevelEvent(levelId, eventName, p);
    }

    /// On true attaches a new debug-console back-end ("AnalyticsManager", Production); on false
    /// detaches it.
    void EnableDebugConsoleAnalytics(bool isActive);
    /// A development build (--dev): the facade attaches the debug-console back-end when it is made.
    static inline bool AttachDebugConsoleAtCreation = false;
    /// The attached debug-console back-end, or null.
    IAnalyticsManager* DebugConsoleAnalytics() const {
        return _debugConsoleAnalyticsManager.get();
    }

    /// The application was sent to the background (true) or came back (false): only pausing reports.
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    bool IsPlayTimeRecording() const {
        return _playTimeRecording;
    }

private:
    template <class Call> void FanOut(Call&& call);
    engine::Routine RecordPlayTime();

    std::unique_ptr<IAnalyticsManager> _tembrixAnalyticsManager;
    std::unique_ptr<IAnalyticsManager> _facebookAnalyticsManager;
    std::unique_ptr<IAnalyticsManager> _adjustAnalyticsManager;
    std::unique_ptr<IAnalyticsManager> _firebaseAnalyticsManager;
    std::unique_ptr<IAnalyticsManager> _debugConsoleAnalyticsManager;
    bool _isTembrixAnalyticsEnabled = false;
    bool _isFacebookAnalyticsEnabled = false;
    bool _isAdjustAnalyticsEnabled = false;
    bool _isFirebaseAnalyticsEnabled = false;
    bool _playTimeRecording = false;
};

/// The current level number, as every analytics call passes it.
struct AnalyticsConstants {
    static int Level();
};

} // namespace StudioZorvik::Analytics

namespace StudioZorvik {
// The rest of the game names the analytics types without their sub-namespace.
using namespace Analytics;
} // namespace StudioZorvik
