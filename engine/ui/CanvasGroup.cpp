/*
 * Walks from a transform up to the root, folding every enabled group into one combined effect, and
 * gathers the counters that let a caller keep an earlier interactable answer while the key stays
 * equal.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::Resolve(const Transform* t) {
    Effect e;
    for (; t; t = t->Parent()) {
        bool stop = false;
        const SceneObject* object = t->GetSceneObject();
        for (int i = 0; i < object->ComponentCount(); ++i) {
            auto* g = dynamic_cast<CanvasGroup*>(object->ComponentAt(i));
            if (g == nullptr || !g->Enabled()) continue;
            e.alpha *= g->alpha_;
            e.interactable = e.interactable && g->interactable_;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
            // Read only after the object's last component, so several groups on one object all
            // count before the walk ends there.
            stop = stop || g->ignoreParentGroups_;
        }
        if (stop) break;
    }
    return e;
}

CanvasGroup::Key CanvasGroup::KeyNow() {
    const Engine* e = Engine::Current();
    return {Transform::ParentClock(), SceneObject::StateClock(), settingsClock_, e ? e->LastInstanceId() : -1,
            e};
}

} // namespace engine
