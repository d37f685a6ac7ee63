#pragma once
// CharacterRagdollController: the body's ragdoll. Collected once when added; switched on at a failure
// (colliders on, bodies dynamic, animator off) and off again with the default pose restored. A body with
// no ragdoll bodies of its own (the placeholder character) falls over as a whole instead: it tips back
// about its feet, so that a hit reads at a glance.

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
    /// Degrees the body tips back when it falls over as a whole, and how long the fall takes.
    static constexpr float ToppleAngle = -80.0f;
    static constexpr float ToppleTime = 0.45f;

    void Activate();
    /// The body that falls over as a whole: the child carrying the animator (null when none).
    engine::Transform* ToppleBody() const;
    void AddForceToRagdoll(engine::Vector3 direction, float force);

    void Awake() override;

private:
    std::string ToppleTweenId() const;
    bool collected_ = false;
    // The body that fell over and its pose before the fall, put back when the ragdoll is switched off.
    engine::Ref<engine::Transform> toppled_;
    engine::Vector3 toppledFrom_;
};

} // namespace StudioZorvik
