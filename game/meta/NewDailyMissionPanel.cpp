/*
 * Runs the daily-missions panel: today's mission rows, the claim area and a carousel with the
 * rewards of earlier days. Initialize reads the mission table, binds the buttons and asks for the
 * time; once that has arrived, InitDatas brings the stored day up to date and refills the view.
 * Progress, done flags and claims are kept in DailyMissionsPrefManager, while
 * _scrollCurrentDayIndex, counted from 0, tells which day a claim or a watched ad pays. Showing
 * the panel leads from OnShown to ShowSequence, and OnScrollerIndexChanged turns the index into
 * the visible panels, rows and arrows.
 */
#include "game/meta/NewDailyMissionPanel.h"

#include "game/core/DataUtility.h"
#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/PrefabManager.h"
#include "game/core/RemoteStore.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/ShopItemData.h"
#include "game/framework/FelUtil.h"
#include "game/framework/GameObjectExt.h"
#include "game/framework/ZorvikLogger.h"
#include "game/meta/DailyMissionReplacePopup.h"
#include "game/meta/DailyMissionsPanelController.h"
#include "game/meta/DailyMissionsPrefManager.h"
#include "game/meta/DailyMissionsTrackerManager.h"
#include "game/meta/NewDailyMissionItemRow.h"
#include "game/meta/NewDailyMissionRewardView.h"
#include "game/runner/player/PlayerCreater.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ZorvikTime.h"
#include "game/ui/CoinAnimation.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/Resources.h"
#include "engine/routine/DelayedCall.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace StudioZorvik::DailyMissions {

using T = DailyMissionType;

namespace {

// Adds the player's current level to the event. Without an analytics manager the tap is dropped
// and the caller carries on.
void Tapped(const std::string& button, AnalyticsParameters&& p, EventSource source) {
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->SendButtonTapped(PrefManager::GetLevel(), button, std::move(p), source);
}

} // namespace

// Replaces both lists with the content of the file. On a missing text or a bad row it returns
// false with both lists empty, so a caller can take a non-empty list as a complete one.
bool LoadMissionTable(const std::string& path, std::vector<DailyMission>& missions,
                      std::vector<DailyMissionNameDetail>& names) {
    missions.clear();
    names.clear();
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) return false;
    const nlohmann::json doc = engine::json::Parse(*text, path);
    // Clears what was read so far: the names list gets its full size before its rows are read, so
    // a half-read table would otherwise look loaded to the panel's own LoadMissionTable.
    auto fail = [&](const std::string& why) {
        ZorvikLogger::ErrorLog("DailyMissions: " + path + ": " + why);
        missions.clear();
        names.clear();
        return false;
    };
    if (!doc.is_object() || !doc.contains("missions") || !doc["missions"].is_array() ||
        !doc.contains("names") || !doc["names"].is_array())
        return fail("needs the arrays \"missions\" and \"names\"");
    for (const nlohmann::json& row : doc["missions"]) {
        if (!row.is_object() || !row.contains("type") || !row["type"].is_string())
            return fail("a mission needs a type");
        auto type = EnumNames::Parse<DailyMissionType>(row["type"].get<std::string>());
        if (!type) return fail("unknown mission type \"" + row["type"].get<std::string>() + "\"");
        // A value that is absent or not a whole number, such as 2.5, counts as 0 and doesn't stop
        // the load.
        const int value =
            row.contains("value") && row["value"].is_number_integer() ? row["value"].get<int>() : 0;
        if (value < 0 || value > 1'000'000) return fail("a mission value is out of range");
        // The position in the file becomes the mission's id: MissionById counts from 1 in this
        // order, so a row inserted in the middle shifts the ids of the rows after it.
        missions.push_back({*type, value});
    }
    // One slot for each mission type, indexed by the enum value. A type without a row keeps an
    // empty detail, and a second row for the same type overwrites the first.
    names.resize(static_cast<std::size_t>(EnumNames::Count<DailyMissionType>()));
    for (const nlohmann::json& row : doc["names"]) {
        if (!row.is_object() || !row.contains("type") || !row["type"].is_string())
            return fail("a text needs a type");
        auto type = EnumNames::Parse<DailyMissionType>(row["type"].get<std::string>());
        if (!type) return fail("unknown mission type \"" + row["type"].get<std::string>() + "\"");
        DailyMissionNameDetail& d = names[static_cast<std::size_t>(*type)];
        d.Name = row.value("name", "");
        d.PluralName = row.value("plural", "");
        // A row without "content" gets ReplaceWithDiamond. A name the enum doesn't know is passed
        // over and leaves the default of the detail, unlike an unknown type, which fails the whole
        // table.
        if (auto c =
                EnumNames::Parse<DailyMissionDefaultContentType>(row.value("content", "ReplaceWithDiamond")))
            d.DailyMissionDefaultContentType = *c;
    }
    return true;
}

// Reads the table once and keeps it, so running Initialize again doesn't replace the vectors into
// which MissionById and NamesOf hand out pointers.
bool NewDailyMissionPanel::LoadMissionTable() {
    if (!_missions.empty() && !_missionNamesByType.empty()) return true;
    return DailyMissions::LoadMissionTable(_missionTable, _missions, _missionNamesByType);
}

// Ids count from 1, as a row's missionId of 0 means that it holds no mission. With 40 missions, id
// 1 gives the first entry, id 40 the last, and 0 or 41 gives null.
const DailyMission* NewDailyMissionPanel::MissionById(int id) const {
    if (id < 1 || id > static_cast<int>(_missions.size())) return nullptr;
    return &_missions[static_cast<std::size_t>(id - 1)];
}

// Uses the enum value as the index, matching the way LoadMissionTable fills the slots. Null comes
// back when the table isn't loaded; a type that merely had no text row still gives its empty
// detail.
const DailyMissionNameDetail* NewDailyMissionPanel::NamesOf(const DailyMission& mission) const {
    const auto index = static_cast<std::size_t>(mission.DailyMissionType);
    return index < _missionNamesByType.size() ? &_missionNamesByType[index] : nullptr;
}

