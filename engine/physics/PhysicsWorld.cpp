#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletCompose.h"
#include "engine/physics/BulletMemory.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

using Id = PhysicsWorld::Id;
using bulletmath::Compose;
constexpr Id kNone = PhysicsWorld::kNone;

// Collision objects carry our id in the user index and what they stand for in the second one.
constexpr int kColliderObject = 0;
constexpr int kBodyObject = 1;

// Contacts closer than this count as touching for collisions (resting bodies hover within it).
constexpr float kContactSlop = 0.01f;
// After this many fixed colliders placed or moved, the broadphase trees are rebuilt balanced.
constexpr int kRebalanceAfter = 64;
// Casts of unbounded length stop here.
constexpr float kMaxQueryDistance = 1.0e5f;

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(Quaternion q) {
    Quaternion n = q.Normalized();
    return {n.x, n.y, n.z, n.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
btTransform ToBt(const PhysicsPose& p) {
    return btTransform(ToBt(p.rotation), ToBt(p.position));
}
PhysicsPose FromBt(const btTransform& t) {
    return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

float DragToDamping(float drag) {
    return drag <= 0.0f ? 0.0f : 1.0f - std::exp(-drag);
}

bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (set & flag) == flag;
}

btVector3 LinearFactor(RigidbodyConstraints c) {
    return {Has(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            Has(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            Has(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}
btVector3 AngularFactor(RigidbodyConstraints c) {
    return {Has(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            Has(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            Has(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

uint64_t PairKey(Id a, Id b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}
Id KeyA(uint64_t key) {
    return static_cast<Id>(key >> 32);
}
Id KeyB(uint64_t key) {
    return static_cast<Id>(key & 0xFFFFFFFFu);
}

/// Slots with generation counters, so a stale id never reaches a new occupant.
template <class T> class SlotMap {
public:
    static constexpr int kIndexBits = 20;
    static constexpr int kIndexMask = (1 << kIndexBits) - 1;

    Id Insert(std::unique_ptr<T> value) {
        int index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<int>(slots_.size());
            slots_.push_back({});
        }
        Slot& s = slots_[index];
        s.value = std::move(value);
        return (s.generation << kIndexBits) | index;
    }
    T* Get(Id id) const {
        if (id < 0) return nullptr;
        int index = id & kIndexMask;
        if (index >= static_cast<int>(slots_.size())) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == (id >> kIndexBits) ? s.value.get() : nullptr;
    }
    std::unique_ptr<T> Remove(Id id) {
        if (!Get(id)) return nullptr;
        int index = id & kIndexMask;
        Slot& s = slots_[index];
        std::unique_ptr<T> out = std::move(s.value);
        s.generation = (s.generation + 1) & 0x3FF;
        free_.push_back(index);
        return out;
    }
    template <class F> void ForEach(F&& f) const {
        for (const Slot& s : slots_)
            if (s.value) f(*s.value);
    }
    int Count() const { return static_cast<int>(slots_.size() - free_.size()); }

private:
    struct Slot {
        int generation = 0;
        std::unique_ptr<T> value;
    };
    std::vector<Slot> slots_;
    std::vector<int> free_;
};

/// Where a collider stands. A disabled collider keeps its record, shape and collision object, so that
/// enabling it again is cheap. Leaving it is put off until the next step or query that needs it gone:
/// a collider disabled and enabled again in between, unchanged, never leaves the Bullet world and
/// keeps its touching pairs.
enum class ColliderState : uint8_t {
    Active,  // in the simulation
    Leaving, // disabled, still in the Bullet world until the pending changes are applied
    Cycled,  // disabled and enabled again before those changes were applied, nothing changed yet
    Parked,  // disabled, out of the Bullet world
};

struct ColliderRec {
    Id id = kNone;
    ColliderState state = ColliderState::Active;
    bool pending = false;    // on the world's list of pending changes
    bool ownInWorld = false; // its own collision object is in the Bullet world
    bool queued = false;     // fixed and placed, its object enters the Bullet world at the next flush
    void* user = nullptr;
    ShapeDesc desc;
    int layer = 0;
    bool trigger = false;
    MaterialDesc material;
    Id body = kNone;
    PhysicsPose pose;       // world pose when fixed, pose in the body when attached
    float thickness = 1.0f; // smallest extent of the shape, for deciding when to sweep
    const LayerCollisionMatrix* matrix = nullptr;
    std::unique_ptr<btConvexShape> shape;
    btTransform offset = btTransform::getIdentity(); // the shape's centre in its object
    // Its own collision object: fixed colliders, and triggers riding on a body.
    // Solid colliders on a body are children of the body's compound instead.
    std::unique_ptr<btCollisionObject> object;
};

struct BodyRec {
    Id id = kNone;
    PhysicsWorld::BodyDesc desc;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<Id> solids; // in compound child order
    std::vector<Id> triggers;
    std::vector<Id> joints;
    bool rebuildMarked = false; // lost a solid; its compound is rebuilt with the pending changes
    bool hasMove = false;
    PhysicsPose moveTarget;
    btTransform sweepFrom = btTransform::getIdentity();     // pose at the start of the step's motion
    btTransform integrateFrom = btTransform::getIdentity(); // pose the solver started from
};

struct JointRec {
    Id id = kNone;
    PhysicsWorld::JointDesc desc;
    std::unique_ptr<btTypedConstraint> constraint;
};

/// One collider met by a swept shape.
struct SweepFound {
    const ColliderRec* collider;
    float fraction;
    btVector3 point;
    btVector3 normal;
};

bool ChildPairFilter(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* c0 = static_cast<const ColliderRec*>(s0->getUserPointer());
    const auto* c1 = static_cast<const ColliderRec*>(s1->getUserPointer());
    if (!c0 || !c1 || !c0->matrix) return true;
    return c0->matrix->Collides(c0->layer, c1->layer);
}

void InstallChildFilters() {
    static std::once_flag once;
    std::call_once(once, [] {
        gCompoundChildShapePairCallback = &ChildPairFilter;
        gCompoundCompoundChildShapePairCallback = &ChildPairFilter;
    });
}

/// Two boxes (full extents, as the box-box contact test takes them) overlap or touch: the separating
/// axis test over the 15 axes.
bool BoxesOverlap(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb) {
    const btVector3 ea = a.getHalfExtentsWithMargin(), eb = b.getHalfExtentsWithMargin();
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3& rb = tb.getBasis();
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    // b's axes in a's frame, and their magnitudes grown a little for near-parallel edges.
    float r[3][3], ar[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
            ar[i][j] = std::fabs(r[i][j]) + 1e-6f;
        }
    const float t[3] = {d.dot(ra.getColumn(0)), d.dot(ra.getColumn(1)), d.dot(ra.getColumn(2))};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ea[i] + eb[0] * ar[i][0] + eb[1] * ar[i][1] + eb[2] * ar[i][2]) return false;
    for (int j = 0; j < 3; ++j) {
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ea[0] * ar[0][j] + ea[1] * ar[1][j] + ea[2] * ar[2][j] + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra_ = ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j];
            const float rb_ = eb[j1] * ar[i][j2] + eb[j2] * ar[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra_ + rb_) return false;
        }
    }
    return true;
}

/// Two convex shapes overlap or touch, margins included (the rounded shapes the contact tests use),
/// boxes against boxes with their full extents. No contact points are worked out: a trigger only needs
/// to know whether it is touched.
bool ShapesOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                   const btTransform& tb) {
    if (a->getShapeType() == BOX_SHAPE_PROXYTYPE && b->getShapeType() == BOX_SHAPE_PROXYTYPE)
        return BoxesOverlap(*static_cast<const btBoxShape*>(a), ta, *static_cast<const btBoxShape*>(b), tb);
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (btGjkEpaSolver2::Distance(a, ta, b, tb, guess, result))
        return result.distance <= a->getMargin() + b->getMargin();
    // The cores overlap (or the search gave up: then the penetration test decides).
    return result.status == btGjkEpaSolver2::sResults::Penetrating ||
           btGjkEpaSolver2::Penetration(a, ta, b, tb, guess, result);
}

/// The dispatcher of the world: carries which of the step's two collision passes is running, so that
/// the near callback can leave out what that pass does not need.
struct StepDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    PhysicsWorld::Impl* impl = nullptr;
    bool eventPass = false;
};

/// Pair keys to small indices, open addressing. Clearing keeps the storage, so a step that finds as
/// many pairs as an earlier one allocates nothing.
class PairIndex {
public:
    void Clear() {
        if (used_ == 0) return;
        std::fill(slots_.begin(), slots_.end(), Slot{});
        used_ = 0;
    }
    /// The index stored for the key, or -1.
    int Find(uint64_t key) const {
        if (slots_.empty()) return -1;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            if (slots_[i].value < 0) return -1;
            if (slots_[i].key == key) return slots_[i].value;
        }
    }
    /// Stores `value` for a new key; returns the key's index and whether it was new.
    std::pair<int, bool> TryEmplace(uint64_t key, int value) {
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = Hash(key) & mask;
        for (; slots_[i].value >= 0; i = (i + 1) & mask)
            if (slots_[i].key == key) return {slots_[i].value, false};
        slots_[i] = {key, value};
        ++used_;
        return {value, true};
    }

private:
    struct Slot {
        uint64_t key = 0;
        int value = -1;
    };
    static std::size_t Hash(uint64_t k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return static_cast<std::size_t>(k);
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
        used_ = 0;
        for (const Slot& s : old)
            if (s.value >= 0) TryEmplace(s.key, s.value);
    }
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

/// A pair that touched at the last step.
struct PreviousPair {
    uint64_t key = 0;
    bool trigger = false;
    bool operator<(const PreviousPair& o) const { return key < o.key; }
};

} // namespace

struct PhysicsWorld::Impl {
    // First of all: Bullet's allocations below come from the free lists.
    struct MemoryInstalled {
        MemoryInstalled() { bulletmemory::Install(); }
    } memoryInstalled;
    LayerCollisionMatrix matrix;
    bool queriesHitTriggers = true;
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    btDefaultCollisionConfiguration config;
    StepDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    SlotMap<ColliderRec> colliders;
    SlotMap<BodyRec> bodies;
    SlotMap<JointRec> joints;

    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    } pairFilter;

    // Pair tracking between steps.
    struct Touch {
        uint64_t key = 0;
        bool trigger = false;
        int contactBegin = 0;
        int contactCount = 0;
    };
    std::vector<PreviousPair> previous; // sorted by key
    PairIndex touchIndex;               // this step's touches by key
    std::vector<Touch> touches;
    std::vector<Contact> touchContacts;
    std::vector<uint64_t> keys;
    std::vector<Event> events;
    int eventCount = 0;

    // Disabled colliders whose leaving is put off, and the bookkeeping of applying it.
    std::vector<Id> pendingColliders;
    std::vector<Id> markedBodies;
    std::vector<Id> forgotten;
    int disabledCount = 0;      // records of colliders outside the simulation
    int placedSinceBalance = 0; // colliders on bodies placed since the trees were balanced
    int settleSteps = 0;        // steps until the second rebuild after a burst
    // Fixed colliders placed since the last flush, and the flush's own lists.
    std::vector<Id> queuedFixed;
    std::vector<std::pair<float, ColliderRec*>> flushOrder;
    std::vector<std::pair<int, int>> flushRanges;
    std::vector<btVector3> flushCentres;

    // Reused by queries and sweeps, so that they allocate nothing once warm.
    mutable std::vector<Hit> scratchHits;
    mutable std::vector<Id> scratchIds;
    mutable std::vector<Id> scratchInside;
    mutable std::vector<SweepFound> scratchFound;
    btAlignedObjectArray<const btDbvtNode*> nodeStack; // the event pass's tree walks

    Impl() {
        InstallChildFilters();
        // New and moved proxies find their pairs in one tree-against-tree pass at the step instead of
        // one query each: a level's worth of pieces placed at once costs far less.
        broadphase.m_deferedcollide = true;
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        world->setGravity(ToBt(gravity));
        world->setForceUpdateAllAabbs(false);
        pairFilter.impl = this;
        world->getPairCache()->setOverlapFilterCallback(&pairFilter);
        dispatcher.impl = this;
        dispatcher.setNearCallback(&NearCallback);
    }

    /// The narrow phase of a pair. Inside Bullet's step only pairs the solver answers (a dynamic body
    /// against a solid) are worked out; the pass after the step works out every solid pair with its
    /// contacts and tests trigger pairs for overlap only, recording their touches directly.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        auto& dispatcher = static_cast<StepDispatcher&>(d);
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        if (!dispatcher.eventPass) {
            if (trigger || (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject())) return;
            btCollisionDispatcher::defaultNearCallback(pair, d, info);
            return;
        }
        if (!trigger) {
            btCollisionDispatcher::defaultNearCallback(pair, d, info);
            return;
        }
        if (d.needsCollision(o0, o1)) dispatcher.impl->TouchTriggers(o0, o1);
    }

    /// Calls f(collider, shape, world transform) for each part of a collision object: the children of a
    /// body's compound, or the collider the object stands for.
    template <class F> void ForEachPart(const btCollisionObject* o, F&& f) const {
        if (o->getUserIndex2() == kBodyObject) {
            const BodyRec* b = bodies.Get(o->getUserIndex());
            if (!b || !b->compound) return;
            const btTransform& t = o->getWorldTransform();
            const int n = std::min(b->compound->getNumChildShapes(), static_cast<int>(b->solids.size()));
            for (int i = 0; i < n; ++i) {
                const ColliderRec* c = colliders.Get(b->solids[static_cast<std::size_t>(i)]);
                if (c && c->shape) f(c, c->shape.get(), t * b->compound->getChildTransform(i));
            }
            return;
        }
        const ColliderRec* c = colliders.Get(o->getUserIndex());
        if (c && c->shape) f(c, c->shape.get(), o->getWorldTransform());
    }

    void TouchTriggers(const btCollisionObject* o0, const btCollisionObject* o1) {
        ForEachPart(o0, [&](const ColliderRec* c0, const btConvexShape* s0, const btTransform& t0) {
            btVector3 min0, max0;
            s0->getAabb(t0, min0, max0);
            ForEachPart(o1, [&](const ColliderRec* c1, const btConvexShape* s1, const btTransform& t1) {
                if (c0 == c1 || !matrix.Collides(c0->layer, c1->layer)) return;
                btVector3 min1, max1;
                s1->getAabb(t1, min1, max1);
                if (!TestAabbAgainstAabb2(min0, max0, min1, max1)) return;
                if (ShapesOverlap(s0, t0, s1, t1)) TouchFor(c0->id, c1->id, true);
            });
        });
    }

    ~Impl() {
        joints.ForEach([&](JointRec& j) { world->removeConstraint(j.constraint.get()); });
        colliders.ForEach([&](ColliderRec& c) {
            if (c.ownInWorld && !c.queued) world->removeCollisionObject(c.object.get());
        });
        bodies.ForEach([&](BodyRec& b) { world->removeRigidBody(b.rb.get()); });
    }

    // --- what a collision object stands for ---
    struct ObjectInfo {
        Id body = kNone;
        bool dynamic = false;
        bool trigger = false;
        int layer = -1; // -1: a body's compound, layers are checked per child
    };

    ObjectInfo Describe(const btCollisionObject* o) const {
        ObjectInfo info;
        if (o->getUserIndex2() == kBodyObject) {
            if (const BodyRec* b = bodies.Get(o->getUserIndex())) {
                info.body = b->id;
                info.dynamic = !b->desc.kinematic;
            }
            return info;
        }
        if (const ColliderRec* c = colliders.Get(o->getUserIndex())) {
            info.trigger = c->trigger;
            info.layer = c->layer;
            info.body = c->body;
            if (const BodyRec* b = bodies.Get(c->body)) info.dynamic = !b->desc.kinematic;
        }
        return info;
    }

    bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
        // Each object carries the body it rides on (user index 3, kNone when fixed), so the common
        // refusals, two parts of one body or two fixed objects, look no record up: a body's triggers
        // overlap each other on every step.
        if (o0->getUserIndex3() == o1->getUserIndex3()) return false;
        ObjectInfo a = Describe(o0), b = Describe(o1);
        if (a.body == kNone && b.body == kNone) return false; // nothing moves: never a pair
        if (a.body == b.body) return false;                   // parts of one body
        if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
        if (a.layer >= 0 && b.layer >= 0 && !matrix.Collides(a.layer, b.layer)) return false;
        return true;
    }

    const ColliderRec* Resolve(const btCollisionObject* o, int child) const {
        if (o->getUserIndex2() == kBodyObject) {
            const BodyRec* b = bodies.Get(o->getUserIndex());
            if (!b || child < 0 || child >= static_cast<int>(b->solids.size())) return nullptr;
            return colliders.Get(b->solids[child]);
        }
        return colliders.Get(o->getUserIndex());
    }

    bool HitTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide ||
               (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    }

    static bool Simulated(const ColliderRec& c) {
        return c.state == ColliderState::Active || c.state == ColliderState::Cycled;
    }

    static bool Accept(const ColliderRec& c, int mask, bool triggers) {
        return Simulated(c) && ((static_cast<uint32_t>(mask) >> c.layer) & 1u) != 0 &&
               (triggers || !c.trigger);
    }

    bool ObjectPassesQuery(const btCollisionObject* o, int mask, bool triggers) const {
        if (o->getUserIndex2() == kBodyObject) return true; // children are checked per hit
        const ColliderRec* c = colliders.Get(o->getUserIndex());
        return c && Accept(*c, mask, triggers);
    }

    // --- shapes ---
    static void BuildShape(ColliderRec& c) {
        const ShapeDesc& s = c.desc;
        Vector3 sc{std::fabs(s.scale.x), std::fabs(s.scale.y), std::fabs(s.scale.z)};
        c.offset = btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(s.center, s.scale)));
        switch (s.kind) {
        case ColliderShape::Box: {
            Vector3 half = Vector3::Scale(s.size, sc) * 0.5f;
            half = Vector3::Max(half, Vector3{1e-4f, 1e-4f, 1e-4f});
            float minHalf = std::min({half.x, half.y, half.z});
            // A box that changes size (a scaling saw) keeps its shape object: it is out of the world
            // while it changes, so it can be made anew in place rather than allocated again.
            if (c.shape && c.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                auto* box = static_cast<btBoxShape*>(c.shape.get());
                *box = btBoxShape(ToBt(half));
                box->setMargin(std::min(0.04f, 0.2f * minHalf));
            } else {
                auto box = std::make_unique<btBoxShape>(ToBt(half));
                box->setMargin(std::min(0.04f, 0.2f * minHalf));
                c.shape = std::move(box);
            }
            c.thickness = 2.0f * minHalf;
            break;
        }
        case ColliderShape::Sphere: {
            float r = std::max(1e-4f, s.radius * std::max({sc.x, sc.y, sc.z}));
            c.shape = std::make_unique<btSphereShape>(r);
            c.thickness = 2.0f * r;
            break;
        }
        case ColliderShape::Capsule: {
            int dir = std::clamp(s.direction, 0, 2);
            float axisScale = sc[dir];
            float radial = std::max(sc[(dir + 1) % 3], sc[(dir + 2) % 3]);
            float r = std::max(1e-4f, s.radius * radial);
            float cylinder = std::max(0.0f, s.height * axisScale - 2.0f * r);
            if (dir == 0)
                c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (dir == 2)
                c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else
                c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            c.thickness = 2.0f * r;
            break;
        }
        }
        c.shape->setUserPointer(&c);
    }

    btTransform ColliderWorld(const ColliderRec& c) const {
        if (const BodyRec* b = bodies.Get(c.body))
            return Compose(Compose(b->rb->getWorldTransform(), ToBt(c.pose)), c.offset);
        return Compose(ToBt(c.pose), c.offset);
    }

    // --- collision objects of colliders ---
    void AddObject(btCollisionObject* o) {
        world->addCollisionObject(o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    }

    /// Puts the collider's own collision object into the world, made on first use.
    void AddOwnObject(ColliderRec& c) {
        if (!c.object) c.object = std::make_unique<btCollisionObject>();
        btCollisionObject* o = c.object.get();
        o->setCollisionShape(c.shape.get());
        o->setUserIndex(c.id);
        o->setUserIndex2(kColliderObject);
        o->setUserIndex3(c.body); // the pair filter's body; c.body changes only on the way back in here
        int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        if (c.body != kNone) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            o->setActivationState(DISABLE_DEACTIVATION);
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            o->setActivationState(ISLAND_SLEEPING); // fixed: its bounds are refreshed only when moved
        }
        o->setCollisionFlags(flags);
        o->setFriction(c.material.dynamicFriction);
        o->setRestitution(c.material.bounciness);
        o->setWorldTransform(ColliderWorld(c));
        c.ownInWorld = true;
        if (c.body == kNone) {
            // Fixed pieces arrive in bursts (a level's road, a finish ladder's thousands of boxes) and in
            // order along the track; Bullet, growing its tree a leaf at a time, would chain them into a
            // tree as deep as the burst is long. They wait for the next step or query and enter then,
            // in an order that keeps the trees shallow (no rebuild needed after them).
            if (!c.queued) queuedFixed.push_back(c.id);
            c.queued = true;
            return;
        }
        ++placedSinceBalance;
        AddObject(o);
    }

    void RemoveOwnObject(ColliderRec& c) {
        if (!c.ownInWorld) return;
        c.ownInWorld = false;
        if (c.queued) {
            c.queued = false; // never entered: the flush passes it by
            return;
        }
        world->removeCollisionObject(c.object.get());
    }

    /// Puts the queued fixed colliders into the Bullet world in an order that keeps its tree shallow:
    /// sorted along the axis they spread most on, the middle one first, then the middles of each half,
    /// and so on, so each arrives near the root's level of detail instead of at the end of a chain.
    void FlushPlacements() {
        if (queuedFixed.empty()) return;
        flushOrder.clear();
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        std::vector<btVector3>& centres = flushCentres;
        centres.clear();
        for (Id id : queuedFixed) {
            ColliderRec* c = colliders.Get(id);
            if (!c || !c->queued) continue;
            c->queued = false;
            btVector3 a, b;
            c->shape->getAabb(c->object->getWorldTransform(), a, b);
            const btVector3 centre = (a + b) * 0.5f;
            lo.setMin(centre);
            hi.setMax(centre);
            centres.push_back(centre);
            flushOrder.emplace_back(0.0f, c);
        }
        queuedFixed.clear();
        if (flushOrder.empty()) return;
        const int axis = (hi - lo).maxAxis();
        for (std::size_t i = 0; i < flushOrder.size(); ++i)
            flushOrder[i].first = centres[i][axis];
        std::stable_sort(flushOrder.begin(), flushOrder.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        flushRanges.clear();
        flushRanges.emplace_back(0, static_cast<int>(flushOrder.size()));
        for (std::size_t next = 0; next < flushRanges.size(); ++next) {
            const auto [from, to] = flushRanges[next];
            const int mid = from + (to - from) / 2;
            AddObject(flushOrder[static_cast<std::size_t>(mid)].second->object.get());
            if (from < mid) flushRanges.emplace_back(from, mid);
            if (mid + 1 < to) flushRanges.emplace_back(mid + 1, to);
        }
        // Bullet would move them to its tree of still things on its own a step or two later, one by one
        // in the order it keeps them (the reverse of this one): they go there now, in this order.
        for (const auto& [from, to] : flushRanges) {
            const int mid = from + (to - from) / 2;
            ToFixedTree(flushOrder[static_cast<std::size_t>(mid)].second->object.get());
        }
    }

    /// Moves a fixed object's proxy from the broadphase's tree of moving things to that of still ones,
    /// as the broadphase does with proxies that have not moved for a while.
    void ToFixedTree(btCollisionObject* o) {
        auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
        constexpr int kFixed = btDbvtBroadphase::STAGECOUNT;
        if (!proxy || !proxy->leaf || proxy->stage == kFixed) return;
        // Out of its stage's list (a list linked both ways, its head in the stage roots) ...
        btDbvtProxy*& head = broadphase.m_stageRoots[proxy->stage];
        if (proxy->links[0])
            proxy->links[0]->links[1] = proxy->links[1];
        else
            head = proxy->links[1];
        if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
        // ... and to the front of the still ones'.
        btDbvtProxy*& still = broadphase.m_stageRoots[kFixed];
        proxy->links[0] = nullptr;
        proxy->links[1] = still;
        if (still) still->links[0] = proxy;
        still = proxy;
        broadphase.m_sets[0].remove(proxy->leaf);
        proxy->leaf =
            broadphase.m_sets[1].insert(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
        proxy->stage = kFixed;
        broadphase.m_fixedleft = broadphase.m_sets[1].m_leaves;
        broadphase.m_needcleanup = true;
    }

    /// Puts the collider into the world according to its body and trigger flag.
    void Place(ColliderRec& c) {
        BodyRec* b = bodies.Get(c.body);
        if (!b) {
            c.body = kNone;
            AddOwnObject(c);
            return;
        }
        if (c.trigger) {
            b->triggers.push_back(c.id);
            AddOwnObject(c);
        } else {
            c.object.reset(); // a child of the body's compound from now on
            b->solids.push_back(c.id);
            RebuildBody(*b);
        }
    }

    /// Takes the collider out of the world (its record stays). With `later`, a body that lost a solid
    /// is only marked; RebuildMarkedBodies then rebuilds each such body once.
    void Unplace(ColliderRec& c, bool later = false) {
        RemoveOwnObject(c);
        BodyRec* b = bodies.Get(c.body);
        if (!b) return;
        auto drop = [&](std::vector<Id>& v) {
            auto it = std::find(v.begin(), v.end(), c.id);
            if (it == v.end()) return false;
            v.erase(it);
            return true;
        };
        drop(b->triggers);
        if (!drop(b->solids)) return;
        if (!later) {
            RebuildBody(*b);
        } else if (!b->rebuildMarked) {
            b->rebuildMarked = true;
            markedBodies.push_back(b->id);
        }
    }

    void RebuildMarkedBodies() {
        for (Id id : markedBodies) {
            if (BodyRec* b = bodies.Get(id); b && b->rebuildMarked) {
                b->rebuildMarked = false;
                RebuildBody(*b);
            }
        }
        markedBodies.clear();
    }

    // --- disabled colliders ---
    void MarkPending(ColliderRec& c) {
        if (c.pending) return;
        c.pending = true;
        pendingColliders.push_back(c.id);
    }

    /// A change to a collider that was disabled and enabled again: from here on it counts as having
    /// left and come back, so its old pairs end silently.
    void Changed(ColliderRec& c) {
        if (c.state != ColliderState::Cycled) return;
        c.state = ColliderState::Active;
        ForgetPairsOf(c.id);
    }

    /// Applies the put-off removals: disabled colliders leave the Bullet world and their pairs.
    void ApplyPending() {
        if (pendingColliders.empty()) return;
        forgotten.clear();
        for (Id id : pendingColliders) {
            ColliderRec* c = colliders.Get(id);
            if (!c) continue;
            c->pending = false;
            if (c->state == ColliderState::Cycled) {
                c->state = ColliderState::Active;
            } else if (c->state == ColliderState::Leaving) {
                Unplace(*c, true);
                c->state = ColliderState::Parked;
                forgotten.push_back(id);
            }
        }
        pendingColliders.clear();
        RebuildMarkedBodies();
        if (forgotten.empty()) return;
        std::sort(forgotten.begin(), forgotten.end());
        auto gone = [&](Id id) { return std::binary_search(forgotten.begin(), forgotten.end(), id); };
        std::erase_if(previous,
                      [&](const PreviousPair& p) { return gone(KeyA(p.key)) || gone(KeyB(p.key)); });
    }

    // --- bodies ---
    void RebuildBody(BodyRec& b) {
        world->removeRigidBody(b.rb.get());
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
        float thinnest = 0.0f;
        for (Id id : b.solids) {
            ColliderRec* c = colliders.Get(id);
            compound->addChildShape(Compose(ToBt(c->pose), c->offset), c->shape.get());
            thinnest = thinnest == 0.0f ? c->thickness : std::min(thinnest, c->thickness);
        }
        b.rb->setCollisionShape(compound.get());
        b.compound = std::move(compound);
        if (!b.solids.empty()) {
            const ColliderRec* first = colliders.Get(b.solids.front());
            b.rb->setFriction(first->material.dynamicFriction);
            b.rb->setRestitution(first->material.bounciness);
        }
        // Dynamic bodies sweep their solid shape so that they do not tunnel through thin walls.
        b.rb->setCcdMotionThreshold(thinnest * 0.5f);
        b.rb->setCcdSweptSphereRadius(thinnest * 0.4f);
        ApplyMass(b);
        AddBodyToWorld(b);
    }

    void ApplyMass(BodyRec& b) {
        btRigidBody* rb = b.rb.get();
        int flags = rb->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.desc.kinematic) {
            rb->setMassProps(0.0f, btVector3(0, 0, 0));
            rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btVector3 inertia(0, 0, 0);
            float mass = b.desc.mass;
            if (b.compound && b.compound->getNumChildShapes() > 0)
                b.compound->calculateLocalInertia(mass, inertia);
            else
                inertia = btVector3(1, 1, 1) * (0.1f * mass);
            rb->setMassProps(mass, inertia);
            rb->setCollisionFlags(flags);
        }
        rb->updateInertiaTensor();
        rb->setLinearFactor(LinearFactor(b.desc.constraints));
        rb->setAngularFactor(AngularFactor(b.desc.constraints));
        rb->setDamping(DragToDamping(b.desc.drag), DragToDamping(b.desc.angularDrag));
    }

    void AddBodyToWorld(BodyRec& b) {
        btRigidBody* rb = b.rb.get();
        if (b.desc.useGravity)
            rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        else
            rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        world->addRigidBody(rb, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        if (!b.desc.useGravity) rb->setGravity(btVector3(0, 0, 0));
        rb->setActivationState(DISABLE_DEACTIVATION);
    }

    void ReaddBody(BodyRec& b) {
        world->removeRigidBody(b.rb.get());
        AddBodyToWorld(b);
    }

    void SyncTriggers(BodyRec& b) {
        const btTransform& t = b.rb->getWorldTransform();
        for (Id id : b.triggers) {
            ColliderRec* c = colliders.Get(id);
            if (c && c->ownInWorld)
                c->object->setWorldTransform(Compose(Compose(t, ToBt(c->pose)), c->offset));
        }
    }

    /// Re-enters every collision object, so that the broadphase asks the pair filter again.
    void RefreshAllPairs() {
        bodies.ForEach([&](BodyRec& b) { ReaddBody(b); });
        colliders.ForEach([&](ColliderRec& c) {
            if (!c.ownInWorld || c.queued) return; // a queued one meets the filter as it enters
            world->removeCollisionObject(c.object.get());
            AddObject(c.object.get());
        });
    }

    void RefreshCollider(ColliderRec& c) {
        if (c.state == ColliderState::Parked || c.queued) return;
        if (c.ownInWorld) {
            world->removeCollisionObject(c.object.get());
            AddObject(c.object.get());
        } else if (BodyRec* b = bodies.Get(c.body)) {
            ReaddBody(*b);
        }
    }

    void ForgetPairsOf(Id collider) {
        std::erase_if(previous, [&](const PreviousPair& p) {
            return KeyA(p.key) == collider || KeyB(p.key) == collider;
        });
    }

    // --- stepping ---
    void Step(float dt);
    void EventPass();
    void CollectManifolds();
    void SweepMovers();
    Touch& TouchFor(Id a, Id b, bool trigger);
    void BuildEvents();
    Event& NextEvent();
};

// -------------------------------------------------------------------------------------------
// Stepping

PhysicsWorld::Impl::Touch& PhysicsWorld::Impl::TouchFor(Id a, Id b, bool trigger) {
    uint64_t key = PairKey(a, b);
    auto [index, inserted] = touchIndex.TryEmplace(key, static_cast<int>(touches.size()));
    if (inserted) touches.push_back({key, trigger, 0, 0});
    return touches[static_cast<std::size_t>(index)];
}

void PhysicsWorld::Impl::Step(float dt) {
    bodies.ForEach([&](BodyRec& b) {
        btRigidBody* rb = b.rb.get();
        b.sweepFrom = rb->getWorldTransform();
        if (b.hasMove) {
            b.hasMove = false;
            btTransform target = ToBt(b.moveTarget);
            rb->setWorldTransform(target);
            // A kinematic body gets its velocity from the move; a dynamic one keeps its own.
            if (!b.desc.kinematic) rb->setInterpolationWorldTransform(target);
            // Every other change of a body's pose or of a trigger's place on it poses its triggers at
            // once (the step's end, a placement, the trigger's own move), so only a move asks again.
            SyncTriggers(b);
        }
        b.integrateFrom = rb->getWorldTransform();
        if (!b.desc.kinematic) {
            rb->setLinearVelocity(rb->getLinearVelocity() * rb->getLinearFactor());
            rb->setAngularVelocity(rb->getAngularVelocity() * rb->getAngularFactor());
        }
    });

    // Bullet grows its trees one leaf at a time, which leaves them deep after a burst of placements
    // (and every later step, cast and insert walks that depth). Fixed pieces enter in a shallow order
    // of their own; after a burst of pieces on bodies the trees are rebuilt balanced, and once more at
    // the next step, when those that stand still have settled into the tree of still things.
    bool rebalance = false;
    if (placedSinceBalance >= kRebalanceAfter) {
        rebalance = true;
        placedSinceBalance = 0;
        settleSteps = 1;
    } else if (settleSteps > 0) {
        rebalance = --settleSteps == 0;
    }
    if (rebalance) {
        for (btDbvt& tree : broadphase.m_sets)
            tree.optimizeTopDown(8);
    }
    dispatcher.eventPass = false;
    world->stepSimulation(dt, 0, dt);

    bodies.ForEach([&](BodyRec& b) {
        btRigidBody* rb = b.rb.get();
        if (!b.desc.kinematic && b.desc.constraints != RigidbodyConstraints::None) {
            // Hold frozen axes exactly; the solver only keeps them close.
            btTransform t = rb->getWorldTransform();
            btVector3 origin = t.getOrigin();
            const btVector3 start = b.integrateFrom.getOrigin();
            btVector3 lin = rb->getLinearFactor();
            for (int i = 0; i < 3; ++i)
                if (lin[i] == 0.0f) origin[i] = start[i];
            t.setOrigin(origin);
            if (Has(b.desc.constraints, RigidbodyConstraints::FreezeRotation)) {
                t.setBasis(b.integrateFrom.getBasis());
                rb->setAngularVelocity(btVector3(0, 0, 0));
            }
            rb->setWorldTransform(t);
            rb->setInterpolationWorldTransform(t);
            rb->setLinearVelocity(rb->getLinearVelocity() * lin);
        }
        SyncTriggers(b);
    });

    // Contacts at the poses the step ended with, so that the callbacks match what the scene shows.
    touches.clear();
    touchIndex.Clear();
    touchContacts.clear();
    EventPass();
    CollectManifolds();
    SweepMovers();
    BuildEvents();
}

namespace {

/// Adds the pairs a moved proxy makes with the leaves its box meets (the pair filter still decides).
struct MoverPairs : btDbvt::ICollide {
    btDbvtProxy* mover = nullptr;
    btOverlappingPairCache* cache = nullptr;
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        // Two parts of one body (a body's triggers overlap each other on every step) are no pair: the
        // filter would refuse them the same way, after two virtual calls.
        if (other == mover ||
            static_cast<const btCollisionObject*>(other->m_clientObject)->getUserIndex3() ==
                static_cast<const btCollisionObject*>(mover->m_clientObject)->getUserIndex3())
            return;
        cache->addOverlappingPair(mover, other);
    }
};

} // namespace

