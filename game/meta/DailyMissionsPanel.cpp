/*
 * Fills and runs the daily missions screen. Initialize loads the mission table and remote lists,
 * then InitDatas waits for the time and sets up the stored day; SetCurrentContent picks the
 * reward, fills the rows and starts the tracker. Afterwards ProgressMadedOn counts play for the
 * types on show, the replace popup's event swaps a row, and the claim button pays out once every
 * row is done. The stored state lives in DailyMissionsPrefManager, and the views are redrawn from
 * it after it changes, so writes come before refreshes.
 */
#include "game/meta/DailyMissionsPanel.h"

#include "game/character/ShowroomCharacter.h"
#include "game/core/DataUtility.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/ShopItemData.h"
#include "game/framework/FelUtil.h"
#include "game/framework/ZorvikLogger.h"
#include "game/meta/DailyMissionReplacePopup.h"
#include "game/meta/DailyMissionsPanelController.h"
#include "game/meta/DailyMissionsPrefManager.h"
#include "game/meta/DailyMissionsTrackerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ZorvikTime.h"
#include "game/shop/OfferCharacterUpdater.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/routine/DelayedCall.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace StudioZorvik::DailyMissions {

namespace {

void SetShown(engine::SceneObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}

// Empty pieces are kept, so each token stays at its place in the list: "a,,b" gives three tokens
// and an empty list gives one empty token.
std::vector<std::string> SplitRewards(const std::string& list) {
    std::vector<std::string> tokens;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = list.find(',', start);
        tokens.push_back(list.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return tokens;
        start = at + 1;
    }
}

} // namespace

void DailyMissionItemView::SetData(DailyMissionsPanel* panel, const DailyMission& mission,
                                   const DailyMissionNameDetail& detail, int itemIndex, int id) {
    NewDailyMissionItemRow::SetData(
        mission, detail, panel != nullptr ? panel->DailyMissionReplacePopup : nullptr, itemIndex, id);
}

void DailyMissionsPanel::Initialize() {
    GetSceneObject()->BuildDeferredChildren(); // the layout in use
    if (!DataUtility::IsDailyMissionActive()) return;
    if (DailyMissionsTrackerManager == nullptr && _panelController != nullptr)
        DailyMissionsTrackerManager =
            _panelController->GetSceneObject()->GetComponent<DailyMissions::DailyMissionsTrackerManager>();
    if (DailyMissionsTrackerManager != nullptr) DailyMissionsTrackerManager->DailyMissionsPanel = this;
    // Tables already loaded are kept on a repeated call. A failed load returns before the rows,
    // buttons, day data and event are set up.
    if ((Missions.empty() || MissionNamesByType.empty()) &&
        !LoadMissionTable(_missionTable, Missions, MissionNamesByType)) {
        ZorvikLogger::ErrorLog("DailyMissions: no mission table, the daily missions stay closed");
        return;
    }
    for (DailyMissionItemView* row : ItemViews)
        if (row != nullptr) row->Initialize(this);
    auto bind = [](ZorvikButton* b, std::function<void()> fn) {
        if (b == nullptr) return;
        b->OnClick().RemoveAllListeners();
        b->OnClick().AddListener(std::move(fn));
    };
    bind(_exitButton, [this] {
        if (_panelController != nullptr) _panelController->HidePanel();
    });
    bind(ClaimButton, [this] { OnClaimButtonOnClick(); });
    // Both lists have to be in place before what follows: ReplaceDiamondAmount reads the prices,
    // and InitDatas can fill the rows within the call when no time request is made.
    _missionList = GetMissionsList();
    _replacePrices = GetReplacePrices();
    if (DailyMissionReplacePopup != nullptr) DailyMissionReplacePopup->Initialize(ReplaceDiamondAmount());
    InitDatas();
    if (!_subscribed) {
        _subscribed = true;
        DailyMissionReplacePopup::OnDailyMissionReplaced +=
            ZORVIK_METHOD(this, &DailyMissionsPanel::OnDailyMissionReplaced);
    }
}

