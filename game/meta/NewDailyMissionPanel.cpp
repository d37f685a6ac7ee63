#include "game/meta/NewDailyMissionPanel.h"

#include "game/core/DataUtility.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteStore.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/framework/ZorvikLogger.h"
#include "game/meta/DailyMissionReplacePopup.h"
#include "game/meta/DailyMissionsPanelController.h"
#include "game/meta/DailyMissionsPrefManager.h"
#include "game/meta/DailyMissionsTrackerManager.h"
#include "game/meta/NewDailyMissionItemRow.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ZorvikTime.h"
#include "game/shop/PlayerCreater.h"
#include "game/shop/ShopItemData.h"
#include "game/ui/CoinAnimation.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Resources.h"
#include "engine/routine/DelayedCall.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace StudioZorvik::DailyMissions {

using T = DailyMissionType;

namespace {

void Tapped(const std::string& button, AnalyticsParameters&& p, EventSource source) {
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->SendButtonTapped(PrefManager::GetLevel(), button, std::move(p), source);
}

} // namespace

bool NewDailyMissionPanel::LoadMissionTable() {
    if (!_missions.empty() && !_missionNamesByType.empty()) return true;
    const std::optional<std::string> text = engine::Resources::LoadText(_missionTable);
    if (!text) return false;
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    auto fail = [this](const std::string& why) {
        ZorvikLogger::ErrorLog("DailyMissions: " + _missionTable + ": " + why);
        _missions.clear();
        _missionNamesByType.clear();
        return false;
    };
    if (!doc.is_object() || !doc.contains("missions") || !doc["missions"].is_array() || !doc.contains("names") ||
        !doc["names"].is_array())
        return fail("needs the arrays \"missions\" and \"names\"");
    for (const nlohmann::json& row : doc["missions"]) {
        if (!row.is_object() || !row.contains("type") || !row["type"].is_string()) return fail("a mission needs a type");
        auto type = EnumNames::Parse<DailyMissionType>(row["type"].get<std::string>());
        if (!type) return fail("unknown mission type \"" + row["type"].get<std::string>() + "\"");
        const int value = row.contains("value") && row["value"].is_number_integer() ? row["value"].get<int>() : 0;
        if (value < 0 || value > 1'000'000) return fail("a mission value is out of range");
        _missions.push_back({*type, value});
    }
    _missionNamesByType.resize(static_cast<std::size_t>(EnumNames::Count<DailyMissionType>()));
    for (const nlohmann::json& row : doc["names"]) {
        if (!row.is_object() || !row.contains("type") || !row["type"].is_string()) return fail("a text needs a type");
        auto type = EnumNames::Parse<DailyMissionType>(row["type"].get<std::string>());
        if (!type) return fail("unknown mission type \"" + row["type"].get<std::string>() + "\"");
        DailyMissionNameDetail& d = _missionNamesByType[static_cast<std::size_t>(*type)];
        d.Name = row.value("name", "");
        d.PluralName = row.value("plural", "");
        if (auto c = EnumNames::Parse<DailyMissionDefaultContentType>(row.value("content", "ReplaceWithDiamond")))
            d.DailyMissionDefaultContentType = *c;
    }
    return true;
}

const DailyMission* NewDailyMissionPanel::MissionById(int id) const {
    if (id < 1 || id > static_cast<int>(_missions.size())) return nullptr;
    return &_missions[static_cast<std::size_t>(id - 1)];
}

const DailyMissionNameDetail* NewDailyMissionPanel::NamesOf(const DailyMission& mission) const {
    const auto index = static_cast<std::size_t>(mission.DailyMissionType);
    return index < _missionNamesByType.size() ? &_missionNamesByType[index] : nullptr;
}

void NewDailyMissionPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    if (!DataUtility::IsDailyMissionActive()) {
        // Only a remote configuration that says "off" wipes the family: before the remote values are
        // known the switch reads its built-in default, which is off as well.
        if (RemoteStore::GetRaw("daily_mission_active_v2").has_value() &&
            engine::PlayerPrefs::HasKey("DailyMissionsStartDateKey"))
            DailyMissionsPrefManager::DeleteAllDailyMissionPrefs();
        return;
    }
    _dailyMissionsPanelController = dynamic_cast<DailyMissionsPanelController*>(panelController);
    if (_dailyMissionsPanelController != nullptr)
        _dailyMissionsTrackerManager =
            _dailyMissionsPanelController->GetSceneObject()->GetComponent<DailyMissionsTrackerManager>();
    if (_dailyMissionsTrackerManager != nullptr) _dailyMissionsTrackerManager->DailyMissionsPanel = this;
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
    if (_claimButton != nullptr) {
        _claimButton->OnClick().RemoveAllListeners();
        _claimButton->OnClick().AddListener([this] { OnClaimButtonOnClick(); });
    }
    _missionList = GetMissionsList();
    _replacePrices = GetReplacePrices();
    if (_dailyMissionReplacePopup != nullptr) _dailyMissionReplacePopup->Initialize(ReplaceDiamondAmount());
    // One subscription however often the panel initialises (the Halloween unlock runs it again).
    if (!_subscribed) {
        _subscribed = true;
        DailyMissionReplacePopup::OnDailyMissionReplaced += ZORVIK_METHOD(this, &NewDailyMissionPanel::OnDailyMissionReplaced);
    }
    RunTimeRoutine();
}

