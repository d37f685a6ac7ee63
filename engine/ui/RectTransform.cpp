/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a local position,
 * and maps between that rectangle and the screen. Place writes the local position and remembers
 * the value, reference point and parent it used; Sync compares the transform with that record to
 * find moves made behind its back. Position-dependent setters therefore sync first, change their
 * field, then place again. Rectangles are not stored: each read works down from the parents'
 * current sizes. Hit-testing runs the local corners through the world matrix and root canvas, then
 * inverts that mapping for a screen point.
 */
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIChanges.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

#include <cmath>

namespace engine {

namespace {
Vector2 XY(Vector3 v) {
    return {v.x, v.y};
}
// Exact comparison is intended: the applied values are stored copies, so any difference counts as
// a move.
bool Same(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}
} // namespace

RectTransform* EnsureRectTransform(SceneObject* object) {
    if (!object) return nullptr;
    if (auto* rt = dynamic_cast<RectTransform*>(object->GetTransform())) return rt;
    return object->ReplaceTransform<RectTransform>();
}

const UIParts& RectTransform::Parts() const {
    return parts_.Get(this, UISystem::StructureVersion());
}

// Recurses through GetRect up to the first parent that is not a RectTransform. There the size is
// zero, so anchors add nothing and the child's size is its sizeDelta alone.
Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(Parent())) return p->GetRect();
    return {};
}

Rect RectTransform::RectIn(Vector2 parentSize) const {
    return RectLayout::LocalRect(RectLayout::Size(parentSize, anchorMin_, anchorMax_, sizeDelta_), pivot_);
}

Rect RectTransform::GetRect() const {
    return RectIn(ParentRect().size());
}

void RectTransform::Sync() const {
    if (!applied_) return; // never placed: anchoredPosition is the truth
    Vector2 local = XY(LocalPosition());
    if (Parent() != appliedParent_) {
        // Re-parented: when the local position moved the world position was kept, so adopt it
        // against the new parent; otherwise keep anchoredPosition and re-place under the new parent.
        Rect parentRect = ParentRect();
        // The old reference belongs to the former parent, so the offset is measured afresh. With a
        // new reference of 10 and a moved local position of 60, anchoredPosition becomes 50 and
        // Place leaves the element where it is.
        Vector2 ref = RectLayout::AnchorReference(parentRect, anchorMin_, anchorMax_, pivot_);
        if (!Same(local, appliedLocal_)) anchoredPosition_ = local - ref;
        const_cast<RectTransform*>(this)->Place(parentRect);
        return;
    }
    if (!Same(local, appliedLocal_)) {
        // Uses the reference from the last placement, because the parent may have been resized
        // since. Placed at 20 + 30 = 50 and then moved to 65, the element gets anchoredPosition
        // 45.
        anchoredPosition_ = local - appliedReference_;
        appliedLocal_ = local;
    }
}

void RectTransform::Place(const Rect& parentRect) {
    Vector2 ref = RectLayout::AnchorReference(parentRect, anchorMin_, anchorMax_, pivot_);
    Vector2 local = ref + anchoredPosition_;
    applied_ = true;
    appliedReference_ = ref;
    appliedParent_ = Parent();
    appliedLocal_ = local;
    Vector3 current = LocalPosition();
    // Only x and y belong to the layout; z is carried over, and an unchanged position is not
    // written again.
    if (current.x != local.x || current.y != local.y) SetLocalPosition({local.x, local.y, current.z});
}

void RectTransform::ApplyLayout(const Rect& parentRect) {
    // Must come before the comparison below, or Place would overwrite a direct move instead of
    // adopting it.
    Sync();
    Vector2 ref = RectLayout::AnchorReference(parentRect, anchorMin_, anchorMax_, pivot_);
    if (!applied_ || !Same(ref, appliedReference_) || Parent() != appliedParent_ ||
        !Same(XY(LocalPosition()), appliedLocal_))
        Place(parentRect);
}

Vector2 RectTransform::AnchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    MarkUIChanged();
    Sync();
    anchoredPosition_ = v;
    Place(ParentRect());
}

void RectTransform::SetAnchorMin(Vector2 v) {
    MarkUIChanged();
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vector2 v) {
    MarkUIChanged();
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    MarkUIChanged();
    // Runs while the old anchors are still set, since after a re-parent Sync computes its
    // reference from them.
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Place(ParentRect());
}

void RectTransform::SetPivot(Vector2 v) {
    MarkUIChanged();
    Sync();
    pivot_ = v;
    Place(ParentRect());
}

