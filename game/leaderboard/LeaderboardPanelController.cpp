/*
 * Runs the leaderboard for the device: it registers the player, posts scores through a stored
 * queue, fetches the standings and the week's end, and hands out the reward of a finished week.
 * StartUp sends a first score for a new player, and the start-up routine waits for its success
 * before it requests data. Answers land in the static LeaderboardLocalData snapshots, and arrival
 * flags release the routines waiting on them. Update counts the week down and, at zero, starts the
 * chain again from the menu. Other screens reach these methods through UIManager events, which
 * Subscribe and Unsubscribe must keep in step.
 */
#include "game/leaderboard/LeaderboardPanelController.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/LanguageRecord.h"
#include "game/framework/ZorvikLogger.h"
#include "game/leaderboard/LeaderboardListPanels.h"
#include "game/leaderboard/LeaderboardPopups.h"
#include "game/runner/player/PlayerController.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ServicesSdk.h"
#include "game/services/ZorvikTime.h"
#include "game/services/ZorvikWebConnectionRequests.h"
#include "game/ui/UIManager.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/routine/DelayedCall.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

namespace StudioZorvik {

using engine::PlayerPrefs;
using namespace StudioZorvik::Analytics;

namespace {

// Tick count at the Unix epoch; subtracting it from a DateTime's ticks and dividing by
// TicksPerSecond gives Unix seconds.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr const char* kUserIdKey = "lb_user_id";
constexpr const char* kJoinedWeekEndKey = "LbJoinedWeekEnd";
constexpr const char* kFakeGivenKey = "lb_fake_given";

// Accepts exactly 24 lowercase hex digits. Uppercase digits are refused, so an id must be stored
// in the form NewHexId makes.
bool IsHex24(const std::string& id) {
    return id.size() == 24 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The result must satisfy IsHex24, or Awake would replace the id at each launch and the player
// would lose the row tied to it. Range has to exclude 16, because kDigits[16] is the string's
// terminating null.
std::string NewHexId() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 24; ++i)
        id += kDigits[engine::Random::Range(0, 16)];
    return id;
}

// Tells whether a generated name has been requested and not been marked as failed since. An absent
// key, or a stored value other than 1, reads as false.
bool FakeNameGiven() {
    return PlayerPrefs::GetInt(kFakeGivenKey, 0, -engine::PreferenceStore::kIntLimit,
                               engine::PreferenceStore::kIntLimit) == 1;
}
void SetFakeNameGiven(bool value) {
    PlayerPrefs::SetInt(kFakeGivenKey, value ? 1 : 0);
}

// Without a GameManager the status counts as the main panel, so TimeEnded and the reward test act
// as they would in the menu.
GameStatus CurrentStatus() {
    GameManager* gm = GameManager::instance();
    return gm != nullptr ? gm->ActiveStatus() : GameStatus::MainPanel;
}

// Keeps the part ahead of the first underscore: "x_y" gives "x", and a text without an underscore
// comes back whole.
std::string UnitBeforeUnderscore(const std::string& text) {
    const std::size_t at = text.find('_');
    return at == std::string::npos ? text : text.substr(0, at);
}

} // namespace

// ---- Life cycle

void LeaderboardPanelController::Awake() {
    // One id per install: the publisher SDK's stored id, else a random one made once and kept.
    if (engine::Sdk* sdk = ServicesSdk()) {
        // The SDK's id is taken as it comes; the 24-digit format is demanded only of the locally
        // stored one.
        _leaderboardUserId = sdk->Publisher().UserId();
    } else {
        _leaderboardUserId = PlayerPrefs::GetString(kUserIdKey, "");
        // Covers the first launch, where the stored text is empty, as well as a damaged value.
        if (!IsHex24(_leaderboardUserId)) {
            _leaderboardUserId = NewHexId();
            PlayerPrefs::SetString(kUserIdKey, _leaderboardUserId);
        }
    }
    // A failed load doesn't stop the controller: the list stays empty and SetFakeNameAttempt logs
    // that no name can be generated.
    _fakeNameList.Load(_fakeNameListPath);
}

void LeaderboardPanelController::OnDestroy() {
    Unsubscribe();
}

// The base class is initialised first, as the lines below read its panels. The index argument is
// ignored and 0 is passed on.
void LeaderboardPanelController::Initialize(UIManager* uiManager, int) {
    ZorvikPanelController::Initialize(uiManager, 0);
    _leaderboardPanel = dynamic_cast<LeaderboardPanel*>(_activePanel);
    // The static casts rely on GetPanel returning a panel of the requested type, or null, which
    // the casts preserve.
    _leaderboardTierInfoPopupPanel =
        static_cast<LeaderboardTierInfoPopupPanel*>(GetPanel(typeid(LeaderboardTierInfoPopupPanel)));
    _leaderboardNameChangePopupPanel =
        static_cast<LeaderboardNameChangePopupPanel*>(GetPanel(typeid(LeaderboardNameChangePopupPanel)));
    _leaderboardPopupPanel = static_cast<LeaderboardPopupPanel*>(GetPanel(typeid(LeaderboardPopupPanel)));
    _leaderboardEndPopupPanel =
        static_cast<LeaderboardEndPopupPanel*>(GetPanel(typeid(LeaderboardEndPopupPanel)));
    _leaderboardCollectRewardPopupPanel = static_cast<LeaderboardCollectRewardPopupPanel*>(
        GetPanel(typeid(LeaderboardCollectRewardPopupPanel)));
    _leaderboardNoInternetConnectionPopupPanel = static_cast<LeaderboardNoInternetConnectionPopupPanel*>(
        GetPanel(typeid(LeaderboardNoInternetConnectionPopupPanel)));
    // A missing panel is logged and the others are still initialised, so one gap in the list
    // doesn't take the whole leaderboard down.
    for (ZorvikPanel* panel : std::initializer_list<ZorvikPanel*>{
             _leaderboardTierInfoPopupPanel, _leaderboardNameChangePopupPanel, _leaderboardPopupPanel,
             _leaderboardEndPopupPanel, _leaderboardCollectRewardPopupPanel,
             _leaderboardNoInternetConnectionPopupPanel}) {
        if (panel != nullptr)
            panel->Initialize(uiManager, this);
        else
            ZorvikLogger::ErrorLog("Leaderboard: a leaderboard panel is missing from the panel list",
                                   LogEnvironment::Production);
    }
    // Comes before StartUp, because SetFakeNameAttempt sends its request through an event that
    // this controller itself handles.
    Subscribe();

    // The snapshot is static and survives a scene change; without the reset a new controller would
    // start from the old one's rows.
    LeaderboardLocalData::currentLbData = LocalLbData({}, {}, 0, false);
    _leaderboardIdChanged = false;
    _previousLeaderboardDataArrived = false;
    // The scene is still being put together when the UI manager initialises at load: the requests
    // and routines start once the scene runs.
    if (GetSceneObject()->ActiveInHierarchy())
        StartUp();
    else
        _startUpPending = true;
}