/// The collision pass after the step, at the poses it ended with. Only dynamic bodies and the triggers
/// riding on them moved during the step (kinematic ones were placed before it, and Bullet's pass inside
/// the step found their pairs), so only their pairs can be new: each looks for them in the broadphase
/// trees, and the trees are not walked whole a second time (which would also send every collider moved
/// by the game this step, a saw or a guillotine, to the tree of still things and back each step). Pairs
/// that no longer overlap stay until the next step's broadphase pass; their tests find no touch.
void PhysicsWorld::Impl::EventPass() {
    MoverPairs pairs;
    pairs.cache = world->getPairCache();
    auto findPairs = [&](btCollisionObject* o) {
        world->updateSingleAabb(o);
        auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
        if (!proxy || !proxy->leaf) return;
        pairs.mover = proxy;
        for (btDbvt& tree : broadphase.m_sets)
            if (tree.m_root) tree.collideTVNoStackAlloc(tree.m_root, proxy->leaf->volume, nodeStack, pairs);
    };
    bodies.ForEach([&](BodyRec& b) {
        if (b.desc.kinematic || !b.rb->getBroadphaseHandle()) return;
        findPairs(b.rb.get());
        for (Id id : b.triggers)
            if (ColliderRec* c = colliders.Get(id); c && c->ownInWorld) findPairs(c->object.get());
    });
    dispatcher.eventPass = true;
    dispatcher.dispatchAllCollisionPairs(world->getPairCache(), world->getDispatchInfo(), &dispatcher);
    dispatcher.eventPass = false;
}

