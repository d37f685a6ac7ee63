#include "engine/render/SpringManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/ChainPose.h"
#include "engine/render/SpringBoneSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

const SpringParameters kDefaultParameters;

/// A chain root that goes faster than this (world units a second) was placed, not moved: a level's
/// start or a respawn takes its chain along as it is.
constexpr float kPlacedSpeed = 250;

// A per-1/60-second fraction turned into the fraction for dt.
float PerStep(float fraction, float dt) {
    fraction = Mathf::Clamp01(fraction);
    return 1.0f - std::pow(1.0f - fraction, dt * 60.0f);
}

bool Excluded(const SpringChain& chain, const Transform* t) {
    return std::find(chain.excluded.begin(), chain.excluded.end(), t) != chain.excluded.end();
}

void Collect(const SpringChain& chain, Transform* parent, int parentIndex, int depth,
             std::vector<SpringBone>& out, std::vector<int>& depths) {
    bool first = true;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        Transform* child = parent->GetChild(i);
        if (Excluded(chain, child)) continue;
        SpringBone b;
        b.transform = child;
        b.parent = parent;
        b.parentIndex = parentIndex;
        b.firstChild = first;
        b.restLocalPosition = child->LocalPosition();
        b.position = b.previous = child->Position();
        first = false;
        out.push_back(b);
        depths.push_back(depth);
        Collect(chain, child, static_cast<int>(out.size()) - 1, depth + 1, out, depths);
    }
}

float MaxAxis(Vector3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

} // namespace

Vector3 SpringCollider::WorldCenter() const {
    return GetTransform()->TransformPoint(center_);
}

float SpringCollider::WorldRadius() const {
    return radius_ * MaxAxis(GetTransform()->LossyScale());
}

bool SpringCollider::SurelyOutsideBox(Vector3 position, float boneRadius) const {
    const Transform* t = GetTransform();
    const std::uint64_t now = t->WorldStamp();
    if (boundAt_ != now) {
        boundCentre_ = t->TransformPoint(center_);
        // Rotations keep lengths and each level's scale stretches them by at most its largest axis.
        float stretch = 1;
        for (const Transform* level = t; level != nullptr; level = level->Parent()) {
            const Vector3 s = level->LocalScale();
            stretch *= std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        }
        boundScale_ = stretch;
        boundAt_ = now;
        reachRadius_ = -1;
    }
    if (!(reachRadius_ == boneRadius)) {
        // The grown box's half extents in its own space, as PushOut takes them.
        const Vector3 scale = t->LossyScale();
        const float sx = std::max(std::fabs(scale.x), 1e-6f), sy = std::max(std::fabs(scale.y), 1e-6f),
                    sz = std::max(std::fabs(scale.z), 1e-6f);
        const Vector3 half{size_.x / 2 + boneRadius / sx, size_.y / 2 + boneRadius / sy,
                           size_.z / 2 + boneRadius / sz};
        reach_ = half.Magnitude() * boundScale_;
        reachRadius_ = boneRadius;
    }
    // A wide margin for rounding: only points plainly outside are let go without the exact test.
    return (position - boundCentre_).Magnitude() > reach_ * 1.01f + 1e-3f;
}

bool SpringCollider::PushOut(Vector3& position, float boneRadius, float maxPush) const {
    if (!IsBox()) {
        const Vector3 centre = WorldCenter();
        const float reach = WorldRadius() + boneRadius;
        const Vector3 d = position - centre;
        const float dist = d.Magnitude();
        if (dist >= reach) return false;
        const Vector3 dir = dist > 1e-6f ? d / dist : Vector3::Up();
        position += dir * std::min(reach - dist, maxPush);
        return true;
    }
    if (SurelyOutsideBox(position, boneRadius)) return false;
    // In the box's own space, each half extent grown by the bone's radius (scaled into that space).
    const Transform* t = GetTransform();
    const Vector3 scale = t->LossyScale();
    const float sx = std::max(std::fabs(scale.x), 1e-6f), sy = std::max(std::fabs(scale.y), 1e-6f),
                sz = std::max(std::fabs(scale.z), 1e-6f);
    const Vector3 p = t->InverseTransformPoint(position) - center_;
    const float half[3] = {size_.x / 2 + boneRadius / sx, size_.y / 2 + boneRadius / sy,
                           size_.z / 2 + boneRadius / sz};
    const float at[3] = {p.x, p.y, p.z};
    const float axisScale[3] = {sx, sy, sz};
    int axis = -1;
    float nearest = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        const float depth = (half[i] - std::fabs(at[i])) * axisScale[i]; // world units to the face
        if (depth <= 0) return false;
        if (depth < nearest) {
            nearest = depth;
            axis = i;
        }
    }
    float out[3] = {at[0], at[1], at[2]};
    const float face = at[axis] < 0 ? -half[axis] : half[axis];
    const float step = std::min(nearest, maxPush) / axisScale[axis];
    out[axis] += face < 0 ? -step : step;
    position = t->TransformPoint(Vector3(out[0], out[1], out[2]) + center_);
    return true;
}

