/*
 * Shows the skip button with a pop-in, at a given or a remembered place, and on a skip reports the
 * level as won to the rest of the game. OpenSkipLevelButton decides from the remote switch and the
 * fail counter whether the button appears, and ActivateSkipLevelButton places and animates it.
 * SkipLevel sets the counter back to 0, so the count starts again.
 */
#include "game/ui/SkipLevelButtonController.h"

#include "game/core/GameManager.h"
#include "game/core/RemoteValues.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace StudioZorvik {

namespace {

// Compares the squared length, so a vector shorter than 0.00001 counts as zero.
bool IsZero(engine::Vector2 v) {
    return v.x * v.x + v.y * v.y < 1e-10f;
}

} // namespace

void SkipLevelButtonController::OpenSkipLevelButton(float x, float y, bool checkLevel) {
    if (!RemoteValues::SkipLevelActive()) {
        GetSceneObject()->SetActive(false);
        return;
    }
    if (!checkLevel) {
        ActivateSkipLevelButton(x, y);
        return;
    }
    // The first counted fail takes the counter from 0 to 1 and keeps the button hidden; the second
    // makes it 2 and shows it.
    ++currentLevelSkipCounter;
    if (currentLevelSkipCounter > 1)
        ActivateSkipLevelButton(x, y);
    else
        GetSceneObject()->SetActive(false);
}

void SkipLevelButtonController::ActivateSkipLevelButton(float x, float y) {
    if (buttonRect == nullptr) buttonRect = GetSceneObject()->GetComponent<engine::RectTransform>();
    engine::Vector2 pos{x, y};
    if (buttonRect != nullptr) {
        // Has to come before the position is set below: it remembers where the button stood before
        // its first move, which is the place a caller gets by passing (0, 0).
        if (IsZero(cachedPos)) cachedPos = buttonRect->AnchoredPosition();
        if (IsZero(pos)) pos = cachedPos;
        buttonRect->SetAnchoredPosition(pos);
    }
    GetSceneObject()->SetActive(true);
    engine::Transform* t = GetTransform();
    // A pop-in still running from an earlier call would go on writing the scale against the new
    // one.
    engine::Tween::KillTarget(t);
    t->SetLocalScale({0, 0, 0});
    engine::TransformTweens::Scale(t, 1.0f, 0.35f)
        .SetEase(engine::Ease::OutBack, 3.0f)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetTarget(t);
}

void SkipLevelButtonController::SkipLevel() {
    currentLevelSkipCounter = 0;
    if (GameManager::OnGameResultDetermined.Count() > 0) GameManager::OnGameResultDetermined.Invoke(true);
    if (UIManager* ui = UIManager::Instance()) UIManager::Raise(ui->OnCallAfterMoneyFly, true);
    if (GameManager* gm = GameManager::instance()) gm->SetAppClosedLocation(AppClosedLocation::tap_to_start);
}

void SkipLevelButtonController::SkipLevelButtonEnable() {
    if (auto* button = GetSceneObject()->GetComponent<ZorvikButton>()) button->SetInteractable(true);
    if (auto* group = GetSceneObject()->GetComponent<engine::CanvasGroup>()) group->SetAlpha(1.0f);
}

// Lasts until the object is next enabled, as OnEnable calls SkipLevelButtonEnable.
void SkipLevelButtonController::SkipLevelButtonDisable() {
    if (auto* button = GetSceneObject()->GetComponent<ZorvikButton>()) button->SetInteractable(false);
    if (auto* group = GetSceneObject()->GetComponent<engine::CanvasGroup>()) group->SetAlpha(0.5f);
}

} // namespace StudioZorvik