// Carries out the start that Initialize put off. The flag is cleared first, so StartUp runs once
// for it.
void LeaderboardPanelController::Start() {
    if (!_startUpPending) return;
    _startUpPending = false;
    StartUp();
}

// The requests sent here run side by side; their answers can come in whatever order.
void LeaderboardPanelController::StartUp() {
    StartRoutine(WeekCountRoutine());
    SendLeaderboardResetTimeRequest();
    // A score of 0 serves as the registration: its success makes ScoreReplied set the registered
    // flag, which InitializeLeaderboardRoutine waits for. Offline, the entry stays queued, and the
    // chain starts once a later resend gets through.
    if (!PrefManager::IsLeaderboardRegistered()) SendScoreRequest(0, false);
    if (RemoteValues::LeaderboardActive())
        AnalyticsManager::Instance()->SendLeaderboardId(Level(), PrefManager::LeaderboardId());
    InitializeLeaderboard(false, {});
    SetTierInfos();
}

// The flag makes a second call harmless; double handlers would send each request twice. Every
// handler added here needs its counterpart in Unsubscribe.
void LeaderboardPanelController::Subscribe() {
    if (_subscribed || _uiManager == nullptr) return;
    _subscribed = true;
    UIManager* ui = _uiManager;
    ui->OnLeaderboardCollectRewardPopupShow +=
        ZORVIK_METHOD(this, &LeaderboardPanelController::LeaderboardCollectRewardPopupShow);
    ui->OnLeaderboardSendCurrentOpponentsRequest +=
        ZORVIK_METHOD(this, &LeaderboardPanelController::SendCurrentOpponentsRequest);
    ui->OnLeaderboardSendScoreRequest += ZORVIK_METHOD(this, &LeaderboardPanelController::SendScoreRequest);
    ui->OnLeaderboardCheckLeaderboardReward +=
        ZORVIK_METHOD(this, &LeaderboardPanelController::CheckLeaderboardReward);
    ui->OnLeaderboardDisplayTime += ZORVIK_METHOD(this, &LeaderboardPanelController::DisplayTime);
    ui->OnLeaderboardResetTime += ZORVIK_METHOD(this, &LeaderboardPanelController::ResetTime);
    ui->OnLeaderboardTestRewardFlow += ZORVIK_METHOD(this, &LeaderboardPanelController::TestRewardFlow);
    ui->OnGetCurrentLeaderboardData +=
        ZORVIK_METHOD(this, &LeaderboardPanelController::GetCurrentLeaderboardData);
    ui->OnLeaderboardSendChangeNameRequest +=
        ZORVIK_METHOD(this, &LeaderboardPanelController::SendChangeNameRequest);
    ui->OnLeaderboardSetTierInfos += ZORVIK_METHOD(this, &LeaderboardPanelController::SetTierInfos);
    PlayerController::OnPlayerTouchedFinish +=
        ZORVIK_METHOD(this, &LeaderboardPanelController::OnPlayerTouchedFinish);
}

void LeaderboardPanelController::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    // PlayerController's event is static and doesn't depend on the UI manager, so it is released
    // ahead of the early return below.
    PlayerController::OnPlayerTouchedFinish -=
        ZORVIK_METHOD(this, &LeaderboardPanelController::OnPlayerTouchedFinish);
    UIManager* ui = UIManager::Instance();
    // If the manager is gone or another has taken its place, _uiManager may dangle, so its events
    // are left untouched.
    if (ui == nullptr || ui != _uiManager) return;
    ui->OnLeaderboardCollectRewardPopupShow -=
        ZORVIK_METHOD(this, &LeaderboardPanelController::LeaderboardCollectRewardPopupShow);
    ui->OnLeaderboardSendCurrentOpponentsRequest -=
        ZORVIK_METHOD(this, &LeaderboardPanelController::SendCurrentOpponentsRequest);
    ui->OnLeaderboardSendScoreRequest -= ZORVIK_METHOD(this, &LeaderboardPanelController::SendScoreRequest);
    ui->OnLeaderboardCheckLeaderboardReward -=
        ZORVIK_METHOD(this, &LeaderboardPanelController::CheckLeaderboardReward);
    ui->OnLeaderboardDisplayTime -= ZORVIK_METHOD(this, &LeaderboardPanelController::DisplayTime);
    ui->OnLeaderboardResetTime -= ZORVIK_METHOD(this, &LeaderboardPanelController::ResetTime);
    ui->OnLeaderboardTestRewardFlow -= ZORVIK_METHOD(this, &LeaderboardPanelController::TestRewardFlow);
    ui->OnGetCurrentLeaderboardData -=
        ZORVIK_METHOD(this, &LeaderboardPanelController::GetCurrentLeaderboardData);
    ui->OnLeaderboardSendChangeNameRequest -=
        ZORVIK_METHOD(this, &LeaderboardPanelController::SendChangeNameRequest);
    ui->OnLeaderboardSetTierInfos -= ZORVIK_METHOD(this, &LeaderboardPanelController::SetTierInfos);
}

// The requested open type is ignored in favour of self_open. The list turns full-screen from the
// main panel and popup from the game-end panel; in another status it keeps the type it had.
void LeaderboardPanelController::ShowPanel(UI::OpenType) {
    ZorvikPanelController::ShowPanel(UI::OpenType::self_open);
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnCloseMoneyView);
    if (_leaderboardPanel != nullptr) {
        const GameStatus status = CurrentStatus();
        if (status == GameStatus::MainPanel)
            _leaderboardPanel->SetLeaderboardType(LeaderboardType::Fullscreen);
        else if (status == GameStatus::GameEndPanel)
            _leaderboardPanel->SetLeaderboardType(LeaderboardType::Popup);
    }
    UIManager::Raise(OnLeaderboardFullScreenOpened);
}

// ---- Helpers

WebConnection::ZorvikWebConnection* LeaderboardPanelController::SigningWeb() {
    // Gate for the signed posts: callers get the connection only if the web object, the SDK and a
    // game secret are all there. On null they must skip the post, and score posts then stay in the
    // queue.
    WebConnection::ZorvikWebConnection* web = WebConnection::ZorvikWebConnection::Instance();
    engine::Sdk* sdk = ServicesSdk();
    if (web == nullptr || sdk == nullptr) return nullptr;
    if (!sdk->Publisher().HasGameSecret()) {
        // Static, so the warning appears once per process even though each request passes through
        // here.
        static bool told = false;
        if (!told)
            ZorvikLogger::WarningLog(
                "Leaderboard: no game secret is configured; the leaderboard stays offline",
                LogEnvironment::Production);
        told = true;
        return nullptr;
    }
    return web;
}

