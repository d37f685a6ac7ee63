/*
 * Keeps a collider's trigger flag and material and passes changes on to the physics system.
 * Enabling registers the collider, disabling unregisters it and destruction releases it. While it
 * is outside the simulation, setters only store their values.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// A shared material stays shared with the copy, while an own one is cloned, so edits through one
// collider's Material() do not reach the other.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), sharedMaterial_(other.sharedMaterial_),
      ownMaterial_(other.ownMaterial_) {
    // An own material stays the copy's own.
    if (ownMaterial_ && sharedMaterial_) sharedMaterial_ = std::make_shared<PhysicMaterial>(*sharedMaterial_);
}

Collider::~Collider() {
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->Release(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (PhysicsSystem* system = PhysicsSystem::Find(); system && InSimulation())
        system->World().SetTrigger(id_, trigger);
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) {
    sharedMaterial_ = std::move(material);
    // The next Material() call must clone this material again instead of editing it for everyone
    // who holds it.
    ownMaterial_ = false;
    if (PhysicsSystem* system = PhysicsSystem::Find(); system && InSimulation())
        system->MaterialChanged(this);
}

PhysicMaterial* Collider::Material() {
    // Only the first call clones, so the suffix is added once: with no material set, the result is
    // named "Default (Instance)", and later calls return that same object.
    if (!ownMaterial_) {
        auto copy = sharedMaterial_ ? std::make_shared<PhysicMaterial>(*sharedMaterial_)
                                    : std::make_shared<PhysicMaterial>("Default");
        copy->SetName(copy->Name() + " (Instance)");
        sharedMaterial_ = std::move(copy);
        ownMaterial_ = true;
    }
    // Values changed through the pointer reach the simulation at the next step.
    if (PhysicsSystem* system = PhysicsSystem::Find(); system && InSimulation())
        system->MaterialChanged(this);
    // The collider keeps ownership; SetSharedMaterial drops its reference, so the pointer should
    // not be kept across that call.
    return sharedMaterial_.get();
}

Bounds Collider::GetBounds() const {
    if (PhysicsSystem* system = PhysicsSystem::Find(); system && InSimulation())
        return system->World().ColliderBounds(id_);
    // Outside the simulation only the object's position is known here, so the shape's own center
    // and size are not included.
    Bounds b;
    b.center = GetTransform()->Position();
    return b;
}

void Collider::ShapeChanged() {
    if (PhysicsSystem* system = PhysicsSystem::Find(); system && InSimulation()) system->ShapeChanged(this);
}

void Collider::OnEnable() {
    // Enabling asks the engine for the system, while the other methods use Find and skip the call
    // when it returns null.
    if (Engine* engine = Engine::Current()) engine->System<PhysicsSystem>()->Register(this);
}

void Collider::OnDisable() {
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->Unregister(this);
}

} // namespace engine
