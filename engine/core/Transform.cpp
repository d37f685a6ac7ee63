/*
 * Keeps a tree of local poses and derives world poses by walking up the parents. The pose setters
 * first ask Keep() whether any bit differs, then store the value and call PoseChanged(), which
 * draws a new stamp from a clock shared by all transforms. Position(), Rotation() and LossyScale()
 * cache their result with the world stamp it was made at and recompute when that stamp has moved.
 * World setters convert into the parent's space first, so only local values are ever the source.
 * Relinking also draws a stamp, which invalidates the cached values of the whole subtree.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {
// A zero axis gives 0 instead of infinity, so a flattened axis maps back to 0: (2, 0, 4) becomes
// (0.5, 0, 0.25).
Vector3 SafeInverse(Vector3 s) {
    auto inv = [](float v) { return v != 0.0f ? 1.0f / v : 0.0f; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
} // namespace

Transform::Transform() = default;

// Members not listed take their default initialisers: the copy draws a stamp of its own, starts
// with hasChanged_ set, and has world caches that match no stamp yet.
Transform::Transform(const Transform& other)
    : Component(other), localPosition_(other.localPosition_), localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() = default;

// Without a parent the siblings are the scene's roots, so object_ and its scene_ must be set
// before this is called on a root.
std::vector<Transform*>& Transform::SiblingList() const {
    if (parent_) return parent_->children_;
    return object_->scene_->roots_;
}

void Transform::Link(Transform* parent, int index) {
    // Must come before SiblingList(), which picks the list from parent_.
    parent_ = parent;
    stamp_ = NextStamp();
    ++parentClock_;
    std::vector<Transform*>& list = SiblingList();
    if (index < 0 || index >= static_cast<int>(list.size())) {
        list.push_back(this);
    } else {
        list.insert(list.begin() + index, this);
    }
}

// Without an object or a scene nothing is touched, not even parent_, since a root's sibling list
// could not be reached.
void Transform::Unlink() {
    if (!object_ || !object_->scene_) return;
    std::vector<Transform*>& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
    // Cleared only after the erase: SiblingList() above needed the old parent to find the right
    // list.
    parent_ = nullptr;
    stamp_ = NextStamp();
    ++parentClock_;
}

// Every object in a subtree must name the same scene as its top, because a child that later
// becomes a root is listed in the roots of its own scene_.
void Transform::SetSceneBelow(Transform* t, Scene* scene) {
    t->object_->scene_ = scene;
    for (Transform* child : t->children_)
        SetSceneBelow(child, scene);
}

namespace {
// Exactly the same bits of pose: a write of the value already held moves nothing.
bool Same(float a, float b) {
    // Comparing bits differs from == in two cases: 0.0 and -0.0 count as different, and a NaN
    // equals a NaN with the same bits, so rewriting it is no change.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool Same(Vector3 a, Vector3 b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}
bool Same(Quaternion a, Quaternion b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w);
}
} // namespace

bool Transform::Keep(Vector3 p, Quaternion q, Vector3 s) {
    // Writing the pose a transform already has leaves its world stamp alone, so whatever watches the
    // stamp (world caches, colliders, the UI) skips it, as for a transform nobody wrote.
    if (!Same(p, localPosition_) || !Same(q, localRotation_) || !Same(s, localScale_)) return false;
    // The flag is raised even for a write that moves nothing; only the stamp and OnPoseChanged()
    // are spared.
    hasChanged_ = true;
    return true;
}

// The stamp is drawn before the hook runs, so an override that asks for a world value gets one
// computed from the new pose rather than the cached old one.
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
    // IsChildOf() is also true for the transform itself. A cycle here would make every walk to the
    // root endless.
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
    // The world pose has to be read before Unlink(), which clears the parent it is derived from.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    Unlink();
    Link(parent, -1);
    // With a null parent the subtree stays in the scene it already has, and Link() has put it
    // among that scene's roots.
    if (parent) SetSceneBelow(this, parent->object_->scene_);
    if (worldPositionStays) {
        if (parent) {
            // Solves for the local pose that gives the old world pose under the new parent. A
            // world scale of 6 under a parent scale of 2 becomes a local 3; an axis where the
            // parent's scale is 0 becomes 0.
            localPosition_ = parent->InverseTransformPoint(worldPosition);
            localRotation_ = (Quaternion::Inverse(parent->Rotation()) * worldRotation).Normalized();
            localScale_ = Vector3::Scale(worldScale, SafeInverse(parent->LossyScale()));
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    // Needed even though Link() drew a stamp, because the local values were written after it.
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

// Walks one name per segment and takes the first child that matches, without trying later siblings
// of the same name if the rest of the path fails. Empty segments are skipped, so "/a//b" finds the
// same as "a/b", while an empty path or "/" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    size_t start = 0;
    bool any = false;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        // On the last segment this passes path.size() and ends the loop: for "a/b" start goes 0,
        // 2, 4 with a size of 3.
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
    // Clamped after the erase, when the list is one shorter. With three siblings
    // SetAsLastSibling() passes 3, which becomes 2, the end of the remaining two.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    // The parent is the same, but the hook also serves to report a new sibling order. No stamp is
    // drawn, as the order does not affect the pose.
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
    // Normalized before Keep(), so the comparison is made against the form in which rotations are
    // stored.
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
    // Stamps start at 1, so the initial 0 in positionAt_ never matches and the first read computes
    // the value.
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
        // The parent's rotation stands on the left because the local one is applied first.
        rotation_ = parent_->Rotation() * localRotation_;
        rotationAt_ = now;
    }
    return rotation_;
}

void Transform::SetRotation(Quaternion q) {
    q = q.Normalized();
    // Solves parent * local = world for local by multiplying with the parent's inverse on the
    // left.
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
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left of the world rotation.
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
    // The offset from the pivot is turned and added back, and the object turns by the same amount.
    // A quarter turn about z around (1, 0, 0) takes an object at (3, 0, 0) to a distance of 2
    // along the y axis from the pivot.
    SetPositionAndRotation(point + q * (Position() - point), q * Rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 direction = worldPosition - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left as it is.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
    if (target) LookAt(target->Position(), worldUp);
}

// Points and vectors are carried through the hierarchy level by level, the innermost first. With SSE2
// the three axes go in the lanes of one register: each lane does exactly the float operations the
// scalar form writes (Vector3::Scale, then q * v as Math.h writes it, then the translation), in the
// same order, so the results are the same bit for bit at about a third of the instructions. The hair's
// spring bones sit some forty levels deep and ask for their points every physics step.
#if defined(__SSE2__)
namespace {
inline __m128 Lanes(Vector3 v) {
    return _mm_setr_ps(v.x, v.y, v.z, 0.0f);
}
inline __m128 Lanes(Quaternion q) {
    return _mm_setr_ps(q.x, q.y, q.z, q.w);
}
/// A pose vector of a transform in one load: the 16 bytes read end inside the transform (its
/// rotation follows the position, its parent the scale) and the fourth lane is cleared.
inline __m128 MemberLanes(const Vector3& v) {
    const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    return _mm_and_ps(_mm_loadu_ps(&v.x), xyz);
}
inline __m128 MemberLanes(const Quaternion& q) {
    return _mm_loadu_ps(&q.x);
}
inline Vector3 ToVector(__m128 v) {
    // _mm_store_ps requires a 16-byte aligned address.
    alignas(16) float out[4];
    _mm_store_ps(out, v);
    return {out[0], out[1], out[2]};
}
/// Vector3::Cross(a, b) in lanes 0 to 2.
inline __m128 Cross(__m128 a, __m128 b) {
    // _MM_SHUFFLE names its lanes from the highest down, so (3, 0, 2, 1) yields y, z, x, w. Lane 3
    // is w in both products and cancels to zero for finite input.
    const __m128 ayzx = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 azxy = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 byzx = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 bzxy = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
    return _mm_sub_ps(_mm_mul_ps(ayzx, bzxy), _mm_mul_ps(azxy, byzx));
}
/// Quaternion * Vector3: v + 2w(q x v) + 2 q x (q x v), with lane 3 of v zero.
inline __m128 RotateLanes(__m128 q, __m128 v) {
    const __m128 t = _mm_mul_ps(Cross(q, v), _mm_set1_ps(2.0f));
    const __m128 w = _mm_shuffle_ps(q, q, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_add_ps(_mm_add_ps(v, _mm_mul_ps(t, w)), Cross(q, t));
}
/// Quaternion::Inverse(q): -x/n, -y/n, -z/n, w/n with n the squared norm (the identity when tiny).
inline __m128 Inverse(Quaternion q) {
    const float n = Quaternion::Dot(q, q);
    if (n < Mathf::Epsilon) return Lanes(Quaternion::Identity());
    // Flips the sign bits of x, y and z; the positive zero in the last lane leaves w unchanged.
    const __m128 negated = _mm_xor_ps(Lanes(q), _mm_setr_ps(-0.0f, -0.0f, -0.0f, 0.0f));
    return _mm_div_ps(negated, _mm_set1_ps(n));
}
/// SafeInverse(s): 1/v per axis, 0 where the axis is 0.
inline __m128 SafeInverseLanes(Vector3 s) {
    const __m128 v = Lanes(s);
    const __m128 inverse = _mm_div_ps(_mm_set1_ps(1.0f), v);
    // Division by zero has produced infinity in those lanes, and the mask clears them. Lane 3 is
    // always zero in v, so it is cleared as well.
    return _mm_and_ps(inverse, _mm_cmpneq_ps(v, _mm_setzero_ps()));
}
} // namespace

// Each level scales, then rotates, then translates. With scale 2, no rotation and position (5, 0,
// 0), the point (1, 0, 0) becomes (2, 0, 0) and then (7, 0, 0).
Vector3 Transform::TransformPoint(Vector3 p) const {
    __m128 v = Lanes(p);
    for (const Transform* t = this; t; t = t->parent_)
        v = _mm_add_ps(
            MemberLanes(t->localPosition_),
            RotateLanes(MemberLanes(t->localRotation_), _mm_mul_ps(MemberLanes(t->localScale_), v)));
    return ToVector(v);
}

void Transform::TransformPointAndPosition(Vector3 p, Vector3& point, Vector3& position) const {
    // The point's first level is this transform; from the parent on both ride the same levels.
    __m128 v =
        _mm_add_ps(MemberLanes(localPosition_),
                   RotateLanes(MemberLanes(localRotation_), _mm_mul_ps(MemberLanes(localScale_), Lanes(p))));
    // The local position is this transform's origin already expressed in the parent's space, so it
    // joins the walk one level later than the point.
    __m128 at = MemberLanes(localPosition_);
    for (const Transform* t = parent_; t; t = t->parent_) {
        const __m128 lp = MemberLanes(t->localPosition_), lr = MemberLanes(t->localRotation_),
                     ls = MemberLanes(t->localScale_);
        v = _mm_add_ps(lp, RotateLanes(lr, _mm_mul_ps(ls, v)));
        at = _mm_add_ps(lp, RotateLanes(lr, _mm_mul_ps(ls, at)));
    }
    point = ToVector(v);
    position = ToVector(at);
}

// The same walk as for points without the translation, so a moved parent does not alter the
// result.
Vector3 Transform::TransformVector(Vector3 v) const {
    __m128 r = Lanes(v);
    for (const Transform* t = this; t; t = t->parent_)
        r = RotateLanes(MemberLanes(t->localRotation_), _mm_mul_ps(MemberLanes(t->localScale_), r));
    return ToVector(r);
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // The root's inverse goes first: the chain is gathered (the part above a very deep chain is done
    // on its own first), then undone from the top.
    constexpr int kChunk = 64;
    const Transform* chain[kChunk];
    int n = 0;
    const Transform* t = this;
    for (; t && n < kChunk; t = t->parent_)
        chain[n++] = t;
    // If the chain is longer than the array, t is the first ancestor that did not fit. For 100
    // levels the inner 64 are gathered and the recursion first undoes the 36 above them.
    __m128 v = Lanes(t ? t->InverseTransformPoint(p) : p);
    while (n > 0) {
        const Transform* level = chain[--n];
        // Undoes a level in reverse order: subtract the position, rotate back, then divide by the
        // scale. With position (5, 0, 0) and scale 2, (7, 0, 0) returns to (1, 0, 0).
        const __m128 local =
            RotateLanes(Inverse(level->localRotation_), _mm_sub_ps(v, MemberLanes(level->localPosition_)));
        v = _mm_mul_ps(local, SafeInverseLanes(level->localScale_));
    }
    return ToVector(v);
}
#else
Vector3 Transform::TransformPoint(Vector3 p) const {
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, p);
    return p;
}

void Transform::TransformPointAndPosition(Vector3 p, Vector3& point, Vector3& position) const {
    point = TransformPoint(p);
    position = Position();
}

Vector3 Transform::TransformVector(Vector3 v) const {
    for (const Transform* t = this; t; t = t->parent_)
        v = t->localRotation_ * Vector3::Scale(t->localScale_, v);
    return v;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // The recursion undoes the ancestors first, which brings the point into the parent's space
    // before this level is undone.
    Vector3 q = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Vector3::Scale(Quaternion::Inverse(localRotation_) * (q - localPosition_),
                          SafeInverse(localScale_));
}
#endif

Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return Quaternion::Inverse(Rotation()) * d;
}

// Like InverseTransformPoint() but with no position subtracted; axes with zero scale come out as
// 0.
Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 q = parent_ ? parent_->InverseTransformVector(v) : v;
    return Vector3::Scale(Quaternion::Inverse(localRotation_) * q, SafeInverse(localScale_));
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The full product keeps the skew of rotated, non-uniformly scaled parents, which LossyScale()
    // cannot express.
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

} // namespace engine
