#pragma once
// Spring-bone pieces for secondary motion (hair): the shared parameter set, sphere colliders and
// effectors the bones are kept out of, a chain description, and the per-bone simulation state.
// SpringManager (the component) runs the chains; see SpringManager.h.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimationCurve.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Transform;

/// A parameter set several spring components share; swapping the pointer on a component swaps all its
/// behaviour at once (fever, rails, revive), and setting the old pointer back restores it.
struct SpringParameters {
    std::string name;
    /// Pull back toward the animated pose, as the fraction of the gap closed per 1/60 s (0..1).
    float stiffness = 0.1f;
    /// A bone's velocity relative to its chain's root lost per 1/60 s (0..1). A long chain with little
    /// drag (0.1) never settles: it flutters, then whips round.
    float drag = 0.3f;
    /// Acceleration in world units per second squared.
    Vector3 gravity{0, -9.81f, 0};
    /// Collision radius of each bone.
    float radius = 0.05f;
};

/// A sphere the spring bones stay out of, or, with a size, a box (a road or a ledge the hair lies on).
class SpringCollider : public Component {
public:
    SpringCollider() = default;
    SpringCollider(const SpringCollider&) = default;
    explicit SpringCollider(float radius, Vector3 center = Vector3::Zero())
        : radius_(radius), center_(center) {}

    float Radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r < 0 ? 0 : r; }
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 c) {
        center_ = c;
        boundAt_ = 0; // the kept bound was worked out from the old centre
    }
    /// The box's size in the object's space about the centre; zero (the default) makes a sphere.
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 s) {
        size_ = {s.x < 0 ? 0 : s.x, s.y < 0 ? 0 : s.y, s.z < 0 ? 0 : s.z};
        boundAt_ = 0;
    }
    bool IsBox() const { return size_.x > 0 && size_.y > 0 && size_.z > 0; }
    /// Moves a bone of that radius at `position` (world space) out of the shape, by at most `maxPush`:
    /// a sphere pushes away from its centre, a box across its nearest face. False when it was outside.
    bool PushOut(Vector3& position, float boneRadius, float maxPush) const;
    /// The sphere in world space (radius scaled by the largest axis of the lossy scale).
    Vector3 WorldCenter() const;
    float WorldRadius() const;

private:
    /// A box's centre in the world and a radius no point of it (grown by `boneRadius`) lies beyond,
    /// kept until the box's world stamp moves: most bones are far from most boxes, and this look
    /// spares them the trip into the box's space.
    bool SurelyOutsideBox(Vector3 position, float boneRadius) const;

    float radius_ = 0.5f;
    Vector3 center_;
    Vector3 size_;
    mutable std::uint64_t boundAt_ = 0;
    mutable Vector3 boundCentre_;
    mutable float boundScale_ = 0; // the largest stretch of any length by the world pose
    // The reach for the bone radius last asked about, with the same bound.
    mutable float reachRadius_ = -1;
    mutable float reach_ = 0;
};

/// A sphere that pushes bones of chains with effector reaction on; its radius is meant to change while
/// running (a hand brushing the hair).
class SpringEffector : public SpringCollider {
public:
    SpringEffector() = default;
    SpringEffector(const SpringEffector&) = default;
    explicit SpringEffector(float radius) : SpringCollider(radius) {}
};

/// One chain: every descendant of `root` (depth first) is simulated; `root` itself follows its parent.
struct SpringChain {
    Transform* root = nullptr;
    /// Blend toward the animated pose along the chain (0 root .. 1 tail): 0 fully simulated, 1 animated.
    AnimationCurve animationBlend = AnimationCurve::Constant(0, 1, 0);
    /// The most acceleration of the root (world units per second squared) the bones feel: a sharper
    /// change of the root's speed (a run's start or a ramp, full speed in a step) is felt at this rate
    /// over the steps that follow. The default feels it all at once.
    float maxFeltAcceleration = Mathf::Infinity;
    /// How firmly each bone keeps its rest length (1 rigid).
    AnimationCurve lengthStiffness = AnimationCurve::Constant(0, 1, 1);
    /// Multiplier of the parameter set's stiffness along the chain.
    AnimationCurve poseStiffness = AnimationCurve::Linear(0, 1, 1, 0.5f);
    /// Collide with the component's collider list.
    bool engineCollision = true;
    /// React to the component's effectors.
    bool effectorReaction = false;
    /// Bones (and their descendants) left out of the simulation.
    std::vector<Transform*> excluded;
};

/// The simulation state of one bone.
struct SpringBone {
    Ref<Transform> transform;
    Ref<Transform> parent;
    int parentIndex = -1;    // index of the parent's own SpringBone in the chain, -1 for the chain root
    bool firstChild = false; // aims its parent
    float along = 0;         // 0 at the root .. 1 at the tail
    Vector3 restLocalPosition;
    Vector3 position;
    Vector3 previous;
    // Held by a first child for its parent: the parent's posed local rotation and the one last written.
    Quaternion pose;
    Quaternion written;
    bool hasWritten = false;
};

} // namespace engine