// Gives an empty string without the SDK. The signed posts don't meet that case, since SigningWeb
// has already required the SDK.
std::string LeaderboardPanelController::LeaderboardHost() const {
    if (engine::Sdk* sdk = ServicesSdk()) return sdk->Settings().String("hosts/leaderboard_api");
    return {};
}

std::string LeaderboardPanelController::LanguageCode() {
    if (engine::Sdk* sdk = ServicesSdk()) return sdk->Publisher().LanguageCode();
    return "EN";
}

int LeaderboardPanelController::Level() {
    return PrefManager::GetLevel();
}

// Prefers the time system's clock and falls back to the device clock while that one has no ticks
// yet. For example, ticks of kUnixEpochTicks plus twice TicksPerSecond give 2.0. Week ends are
// compared with this value, so both must be Unix seconds.
double LeaderboardPanelController::NowUnixSeconds() {
    if (TimeSystem::ZorvikTime* time = TimeSystem::ZorvikTime::Instance();
        time != nullptr && time->NowDateTime.ticks > 0)
        return static_cast<double>(time->NowDateTime.ticks - kUnixEpochTicks) / DateTime::TicksPerSecond;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

// Percent-encodes every byte except ASCII letters, digits and '-', so an id can't split the URL
// path: "a/b" becomes "a%2Fb", as '/' is 0x2F with high half 2 and low half 15. The unsigned char
// loop variable matters, since a negative char would index kHex out of range.
std::string LeaderboardPanelController::EncodePathSegment(const std::string& id) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : id) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Reads the end of the week the player joined, with 1 meaning that no week is waiting for a reward
// check. Empty text, trailing characters such as "12x" and values beyond 32 bits also give 1. A
// negative text does too, since strtoull wraps it to a huge number.
std::uint32_t LeaderboardPanelController::JoinedWeekEnd() {
    const std::string text = PlayerPrefs::GetString(kJoinedWeekEndKey, "1");
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || value > 0xFFFFFFFFull) return 1;
    return static_cast<std::uint32_t>(value);
}

// Kept as text, which holds the full unsigned 32-bit range.
void LeaderboardPanelController::SetJoinedWeekEnd(std::uint32_t value) {
    PlayerPrefs::SetString(kJoinedWeekEndKey, std::to_string(value));
}

// The previous week is asked for only if a snapshot of it exists. PreviousWeekRoutine, which
// requests that data, starts after this wait, so demanding it on a first run would block the chain
// forever.
bool LeaderboardPanelController::IsDataArrived() const {
    return IsCurrentOpponentsDataArrived && _currentLeaderboardDataArrived &&
           (_previousLeaderboardDataArrived || !LeaderboardLocalData::previousLbData.has_value());
}

// ---- Start-up chain

void LeaderboardPanelController::InitializeLeaderboard(bool isLevelEnd, std::function<void()> completed) {
    StartRoutine(InitializeLeaderboardRoutine(isLevelEnd, std::move(completed)));
}

// Start-up once the player is registered: restore the countdown, settle the leaderboard id,
// request everything, then leave the waiting to WaitForDataRoutine. TimeEnded runs the same chain
// again at the end of a week.
engine::Routine LeaderboardPanelController::InitializeLeaderboardRoutine(bool isLevelEnd,
                                                                         std::function<void()> completed) {
    engine::WaitUntil registered([] { return PrefManager::IsLeaderboardRegistered(); });
    co_await registered;
    // Must come before CheckLeaderboardId, which raises the flag on a change but doesn't lower it.
    _leaderboardIdChanged = false;
    // The remainder stored by SetRemainingTime lets the countdown run until the reset-time answer
    // replaces it.
    TimeRemaining = PrefManager::RemainingTime();
    if (TimeRemaining > 0) TimerIsRunning = true;
    CheckLeaderboardId();
    SendCurrentLeaderboardRequest();
    SendCurrentOpponentsRequest();
    SendLeaderboardResetTimeRequest();
    if (TimeSystem::ZorvikTime* time = TimeSystem::ZorvikTime::Instance()) time->GetUniversalTime();
    // The two requests above have already lowered their arrival flags, so this wait can't be
    // satisfied by the answers of an earlier round.
    StartRoutine(WaitForDataRoutine(isLevelEnd, std::move(completed)));
    SendOfflineScores();
}

engine::Routine LeaderboardPanelController::WaitForDataRoutine(bool isLevelEnd,
                                                               std::function<void()> completed) {
    engine::WaitUntil arrived([this] { return IsDataArrived(); });
    co_await arrived;
    // Runs beside this routine, so the completed callback isn't held up by the answer about the
    // finished week.
    StartRoutine(PreviousWeekRoutine(isLevelEnd));
    if (completed) completed();
    const std::optional<LocalLbData>& week = LeaderboardLocalData::currentLbData;
    // The own row can be absent from a successful answer, in which case no position is reported.
    if (RemoteValues::LeaderboardActive() && week && week->playerData)
        AnalyticsManager::Instance()->SendLeaderboardPosition(Level(), week->playerData->rank,
                                                              week->playerData->score);
}

// Tracks a change of the remote leaderboard id. The first run stores the remote id as both current
// and previous. Later, with "a" stored and "b" remote, "a" becomes the previous id and "b" the
// current one, and the raised flag lets PreviousWeekRoutine look at "a" even before its stored
// week end has passed.
void LeaderboardPanelController::CheckLeaderboardId() {
    const std::string remote = RemoteValues::LeaderboardId();
    if (!PrefManager::IsLeaderboardIdTaken()) {
        PrefManager::SetIsLeaderboardIdTaken(true);
        PrefManager::SetLeaderboardId(remote);
        PrefManager::SetPreviousLeaderboardId(remote);
        return;
    }
    const std::string stored = PrefManager::LeaderboardId();
    if (stored != remote) {
        PrefManager::SetPreviousLeaderboardId(stored);
        PrefManager::SetLeaderboardId(remote);
        _leaderboardIdChanged = true;
    }
}

