#pragma once
// RailsController: an overhead rail the runner hangs from by its hair. The hair splits into two bunches
// up to a sliding holder, the runner hangs 5.5 below it and the finger steers the holder sideways while
// it travels forward at the running speed. Leaving the rail's zone drops the runner, who runs on. The
// rail is ready again whenever it is enabled (a pooled rail placed in a later level works).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <vector>

namespace engine {
class Camera;
class Collider;
class Rigidbody;
class SceneObject;
class Transform;
struct SpringParameters;
} // namespace engine

namespace StudioZorvik {

class HairController;

class RailsController : public engine::Component {
public:
    static constexpr float HangDepth = -5.5f;
    static constexpr float AttachTime = 0.5f;
    static constexpr int RightBunchStrands = 5;
    static constexpr float BoneScale = 1.8f;
    static constexpr float MinColliderX = 0.5f;
    static constexpr float MaxColliderX = 10.0f;
    static constexpr float VelocityFollow = 0.5f;
    static constexpr float TiltDrop = 20.0f;

    engine::Ref<engine::SceneObject> collidersParent;
    engine::Ref<engine::SceneObject> playerPoint;
    engine::Ref<engine::SceneObject> endPoint;
    float sensitivity = 1;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::SceneObject> leftCollider, rightCollider;
    bool playerAttached = false;
    bool hold = false;
    engine::Vector3 firstPos, mousePos, diff;
    engine::Ref<engine::Camera> ortho;
    engine::Ref<engine::Rigidbody> colliderParentRB;
    float forwardSpeed = 0;
    std::shared_ptr<engine::SpringParameters> lastBoingParams;
    engine::RigidbodyConstraints rbConsts = engine::RigidbodyConstraints::None;
    std::vector<engine::Ref<engine::SceneObject>> hairs;

    /// x scale of a bunch's collider for the bunch's largest last-bone index.
    static float ColliderWidth(int lastBoneIndex);

    void PlayerAttach();
    void PlayerDeattach();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    bool attaching_ = false;
    bool used_ = false;
    engine::Transform* holderParent_ = nullptr;
    engine::Vector3 holderLocalPosition_;
    engine::Quaternion holderLocalRotation_;
};

} // namespace StudioZorvik