// May run more than once, so each step has to bear repeating: the table is kept, listeners are
// cleared before they are added, and the replace event is joined a single time.
void NewDailyMissionPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    if (!DataUtility::IsDailyMissionActive()) {
        // Only a remote configuration that says "off" wipes the family: before the remote values are
        // known the switch reads its built-in default, which is off as well.
        if (RemoteStore::GetRaw("daily_mission_active_v2").has_value() &&
            engine::PlayerPrefs::HasKey("DailyMissionsStartDateKey"))
            DailyMissionsPrefManager::DeleteAllDailyMissionPrefs();
        // Nothing below is set up while the missions are switched off: no buttons are bound and no
        // time is fetched from here.
        return;
    }
    GetSceneObject()->BuildDeferredChildren();
    _dailyMissionsPanelController = dynamic_cast<DailyMissionsPanelController*>(panelController);
    if (_dailyMissionsPanelController != nullptr)
        _dailyMissionsTrackerManager =
            _dailyMissionsPanelController->GetSceneObject()->GetComponent<DailyMissionsTrackerManager>();
    // Gives the tracker its way back to this panel. This must come before the time fetch, because
    // SetCurrentContent later initialises the tracker.
    if (_dailyMissionsTrackerManager != nullptr) _dailyMissionsTrackerManager->DailyMissionsPanel = this;
    // Without the table no id could be turned into a row, so the set-up stops before any button is
    // bound or any day is filled.
    if (!LoadMissionTable()) {
        ZorvikLogger::ErrorLog("DailyMissions: no mission table, the daily missions stay closed");
        return;
    }
    for (NewDailyMissionItemRow* row : _dailyMissionItemViews)
        if (row != nullptr) row->Initialize(this);
    if (_exitButton != nullptr) {
        _exitButton->OnClick().RemoveAllListeners();
        _exitButton->OnClick().AddListener([this] {
            if (_panelController != nullptr) _panelController->HidePanel();
        });
    }
    // Old listeners go first. If Initialize ran twice without this, one tap on an arrow would move
    // the carousel two days and one watch tap would ask for two ads.
    auto bind = [](ZorvikButton* b, std::function<void()> fn) {
        if (b == nullptr) return;
        b->OnClick().RemoveAllListeners();
        b->OnClick().AddListener(std::move(fn));
    };
    bind(_claimButton, [this] { OnClaimButtonOnClick(); });
    bind(_rewardRightButton, [this] { OnRightButtonClicked(); });
    bind(_rewardLeftButton, [this] { OnLeftButtonClicked(); });
    bind(_watchRewardedButton, [this] { OnDailyMissionRewardWatchRewardedButtonClicked(); });
    for (NewDailyMissionItemRow* row : _passedDailyMissionItemViews)
        if (row != nullptr) row->Initialize(this);
    if (_watchRewardedDescriptionText != nullptr) {
        std::string text = Felmora::FelUtil::ScreenText("UI_WATCH_N_ADS", "Watch {} ads to claim reward.");
        // Puts the number of ads in place of the braces: with a count of 3 the built-in text
        // becomes "Watch 3 ads to claim reward." A translation without braces is shown as it is.
        if (const auto at = text.find("{}"); at != std::string::npos)
            text.replace(at, 2, std::to_string(RemoteValues::DailyMissionClaimPreviousDayRewardedCount()));
        _watchRewardedDescriptionText->SetText(text);
    }
    _missionList = GetMissionsList();
    // The prices have to be in place before the popup is initialised on the next line, since
    // ReplaceDiamondAmount returns 0 for an empty list.
    _replacePrices = GetReplacePrices();
    if (_dailyMissionReplacePopup != nullptr) _dailyMissionReplacePopup->Initialize(ReplaceDiamondAmount());
    // One subscription however often the panel initialises (the Halloween unlock runs it again).
    if (!_subscribed) {
        _subscribed = true;
        DailyMissionReplacePopup::OnDailyMissionReplaced +=
            ZORVIK_METHOD(this, &NewDailyMissionPanel::OnDailyMissionReplaced);
    }
    // Comes last because, in a scene without a time service, the answer arrives inside this very
    // call, and InitDatas needs the mission list and the tracker set above.
    RunTimeRoutine();
}

void NewDailyMissionPanel::RunTimeRoutine() {
    // The server time is asked afresh; the day's data follow once it has arrived. The fetch runs on the
    // server-time object, which is active from the start (the canvas is hidden while the game loads).
    engine::Ref<NewDailyMissionPanel> self(this);
    // Holds a Ref and not the bare panel, because the panel may be destroyed while the time is
    // being fetched; the callback then ends without touching it.
    auto arrived = [self] {
        NewDailyMissionPanel* panel = self.Get();
        if (panel == nullptr) return;
        ZorvikTime* time = ZorvikTime::Instance();
        panel->_currentTime = time != nullptr ? time->NowDateTime : ZorvikTime::DeviceNow();
        // The flag is copied and reset before any return. If it stayed set, RefreshDayFromServer
        // would turn down every later refresh.
        const bool refresh = panel->_refreshPending;
        panel->_refreshPending = false;
        // A refresh at midnight re-initialises only when the date has really moved on.
        if (refresh && DailyMissionsPrefManager::Initialized &&
            DateOnly(panel->_currentTime).ticks ==
                DateOnly(DailyMissionsPrefManager::lastInitializedStaticDatetime).ticks)
            return;
        // Reached on each first fetch, and on a refresh whose date differs. A refresh answered at
        // 23:59:59 by the server's clock still has the old date and returns above, leaving the
        // rows as they are.
        panel->InitDatas();
    };
    // The panel can initialise before the time service has started: the fetch waits for it. Only a
    // scene without a time service at all takes the device's clock.
    if (ZorvikTime::Instance() == nullptr && engine::Object::FindObjectOfType<ZorvikTime>(true) == nullptr) {
        arrived();
        return;
    }
    engine::StartRoutine(nullptr, FetchWhenTimeServiceRuns(std::move(arrived)));
}