// MakeStage does not parent the stage to the panel, so it does not go away with it and is
// destroyed here.
void DailyMissionsPanel::OnDestroy() {
    if (_stage) engine::Object::Destroy(_stage.Get());
}

// The event is static, so a handler left on it would be called on a destroyed panel.
DailyMissionsPanel::~DailyMissionsPanel() {
    if (_subscribed)
        DailyMissionReplacePopup::OnDailyMissionReplaced -=
            ZORVIK_METHOD(this, &DailyMissionsPanel::OnDailyMissionReplaced);
}

void DailyMissionsPanel::RefreshDayFromServer() {
    // Both midnight countdowns end together: one refresh for the two, and none on the same date.
    if (!_filled || _refreshPending) return;
    _refreshPending = true;
    InitDatas();
}

void DailyMissionsPanel::InitDatas() {
    // The day's data wait for the server time, fetched afresh.
    engine::Ref<DailyMissionsPanel> self(this);
    auto arrived = [self] {
        DailyMissionsPanel* panel = self.Get();
        if (panel == nullptr) return;
        ZorvikTime* time = ZorvikTime::Instance();
        const DateTime now = time != nullptr ? time->NowDateTime : ZorvikTime::DeviceNow();
        const bool refresh = panel->_refreshPending;
        panel->_refreshPending = false;
        // A pending refresh is dropped when the date is the one already set up: after a set-up at
        // 22:00, an answer of 23:59 the same evening changes nothing, while one of 00:01 rebuilds
        // the day.
        if (refresh && DailyMissionsPrefManager::Initialized &&
            DateOnly(now).ticks == DateOnly(DailyMissionsPrefManager::lastInitializedStaticDatetime).ticks)
            return;
        // The stored day comes first, because the reward and rows set up by SetCurrentContent are
        // read from it; the tracker hears of the new day last, once the rows are filled.
        DailyMissionsPrefManager::Initialize(now);
        panel->SetCurrentContent(false);
        if (panel->DailyMissionsTrackerManager != nullptr) panel->DailyMissionsTrackerManager->DayChanged();
    };
    // With the time object missing or inactive, no request is sent and the day is set up at once,
    // from NowDateTime if the object exists and otherwise from the device clock.
    ZorvikTime* time = ZorvikTime::Instance();
    if (time != nullptr && time->GetSceneObject()->ActiveInHierarchy())
        time->GetUniversalTime(arrived);
    else
        arrived();
}

void DailyMissionsPanel::DayChanged() {
    InitDatas();
}

void DailyMissionsPanel::RewindNextDay() {
    DailyMissionsPrefManager::Rewind1Day();
    if (auto* controller = dynamic_cast<DailyMissionsPanelController*>(_panelController))
        controller->DayChanged();
}

// clearKey is handed on to SetDayReward: false when a day is set up, true from OnShown when the
// unclaimed reward is already bought. The reward is stored first because SetRewardContent reads it
// back, and the rows are filled before the tracker starts.
void DailyMissionsPanel::SetCurrentContent(bool clearKey) {
    DailyMissionsPrefManager::SetDayReward(SplitRewards(RemoteValues::DailyMissionReward()), clearKey);
    SetRewardContent(true);
    FillItemInfos();
    SetClaimButtonText();
    if (DailyMissionsTrackerManager != nullptr) DailyMissionsTrackerManager->Initialize();
    _filled = true;
}

// Ids count from 1: id 1 is Missions[0], and in a table of 32 the ids 0 and 33 are logged and
// leave the row as it was.
void DailyMissionsPanel::SetRow(DailyMissionItemView* row, int index, int id) {
    if (id < 1 || id > static_cast<int>(Missions.size())) {
        ZorvikLogger::ErrorLog("DailyMissions: mission id " + std::to_string(id) +
                               " is not in the mission table");
        return;
    }
    const DailyMission& mission = Missions[static_cast<std::size_t>(id - 1)];
    const auto type = static_cast<std::size_t>(mission.DailyMissionType);
    if (type >= MissionNamesByType.size()) return;
    row->SetData(this, mission, MissionNamesByType[type], index, id);
}