void NewDailyMissionPanel::RunTimeRoutine() {
    // The server time is asked afresh; the day's data follow once it has arrived. The fetch runs on the
    // server-time object, which is active from the start (the canvas is hidden while the game loads).
    engine::Ref<NewDailyMissionPanel> self(this);
    auto arrived = [self] {
        NewDailyMissionPanel* panel = self.Get();
        if (panel == nullptr) return;
        ZorvikTime* time = ZorvikTime::Instance();
        panel->_currentTime = time != nullptr ? time->NowDateTime : ZorvikTime::DeviceNow();
        panel->_refreshPending = false;
        panel->InitDatas();
    };
    ZorvikTime* time = ZorvikTime::Instance();
    if (time != nullptr && time->GetSceneObject()->ActiveInHierarchy()) time->GetUniversalTime(arrived);
    else arrived();
}

void NewDailyMissionPanel::InitDatas() {
    DailyMissionsPrefManager::NewInitialize(_currentTime);
    SetCurrentContent();
    if (_dailyMissionsTrackerManager != nullptr) _dailyMissionsTrackerManager->DayChanged();
}

void NewDailyMissionPanel::DayChanged() {
    InitDatas();
}

void NewDailyMissionPanel::RewindNextDay() {
    _currentTime.ticks += DateTime::TicksPerDay;
    if (_dailyMissionsPanelController != nullptr) _dailyMissionsPanelController->DayChanged();
}

void NewDailyMissionPanel::RefreshDayFromServer() {
    // Both midnight countdowns end together: one refresh for the two.
    if (!_filled || _refreshPending) return;
    _refreshPending = true;
    RunTimeRoutine();
}

void NewDailyMissionPanel::SetCurrentContent() {
    FillItemInfos();
    SetClaimButtonText();
    if (_dailyMissionsTrackerManager != nullptr) _dailyMissionsTrackerManager->Initialize();
    ArrangeDailyMissions();
    _filled = true;
}

void NewDailyMissionPanel::SetRow(NewDailyMissionItemRow* row, int index, int id) {
    const DailyMission* mission = MissionById(id);
    const DailyMissionNameDetail* names = mission != nullptr ? NamesOf(*mission) : nullptr;
    if (mission == nullptr || names == nullptr) {
        ZorvikLogger::ErrorLog("DailyMissions: mission id " + std::to_string(id) + " is not in the mission table");
        return;
    }
    row->SetData(*mission, *names, _dailyMissionReplacePopup, index, id);
}

void NewDailyMissionPanel::FillItemInfos() {
    if (_missionList.empty()) return;
    const int week = std::clamp(DailyMissionsPrefManager::CurrentWeekDay, 1, 7);
    _lastFilledDayInfo = _missionList[std::min<std::size_t>(static_cast<std::size_t>(week - 1), _missionList.size() - 1)];
    const std::size_t rows = std::min(_lastFilledDayInfo.DayMissionIds.size(), _dailyMissionItemViews.size());
    for (std::size_t i = 0; i < rows; ++i)
        if (_dailyMissionItemViews[i] != nullptr)
            SetRow(_dailyMissionItemViews[i], static_cast<int>(i), _lastFilledDayInfo.DayMissionIds[i]);
    const std::vector<int> replaced = DailyMissionsPrefManager::ReplacedIndexList();
    for (std::size_t k = 0; k < replaced.size() && k < _lastFilledDayInfo.DayReplaceMissionIds.size(); ++k) {
        const int row = replaced[k];
        if (row < 0 || row >= static_cast<int>(_dailyMissionItemViews.size()) || _dailyMissionItemViews[row] == nullptr)
            continue;
        SetRow(_dailyMissionItemViews[static_cast<std::size_t>(row)], row, _lastFilledDayInfo.DayReplaceMissionIds[k]);
    }
}

void NewDailyMissionPanel::ArrangeDailyMissions() {
    for (NewDailyMissionItemRow* row : _dailyMissionItemViews) {
        if (row == nullptr) continue;
        engine::Transform* t = row->GetTransform();
        if (!row->isCompleted) continue;
        if (DailyMissionsPrefManager::GetMissionIsDone(row->ItemIndex)) t->SetAsLastSibling();
        else t->SetAsFirstSibling();
    }
}