// Takes the callback by value so that the coroutine's frame owns it during the wait. A reference
// would point at a lambda that is gone once RunTimeRoutine has returned.
engine::Routine NewDailyMissionPanel::FetchWhenTimeServiceRuns(std::function<void()> arrived) {
    // The service has to exist and also be active in the scene; an instance on an inactive object
    // keeps the routine waiting.
    co_await engine::WaitUntil([] {
        ZorvikTime* time = ZorvikTime::Instance();
        return time != nullptr && time->GetSceneObject()->ActiveInHierarchy();
    });
    ZorvikTime::Instance()->GetUniversalTime(std::move(arrived));
}

// Rebuilds the panel for the date in _currentTime. It doesn't fetch the time itself, so the caller
// must have set that field.
void NewDailyMissionPanel::InitDatas() {
    GetSceneObject()->BuildDeferredChildren();
    // Runs before the view is filled, because the steps below read the current day, the done flags
    // and the claim state from these preferences.
    DailyMissionsPrefManager::NewInitialize(_currentTime);
    SetCurrentContent();
    // The tracker hears of the new day only after SetCurrentContent has initialised it and filled
    // the rows.
    if (_dailyMissionsTrackerManager != nullptr) _dailyMissionsTrackerManager->DayChanged();
    // Shown before the day's data arrived (the server time comes later): the carousel lays out today.
    if (IsShown()) {
        _scrollCurrentDayIndex = std::max(0, CellCount() - 1);
        ShowSequence();
    }
}

// Rebuilds from the time the panel already holds, so a day moved by RewindNextDay stays moved;
// asking the server is the work of RefreshDayFromServer.
void NewDailyMissionPanel::DayChanged() {
    InitDatas();
}

// Moves the panel's own time one day forward, despite the name, and leaves the rebuilding to the
// controller. The next fetch of the server time overwrites the shift.
void NewDailyMissionPanel::RewindNextDay() {
    _currentTime.ticks += DateTime::TicksPerDay;
    if (_dailyMissionsPanelController != nullptr) _dailyMissionsPanelController->DayChanged();
}

void NewDailyMissionPanel::RefreshDayFromServer() {
    // Both midnight countdowns end together: one refresh for the two, and none on the same date.
    if (!_filled || _refreshPending) return;
    // Set before the fetch starts, because the callback may run at once and uses the flag to tell
    // a refresh from a first fill.
    _refreshPending = true;
    RunTimeRoutine();
}

// Fills everything that depends on the day. The rows come before ArrangeDailyMissions, which sorts
// by the completed state they hold, and _filled comes last, since it lets RefreshDayFromServer
// act.
void NewDailyMissionPanel::SetCurrentContent() {
    SetAccessories();
    FillItemInfos();
    SetClaimButtonText();
    if (_dailyMissionsTrackerManager != nullptr) _dailyMissionsTrackerManager->Initialize();
    ArrangeDailyMissions();
    _filled = true;
}

// Turns an id into its mission and texts and hands both to the row, which must not be null. For an
// id outside the table the row keeps what it showed before and the error is logged.
void NewDailyMissionPanel::SetRow(NewDailyMissionItemRow* row, int index, int id) {
    const DailyMission* mission = MissionById(id);
    const DailyMissionNameDetail* names = mission != nullptr ? NamesOf(*mission) : nullptr;
    if (mission == nullptr || names == nullptr) {
        ZorvikLogger::ErrorLog("DailyMissions: mission id " + std::to_string(id) +
                               " is not in the mission table");
        return;
    }
    row->SetData(*mission, *names, _dailyMissionReplacePopup, index, id);
}

// Hands the list and today's row views to FillDayRows, with SetRow as the step that fills one row.
// With no mission list the rows stay untouched.
void NewDailyMissionPanel::FillItemInfos() {
    if (_missionList.empty()) return;
    _lastFilledDayInfo = FillDayRows(_missionList, _dailyMissionItemViews,
                                     [this](auto* row, int index, int id) { SetRow(row, index, id); });
}

// Puts completed rows that still wait for Done at the top and finished ones at the bottom; the
// others keep their order. With rows 0 to 4, row 1 done and row 3 completed, the result is 3, 0,
// 2, 4, 1. Among several waiting rows the later one ends up on top.
void NewDailyMissionPanel::ArrangeDailyMissions() {
    for (NewDailyMissionItemRow* row : _dailyMissionItemViews) {
        if (row == nullptr) continue;
        engine::Transform* t = row->GetTransform();
        if (!row->isCompleted) continue;
        // The stored flag is looked up by ItemIndex and not by the place on screen, so moving the
        // rows about doesn't mix up their records.
        if (DailyMissionsPrefManager::GetMissionIsDone(row->ItemIndex))
            t->SetAsLastSibling();
        else
            t->SetAsFirstSibling();
    }
}

// Derives the text, the button state and the notification state from the stored done flags, so it
// can be called after any change. Three done rows give "Completed 3/5" and a dead button; all done
// gives "CLAIM 5/5" and a live one until the day is claimed. The "/5" is written out in the text
// and has to agree with kRowCount.
void NewDailyMissionPanel::SetClaimButtonText() {
    int done = 0;
    for (int row = 0; row < DailyMissionsPrefManager::kRowCount; ++row)
        if (DailyMissionsPrefManager::GetMissionIsDone(row)) ++done;
    std::string text;
    bool interactable = false;
    if (done == DailyMissionsPrefManager::kRowCount) {
        if (DailyMissionsPrefManager::GetDayClaimed()) {
            text = Felmora::FelUtil::ScreenText("UI_CLAIMED", "CLAIMED");
        } else {
            text = Felmora::FelUtil::ScreenText("UI_CLAIM", "CLAIM") + " " + std::to_string(done) + "/5";
            interactable = true;
        }
        SetPushNotifTag(PushNotifState::missions_completed);
    } else {
        text = Felmora::FelUtil::ScreenText("COMPLETED", "Completed") + " " + std::to_string(done) + "/5";
        SetPushNotifTag(PushNotifState::missions_remaining);
    }
    if (_claimButtonText != nullptr) _claimButtonText->SetText(text);
    if (_claimButton != nullptr) _claimButton->SetInteractable(interactable);
}

