/*
 * Keeps the scene's colliders, bodies and joints matched with their records in the physics world.
 * Components register when they join the simulation and then carry a world id and their index in
 * one of the system's lists. A fixed step pushes transform changes into the world, sets up changed
 * joints, steps, writes body poses back and copies the contact events. The callbacks run
 * separately, in OnAfterFixedStep, so game code never runs in the middle of the world's step.
 * Destroyed components have to be reported, because the lists hold plain pointers.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

namespace {

// The item stores its own index, so it can later be found and removed without a search.
template <class T> void AddTo(std::vector<T*>& list, T* item, int& index) {
    index = static_cast<int>(list.size());
    list.push_back(item);
}

// A collider has one index for two lists, so a number in range is not enough: index 2 may be valid
// in both. Comparing the entry itself tells which list holds the item.
template <class T> bool IsListed(const std::vector<T*>& list, const T* item, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) && list[index] == item;
}

/// Swap-removal; `slot` gives an item's place in the list.
template <class T, class Slot> void RemoveFrom(std::vector<T*>& list, T* item, Slot slot) {
    int& index = slot(item);
    if (index < 0 || index >= static_cast<int>(list.size()) || list[index] != item) return;
    T* last = list.back();
    list[index] = last;
    // Removing A from [A, B, C] moves C to slot 0 and changes its index from 2 to 0, leaving [C,
    // B]. When the item is itself the last one, this writes its old index back, so the -1 has to
    // come after it. List order is not preserved.
    slot(last) = index;
    list.pop_back();
    index = -1;
}

PhysicsPose PoseOf(const Transform* t) {
    return {t->Position(), t->Rotation()};
}

bool SamePose(const PhysicsPose& a, const PhysicsPose& b) {
    // An exact comparison on purpose of use: it answers whether a pose was touched at all, not
    // whether two poses are close.
    return a.position == b.position && a.rotation == b.rotation;
}

// Expresses the child's world pose in the parent's frame, leaving scale out. With an unrotated
// parent at x = 5 and a child at x = 7 the position is x = 2. Normalizing keeps rounding in the
// product from leaving a rotation of the wrong length.
PhysicsPose Relative(const PhysicsPose& parent, const PhysicsPose& child) {
    Quaternion inv = Quaternion::Inverse(parent.rotation);
    return {inv * (child.position - parent.position), (inv * child.rotation).Normalized()};
}

// Without a material the defaults of MaterialDesc stand.
MaterialDesc MaterialOf(const Collider* c) {
    MaterialDesc m;
    if (const auto& pm = c->SharedMaterial()) {
        m.dynamicFriction = pm->DynamicFriction();
        m.staticFriction = pm->StaticFriction();
        m.bounciness = pm->Bounciness();
    }
    return m;
}

} // namespace

PhysicsSystem::PhysicsSystem() = default;

PhysicsSystem::~PhysicsSystem() {
    // Components that outlive the system (they should not) must not reach back into it.
    for (auto* list : {&colliders_, &parked_}) {
        // Parked colliders are reset as well, since they still hold a world id.
        for (Collider* c : *list) {
            c->id_ = -1;
            c->inSimulation_ = false;
            c->attached_ = nullptr;
            c->registryIndex_ = -1;
        }
    }
    for (Rigidbody* b : bodies_) {
        b->id_ = -1;
        b->registryIndex_ = -1;
    }
    for (Joint* j : joints_) {
        j->id_ = -1;
        j->registryIndex_ = -1;
    }
}

// Null without a current engine. Joints use this lookup when they are disabled or destroyed, where
// null means there is nothing left to leave.
PhysicsSystem* PhysicsSystem::Find() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<PhysicsSystem>() : nullptr;
}

PhysicsSystem* PhysicsSystem::Get() {
    Engine* engine = Engine::Current();
    return engine ? engine->System<PhysicsSystem>() : nullptr;
}

Collider* PhysicsSystem::ColliderOf(PhysicsWorld::Id id) const {
    // The cast relies on Register having stored the Collider pointer itself as the record's user
    // value.
    return static_cast<Collider*>(world_.ColliderUser(id));
}

// --- registration ---

Rigidbody* PhysicsSystem::FindBodyFor(const Collider* collider) const {
    // Bodies are few and colliders many: look for the objects that carry one before looking through
    // an object's components.
    if (bodies_.empty()) return nullptr;
    // Starts at the collider's own object and climbs, so the nearest body wins.
    for (Transform* t = collider->GetTransform(); t; t = t->Parent()) {
        SceneObject* object = t->GetSceneObject();
        bool carriesOne = false;
        for (const Rigidbody* rb : bodies_)
            carriesOne = carriesOne || rb->GetSceneObject() == object;
        if (!carriesOne) continue;
        for (int i = 0; i < object->ComponentCount(); ++i) {
            auto* rb = dynamic_cast<Rigidbody*>(object->ComponentAt(i));
            // A body that is leaving the simulation is passed over and the climb goes on, which is
            // how its colliders find the next body up.
            if (rb && rb->InSimulation()) return rb;
        }
    }
    return nullptr;
}

// Uses the scale stored in the collider and not the transform's current one, so scale_ must be
// updated before this is called.
ShapeDesc PhysicsSystem::ScaledShape(const Collider* collider) const {
    ShapeDesc shape = collider->Shape();
    shape.scale = collider->scale_;
    return shape;
}

// The result depends on the body: a world pose without one, the default pose on the body's own
// object, otherwise the pose relative to the body. It must be paired with the same body when sent
// to the world.
PhysicsPose PhysicsSystem::PoseIn(const Collider* collider, const Rigidbody* body) const {
    if (!body) return PoseOf(collider->GetTransform());
    if (body->GetSceneObject() == collider->GetSceneObject()) return {};
    return Relative(PoseOf(body->GetTransform()), PoseOf(collider->GetTransform()));
}

void PhysicsSystem::Register(Collider* collider) {
    if (collider->InSimulation()) return;
    Rigidbody* body = FindBodyFor(collider);
    collider->attached_ = body;
    collider->scale_ = collider->GetTransform()->LossyScale();
    collider->layer_ = collider->GetSceneObject()->Layer();
    collider->pose_ = PoseIn(collider, body);
    // Forgets the last stamp seen, so the next sync compares pose and scale again.
    collider->syncedAt_ = 0;

    PhysicsWorld::ColliderDesc desc;
    desc.shape = ScaledShape(collider);
    desc.layer = collider->layer_;
    desc.trigger = collider->IsTrigger();
    desc.material = MaterialOf(collider);
    desc.user = collider;
    desc.body = body ? body->id_ : PhysicsWorld::kNone;
    desc.pose = collider->pose_;
    // A collider coming back reuses its world record: only what changed is rebuilt.
    if (IsListed(parked_, collider, collider->registryIndex_)) {
        RemoveFrom(parked_, collider, [](Collider* c) -> int& { return c->registryIndex_; });
        // When the world cannot bring the old record back, a new one is added and the old id is
        // replaced.
        if (!world_.EnableCollider(collider->id_, desc)) collider->id_ = world_.AddCollider(desc);
    } else {
        collider->id_ = world_.AddCollider(desc);
    }
    collider->inSimulation_ = true;
    AddTo(colliders_, collider, collider->registryIndex_);
}

// Takes the collider out of the simulation but keeps its id and world record on the parked list.
// Register can then reuse them; Release is what ends them.
void PhysicsSystem::Unregister(Collider* collider) {
    if (!collider->InSimulation() || !IsListed(colliders_, collider, collider->registryIndex_)) return;
    world_.DisableCollider(collider->id_);
    collider->inSimulation_ = false;
    collider->attached_ = nullptr;
    RemoveFrom(colliders_, collider, [](Collider* c) -> int& { return c->registryIndex_; });
    AddTo(parked_, collider, collider->registryIndex_);
}

// Final removal, for a collider that is being destroyed. It may be active or parked, and both
// cases must drop the world record, whose user value points at the collider.
void PhysicsSystem::Release(Collider* collider) {
    auto slot = [](Collider* c) -> int& { return c->registryIndex_; };
    if (IsListed(colliders_, collider, collider->registryIndex_))
        RemoveFrom(colliders_, collider, slot);
    else if (IsListed(parked_, collider, collider->registryIndex_))
        RemoveFrom(parked_, collider, slot);
    else
        return; // not ours
    world_.RemoveCollider(collider->id_);
    collider->id_ = -1;
    collider->inSimulation_ = false;
    collider->attached_ = nullptr;
}

// Changes body and pose together, because the pose means something else under another body. A
// collider at x = 7 has pose 7 while fixed, and 2 once attached to an unrotated body at x = 5.
void PhysicsSystem::Attach(Collider* collider, Rigidbody* body) {
    collider->attached_ = body;
    collider->pose_ = PoseIn(collider, body);
    collider->syncedAt_ = 0;
    world_.AttachCollider(collider->id_, body ? body->id_ : PhysicsWorld::kNone, collider->pose_);
}

void PhysicsSystem::ReattachBelow(Rigidbody* body) {
    for (Collider* c : body->GetSceneObject()->GetComponentsInChildren<Collider>()) {
        if (!c->InSimulation()) continue;
        Rigidbody* owner = FindBodyFor(c);
        // Colliders that have a nearer body of their own keep it, and nothing is sent to the world
        // for them.
        if (owner != c->attached_) Attach(c, owner);
    }
}

void PhysicsSystem::Register(Rigidbody* body) {
    if (body->InSimulation()) return;
    PhysicsWorld::BodyDesc desc;
    desc.pose = PoseOf(body->GetTransform());
    desc.mass = body->desc_.mass;
    desc.kinematic = body->desc_.kinematic;
    desc.useGravity = body->desc_.useGravity;
    desc.drag = body->desc_.drag;
    desc.angularDrag = body->desc_.angularDrag;
    desc.constraints = body->desc_.constraints;
    body->id_ = world_.AddBody(desc);
    // Counts as already written, so the next sync does not mistake the starting pose for a move.
    body->written_ = desc.pose;
    // Restores the velocities saved by Unregister, so a body that was switched off and on again
    // continues its motion.
    world_.SetVelocity(body->id_, body->velocity_);
    world_.SetAngularVelocity(body->id_, body->angularVelocity_);
    AddTo(bodies_, body, body->registryIndex_);
    // Must come last: FindBodyFor only sees bodies that are in the list and have an id.
    ReattachBelow(body);
}

void PhysicsSystem::Unregister(Rigidbody* body) {
    if (!body->InSimulation()) return;
    // Saved before the world record goes, since it cannot be read afterwards.
    body->velocity_ = world_.Velocity(body->id_);
    body->angularVelocity_ = world_.AngularVelocity(body->id_);
    PhysicsWorld::Id id = body->id_;
    body->id_ = -1; // no longer a candidate for its colliders
    // Each collider moves to the next body up, or becomes fixed in the world, before the body's
    // record is removed.
    for (Collider* c : std::vector<Collider*>(colliders_))
        if (c->attached_ == body) Attach(c, FindBodyFor(c));
    world_.RemoveBody(id);
    RemoveFrom(bodies_, body, [](Rigidbody* b) -> int& { return b->registryIndex_; });
    for (Joint* j : joints_)
        j->dirty_ = true; // joints of this body end with it
}

// Only queues the joint. SyncJoints creates it in the world at the next step, when both bodies may
// have registered, whatever order they were enabled in.
void PhysicsSystem::Register(Joint* joint) {
    if (joint->registryIndex_ >= 0) return;
    joint->dirty_ = true;
    AddTo(joints_, joint, joint->registryIndex_);
}

void PhysicsSystem::Unregister(Joint* joint) {
    if (joint->registryIndex_ < 0) return;
    if (joint->id_ >= 0) world_.RemoveJoint(joint->id_);
    joint->id_ = -1;
    RemoveFrom(joints_, joint, [](Joint* j) -> int& { return j->registryIndex_; });
}

void PhysicsSystem::ShapeChanged(Collider* collider) {
    // Outside the simulation nothing needs sending, as Register reads the shape afresh when the
    // collider comes back.
    if (collider->InSimulation()) world_.SetColliderShape(collider->id_, ScaledShape(collider));
}

void PhysicsSystem::MaterialChanged(Collider* collider) {
    if (collider->InSimulation()) world_.SetColliderMaterial(collider->id_, MaterialOf(collider));
}

void PhysicsSystem::OnComponentDestroyed(Component* component) {
    // Colliders are released rather than unregistered, so no parked entry is left pointing at a
    // destroyed object. The casts need the component's derived part to exist still, so this has to
    // be called before its destructor has run.
    if (auto* c = dynamic_cast<Collider*>(component))
        Release(c);
    else if (auto* b = dynamic_cast<Rigidbody*>(component))
        Unregister(b);
    else if (auto* j = dynamic_cast<Joint*>(component))
        Unregister(j);
}

// --- the step ---

void PhysicsSystem::SyncBeforeStep() {
    // Bodies the game moved through their transform jump there.
    for (Rigidbody* b : bodies_) {
        PhysicsPose now = PoseOf(b->GetTransform());
        // written_ is the pose the system last exchanged with the world; a difference means
        // something else moved the transform.
        if (SamePose(now, b->written_)) continue;
        world_.SetBodyPose(b->id_, now);
        b->written_ = now;
    }
    for (Collider* c : colliders_) {
        SceneObject* object = c->GetSceneObject();
        // Checked before the stamp, because the stamp test below can skip the rest of the loop.
        if (object->Layer() != c->layer_) {
            c->layer_ = object->Layer();
            world_.SetColliderLayer(c->id_, c->layer_);
        }
        // Nothing moved here or above (nor the body it rides on): the world is up to date.
        std::uint64_t stamp = c->GetTransform()->WorldStamp();
        const bool onOwnBody = c->attached_ && c->attached_->GetSceneObject() == object;
        // A relative pose depends on both transforms, so the later stamp counts. With 40 on the
        // collider and 55 on its body, 55 is stored, and the collider is skipped until one of them
        // goes beyond that.
        if (c->attached_ && !onOwnBody) stamp = std::max(stamp, c->attached_->GetTransform()->WorldStamp());
        if (stamp == c->syncedAt_) continue;
        c->syncedAt_ = stamp;
        Vector3 scale = c->GetTransform()->LossyScale();
        // Done before the exit for colliders on their body's own object, because their shape has
        // to follow the scale too.
        if (!(scale == c->scale_)) {
            c->scale_ = scale;
            world_.SetColliderShape(c->id_, ScaledShape(c));
        }
        // Its pose in the body is fixed, so there is nothing more to compare.
        if (onOwnBody) continue;
        PhysicsPose pose = PoseIn(c, c->attached_);
        // A body that carries a child collider along changes the stamp but, apart from rounding,
        // not their relative pose, so the world is left alone.
        if (SamePose(pose, c->pose_)) continue;
        c->pose_ = pose;
        world_.SetColliderPose(c->id_, pose);
    }
}

// Runs after the poses are synced, because a joint takes its rest pose from where its bodies are
// when it is added. A joint that is alive and unchanged is skipped, so it keeps that rest pose.
void PhysicsSystem::SyncJoints() {
    for (Joint* j : joints_) {
        // The world may have removed the joint together with a body, so the id has to be checked
        // with it.
        bool alive = j->id_ >= 0 && world_.IsJoint(j->id_);
        if (alive && !j->dirty_) continue;
        if (alive) world_.RemoveJoint(j->id_);
        j->id_ = -1;
        j->dirty_ = false;
        Rigidbody* own = j->GetComponent<Rigidbody>();
        Rigidbody* other = j->ConnectedBody();
        // Tells a destroyed body from one that was never set. Without this the joint would be
        // rebuilt against the world.
        bool otherGone = j->hasConnectedBody_ && !other;
        if (!own || !own->InSimulation() || otherGone || (other && !other->InSimulation())) {
            j->dirty_ = true; // try again once both bodies are there
            continue;
        }
        PhysicsWorld::JointDesc desc = j->Describe();
        desc.bodyA = own->id_;
        // kNone ties the joint to the world.
        desc.bodyB = other ? other->id_ : PhysicsWorld::kNone;
        desc.anchor = j->Anchor();
        desc.axis = j->Axis();
        desc.enableCollision = j->EnableCollision();
        j->id_ = world_.AddJoint(desc);
    }
}

void PhysicsSystem::WriteBack() {
    for (Rigidbody* b : bodies_) {
        PhysicsPose pose = world_.BodyPose(b->id_);
        // A body that did not move leaves its transform untouched, so nothing that depends on it
        // is synced again for no reason.
        if (SamePose(pose, b->written_)) continue;
        b->GetTransform()->SetPositionAndRotation(pose.position, pose.rotation);
        // SyncBeforeStep compares the transform with this pose to tell the simulation's own writes
        // from other moves.
        b->written_ = pose;
    }
}

// The order matters: joints need current body poses, the step needs both, and the events are
// copied from the step that has just run.
void PhysicsSystem::OnFixedStep(float dt) {
    SyncBeforeStep();
    SyncJoints();
    world_.Step(dt);
    WriteBack();
    CollectEvents();
}

void PhysicsSystem::CollectEvents() {
    // Only the count is reset. Entries stay in the vector so their contact storage can be reused:
    // after 5 events and then 2, it still has 5 entries but only the first 2 are valid.
    pendingCount_ = 0;
    for (int i = 0; i < world_.EventCount(); ++i) {
        const PhysicsWorld::Event& e = world_.EventAt(i);
        if (pendingCount_ == static_cast<int>(pending_.size())) pending_.emplace_back();
        Pending& p = pending_[pendingCount_++];
        p.phase = e.phase;
        p.trigger = e.trigger;
        // Resolved to colliders now, because delivery happens later and must be able to notice
        // that one was destroyed.
        p.a = ColliderOf(e.a);
        p.b = ColliderOf(e.b);
        p.contacts.assign(e.contacts.begin(), e.contacts.end());
        p.relativeVelocity = e.relativeVelocity;
        p.impulse = e.impulse;
    }
}

void PhysicsSystem::OnAfterFixedStep() {
    // A callback that leads back here returns at once, so events are not delivered twice and the
    // shared collision_ is not refilled under a running handler.
    if (delivering_) return;
    delivering_ = true;
    int count = pendingCount_;
    for (int i = 0; i < count; ++i)
        Deliver(pending_[i]);
    pendingCount_ = 0;
    delivering_ = false;
}

// Tells both sides of a pair, a first.
void PhysicsSystem::Deliver(const Pending& event) {
    Collider* a = event.a.Get();
    Collider* b = event.b.Get();
    if (!a || !b) return;
    SendTo(a, b, event, true);
    // A callback of the first side may have destroyed or switched off either collider.
    a = event.a.Get();
    b = event.b.Get();
    if (!a || !b) return;
    SendTo(b, a, event, false);
}

void PhysicsSystem::SendTo(Collider* self, Collider* other, const Pending& event, bool selfIsA) {
    // Colliders that left the simulation since the step (a callback switched them off) get nothing.
    if (!self->InSimulation() || !other->InSimulation()) return;

    // Trigger events carry only the other collider. For the rest, one shared Collision is refilled
    // for each side, so its content lasts only until the next call.
    if (!event.trigger) {
        collision_.collider_ = other;
        collision_.rigidbody_ = other->AttachedRigidbody();
        collision_.contacts_.clear();
        // The world reports values from a's side. A normal of (0, 1, 0) reaches a unchanged and b
        // as (0, -1, 0); relative velocity and impulse turn the same way.
        float flip = selfIsA ? 1.0f : -1.0f;
        for (const PhysicsWorld::Contact& c : event.contacts)
            collision_.contacts_.push_back({c.point, c.normal * flip, c.separation, self, other});
        collision_.relativeVelocity_ = event.relativeVelocity * flip;
        collision_.impulse_ = event.impulse * flip;
    }

    // The collider's own object, then the object of the body it moves with.
    SceneObject* objects[2] = {self->GetSceneObject(), nullptr};
    // A body on the collider's own object is left out, otherwise its components would be called
    // twice.
    if (Rigidbody* body = self->AttachedRigidbody(); body && body->GetSceneObject() != objects[0])
        objects[1] = body->GetSceneObject();

    // Components are gathered before the first call, because a callback may add or remove
    // components on these objects. Entries below begin belong to an outer call and are left alone.
    size_t begin = receivers_.size();
    for (SceneObject* object : objects) {
        if (!object) continue;
        for (int i = 0; i < object->ComponentCount(); ++i)
            receivers_.emplace_back(object->ComponentAt(i));
    }
    Ref<Collider> selfRef = self, otherRef = other;
    for (size_t i = begin; i < receivers_.size(); ++i) {
        Component* c = receivers_[i].Get();
        Collider* s = selfRef.Get();
        Collider* o = otherRef.Get();
        // Once either collider is gone or switched off, the remaining receivers get nothing.
        if (!s || !o || !s->InSimulation() || !o->InSimulation()) break;
        // This skips a single receiver that was destroyed or disabled meanwhile; the others are
        // still called.
        if (!c || !c->IsActiveAndEnabled()) continue;
        Call(c, s, o, event);
    }
    receivers_.resize(begin);
}

// Picks the callback by kind and phase. For collisions SendTo must have filled collision_ first.
void PhysicsSystem::Call(Component* c, Collider* /*self*/, Collider* other, const Pending& event) {
    using Phase = PhysicsWorld::Phase;
    if (event.trigger) {
        switch (event.phase) {
        case Phase::Enter:
            c->OnTriggerEnter(other);
            break;
        case Phase::Stay:
            c->OnTriggerStay(other);
            break;
        case Phase::Exit:
            c->OnTriggerExit(other);
            break;
        }
        return;
    }
    switch (event.phase) {
    case Phase::Enter:
        c->OnCollisionEnter(collision_);
        break;
    case Phase::Stay:
        c->OnCollisionStay(collision_);
        break;
    case Phase::Exit:
        c->OnCollisionExit(collision_);
        break;
    }
}

} // namespace engine
