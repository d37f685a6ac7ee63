#pragma once
// The simulation behind the physics components: bodies, collider shapes, the layer matrix,
// stepping, queries and the contact and trigger pairs of each step. Knows nothing of scene
// objects: colliders and bodies are ids, each collider carries an opaque user pointer.
// The Bullet objects stay inside the .cpp.

#include "engine/core/Math.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <vector>

namespace engine {

class PhysicsWorld {
public:
    using Id = int;
    static constexpr Id kNone = -1;

    struct BodyDesc {
        PhysicsPose pose;
        float mass = 1.0f;
        bool kinematic = false;
        bool useGravity = true;
        float drag = 0.0f;
        float angularDrag = 0.05f;
        RigidbodyConstraints constraints = RigidbodyConstraints::None;
    };

    struct ColliderDesc {
        ShapeDesc shape;
        int layer = 0;
        bool trigger = false;
        MaterialDesc material;
        void* user = nullptr;
        /// The body the collider moves with, or kNone for a collider fixed in the world.
        Id body = kNone;
        /// The world pose of the collider's object, or its pose relative to the body when attached.
        PhysicsPose pose;
    };

    /// A contact of a collision pair, seen from collider `a` of its event.
    struct Contact {
        Vector3 point;
        Vector3 normal; // points from b towards a
        float separation = 0.0f;
        float impulse = 0.0f;
    };

    enum class Phase { Enter, Stay, Exit };

    /// One event per pair and step; a < b.
    struct Event {
        Phase phase = Phase::Enter;
        bool trigger = false;
        Id a = kNone;
        Id b = kNone;
        std::vector<Contact> contacts; // collisions only, empty on exit
        Vector3 relativeVelocity;      // velocity of b's body minus a's
        Vector3 impulse;               // total impulse on a
    };

    struct Hit {
        Id collider = kNone;
        Vector3 point;
        Vector3 normal;
        float distance = 0.0f;
    };

    enum class JointKind { Fixed, Hinge, Character };

    struct JointDesc {
        JointKind kind = JointKind::Character;
        Id bodyA = kNone;
        Id bodyB = kNone;      // kNone: fixed to the world
        Vector3 anchor;        // in body A's space
        Vector3 axis{1, 0, 0}; // twist or hinge axis, in body A's space
        Vector3 swingAxis{0, 1, 0};
        float lowTwistLimit = -20.0f; // degrees
        float highTwistLimit = 70.0f;
        float swing1Limit = 40.0f;
        float swing2Limit = 40.0f;
        bool useLimits = true;   // hinge
        float minLimit = -90.0f; // hinge, degrees
        float maxLimit = 90.0f;
        bool enableCollision = false;
    };

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- world settings ---
    Vector3 Gravity() const;
    void SetGravity(Vector3 g);
    const LayerCollisionMatrix& Layers() const;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool on);

    // --- bodies ---
    Id AddBody(const BodyDesc& desc);
    /// Colliders still attached stay in the world, fixed where they are.
    void RemoveBody(Id body);
    bool IsBody(Id body) const;
    PhysicsPose BodyPose(Id body) const;
    /// Teleports: no sweep, kinematic bodies get no velocity from it.
    void SetBodyPose(Id body, const PhysicsPose& pose);
    /// Moves the body to this pose during the next step (kinematic bodies push what they meet).
    void MoveBody(Id body, const PhysicsPose& target);
    void MoveBodyPosition(Id body, Vector3 target);
    void MoveBodyRotation(Id body, Quaternion target);
    Vector3 Velocity(Id body) const;
    void SetVelocity(Id body, Vector3 v);
    Vector3 AngularVelocity(Id body) const; // radians per second
    void SetAngularVelocity(Id body, Vector3 w);
    float Mass(Id body) const;
    void SetMass(Id body, float mass);
    bool IsKinematic(Id body) const;
    void SetKinematic(Id body, bool kinematic);
    bool UsesGravity(Id body) const;
    void SetUseGravity(Id body, bool on);
    float Drag(Id body) const;
    void SetDrag(Id body, float drag);
    float AngularDrag(Id body) const;
    void SetAngularDrag(Id body, float drag);
    RigidbodyConstraints Constraints(Id body) const;
    void SetConstraints(Id body, RigidbodyConstraints c);
    void AddForce(Id body, Vector3 force, ForceMode mode);
    void AddTorque(Id body, Vector3 torque, ForceMode mode);
    void AddForceAtPosition(Id body, Vector3 force, Vector3 position, ForceMode mode);

    // --- colliders ---
    Id AddCollider(const ColliderDesc& desc);
    void RemoveCollider(Id collider);
    /// Takes the collider out of the simulation (no contacts, no query hits, its pairs end silently)
    /// but keeps it, shape and collision object included, for EnableCollider. Its setters still take
    /// values while it is out.
    void DisableCollider(Id collider);
    /// Brings a disabled collider back with this description; only what differs is rebuilt. A collider
    /// disabled and enabled again before the next step, unchanged, simply stays: its pairs go on.
    /// False when the id is gone (then add the collider anew).
    bool EnableCollider(Id collider, const ColliderDesc& desc);
    bool IsColliderEnabled(Id collider) const;
    /// True while the collider exists, enabled or not.
    bool IsCollider(Id collider) const;
    void* ColliderUser(Id collider) const;
    Id ColliderBody(Id collider) const;
    void SetColliderShape(Id collider, const ShapeDesc& shape);
    /// World pose for a fixed collider, pose relative to the body for an attached one.
    void SetColliderPose(Id collider, const PhysicsPose& pose);
    /// Moves the collider to a body (or to kNone: fixed at the given world pose).
    void AttachCollider(Id collider, Id body, const PhysicsPose& pose);
    int ColliderLayer(Id collider) const;
    void SetColliderLayer(Id collider, int layer);
    bool IsTrigger(Id collider) const;
    void SetTrigger(Id collider, bool trigger);
    void SetColliderMaterial(Id collider, const MaterialDesc& material);
    /// World bounds of the collider's shape.
    Bounds ColliderBounds(Id collider) const;

    // --- joints ---
    Id AddJoint(const JointDesc& desc);
    void RemoveJoint(Id joint);
    bool IsJoint(Id joint) const;

    // --- stepping ---
    void Step(float dt);
    /// The pair events of the last step, in a fixed order (by pair, exits of a changed kind first).
    int EventCount() const;
    const Event& EventAt(int index) const;

    // --- queries (distances along normalised directions; results sorted by distance) ---
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, Hit* hit) const;
    void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers, std::vector<Hit>& hits) const;
    /// A sphere swept along a line. Colliders it starts inside are hits at distance 0.
    /// Writes at most `capacity` hits, the nearest ones; returns how many it wrote.
    int SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                   QueryTriggerInteraction triggers, Hit* hits, int capacity) const;
    int BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, Quaternion orientation,
                float maxDistance, int layerMask, QueryTriggerInteraction triggers, Hit* hits,
                int capacity) const;
    /// Colliders touching the sphere or box; writes at most `capacity` ids (in id order).
    int OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers,
                      Id* results, int capacity) const;
    int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                   QueryTriggerInteraction triggers, Id* results, int capacity) const;

    /// Colliders in the simulation (disabled ones not counted).
    int ColliderCount() const;
    int BodyCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