// Sets WeekCount from the configured start date, after waiting for the universal time so that a
// wrong device clock matters less.
engine::Routine LeaderboardPanelController::WeekCountRoutine() {
    TimeSystem::ZorvikTime* time = TimeSystem::ZorvikTime::Instance();
    if (time != nullptr) {
        time->GetUniversalTime();
        // The wait also ends when the time object is replaced. That comparison stands first, so
        // the captured pointer isn't dereferenced after its object has gone.
        engine::WaitUntil complete(
            [time] { return TimeSystem::ZorvikTime::Instance() != time || time->IsResultComplete; });
        co_await complete;
        if (TimeSystem::ZorvikTime::Instance() != time) co_return;
    }
    const std::optional<DateTime> start =
        DateTime::ParseExactDayMonthYear(RemoteValues::LeaderboardStartDate());
    // With an unreadable date WeekCount keeps its value.
    if (!start) {
        ZorvikLogger::ErrorLog("Leaderboard: first_leaderboard_start_date is not dd/MM/yyyy",
                               LogEnvironment::Production);
        co_return;
    }
    const double startUnix = static_cast<double>(start->ticks - kUnixEpochTicks) / DateTime::TicksPerSecond;
    // Whole days since the start, turned into a week number that begins at 1: day 6 gives 6 / 7 +
    // 1 = 1, day 7 gives 2 and day 10 gives 10 / 7 + 1 = 2.
    const long long days = static_cast<long long>(std::floor((NowUnixSeconds() - startUnix) / 86400.0));
    WeekCount = static_cast<int>(days / 7 + 1);
}

// ---- Score posts and the offline queue

void LeaderboardPanelController::SendScoreRequest(int score, bool) {
    // Queued first, with an id of its own: it stays until the service has answered it, and every
    // post of it carries the id, so it is counted once whatever happens to the post or to the game.
    OfflineScores queue = StoredQueue();
    // Scores and ids are parallel lists, so both are appended together and share an index.
    const std::string id = WebConnection::ZorvikWebConnection::RandomHex(16);
    queue.list.push_back(score);
    queue.ids.push_back(id);
    PrefManager::SetLbOfflineScores(queue);
    // Written out before the post leaves, so a crash in between doesn't lose the score.
    PlayerPrefs::Save();
    PostQueuedScore(id, score);
}

// The way to read the queue before posting: it guarantees one id for each score. With three scores
// and one id, the resize adds two empty ids and the loop fills them.
OfflineScores LeaderboardPanelController::StoredQueue() {
    OfflineScores queue = PrefManager::LbOfflineScores().value_or(OfflineScores{});
    if (queue.ids.size() != queue.list.size()) {
        // Entries of an older version carry no id: they get one now (none of them was posted with one).
        queue.ids.resize(queue.list.size());
        for (std::string& id : queue.ids)
            if (id.empty()) id = WebConnection::ZorvikWebConnection::RandomHex(16);
        // The new ids are stored at once. Otherwise the next read would invent different ones, and
        // a resend could no longer be matched to the first post or removed by its id.
        PrefManager::SetLbOfflineScores(queue);
    }
    return queue;
}

// Posts one queue entry, and may be called again for the same entry while a post of it is still
// open: _scoresInFlight lets the second call return without sending.
void LeaderboardPanelController::PostQueuedScore(const std::string& id, int score) {
    WebConnection::ZorvikWebConnection* web = SigningWeb();
    if (web == nullptr || _scoresInFlight.count(id) > 0) return; // stays queued for the next resend
    _scoresInFlight.insert(id);
    engine::Ref<LeaderboardPanelController> self(this);
    web->PostRequest<SendScoreResponse>(
        LeaderboardHost() + "/api/v1/user/score",
        ::StudioZorvik::SendScoreRequest{RemoteValues::LeaderboardId(), _leaderboardUserId, score},
        [self, id, score](ResponseResult result, std::optional<SendScoreResponse>) {
            // Released whatever the result was, and before ScoreReplied, so a resend scheduled
            // there can post this id again.
            if (self) self->_scoresInFlight.erase(id);
            // The service answered for this score: it leaves the queue. A network failure, a time-out or
            // a server fault keeps it for the next resend, under the same id.
            const bool answered = result == ResponseResult::Success || result == ResponseResult::BadRequest ||
                                  result == ResponseResult::NotFound;
            if (answered) {
                // The queue is read afresh, because scores may have been added or removed while
                // the post was under way. For the same reason the entry is found by its id and not
                // by an index remembered from before. This part works without the controller, so
                // an answer arriving after its end still clears the entry.
                OfflineScores stored = PrefManager::LbOfflineScores().value_or(OfflineScores{});
                for (std::size_t i = 0; i < stored.ids.size() && i < stored.list.size(); ++i)
                    if (stored.ids[i] == id) {
                        // Both lists lose the same index, which keeps each remaining score beside
                        // its own id.
                        stored.ids.erase(stored.ids.begin() + static_cast<std::ptrdiff_t>(i));
                        stored.list.erase(stored.list.begin() + static_cast<std::ptrdiff_t>(i));
                        break;
                    }
                PrefManager::SetLbOfflineScores(stored);
            }
            if (self) self->ScoreReplied(score, result);
        },
        id);
}

// Decides what follows a score answer: a failure or server fault schedules a resend, while a
// refusal ends here, as its entry has already left the queue. The success path below updates the
// joined week and the registration.
void LeaderboardPanelController::ScoreReplied(int, ResponseResult result) {
    if (result == ResponseResult::Fail || result == ResponseResult::InternalServerError) {
        ScheduleResend();
        return;
    }
    if (result != ResponseResult::Success) return;
    // The player takes part in the running week: remember its end for the week's reward check.
    const std::optional<LocalLbData>& week = LeaderboardLocalData::currentLbData;
    // Set only while no week is recorded, so an earlier week whose reward hasn't been looked at
    // keeps its end. A reset time of 0 or 1 means it isn't known and is not stored.
    if (week && week->lbResetTime > 1 && JoinedWeekEnd() <= 1) SetJoinedWeekEnd(week->lbResetTime);
    // First success for this player: the flag releases InitializeLeaderboardRoutine, and a
    // generated name is requested.
    if (!PrefManager::IsLeaderboardRegistered()) {
        PrefManager::SetIsLeaderboardRegistered(true);
        SetFakeName();
    }
}

// Failures that come in together share one timer, since the resend goes through the whole queue
// anyway.
void LeaderboardPanelController::ScheduleResend() {
    if (_resendPending) return;
    _resendPending = true;
    // The wait doubles with each round: kResendDelay times 1 in round 0, times 8 in round 3, and
    // times 64 from round 6 on, with kMaxResendDelay as the ceiling. Limiting the exponent also
    // keeps the shift within an int however long the device is offline.
    const float delay =
        std::min(kMaxResendDelay, kResendDelay * static_cast<float>(1 << std::min(_resendRound, 6)));
    ++_resendRound;
    engine::Ref<LeaderboardPanelController> self(this);
    engine::DelayedCall::Run(
        delay,
        [self] {
            if (!self) return;
            // Lowered before sending, so a failure of this round can schedule the next one.
            self->_resendPending = false;
            self->SendOfflineScores();
        },
        true);
}