// Writes only when the state differs, since SetClaimButtonText comes through here at each fill,
// show and claim.
void NewDailyMissionPanel::SetPushNotifTag(PushNotifState state) {
    if (state != DailyMissionsPrefManager::GetPushNotifState())
        DailyMissionsPrefManager::SetPushNotifState(state);
}

// Stores the progress first and then tells the rows of that type. Two rows may share a type with
// different goals, so the loop doesn't stop at the first match.
void NewDailyMissionPanel::ProgressMadedOn(DailyMissionType type, int amount) {
    DailyMissionsPrefManager::SetMissionProgress(type, amount);
    for (NewDailyMissionItemRow* row : _dailyMissionItemViews)
        if (row != nullptr && row->missionId != 0 && row->lastUpdatedMission.DailyMissionType == type)
            row->ProgressMaded();
}

// Tells only whether all rows are done. It stays true after the claim, which is why
// OnClaimButtonOnClick also asks GetDayClaimed.
bool NewDailyMissionPanel::GetIsClaimable() const {
    for (int row = 0; row < DailyMissionsPrefManager::kRowCount; ++row)
        if (!DailyMissionsPrefManager::GetMissionIsDone(row)) return false;
    return true;
}

// Asks the row views and not the store, so the answer is as fresh as their last update; before the
// first fill there is no mission in them to report.
bool NewDailyMissionPanel::IsCompletedButNotDoneExist() const {
    return std::any_of(
        _dailyMissionItemViews.begin(), _dailyMissionItemViews.end(),
        [](const NewDailyMissionItemRow* r) { return r != nullptr && r->IsCompletedButNotDone(); });
}

// Type and value must both match: a row asking for 3 of something isn't the same mission as one
// asking for 5. Rows with missionId 0 are passed over, as their default mission could match by
// chance.
bool NewDailyMissionPanel::ShowsMission(DailyMissionType type, int value) const {
    return std::any_of(
        _dailyMissionItemViews.begin(), _dailyMissionItemViews.end(), [&](const NewDailyMissionItemRow* r) {
            return r != nullptr && r->missionId != 0 && r->lastUpdatedMission.DailyMissionType == type &&
                   r->lastUpdatedMission.Value == value;
        });
}

// Price of the next replacement, picked by how many were made today. With prices 10, 20 and 30,
// the first costs 10, the third 30, and any later count stays at 30. An empty list gives 0.
int NewDailyMissionPanel::ReplaceDiamondAmount() const {
    if (_replacePrices.empty()) return 0;
    const int index =
        std::clamp(DailyMissionsPrefManager::ReplaceAmount(), 0, static_cast<int>(_replacePrices.size()) - 1);
    return _replacePrices[static_cast<std::size_t>(index)];
}

void NewDailyMissionPanel::CheckExclamationMark() {
    if (_dailyMissionsPanelController != nullptr) _dailyMissionsPanelController->CheckExlamationMark();
}

// Takes the player to the place where a mission can be fulfilled. Watching an ad and logging in
// have no such screen, so they return before the panel is hidden.
void RouteGoButton(DailyMissionType type, UIManager* ui, ZorvikPanelController* controller) {
    if (type == T::Watch_an_AD || type == T::Login_to_Tressvale) return;
    if (controller != nullptr) controller->HidePanel();
    if (ui == nullptr) return;
    // The shop opens through its entry (status, analytics source, its menu icons), then on the tab.
    auto shop = [ui](ShopType kind) {
        ui->ProcessToShop(kind, EventSource::daily_missions);
        UIManager::Raise(ui->OnOpenShopTabSubTab, kind, SubShopType::Hot);
    };
    switch (type) {
    case T::Unlock_x_new_Hair_Style:
    case T::Change_your_hair_style:
    case T::Play_a_level_with_the_xnd_hair_style:
        shop(ShopType::HairStyle);
        break;
    case T::Unlock_x_new_Hair_Color:
    case T::Change_your_hair_color:
        shop(ShopType::Hair);
        break;
    case T::Unlock_x_new_Character:
    case T::Change_your_character:
    case T::Spend_x_Diamond:
        shop(ShopType::Player);
        break;
    case T::Unlock_x_new_Accessory:
    case T::Equip_another_accessory:
        shop(ShopType::Accessory);
        break;
    case T::Check_your_leaderboard_position:
        UIManager::Raise(ui->OnOpenLeaderboard);
        break;
    case T::Change_your_name_on_leaderboard:
        UIManager::Raise(ui->OnOpenLeaderboard);
        // The leaderboard is opened first, so the name popup is asked for when its screen has
        // already been requested.
        UIManager::Raise(ui->OnLeaderboardNameChangePopupShow);
        break;
    case T::Upgrade_your_Magnet_Booster_x:
    case T::Upgrade_your_x2_Booster_x_time:
        ui->ShowBoosterUpgradePanel();
        break;
    // Missions without a screen of their own need no more than the hidden panel, which brings the
    // player back to what lies behind it.
    default:
        break;
    }
}

void NewDailyMissionPanel::OnGoButtonClicked(DailyMissionType type) {
    RouteGoButton(type, _uiManager, _panelController);
}

