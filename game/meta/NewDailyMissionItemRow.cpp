/*
 * Shows one daily mission as a row and turns its button taps into calls on the panel, the replace
 * popup or the ad manager. SetData stores the mission and fills the row; OnEnable and
 * ProgressMaded later redraw from that stored copy. Progress is looked up by mission type, while
 * the completed and done marks are kept by ItemIndex. SetProgressData must run before SetContent,
 * because it sets isCompleted, which decides the visible buttons.
 */
#include "game/meta/NewDailyMissionItemRow.h"

#include "game/core/PrefManager.h"
#include "game/framework/FelUtil.h"
#include "game/meta/DailyMissionReplacePopup.h"
#include "game/meta/DailyMissionsPanelController.h"
#include "game/meta/DailyMissionsPrefManager.h"
#include "game/meta/DailyMissionsScreen.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace StudioZorvik::DailyMissions {

namespace {

void Show(engine::SceneObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}
void Interactable(ZorvikButton* b, bool on) {
    if (b != nullptr) b->SetInteractable(on);
}
// Takes the parameters as an rvalue and moves them on, so callers build them in place. Without an
// analytics manager the tap is dropped silently.
void Tapped(const std::string& button, AnalyticsParameters&& p) {
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->SendButtonTapped(PrefManager::GetLevel(), button, std::move(p), EventSource::Undefined);
}

} // namespace

void NewDailyMissionItemRow::Initialize(DailyMissionsScreen* panel) {
    dailyMissionsPanel = panel;
}

void NewDailyMissionItemRow::OnEnable() {
    // Taps on these three buttons disable them, so they are usable again whenever the row
    // reappears. ReplaceButton is left out because SetContent sets it from the daily replace
    // limit.
    Interactable(RewardedWatchButton, true);
    Interactable(GoButton, true);
    Interactable(DoneButton, true);
    // A row filled before a language switch reads its words again when it shows.
    if (_hasData) {
        SetDescriptionText(lastUpdatedMission, lastUpdatedDetail);
        SetProgressData(lastUpdatedMission);
    }
}

void NewDailyMissionItemRow::SetData(const DailyMission& mission, const DailyMissionNameDetail& detail,
                                     DailyMissionReplacePopup* popup, int itemIndex, int id) {
    lastUpdatedMission = mission;
    lastUpdatedDetail = detail;
    _hasData = true;
    _replacePopup = popup;
    // The index has to be in place before SetProgressData and SetContent run, since both use it to
    // reach the stored marks of this mission.
    ItemIndex = itemIndex;
    missionId = id;
    SetButtonFuncs();
    SetDescriptionText(mission, detail);
    SetProgressData(mission);
    SetContent(detail);
}

void NewDailyMissionItemRow::SetButtonFuncs() {
    auto bind = [](ZorvikButton* b, auto fn) {
        if (b == nullptr) return;
        // SetData can run again on the same row. Without clearing first, each refill would add
        // another listener and a single tap would act several times.
        b->OnClick().RemoveAllListeners();
        b->OnClick().AddListener(fn);
    };
    bind(RewardedWatchButton, [this] { OnRewardedWatchButtonClicked(); });
    bind(GoButton, [this] { GoButtonOnClick(); });
    bind(ReplaceButton, [this] { ReplaceButtonOnClick(); });
    bind(DoneButton, [this] { DoneButtonOnClick(); });
}

void NewDailyMissionItemRow::SetDescriptionText(const DailyMission& mission,
                                                const DailyMissionNameDetail& detail) {
    _shownText = MissionText(mission, detail);
    if (DescriptionText != nullptr) DescriptionText->SetText(_shownText);
}

void NewDailyMissionItemRow::SetProgressData(const DailyMission& mission) {
    const int progress = DailyMissionsPrefManager::GetMissionProgress(mission.DailyMissionType);
    const int target = mission.Target();
    // The cast avoids integer division: progress 3 of 5 gives a fill of 0.6 and the text "3/5",
    // where plain int division would give 0.
    if (ProgressFillImage != nullptr) ProgressFillImage->SetFillAmount(static_cast<float>(progress) / target);
    isCompleted = progress >= target;
    if (ProgressFillImage != nullptr)
        ProgressFillImage->SetColor(isCompleted ? _completedFillColor : _inProgressFillColor);
    if (ProgressText != nullptr)
        ProgressText->SetText(isCompleted ? Felmora::FelUtil::ScreenText("COMPLETED", "Completed")
                                          : std::to_string(progress) + "/" + std::to_string(target));
    // Drawing the row is also what records completion, so a mission that reaches its target is
    // marked the next time this runs. Repeated calls set the same mark again.
    if (isCompleted) DailyMissionsPrefManager::SetMissionIsCompleted(ItemIndex);
}

// Gives SetContent a neutral start: every button enabled, every content group hidden. Buttons
// disabled by an earlier tap become usable again here.
void NewDailyMissionItemRow::CloseAllContents() {
    for (ZorvikButton* b : {RewardedWatchButton, GoButton, ReplaceButton, DoneButton})
        Interactable(b, true);
    for (engine::SceneObject* o :
         {RewardedWatchButtonContent, GoButtonContent, DoneButtonContent, TickContent, ReplaceContent})
        Show(o, false);
}