void PhysicsWorld::Impl::CollectManifolds() {
    int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        int points = manifold->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            const ColliderRec* c0 = Resolve(o0, o0->getUserIndex2() == kBodyObject ? pt.m_index0 : -1);
            const ColliderRec* c1 = Resolve(o1, o1->getUserIndex2() == kBodyObject ? pt.m_index1 : -1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->trigger || c1->trigger;
            float distance = pt.getDistance();
            if (distance > (trigger ? 0.0f : kContactSlop)) continue;
            if (!matrix.Collides(c0->layer, c1->layer)) continue;
            Touch& touch = TouchFor(c0->id, c1->id, trigger);
            if (trigger) continue;
            // Contacts of one pair are stored together; a pair may span several manifolds.
            bool aIsFirst = c0->id < c1->id;
            Contact contact;
            contact.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            contact.normal = FromBt(aIsFirst ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
            contact.separation = distance;
            contact.impulse = pt.getAppliedImpulse();
            if (touch.contactCount == 0) touch.contactBegin = static_cast<int>(touchContacts.size());
            if (touch.contactBegin + touch.contactCount == static_cast<int>(touchContacts.size())) {
                touchContacts.push_back(contact);
                ++touch.contactCount;
            }
        }
    }
}

namespace {

/// Collects every collider a shape meets on its way, first hit per collider.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld::Impl* impl = nullptr;
    // Which collision objects to test; a plain function so that a query allocates nothing.
    bool (*objectFilter)(const void* context, const btCollisionObject* object) = nullptr;
    const void* filterContext = nullptr;
    using Found = SweepFound;
    std::vector<Found>* found = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return objectFilter(filterContext, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override;
};

} // namespace