// Pays a reward as diamonds or as a shop item. It doesn't record the claim or check for an earlier
// one: both are up to the caller. The day counts from 1 here and serves only the error text.
void GrantDailyReward(const std::string& reward, bool isDiamond, int day, const DailyRewardGrant& grant) {
    UIManager* ui = grant.ui;
    if (isDiamond) {
        int amount = 3000;
        const auto [at, ec] = std::from_chars(reward.data(), reward.data() + reward.size(), amount);
        // The whole string has to be a number: "500" pays 500, while "500x", "-5" or an empty
        // string falls back to 3000. The end position is compared because from_chars accepts a
        // leading number and stops at the first other character.
        if (ec != std::errc() || at != reward.data() + reward.size() || amount < 0) amount = 3000;
        PrefManager::ChangeMoney(amount, 0.5f, 0);
        // Reported after the change, so that the balance sent along includes the reward.
        if (AnalyticsManager* a = AnalyticsManager::Instance())
            a->SendTransaction(PrefManager::GetLevel(), "diamond", amount, PrefManager::GetMoney(),
                               "daily_mission_claim_button");
        // The coin burst is only for show. The diamonds are already booked, so a missing prefab or
        // start point costs the player nothing.
        if (ui != nullptr && grant.coinPrefab != nullptr && grant.coinStart != nullptr) {
            if (engine::SceneObject* burst = ui->PoolGetObject(grant.coinPrefab)) {
                burst->GetTransform()->SetParent(grant.panel, false);
                burst->SetActive(true);
                if (auto* coins = burst->GetComponent<CoinAnimation>()) {
                    coins->SetTargetTransform(grant.coinTarget);
                    // The burst comes from the pool, so it is handed back when the animation
                    // reports its end and isn't destroyed.
                    coins->AnimateCoin(grant.coinStart, [ui, burst] { ui->PoolReturnObject(burst); });
                }
            }
        }
    } else if (const ShopItemData* item = ShopPrefManager::GetItemDataByName(reward)) {
        for (int i = 0; i < 3; ++i)
            ShopPrefManager::IncrementAdCount(item->ItemId);
        if (ui != nullptr) UIManager::Raise(ui->OnUnlockShopItem, item->ItemId, EventSource::Undefined);
        // UpdateCharacter below is given the shop type and not the item, so the new item has to be
        // the active one before it runs.
        ShopPrefManager::SetActiveItem(item->ShopType, item->ItemId);
        // The panel closes before the shop opens on the item's tab, in the same order as in
        // RouteGoButton.
        if (grant.controller != nullptr) grant.controller->HidePanel();
        if (PlayerCreater* creater = PlayerCreater::instance())
            creater->UpdateCharacter({item->ShopType}, "", "", false);
        if (ui != nullptr) {
            ui->ProcessToShop(item->ShopType, EventSource::daily_missions);
            UIManager::Raise(ui->OnOpenShopTabSubTab, item->ShopType, item->SubShopType);
        }
    } else {
        ZorvikLogger::ErrorLog("DailyMissions: the reward \"" + reward + "\" of day " + std::to_string(day) +
                               " names no shop item; nothing is granted");
    }
}

// Takes the day as an index from 0 and passes it on as a number from 1, so index 2 is named day 3
// in the log. isGift is filled because GetRewardByDay asks for it; the grant depends on isDiamond
// alone.
void NewDailyMissionPanel::GrantDayReward(int day) {
    bool isGift = false, isDiamond = false;
    const std::string reward = DailyMissionsPrefManager::GetRewardByDay(day, isGift, isDiamond);
    GrantDailyReward(reward, isDiamond, day + 1,
                     {_uiManager, _panelController, GetTransform(), _coinAnimationPrefab,
                      _coinAnimationStartPoint, _coinAnimationTarget});
}

void NewDailyMissionPanel::OnClaimButtonOnClick() {
    // Checked again although the button is dead in these states, because the reward is paid before
    // anything is recorded and a second run would pay twice.
    if (!GetIsClaimable() || DailyMissionsPrefManager::GetDayClaimed()) return;
    const int day = _scrollCurrentDayIndex;
    GrantDayReward(day);
    // Two records are needed: the day's claim drives the claim button, while the reward's claim,
    // kept by index, drives the carousel and tells ShowSequence which days still wait.
    DailyMissionsPrefManager::SetDayClaimed();
    DailyMissionsPrefManager::SetDayRewardClaimed(day);
    if (_claimButton != nullptr) _claimButton->SetInteractable(false);
    // Has to follow SetDayClaimed; called earlier it would make the button live again.
    SetClaimButtonText();
    const std::string eventName =
        _claimButton != nullptr ? _claimButton->EventName : "daily_missions_claim_button";
    Tapped(eventName, {{"reward_id", DailyMissionsPrefManager::GetRewardIdByDay(day)}, {"day", day + 1}},
           EventSource::daily_missions);
}

// ---- the day-reward carousel

int NewDailyMissionPanel::CellCount() const {
    // Days up to today, as far as rewards exist. On day 3 with 7 rewards there are 3 cells and
    // today is index 2; on day 9 there are 7 cells. A day of 0 or less gives none.
    const int rewards = static_cast<int>(DailyMissionsPrefManager::_rewards.size());
    return std::max(0, std::min(DailyMissionsPrefManager::CurrentDay, rewards));
}

int NewDailyMissionPanel::GetNumberOfCells(engine::ListView*) {
    return CellCount();
}

// Cells are as wide as their template; 200 stands in when the template is missing or has no
// RectTransform.
float NewDailyMissionPanel::GetCellViewSize(engine::ListView*, int) {
    auto* rect = _rewardCellTemplate != nullptr
                     ? dynamic_cast<engine::RectTransform*>(_rewardCellTemplate->GetTransform())
                     : nullptr;
    return rect != nullptr ? rect->SizeDelta().x : 200.0f;
}

// The cell comes from the list view's own supply and may have shown another day, so its name and
// all its data are set anew. The cast relies on the template being a NewDailyMissionRewardView.
engine::CellView* NewDailyMissionPanel::GetCellView(engine::ListView* list, int dataIndex, int) {
    auto* cell = static_cast<NewDailyMissionRewardView*>(list->GetCellView(_rewardCellTemplate));
    if (cell == nullptr) return nullptr;
    cell->GetSceneObject()->SetName("Cell " + std::to_string(dataIndex));
    bool isGift = false, isDiamond = false;
    const std::string reward = DailyMissionsPrefManager::GetRewardByDay(dataIndex, isGift, isDiamond);
    cell->SetData(this, reward, isGift, isDiamond, dataIndex, _rewardsAccessoryObjects);
    return cell;
}

