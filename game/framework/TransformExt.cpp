/*
 * Reads a transform, changes part of its pose and writes it back, or walks its children. The
 * single-component setters fetch the current vector first so that the other components survive.
 * The facing functions turn a world-space offset into a rotation and, except for LookAtX, blend it
 * with the current one. The bounds functions build on each other: GetCenter and FitAndCentre both
 * use GetRendererBounds. Nothing is kept between calls, and the transforms passed in must not be
 * null.
 */
#include "game/framework/TransformExt.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace StudioZorvik::TransformExt {

using engine::Quaternion;

namespace {
constexpr float kRadToDeg = 57.29578f;
/// Below this squared length a direction has no facing; the facing functions then leave the rotation.
constexpr float kNoDirection = 1e-12f;

// Dropping the height keeps pitch out of the facing. A target straight above or below gives a zero
// vector, which callers must test before LookRotation.
Vector3 Flattened(const Transform* trans, const Transform* target) {
    Vector3 d = target->Position() - trans->Position();
    d.y = 0;
    return d;
}
} // namespace

void SetPos2D(Transform* trans, Vector3 position) {
    SetPos2D(trans, position.x, position.y);
}
void SetPos2D(Transform* trans, float xPos, float yPos) {
    trans->SetPosition({xPos, yPos, trans->Position().z});
}
void SetLocalPos2D(Transform* trans, Vector2 position) {
    SetLocalPos2D(trans, position.x, position.y);
}
void SetLocalPos2D(Transform* trans, float xPos, float yPos) {
    trans->SetLocalPosition({xPos, yPos, trans->LocalPosition().z});
}
void SetPosX(Transform* trans, float value) {
    Vector3 p = trans->Position();
    trans->SetPosition({value, p.y, p.z});
}
void SetPosY(Transform* trans, float value) {
    Vector3 p = trans->Position();
    trans->SetPosition({p.x, value, p.z});
}
void SetLocalPosX(Transform* trans, float value) {
    Vector3 p = trans->LocalPosition();
    trans->SetLocalPosition({value, p.y, p.z});
}
void SetLocalPosY(Transform* trans, float value) {
    Vector3 p = trans->LocalPosition();
    trans->SetLocalPosition({p.x, value, p.z});
}
void SetLocalPosZ(Transform* trans, float value) {
    Vector3 p = trans->LocalPosition();
    trans->SetLocalPosition({p.x, p.y, value});
}
void SetAngleX(Transform* trans, float angle) {
    Vector3 e = trans->EulerAngles();
    trans->SetEulerAngles({angle, e.y, e.z});
}
void SetAngleY(Transform* trans, float angle) {
    Vector3 e = trans->EulerAngles();
    trans->SetEulerAngles({e.x, angle, e.z});
}
void SetAngleZ(Transform* trans, float angle) {
    Vector3 e = trans->EulerAngles();
    trans->SetEulerAngles({e.x, e.y, angle});
}
void SetLocalAngleZ(Transform* trans, float angle) {
    Vector3 e = trans->LocalEulerAngles();
    trans->SetLocalEulerAngles({e.x, e.y, angle});
}
void SetScaleOneValue(Transform* trans, float value) {
    trans->SetLocalScale({value, value, trans->LocalScale().z});
}
void SetLocalScale2D(Transform* trans, Vector2 scale) {
    SetLocalScale2D(trans, scale.x, scale.y);
}
void SetLocalScale2D(Transform* trans, float xScale, float yScale) {
    trans->SetLocalScale({xScale, yScale, trans->LocalScale().z});
}

// All direct children are compared before any recursion, and the parent itself is not compared.
// Deeper down the search is not level by level: with A/C/X and B/X below the parent, A's search
// finishes first, so A/C/X is returned even though B/X is nearer.
Transform* FindDeepChild(const Transform* aParent, std::string_view aName) {
    for (int i = 0; i < aParent->ChildCount(); ++i) {
        Transform* child = aParent->GetChild(i);
        if (child->GetSceneObject()->Name() == aName) return child;
    }
    for (int i = 0; i < aParent->ChildCount(); ++i)
        if (Transform* found = FindDeepChild(aParent->GetChild(i), aName)) return found;
    return nullptr;
}

void SetActiveChildren(Transform* trans, bool isActive) {
    for (int i = 0; i < trans->ChildCount(); ++i)
        trans->GetChild(i)->GetSceneObject()->SetActive(isActive);
}

// With 5 children, from 1 and to 3, child 0 is untouched, 1 and 2 get isActive, and 3 and 4 get
// the opposite. If from is not below to, the first loop does nothing and the second still runs.
void SetActiveChildren(Transform* trans, bool isActive, int from, int to) {
    // A range reaching outside the children is cut to them.
    const int count = trans->ChildCount();
    for (int i = std::max(from, 0); i < std::min(to, count); ++i)
        trans->GetChild(i)->GetSceneObject()->SetActive(isActive);
    for (int i = std::max(to, 0); i < count; ++i)
        trans->GetChild(i)->GetSceneObject()->SetActive(!isActive);
}

void LookAtX(Transform* trans, const Transform* targetTRA, float /*deviationValue*/) {
    const Vector3 d = targetTRA->Position() - trans->Position();
    if (d.x * d.x + d.z * d.z < kNoDirection) return; // straight above, below or at the target
    // The offset still contains the height, so only the y angle is taken from it. Any x and z
    // rotation the transform had is cleared.
    const float yaw = Quaternion::LookRotation(d).EulerAngles().y;
    trans->SetRotation(Quaternion::Euler(0, yaw, 0));
}

