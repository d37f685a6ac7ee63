/*
 * Takes the object and transform from the other collider, and gives null while no collider is set.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"

namespace engine {

SceneObject* Collision::GetSceneObject() const {
    return collider_ ? collider_->GetSceneObject() : nullptr;
}
Transform* Collision::GetTransform() const {
    return collider_ ? collider_->GetTransform() : nullptr;
}

} // namespace engine
