/*
 * Turns the runner's distance to the finish into a marker position and a fill amount. Enabling the
 * bar scales it in and measures the whole distance; Update then compares the remaining distance
 * with it each frame. Touching the finish shrinks the bar and deactivates it. Awake has to store
 * the scale first, because enabling sets it to zero.
 */
#include "game/ui/LevelBarController.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace StudioZorvik {

void LevelBarController::Awake() {
    if (!subscribed_) {
        // The handler is kept as a member so that OnDestroy removes the very one added here.
        finishHandler_ = ZorvikHandler<engine::Collider*>([this](engine::Collider*) { OnTouchedFinish(); },
                                                          "OnPlayerTouchedFinish");
        PlayerController::OnPlayerTouchedFinish += finishHandler_;
        subscribed_ = true;
    }
    // Read after OnEnable, this would be zero and the bar would never grow back.
    defaultScale = GetTransform()->LocalScale();
    if (slider != nullptr) sliderRect = slider->GetRectTransform();
}

void LevelBarController::OnDestroy() {
    if (subscribed_) PlayerController::OnPlayerTouchedFinish -= finishHandler_;
    engine::Tween::KillTarget(GetTransform());
}

void LevelBarController::OnEnable() {
    engine::Transform* t = GetTransform();
    // A closing shrink may still be running when the bar is enabled again; both tweens would fight
    // over the scale.
    engine::Tween::KillTarget(t);
    t->SetLocalScale({0, 0, 0});
    engine::TransformTweens::Scale(t, defaultScale, 0.4f)
        .SetEase(engine::Ease::OutBack, 3.0f)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetTarget(t);
    AnalyticsManager::Instance()->SendLevelStarted(PrefManager::GetLevel());
    if (GameManager* gm = GameManager::instance()) gm->SetAppClosedLocation(AppClosedLocation::during_level);
    Init();
}

// Whatever is absent keeps its former value. A finish at z 200 and a start at z 20 give an initial
// distance of 180.
void LevelBarController::Init() {
    if (ObjectManager* objects = ObjectManager::instance()) finishPoint = objects->finishPoint;
    if (levelText != nullptr) levelText->SetText(std::to_string(PrefManager::GetLevel()));
    if (PlayerController* player = PlayerController::instance)
        startZPos = player->GetTransform()->Position().z;
    if (finishPoint) initialDistance = finishPoint->Position().z - startZPos;
    if (sliderRect != nullptr) {
        engine::Vector2 pos = sliderRect->AnchoredPosition();
        sliderRect->SetAnchoredPosition({minValue, pos.y});
    }
    ShowProgress(minValue);
}

// With limits of -250 and 250, a marker at 0 fills half. Equal limits give an empty bar instead of
// a division by zero.
void LevelBarController::ShowProgress(float markerX) {
    if (fill == nullptr) return;
    fill->SetFillAmount(maxValue == minValue ? 0.0f : (markerX - minValue) / (maxValue - minValue));
}

float LevelBarController::MarkerX(float remainingDistance) const {
    // A finish at the start point leaves the marker at the start.
    if (initialDistance == 0.0f) return minValue;
    // With an initial distance of 200 and 50 remaining, the share run is 0.75, so x is 0.75 * 500
    // - 250 = 125.
    float x =
        (remainingDistance - initialDistance) / (0.0f - initialDistance) * (maxValue - minValue) + minValue;
    // Running past the finish or behind the start holds the marker at that end. The limits are
    // sorted because std::clamp needs low before high, and a bar may run from right to left.
    return std::clamp(x, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void LevelBarController::Update() {
    PlayerController* player = PlayerController::instance;
    if (!finishPoint || player == nullptr || sliderRect == nullptr) return;
    zDistance = finishPoint->Position().z - player->GetTransform()->Position().z;
    engine::Vector2 pos = sliderRect->AnchoredPosition();
    const float x = MarkerX(zDistance);
    sliderRect->SetAnchoredPosition({x, pos.y});
    ShowProgress(x);
}

// The object stays active until the shrink completes, as deactivating it at once would cut the
// animation off.
void LevelBarController::CloseBar() {
    if (UIManager* ui = UIManager::Instance()) UIManager::Raise(ui->OnFeverButtonControl, false);
    engine::Transform* t = GetTransform();
    engine::Tween::KillTarget(t);
    engine::SceneObject* object = GetSceneObject();
    engine::TransformTweens::Scale(t, engine::Vector3{0, 0, 0}, 0.5f)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetTarget(t)
        .OnComplete([object] { object->SetActive(false); });
}

void LevelBarController::ActivateLevelText(bool active) {
    if (levelText != nullptr) levelText->GetSceneObject()->SetActive(active);
}

// The subscription lasts from Awake to OnDestroy, so the event also arrives while the bar is
// inactive and is then ignored. In debug mode the bar stays open.
void LevelBarController::OnTouchedFinish() {
    GameManager* gm = GameManager::instance();
    if (gm != nullptr && gm->debugActive) return;
    if (GetSceneObject()->ActiveInHierarchy()) CloseBar();
}

} // namespace StudioZorvik