void NewDailyMissionPanel::SetClaimButtonText() {
    int done = 0;
    for (int row = 0; row < DailyMissionsPrefManager::kRowCount; ++row)
        if (DailyMissionsPrefManager::GetMissionIsDone(row)) ++done;
    std::string text;
    bool interactable = false;
    if (done == DailyMissionsPrefManager::kRowCount) {
        if (DailyMissionsPrefManager::GetDayClaimed()) {
            text = "CLAIMED";
        } else {
            text = "CLAIM " + std::to_string(done) + "/5";
            interactable = true;
        }
        SetPushNotifTag(PushNotifState::missions_completed);
    } else {
        text = "Completed " + std::to_string(done) + "/5";
        SetPushNotifTag(PushNotifState::missions_remaining);
    }
    if (_claimButtonText != nullptr) _claimButtonText->SetText(text);
    if (_claimButton != nullptr) _claimButton->SetInteractable(interactable);
}

void NewDailyMissionPanel::SetPushNotifTag(PushNotifState state) {
    if (state != DailyMissionsPrefManager::GetPushNotifState()) DailyMissionsPrefManager::SetPushNotifState(state);
}

void NewDailyMissionPanel::ProgressMadedOn(DailyMissionType type, int amount) {
    DailyMissionsPrefManager::SetMissionProgress(type, amount);
    for (NewDailyMissionItemRow* row : _dailyMissionItemViews)
        if (row != nullptr && row->missionId != 0 && row->lastUpdatedMission.DailyMissionType == type) row->ProgressMaded();
}

bool NewDailyMissionPanel::GetIsClaimable() const {
    for (int row = 0; row < DailyMissionsPrefManager::kRowCount; ++row)
        if (!DailyMissionsPrefManager::GetMissionIsDone(row)) return false;
    return true;
}

bool NewDailyMissionPanel::IsCompletedButNotDoneExist() const {
    return std::any_of(_dailyMissionItemViews.begin(), _dailyMissionItemViews.end(),
                       [](const NewDailyMissionItemRow* r) { return r != nullptr && r->IsCompletedButNotDone(); });
}

bool NewDailyMissionPanel::ShowsMission(DailyMissionType type, int value) const {
    return std::any_of(_dailyMissionItemViews.begin(), _dailyMissionItemViews.end(), [&](const NewDailyMissionItemRow* r) {
        return r != nullptr && r->missionId != 0 && r->lastUpdatedMission.DailyMissionType == type &&
               r->lastUpdatedMission.Value == value;
    });
}

int NewDailyMissionPanel::ReplaceDiamondAmount() const {
    if (_replacePrices.empty()) return 0;
    const int index = std::clamp(DailyMissionsPrefManager::ReplaceAmount(), 0, static_cast<int>(_replacePrices.size()) - 1);
    return _replacePrices[static_cast<std::size_t>(index)];
}

void NewDailyMissionPanel::CheckExclamationMark() {
    if (_dailyMissionsPanelController != nullptr) _dailyMissionsPanelController->CheckExlamationMark();
}

void NewDailyMissionPanel::OnGoButtonClicked(DailyMissionType type) {
    if (type == T::Watch_an_AD || type == T::Login_to_Tressvale) return;
    if (_panelController != nullptr) _panelController->HidePanel();
    UIManager* ui = _uiManager;
    if (ui == nullptr) return;
    auto shop = [ui](ShopType kind) { UIManager::Raise(ui->OnOpenShopTabSubTab, kind, SubShopType::Hot); };
    switch (type) {
    case T::Unlock_x_new_Hair_Style:
    case T::Change_your_hair_style:
    case T::Play_a_level_with_the_xnd_hair_style: shop(ShopType::HairStyle); break;
    case T::Unlock_x_new_Hair_Color:
    case T::Change_your_hair_color: shop(ShopType::Hair); break;
    case T::Unlock_x_new_Character:
    case T::Change_your_character:
    case T::Spend_x_Diamond: shop(ShopType::Player); break;
    case T::Unlock_x_new_Accessory:
    case T::Equip_another_accessory: shop(ShopType::Accessory); break;
    case T::Check_your_leaderboard_position: UIManager::Raise(ui->OnOpenLeaderboard); break;
    case T::Change_your_name_on_leaderboard:
        UIManager::Raise(ui->OnOpenLeaderboard);
        UIManager::Raise(ui->OnLeaderboardNameChangePopupShow);
        break;
    default: break;
    }
}