void DailyMissionsPanel::FillItemInfos() {
    if (_missionList.empty()) return;
    mLastFilledDayInfo = FillDayRows(_missionList, ItemViews,
                                     [this](auto* row, int index, int id) { SetRow(row, index, id); });
}

// With hideIfGift a gift shows only its box; without it the same reward shows as its diamond
// amount or its item, which is how a claim opens the gift. Everything is hidden first, so at most
// one content is on afterwards.
void DailyMissionsPanel::SetRewardContent(bool hideIfGift) {
    SetShown(DiamondRewardContent, false);
    SetShown(GiftRewardContent, false);
    HideItemPreview();
    bool isGift = false, isDiamond = false;
    const std::string reward = DailyMissionsPrefManager::GetDayReward(isGift, isDiamond);
    if (isGift && hideIfGift) {
        SetShown(GiftRewardContent, true);
    } else if (isDiamond) {
        SetShown(DiamondRewardContent, true);
        if (DiamondRewardText != nullptr) DiamondRewardText->SetText(reward);
    } else if (!reward.empty()) {
        ShowItemPreview(reward);
    }
    // Only a claimed day disables the button; unfinished rows are refused in OnClaimButtonOnClick.
    if (ClaimButton != nullptr) ClaimButton->SetInteractable(!DailyMissionsPrefManager::GetDayClaimed());
}

void DailyMissionsPanel::MakeStage() {
    if (_stage || _stageTemplate == nullptr) return;
    engine::SceneObject* stage = engine::Object::Instantiate(_stageTemplate);
    stage->SetName("DailyMissionOlderRewardStage");
    // Apart from the carousel cells' stages and the leaderboard's.
    stage->GetTransform()->SetPosition({-5000, -300, 0});
    stage->SetActive(false);
    _stage = stage;
    // The camera draws into the same named target that the preview image reads, so the 256 by 256
    // size has to match in both places.
    if (auto* camera = stage->GetComponentInChildren<engine::Camera>(true))
        camera->SetTargetTexture(kRewardTarget, 256, 256);
    if (_rewardPreview != nullptr) _rewardPreview->SetTexture(kRewardTarget, {256, 256});
    _stageCharacter = stage->GetComponentInChildren<ShowroomCharacter>(true);
}

void DailyMissionsPanel::ShowItemPreview(const std::string& itemId) {
    if (CharacterRewardContent == nullptr) return;
    const ShopItemData* item = ShopPrefManager::GetItemDataByName(itemId);
    CharacterRewardContent->GetSceneObject()->SetActive(true);
    if (CharacterRewardText != nullptr)
        CharacterRewardText->SetText(item != nullptr ? Felmora::FelUtil::ItemName(item->ItemId) : "");
    if (item == nullptr) return;
    MakeStage();
    if (_stage) _stage->SetActive(true);
    auto* updater = CharacterRewardContent->GetComponent<OfferCharacterUpdater>();
    if (ShowroomCharacter* character = _stageCharacter.Get()) {
        CharacterRewardContent->ShowroomCharacterRef = character;
        CharacterRewardContent->platform = character->GetTransform()->Parent();
        if (updater != nullptr) updater->ShowroomCharacter = character;
    }
    // The preview is filled 0.02 s later, by when the viewer may be gone, so it is held by a Ref
    // and tested. The item is a plain pointer and has to stay valid until then.
    engine::Ref<OfferItemViewer> viewer(CharacterRewardContent);
    engine::DelayedCall::Run(0.02f, [viewer, item] {
        if (!viewer) return;
        viewer->InitData();
        if (auto* offer = viewer->GetComponent<OfferCharacterUpdater>()) {
            offer->OpenedItemData = item;
            // Off and on: the updater dresses the preview as the player is, then shows the item on it.
            viewer->GetSceneObject()->SetActive(false);
            viewer->GetSceneObject()->SetActive(true);
        }
    });
}

void DailyMissionsPanel::HideItemPreview() {
    // The stage's camera draws nothing while no item is shown.
    if (_stage) _stage->SetActive(false);
    if (CharacterRewardContent != nullptr) CharacterRewardContent->GetSceneObject()->SetActive(false);
}