// Posts every queued score, and an empty queue sets the resend delay back to its shortest. The
// loop runs over its own copy, so answers that shorten the stored queue don't disturb it; entries
// still being posted are skipped by PostQueuedScore.
void LeaderboardPanelController::SendOfflineScores() {
    const OfflineScores queue = StoredQueue();
    if (queue.list.empty()) {
        _resendRound = 0;
        return;
    }
    for (std::size_t i = 0; i < queue.list.size(); ++i)
        PostQueuedScore(queue.ids[i], queue.list[i]);
}

// ---- Generated names

void LeaderboardPanelController::SetFakeName() {
    SetFakeNameAttempt(1);
}

// Draws a name and asks for it through the UI event that SendChangeNameRequest handles. A failed
// attempt draws a new name, so a refused one isn't simply repeated.
void LeaderboardPanelController::SetFakeNameAttempt(int attempt) {
    if (FakeNameGiven() || _uiManager == nullptr) return;
    const std::string name = _fakeNameList.GetRandomName();
    if (name.empty()) {
        ZorvikLogger::ErrorLog("Leaderboard: the name sheet is empty; no generated name",
                               LogEnvironment::Production);
        return;
    }
    engine::Ref<LeaderboardPanelController> self(this);
    // The name and the attempt number are captured by value, because the answer comes after this
    // method has returned.
    ChangeNameCallback callback = [self, name, attempt](ResponseResult result, const ChangeNameResponse*) {
        if (result == ResponseResult::Success) return;
        if (engine::Sdk* sdk = ServicesSdk()) {
            engine::PublisherParams params;
            params.strings.Set("response_result", EnumNames::ToString(result));
            params.strings.Set("fake_name", name);
            sdk->Publisher().CustomEvent("leaderboard_fake_name_failed", Level(), params);
        }
        // The flag is a stored preference, so it's cleared even if the controller has gone, which
        // leaves the name open for a later session.
        SetFakeNameGiven(false);
        if (!self) return;
        if (attempt >= kMaxFakeNameAttempts) {
            ZorvikLogger::WarningLog("Leaderboard: no generated name after " + std::to_string(attempt) +
                                         " attempts; trying again later",
                                     LogEnvironment::Production);
            return;
        }
        // The delay doubles per attempt: kFakeNameRetryDelay after the first failure, twice that
        // after the second and four times after the third.
        const float delay = kFakeNameRetryDelay * static_cast<float>(1 << (attempt - 1));
        engine::DelayedCall::Run(
            delay,
            [self, attempt] {
                if (self) self->SetFakeNameAttempt(attempt + 1);
            },
            true);
    };
    // If raising the event throws, the flag isn't set and the exception goes no further, so a
    // missing name can't break the score answer that led here.
    try {
        UIManager::Raise(_uiManager->OnLeaderboardSendChangeNameRequest, name, callback);
        SetFakeNameGiven(true);
    } catch (...) {
    }
}

// A row still carrying the user id as its name shows that no name has taken effect at the service.
// The flag is cleared first, as SetFakeNameAttempt returns at once while it is set.
void LeaderboardPanelController::ControlFakeNameStatus() {
    const std::optional<LocalLbData>& week = LeaderboardLocalData::currentLbData;
    if (!week || !week->playerData) return;
    if (week->playerData->username == _leaderboardUserId) {
        SetFakeNameGiven(false);
        SetFakeName();
    }
}

// The callback is also called when nothing can be sent, at once and before this method returns,
// with Fail and a null reply.
void LeaderboardPanelController::SendChangeNameRequest(std::string username, ChangeNameCallback callback) {
    WebConnection::ZorvikWebConnection* web = SigningWeb();
    if (web == nullptr) {
        if (callback) callback(ResponseResult::Fail, nullptr);
        return;
    }
    web->PostRequest<ChangeNameResponse>(
        LeaderboardHost() + "/api/v1/user/name",
        ChangeNameRequest{RemoteValues::LeaderboardId(), _leaderboardUserId, std::move(username),
                          LanguageCode()},
        [callback](ResponseResult result, std::optional<ChangeNameResponse> reply) {
            // The pointer refers to this lambda's own parameter and is valid only during the call;
            // a callback that needs the reply later must copy it.
            if (callback) callback(result, reply ? &*reply : nullptr);
        });
}

// Asks whether a name may be used, without changing it. As with the name change, an unavailable
// connection reports Fail immediately.
void LeaderboardPanelController::SendCheckNameRequest(const std::string& username,
                                                      CheckNameCallback callback) {
    WebConnection::ZorvikWebConnection* web = SigningWeb();
    if (web == nullptr) {
        if (callback) callback(ResponseResult::Fail, nullptr);
        return;
    }
    // The name filter takes the record's JSON text as the string member "data".
    struct NameFilterBody {
        std::string data;
    };
    // The record is turned into JSON text first and then placed in the body as a string, so its
    // quotes end up escaped inside the outer JSON.
    const std::string inner = engine::WriteJson(WebConnection::CheckNameRequest{username, LanguageCode()});
    web->PostRequest<WebConnection::CheckNameResponse>(
        web->PublisherApiHost() + "/v2/user/pf", engine::OrderedJson{{"data", inner}},
        [callback](ResponseResult result, std::optional<WebConnection::CheckNameResponse> reply) {
            if (result == ResponseResult::BadRequest)
                ZorvikLogger::WarningLog("Username cannot be used", LogEnvironment::Development);
            if (callback) callback(result, reply ? &*reply : nullptr);
        });
}

// ---- Top list, opponents, reset time

void LeaderboardPanelController::SendCurrentLeaderboardRequest() {
    // Lowered before the connection check, so a waiting routine sees only an answer to this
    // request. It stays down if nothing is sent or the request fails, and the waiters then go on
    // waiting for a later success.
    _currentLeaderboardDataArrived = false;
    WebConnection::ZorvikWebConnection* web = SigningWeb();
    if (web == nullptr) return;
    engine::Ref<LeaderboardPanelController> self(this);
    web->PostRequest<CurrentLeaderboardResponse>(
        LeaderboardHost() + "/api/v1/user/leaderboard_records/top",
        CurrentLeaderboardRequest{RemoteValues::LeaderboardId(), _leaderboardUserId},
        [self](ResponseResult result, std::optional<CurrentLeaderboardResponse> reply) {
            // Without a success the old rows stay in place.
            if (!self || result != ResponseResult::Success) return;
            if (!LeaderboardLocalData::currentLbData) LeaderboardLocalData::currentLbData = LocalLbData{};
            LocalLbData& week = *LeaderboardLocalData::currentLbData;
            // Moving the rows out leaves my_record untouched, so the next line can still read it.
            // A success without a body empties both.
            week.playersDatas = reply ? std::move(reply->records) : std::vector<LeaderboardData>{};
            week.playerData = reply ? reply->my_record : std::nullopt;
            self->ControlFakeNameStatus(); // on the name as sent: it may be the (long) user id
            CapTexts(week.playersDatas);
            if (week.playerData) CapTexts(*week.playerData);
            // Raised last, so a routine released by it finds the rows complete and their texts
            // capped.
            self->_currentLeaderboardDataArrived = true;
        });
}

