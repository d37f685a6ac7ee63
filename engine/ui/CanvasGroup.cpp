#include "engine/ui/CanvasGroup.h"

#include "engine/core/Transform.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::Resolve(const Transform* t) {
    Effect e;
    for (; t; t = t->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->GetSceneObject()->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            e.alpha *= g->alpha_;
            e.interactable = e.interactable && g->interactable_;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
            stop = stop || g->ignoreParentGroups_;
        }
        if (stop) break;
    }
    return e;
}

} // namespace engine
