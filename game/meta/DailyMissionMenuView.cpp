/*
 * Puts the daily missions' button into the main menu and decides when their screen opens by
 * itself. The menu's lifecycle calls drive it: Initialize subscribes to the UI manager's events,
 * ShowView activates the object and asks the panel controller for a fresh exclamation check, and
 * OnMenuLaidOut runs the forced openings. Taps and forced openings both go through
 * ShowDailyMissionsPanel, which does nothing when no panel controller exists.
 */
#include "game/meta/DailyMissionMenuView.h"

#include "game/core/DataUtility.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/meta/DailyMissionsPanelController.h"
#include "game/meta/DailyMissionsPrefManager.h"
#include "game/runner/level/LevelManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

#include <functional>

namespace StudioZorvik::DailyMissions {

void ShowDailyMissionsPanel() {
    if (DailyMissionsPanelController* c = DailyMissionsPanelController::Instance())
        c->ShowPanel(UI::OpenType::self_open);
}

void DailyMissionMenuView::Initialize(UIManager* uiManager) {
    MenuView::Initialize(uiManager);
    // Only the first call with a manager subscribes, so repeated calls cannot make one event run
    // its handler twice; a null manager leaves the flag clear for a later call.
    if (_subscribed || uiManager == nullptr) return;
    _subscribed = true;
    uiManager->OnCheckDailyMissionCompletedButNotDoneExist +=
        ZORVIK_METHOD(this, &DailyMissionMenuView::CheckCompletedButNotDoneExist);
    uiManager->OnControlDailyMissionMenuViewButtonInteractable +=
        ZORVIK_METHOD(this, &DailyMissionMenuView::SetButtonInteractable);
}

void DailyMissionMenuView::SetButtonInteractable(bool interactable) {
    if (_button != nullptr) _button->SetInteractable(interactable);
}

void DailyMissionMenuView::ShowView() {
    MenuView::ShowView();
    if (!CanShown()) return;
    GetSceneObject()->SetActive(true);
    if (DailyMissionsPanelController* c = DailyMissionsPanelController::Instance()) c->CheckExlamationMark();
}

void DailyMissionMenuView::HideView() {
    MenuView::HideView();
    GetSceneObject()->SetActive(false);
}

bool DailyMissionMenuView::CanShown() {
    return MenuView::CanShown() && DataUtility::IsDailyMissionActive() &&
           PrefManager::GetLevel() >= RemoteValues::DailyMissionStartLevel();
}

void DailyMissionMenuView::OnButtonClicked() {
    MenuView::OnButtonClicked();
    ShowDailyMissionsPanel();
}

void DailyMissionMenuView::OnFirstTimeShown() {
    MenuView::OnFirstTimeShown();
    if (_uiManager != nullptr && _dailyMissionMenuViewTimeText != nullptr)
        UIManager::Raise(_uiManager->OnSetDailyMissionRemainingText,
                         std::string(DailyMissionsPanelController::kMenuTimerId),
                         _dailyMissionMenuViewTimeText);
}

// The image's address, hashed and masked to 31 bits, gives a non-negative id that stays the same
// while the image does, so the first tilt and the loop can be killed together.
int DailyMissionMenuView::WobbleId() const {
    return static_cast<int>(std::hash<const void*>{}(_exclamationMarkImage)&0x7fffffff);
}

void DailyMissionMenuView::CheckCompletedButNotDoneExist(bool exist) {
    if (_exclamationMarkImage == nullptr) return;
    engine::Tween::KillById(WobbleId());
    _exclamationMarkImage->GetSceneObject()->SetActive(exist);
    if (!exist) return;
    engine::Transform* t = _exclamationMarkImage->GetTransform();
    // A killed tween can stop at any angle, so the swing starts again from upright.
    t->SetLocalEulerAngles({0, 0, 0});
    const int id = WobbleId();
    // The first tilt goes from 0 to 25 degrees in 0.25 s; its completion starts the loop between
    // 25 and -25, 0.3125 s each way, so one full swing takes 0.625 s.
    engine::TransformTweens::LocalRotate(t, {0, 0, 25}, 0.25f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetId(id)
        .OnComplete([t, id] {
            engine::TransformTweens::LocalRotate(t, {0, 0, -25}, 0.3125f)
                .SetEase(engine::Ease::InOutQuad)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetUpdate(engine::TweenClock::PhysicsStep, true)
                .SetId(id);
        });
}

void DailyMissionMenuView::OnMenuLaidOut() {
    Felmora::LevelManager* levels = Felmora::LevelManager::instance();
    // Without a level manager -1 is passed: it matches no positive landing level, while the
    // all-complete opening is still checked.
    CheckForceLanding(levels != nullptr ? levels->PassedLevelCount : -1);
}

void DailyMissionMenuView::CheckForceLanding(int passedLevelCount) {
    if (!RemoteValues::DailyMissionActive()) return;
    const int landing = RemoteValues::DailyMissionForceLandingLevel();
    // A landing level of 0 turns this opening off. With 5, it opens when the passed count is
    // exactly 5 and the saved flag is unset, and the return keeps the second opening out of the
    // same call.
    if (landing != 0 && passedLevelCount == landing && !PrefManager::IsDailyMissionForceLandingDone()) {
        ShowDailyMissionsPanel();
        PrefManager::SetIsDailyMissionForceLandingDone(true);
        return;
    }
    if (_forceOpenedThisRun || DailyMissionsPrefManager::GetDayClaimed()) return;
    for (int row = 0; row < DailyMissionsPrefManager::kRowCount; ++row)
        if (!DailyMissionsPrefManager::GetMissionIsCompleted(row)) return;
    _forceOpenedThisRun = true;
    ShowDailyMissionsPanel();
}

} // namespace StudioZorvik::DailyMissions
