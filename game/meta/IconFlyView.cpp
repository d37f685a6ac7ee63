/*
 * Sends a reward icon across the screen and reports its arrival to the button it flew to. UI
 * manager events drive the code: position events store the three targets, and fly events start a
 * flight through one of three thin methods. Each of those picks a sprite, a target and the event
 * to raise on landing, then hands over to IconFly, which builds the icon, runs the move and the
 * fade, and destroys the icon after both. Subscribe has to run before any event can reach the
 * view.
 */
#include "game/meta/IconFlyView.h"

#include "game/ui/UIManager.h"

#include <memory>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

namespace StudioZorvik {

// If there is no manager yet, Subscribe returns without doing anything and has to be called again
// later.
void IconFlyView::Start() {
    Subscribe(UIManager::uiManager);
}

void IconFlyView::Subscribe(UIManager* ui) {
    // A repeat call with the same manager stops here; otherwise each handler would be added twice
    // and one reward would launch two icons.
    if (ui == nullptr || ui == _uiManager) return;
    _uiManager = ui;
    // Stores only the latest reported position. A flight copies its target at launch, so a later
    // report does not bend an icon already in the air.
    ui->OnFeverButtonSetPosition += ZorvikHandler<engine::Vector3>(
        [this](engine::Vector3 at) { _feverModePosition = at; }, "IconFlyFeverTarget");
    ui->OnStartLongerButtonSetPosition += ZorvikHandler<engine::Vector3>(
        [this](engine::Vector3 at) { _startLongerPosition = at; }, "IconFlyStartLongerTarget");
    ui->OnSaveYourHairButtonSetPosition += ZorvikHandler<engine::Vector3>(
        [this](engine::Vector3 at) { _saveYourHairPosition = at; }, "IconFlySaveYourHairTarget");
    ui->OnFeverModeIconFly += ZORVIK_METHOD(this, &IconFlyView::FeverModeIconFly);
    ui->OnStartLongerIconFly += ZORVIK_METHOD(this, &IconFlyView::StartLongerIconFly);
    ui->OnSaveYourHairIconFly += ZORVIK_METHOD(this, &IconFlyView::SaveYourHairIconFly);
}

void IconFlyView::OnDestroy() {
    // The UI manager lives as long as the canvas this view is part of; its events go with it.
    if (UIManager::uiManager != _uiManager || _uiManager == nullptr) return;
    // These must name the same methods that Subscribe added.
    _uiManager->OnFeverModeIconFly -= ZORVIK_METHOD(this, &IconFlyView::FeverModeIconFly);
    _uiManager->OnStartLongerIconFly -= ZORVIK_METHOD(this, &IconFlyView::StartLongerIconFly);
    _uiManager->OnSaveYourHairIconFly -= ZORVIK_METHOD(this, &IconFlyView::SaveYourHairIconFly);
}

void IconFlyView::FeverModeIconFly(engine::Vector3 start, float size, float time, int count) {
    UIManager* ui = _uiManager;
    IconFly(_feverModeSprite, start, _feverModePosition, size, time, [ui, count] {
        // Compares the captured pointer with the current manager before using it, so a landing
        // after the manager was replaced raises nothing.
        if (ui == UIManager::uiManager && ui != nullptr)
            UIManager::Raise(ui->OnFeverButtonIncreaseFeverCount, count);
    });
}

void IconFlyView::StartLongerIconFly(engine::Vector3 start, float size, float time, int count) {
    UIManager* ui = _uiManager;
    IconFly(_startLongerSprite, start, _startLongerPosition, size, time, [ui, count] {
        if (ui == UIManager::uiManager && ui != nullptr)
            UIManager::Raise(ui->OnStartLongerButtonIncreaseStartLongerCount, count);
    });
}

void IconFlyView::SaveYourHairIconFly(engine::Vector3 start, float size, float time, int count) {
    UIManager* ui = _uiManager;
    IconFly(_saveYourHairSprite, start, _saveYourHairPosition, size, time, [ui, count] {
        if (ui == UIManager::uiManager && ui != nullptr)
            UIManager::Raise(ui->OnSaveYourHairButtonIncreaseSaveYourHairCount, count);
    });
}

void IconFlyView::IconFly(const std::string& sprite, engine::Vector3 start, engine::Vector3 end, float size,
                          float time, std::function<void()> onComplete) {
    engine::Image* image = engine::UIFactory::CreateImage(sprite, GetTransform(), {}, {size, size});
    image->SetSprite(sprite);
    image->SetPreserveAspect(true);
    // Keeps the flying icon from taking taps meant for the buttons beneath it.
    image->SetRaycastTarget(false);
    engine::SceneObject* icon = image->GetSceneObject();
    const int uiLayer = engine::LayerMask::NameToLayer("UI");
    // A negative index means there is no such layer; the icon then keeps the layer it was created
    // with.
    if (uiLayer >= 0) icon->SetLayer(uiLayer);
    engine::Transform* t = icon->GetTransform();
    t->SetLocalPosition({});
    t->SetLocalScale({1, 1, 1});
    t->SetPosition(start);
    engine::Ref<engine::Image> imageRef = image;
    // The icon goes when both the move and the fade are over, so the arrival is never cut off.
    auto ends = std::make_shared<int>(0);
    engine::Ref<engine::SceneObject> iconRef = icon;
    auto finish = [ends, iconRef] {
        if (++*ends == 2 && iconRef.Get() != nullptr) engine::Object::Destroy(iconRef.Get());
    };
    // With a time of 0.8, the fade waits 0.4 and lasts 0.4, so both tweens end near 0.8. Either
    // may finish first; the second call to finish destroys the icon.
    engine::TransformTweens::Move(t, end, time)
        .OnStart([imageRef, time, finish] {
            engine::DelayedCall::Run(time * 0.5f, [imageRef, time, finish] {
                engine::Image* img = imageRef.Get();
                if (img == nullptr) return;
                engine::UiTweens::Fade(img, 0.0f, time * 0.5f)
                    .SetEase(engine::Ease::Linear)
                    .SetTarget(img)
                    .OnComplete(finish);
            });
        })
        .OnComplete([onComplete = std::move(onComplete), finish] {
            if (onComplete) onComplete();
            finish();
        })
        .SetTarget(t);
}

} // namespace StudioZorvik
