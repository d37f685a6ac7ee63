#pragma once
// The revive pose kept at a run end: head, head-follow and hair poses, the hair's spring parameter set
// and the player's rigid-body constraints to restore.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>

namespace engine {
class Transform;
struct SpringParameters;
} // namespace engine

namespace StudioZorvik {

struct SecondChanceInfo {
    engine::Ref<engine::Transform> headParent;
    engine::Vector3 headPos;
    engine::Vector3 headRot;
    engine::Vector3 headFollowObjectPos;
    engine::Vector3 headFollowObjectRot;
    std::shared_ptr<engine::SpringParameters> lastSpringAsset;
    engine::RigidbodyConstraints rbConstraints = engine::RigidbodyConstraints::None;
    engine::Vector3 hairPos;
    engine::Vector3 hairRot;
};

} // namespace StudioZorvik