void NewDailyMissionItemRow::SetContent(const DailyMissionNameDetail& detail) {
    // These first steps undo what SetPassedUI changed, so a row once drawn as passed can show a
    // current mission again.
    if (ProgressText != nullptr) ProgressText->GetSceneObject()->SetActive(true);
    if (MainBGImage != nullptr) MainBGImage->SetColor(_defaultBGColor);
    Show(_ripImage, false);
    if (_progressBackFillImage != nullptr)
        _progressBackFillImage->SetColor(_defaultPprogressBackFillImageColor);
    CloseAllContents();
    // Completion outranks the mission's content type. A finished mission shows the tick if it was
    // already confirmed, otherwise the done button, and never the go, watch or replace buttons.
    if (isCompleted) {
        const bool done = DailyMissionsPrefManager::GetMissionIsDone(ItemIndex);
        Show(done ? TickContent : DoneButtonContent, true);
        return;
    }
    // Missions of this type offer only the ad button, so they cannot be replaced from the row.
    if (detail.DailyMissionDefaultContentType == DailyMissionDefaultContentType::RewardedGO) {
        Show(RewardedWatchButtonContent, true);
        return;
    }
    // The replace button stays visible at the limit but cannot be tapped. If the limit were 3, it
    // would still work after 2 replacements and be disabled after the third.
    Interactable(ReplaceButton,
                 DailyMissionsPrefManager::ReplaceAmount() < DailyMissionsPrefManager::kMaxReplacesPerDay);
    Show(ReplaceContent, true);
    Show(GoButtonContent, true);
}

void NewDailyMissionItemRow::ProgressMaded() {
    SetProgressData(lastUpdatedMission);
    SetContent(lastUpdatedDetail);
}

// Changes only the look. isCompleted and the stored marks stay as they were, so
// IsCompletedButNotDone can still return true for a passed row.
void NewDailyMissionItemRow::SetPassedUI() {
    for (engine::SceneObject* o :
         {RewardedWatchButtonContent, GoButtonContent, DoneButtonContent, TickContent, ReplaceContent})
        Show(o, false);
    if (ProgressFillImage != nullptr) ProgressFillImage->SetFillAmount(0);
    if (ProgressText != nullptr) ProgressText->GetSceneObject()->SetActive(false);
    if (MainBGImage != nullptr) MainBGImage->SetColor(_passedBGColor);
    if (_progressBackFillImage != nullptr)
        _progressBackFillImage->SetColor(_passedPprogressBackFillImageColor);
    Show(_ripImage, true);
}

bool NewDailyMissionItemRow::IsCompletedButNotDone() const {
    return isCompleted && !DailyMissionsPrefManager::GetMissionIsDone(ItemIndex);
}

void NewDailyMissionItemRow::DoneButtonOnClick() {
    // Disabled before anything else so that a second tap cannot confirm the mission twice.
    // SetContent or OnEnable enables it again.
    Interactable(DoneButton, false);
    const std::string type = EnumNames::ToString(lastUpdatedMission.DailyMissionType);
    Tapped("daily_missions_done_button", {{"mission_type", type},
                                          {"mission_id", missionId},
                                          {"day", DailyMissionsPrefManager::CurrentWeekDay}});
    // The mark is stored before the panel is called, so when the claim text and the exclamation
    // mark are refreshed, this mission already counts as done.
    DailyMissionsPrefManager::SetMissionIsDone(ItemIndex);
    if (dailyMissionsPanel != nullptr) dailyMissionsPanel->SetClaimButtonText();
    Show(TickContent, true);
    Show(DoneButtonContent, false);
    if (dailyMissionsPanel != nullptr) dailyMissionsPanel->CheckExclamationMark();
}

void NewDailyMissionItemRow::GoButtonOnClick() {
    Interactable(GoButton, false);
    if (dailyMissionsPanel != nullptr)
        dailyMissionsPanel->OnGoButtonClicked(lastUpdatedMission.DailyMissionType);
    Tapped("daily_missions_go_button",
           {{"mission_type", EnumNames::ToString(lastUpdatedMission.DailyMissionType)}});
}

void NewDailyMissionItemRow::ReplaceButtonOnClick() {
    Tapped("daily_missions_replace_mission_button",
           {{"mission_type", EnumNames::ToString(lastUpdatedMission.DailyMissionType)},
            {"replaced_id", missionId}});
    // The tap only opens the popup with the mission and the current diamond price; the row itself
    // changes nothing.
    if (_replacePopup != nullptr && dailyMissionsPanel != nullptr)
        _replacePopup->Show(lastUpdatedMission, dailyMissionsPanel->ReplaceDiamondAmount());
}

void NewDailyMissionItemRow::OnRewardedWatchButtonClicked() {
    const std::string name =
        RewardedWatchButton != nullptr ? RewardedWatchButton->EventName : "daily_missions_watch";
    // Reported before the ad manager is looked up, so the tap counts even when no ad can be shown.
    Tapped(name, {{"mission_type", EnumNames::ToString(lastUpdatedMission.DailyMissionType)}});
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr) return;
    // The outcome goes out through static events rather than to this row, and two of the callbacks
    // raise the same skipped-or-failed event. The last callback ignores its argument and disables
    // the watch button either way, until OnEnable or SetContent restores it.
    ads->ShowRewarded(
        name, RewardedWatchButton != nullptr ? RewardedWatchButton->GetTransform() : nullptr,
        [] { DailyMissionsPanelController::DailyMission_MissionRewardedCompleted.Invoke(); },
        [] { DailyMissionsPanelController::DailyMission_MissionRewardedSkippedOrFailed.Invoke(); },
        [] { DailyMissionsPanelController::DailyMission_MissionRewardedSkippedOrFailed.Invoke(); },
        [this](bool) { Interactable(RewardedWatchButton, false); });
}

} // namespace StudioZorvik::DailyMissions