// Same pattern as the top list, with its own flag and its own part of the snapshot.
void LeaderboardPanelController::SendCurrentOpponentsRequest() {
    IsCurrentOpponentsDataArrived = false;
    WebConnection::ZorvikWebConnection* web = SigningWeb();
    if (web == nullptr) return;
    engine::Ref<LeaderboardPanelController> self(this);
    web->PostRequest<CurrentOpponentsResponse>(
        LeaderboardHost() + "/api/v1/user/leaderboard_records/opponents",
        CurrentOpponentsRequest{RemoteValues::LeaderboardId(), _leaderboardUserId},
        [self](ResponseResult result, std::optional<CurrentOpponentsResponse> reply) {
            if (!self || result != ResponseResult::Success) return;
            if (!LeaderboardLocalData::currentLbData) LeaderboardLocalData::currentLbData = LocalLbData{};
            LocalLbData& week = *LeaderboardLocalData::currentLbData;
            week.opponentsDatas = reply ? std::move(reply->records) : std::vector<LeaderboardData>{};
            CapTexts(week.opponentsDatas);
            // Both this answer and the top list set playerData, so the one that arrives last
            // decides. If the opponents hold no own row, it becomes empty. The texts are capped
            // beforehand, so the copied row is capped too.
            week.playerData = LocalLbData::FirstOwnRow(week.opponentsDatas);
            self->IsCurrentOpponentsDataArrived = true;
        });
}

// Uses the web connection directly and not through SigningWeb, so this request doesn't need the
// game secret.
void LeaderboardPanelController::SendLeaderboardResetTimeRequest() {
    WebConnection::ZorvikWebConnection* web = WebConnection::ZorvikWebConnection::Instance();
    if (web == nullptr) return;
    engine::Ref<LeaderboardPanelController> self(this);
    web->GetRequest<ResetTimeResponse>(
        LeaderboardHost() + "/api/v1/leaderboard/" + EncodePathSegment(RemoteValues::LeaderboardId()) +
            "/reset_time",
        [self](ResponseResult result, std::optional<ResetTimeResponse> reply) {
            if (result == ResponseResult::Fail) {
                ZorvikLogger::WarningLog("ResetTimeRequest is FAIL!", LogEnvironment::Development);
                return;
            }
            if (!self || result != ResponseResult::Success) return;
            if (!LeaderboardLocalData::currentLbData) LeaderboardLocalData::currentLbData = LocalLbData{};
            // Has to be stored before SetRemainingTime, which computes the countdown from it.
            LeaderboardLocalData::currentLbData->lbResetTime = reply ? reply->reset_time : 0;
            self->SetRemainingTime();
        });
}

void LeaderboardPanelController::GetCurrentLeaderboardData(std::function<void()> onAction) {
    StartRoutine(CurrentLeaderboardDataRoutine(std::move(onAction)));
}

// Calls back once a fresh top list has arrived. The request lowers the flag before the wait
// begins, so rows from an earlier answer don't trigger the action.
engine::Routine LeaderboardPanelController::CurrentLeaderboardDataRoutine(std::function<void()> onAction) {
    if (TimeSystem::ZorvikTime* time = TimeSystem::ZorvikTime::Instance()) time->GetUniversalTime();
    SendCurrentLeaderboardRequest();
    engine::WaitUntil arrived([this] { return _currentLeaderboardDataArrived; });
    co_await arrived;
    if (onAction) onAction();
}

// Crossing the finish line refreshes the opponents for the level-end screen, unless the
// leaderboard is switched off.
void LeaderboardPanelController::OnPlayerTouchedFinish(engine::Collider*) {
    if (RemoteValues::LeaderboardActive()) StartRoutine(FinishTouchRoutine());
}

engine::Routine LeaderboardPanelController::FinishTouchRoutine() {
    SendCurrentOpponentsRequest();
    if (TimeSystem::ZorvikTime* time = TimeSystem::ZorvikTime::Instance()) time->GetUniversalTime();
    engine::WaitUntil arrived([this] { return IsCurrentOpponentsDataArrived; });
    co_await arrived;
    // Passing true makes a waiting reward set ShowOnLevelEnd and not open its popup over the
    // running level end.
    CheckLeaderboardReward(true);
    // Keeps a standard exception from the analytics call from leaving the routine.
    try {
        const std::optional<LocalLbData>& week = LeaderboardLocalData::currentLbData;
        if (RemoteValues::LeaderboardActive() && week && week->playerData)
            AnalyticsManager::Instance()->SendLeaderboardPosition(Level(), week->playerData->rank,
                                                                  week->playerData->score);
    } catch (const std::exception& ex) {
        ZorvikLogger::ErrorLog(std::string("Error Method : LeaderboardManager.GetCurrentOpponentData() | ") +
                                   ex.what(),
                               LogEnvironment::Development);
    }
}

// ---- Week countdown

void LeaderboardPanelController::SetRemainingTime() {
    // An end of 1000 at time 400 leaves 600. Without a snapshot the end is 0 and the remainder
    // negative.
    const std::optional<LocalLbData>& week = LeaderboardLocalData::currentLbData;
    const double end = week ? static_cast<double>(week->lbResetTime) : 0.0;
    TimeRemaining = end - NowUnixSeconds();
    PrefManager::SetRemainingTime(TimeRemaining);
    // Started even with a negative remainder: the next Update then sets it to 0 and handles the
    // end of the week.
    TimerIsRunning = true;
}

// Counts down by frame time. The frame that passes zero leaves a small negative value, and the
// following one corrects it to 0 and reports the end.
void LeaderboardPanelController::Update() {
    if (!TimerIsRunning) return;
    if (TimeRemaining > 0) {
        TimeRemaining -= static_cast<double>(engine::Time::DeltaTime());
        return;
    }
    TimeRemaining = 0;
    // Stopped before TimeEnded is called, otherwise the end would be reported again in each later
    // frame.
    TimerIsRunning = false;
    TimeEnded();
}

