/*
 * Turns contact callbacks into text lines in one shared vector, so a test can check who was told
 * what, how often and in what order. The builders set layer and position before adding the
 * collider; a box gets no rigidbody and so stands fixed, while a ball gets one. ContactLog keeps a
 * bare pointer to the journal, which must therefore exist whenever a callback runs.
 */
#pragma once
// Helpers for the physics component tests: a component that writes every contact callback into a
// journal, and builders for the usual objects.

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <functional>
#include <string>
#include <vector>

namespace physicstest {

using Journal = std::vector<std::string>;

// Seconds per step: a speed of 5 moves a body 0.1 units in one step.
constexpr float kDt = 0.02f;

/// Writes "<object>.<Callback>(<other object>)" for each contact callback.
class ContactLog : public engine::Component {
public:
    explicit ContactLog(Journal* journal) : journal_(journal) {}
    void OnTriggerEnter(engine::Collider* o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(engine::Collider* o) override { Note("TriggerStay", o); }
    void OnTriggerExit(engine::Collider* o) override { Note("TriggerExit", o); }
    void OnCollisionEnter(const engine::Collision& c) override {
        Note("CollisionEnter", c.GetCollider());
        // Copied so that a test can read it after the callback has returned. Note runs first, so
        // an onEnter hook still sees the previous value.
        lastCollision = c;
    }
    void OnCollisionStay(const engine::Collision& c) override { Note("CollisionStay", c.GetCollider()); }
    void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", c.GetCollider()); }

    /// Runs inside the first enter callback (trigger or collision).
    std::function<void(engine::Collider*)> onEnter;
    // Set on enter only; stay and exit leave it as it was.
    engine::Collision lastCollision;

private:
    // The line is written before the hook runs, so the journal shows the enter ahead of whatever
    // the hook causes.
    void Note(const char* what, engine::Collider* other) {
        journal_->push_back(GetSceneObject()->Name() + "." + what + "(" + other->GetSceneObject()->Name() +
                            ")");
        if (onEnter && std::string(what).find("Enter") != std::string::npos) {
            // Moved out and cleared before the call, so an enter raised from inside the hook can't
            // run it again, and the hook may install a new one.
            auto f = std::move(onEnter);
            onEnter = nullptr;
            f(other);
        }
    }
    Journal* journal_;
};

inline engine::SceneObject* BoxAt(const char* name, engine::Vector3 at, engine::Vector3 size,
                                  bool trigger = false, int layer = 0) {
    auto* o = engine::SceneObject::Create(name);
    o->SetLayer(layer);
    o->GetTransform()->SetPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    // Full edge lengths, not half extents.
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return o;
}

inline engine::SceneObject* BallAt(const char* name, engine::Vector3 at, float radius, bool kinematic,
                                   bool gravity = false, int layer = 0) {
    auto* o = engine::SceneObject::Create(name);
    o->SetLayer(layer);
    o->GetTransform()->SetPosition(at);
    o->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(kinematic);
    rb->SetUseGravity(gravity);
    return o;
}

/// How many journal lines equal the text.
inline int Count(const Journal& j, const std::string& line) {
    int n = 0;
    for (const auto& l : j)
        n += l == line;
    return n;
}

} // namespace physicstest
