#pragma once
// The anchor and pivot arithmetic of UI rectangles, free of any scene object.
//
// A rectangle lives in its parent's local space, whose origin is the parent's pivot. Its anchors
// (0..1 per axis) pick two points of the parent's rectangle; the offsets (offsetMin, offsetMax) move
// its lower-left and upper-right corners away from those points. anchoredPosition and sizeDelta are
// the same two numbers seen from the pivot:
//   offsetMin = anchoredPosition - sizeDelta * pivot
//   offsetMax = anchoredPosition + sizeDelta * (1 - pivot)

#include "engine/core/Math.h"

namespace engine::RectLayout {

inline Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

/// Size of a rectangle inside a parent rectangle of the given size.
inline Vector2 Size(Vector2 parentSize, Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta) {
    return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

/// The rectangle relative to its own pivot.
inline Rect LocalRect(Vector2 size, Vector2 pivot) {
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

/// Where the pivot sits in the parent's space when anchoredPosition is zero.
inline Vector2 AnchorReference(const Rect& parentRect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
    Vector2 a = Lerp2(anchorMin, anchorMax, pivot);
    return {parentRect.x + parentRect.width * a.x, parentRect.y + parentRect.height * a.y};
}

inline Vector2 OffsetMin(Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 pivot) {
    return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}
inline Vector2 OffsetMax(Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 pivot) {
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2{1, 1} - pivot);
}

/// anchoredPosition and sizeDelta from the two offsets.
inline void FromOffsets(Vector2 offsetMin, Vector2 offsetMax, Vector2 pivot, Vector2& anchoredPosition,
                        Vector2& sizeDelta) {
    sizeDelta = offsetMax - offsetMin;
    anchoredPosition = offsetMin + Vector2::Scale(sizeDelta, pivot);
}

/// The rectangle in the parent's space (corners, not relative to the pivot).
inline Rect InParent(const Rect& parentRect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 anchoredPosition, Vector2 sizeDelta) {
    Vector2 size = Size(parentRect.size(), anchorMin, anchorMax, sizeDelta);
    Vector2 p = AnchorReference(parentRect, anchorMin, anchorMax, pivot) + anchoredPosition;
    return {p.x - pivot.x * size.x, p.y - pivot.y * size.y, size.x, size.y};
}

} // namespace engine::RectLayout
