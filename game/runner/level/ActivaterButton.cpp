/*
 * Runs a push button on the track. A push switches the collider off, plays one of three animations
 * and passes the press to the bound motion objects. StopMovement is the counterpart: it restores
 * the collider and the unpressed pose, and it runs on enable, on disable and whenever an object is
 * bound. In editor mode Update draws lines to the bound objects and removes a button that has none
 * left.
 */
#include "game/runner/level/ActivaterButton.h"

#include "game/runner/level/EditorMode.h"
#include "game/runner/level/MotionObjectBase.h"
#include "game/runner/level/TrackLinks.h"
#include "game/runner/player/RunnerLinks.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TransformTweens.h"

namespace StudioZorvik {

namespace {

void SetParentActive(engine::Transform* t, bool active) {
    if (t && t->Parent()) t->Parent()->GetSceneObject()->SetActive(active);
}

} // namespace

void ActivaterButton::Initialize() {
    isInitialized = true;
    // This is the rest position StopMovement returns to, so it has to be read before a push moves
    // the object.
    if (engine::Transform* t = AnimatedObj.Get()) defaultPos = t->LocalPosition();
}

void ActivaterButton::SetData(const ButtonActivatorData& data) {
    ButtonID = data.ButtonID;
    GetTransform()->SetPosition(data.Position);
    GetTransform()->SetLocalScale(data.Scale);
}

ButtonActivatorData ActivaterButton::GetData() const {
    return ButtonActivatorData{ButtonID, GetTransform()->Position(), GetTransform()->LocalScale()};
}

void ActivaterButton::AddBinded(MotionObjectBase* motionObject) {
    // Duplicates are kept: an object bound twice is pressed twice per push.
    BindedObjects.push_back(motionObject);
    StopMovement();
}

void ActivaterButton::ButtonPushed() {
    if (OnActivaterButtonPushed.Count() > 0) OnActivaterButtonPushed.Invoke();
    engine::Haptics::MediumImpact();
    if (engine::Collider* c = Collider.Get()) c->SetEnabled(false);
    switch (CurrentAnimType) {
    case AnimType::Rotate:
        if (engine::SceneObject* p = Particles.Get()) p->SetActive(false);
        if (engine::Transform* r = RotateObj.Get()) {
            // The easing function owns a copy of the curve, so the tweens do not depend on this
            // button while they run.
            engine::AnimationCurve curve = ActivateAnimationCurve;
            auto ease = [curve](float t) { return curve.Evaluate(t); };
            engine::TransformTweens::LocalRotate(r, EndEuler, RotateDownDuration).SetEase(ease);
            engine::TransformTweens::LocalMove(r, EndLocal, RotateDownDuration).SetEase(ease);
        }
        break;
    case AnimType::Blend:
        // Ends an earlier blend first, since two routines would write the same blend weight in
        // turn.
        StopRoutine(animateRoutine);
        animateRoutine = StartRoutine(BlendRoutine());
        break;
    case AnimType::Down:
        if (engine::Transform* a = AnimatedObj.Get())
            engine::TransformTweens::LocalMoveY(a, PushedDownLocalY, DownDuration);
        break;
    }
    // Copy: a toggled object may bind or unbind while we walk the list.
    const std::vector<MotionObjectBase*> bound = BindedObjects;
    for (MotionObjectBase* m : bound)
        if (m) m->MotionButtonPressed();
}

engine::Routine ActivaterButton::BlendRoutine() {
    const float count = BlendDownDuration / BlendStep;
    // A duration of 0.5 with a step of 0.125 gives 4 rounds of 25, so the weight goes 25, 50, 75,
    // 100. It ends on exactly 100 when the duration is a whole number of steps.
    const float step = 100.0f / count;
    for (float i = 0; i < count; i += 1) {
        co_await engine::WaitForSeconds(BlendStep);
        // Looked up again after each wait, because the renderer may have gone in the meantime.
        if (engine::SkinnedMeshRenderer* skin = AnimatedSkinnedMeshRenderer.Get())
            skin->SetBlendShapeWeight(0, step * (i + 1));
    }
}

void ActivaterButton::StopMovement() {
    if (engine::Collider* c = Collider.Get()) c->SetEnabled(true);
    if (engine::Transform* a = AnimatedObj.Get()) {
        // Killed before the position is set, otherwise a running tween would move the object away
        // again.
        engine::Tween::KillTarget(a);
        a->SetLocalPosition(defaultPos);
    }
    if (engine::Transform* r = RotateObj.Get()) {
        engine::Tween::KillTarget(r);
        r->SetLocalEulerAngles(StartEuler);
        r->SetLocalPosition(StartLocal);
    }
    if (engine::SceneObject* p = Particles.Get()) p->SetActive(true);
    if (engine::SkinnedMeshRenderer* skin = AnimatedSkinnedMeshRenderer.Get())
        skin->SetBlendShapeWeight(0, 0);
    // A blend still waiting would otherwise write its next weight over the 0 set above.
    if (animateRoutine.IsValid()) StopRoutine(animateRoutine);
}

bool ActivaterButton::UpdateEditorHelper() {
    std::vector<engine::Vector3> points;
    for (MotionObjectBase* m : BindedObjects) {
        if (!m) continue;
        // The button's position goes in before each target, so the single line runs out and back:
        // two objects give button, first, button, second.
        points.push_back(GetTransform()->Position());
        points.push_back(m->GetTransform()->Position());
    }
    if (engine::LineRenderer* line = EditorHelper.Get()) {
        line->SetPositionCount(static_cast<int>(points.size()));
        line->SetPositions(points);
    }
    return !points.empty();
}

ActivaterButton* ActivaterButton::Bind(std::vector<engine::Ref<ActivaterButton>>& buttons,
                                       const std::function<ActivaterButton*()>& make,
                                       const ButtonActivatorData& block, MotionObjectBase* motionObject) {
    ActivaterButton* button = nullptr;
    // Blocks with the same ButtonID share one button. A later block only adds its motion object;
    // its position and scale are not used.
    for (const auto& b : buttons)
        if (b && b->ButtonID == block.ButtonID) {
            button = b.Get();
            break;
        }
    if (button == nullptr) {
        button = make ? make() : nullptr;
        if (button == nullptr) return nullptr;
        button->ClearBindeds();
        buttons.emplace_back(button);
        button->SetData(block);
    }
    button->AddBinded(motionObject);
    return button;
}

void ActivaterButton::OnEnable() {
    engine::Transform* animated = AnimatedObj.Get();
    engine::Transform* rotate = RotateObj.Get();
    engine::SkinnedMeshRenderer* skin = AnimatedSkinnedMeshRenderer.Get();
    // Down and Rotate are shown or hidden through the parent of their transform, Blend through the
    // mesh's own object.
    auto show = [&](bool down, bool blend, bool rot) {
        SetParentActive(animated, down);
        SetParentActive(rotate, rot);
        if (skin) skin->GetSceneObject()->SetActive(blend);
    };
    switch (CurrentAnimType) {
    case AnimType::Down:
        show(true, false, false);
        break;
    case AnimType::Blend:
        show(false, true, false);
        break;
    case AnimType::Rotate:
        show(false, false, true);
        break;
    }
    // Comes before StopMovement, which writes defaultPos back. Later enables keep the first
    // reading, so a half-pressed pose is not taken for the rest position.
    if (!isInitialized) Initialize();
    StopMovement();
}

void ActivaterButton::OnDisable() {
    StopMovement();
}

void ActivaterButton::Update() {
    if (!EditorMode::IsActive()) return;
    if (UpdateEditorHelper()) return;
    // Nothing bound any more: the editor removed the last binding.
    if (TrackLinks::RemoveButton) TrackLinks::RemoveButton(this);
    engine::Object::Destroy(GetSceneObject());
}

} // namespace StudioZorvik