void DailyMissionsPanel::OnShown() {
    ZorvikPanel::OnShown();
    SetClaimButtonText(); // in the language of now
    AnnounceScreenShown(_uiManager, _isFirstTimeShown, RemainingTimeText);
    if (!DailyMissionsPrefManager::GetDayClaimed() && DailyMissionsPrefManager::CheckIsDayRewardBuyed())
        SetCurrentContent(true);
    else
        SetRewardContent(true);
}

void DailyMissionsPanel::OnHide() {
    ZorvikPanel::OnHide();
    HideItemPreview();
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->SendPanelHide(PrefManager::GetLevel(), "daily_mission");
}

void DailyMissionsPanel::OnClaimButtonOnClick() {
    // The button stays interactable while missions are unfinished, so the tap itself checks both
    // conditions.
    if (!GetIsClaimable() || DailyMissionsPrefManager::GetDayClaimed()) return;
    bool isGift = false, isDiamond = false;
    const std::string reward = DailyMissionsPrefManager::GetDayReward(isGift, isDiamond);
    if (isGift) SetRewardContent(false);
    GrantDailyReward(reward, isDiamond, DailyMissionsPrefManager::CurrentWeekDay,
                     {_uiManager, _panelController, GetTransform(), CoinAnimationPrefab,
                      DiamondRewardText != nullptr ? DiamondRewardText->GetTransform() : nullptr,
                      _coinAnimationTarget});
    // Claimed is stored after the grant and before SetClaimButtonText, which reads it to switch
    // from CLAIM to CLAIMED.
    DailyMissionsPrefManager::SetDayClaimed();
    if (ClaimButton != nullptr) ClaimButton->SetInteractable(false);
    SetClaimButtonText();
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->SendButtonTapped(PrefManager::GetLevel(),
                            ClaimButton != nullptr ? ClaimButton->EventName : "daily_missions_claim_button",
                            {{"reward_id", reward}, {"day", DailyMissionsPrefManager::CurrentWeekDay}},
                            EventSource::daily_missions);
}

// Done means collected, which is more than completed: one finished but uncollected row keeps the
// reward closed.
bool DailyMissionsPanel::GetIsClaimable() const {
    for (int row = 0; row < DailyMissionsPrefManager::kRowCount; ++row)
        if (!DailyMissionsPrefManager::GetMissionIsDone(row)) return false;
    return true;
}

// In the fallback words, three collected rows give "Completed 3/5" and the missions_remaining tag;
// all five give "CLAIM 5/5", or "CLAIMED" once paid out, and missions_completed. The "/5" is
// written out, so it has to change together with kRowCount.
void DailyMissionsPanel::SetClaimButtonText() {
    int done = 0;
    for (int row = 0; row < DailyMissionsPrefManager::kRowCount; ++row)
        if (DailyMissionsPrefManager::GetMissionIsDone(row)) ++done;
    const bool all = done == DailyMissionsPrefManager::kRowCount;
    std::string text;
    if (all) {
        text = DailyMissionsPrefManager::GetDayClaimed()
                   ? Felmora::FelUtil::ScreenText("UI_CLAIMED", "CLAIMED")
                   : Felmora::FelUtil::ScreenText("UI_CLAIM", "CLAIM") + " " + std::to_string(done) + "/5";
        SetPushNotifTag(PushNotifState::missions_completed);
    } else {
        text = Felmora::FelUtil::ScreenText("COMPLETED", "Completed") + " " + std::to_string(done) + "/5";
        SetPushNotifTag(PushNotifState::missions_remaining);
    }
    if (ClaimButtonText != nullptr) ClaimButtonText->SetText(text);
    // The button's look tells a claimable reward from one in progress.
    if (ClaimButtonImage != nullptr) {
        const std::string& sprite = all ? ClaimButtonClaimSprite : ClaimButtonInProgressSprite;
        if (!sprite.empty()) ClaimButtonImage->SetSprite(sprite);
        ClaimButtonImage->SetColor(all ? ClaimButtonClaimColor : ClaimButtonInProgressColor);
    }
}

