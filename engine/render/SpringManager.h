#pragma once
// SpringManager: the spring-bone component. Runs its chains with a simple verlet step on each physics
// step (SpringBoneSystem calls Step): each bone is pulled toward where the animated pose puts it, drags
// (against the motion of its chain's root, so a running head carries its hair along instead of the air
// blowing it flat), feels the root's change of speed (up to the chain's most felt acceleration), falls
// with gravity, is pushed out of the colliders (and effectors), keeps its length to its parent, and its
// parent is turned to point at it. Disabled, it does nothing; enabled again, it starts from the
// current pose.

#include "engine/core/Component.h"
#include "engine/render/ChainPose.h"
#include "engine/render/SpringBone.h"

#include <memory>
#include <vector>

namespace engine {

class SpringManager : public Component {
public:
    SpringManager() = default;
    SpringManager(const SpringManager& other);

    const std::vector<SpringChain>& Chains() const { return chains_; }
    void SetChains(std::vector<SpringChain> chains);
    void AddChain(SpringChain chain);
    void ClearChains();
    /// Captures the bones again (after the hierarchy under a chain changed).
    void RebuildChains();
    const std::vector<std::vector<SpringBone>>& Bones() const { return bones_; }

    /// Null means the built-in defaults.
    const std::shared_ptr<SpringParameters>& SharedParameters() const { return parameters_; }
    void SetSharedParameters(std::shared_ptr<SpringParameters> parameters) {
        parameters_ = std::move(parameters);
    }

    std::vector<SpringCollider*> Colliders() const;
    void SetColliders(const std::vector<SpringCollider*>& colliders);
    void AddCollider(SpringCollider* collider);
    std::vector<SpringEffector*> Effectors() const;
    void SetEffectors(const std::vector<SpringEffector*>& effectors);

    /// How far a collision may push a bone per second (0: no limit).
    float CollisionResolutionSpeedLimit() const { return collisionSpeedLimit_; }
    void SetCollisionResolutionSpeedLimit(float speed) { collisionSpeedLimit_ = speed < 0 ? 0 : speed; }

    /// One simulation step of dt seconds.
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Build();
    void ResetToPose();

    std::vector<SpringChain> chains_;
    std::vector<std::vector<SpringBone>> bones_;
    std::vector<Ref<SpringCollider>> colliders_;
    std::vector<Ref<SpringEffector>> effectors_;
    std::shared_ptr<SpringParameters> parameters_;
    float collisionSpeedLimit_ = 0;
    bool built_ = false;
    std::vector<ChainPose> poses_; // world poses down a chain, reused by every step
    // Each chain root's world position at the last step, how far it moved in that step, and the motion
    // its bones have felt it take (which follows its motion at most the chain's most felt acceleration
    // a step); the steps seen since the chain was captured, reset or placed, up to 2.
    struct RootMotion {
        Vector3 at, moved, felt;
        int steps = 0;
    };
    std::vector<RootMotion> rootMotion_;
};

} // namespace engine
