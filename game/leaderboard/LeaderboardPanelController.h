#pragma once
// The weekly leaderboard's client and the owner of its seven panels. It registers the player with the
// leaderboard service (a score of 0), gives a new player a generated name, posts the hair score of
// every won level, queues every score before it is posted ({"list":[...],"ids":[...]} in
// "LbOfflineScores") and keeps it until the service has answered it, resending it under its id after
// a failure or a restart so that it is counted once, keeps the running week's top list and opponents, counts
// the week down, numbers the weeks, finds a finished week whose reward is still unclaimed and pays it. The
// screens talk to it through the UI manager's leaderboard events.
//
// Requests go to the "hosts/leaderboard_api" setting (the name filter to "hosts/publisher_api")
// through ZorvikWebConnection, which signs every POST.

#include "game/core/LeaderboardWeek.h"
#include "game/core/records/LeaderboardLocalData.h"
#include "game/core/records/LeaderboardTypes.h"
#include "game/core/records/OfflineScores.h"
#include "game/core/records/ResponseResult.h"
#include "game/framework/ZorvikAction.h"
#include "game/leaderboard/LeaderboardNamesData.h"
#include "game/leaderboard/LeaderboardTier.h"
#include "game/ui/ZorvikPanelController.h"

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Collider;
class Text;
} // namespace engine

namespace StudioZorvik {

namespace WebConnection {
struct CheckNameResponse;
class ZorvikWebConnection;
} // namespace WebConnection

class LeaderboardPanel;
class LeaderboardPopupPanel;
class LeaderboardTierInfoPopupPanel;
class LeaderboardNameChangePopupPanel;
class LeaderboardNoInternetConnectionPopupPanel;
class LeaderboardCollectRewardPopupPanel;
class LeaderboardEndPopupPanel;

class LeaderboardPanelController : public ZorvikPanelController {
public:
    using ChangeNameCallback = std::function<void(ResponseResult, const ChangeNameResponse*)>;
    using CheckNameCallback = std::function<void(ResponseResult, const WebConnection::CheckNameResponse*)>;

    /// The name table generated names come from (scene data: a resource path).
    std::string _fakeNameListPath = "Data/LeaderboardNames";
    int WeekCount = 0;
    static inline bool& IsRewardTesting = LeaderboardWeek::IsRewardTesting;
    /// A finished week's reward waits to be shown at the next level win (the level end clears it).
    static inline bool& ShowOnLevelEnd = LeaderboardWeek::ShowOnLevelEnd;
    static inline double& TimeRemaining = LeaderboardWeek::TimeRemaining;
    static inline bool& TimerIsRunning = LeaderboardWeek::TimerIsRunning;
    static inline std::string dayStr = "d";
    static inline std::string hourStr = "h";
    static inline const std::string dayLocStr = "d_day";
    static inline const std::string hourLocStr = "h_hour";
    std::vector<LeaderboardTier> TierInfos;
    bool IsCurrentOpponentsDataArrived = false;

    static inline ZorvikAction<> OnLeaderboardFullScreenOpened;
    static inline ZorvikAction<> OnLeaderboardNameChanged;
    static inline ZorvikAction<int> OnPlayerAddedHairScore;

    /// Generated-name attempts in one round before it gives up until the next trigger.
    static constexpr int kMaxFakeNameAttempts = 4;
    /// Seconds before the second attempt; each further attempt waits twice as long.
    static constexpr float kFakeNameRetryDelay = 1.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Initialize(UIManager* uiManager, int activeIndex) override;
    void ShowPanel(UI::OpenType openingSource) override;

    void InitializeLeaderboard(bool isLevelEnd, std::function<void()> completed);
    void CheckLeaderboardId();

    void SendScoreRequest(int score, bool sendOpponentRequest);
    void SendCurrentLeaderboardRequest();
    void SendCurrentOpponentsRequest();
    void SendPreviousLeaderboardRequest();
    void SendLeaderboardResetTimeRequest();
    void SendChangeNameRequest(std::string username, ChangeNameCallback callback);
    void SendCheckNameRequest(const std::string& username, CheckNameCallback callback);
    /// Posts every queued score not in flight, each under its own id; each stays stored until the
    /// service has answered it.
    void SendOfflineScores();
    /// Seconds before queued scores are sent again after a failure; it doubles up to the maximum.
    static constexpr float kResendDelay = 15.0f;
    static constexpr float kMaxResendDelay = 300.0f;

