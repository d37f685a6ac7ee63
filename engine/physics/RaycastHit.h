#pragma once
// One result of a ray, sphere or box cast.

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;

    /// The collider's body, or null.
    Rigidbody* GetRigidbody() const;
    /// The hit collider's object and transform (null for an empty record).
    SceneObject* GetSceneObject() const;
    Transform* GetTransform() const;
};

} // namespace engine