// Needs no Place: the reference point depends on anchors and pivot, not on size, so the pivot
// stays put and the rectangle grows around it.
void RectTransform::SetSizeDelta(Vector2 v) {
    MarkUIChanged();
    sizeDelta_ = v;
}

void RectTransform::SetOffsetMin(Vector2 v) {
    MarkUIChanged();
    // Read before sizeDelta_ changes, so the opposite corner stays fixed. With pivot 0.5, size 100
    // and position 0, the maximum is 50; a new minimum of -30 gives size 80 and position 10.
    Vector2 max = OffsetMax();
    Vector2 ap;
    RectLayout::FromOffsets(v, max, pivot_, ap, sizeDelta_);
    SetAnchoredPosition(ap);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    MarkUIChanged();
    Vector2 min = OffsetMin();
    Vector2 ap;
    RectLayout::FromOffsets(min, v, pivot_, ap, sizeDelta_);
    SetAnchoredPosition(ap);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    MarkUIChanged();
    if (axis != 0 && axis != 1) return;
    Vector2 parentSize = ParentRect().size();
    // The anchors already supply this much of the size. In a parent 400 wide with anchors 0 and 1,
    // asking for 300 stores a sizeDelta of -100.
    float span = parentSize[axis] * (AnchorMax()[axis] - AnchorMin()[axis]);
    sizeDelta_[axis] = size - span;
}

void RectTransform::StretchToParent() {
    Sync();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {};
    anchoredPosition_ = {};
    Place(ParentRect());
}

// No Sync is needed, as all the values it could update are replaced here.
void RectTransform::SetDriven(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition,
                              Vector2 sizeDelta) {
    MarkUIChanged();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    // A direct move of a driven element is overruled by the layout, not adopted: the next
    // ApplyLayout places it from these values.
    applied_ = false;
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& c) const {
    Rect r = GetRect();
    c[0] = {r.xMin(), r.yMin(), 0};
    c[1] = {r.xMin(), r.yMax(), 0};
    c[2] = {r.xMax(), r.yMax(), 0};
    c[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& c) const {
    // Bring the pose in line first, so corners read right after a change are exact.
    const_cast<RectTransform*>(this)->ApplyLayout(ParentRect());
    GetLocalCorners(c);
    Matrix4x4 m = LocalToWorldMatrix();
    for (auto& p : c)
        p = m.MultiplyPoint(p);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    std::array<Vector3, 4> c;
    GetWorldCorners(c);
    for (int i = 0; i < 4; ++i)
        corners[i] = c[static_cast<size_t>(i)];
}

bool RectTransform::GetScreenCorners(std::array<Vector2, 4>& out) const {
    Canvas* canvas = GetComponentInParent<Canvas>();
    if (!canvas) return false;
    Canvas* root = canvas->RootCanvas();
    std::array<Vector3, 4> world;
    GetWorldCorners(world);
    for (size_t i = 0; i < 4; ++i) {
        Vector3 s;
        // On failure the corners before this one have already been written, so callers must ignore
        // the output when the result is false.
        if (!root->WorldToScreen(world[i], s)) return false;
        out[i] = {s.x, s.y};
    }
    return true;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                       Vector2& localPoint) {
    if (!rect) return false;
    std::array<Vector2, 4> s;
    if (!rect->GetScreenCorners(s)) return false;
    // The screen quad is the image of the local rectangle under an affine map (exact for flat
    // canvases): solve screenPoint = s0 + u * (s3 - s0) + v * (s1 - s0).
    Vector2 e1 = s[3] - s[0], e2 = s[1] - s[0], d = screenPoint - s[0];
    // Cramer's rule; a determinant near zero means the quad has collapsed to a line or point and
    // has no inverse.
    float det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) < 1e-9f) return false;
    float u = (d.x * e2.y - d.y * e2.x) / det;
    float v = (e1.x * d.y - e1.y * d.x) / det;
    Rect r = rect->GetRect();
    // u and v are fractions along the bottom and left edges, and fall outside 0..1 for points
    // beyond the rectangle, which still map successfully. For a 200 by 100 quad at (100, 100), the
    // point (150, 150) gives u 0.25 and v 0.5, which is (-50, 0) with a centred pivot.
    localPoint = {r.x + u * r.width, r.y + v * r.height};
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    Rect r = rect->GetRect();
    // All four edges count as inside, so a point on a border shared by two rectangles can hit
    // both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

} // namespace engine
