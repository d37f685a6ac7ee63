#include "game/ui/ScaleAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace StudioZorvik {

void ScaleAnimation::Awake() {
    TakeScale();
}

// Taken once, also when a pop is asked for before the object was ever active: the pop-in itself sets
// the scale to 0 and must not take that as the scale to grow to.
void ScaleAnimation::TakeScale() {
    if (_scaleTaken) return;
    _scaleTaken = true;
    initialScale = GetTransform()->LocalScale();
}

void ScaleAnimation::SetInitialScale(engine::Vector3 scale) {
    _scaleTaken = true;
    initialScale = scale;
}

void ScaleAnimation::OnDestroy() {
    engine::Tween::KillTarget(GetTransform());
}

void ScaleAnimation::PlayAnimation(bool active) {
    TakeScale();
    engine::Transform* t = GetTransform();
    engine::SceneObject* object = GetSceneObject();
    engine::Tween::KillTarget(t);
    if (active) {
        t->SetLocalScale({0, 0, 0});
        object->SetActive(true);
        engine::TransformTweens::Scale(t, initialScale, 0.25f)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(engine::TweenClock::PhysicsStep, true)
            .SetTarget(t);
        return;
    }
    engine::Ref<engine::SceneObject> ref(object);
    engine::TransformTweens::Scale(t, engine::Vector3{0, 0, 0}, 0.25f)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetTarget(t)
        .OnComplete([ref] {
            if (ref) ref->SetActive(false);
        });
}

} // namespace StudioZorvik
