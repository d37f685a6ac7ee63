/*
 * Keeps the UI camera matched to the screen size, plays the hair-cut haptic and shows the new
 * high-score label. The camera is fitted at start and checked again each frame, so a resize is
 * picked up on the next update. The finish event, subscribed from Awake to OnDestroy, turns the UI
 * camera's object on in debug runs.
 */
#include "game/runner/player/ObjectManager.h"

#include "game/core/GameManager.h"
#include "game/core/RemoteValues.h"
#include "game/runner/player/PlayerController.h"

#include "game/framework/FelUtil.h"
#include "game/framework/TextUpdater.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/routine/DelayedCall.h"

namespace StudioZorvik {

void ObjectManager::Awake() {
    PlayerController::OnPlayerTouchedFinish += ZORVIK_METHOD(this, &ObjectManager::OnPlayerTouchedFinish);
    subscribed_ = true;
}

void ObjectManager::Start() {
    if (HighScoreBG) HighScoreBG->SetActive(RemoteValues::LeaderboardActive());
    FitUICamera();
}

void ObjectManager::Update() {
    FitUICamera();
}

// An orthographic size is half the visible height, so one world unit becomes one pixel. At 1080 by
// 1920 the size is 960 and the camera sits at (540, 960), which puts world (0, 0) in the bottom
// left corner. Its z is kept.
void ObjectManager::FitUICamera() {
    engine::Camera* camera = UICamera.Get();
    if (camera == nullptr) return;
    const float w = static_cast<float>(camera->PixelWidth()), h = static_cast<float>(camera->PixelHeight());
    if (w <= 0 || h <= 0) return;
    // Nothing is written while size and position already match, so the per-frame call is cheap.
    if (camera->Orthographic() && camera->OrthographicSize() == h * 0.5f) {
        const engine::Vector3 at = camera->GetTransform()->Position();
        if (at.x == w * 0.5f && at.y == h * 0.5f) return;
    }
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(h * 0.5f);
    camera->GetTransform()->SetPosition({w * 0.5f, h * 0.5f, camera->GetTransform()->Position().z});
    camera->GetTransform()->SetRotation(engine::Quaternion::Identity());
}

void ObjectManager::PlayCutHairHaptic() {
    engine::HapticPattern pattern = engine::HapticPattern::HeavyImpact;
    // The stored name is compared with each pattern's name from 0 up to SoftImpact; without a
    // match the heavy impact set above stays.
    if (ObjectManager* registry = instance())
        for (int i = 0; i <= static_cast<int>(engine::HapticPattern::SoftImpact); ++i)
            if (registry->cutHairHapticPattern.name ==
                engine::HapticPatternName(static_cast<engine::HapticPattern>(i)))
                pattern = static_cast<engine::HapticPattern>(i);
    engine::Haptics::Play(pattern);
}

void ObjectManager::ShowNewHighScore() {
    engine::SceneObject* label = highScoreCanvas.Get();
    if (label == nullptr) return;
    // Shown first: a binder that wakes writes its own caption, and once more when it starts on the next
    // frame, so the text goes in now and again after that.
    label->SetActive(true);
    auto write = [](engine::SceneObject* on) {
        for (Felmora::TextUpdater* binder : on->GetComponentsInChildren<Felmora::TextUpdater>(true))
            binder->SetNewTextContent(Felmora::FelUtil::NEW_HIGH_SCORE_TEXT());
    };
    write(label);
    // The delayed call holds a Ref, not the raw pointer, because the label may be destroyed before
    // it runs.
    engine::Ref<engine::SceneObject> kept = label;
    engine::DelayedCall::Run(0.0f, [kept, write] {
        if (kept) write(kept.Get());
    });
}

void ObjectManager::OnDestroy() {
    if (subscribed_)
        PlayerController::OnPlayerTouchedFinish -= ZORVIK_METHOD(this, &ObjectManager::OnPlayerTouchedFinish);
}

void ObjectManager::OnPlayerTouchedFinish(engine::Collider*) {
    GameManager* game = GameManager::instance();
    if (game && game->debugActive && UICamera) UICamera->GetSceneObject()->SetActive(true);
}

} // namespace StudioZorvik