// The new week is fetched only from the main panel or the shop, so a level in progress isn't
// disturbed. Without a connection the button's time text is cleared, as there is no new end to
// count towards.
void LeaderboardPanelController::TimeEnded() {
    const GameStatus status = CurrentStatus();
    if (status != GameStatus::MainPanel && status != GameStatus::Shop) return;
    WebConnection::ZorvikWebConnection* web = WebConnection::ZorvikWebConnection::Instance();
    if (web == nullptr) return;
    engine::Ref<LeaderboardPanelController> self(this);
    web->CheckInternetConnection([self](bool connected) {
        if (!self) return;
        if (connected)
            self->InitializeLeaderboard(false, {});
        else if (self->_uiManager != nullptr)
            UIManager::Raise(self->_uiManager->OnLeaderboardButtonResetText);
    });
}

// ---- The finished week and its reward

void LeaderboardPanelController::CheckLeaderboardReward(bool isLevelEnd) {
    // Test path: the running week's rows stand in for a finished week, so the reward screens can
    // be shown without waiting for one.
    if (IsRewardTesting) {
        // value_or returns a temporary, and binding it to a const reference keeps it alive to the
        // end of this block.
        const LocalLbData& week = LeaderboardLocalData::currentLbData.value_or(LocalLbData{});
        LocalLbData snapshot(week.playersDatas, {}, 0, false);
        // The constructor looks for the own row among the opponents, which are empty here, so it
        // is set by hand.
        snapshot.playerData = week.playerData;
        LeaderboardLocalData::previousLbData = std::move(snapshot);
        // In another status the test flag stays set, and the popup appears with the next check
        // made from the main panel.
        if (CurrentStatus() == GameStatus::MainPanel) {
            IsRewardTesting = false;
            ShowOnLevelEnd = false;
            if (_uiManager != nullptr)
                UIManager::Raise(_uiManager->OnLeaderboardPopupShow, LeaderboardRewardCollectSource::Menu,
                                 LeaderboardType::EndResult);
        }
        return;
    }
    _leaderboardIdChanged = false;
    TimeRemaining = PrefManager::RemainingTime();
    if (TimeRemaining > 0) TimerIsRunning = true;
    StartRoutine(PreviousWeekRoutine(isLevelEnd));
}

// Looks for a finished week and, if there may be one, fetches its final standings before judging
// the reward.
engine::Routine LeaderboardPanelController::PreviousWeekRoutine(bool isLevelEnd) {
    const std::uint32_t weekEnd = JoinedWeekEnd();
    // Both values stand for no joined week, so there's nothing to ask for.
    if (weekEnd == 0 || weekEnd == 1) co_return;
    // A week ending at 1000 is still running at 900 and is left alone. A changed leaderboard id
    // overrides this, because the old leaderboard is then over whatever its stored end says.
    if (!_leaderboardIdChanged && static_cast<double>(weekEnd) > NowUnixSeconds()) co_return;
    SendPreviousLeaderboardRequest();
    engine::WaitUntil arrived([this] { return _previousLeaderboardDataArrived; });
    co_await arrived;
    PreviousWeekChecked(isLevelEnd);
}

// Decides whether the fetched week still owes a reward, by comparing its end with the end of the
// week collected last.
void LeaderboardPanelController::PreviousWeekChecked(bool isLevelEnd) {
    const std::optional<LocalLbData>& previous = LeaderboardLocalData::previousLbData;
    if (!previous) {
        ZorvikLogger::ErrorLog("Previous Leaderboard Data is null!!", LogEnvironment::Production);
        return;
    }
    // CollectReward stores the end time, so a collected week compares equal here and isn't offered
    // again.
    const bool notCollected = previous->lbResetTime != PrefManager::PreviousLbEndTime();
    if (notCollected && previous->playerData) {
        // Stored as a preference, so a reward that isn't collected now is still known at the next
        // start.
        PrefManager::SetLbClaimableReward(true);
        if (isLevelEnd)
            ShowOnLevelEnd = true;
        else if (_uiManager != nullptr)
            UIManager::Raise(_uiManager->OnLeaderboardPopupShow, LeaderboardRewardCollectSource::Menu,
                             LeaderboardType::EndResult);
        // The week number moves on once for each finished week, however often its reward is offered.
        if (!_leaderboardIdChanged && _countedWeekEnd != previous->lbResetTime) {
            // Remembers which week was counted, so a second check of the same week leaves
            // WeekCount alone. After an id change it isn't advanced at all.
            _countedWeekEnd = previous->lbResetTime;
            ++WeekCount;
        }
        return;
    }
    if (!notCollected || !previous->playerData) {
        // Nothing (more) to collect for that week: the next week the player joins is looked at next.
        if (!PrefManager::LbClaimableReward()) SetJoinedWeekEnd(1);
    }
    // A claim recorded earlier is offered again even if this snapshot gives no new one.
    if (PrefManager::LbClaimableReward() && _uiManager != nullptr)
        UIManager::Raise(_uiManager->OnLeaderboardPopupShow, LeaderboardRewardCollectSource::Menu,
                         LeaderboardType::EndResult);
}

// Asks for the completed records under the previous id, which CheckLeaderboardId keeps equal to
// the current one until the remote id changes.
void LeaderboardPanelController::SendPreviousLeaderboardRequest() {
    _previousLeaderboardDataArrived = false;
    WebConnection::ZorvikWebConnection* web = SigningWeb();
    if (web == nullptr) return;
    engine::Ref<LeaderboardPanelController> self(this);
    web->PostRequest<PreviousLeaderboardResponse>(
        LeaderboardHost() + "/api/v1/user/completed_leaderboard_records",
        PreviousLeaderboardRequest{PrefManager::PreviousLeaderboardId(), _leaderboardUserId},
        [self](ResponseResult result, std::optional<PreviousLeaderboardResponse> reply) {
            if (!self || result != ResponseResult::Success) return;
            PreviousLeaderboardResponse r = reply ? std::move(*reply) : PreviousLeaderboardResponse{};
            // Done before the snapshot is built, so the own row copied out of it below is capped
            // as well.
            CapTexts(r.top_100);
            LocalLbData snapshot(r.top_100, {}, r.reset_time, false);
            // The own row must come from the top rows, because the constructor searched the
            // opponents and those are empty.
            snapshot.playerData = LocalLbData::FirstOwnRow(snapshot.playersDatas);
            LeaderboardLocalData::previousLbData = std::move(snapshot);
            self->_previousLeaderboardDataArrived = true;
        });
}

