#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace engine {

namespace {
Vector3 SafeInverse(Vector3 s) {
    auto inv = [](float v) { return v != 0.0f ? 1.0f / v : 0.0f; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
} // namespace

Transform::Transform() = default;

Transform::Transform(const Transform& other)
    : Component(other), localPosition_(other.localPosition_), localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() = default;

std::vector<Transform*>& Transform::SiblingList() const {
    if (parent_) return parent_->children_;
    return object_->scene_->roots_;
}

void Transform::Link(Transform* parent, int index) {
    parent_ = parent;
    stamp_ = NextStamp();
    std::vector<Transform*>& list = SiblingList();
    if (index < 0 || index >= static_cast<int>(list.size())) {
        list.push_back(this);
    } else {
        list.insert(list.begin() + index, this);
    }
}

void Transform::Unlink() {
    if (!object_ || !object_->scene_) return;
    std::vector<Transform*>& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
    parent_ = nullptr;
    stamp_ = NextStamp();
}

void Transform::SetSceneBelow(Transform* t, Scene* scene) {
    t->object_->scene_ = scene;
    for (Transform* child : t->children_)
        SetSceneBelow(child, scene);
}

namespace {
// Exactly the same bits of pose: a write of the value already held moves nothing.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool Same(Vector3 a, Vector3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
bool Same(Quaternion a, Quaternion b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w); }
} // namespace

bool Transform::Keep(Vector3 p, Quaternion q, Vector3 s) {
    // Writing the pose a transform already has leaves its world stamp alone, so whatever watches the
    // stamp (world caches, colliders, the UI) skips it, as for a transform nobody wrote.
    if (!Same(p, localPosition_) || !Same(q, localRotation_) || !Same(s, localScale_)) return false;
    hasChanged_ = true;
    return true;
}

void Transform::PoseChanged() {
    hasChanged_ = true;
    stamp_ = NextStamp();
    OnPoseChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (object_->destroying_ || (parent && parent->object_->destroying_)) {
        Log::Warningf("SetParent: '{}' or its new parent is being destroyed; ignored", Name());
        return;
    }
    if (parent && parent->IsChildOf(this)) {
        Log::Errorf("Cannot parent '{}' under '{}', which is itself or one of its children", Name(),
                    parent->Name());
        return;
    }
    if (parent && parent->object_->IsTemplate() != object_->IsTemplate()) {
        Log::Errorf("Cannot parent '{}' under '{}': templates and scene objects do not mix", Name(),
                    parent->Name());
        return;
    }
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    Unlink();
    Link(parent, -1);
    if (parent) SetSceneBelow(this, parent->object_->scene_);
    if (worldPositionStays) {
        if (parent) {
            localPosition_ = parent->InverseTransformPoint(worldPosition);
            localRotation_ = (Quaternion::Inverse(parent->Rotation()) * worldRotation).Normalized();
            localScale_ = Vector3::Scale(worldScale, SafeInverse(parent->LossyScale()));
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    PoseChanged();
    OnParentChanged();
    object_->RefreshActive();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        Log::Errorf("GetChild({}) of '{}' is out of range ({} children)", index, Name(), ChildCount());
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    size_t start = 0;
    bool any = false;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        start = end + 1;
        if (segment.empty()) continue;
        any = true;
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->Name() == segment) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return any ? const_cast<Transform*>(current) : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!object_ || !object_->scene_) return 0;
    const std::vector<Transform*>& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    OnParentChanged();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()));
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* parent) const {
    if (!parent) return false;
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == parent) return true;
    }
    return false;
}

void Transform::DetachChildren() {
    while (!children_.empty())
        children_.back()->SetParent(nullptr);
}

void Transform::SetLocalPosition(Vector3 p) {
    if (Keep(p, localRotation_, localScale_)) return;
    localPosition_ = p;
    PoseChanged();
}

void Transform::SetLocalRotation(Quaternion q) {
    q = q.Normalized();
    if (Keep(localPosition_, q, localScale_)) return;
    localRotation_ = q;
    PoseChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    if (Keep(localPosition_, localRotation_, s)) return;
    localScale_ = s;
    PoseChanged();
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    q = q.Normalized();
    if (Keep(p, q, localScale_)) return;
    localPosition_ = p;
    localRotation_ = q;
    PoseChanged();
}

Vector3 Transform::Position() const {
    if (!parent_) return localPosition_;
    const std::uint64_t now = WorldStamp();
    if (positionAt_ != now) {
        position_ = parent_->TransformPoint(localPosition_);
        positionAt_ = now;
    }
    return position_;
}

void Transform::SetPosition(Vector3 p) {
    p = parent_ ? parent_->InverseTransformPoint(p) : p;
    if (Keep(p, localRotation_, localScale_)) return;
    localPosition_ = p;
    PoseChanged();
}

Quaternion Transform::Rotation() const {
    if (!parent_) return localRotation_;
    const std::uint64_t now = WorldStamp();
    if (rotationAt_ != now) {
        rotation_ = parent_->Rotation() * localRotation_;
        rotationAt_ = now;
    }
    return rotation_;
}

void Transform::SetRotation(Quaternion q) {
    q = q.Normalized();
    q = parent_ ? (Quaternion::Inverse(parent_->Rotation()) * q).Normalized() : q;
    if (Keep(localPosition_, q, localScale_)) return;
    localRotation_ = q;
    PoseChanged();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    q = q.Normalized();
    if (parent_) {
        p = parent_->InverseTransformPoint(p);
        q = (Quaternion::Inverse(parent_->Rotation()) * q).Normalized();
    }
    if (Keep(p, q, localScale_)) return;
    localPosition_ = p;
    localRotation_ = q;
    PoseChanged();
}

Vector3 Transform::LossyScale() const {
    if (!parent_) return localScale_;
    const std::uint64_t now = WorldStamp();
    if (scaleAt_ != now) {
        lossyScale_ = Vector3::Scale(parent_->LossyScale(), localScale_);
        scaleAt_ = now;
    }
    return lossyScale_;
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPositionAndRotation(point + q * (Position() - point), q * Rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 direction = worldPosition - Position();
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
    if (target) LookAt(target->Position(), worldUp);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 q = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(q) : q;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 q = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Vector3::Scale(Quaternion::Inverse(localRotation_) * (q - localPosition_),
                          SafeInverse(localScale_));
}

Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return Quaternion::Inverse(Rotation()) * d;
}

Vector3 Transform::TransformVector(Vector3 v) const {
    Vector3 q = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(q) : q;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 q = parent_ ? parent_->InverseTransformVector(v) : v;
    return Vector3::Scale(Quaternion::Inverse(localRotation_) * q, SafeInverse(localScale_));
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

} // namespace engine