btScalar SweepCollector::addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const btCollisionObject* o = r.m_hitCollisionObject;
    const ColliderRec* c = impl->Resolve(o, o->getUserIndex2() == kBodyObject ? child : -1);
    if (c) {
        btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        found->push_back({c, r.m_hitFraction, r.m_hitPointLocal, normal});
    }
    return m_closestHitFraction; // keep going: every hit counts
}

/// Hands a sweep every collision object whose box meets the box the shape sweeps through (Bullet's own
/// sweep walks the trees with a ray widened by the shape, more instructions a node than a box walk);
/// the cast of each is Bullet's, the same as in its sweep. Only for sweeps that keep every hit, in any
/// order.
struct SweepCandidates : btDbvt::ICollide {
    const btConvexShape* shape = nullptr;
    btTransform from, to;
    SweepCollector* collector = nullptr;
    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        if (!collector->needsCollision(proxy)) return;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        btCollisionWorld::objectQuerySingle(shape, from, to, o, o->getCollisionShape(),
                                            o->getWorldTransform(), *collector, 0.0f);
    }
};

void PhysicsWorld::Impl::SweepMovers() {
    std::vector<SweepCollector::Found>& found = scratchFound;
    bodies.ForEach([&](BodyRec& b) {
        const btTransform& to = b.rb->getWorldTransform();
        float moved = (to.getOrigin() - b.sweepFrom.getOrigin()).length();
        if (moved <= 0.0f) return;
        auto sweepCollider = [&](Id id) {
            const ColliderRec* c = colliders.Get(id);
            if (!c || moved < 0.5f * c->thickness) return; // consecutive poses overlap: nothing skipped
            found.clear();
            SweepCollector collector;
            collector.impl = this;
            collector.found = &found;
            struct Context {
                const Impl* impl;
                Id self;
                int layer;
            } context{this, b.id, c->layer};
            collector.filterContext = &context;
            collector.objectFilter = [](const void* ctx, const btCollisionObject* o) {
                const auto* k = static_cast<const Context*>(ctx);
                ObjectInfo info = k->impl->Describe(o);
                if (info.body == k->self) return false;
                return info.layer < 0 || k->impl->matrix.Collides(info.layer, k->layer);
            };
            btTransform local = Compose(ToBt(c->pose), c->offset);
            SweepCandidates candidates;
            candidates.shape = c->shape.get();
            candidates.from = Compose(b.sweepFrom, local);
            candidates.to = Compose(to, local);
            candidates.collector = &collector;
            // The shape's box about its origin, turning as the sweep does, stretched along the way.
            btVector3 linear, angular, low, high;
            btTransformUtil::calculateVelocity(candidates.from, candidates.to, 1.0f, linear, angular);
            btTransform turn;
            turn.setIdentity();
            turn.setRotation(candidates.from.getRotation());
            candidates.shape->calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1.0f, low, high);
            const btVector3 &start = candidates.from.getOrigin(), &end = candidates.to.getOrigin();
            btVector3 sweptLow = start, sweptHigh = start;
            sweptLow.setMin(end);
            sweptHigh.setMax(end);
            const btDbvtVolume swept = btDbvtVolume::FromMM(sweptLow + low, sweptHigh + high);
            for (btDbvt& tree : broadphase.m_sets)
                if (tree.m_root) tree.collideTVNoStackAlloc(tree.m_root, swept, nodeStack, candidates);
            for (const auto& f : found) {
                if (!(c->trigger || f.collider->trigger)) continue; // solids are the solver's business
                if (!matrix.Collides(c->layer, f.collider->layer)) continue;
                TouchFor(c->id, f.collider->id, true);
            }
        };
        for (Id id : b.solids)
            sweepCollider(id);
        for (Id id : b.triggers)
            sweepCollider(id);
    });
}

