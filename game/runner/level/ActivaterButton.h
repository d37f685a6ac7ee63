#pragma once
// ActivaterButton: the floor button of one or more motion objects. The runner's touch presses it once
// (it stays pressed until it is reset), plays the press of its style and toggles every bound object.
// The builder makes one button per button id and binds every object that names that id.

#include "game/framework/ZorvikAction.h"
#include "game/runner/level/CapturedData.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimationCurve.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <vector>

namespace engine {
class Collider;
class LineRenderer;
class SceneObject;
class SkinnedMeshRenderer;
class Transform;
} // namespace engine

namespace StudioZorvik {

class MotionObjectBase;

enum class AnimType { Down = 0, Blend = 1, Rotate = 2 };

class ActivaterButton : public engine::Component {
public:
    static constexpr float BlendStep = 0.02f;

    /// Raised at every press.
    static inline ZorvikAction<> OnActivaterButtonPushed;

    int ButtonID = 0;
    engine::Ref<engine::Transform> AnimatedObj;
    engine::Ref<engine::SkinnedMeshRenderer> AnimatedSkinnedMeshRenderer;
    engine::Ref<engine::Transform> RotateObj;
    engine::Ref<engine::Collider> Collider;
    engine::Vector3 defaultPos;
    bool isInitialized = false;
    float PushedDownLocalY = 0;
    float DownDuration = 0.2f;
    float BlendDownDuration = 0.2f;
    float RotateDownDuration = 0.2f;
    engine::Ref<engine::LineRenderer> EditorHelper;
    std::vector<MotionObjectBase*> BindedObjects;
    engine::RoutineHandle animateRoutine;
    engine::Vector3 StartEuler, EndEuler;
    engine::Vector3 StartLocal, EndLocal;
    engine::Ref<engine::SceneObject> Particles;
    AnimType CurrentAnimType = AnimType::Down;
    engine::AnimationCurve ActivateAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);

    void Initialize();
    void SetData(const ButtonActivatorData& data);
    ButtonActivatorData GetData() const;
    /// Appends the object and re-arms the button.
    void AddBinded(MotionObjectBase* motionObject);
    void ClearBindeds() { BindedObjects.clear(); }
    /// The press: once until reset.
    void ButtonPushed();
    /// Re-arms the button: collider on, rest pose, effect shown.
    void StopMovement();
    /// Editor view: a line to every bound object. Returns false when nothing is bound any more.
    bool UpdateEditorHelper();

    /// The binding the builder does for a record's button block: the first button with the block's id
    /// in `buttons`, or a new one from `make` (bindings cleared, placed and scaled by the block, appended);
    /// then the object is bound to it. Returns the button, or none when `make` gave none.
    static ActivaterButton* Bind(std::vector<engine::Ref<ActivaterButton>>& buttons,
                                 const std::function<ActivaterButton*()>& make,
                                 const ButtonActivatorData& block, MotionObjectBase* motionObject);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine BlendRoutine();
};

} // namespace StudioZorvik
