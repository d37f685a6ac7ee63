/*
 * Builds a fresh list of a scene's root objects from its root transforms, in the same order.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> result;
    result.reserve(roots_.size());
    for (Transform* t : roots_)
        result.push_back(t->GetSceneObject());
    return result;
}

} // namespace engine
