#pragma once
// Transform: position, rotation and scale of a scene object, and the object hierarchy (parent and
// ordered children). Local values are stored; world values are derived through the parents.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform();
    /// Copies the local pose only; the copy has no parent and no children.
    Transform(const Transform& other);
    ~Transform() override;

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    /// worldPositionStays keeps the world pose; otherwise the local pose is kept. Parenting under
    /// itself or one of its own children is refused with an error line.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    /// Null (with an error line) when out of range.
    Transform* GetChild(int index) const;
    /// The children in sibling order.
    const std::vector<Transform*>& Children() const { return children_; }
    /// By name path relative to this transform ("a/b/c"), inactive children included; null if none.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Root() const;
    /// True when this is `parent` or below it.
    bool IsChildOf(const Transform* parent) const;
    void DetachChildren();

    // Local pose.
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 euler) { SetLocalRotation(Quaternion::Euler(euler)); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

    // World pose.
    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 euler) { SetRotation(Quaternion::Euler(euler)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    /// World scale, ignoring skew from rotated non-uniform parents.
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void SetForward(Vector3 forward) { SetRotation(Quaternion::LookRotation(forward)); }
    void SetRight(Vector3 right) { SetRotation(Quaternion::FromToRotation(Vector3::Right(), right)); }
    void SetUp(Vector3 up) { SetRotation(Quaternion::FromToRotation(Vector3::Up(), up)); }

    /// Self: along the object's own axes (rotation only, not scale).
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    /// Self: about the object's own axes; World: about the world axes.
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::Up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::Up());

    Vector3 TransformPoint(Vector3 p) const;
    /// TransformPoint(p) and Position() in one walk up the parents (the same floats as the two calls).
    void TransformPointAndPosition(Vector3 p, Vector3& point, Vector3& position) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    /// Directions are rotated only.
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const;
    /// Vectors are rotated and scaled.
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    /// Set whenever the local pose changes; cleared by whoever watches it.
    bool HasChanged() const { return hasChanged_; }
    void SetHasChanged(bool changed) { hasChanged_ = changed; }

    /// Grows whenever the world pose may have changed (a local pose or a parent changed here or
    /// above). Equal stamps mean an unchanged world pose, so a watcher can skip its work.
    /// Grows with every local pose change, relink and new transform anywhere.
    static std::uint64_t PoseClock() { return poseClock_; }
    /// Grows with every relink anywhere (a parent set or cleared, a transform replaced): a view of who is
    /// above whom (the canvas groups above a control) stays good while it stands still.
    static std::uint64_t ParentClock() { return parentClock_; }

    std::uint64_t WorldStamp() const {
        // Every stamp and every relink draws from one clock: while it stands still no stamp above
        // has moved, and the walk to the root can be skipped.
        // The parent's stamp is read through its own kept value, so transforms sharing parents (the
        // pieces of a level, the colliders of one obstacle) walk the common part once per tick.
        if (stampReadAt_ == poseClock_) return stampRead_;
        std::uint64_t s = stamp_;
        if (parent_) {
            const std::uint64_t above = parent_->WorldStamp();
            s = above > s ? above : s;
        }
        stampRead_ = s;
        stampReadAt_ = poseClock_;
        return s;
    }

protected:
    /// Called after the local pose changed (subclasses such as the UI's layout react to it).
    virtual void OnPoseChanged() {}
    /// Called after the parent changed.
    virtual void OnParentChanged() {}

private:
    friend class SceneObject;
    friend class Object;
    friend class Engine;

    void PoseChanged();
    /// True (and nothing moves) when the local pose given is bit for bit the one held.
    bool Keep(Vector3 position, Quaternion rotation, Vector3 scale);
    /// Links under `parent` at `index` (-1: last) or among the scene roots, without pose changes.
    void Link(Transform* parent, int index);
    void Unlink();
    std::vector<Transform*>& SiblingList() const;
    static void SetSceneBelow(Transform* t, Scene* scene);

    // Kept in this order: the point transforms read each vector with the four bytes after it.
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    bool hasChanged_ = true;

    // World values are computed through the parents as before and kept until the world stamp moves.
    static std::uint64_t NextStamp() { return ++poseClock_; }
    static inline std::uint64_t poseClock_ = 0;
    static inline std::uint64_t parentClock_ = 0;
    std::uint64_t stamp_ = NextStamp();
    mutable std::uint64_t stampReadAt_ = 0;
    mutable std::uint64_t stampRead_ = 0;
    mutable std::uint64_t positionAt_ = 0;
    mutable std::uint64_t rotationAt_ = 0;
    mutable std::uint64_t scaleAt_ = 0;
    mutable Vector3 position_;
    mutable Quaternion rotation_;
    mutable Vector3 lossyScale_;
};

} // namespace engine