PhysicsWorld::Event& PhysicsWorld::Impl::NextEvent() {
    if (eventCount == static_cast<int>(events.size())) events.emplace_back();
    Event& e = events[eventCount++];
    e.contacts.clear();
    e.relativeVelocity = Vector3::Zero();
    e.impulse = Vector3::Zero();
    return e;
}

void PhysicsWorld::Impl::BuildEvents() {
    eventCount = 0;
    keys.clear();
    for (const Touch& t : touches)
        keys.push_back(t.key);
    for (const PreviousPair& p : previous)
        if (touchIndex.Find(p.key) < 0) keys.push_back(p.key);
    std::sort(keys.begin(), keys.end());

    auto bodyVelocity = [&](Id collider) {
        const ColliderRec* c = colliders.Get(collider);
        const BodyRec* b = c ? bodies.Get(c->body) : nullptr;
        return b ? FromBt(b->rb->getLinearVelocity()) : Vector3::Zero();
    };

    for (uint64_t key : keys) {
        Id a = KeyA(key), b = KeyB(key);
        auto prev = std::lower_bound(previous.begin(), previous.end(), PreviousPair{key, false});
        const bool wasTouching = prev != previous.end() && prev->key == key;
        const int cur = touchIndex.Find(key);
        if (cur < 0) {
            Event& e = NextEvent();
            e.phase = Phase::Exit;
            e.trigger = prev->trigger;
            e.a = a;
            e.b = b;
            continue;
        }
        const Touch& t = touches[static_cast<std::size_t>(cur)];
        if (wasTouching && prev->trigger != t.trigger) {
            // The trigger flag changed while touching: the old kind of contact ends.
            Event& e = NextEvent();
            e.phase = Phase::Exit;
            e.trigger = prev->trigger;
            e.a = a;
            e.b = b;
        }
        Event& e = NextEvent();
        e.phase = (wasTouching && prev->trigger == t.trigger) ? Phase::Stay : Phase::Enter;
        e.trigger = t.trigger;
        e.a = a;
        e.b = b;
        if (!t.trigger) {
            e.contacts.assign(touchContacts.begin() + t.contactBegin,
                              touchContacts.begin() + t.contactBegin + t.contactCount);
            e.relativeVelocity = bodyVelocity(b) - bodyVelocity(a);
            for (const Contact& c : e.contacts)
                e.impulse += c.normal * c.impulse;
        }
    }

    previous.clear();
    for (const Touch& t : touches)
        previous.push_back({t.key, t.trigger});
    std::sort(previous.begin(), previous.end());
}

// -------------------------------------------------------------------------------------------
// Public interface

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::Gravity() const {
    return impl_->gravity;
}
void PhysicsWorld::SetGravity(Vector3 g) {
    impl_->gravity = g;
    impl_->world->setGravity(ToBt(g));
}
const LayerCollisionMatrix& PhysicsWorld::Layers() const {
    return impl_->matrix;
}
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (impl_->matrix.GetIgnoreLayerCollision(a, b) == ignore) return;
    impl_->matrix.IgnoreLayerCollision(a, b, ignore);
    impl_->ApplyPending();
    impl_->FlushPlacements();
    impl_->RefreshAllPairs();
}
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return impl_->matrix.GetIgnoreLayerCollision(a, b);
}
bool PhysicsWorld::QueriesHitTriggers() const {
    return impl_->queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool on) {
    impl_->queriesHitTriggers = on;
}

// --- bodies ---

#define HR_BODY_OR(ret)                                                                                      \
    BodyRec* b = impl_->bodies.Get(body);                                                                    \
    if (!b) return ret

PhysicsWorld::Id PhysicsWorld::AddBody(const BodyDesc& desc) {
    auto rec = std::make_unique<BodyRec>();
    rec->desc = desc;
    rec->desc.mass = desc.mass > 0.0f ? desc.mass : 1e-7f;
    rec->compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(rec->desc.mass, nullptr, rec->compound.get());
    rec->rb = std::make_unique<btRigidBody>(info);
    rec->rb->setWorldTransform(ToBt(desc.pose));
    rec->rb->setInterpolationWorldTransform(ToBt(desc.pose));
    BodyRec* raw = rec.get();
    raw->id = impl_->bodies.Insert(std::move(rec));
    raw->rb->setUserIndex(raw->id);
    raw->rb->setUserIndex2(kBodyObject);
    raw->rb->setUserIndex3(raw->id);
    raw->sweepFrom = raw->rb->getWorldTransform();
    impl_->ApplyMass(*raw);
    impl_->AddBodyToWorld(*raw);
    return raw->id;
}

void PhysicsWorld::RemoveBody(Id body) {
    HR_BODY_OR();
    impl_->ApplyPending();
    for (Id j : std::vector<Id>(b->joints))
        RemoveJoint(j);
    btTransform pose = b->rb->getWorldTransform();
    // Disabled colliders of the body come back fixed where they were.
    impl_->colliders.ForEach([&](ColliderRec& c) {
        if (c.state != ColliderState::Parked || c.body != body) return;
        c.pose = FromBt(pose * ToBt(c.pose));
        c.body = kNone;
    });
    std::vector<Id> attached = b->solids;
    attached.insert(attached.end(), b->triggers.begin(), b->triggers.end());
    for (Id id : attached) {
        ColliderRec* c = impl_->colliders.Get(id);
        PhysicsPose world = FromBt(pose * ToBt(c->pose));
        AttachCollider(id, kNone, world);
    }
    impl_->world->removeRigidBody(b->rb.get());
    impl_->bodies.Remove(body);
}