// Settles the finished week: records it as collected, pays the tier's reward, withdraws the claim
// and starts the money animation.
void LeaderboardPanelController::CollectReward(engine::Vector3 buttonPosition,
                                               std::function<void()> completed,
                                               LeaderboardRewardCollectSource source) {
    IsRewardTesting = false;
    if (const std::optional<LocalLbData>& previous = LeaderboardLocalData::previousLbData) {
        // This is the mark PreviousWeekChecked compares against; without it the same week would be
        // offered again.
        PrefManager::SetPreviousLbEndTime(previous->lbResetTime);
        // A missing own row, or a rank for which no tier is found, pays nothing, yet the week
        // still counts as collected.
        if (previous->playerData)
            if (const LeaderboardTier* tier = GetTierByPlayerRank(previous->playerData->rank))
                if (GameManager* gm = GameManager::instance()) gm->GameWinMoney(tier->reward);
        // That week is settled; the next week the player joins is the one looked at next.
        if (JoinedWeekEnd() <= previous->lbResetTime || previous->lbResetTime == 0) SetJoinedWeekEnd(1);
    }
    PrefManager::SetLbClaimableReward(false);
    if (_uiManager != nullptr) {
        // The start position has to be set before the flight is raised.
        UIManager::Raise(_uiManager->OnMoneyParticleFlySetStartPosition, buttonPosition);
        UIManager::Raise(_uiManager->OnMoneyParticleFlyMoneyFly, true, EventInfoType::diamond,
                         EventInfoType::level_completed, false, false, true);
    }
    if (!completed) return;
    // At the level end the caller goes on at once; from the menu a delay leaves time for the
    // flying money.
    if (source == LeaderboardRewardCollectSource::Level_end)
        completed();
    else
        engine::DelayedCall::Run(2.0f, std::move(completed));
}

void LeaderboardPanelController::LeaderboardCollectRewardPopupShow(int hairCount, int diamondCount,
                                                                   bool isGameWin) {
    // The panel takes the opposite of isGameWin as its last argument.
    if (_leaderboardCollectRewardPopupPanel != nullptr)
        _leaderboardCollectRewardPopupPanel->CollectRewardShow(hairCount, diamondCount, !isGameWin);
}

// ---- Tiers and countdown texts

void LeaderboardPanelController::SetTierInfos() {
    // Parsed again on each call, so the event behind it can bring in changed remote values.
    TierInfos = ParseRemoteTierInfos();
}

const LeaderboardTier* LeaderboardPanelController::GetTierByPlayerRank(int rank) const {
    // The namespace prefix is needed: inside the class the member's name hides the free function
    // that does the search.
    return StudioZorvik::GetTierByPlayerRank(TierInfos, rank);
}

int LeaderboardPanelController::GetTierIndexByPlayerRank(int rank) const {
    return StudioZorvik::GetTierIndexByPlayerRank(TierInfos, rank);
}

// Refreshes the unit texts from the active language. Without a language record, or with a blank
// entry, the units used so far stay.
void LeaderboardPanelController::CheckDayHourStrings() {
    const Felmora::LanguageRecord* record = Felmora::LanguageRecord::Active();
    if (record == nullptr) return;
    auto clean = [](std::string text) {
        // Carriage returns are removed before the comparison below, which would otherwise fail on
        // a text that differs by nothing else.
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    };
    auto blank = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    };
    const std::string hour = clean(record->Get("H_HOUR"));
    const std::string day = clean(record->Get("D_DAY"));
    // A text equal to hourLocStr is replaced by the plain "h"; others are cut at their underscore.
    if (!blank(hour)) hourStr = hour == hourLocStr ? "h" : UnitBeforeUnderscore(hour);
    if (!blank(day)) dayStr = day == dayLocStr ? "d" : UnitBeforeUnderscore(day);
}

// Handles the display event for the menu button's countdown. The units are read on each call, so a
// language change shows with the next update.
void LeaderboardPanelController::DisplayTime(float seconds, engine::Text* text) {
    CheckDayHourStrings();
    if (text == nullptr) return;
    // The handler check comes first, so Invoke isn't called without one; the text then runs left
    // to right.
    const bool rightToLeft = TimeSystem::ZorvikTime::OnIsRightToLeftLanguages.HasHandlers() &&
                             TimeSystem::ZorvikTime::OnIsRightToLeftLanguages.Invoke();
    text->SetText(FormatLeaderboardTime(seconds, dayStr, hourStr, rightToLeft));
}

// ---- Debug

void LeaderboardPanelController::ResetTime() {
    // With the countdown running, the next Update takes this as the end of the week.
    TimeRemaining = 0;
    IsRewardTesting = true;
}

void LeaderboardPanelController::TestRewardFlow() {
    // Set before the check, which then takes the test path and makes no request.
    IsRewardTesting = true;
    CheckLeaderboardReward(false);
}

// ---- Records

LocalLbData::LocalLbData(std::vector<LeaderboardData> players, std::vector<LeaderboardData> opponents,
                         std::uint32_t resetTime, bool claimed)
    : playersDatas(std::move(players)), opponentsDatas(std::move(opponents)),
      playerData(FirstOwnRow(opponentsDatas)), lbResetTime(resetTime), rewardClaimed(claimed) {}

// Returns a copy of the first row marked as the player's own, so later changes to the list don't
// reach it. An empty list gives nullopt.
std::optional<LeaderboardData> LocalLbData::FirstOwnRow(const std::vector<LeaderboardData>& rows) {
    for (const LeaderboardData& row : rows)
        if (row.is_my_record) return row;
    return std::nullopt;
}

// Cuts UTF-8 text after maxChars code points without splitting one. Bytes of the form 10xxxxxx
// continue a character and aren't counted. With "añb" and a limit of 2, 'a' and the first byte of
// 'ñ' bring the count to 2, its second byte is skipped, and 'b' at index 3 ends the cut, leaving
// "añ" in 3 bytes.
std::string CutToChars(const std::string& text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue; // inside a character
        if (chars == maxChars) return text.substr(0, i);
        ++chars;
    }
    return text;
}

void CapTexts(LeaderboardData& row) {
    // The byte length is never below the character count, so a text within the limit in bytes
    // needs no cutting. A longer one may still come back whole if it has many multi-byte
    // characters.
    if (row.username.size() > kMaxLeaderboardNameChars)
        row.username = CutToChars(row.username, kMaxLeaderboardNameChars);
    if (row.leaderboard_id.size() > kMaxLeaderboardIdChars)
        row.leaderboard_id = CutToChars(row.leaderboard_id, kMaxLeaderboardIdChars);
}

void CapTexts(std::vector<LeaderboardData>& rows) {
    for (LeaderboardData& row : rows)
        CapTexts(row);
}

// The locally kept name, with kDefaultName until one has been stored.
std::string LeaderboardLocalData::username() {
    return PlayerPrefs::GetString("leaderboard_username", kDefaultName);
}

void LeaderboardLocalData::username(const std::string& value) {
    PlayerPrefs::SetString("leaderboard_username", value);
    // Raised after the write, so a handler that reads username() gets the new name.
    onNameChanged.Invoke();
}

} // namespace StudioZorvik