// Makes one hidden model for each accessory among the rewards up to today, for the cells to show.
// Items already made are skipped, so repeated calls only add what is new.
void NewDailyMissionPanel::SetAccessories() {
    GameManager* game = GameManager::instance();
    const Felmora::PrefabManager* prefabs = game != nullptr ? game->PrefabManager() : nullptr;
    if (prefabs == nullptr) return;
    const int days = std::min(DailyMissionsPrefManager::CurrentDay,
                              static_cast<int>(DailyMissionsPrefManager::_rewards.size()));
    for (int day = 0; day < days; ++day) {
        const std::string& token = DailyMissionsPrefManager::_rewards[static_cast<std::size_t>(day)];
        // Lets through only tokens that can name a shop item. The empty test stands first because
        // back() on an empty string is undefined. An accessory's token must not end in "d", or it
        // gets no model.
        if (token.empty() || token.back() == 'd' || token.find("Gift") != std::string::npos ||
            token == "empty")
            continue;
        const ShopItemData* item = ShopPrefManager::GetItemDataByName(token);
        if (item == nullptr || std::find(_rewardsAccessoryDatas.begin(), _rewardsAccessoryDatas.end(),
                                         item) != _rewardsAccessoryDatas.end())
            continue;
        if (item->ShopType != ShopType::Accessory && item->ShopType != ShopType::HeadAccessory &&
            item->ShopType != ShopType::HandAccessory)
            continue;
        engine::SceneObject* prefab =
            prefabs != nullptr ? prefabs->GetInGameAccessory(item->ItemId) : nullptr;
        // Nothing is noted for an item without a prefab, so the next call tries it again.
        if (prefab == nullptr) {
            ZorvikLogger::WarningLog("DailyMissions: no look for the accessory \"" + item->ItemId + "\"");
            continue;
        }
        engine::SceneObject* made = engine::Object::Instantiate(prefab, GetTransform());
        // The cells are handed the models without the item records, so the name carries the item's
        // id.
        made->SetName(item->ItemId);
        GameObjectExt::SetLayerRecursively(made, "UI");
        made->SetActive(false);
        // Both lists grow together, which keeps the item and its model at the same index.
        _rewardsAccessoryDatas.push_back(item);
        _rewardsAccessoryObjects.push_back(made);
    }
}

void NewDailyMissionPanel::InitScroll() {
    // Again before the cells fill: the day's data can arrive before the game's template table is up.
    SetAccessories();
    if (_rewardScroller != nullptr) {
        // The scroll view's viewport and content are its children of those names.
        engine::ScrollRect* scroll = _rewardScroller->GetScrollRect();
        engine::Transform* viewport = _rewardScroller->GetTransform()->Find("Viewport");
        engine::Transform* content = viewport != nullptr ? viewport->Find("Content") : nullptr;
        // Wires the two by name only when the scroll view has no content yet, so an existing
        // set-up is kept.
        if (scroll != nullptr && scroll->Content() == nullptr && viewport != nullptr && content != nullptr) {
            scroll->SetViewport(dynamic_cast<engine::RectTransform*>(viewport));
            scroll->SetContent(dynamic_cast<engine::RectTransform*>(content));
        }
        _rewardScroller->SetScrollDirection(engine::ListView::Direction::Horizontal);
        // The source has to be set before ReloadData, which asks it for the number, size and
        // content of the cells.
        _rewardScroller->SetDataSource(this);
        _rewardScroller->ReloadData();
    }
    // Points at today, the last cell: 4 cells give index 3. Without cells it becomes 0 and not -1,
    // as the index is used for lookups by day.
    _scrollCurrentDayIndex = std::max(0, CellCount() - 1);
}

// Moves the scroller only; the index and the panels around it are left to the caller. Without
// cells there is nothing to jump to.
void NewDailyMissionPanel::Jump(int index, bool animated) {
    if (_rewardScroller == nullptr || CellCount() == 0) return;
    _rewardScroller->JumpToDataIndex(index, 0, 0,
                                     animated ? engine::UIEase::InOutSine : engine::UIEase::Immediate,
                                     animated ? _rewardScrollTime : 0);
}

void NewDailyMissionPanel::OnRightButtonClicked() {
    // The inner max keeps the upper bound at 0 when there are no cells; std::clamp is undefined if
    // the upper bound lies below the lower one. On the last day the index stays where it is.
    _scrollCurrentDayIndex = std::clamp(_scrollCurrentDayIndex + 1, 0, std::max(0, CellCount() - 1));
    // The button is locked until the scroll has ended, so quick taps don't start a new jump during
    // a running one. Without a scroller no end is reported, so it is released at once below.
    if (_rewardRightButton != nullptr) _rewardRightButton->SetInteractable(false);
    engine::Ref<NewDailyMissionPanel> self(this);
    if (_rewardScroller != nullptr && CellCount() > 0)
        _rewardScroller->JumpToDataIndex(_scrollCurrentDayIndex, 0, 0, engine::UIEase::InOutSine,
                                         _rewardScrollTime, [self] {
                                             if (self.Get() != nullptr && self->_rewardRightButton != nullptr)
                                                 self->_rewardRightButton->SetInteractable(true);
                                         });
    else if (_rewardRightButton != nullptr)
        _rewardRightButton->SetInteractable(true);
    // The panels switch when the scroll starts, not when it ends. This call changes whether the
    // arrows are visible and leaves the lock alone.
    OnScrollerIndexChanged();
}

// Mirror of OnRightButtonClicked: steps back to index 0 at the lowest and locks only the left
// arrow while the scroll runs.
void NewDailyMissionPanel::OnLeftButtonClicked() {
    _scrollCurrentDayIndex = std::clamp(_scrollCurrentDayIndex - 1, 0, std::max(0, CellCount() - 1));
    if (_rewardLeftButton != nullptr) _rewardLeftButton->SetInteractable(false);
    engine::Ref<NewDailyMissionPanel> self(this);
    if (_rewardScroller != nullptr && CellCount() > 0)
        _rewardScroller->JumpToDataIndex(_scrollCurrentDayIndex, 0, 0, engine::UIEase::InOutSine,
                                         _rewardScrollTime, [self] {
                                             if (self.Get() != nullptr && self->_rewardLeftButton != nullptr)
                                                 self->_rewardLeftButton->SetInteractable(true);
                                         });
    else if (_rewardLeftButton != nullptr)
        _rewardLeftButton->SetInteractable(true);
    OnScrollerIndexChanged();
}

namespace {
void SetShown(engine::SceneObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}
void ShowButton(ZorvikButton* b, bool on) {
    if (b != nullptr) b->GetSceneObject()->SetActive(on);
}
} // namespace