bool PhysicsWorld::IsBody(Id body) const {
    return impl_->bodies.Get(body) != nullptr;
}

PhysicsPose PhysicsWorld::BodyPose(Id body) const {
    HR_BODY_OR({});
    return FromBt(b->rb->getWorldTransform());
}

void PhysicsWorld::SetBodyPose(Id body, const PhysicsPose& pose) {
    HR_BODY_OR();
    btTransform t = ToBt(pose);
    b->rb->setWorldTransform(t);
    b->rb->setInterpolationWorldTransform(t);
    b->sweepFrom = t;
    b->hasMove = false;
    impl_->SyncTriggers(*b);
    impl_->world->updateSingleAabb(b->rb.get());
}

void PhysicsWorld::MoveBody(Id body, const PhysicsPose& target) {
    HR_BODY_OR();
    b->hasMove = true;
    b->moveTarget = target;
}

void PhysicsWorld::MoveBodyPosition(Id body, Vector3 target) {
    HR_BODY_OR();
    PhysicsPose p = b->hasMove ? b->moveTarget : FromBt(b->rb->getWorldTransform());
    p.position = target;
    MoveBody(body, p);
}

void PhysicsWorld::MoveBodyRotation(Id body, Quaternion target) {
    HR_BODY_OR();
    PhysicsPose p = b->hasMove ? b->moveTarget : FromBt(b->rb->getWorldTransform());
    p.rotation = target;
    MoveBody(body, p);
}

Vector3 PhysicsWorld::Velocity(Id body) const {
    HR_BODY_OR({});
    return FromBt(b->rb->getLinearVelocity());
}
void PhysicsWorld::SetVelocity(Id body, Vector3 v) {
    HR_BODY_OR();
    if (b->desc.kinematic) return;
    b->rb->setLinearVelocity(ToBt(v) * b->rb->getLinearFactor());
}
Vector3 PhysicsWorld::AngularVelocity(Id body) const {
    HR_BODY_OR({});
    return FromBt(b->rb->getAngularVelocity());
}
void PhysicsWorld::SetAngularVelocity(Id body, Vector3 w) {
    HR_BODY_OR();
    if (b->desc.kinematic) return;
    b->rb->setAngularVelocity(ToBt(w) * b->rb->getAngularFactor());
}
float PhysicsWorld::Mass(Id body) const {
    HR_BODY_OR(0.0f);
    return b->desc.mass;
}
void PhysicsWorld::SetMass(Id body, float mass) {
    HR_BODY_OR();
    b->desc.mass = mass > 0.0f ? mass : 1e-7f;
    impl_->ApplyMass(*b);
}
bool PhysicsWorld::IsKinematic(Id body) const {
    HR_BODY_OR(false);
    return b->desc.kinematic;
}
void PhysicsWorld::SetKinematic(Id body, bool kinematic) {
    HR_BODY_OR();
    if (b->desc.kinematic == kinematic) return;
    b->desc.kinematic = kinematic;
    impl_->world->removeRigidBody(b->rb.get());
    impl_->ApplyMass(*b);
    if (kinematic) {
        b->rb->setLinearVelocity(btVector3(0, 0, 0));
        b->rb->setAngularVelocity(btVector3(0, 0, 0));
        b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
    }
    impl_->AddBodyToWorld(*b);
}
bool PhysicsWorld::UsesGravity(Id body) const {
    HR_BODY_OR(false);
    return b->desc.useGravity;
}
void PhysicsWorld::SetUseGravity(Id body, bool on) {
    HR_BODY_OR();
    b->desc.useGravity = on;
    btRigidBody* rb = b->rb.get();
    if (on) {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(ToBt(impl_->gravity));
    } else {
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
}
float PhysicsWorld::Drag(Id body) const {
    HR_BODY_OR(0.0f);
    return b->desc.drag;
}
void PhysicsWorld::SetDrag(Id body, float drag) {
    HR_BODY_OR();
    b->desc.drag = std::max(0.0f, drag);
    b->rb->setDamping(DragToDamping(b->desc.drag), DragToDamping(b->desc.angularDrag));
}
float PhysicsWorld::AngularDrag(Id body) const {
    HR_BODY_OR(0.0f);
    return b->desc.angularDrag;
}
void PhysicsWorld::SetAngularDrag(Id body, float drag) {
    HR_BODY_OR();
    b->desc.angularDrag = std::max(0.0f, drag);
    b->rb->setDamping(DragToDamping(b->desc.drag), DragToDamping(b->desc.angularDrag));
}
RigidbodyConstraints PhysicsWorld::Constraints(Id body) const {
    HR_BODY_OR(RigidbodyConstraints::None);
    return b->desc.constraints;
}
void PhysicsWorld::SetConstraints(Id body, RigidbodyConstraints c) {
    HR_BODY_OR();
    b->desc.constraints = c & RigidbodyConstraints::FreezeAll;
    b->rb->setLinearFactor(LinearFactor(b->desc.constraints));
    b->rb->setAngularFactor(AngularFactor(b->desc.constraints));
}

void PhysicsWorld::AddForce(Id body, Vector3 force, ForceMode mode) {
    HR_BODY_OR();
    if (b->desc.kinematic) return;
    btRigidBody* rb = b->rb.get();
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        rb->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        rb->applyCentralForce(f * b->desc.mass);
        break;
    case ForceMode::Impulse:
        rb->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor());
        break;
    }
}

void PhysicsWorld::AddTorque(Id body, Vector3 torque, ForceMode mode) {
    HR_BODY_OR();
    if (b->desc.kinematic) return;
    btRigidBody* rb = b->rb.get();
    btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        rb->applyTorque(t);
        break;
    case ForceMode::Acceleration:
        rb->applyTorque(rb->getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::Impulse:
        rb->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
        break;
    }
}

void PhysicsWorld::AddForceAtPosition(Id body, Vector3 force, Vector3 position, ForceMode mode) {
    HR_BODY_OR();
    if (b->desc.kinematic) return;
    btRigidBody* rb = b->rb.get();
    btVector3 f = ToBt(force);
    btVector3 rel = ToBt(position) - rb->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        rb->applyForce(f, rel);
        break;
    case ForceMode::Acceleration:
        rb->applyForce(f * b->desc.mass, rel);
        break;
    case ForceMode::Impulse:
        rb->applyImpulse(f, rel);
        break;
    case ForceMode::VelocityChange:
        rb->applyImpulse(f * b->desc.mass, rel);
        break;
    }
}

#undef HR_BODY_OR

// --- colliders ---

PhysicsWorld::Id PhysicsWorld::AddCollider(const ColliderDesc& desc) {
    auto rec = std::make_unique<ColliderRec>();
    rec->user = desc.user;
    rec->desc = desc.shape;
    rec->layer = std::clamp(desc.layer, 0, LayerCollisionMatrix::kLayerCount - 1);
    rec->trigger = desc.trigger;
    rec->material = desc.material;
    rec->body = impl_->bodies.Get(desc.body) ? desc.body : kNone;
    rec->pose = desc.pose;
    rec->matrix = &impl_->matrix;
    Impl::BuildShape(*rec);
    ColliderRec* raw = rec.get();
    raw->id = impl_->colliders.Insert(std::move(rec));
    impl_->Place(*raw);
    return raw->id;
}

void PhysicsWorld::RemoveCollider(Id collider) {
    ColliderRec* c = impl_->colliders.Get(collider);
    if (!c) return;
    if (c->state == ColliderState::Leaving || c->state == ColliderState::Parked) --impl_->disabledCount;
    if (c->state != ColliderState::Parked) impl_->Unplace(*c);
    impl_->ForgetPairsOf(collider);
    impl_->colliders.Remove(collider);
}

void PhysicsWorld::DisableCollider(Id collider) {
    ColliderRec* c = impl_->colliders.Get(collider);
    if (!c || !Impl::Simulated(*c)) return;
    c->state = ColliderState::Leaving;
    ++impl_->disabledCount;
    impl_->MarkPending(*c);
}

namespace {
bool SameShape(const ShapeDesc& a, const ShapeDesc& b) {
    return a.kind == b.kind && a.center == b.center && a.size == b.size && a.radius == b.radius &&
           a.height == b.height && a.direction == b.direction && a.scale == b.scale;
}
bool SamePose(const PhysicsPose& a, const PhysicsPose& b) {
    return a.position == b.position && a.rotation == b.rotation;
}
} // namespace

