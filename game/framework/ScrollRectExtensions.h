#pragma once
// Scrolling a vertical scroll view so that a chosen element lines up with the top, the centre or the
// bottom of the visible area, and the box arithmetic behind it.

#include "game/framework/EnumNames.h"

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {
class RectTransform;
class ScrollRect;
class Transform;
} // namespace engine

namespace StudioZorvik {

ZORVIK_ENUM(ScrollSnapPos, int, Undefined = 0, Top = 1, Center = 2, Bottom = 3);

namespace ScrollRectExtensions {

/// Tweens the view's vertical normalised position (limited to 0..1) so that the target, an element
/// inside its content, lines up with the snap position after `time` seconds. The tween dies with the
/// scroll view.
void ScrollToTarget(engine::ScrollRect* scrollRect, const engine::RectTransform* target,
                    ScrollSnapPos snap = ScrollSnapPos::Center, float time = 1.0f,
                    engine::Ease ease = engine::Ease::Linear);

/// The box in the target's local space around the source's four world corners; an empty box at the
/// origin without a source.
engine::Bounds TransformBoundsTo(const engine::RectTransform* source, const engine::Transform* target);

/// The distance as a share of the content's hidden length on the axis (0 horizontal, 1 vertical):
/// distance / (content size - view size). 0 when the content is exactly as long as the view.
float NormalizeScrollDistance(const engine::ScrollRect* scrollRect, int axis, float distance);

/// How far the element must move up (positive) or down to line up with the view's top, bottom or
/// centre (Center and Undefined).
float GetOffsetByScrollSnapPos(engine::Rect view, const engine::Bounds& element, ScrollSnapPos snap);

} // namespace ScrollRectExtensions

} // namespace StudioZorvik