// Shows the panels, rows and arrows for the current index. With 4 cells, indices 0 to 2 are past
// days with greyed rows and an ad offer, and 3 is today with the live rows and the claim area.
// Without cells, index 0 counts as today.
void NewDailyMissionPanel::OnScrollerIndexChanged() {
    const int cells = CellCount();
    const int index = _scrollCurrentDayIndex;
    const bool claimed = DailyMissionsPrefManager::GetDayRewardClaimed(index);
    if (index < cells - 1) {
        SetShown(_completePanel, false);
        SetShown(_dailyMissionItemViewsParent, false);
        SetShown(_passedDailyMissionItemViewsParent, true);
        // A past day shows either its claimed mark or the ad offer, and the claim area of today
        // stays hidden.
        SetShown(_claimedPanel, claimed);
        SetShown(_rewardedPanel, !claimed);
        if (!claimed && _watchRewardedButtonText != nullptr)
            _watchRewardedButtonText->SetText(
                Felmora::FelUtil::ScreenText("UI_WATCH", "Watch") + " " +
                std::to_string(DailyMissionsPrefManager::GetDailyMissionDayRewardRewardedCount(index)) + "/" +
                std::to_string(RemoteValues::DailyMissionClaimPreviousDayRewardedCount()));
        ShowButton(_rewardLeftButton, index != 0);
        ShowButton(_rewardRightButton, cells > 1);
        FillPassedDailyMissionItemInfos(index);
    } else {
        SetShown(_completePanel, !claimed);
        SetShown(_claimedPanel, claimed);
        SetShown(_rewardedPanel, false);
        SetShown(_dailyMissionItemViewsParent, true);
        SetShown(_passedDailyMissionItemViewsParent, false);
        ShowButton(_rewardRightButton, false);
        ShowButton(_rewardLeftButton, index != 0);
    }
    if (_dayText != nullptr) _dayText->SetText(std::to_string(index + 1));
    SetIndexTable();
}

// Keeps one dot per day. Dots are only added, up to the number of cells, and the ones already
// there are used again.
void NewDailyMissionPanel::SetIndexTable() {
    if (_indexTable == nullptr || _indexTemplate == nullptr) return;
    engine::Transform* table = _indexTable->GetTransform();
    const int cells = CellCount();
    while (static_cast<int>(table->ChildCount()) < cells) {
        engine::SceneObject* dot = engine::Object::Instantiate(_indexTemplate, table);
        dot->SetActive(true);
    }
    for (int i = 0; i < static_cast<int>(table->ChildCount()); ++i) {
        // All dots are scaled at each call, so the one that was enlarged before shrinks back to 1
        // when the next grows to 1.5.
        const float scale = i == _scrollCurrentDayIndex ? 1.5f : 1.0f;
        table->GetChild(i)->SetLocalScale({scale, scale, 1});
    }
    // The dots keep their own size, side by side and centred.
    if (auto* row = _indexTable->GetComponent<engine::HorizontalLayoutGroup>()) {
        row->SetChildControlWidth(false);
        row->SetChildControlHeight(false);
        row->SetChildForceExpandWidth(false);
        row->SetChildForceExpandHeight(false);
        row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    }
    // Rebuilds the layout at once, so that dots added above stand in their places without waiting
    // for a later layout pass.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(table))
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

// Fills the greyed rows with the missions of a past day. An index past the end of the list shows
// its last entry: with 7 days listed, index 9 gives entry 6. _lastFilledDayInfo then holds that
// day and no longer today.
void NewDailyMissionPanel::FillPassedDailyMissionItemInfos(int index) {
    if (_missionList.empty()) return;
    const int day = std::clamp(index, 0, static_cast<int>(_missionList.size()) - 1);
    _lastFilledDayInfo = _missionList[static_cast<std::size_t>(day)];
    // The shorter of the two lengths, so neither a day with few missions nor a screen with few
    // rows is read past its end.
    const std::size_t rows =
        std::min(_lastFilledDayInfo.DayMissionIds.size(), _passedDailyMissionItemViews.size());
    for (std::size_t i = 0; i < rows; ++i) {
        NewDailyMissionItemRow* row = _passedDailyMissionItemViews[i];
        if (row == nullptr) continue;
        SetRow(row, static_cast<int>(i), _lastFilledDayInfo.DayMissionIds[i]);
        // Comes after SetRow, so the greyed look goes over the data just filled in.
        row->SetPassedUI();
    }
}

// Opens the carousel. It starts at the first cell and, if an earlier reward is still unclaimed,
// sweeps through the days up to today to show them; otherwise it jumps straight to today. The
// index points at today all along.
void NewDailyMissionPanel::ShowSequence() {
    InitScroll();
    const int today = _scrollCurrentDayIndex;
    Jump(0, false);
    OnScrollerIndexChanged();
    bool waiting = false;
    // Today isn't counted: its own open reward is no reason for the sweep.
    for (int day = 0; day < today; ++day)
        if (!DailyMissionsPrefManager::GetDayRewardClaimed(day)) waiting = true;
    if (waiting) {
        // The sweep lasts longer the more days there are: at 0.5 seconds per scroll and 6 cells it
        // takes 3 seconds.
        const float time = _rewardScrollTime * static_cast<float>(CellCount());
        if (_rewardScroller != nullptr && CellCount() > 0)
            _rewardScroller->JumpToDataIndex(today, 0, 0, engine::UIEase::InOutSine, time);
        if (_rewardRightButton != nullptr) _rewardRightButton->SetInteractable(false);
        if (_rewardLeftButton != nullptr) _rewardLeftButton->SetInteractable(false);
        engine::Ref<NewDailyMissionPanel> self(this);
        // Releases the arrows after the length of the sweep. The timer doesn't depend on the
        // scroller, so they come back without one too, and the Ref covers a panel destroyed
        // meanwhile.
        engine::DelayedCall::Run(time, [self] {
            NewDailyMissionPanel* panel = self.Get();
            if (panel == nullptr) return;
            if (panel->_rewardRightButton != nullptr) panel->_rewardRightButton->SetInteractable(true);
            if (panel->_rewardLeftButton != nullptr) panel->_rewardLeftButton->SetInteractable(true);
            panel->OnScrollerIndexChanged();
        });
    } else {
        Jump(today, false);
    }
    // Sorts again on opening, as missions may have been completed or finished since the last fill.
    ArrangeDailyMissions();
}

// Reports the tap first, with the count before this ad, so it is recorded even when no ad manager
// exists.
void NewDailyMissionPanel::OnDailyMissionRewardWatchRewardedButtonClicked() {
    const int index = _scrollCurrentDayIndex;
    bool isGift = false, isDiamond = false;
    Tapped("rw_daily_mission_previous_button",
           {{"reward_id", DailyMissionsPrefManager::GetRewardByDay(index, isGift, isDiamond)},
            {"day", index + 1},
            {"reward_count", DailyMissionsPrefManager::GetDailyMissionDayRewardRewardedCount(index)}},
           EventSource::daily_missions);
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr) return;
    engine::Ref<NewDailyMissionPanel> self(this);
    const std::string name = _watchRewardedButton != nullptr ? _watchRewardedButton->EventName
                                                             : "rw_daily_mission_previous_button";
    // Only the first callback counts the ad; the two empty ones leave the day's count as it was.
    ads->ShowRewarded(
        name, _watchRewardedButton != nullptr ? _watchRewardedButton->GetTransform() : nullptr,
        [self] {
            if (self.Get() != nullptr) self->OnRewardedFinished();
        },
        [] {}, [] {});
}