    void SetFakeName();
    void ControlFakeNameStatus();
    void GetCurrentLeaderboardData(std::function<void()> onAction);
    void OnPlayerTouchedFinish(engine::Collider* collider);

    void SetRemainingTime();
    void TimeEnded();
    void CheckLeaderboardReward(bool isLevelEnd);
    void CollectReward(engine::Vector3 buttonPosition, std::function<void()> completed,
                       LeaderboardRewardCollectSource source);
    void LeaderboardCollectRewardPopupShow(int hairCount, int diamondCount, bool isGameWin);

    void SetTierInfos();
    const LeaderboardTier* GetTierByPlayerRank(int rank) const;
    int GetTierIndexByPlayerRank(int rank) const;
    void DisplayTime(float seconds, engine::Text* text);
    static void CheckDayHourStrings();

    void ResetTime();
    void TestRewardFlow();

    bool IsDataArrived() const;
    bool IsCurrentLeaderboardDataArrived() const { return _currentLeaderboardDataArrived; }
    bool IsPreviousLeaderboardDataArrived() const { return _previousLeaderboardDataArrived; }
    const std::string& LeaderboardUserId() const { return _leaderboardUserId; }
    const LeaderboardNamesData& NamesData() const { return _fakeNameList; }
    LeaderboardNamesData& NamesData() { return _fakeNameList; }

    /// The end of the week the player last took part in (0 or 1: none), stored when a score post of
    /// that week succeeds and kept until the week's result has been looked at.
    static std::uint32_t JoinedWeekEnd();
    static void SetJoinedWeekEnd(std::uint32_t value);
    /// Seconds since 1970 by the game's clock (server time, else the device's UTC clock).
    static double NowUnixSeconds();
    /// The leaderboard id as one path segment: letters, digits and "-" stay, everything else is
    /// percent-encoded.
    static std::string EncodePathSegment(const std::string& id);

    LeaderboardPanel* _leaderboardPanel = nullptr;
    LeaderboardTierInfoPopupPanel* _leaderboardTierInfoPopupPanel = nullptr;
    LeaderboardNameChangePopupPanel* _leaderboardNameChangePopupPanel = nullptr;
    LeaderboardNoInternetConnectionPopupPanel* _leaderboardNoInternetConnectionPopupPanel = nullptr;
    LeaderboardPopupPanel* _leaderboardPopupPanel = nullptr;
    LeaderboardCollectRewardPopupPanel* _leaderboardCollectRewardPopupPanel = nullptr;
    LeaderboardEndPopupPanel* _leaderboardEndPopupPanel = nullptr;

private:
    std::string LeaderboardHost() const;
    /// The web client when it can sign requests; none (and one warning) without a game secret.
    static WebConnection::ZorvikWebConnection* SigningWeb();
    void Subscribe();
    /// The start-up requests and routines (the rest of Initialize).
    void StartUp();
    void Unsubscribe();
    void ScoreReplied(int score, ResponseResult result);
    /// The stored queue, with ids given to entries that have none.
    static OfflineScores StoredQueue();
    void PostQueuedScore(const std::string& id, int score);
    void ScheduleResend();
    void SetFakeNameAttempt(int attempt);
    void PreviousWeekChecked(bool isLevelEnd);
    static std::string LanguageCode();
    static int Level();

    engine::Routine InitializeLeaderboardRoutine(bool isLevelEnd, std::function<void()> completed);
    engine::Routine WaitForDataRoutine(bool isLevelEnd, std::function<void()> completed);
    engine::Routine WeekCountRoutine();
    engine::Routine CurrentLeaderboardDataRoutine(std::function<void()> onAction);
    engine::Routine FinishTouchRoutine();
    engine::Routine PreviousWeekRoutine(bool isLevelEnd);

    LeaderboardNamesData _fakeNameList;
    std::string _leaderboardUserId;
    bool _leaderboardIdChanged = false;
    bool _currentLeaderboardDataArrived = false;
    bool _previousLeaderboardDataArrived = false;
    bool _subscribed = false;
    bool _startUpPending = false;
    /// Ids of the queued scores whose post is in flight.
    std::set<std::string> _scoresInFlight;
    bool _resendPending = false;
    int _resendRound = 0;
    /// The finished week whose reward has already moved the week number on in this run.
    std::uint32_t _countedWeekEnd = 0;
};

} // namespace StudioZorvik