bool PhysicsWorld::EnableCollider(Id collider, const ColliderDesc& desc) {
    ColliderRec* c = impl_->colliders.Get(collider);
    if (!c) return false;
    const Id body = impl_->bodies.Get(desc.body) ? desc.body : kNone;
    const int layer = std::clamp(desc.layer, 0, LayerCollisionMatrix::kLayerCount - 1);
    c->user = desc.user;
    if (Impl::Simulated(*c)) {
        // Already in: take over what differs.
        if (c->body != body)
            AttachCollider(collider, body, desc.pose);
        else if (!SamePose(c->pose, desc.pose))
            SetColliderPose(collider, desc.pose);
        if (!SameShape(c->desc, desc.shape)) SetColliderShape(collider, desc.shape);
        SetColliderLayer(collider, layer);
        SetTrigger(collider, desc.trigger);
        SetColliderMaterial(collider, desc.material);
        return true;
    }
    --impl_->disabledCount;
    const bool sameShape = SameShape(c->desc, desc.shape);
    if (c->state == ColliderState::Leaving) {
        // Still in the Bullet world: unchanged, it simply stays; otherwise it comes back as a
        // collider that left, so its old pairs end silently.
        c->state = ColliderState::Cycled;
        if (c->body != body)
            AttachCollider(collider, body, desc.pose);
        else if (!SamePose(c->pose, desc.pose))
            SetColliderPose(collider, desc.pose);
        if (!sameShape) SetColliderShape(collider, desc.shape);
        SetColliderLayer(collider, layer);
        SetTrigger(collider, desc.trigger);
        SetColliderMaterial(collider, desc.material);
        return true;
    }
    // Parked: the record takes the new description, the shape is rebuilt only when it changed.
    c->state = ColliderState::Active;
    c->body = body;
    c->pose = desc.pose;
    c->layer = layer;
    c->trigger = desc.trigger;
    c->material = desc.material;
    if (!sameShape) {
        c->desc = desc.shape;
        Impl::BuildShape(*c);
    }
    if (c->object) {
        c->object->setFriction(c->material.dynamicFriction);
        c->object->setRestitution(c->material.bounciness);
    }
    impl_->Place(*c);
    return true;
}

bool PhysicsWorld::IsColliderEnabled(Id collider) const {
    const ColliderRec* c = impl_->colliders.Get(collider);
    return c && Impl::Simulated(*c);
}

bool PhysicsWorld::IsCollider(Id collider) const {
    return impl_->colliders.Get(collider) != nullptr;
}

void* PhysicsWorld::ColliderUser(Id collider) const {
    const ColliderRec* c = impl_->colliders.Get(collider);
    return c ? c->user : nullptr;
}

PhysicsWorld::Id PhysicsWorld::ColliderBody(Id collider) const {
    const ColliderRec* c = impl_->colliders.Get(collider);
    return c ? c->body : kNone;
}

void PhysicsWorld::SetColliderShape(Id collider, const ShapeDesc& shape) {
    ColliderRec* c = impl_->colliders.Get(collider);
    if (!c) return;
    if (c->state == ColliderState::Parked) {
        c->desc = shape;
        Impl::BuildShape(*c);
        return;
    }
    impl_->Changed(*c);
    impl_->Unplace(*c);
    c->desc = shape;
    Impl::BuildShape(*c);
    impl_->Place(*c);
}

void PhysicsWorld::SetColliderPose(Id collider, const PhysicsPose& pose) {
    ColliderRec* c = impl_->colliders.Get(collider);
    if (!c) return;
    if (!SamePose(c->pose, pose)) impl_->Changed(*c);
    c->pose = pose;
    if (c->state == ColliderState::Parked) return;
    if (c->ownInWorld) {
        c->object->setWorldTransform(impl_->ColliderWorld(*c));
        if (c->queued) return; // enters at its new place
        // A move refits the leaf in place; only placements (a level's burst of new pieces) leave the
        // trees deep enough to rebuild, so a collider that follows something every step costs no rebuild.
        impl_->world->updateSingleAabb(c->object.get());
        return;
    }
    BodyRec* b = impl_->bodies.Get(c->body);
    if (!b) return;
    auto it = std::find(b->solids.begin(), b->solids.end(), collider);
    if (it == b->solids.end()) return;
    b->compound->updateChildTransform(static_cast<int>(it - b->solids.begin()),
                                      Compose(ToBt(pose), c->offset));
    impl_->world->updateSingleAabb(b->rb.get());
}

void PhysicsWorld::AttachCollider(Id collider, Id body, const PhysicsPose& pose) {
    ColliderRec* c = impl_->colliders.Get(collider);
    if (!c) return;
    if (c->state == ColliderState::Parked) {
        c->body = impl_->bodies.Get(body) ? body : kNone;
        c->pose = pose;
        return;
    }
    impl_->Changed(*c);
    impl_->Unplace(*c);
    c->body = impl_->bodies.Get(body) ? body : kNone;
    c->pose = pose;
    impl_->Place(*c);
}

int PhysicsWorld::ColliderLayer(Id collider) const {
    const ColliderRec* c = impl_->colliders.Get(collider);
    return c ? c->layer : 0;
}

void PhysicsWorld::SetColliderLayer(Id collider, int layer) {
    ColliderRec* c = impl_->colliders.Get(collider);
    if (!c) return;
    layer = std::clamp(layer, 0, LayerCollisionMatrix::kLayerCount - 1);
    if (c->layer == layer) return;
    impl_->Changed(*c);
    c->layer = layer;
    impl_->RefreshCollider(*c);
}

bool PhysicsWorld::IsTrigger(Id collider) const {
    const ColliderRec* c = impl_->colliders.Get(collider);
    return c && c->trigger;
}

void PhysicsWorld::SetTrigger(Id collider, bool trigger) {
    ColliderRec* c = impl_->colliders.Get(collider);
    if (!c || c->trigger == trigger) return;
    if (c->state == ColliderState::Parked) {
        c->trigger = trigger;
        return;
    }
    impl_->Changed(*c);
    impl_->Unplace(*c);
    c->trigger = trigger;
    impl_->Place(*c);
}

void PhysicsWorld::SetColliderMaterial(Id collider, const MaterialDesc& material) {
    ColliderRec* c = impl_->colliders.Get(collider);
    if (!c) return;
    c->material = material;
    if (c->object) {
        c->object->setFriction(material.dynamicFriction);
        c->object->setRestitution(material.bounciness);
    } else if (BodyRec* b = impl_->bodies.Get(c->body);
               b && !b->solids.empty() && b->solids.front() == collider) {
        b->rb->setFriction(material.dynamicFriction);
        b->rb->setRestitution(material.bounciness);
    }
}

Bounds PhysicsWorld::ColliderBounds(Id collider) const {
    const ColliderRec* c = impl_->colliders.Get(collider);
    if (!c) return {};
    btVector3 lo, hi;
    c->shape->getAabb(impl_->ColliderWorld(*c), lo, hi);
    Bounds out;
    out.center = FromBt((lo + hi) * 0.5f);
    out.extents = FromBt((hi - lo) * 0.5f);
    return out;
}

// --- joints ---

PhysicsWorld::Id PhysicsWorld::AddJoint(const JointDesc& desc) {
    BodyRec* a = impl_->bodies.Get(desc.bodyA);
    BodyRec* b = impl_->bodies.Get(desc.bodyB);
    if (!a) {
        Log::Warning("Physics: a joint needs a body to sit on; none made");
        return kNone;
    }
    if (a == b) {
        Log::Warning("Physics: a joint cannot connect a body to itself; none made");
        return kNone;
    }
    btRigidBody& rbA = *a->rb;
    btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
    const btTransform ta = rbA.getWorldTransform();
    const btTransform tb = b ? rbB.getWorldTransform() : btTransform::getIdentity();

    // The joint frame in A: origin at the anchor, x along the main axis, y along the swing axis.
    btVector3 x = ToBt(desc.axis).safeNormalize();
    if (x.fuzzyZero()) x = btVector3(1, 0, 0);
    btVector3 y = ToBt(desc.swingAxis);
    y = (y - x * x.dot(y));
    if (y.length2() < 1e-8f) {
        btVector3 q;
        btPlaneSpace1(x, y, q);
    }
    y.normalize();
    btVector3 z = x.cross(y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    btTransform frameA(basis, ToBt(desc.anchor));
    btTransform frameB = tb.inverse() * ta * frameA; // satisfied in the pose the bodies have now

    std::unique_ptr<btTypedConstraint> constraint;
    const float rad = Mathf::Deg2Rad;
    switch (desc.kind) {
    case JointKind::Fixed:
        constraint = std::make_unique<btFixedConstraint>(rbA, rbB, frameA, frameB);
        break;
    case JointKind::Hinge: {
        auto hinge = std::make_unique<btHingeConstraint>(rbA, rbB, frameA, frameB);
        if (desc.useLimits) hinge->setLimit(desc.minLimit * rad, desc.maxLimit * rad);
        constraint = std::move(hinge);
        break;
    }
    case JointKind::Character: {
        // Twist limits may be lopsided: centre the frame between them.
        float mid = 0.5f * (desc.lowTwistLimit + desc.highTwistLimit) * rad;
        float span = 0.5f * std::fabs(desc.highTwistLimit - desc.lowTwistLimit) * rad;
        btTransform centredA = frameA * btTransform(btQuaternion(btVector3(1, 0, 0), mid));
        btTransform centredB = frameB * btTransform(btQuaternion(btVector3(1, 0, 0), mid));
        auto cone = std::make_unique<btConeTwistConstraint>(rbA, rbB, centredA, centredB);
        cone->setLimit(std::max(0.0f, desc.swing2Limit) * rad, std::max(0.0f, desc.swing1Limit) * rad, span);
        constraint = std::move(cone);
        break;
    }
    }
    impl_->world->addConstraint(constraint.get(), !desc.enableCollision);
    auto rec = std::make_unique<JointRec>();
    rec->desc = desc;
    rec->constraint = std::move(constraint);
    JointRec* raw = rec.get();
    raw->id = impl_->joints.Insert(std::move(rec));
    a->joints.push_back(raw->id);
    if (b) b->joints.push_back(raw->id);
    return raw->id;
}

void PhysicsWorld::RemoveJoint(Id joint) {
    JointRec* j = impl_->joints.Get(joint);
    if (!j) return;
    impl_->world->removeConstraint(j->constraint.get());
    for (Id body : {j->desc.bodyA, j->desc.bodyB}) {
        if (BodyRec* b = impl_->bodies.Get(body)) std::erase(b->joints, joint);
    }
    impl_->joints.Remove(joint);
}

bool PhysicsWorld::IsJoint(Id joint) const {
    return impl_->joints.Get(joint) != nullptr;
}

// --- stepping ---

void PhysicsWorld::Step(float dt) {
    impl_->ApplyPending();
    impl_->FlushPlacements();
    if (!(dt > 0.0f)) {
        impl_->eventCount = 0;
        return;
    }
    impl_->Step(dt);
}

int PhysicsWorld::EventCount() const {
    return impl_->eventCount;
}
const PhysicsWorld::Event& PhysicsWorld::EventAt(int index) const {
    return impl_->events[index];
}

int PhysicsWorld::ColliderCount() const {
    return impl_->colliders.Count() - impl_->disabledCount;
}
int PhysicsWorld::BodyCount() const {
    return impl_->bodies.Count();
}

// --- queries ---

namespace {

struct RayCollector : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl* impl = nullptr;
    int mask = kAllLayers;
    bool triggers = true;
    bool closestOnly = false;
    btVector3 from, to;
    float length = 0.0f;
    std::vector<PhysicsWorld::Hit>* hits = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;
};

} // namespace