void LookAtY(Transform* trans, const Transform* targetTRA, float lerpSpeed, bool setOthersToZero) {
    const Vector3 d = Flattened(trans, targetTRA);
    if (d.SqrMagnitude() < kNoDirection) return;
    const Quaternion look = Quaternion::LookRotation(d);
    // 0 keeps the current rotation and 1 faces the target at once.
    trans->SetRotation(Quaternion::Slerp(trans->Rotation(), look, lerpSpeed));
    // A blend that starts from a tilted rotation can still be tilted, so the y angle is read after
    // the Slerp and the other two are cleared.
    if (setOthersToZero) trans->SetEulerAngles({0, trans->EulerAngles().y, 0});
}

void LookAtLocalY(Transform* trans, const Transform* targetTRA, float lerpSpeed) {
    const Vector3 d = Flattened(trans, targetTRA);
    if (d.SqrMagnitude() < kNoDirection) return;
    const Quaternion look = Quaternion::LookRotation(d);
    // The direction is measured in world space but blended into the local rotation, so the
    // parent's rotation comes on top of it.
    trans->SetLocalRotation(Quaternion::Slerp(trans->LocalRotation(), look, lerpSpeed));
}

void LookAtZ(Transform* trans, const Transform* targetTRA, float deviationValue, float time) {
    const Vector3 own = trans->Position();
    const Vector3 target = targetTRA->Position();
    // An offset of (1, 1) gives 45 degrees, and a deviation of -90 makes that -45. At zero offset
    // atan2 gives 0, so the deviation alone is the angle and no early return is needed.
    const float angle = std::atan2(target.y - own.y, target.x - own.x) * kRadToDeg + deviationValue;
    const Quaternion look = Quaternion::Euler(0, 0, angle);
    // The blend runs from the facing back to the current rotation, the reverse of LookAtY: a time
    // of 0.25 goes three quarters of the way to the target.
    trans->SetRotation(Quaternion::Slerp(look, trans->Rotation(), time));
}

// isLerp has no effect; the result is that of the overload above.
void LookAtZ(Transform* trans, const Transform* targetTRA, float deviationValue, bool /*isLerp*/,
             float time) {
    LookAtZ(trans, targetTRA, deviationValue, time);
}

void AddChild(Transform* trans, Transform* child) {
    child->SetParent(trans, true);
}

void Reset(Transform* trans) {
    trans->SetPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
}

bool IsLastChild(const Transform* trans) {
    const Transform* parent = trans->Parent();
    // Sibling indices start at 0, so the last of 3 children has index 2. The parent is tested
    // first because a root has none.
    return parent && trans->GetSiblingIndex() + 1 == parent->ChildCount();
}

Transform* GetFirstChild(const Transform* trans) {
    return trans->GetChild(0);
}
Transform* GetLastChild(const Transform* trans) {
    // Needs at least one child; without any, the index passed would be -1.
    return trans->GetChild(trans->ChildCount() - 1);
}

std::optional<std::vector<Transform*>> GetFirstChildren(const Transform* trans, int count) {
    // Too few children give no list at all rather than a shorter one, and a negative count is
    // refused as well.
    if (count <= 0 || trans->ChildCount() < count) return std::nullopt;
    std::vector<Transform*> out;
    for (int i = 0; i < count; ++i)
        out.push_back(trans->GetChild(i));
    return out;
}

std::optional<std::vector<Transform*>> GetLastChildren(const Transform* trans, int count) {
    if (count <= 0 || trans->ChildCount() < count) return std::nullopt;
    std::vector<Transform*> out;
    // With 5 children and a count of 2 this starts at 3 and returns children 3 and 4.
    for (int i = trans->ChildCount() - count; i < trans->ChildCount(); ++i)
        out.push_back(trans->GetChild(i));
    return out;
}

Vector3 GetCenter(const Transform* trans) {
    const std::optional<engine::Bounds> box = GetRendererBounds(trans);
    return box ? box->center : trans->Position();
}

std::optional<engine::Bounds> GetRendererBounds(const Transform* trans, bool includeInactive) {
    const std::vector<engine::Renderer*> renderers =
        trans->GetComponentsInChildren<engine::Renderer>(includeInactive);
    if (renderers.empty()) return std::nullopt;
    // The box starts from a real renderer, not from an empty box at the origin, which would pull
    // the origin into the result.
    engine::Bounds box = renderers.front()->GetBounds();
    for (std::size_t i = 1; i < renderers.size(); ++i) {
        const engine::Bounds b = renderers[i]->GetBounds();
        // The two opposite corners are enough to make an axis-aligned box contain the other one.
        box.Encapsulate(b.min());
        box.Encapsulate(b.max());
    }
    return box;
}

void FitAndCentre(Transform* trans, float size, Vector3 centre, bool includeInactive) {
    const std::optional<engine::Bounds> box = GetRendererBounds(trans, includeInactive);
    if (!box) return;
    const Vector3 sides = box->size();
    const float largest = std::max({sides.x, sides.y, sides.z});
    // A box with almost no extent keeps its scale, because the division would give a huge or
    // infinite factor. It is still moved.
    if (largest > 1e-4f) trans->SetLocalScale(Vector3{1, 1, 1} * (size / largest));
    // The box is measured again because scaling about the pivot also moves its centre. With the
    // position at y 2, the box centre at y 3 and a wanted y of 1, the position becomes 2 + (1 - 3)
    // = 0.
    trans->SetPosition(trans->Position() + (centre - GetRendererBounds(trans, includeInactive)->center));
}

} // namespace StudioZorvik::TransformExt