void NewDailyMissionPanel::OnClaimButtonOnClick() {
    if (!GetIsClaimable() || DailyMissionsPrefManager::GetDayClaimed()) return;
    const int day = _scrollCurrentDayIndex;
    bool isGift = false, isDiamond = false;
    const std::string reward = DailyMissionsPrefManager::GetRewardByDay(day, isGift, isDiamond);
    if (isDiamond) {
        int amount = 3000;
        const auto [at, ec] = std::from_chars(reward.data(), reward.data() + reward.size(), amount);
        if (ec != std::errc() || at != reward.data() + reward.size() || amount < 0) amount = 3000;
        PrefManager::ChangeMoney(amount, 0.5f, 0);
        if (AnalyticsManager* a = AnalyticsManager::Instance())
            a->SendTransaction(PrefManager::GetLevel(), "diamond", amount, PrefManager::GetMoney(),
                               "daily_mission_claim_button");
        if (_uiManager != nullptr && _coinAnimationPrefab != nullptr && _coinAnimationStartPoint != nullptr) {
            if (engine::SceneObject* burst = _uiManager->PoolGetObject(_coinAnimationPrefab)) {
                burst->GetTransform()->SetParent(GetTransform(), false);
                burst->SetActive(true);
                if (auto* coins = burst->GetComponent<CoinAnimation>()) {
                    coins->SetTargetTransform(_coinAnimationTarget);
                    UIManager* ui = _uiManager;
                    coins->AnimateCoin(_coinAnimationStartPoint, [ui, burst] { ui->PoolReturnObject(burst); });
                }
            }
        }
    } else if (const ShopItemData* item = ShopPrefManager::GetItemDataByName(reward)) {
        for (int i = 0; i < 3; ++i) ShopPrefManager::IncrementAdCount(item->ItemId);
        if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnUnlockShopItem, item->ItemId, EventSource::Undefined);
        ShopPrefManager::SetActiveItem(item->ShopType, item->ItemId);
        if (_panelController != nullptr) _panelController->HidePanel();
        if (PlayerCreater* creater = PlayerCreater::instance())
            creater->UpdateCharacter({item->ShopType}, "", "", false);
        if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnOpenShopTabSubTab, item->ShopType, item->SubShopType);
    } else {
        ZorvikLogger::ErrorLog("DailyMissions: the reward \"" + reward + "\" of day " + std::to_string(day + 1) +
                               " names no shop item; nothing is granted");
    }
    DailyMissionsPrefManager::SetDayClaimed();
    DailyMissionsPrefManager::SetDayRewardClaimed(day);
    if (_claimButton != nullptr) _claimButton->SetInteractable(false);
    SetClaimButtonText();
    const std::string eventName = _claimButton != nullptr ? _claimButton->EventName : "daily_missions_claim_button";
    Tapped(eventName, {{"reward_id", DailyMissionsPrefManager::GetRewardIdByDay(day)}, {"day", day + 1}},
           EventSource::daily_missions);
}

void NewDailyMissionPanel::OnDailyMissionReplaced(DailyMission mission) {
    if (DailyMissionsPrefManager::ReplaceAmount() >= DailyMissionsPrefManager::kMaxReplacesPerDay) return;
    for (NewDailyMissionItemRow* row : _dailyMissionItemViews) {
        if (row == nullptr || row->missionId == 0) continue;
        if (row->lastUpdatedMission.DailyMissionType != mission.DailyMissionType ||
            row->lastUpdatedMission.Value != mission.Value)
            continue;
        DailyMissionsPrefManager::MissionReplaced(row->ItemIndex);
        break;
    }
    DailyMissionsPrefManager::ResetMissionProgress(mission.DailyMissionType);
    DailyMissionsPrefManager::SetReplaceAmount(DailyMissionsPrefManager::ReplaceAmount() + 1);
    FillItemInfos();
}

void NewDailyMissionPanel::OnShown() {
    ZorvikPanel::OnShown();
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->SendPanelShown(PrefManager::GetLevel(), "daily_mission");
    if (_isFirstTimeShown) {
        _isFirstTimeShown = false;
        if (_uiManager != nullptr && _remainingTimeText != nullptr)
            UIManager::Raise(_uiManager->OnSetDailyMissionRemainingText,
                             std::string(DailyMissionsPanelController::kPanelTimerId), _remainingTimeText);
    }
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnControlDailyMissionMenuViewButtonInteractable, true);
    // Today's cell of the day carousel: the day the claim area pays.
    _scrollCurrentDayIndex =
        std::max(0, std::min(DailyMissionsPrefManager::CurrentDay,
                             static_cast<int>(std::max<std::size_t>(1, DailyMissionsPrefManager::_rewards.size()))) - 1);
    engine::Ref<NewDailyMissionPanel> self(this);
    engine::DelayedCall::Run(0.1f, [self] {
        if (NewDailyMissionPanel* panel = self.Get()) panel->ArrangeDailyMissions();
    });
}

void NewDailyMissionPanel::OnHide() {
    ZorvikPanel::OnHide();
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->SendPanelHide(PrefManager::GetLevel(), "daily_mission");
}

} // namespace StudioZorvik::DailyMissions