bool RayCollector::needsCollision(btBroadphaseProxy* proxy) const {
    return impl->ObjectPassesQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                   triggers);
}

btScalar RayCollector::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    const btCollisionObject* o = r.m_collisionObject;
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderRec* c = impl->Resolve(o, o->getUserIndex2() == kBodyObject ? child : -1);
    if (!c || !PhysicsWorld::Impl::Accept(*c, mask, triggers)) return m_closestHitFraction;
    btVector3 normal =
        normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    PhysicsWorld::Hit hit{c->id, FromBt(from.lerp(to, r.m_hitFraction)), FromBt(normal.safeNormalize()),
                          r.m_hitFraction * length};
    m_collisionObject = o;
    if (closestOnly) {
        if (hits->empty())
            hits->push_back(hit);
        else if (hit.distance < hits->front().distance)
            hits->front() = hit;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
    hits->push_back(hit);
    return m_closestHitFraction;
}

namespace {

bool SortByDistance(const PhysicsWorld::Hit& a, const PhysicsWorld::Hit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider < b.collider;
}

float ClampDistance(float d) {
    return std::isfinite(d) ? std::clamp(d, 0.0f, kMaxQueryDistance) : kMaxQueryDistance;
}

/// Collects colliders that touch a query shape placed in the world.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld::Impl* impl = nullptr;
    const btCollisionObject* query = nullptr;
    int mask = kAllLayers;
    bool triggers = true;
    std::vector<Id>* found = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl->ObjectPassesQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                       triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.0f) return 0;
        bool queryFirst = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* other = queryFirst ? w1 : w0;
        int index = queryFirst ? index1 : index0;
        const auto* c = static_cast<const ColliderRec*>(other->getCollisionShape()->getUserPointer());
        if (!c) {
            const btCollisionObject* o = other->getCollisionObject();
            c = impl->Resolve(o, o->getUserIndex2() == kBodyObject ? index : -1);
        }
        if (c && PhysicsWorld::Impl::Accept(*c, mask, triggers)) found->push_back(c->id);
        return 0;
    }
};

void Overlap(const PhysicsWorld::Impl& impl, btCollisionShape* shape, const btTransform& pose, int mask,
             bool triggers, std::vector<Id>& found) {
    btCollisionObject query;
    query.setCollisionShape(shape);
    query.setWorldTransform(pose);
    OverlapCollector collector;
    collector.impl = &impl;
    collector.query = &query;
    collector.mask = mask;
    collector.triggers = triggers;
    collector.found = &found;
    impl.world->contactTest(&query, collector);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

int CastShape(const PhysicsWorld::Impl& impl, btConvexShape* shape, const btTransform& start,
              Vector3 direction, float maxDistance, int mask, bool triggers, PhysicsWorld::Hit* out,
              int capacity) {
    if (capacity <= 0 || !out) return 0;
    Vector3 dir = direction.Normalized();
    if (dir.SqrMagnitude() < 0.5f) return 0;
    float length = ClampDistance(maxDistance);
    std::vector<PhysicsWorld::Hit>& hits = impl.scratchHits;
    hits.clear();

    // Colliders the shape starts in.
    std::vector<Id>& inside = impl.scratchInside;
    inside.clear();
    Overlap(impl, shape, start, mask, triggers, inside);
    Vector3 origin = FromBt(start.getOrigin());
    for (Id id : inside)
        hits.push_back({id, origin, -dir, 0.0f});

    if (length > 0.0f) {
        std::vector<SweepCollector::Found>& found = impl.scratchFound;
        found.clear();
        SweepCollector collector;
        collector.impl = &impl;
        collector.found = &found;
        struct Context {
            const PhysicsWorld::Impl* impl;
            int mask;
            bool triggers;
        } context{&impl, mask, triggers};
        collector.filterContext = &context;
        collector.objectFilter = [](const void* ctx, const btCollisionObject* o) {
            const auto* k = static_cast<const Context*>(ctx);
            return k->impl->ObjectPassesQuery(o, k->mask, k->triggers);
        };
        btTransform end = start;
        end.setOrigin(start.getOrigin() + ToBt(dir * length));
        impl.world->convexSweepTest(shape, start, end, collector, 0.0f);
        for (const auto& f : found) {
            if (!PhysicsWorld::Impl::Accept(*f.collider, mask, triggers)) continue;
            if (std::find(inside.begin(), inside.end(), f.collider->id) != inside.end()) continue;
            hits.push_back({f.collider->id, FromBt(f.point), FromBt(btVector3(f.normal).safeNormalize()),
                            f.fraction * length});
        }
    }
    std::sort(hits.begin(), hits.end(), SortByDistance);
    // One hit per collider (a collider may be reported by several parts of a sweep).
    int written = 0;
    for (const auto& h : hits) {
        if (written == capacity) break;
        bool seen = false;
        for (int i = 0; i < written; ++i)
            seen = seen || out[i].collider == h.collider;
        if (!seen) out[written++] = h;
    }
    return written;
}

} // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, Hit* hit) const {
    impl_->FlushPlacements();
    Vector3 dir = direction.Normalized();
    if (dir.SqrMagnitude() < 0.5f) return false;
    float length = ClampDistance(maxDistance);
    if (length <= 0.0f) return false;
    std::vector<Hit>& hits = impl_->scratchHits;
    hits.clear();
    RayCollector collector;
    collector.impl = impl_.get();
    collector.mask = layerMask;
    collector.triggers = impl_->HitTriggers(triggers);
    collector.closestOnly = true;
    collector.from = ToBt(origin);
    collector.to = ToBt(origin + dir * length);
    collector.length = length;
    collector.hits = &hits;
    impl_->world->rayTest(collector.from, collector.to, collector);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers, std::vector<Hit>& hits) const {
    impl_->FlushPlacements();
    hits.clear();
    Vector3 dir = direction.Normalized();
    if (dir.SqrMagnitude() < 0.5f) return;
    float length = ClampDistance(maxDistance);
    if (length <= 0.0f) return;
    RayCollector collector;
    collector.impl = impl_.get();
    collector.mask = layerMask;
    collector.triggers = impl_->HitTriggers(triggers);
    collector.from = ToBt(origin);
    collector.to = ToBt(origin + dir * length);
    collector.length = length;
    collector.hits = &hits;
    impl_->world->rayTest(collector.from, collector.to, collector);
    std::sort(hits.begin(), hits.end(), SortByDistance);
}

int PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers, Hit* hits, int capacity) const {
    impl_->FlushPlacements();
    btSphereShape sphere(std::max(1e-4f, radius));
    btTransform start(btQuaternion::getIdentity(), ToBt(origin));
    return CastShape(*impl_, &sphere, start, direction, maxDistance, layerMask, impl_->HitTriggers(triggers),
                     hits, capacity);
}

int PhysicsWorld::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, Quaternion orientation,
                          float maxDistance, int layerMask, QueryTriggerInteraction triggers, Hit* hits,
                          int capacity) const {
    impl_->FlushPlacements();
    Vector3 half = Vector3::Max(halfExtents, Vector3{1e-4f, 1e-4f, 1e-4f});
    btBoxShape box(ToBt(half));
    box.setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    btTransform start(ToBt(orientation), ToBt(center));
    return CastShape(*impl_, &box, start, direction, maxDistance, layerMask, impl_->HitTriggers(triggers),
                     hits, capacity);
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers,
                                Id* results, int capacity) const {
    impl_->FlushPlacements();
    if (!results || capacity <= 0) return 0;
    btSphereShape sphere(std::max(1e-4f, radius));
    std::vector<Id>& found = impl_->scratchIds;
    found.clear();
    Overlap(*impl_, &sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask,
            impl_->HitTriggers(triggers), found);
    int n = std::min(capacity, static_cast<int>(found.size()));
    std::copy_n(found.begin(), n, results);
    return n;
}

int PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                             QueryTriggerInteraction triggers, Id* results, int capacity) const {
    impl_->FlushPlacements();
    if (!results || capacity <= 0) return 0;
    Vector3 half = Vector3::Max(halfExtents, Vector3{1e-4f, 1e-4f, 1e-4f});
    btBoxShape box(ToBt(half));
    box.setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    std::vector<Id>& found = impl_->scratchIds;
    found.clear();
    Overlap(*impl_, &box, btTransform(ToBt(orientation), ToBt(center)), layerMask,
            impl_->HitTriggers(triggers), found);
    int n = std::min(capacity, static_cast<int>(found.size()));
    std::copy_n(found.begin(), n, results);
    return n;
}

} // namespace engine