// Counts one watched ad for the shown day and pays its reward when enough are reached. With 3
// needed, the second ad stores 2, shows "2/3" and returns; the third goes on to the claim.
void NewDailyMissionPanel::OnRewardedFinished() {
    const int index = _scrollCurrentDayIndex;
    const int needed = RemoteValues::DailyMissionClaimPreviousDayRewardedCount();
    const int count = DailyMissionsPrefManager::GetDailyMissionDayRewardRewardedCount(index) + 1;
    // Stored before the check against the needed number, so ads already watched still count when
    // the player comes back later.
    DailyMissionsPrefManager::SetDailyMissionDayRewardRewardedCount(index, count);
    if (_watchRewardedButtonText != nullptr)
        _watchRewardedButtonText->SetText(Felmora::FelUtil::ScreenText("UI_WATCH", "Watch") + " " +
                                          std::to_string(count) + "/" + std::to_string(needed));
    // The claimed test keeps a further ad from paying the same day twice.
    if (count < needed || DailyMissionsPrefManager::GetDayRewardClaimed(index)) return;
    ClaimPreviousDayReward();
    SetShown(_rewardedPanel, false);
    SetShown(_claimedPanel, true);
}

// Pays a past day and marks only that day's reward. SetDayClaimed isn't called, so today's own
// claim stays open.
void NewDailyMissionPanel::ClaimPreviousDayReward() {
    const int index = _scrollCurrentDayIndex;
    GrantDayReward(index);
    DailyMissionsPrefManager::SetDayRewardClaimed(index);
    if (_claimButton != nullptr) _claimButton->SetInteractable(false);
    // Decides the button state afresh: if all of today's missions are done and unclaimed, the
    // button switched off above becomes live again.
    SetClaimButtonText();
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->SendButtonTapped(
            PrefManager::GetLevel(), "daily_mission_previous_reward_claimed",
            {{"reward_id", DailyMissionsPrefManager::GetRewardIdByDay(index)}, {"day", index + 1}},
            EventSource::daily_missions);
}

// Carries out a replacement announced by the popup. Once the day's limit is reached the event is
// ignored.
void NewDailyMissionPanel::OnDailyMissionReplaced(DailyMission mission) {
    if (DailyMissionsPrefManager::ReplaceAmount() >= DailyMissionsPrefManager::kMaxReplacesPerDay) return;
    for (NewDailyMissionItemRow* row : _dailyMissionItemViews) {
        if (row == nullptr || row->missionId == 0) continue;
        // The event brings the mission and not the row, so the row is found by type and value. The
        // first match is taken, so one event replaces one row.
        if (row->lastUpdatedMission.DailyMissionType != mission.DailyMissionType ||
            row->lastUpdatedMission.Value != mission.Value)
            continue;
        DailyMissionsPrefManager::MissionReplaced(row->ItemIndex);
        break;
    }
    // Progress is kept by mission type, so the old progress is dropped before the refill; a later
    // mission of that type would otherwise start part-way.
    DailyMissionsPrefManager::ResetMissionProgress(mission.DailyMissionType);
    // The raised count also selects the next price in ReplaceDiamondAmount.
    DailyMissionsPrefManager::SetReplaceAmount(DailyMissionsPrefManager::ReplaceAmount() + 1);
    FillItemInfos();
}

// The event is static and outlives the panel, so a subscription left behind would call into a
// destroyed object.
NewDailyMissionPanel::~NewDailyMissionPanel() {
    if (_subscribed)
        DailyMissionReplacePopup::OnDailyMissionReplaced -=
            ZORVIK_METHOD(this, &NewDailyMissionPanel::OnDailyMissionReplaced);
}

void NewDailyMissionPanel::OnShown() {
    ZorvikPanel::OnShown();
    SetClaimButtonText(); // in the language of now
    AnnounceScreenShown(_uiManager, _isFirstTimeShown, _remainingTimeText);
    // Today's cell of the day carousel is the day the claim area pays.
    _scrollCurrentDayIndex = std::max(0, CellCount() - 1);
    engine::Ref<NewDailyMissionPanel> self(this);
    // ShowSequence sets the index to today as well, but 0.1 seconds later. It is set above already
    // so that a claim tapped in between pays today and not the day last looked at.
    engine::DelayedCall::Run(0.1f, [self] {
        if (NewDailyMissionPanel* panel = self.Get()) panel->ShowSequence();
    });
}

void NewDailyMissionPanel::OnHide() {
    ZorvikPanel::OnHide();
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->SendPanelHide(PrefManager::GetLevel(), "daily_mission");
}

} // namespace StudioZorvik::DailyMissions