SpringManager::SpringManager(const SpringManager& other)
    : Component(other), chains_(other.chains_), colliders_(other.colliders_), effectors_(other.effectors_),
      parameters_(other.parameters_), collisionSpeedLimit_(other.collisionSpeedLimit_) {}

void SpringManager::SetChains(std::vector<SpringChain> chains) {
    chains_ = std::move(chains);
    built_ = false;
}

void SpringManager::AddChain(SpringChain chain) {
    chains_.push_back(std::move(chain));
    built_ = false;
}

void SpringManager::ClearChains() {
    chains_.clear();
    bones_.clear();
    built_ = false;
}

void SpringManager::RebuildChains() {
    built_ = false;
    Build();
}

void SpringManager::Build() {
    bones_.clear();
    for (const SpringChain& chain : chains_) {
        std::vector<SpringBone> bones;
        std::vector<int> depths;
        if (chain.root) Collect(chain, chain.root, -1, 1, bones, depths);
        int deepest = depths.empty() ? 1 : *std::max_element(depths.begin(), depths.end());
        for (size_t i = 0; i < bones.size(); ++i)
            bones[i].along = static_cast<float>(depths[i]) / static_cast<float>(deepest);
        bones_.push_back(std::move(bones));
    }
    rootMotion_.assign(bones_.size(), {});
    built_ = true;
}

void SpringManager::ResetToPose() {
    for (auto& chain : bones_)
        for (SpringBone& b : chain)
            if (b.transform) b.position = b.previous = b.transform->Position();
    rootMotion_.assign(bones_.size(), {});
}

std::vector<SpringCollider*> SpringManager::Colliders() const {
    std::vector<SpringCollider*> out;
    for (const auto& c : colliders_)
        if (c) out.push_back(c.Get());
    return out;
}

void SpringManager::SetColliders(const std::vector<SpringCollider*>& colliders) {
    colliders_.clear();
    for (SpringCollider* c : colliders)
        colliders_.emplace_back(c);
}

void SpringManager::AddCollider(SpringCollider* collider) {
    colliders_.emplace_back(collider);
}

std::vector<SpringEffector*> SpringManager::Effectors() const {
    std::vector<SpringEffector*> out;
    for (const auto& e : effectors_)
        if (e) out.push_back(e.Get());
    return out;
}

void SpringManager::SetEffectors(const std::vector<SpringEffector*>& effectors) {
    effectors_.clear();
    for (SpringEffector* e : effectors)
        effectors_.emplace_back(e);
}

