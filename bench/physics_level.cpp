// The physics step of a real level, side by side with a stand-alone Bullet world holding the same bodies.
// The booted game builds a shipped level; every collider then in the simulation is copied into a plain
// btDiscreteDynamicsWorld (fixed colliders as static objects, each body's solids as one compound on a
// rigid body of the same mass and kind, its triggers as kinematic objects riding on it, the same layer
// matrix and the same refusal of two parts of one body). In each iteration both worlds run the runner
// forward one fixed step: the game through its physics system (the scene synced in, the step, the bodies
// written back, the step's trigger and collision events gathered), Bullet through stepSimulation and a
// look at its contact manifolds. Counters: microseconds of thread CPU time per step for each, and their
// ratio.
//
//     build/dev/bench/bench_physics_level --benchmark_counters_tabular=true

#include "game/core/GameManager.h"
#include "game/runner/level/LevelFunnel.h"
#include "game/runner/level/LevelManager.h"
#include "game/scene/Boot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace {

using engine::Vector3;

double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
btTransform Bt(const engine::Transform* t) {
    const engine::Quaternion q = t->Rotation();
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(t->Position()));
}

std::unique_ptr<btConvexShape> ShapeOf(const engine::Collider* c) {
    engine::ShapeDesc s = c->Shape();
    const Vector3 scale = c->GetTransform()->LossyScale();
    const Vector3 sc{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    switch (s.kind) {
    case engine::ColliderShape::Box: {
        Vector3 half = Vector3::Scale(s.size, sc) * 0.5f;
        half = Vector3::Max(half, Vector3{1e-4f, 1e-4f, 1e-4f});
        auto box = std::make_unique<btBoxShape>(Bt(half));
        box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        return box;
    }
    case engine::ColliderShape::Sphere:
        return std::make_unique<btSphereShape>(std::max(1e-4f, s.radius * std::max({sc.x, sc.y, sc.z})));
    case engine::ColliderShape::Capsule: {
        const int dir = std::clamp(s.direction, 0, 2);
        const float r = std::max(1e-4f, s.radius * std::max(sc[(dir + 1) % 3], sc[(dir + 2) % 3]));
        const float cylinder = std::max(0.0f, s.height * sc[dir] - 2.0f * r);
        if (dir == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
        if (dir == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    }
    return nullptr;
}

/// The stand-alone world: the same colliders, filtered the same way, stepped by Bullet alone.
struct BulletWorld {
    struct Filter : btOverlapFilterCallback {
        const engine::LayerCollisionMatrix* layers = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            // User index: the body the object rides on (-1 fixed); index 2: its layer (-1 a compound).
            if (o0->getUserIndex() == o1->getUserIndex()) return false;
            if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject() &&
                o0->hasContactResponse() && o1->hasContactResponse())
                return false;
            const int l0 = o0->getUserIndex2(), l1 = o1->getUserIndex2();
            return l0 < 0 || l1 < 0 || layers->Collides(l0, l1);
        }
    };
    struct Rider {
        btCollisionObject* object;
        btTransform local; // in the body
    };
    struct Body {
        btRigidBody* rb;
        std::vector<Rider> riders;
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> rigidBodies;
    std::map<const engine::Rigidbody*, Body> bodies;
    btRigidBody* runner = nullptr;

    ~BulletWorld() {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
        for (auto& b : rigidBodies)
            world.removeRigidBody(b.get());
    }

    void Build(const std::vector<engine::Collider*>& colliders, const engine::Rigidbody* runnerBody,
               const engine::LayerCollisionMatrix& layers) {
        filter.layers = &layers;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity({0, -9.81f, 0});
        // Bodies first: a compound of their solids each.
        std::map<const engine::Rigidbody*, btCompoundShape*> compounds;
        for (engine::Collider* c : colliders)
            if (const engine::Rigidbody* rb = c->AttachedRigidbody(); rb && !compounds.count(rb)) {
                auto compound = std::make_unique<btCompoundShape>();
                compounds[rb] = compound.get();
                shapes.push_back(std::move(compound));
            }
        for (engine::Collider* c : colliders) {
            const engine::Rigidbody* rb = c->AttachedRigidbody();
            auto shape = ShapeOf(c);
            if (!shape) continue;
            const engine::ShapeDesc s = c->Shape();
            const btTransform offset(btQuaternion::getIdentity(),
                                     Bt(Vector3::Scale(s.center, c->GetTransform()->LossyScale())));
            const btTransform world0 = Bt(c->GetTransform()) * offset;
            if (rb && !c->IsTrigger()) {
                compounds[rb]->addChildShape(Bt(rb->GetTransform()).inverse() * world0, shape.get());
                shapes.push_back(std::move(shape));
                continue;
            }
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape.get());
            o->setWorldTransform(world0);
            o->setUserIndex(rb ? static_cast<int>(reinterpret_cast<std::uintptr_t>(rb) & 0x7fffffff) : -1);
            o->setUserIndex2(c->GetSceneObject()->Layer());
            int flags = c->IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
            flags |= rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            o->setCollisionFlags(flags);
            o->setActivationState(rb ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            world.addCollisionObject(o.get());
            if (rb) bodies[rb].riders.push_back({o.get(), Bt(rb->GetTransform()).inverse() * world0});
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(o));
        }
        for (auto& [rb, compound] : compounds) {
            const bool dynamic = !rb->IsKinematic();
            btVector3 inertia(0, 0, 0);
            if (dynamic && compound->getNumChildShapes() > 0)
                compound->calculateLocalInertia(rb->Mass(), inertia);
            btRigidBody::btRigidBodyConstructionInfo info(dynamic ? rb->Mass() : 0.0f, nullptr, compound,
                                                          inertia);
            info.m_startWorldTransform = Bt(rb->GetTransform());
            auto body = std::make_unique<btRigidBody>(info);
            body->setUserIndex(static_cast<int>(reinterpret_cast<std::uintptr_t>(rb) & 0x7fffffff));
            body->setUserIndex2(-1);
            if (!dynamic)
                body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
            if (dynamic) body->setAngularFactor(0); // the runner's rotation is frozen, as in the game
            world.addRigidBody(body.get());
            bodies[rb].rb = body.get();
            if (rb == runnerBody) runner = body.get();
            rigidBodies.push_back(std::move(body));
        }
    }

    /// Kinematic bodies follow the runner, as the hair's pieces do under it; triggers ride their bodies.
    void Step(float dt, const btTransform& runnerMove) {
        for (auto& [rb, body] : bodies) {
            if (!body.rb) continue;
            if (body.rb != runner && body.rb->isKinematicObject())
                body.rb->setWorldTransform(runnerMove * body.rb->getWorldTransform());
        }
        world.stepSimulation(dt, 0, dt);
        for (auto& [rb, body] : bodies) {
            if (!body.rb) continue;
            for (const Rider& r : body.riders)
                r.object->setWorldTransform(body.rb->getWorldTransform() * r.local);
        }
        // What the game does with the step's results: a look at every contact.
        int contacts = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
            contacts += dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
        benchmark::DoNotOptimize(contacts);
    }
};

void BM_PhysicsRealLevel(benchmark::State& state) {
    engine::Log::SetStderr(false);
    StudioZorvik::BootOptions options;
    options.persistPreferences = false;
    options.seed = 3;
    StudioZorvik::GameBoot boot(options);
    if (!boot.Start() || !boot.Run().reachedMainPanel) {
        state.SkipWithError("the game did not boot to the menu");
        return;
    }
    Felmora::LevelManager* builder = Felmora::LevelManager::Instance;
    StudioZorvik::GameManager* gm = StudioZorvik::GameManager::instance();
    Felmora::Managers::LevelManager* funnel = gm ? gm->LevelManager() : nullptr;
    StudioZorvik::LevelScriptable* level =
        funnel ? funnel->GetLevel(static_cast<int>(state.range(0))) : nullptr;
    if (builder == nullptr || level == nullptr) {
        state.SkipWithError("no level to build");
        return;
    }
    builder->CreateLevel(level);
    for (int i = 0; i < 40; ++i)
        boot.Step();
    engine::PhysicsSystem* physics = engine::PhysicsSystem::Find();
    engine::Rigidbody* runner = nullptr;
    for (engine::Rigidbody* b : engine::Object::FindObjectsOfType<engine::Rigidbody>())
        if (b->GetSceneObject()->Tag() == "Player") runner = b;
    if (!physics || !runner || !runner->InSimulation()) {
        state.SkipWithError("no runner in the simulation");
        return;
    }
    runner->SetIsKinematic(false);
    boot.Step();
    std::vector<engine::Collider*> colliders;
    for (engine::Collider* c : engine::Object::FindObjectsOfType<engine::Collider>())
        if (c->InSimulation()) colliders.push_back(c);
    int bodies = 0;
    for (engine::Rigidbody* b : engine::Object::FindObjectsOfType<engine::Rigidbody>())
        bodies += b->InSimulation() ? 1 : 0;

    BulletWorld bullet;
    bullet.Build(colliders, runner, physics->World().Layers());
    if (!bullet.runner) {
        state.SkipWithError("the runner has no solid collider");
        return;
    }

    const float dt = 0.02f;
    const float speed = 12.0f;
    const Vector3 start = runner->Position();
    const btTransform bulletStart = bullet.runner->getWorldTransform();
    btVector3 lastRunner = bulletStart.getOrigin();
    double gameUs = 0, bulletUs = 0;
    for (auto _ : state) {
        // The game: the runner runs forward, the physics step as the engine runs it.
        if (runner->Position().z > start.z + 120.0f) runner->SetPosition(start);
        runner->SetVelocity({0, runner->Velocity().y, speed});
        double t0 = ThreadCpuUs();
        physics->OnFixedStep(dt);
        double t1 = ThreadCpuUs();
        gameUs += t1 - t0;

        // Bullet alone, the same run.
        btRigidBody* rb = bullet.runner;
        if (rb->getWorldTransform().getOrigin().z() > bulletStart.getOrigin().z() + 120.0f) {
            rb->setWorldTransform(bulletStart);
            rb->setInterpolationWorldTransform(bulletStart);
        }
        rb->setLinearVelocity({0, rb->getLinearVelocity().y(), speed});
        // What lies under the runner moved with it since the last step.
        const btVector3 at = rb->getWorldTransform().getOrigin();
        const btTransform move(btQuaternion::getIdentity(), at - lastRunner);
        lastRunner = at;
        t0 = ThreadCpuUs();
        bullet.Step(dt, move);
        t1 = ThreadCpuUs();
        bulletUs += t1 - t0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["colliders"] = static_cast<double>(colliders.size());
    state.counters["bodies"] = bodies;
    state.counters["game_us"] = gameUs / n;
    state.counters["bullet_us"] = bulletUs / n;
    state.counters["game_over_bullet"] = bulletUs > 0 ? gameUs / bulletUs : 0;
}
// Level order indices: an early level, a middle one and one of the longest.
BENCHMARK(BM_PhysicsRealLevel)->Arg(5)->Arg(100)->Arg(180)->ArgName("level")->Unit(benchmark::kMicrosecond);

} // namespace
