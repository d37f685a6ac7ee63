#pragma once
// CharacterRagdollController: the body's ragdoll. Collected once when added; switched on at a failure
// (colliders on, bodies dynamic, animator off) and off again with the default pose restored.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Collider;
class Rigidbody;
class Transform;
} // namespace engine

namespace StudioZorvik {

class CharacterRagdollController : public engine::Component {
public:
    std::vector<engine::Ref<engine::Collider>> colliders;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    std::vector<engine::Ref<engine::Transform>> transforms;
    std::string ragdollMaterialPath;
    std::vector<engine::Vector3> defaultLocalPosses;
    std::vector<engine::Vector3> defaultLocalEulers;
    bool IsActive = false;

    void SetActiveRagdoll(bool active, bool setDefaults);
    void Activate() { SetActiveRagdoll(true, false); }
    void AddForceToRagdoll(engine::Vector3 direction, float force);

    void Awake() override;

private:
    bool collected_ = false;
};

} // namespace StudioZorvik
