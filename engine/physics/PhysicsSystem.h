#pragma once
// Runs the physics world inside an engine: each fixed step it brings the world up to date with the
// scene (bodies and colliders follow their transforms when the game moved them), steps it, writes
// the bodies back to their transforms and, after the components' FixedUpdate, calls the trigger and
// collision callbacks of the step. Colliders, bodies and joints register themselves while they are
// active and enabled.

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Joint;

class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    /// The current engine's physics system, or null when it has none yet.
    static PhysicsSystem* Find();
    /// The current engine's physics system, made on first use (null without an engine).
    static PhysicsSystem* Get();

    PhysicsWorld& World() { return world_; }
    const PhysicsWorld& World() const { return world_; }

    int Order() const override { return -100; }
    void OnFixedStep(float dt) override;
    void OnAfterFixedStep() override;
    void OnComponentDestroyed(Component* component) override;

    /// The collider behind a world id (null when gone).
    Collider* ColliderOf(PhysicsWorld::Id id) const;

    // Called by the components.
    void Register(Collider* collider);
    /// Out of the simulation; the world keeps its shape for a later Register.
    void Unregister(Collider* collider);
    /// Gone for good (the collider is destroyed): its world record goes too.
    void Release(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);
    void Register(Joint* joint);
    void Unregister(Joint* joint);
    void ShapeChanged(Collider* collider);
    void MaterialChanged(Collider* collider);

    /// Buffers the query facade reuses, so that its NonAlloc calls allocate nothing once warm.
    std::vector<PhysicsWorld::Hit>& HitScratch() { return hitScratch_; }
    std::vector<PhysicsWorld::Id>& IdScratch() { return idScratch_; }

    int ColliderCount() const { return static_cast<int>(colliders_.size()); }
    int BodyCount() const { return static_cast<int>(bodies_.size()); }

private:
    struct Pending {
        PhysicsWorld::Phase phase = PhysicsWorld::Phase::Enter;
        bool trigger = false;
        Ref<Collider> a;
        Ref<Collider> b;
        std::vector<PhysicsWorld::Contact> contacts;
        Vector3 relativeVelocity;
        Vector3 impulse;
    };

    Rigidbody* FindBodyFor(const Collider* collider) const;
    void Attach(Collider* collider, Rigidbody* body);
    ShapeDesc ScaledShape(const Collider* collider) const;
    PhysicsPose PoseIn(const Collider* collider, const Rigidbody* body) const;
    void ReattachBelow(Rigidbody* body);
    void SyncBeforeStep();
    void SyncJoints();
    void WriteBack();
    void CollectEvents();
    void Deliver(const Pending& event);
    void SendTo(Collider* self, Collider* other, const Pending& event, bool selfIsA);
    void Call(Component* c, Collider* self, Collider* other, const Pending& event);

    PhysicsWorld world_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> parked_; // disabled colliders whose world records are kept
    std::vector<Rigidbody*> bodies_;
    std::vector<Joint*> joints_;
    std::vector<Pending> pending_;
    int pendingCount_ = 0;
    bool delivering_ = false;
    Collision collision_;                   // reused for each collision callback
    std::vector<Ref<Component>> receivers_; // reused for each delivery
    std::vector<PhysicsWorld::Hit> hitScratch_;
    std::vector<PhysicsWorld::Id> idScratch_;
};

} // namespace engine