void SpringManager::Step(float dt) {
    if (dt <= 0) return;
    if (!built_) Build();
    const SpringParameters& p = parameters_ ? *parameters_ : kDefaultParameters;
    const float drag = PerStep(p.drag, dt);
    const Vector3 fall = p.gravity * (dt * dt);
    const float maxPush = collisionSpeedLimit_ > 0 ? collisionSpeedLimit_ * dt : Mathf::Infinity;

    auto pushOut = [&](Vector3& pos, const SpringCollider* c) {
        if (!c || !c->IsActiveAndEnabled()) return;
        c->PushOut(pos, p.radius, maxPush);
    };

    // One pass down each chain: every link's world pose is kept as the pass goes (entry 0 the chain's
    // root, entry i + 1 bone i), so no bone walks its parents.
    std::vector<ChainPose>& poses = poses_;
    for (size_t ci = 0; ci < bones_.size() && ci < chains_.size(); ++ci) {
        const SpringChain& chain = chains_[ci];
        std::vector<SpringBone>& bones = bones_[ci];
        if (bones.empty() || !chain.root) continue;
        poses.resize(bones.size() + 1);
        const ChainPose above = ChainPose::Of(chain.root->Parent());
        poses[0] = above.Child(chain.root);
        // The root carries its chain: the drag slows a bone's motion relative to the root's (a running
        // head keeps its hair in its pose instead of the air blowing it flat), and the bones feel the
        // root's change of speed, at most the chain's most felt acceleration; a sharper change (a run's
        // start or a ramp, full speed in a step) is felt spread over the steps that follow.
        RootMotion& root = rootMotion_[ci];
        const Vector3 moved = root.steps > 0 ? poses[0].origin - root.at : Vector3::Zero();
        const bool placed = moved.SqrMagnitude() > kPlacedSpeed * kPlacedSpeed * dt * dt;
        // The first motion seen (or a placement): the bones go along with it.
        const bool fresh = root.steps == 1 || placed;
        const Vector3 carried = fresh ? moved : root.moved;
        Vector3 felt = fresh ? Vector3::Zero() : moved - root.felt;
        const float mostFelt = chain.maxFeltAcceleration * dt * dt, change = felt.Magnitude();
        if (change > mostFelt) felt = felt * (mostFelt / change);
        root.felt = fresh ? moved : root.felt + felt;
        root.moved = moved;
        root.at = poses[0].origin;
        root.steps = placed ? 1 : std::min(root.steps + 1, 2);
        auto parentOf = [&](std::size_t entry) -> const ChainPose& {
            return entry == 0 ? above : poses[static_cast<std::size_t>(bones[entry - 1].parentIndex + 1)];
        };
        auto transformOf = [&](std::size_t entry) -> Transform* {
            return entry == 0 ? chain.root : bones[entry - 1].transform.Get();
        };
        for (std::size_t i = 0; i < bones.size(); ++i) {
            SpringBone& b = bones[i];
            Transform* t = b.transform.Get();
            Transform* parent = b.parent.Get();
            if (!t || !parent) {
                poses[i + 1] = ChainPose::Of(t);
                continue;
            }
            const std::size_t pe = static_cast<std::size_t>(b.parentIndex + 1);
            // A hierarchy changed since the chains were captured: that parent's pose is asked for.
            if (transformOf(pe) != parent) poses[pe] = ChainPose::Of(parent);
            // The first child owns its parent's turn: put the parent back in its pose first (a pose set
            // from outside since the last step becomes the new pose).
            if (b.firstChild) {
                if (!b.hasWritten || !(parent->LocalRotation() == b.written))
                    b.pose = parent->LocalRotation();
                parent->SetLocalRotation(b.pose);
                poses[pe] = transformOf(pe) == parent ? parentOf(pe).Child(parent) : ChainPose::Of(parent);
            }
            const ChainPose& at = poses[pe];
            // Where the pose puts the bone; the parent was already placed this step.
            const Vector3 target = at.Point(b.restLocalPosition), anchor = at.origin;
            ChainPose& own = poses[i + 1];
            // Hidden (or collapsed) bones follow the pose and move nothing.
            if (!t->GetSceneObject()->ActiveInHierarchy() ||
                Vector3::Scale(at.scale, t->LocalScale()).SqrMagnitude() < 1e-12f) {
                // Shown again, it moves on with the root.
                b.position = target;
                b.previous = target - moved;
                if (b.firstChild) {
                    b.written = parent->LocalRotation();
                    b.hasWritten = true;
                }
                own = at.Child(t);
                continue;
            }
            float stiffness = PerStep(p.stiffness * chain.poseStiffness.Evaluate(b.along), dt);
            const Vector3 motion = fresh ? moved : b.position - b.previous;
            Vector3 velocity = moved - felt + (motion - carried) * (1.0f - drag);
            b.previous = b.position;
            Vector3 pos = b.position + velocity + fall;
            pos += (target - pos) * stiffness;

            // Keep the rest length to the parent.
            float rest = (target - anchor).Magnitude();
            Vector3 arm = pos - anchor;
            float len = arm.Magnitude();
            if (len > 1e-6f) {
                float keep = Mathf::Clamp01(chain.lengthStiffness.Evaluate(b.along));
                float wanted = Mathf::Lerp(len, rest, keep);
                pos = anchor + arm / len * wanted;
            } else {
                pos = target;
            }
            // Collisions last, so no bone ends a step inside a collider (the length gives a little instead).
            if (chain.engineCollision)
                for (const auto& c : colliders_)
                    pushOut(pos, c.Get());
            if (chain.effectorReaction)
                for (const auto& e : effectors_)
                    pushOut(pos, e.Get());
            b.position = pos;

            // Turn the parent so its first child points at the simulated position (the chain root turns
            // too; what lies above it does not).
            if (b.firstChild) {
                Vector3 from = target - anchor, to = pos - anchor;
                if (from.SqrMagnitude() > 1e-12f && to.SqrMagnitude() > 1e-12f) {
                    const Quaternion now = at.rotation;
                    Quaternion simulated = Quaternion::FromToRotation(from, to) * now;
                    float blend = Mathf::Clamp01(chain.animationBlend.Evaluate(b.along));
                    const ChainPose& over =
                        transformOf(pe) == parent ? parentOf(pe) : ChainPose::Of(parent->Parent());
                    parent->SetLocalRotation(over.InverseRotation(Quaternion::Slerp(simulated, now, blend)));
                    poses[pe] = over.Child(parent);
                }
                b.written = parent->LocalRotation();
                b.hasWritten = true;
            }
            // Only a bone with children needs its own pose (its first child follows it in the list).
            if (i + 1 < bones.size() && bones[i + 1].parentIndex == static_cast<int>(i))
                own = poses[pe].Child(t);
        }
    }
}

void SpringManager::OnEnable() {
    if (Engine* e = GetEngine()) e->System<SpringBoneSystem>()->Register(this);
    if (built_) ResetToPose();
}

void SpringManager::OnDisable() {
    if (Engine* e = GetEngine())
        if (auto* s = e->GetSystem<SpringBoneSystem>()) s->Unregister(this);
}

void SpringManager::OnDestroy() {
    OnDisable();
}

void SpringManager::RemapReferences(const CloneMap& map) {
    for (SpringChain& c : chains_) {
        map.Remap(c.root);
        map.Remap(c.excluded);
    }
    map.Remap(colliders_);
    map.Remap(effectors_);
    built_ = false;
}

} // namespace engine
