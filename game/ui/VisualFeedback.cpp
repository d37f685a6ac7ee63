/*
 * Shows a short word over the player's head in answer to the UI manager's OnStartVisualFeedback
 * event. Awake or Start subscribes once, whichever first finds the manager; StartVisualFeedback
 * then places the text, makes it opaque and starts the rise and the fades. These tweens share
 * TweenId, which lets a new word or OnDestroy stop them together.
 */
#include "game/ui/VisualFeedback.h"

#include "game/runner/player/ObjectManager.h"
#include "game/ui/UIManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

namespace {

constexpr float kRise = 1.5f;
constexpr float kDuration = 2.0f;

void SetAlpha(engine::Text* text, float alpha) {
    engine::Color c = text->GetColor();
    c.a = alpha;
    text->SetColor(c);
}

} // namespace

void VisualFeedback::Awake() {
    if (_visualText == nullptr) _visualText = GetSceneObject()->GetComponent<engine::Text>();
    _outlines = GetSceneObject()->GetComponentsInChildren<engine::Outline>(true);
    if (_visualText != nullptr) SetAlpha(_visualText, 0.0f);
    // Subscribes at once if the manager exists; a later Start call then returns at _subscribed.
    Start();
}

// Also at start: the UI manager may be set up after this object woke.
void VisualFeedback::Start() {
    if (_subscribed) return;
    if (UIManager* ui = UIManager::Instance()) {
        ui->OnStartVisualFeedback += ZORVIK_METHOD(this, &VisualFeedback::StartVisualFeedback);
        _subscribed = true;
    }
}

void VisualFeedback::OnDestroy() {
    // The tweens and their callback hold raw pointers to components, so they must end before this
    // object goes.
    engine::Tween::KillById(TweenId);
    if (!_subscribed) return;
    if (UIManager* ui = UIManager::Instance())
        ui->OnStartVisualFeedback -= ZORVIK_METHOD(this, &VisualFeedback::StartVisualFeedback);
}

void VisualFeedback::StartVisualFeedback(std::string txt, engine::Transform* head) {
    if (_visualText == nullptr || head == nullptr) return;
    _visualText->SetText(txt);

    // Head to the screen through the main camera, then into the interface's world: through the
    // interface camera when there is one, else the overlay canvas whose world units are pixels.
    engine::Camera* main = engine::Camera::Main();
    engine::Camera* uiCamera = nullptr;
    if (ObjectManager* objects = ObjectManager::instance()) uiCamera = objects->UICamera.Get();
    const engine::Vector3 headWorld = head->Position();
    engine::Vector3 screen = main != nullptr ? main->WorldToScreenPoint(headWorld) : headWorld;
    engine::Vector3 at = screen;
    // In world units while an interface camera is in use. Otherwise it becomes a pixel distance:
    // if the head projects to y 800 and the point 1.5 units above it to y 920, the rise is 120.
    float rise = kRise;
    if (uiCamera != nullptr) {
        at = uiCamera->ScreenToWorldPoint(screen);
    } else if (main != nullptr) {
        // 1.5 units over the head, as the overlay sees them.
        rise = main->WorldToScreenPoint(headWorld + engine::Vector3{0, kRise, 0}).y - screen.y;
    }

    // Stops the last word's tweens first, since they would go on moving and fading what is set
    // below.
    engine::Tween::KillById(TweenId);
    engine::Transform* t = GetTransform();
    t->SetPosition({at.x, at.y, t->Position().z});
    SetAlpha(_visualText, 1.0f);
    for (engine::Outline* outline : _outlines) {
        engine::Color c = outline->EffectColor();
        c.a = 1.0f;
        outline->SetEffectColor(c);
    }

    engine::Text* text = _visualText;
    engine::TransformTweens::MoveY(t, t->Position().y + rise, kDuration)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetId(TweenId)
        .SetTarget(t)
        .OnComplete([text] { SetAlpha(text, 0.0f); });
    for (engine::Outline* outline : _outlines) {
        // Only alpha differs from the current colour, whose alpha was just set to 1, so the
        // outline fades from full without a change of hue.
        engine::Color end = outline->EffectColor();
        end.a = 0.0f;
        engine::UiTweens::ToColor(outline, end, kDuration)
            .SetUpdate(engine::TweenClock::PhysicsStep, true)
            .SetId(TweenId)
            .SetTarget(outline);
    }
    engine::UiTweens::Fade(_visualText, 0.0f, kDuration).SetId(TweenId).SetTarget(_visualText);
}

} // namespace StudioZorvik