// Writes only a changed state, since each redraw of the claim text comes through here.
void DailyMissionsPanel::SetPushNotifTag(PushNotifState state) {
    if (state != DailyMissionsPrefManager::GetPushNotifState())
        DailyMissionsPrefManager::SetPushNotifState(state);
}

// missionId 0 marks a row not filled yet. Its mission still holds the default type,
// Login_to_Tressvale, and without the test would match that type.
bool DailyMissionsPanel::IsMissionTypeExist(DailyMissionType type) const {
    return std::any_of(ItemViews.begin(), ItemViews.end(), [type](const DailyMissionItemView* r) {
        return r != nullptr && r->missionId != 0 && r->lastUpdatedMission.DailyMissionType == type;
    });
}

void DailyMissionsPanel::ProgressMadedOn(DailyMissionType type, int amount) {
    // Only the types today's rows show are counted on this screen.
    if (!IsMissionTypeExist(type)) return;
    // Progress is kept by type and not by row, so it is stored once; rows of that type are told
    // afterwards, when the new count is in place.
    DailyMissionsPrefManager::SetMissionProgress(type, amount);
    for (DailyMissionItemView* row : ItemViews)
        if (row != nullptr && row->missionId != 0 && row->lastUpdatedMission.DailyMissionType == type)
            row->ProgressMaded();
}

void DailyMissionsPanel::CheckExclamationMark() {
    if (auto* controller = dynamic_cast<DailyMissionsPanelController*>(_panelController))
        controller->CheckExlamationMark();
}

void DailyMissionsPanel::OnGoButtonClicked(DailyMissionType type) {
    RouteGoButton(type, _uiManager, _panelController);
}

// The price follows the day's replacements and stays at the last one: with prices 100, 200, 300,
// no replacement gives 100, two give 300 and five still give 300. An empty list gives 0.
int DailyMissionsPanel::ReplaceDiamondAmount() const {
    if (_replacePrices.empty()) return 0;
    const int index =
        std::clamp(DailyMissionsPrefManager::ReplaceAmount(), 0, static_cast<int>(_replacePrices.size()) - 1);
    return _replacePrices[static_cast<std::size_t>(index)];
}

bool DailyMissionsPanel::IsCompletedButNotDoneExist() const {
    return std::any_of(ItemViews.begin(), ItemViews.end(), [](const DailyMissionItemView* r) {
        return r != nullptr && r->IsCompletedButNotDone();
    });
}

// Type and value together identify a mission: collecting 50 hairs and collecting 100 are two
// different ones.
bool DailyMissionsPanel::ShowsMission(DailyMissionType type, int value) const {
    return std::any_of(ItemViews.begin(), ItemViews.end(), [&](const DailyMissionItemView* r) {
        return r != nullptr && r->missionId != 0 && r->lastUpdatedMission.DailyMissionType == type &&
               r->lastUpdatedMission.Value == value;
    });
}

void DailyMissionsPanel::OnDailyMissionReplaced(DailyMission mission) {
    // The popup tests the limit only for diamonds, so an ad replacement is limited here.
    if (DailyMissionsPrefManager::ReplaceAmount() >= DailyMissionsPrefManager::kMaxReplacesPerDay) return;
    for (DailyMissionItemView* row : ItemViews) {
        if (row == nullptr || row->missionId == 0) continue;
        if (row->lastUpdatedMission.DailyMissionType != mission.DailyMissionType ||
            row->lastUpdatedMission.Value != mission.Value)
            continue;
        // The first row with the same type and value takes the replacement, and the break keeps
        // one payment from swapping two rows.
        DailyMissionsPrefManager::MissionReplaced(row->ItemIndex);
        break;
    }
    // Progress and the replacement count are stored before the rows are filled again, since the
    // refill is what brings the replacement on screen. A count of 1 becomes 2, which moves
    // ReplaceDiamondAmount to the third price.
    DailyMissionsPrefManager::ResetMissionProgress(mission.DailyMissionType);
    DailyMissionsPrefManager::SetReplaceAmount(DailyMissionsPrefManager::ReplaceAmount() + 1);
    FillItemInfos();
}

} // namespace StudioZorvik::DailyMissions
