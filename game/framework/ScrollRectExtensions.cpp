/*
 * Scrolls a view to an element by measuring both in the viewport's local space. ScrollToTarget
 * boxes the target with TransformBoundsTo, gets the vertical offset to the snap line, turns it
 * into a share of the hidden content length and tweens the scroll position by that share. The
 * measuring happens once, before the tween starts, so later layout changes do not move its end
 * value.
 */
#include "game/framework/ScrollRectExtensions.h"

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <array>
#include <cmath>

namespace StudioZorvik::ScrollRectExtensions {

namespace {
/// Receives a rectangle's world corners; reused by every call (main thread only).
std::array<engine::Vector3, 4>& Corners() {
    static std::array<engine::Vector3, 4> corners;
    return corners;
}
} // namespace

engine::Bounds TransformBoundsTo(const engine::RectTransform* source, const engine::Transform* target) {
    if (!source) return engine::Bounds(engine::Vector3::Zero(), engine::Vector3::Zero());
    auto& corners = Corners();
    source->GetWorldCorners(corners);
    const engine::Matrix4x4 toLocal = target->WorldToLocalMatrix();
    // Both extremes start at a real corner; starting at zero would pull the origin into the box.
    engine::Vector3 min = toLocal.MultiplyPoint(corners[0]);
    engine::Vector3 max = min;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const engine::Vector3 p = toLocal.MultiplyPoint(corners[i]);
        min = engine::Vector3::Min(min, p);
        max = engine::Vector3::Max(max, p);
    }
    return engine::Bounds((min + max) * 0.5f, max - min);
}

float NormalizeScrollDistance(const engine::ScrollRect* scrollRect, int axis, float distance) {
    const engine::RectTransform* view = scrollRect->Viewport();
    const float viewSize = view->GetRect().size()[axis];
    const engine::RectTransform* content = scrollRect->Content();
    // Measured in the viewport's space, so that both sizes are in the same units even when the
    // content is scaled.
    const float contentSize = content ? TransformBoundsTo(content, view).size()[axis] : 0.0f;
    const float hidden = contentSize - viewSize;
    if (std::fabs(hidden) < 1e-6f) return 0.0f; // nothing to scroll
    return distance / hidden;
}

float GetOffsetByScrollSnapPos(engine::Rect view, const engine::Bounds& element, ScrollSnapPos snap) {
    switch (snap) {
    case ScrollSnapPos::Top:
        // With the view's top at 100 and the element's top at 40, the element must rise by 60.
        return view.yMax() - element.max().y;
    case ScrollSnapPos::Bottom:
        return view.yMin() - element.min().y;
    case ScrollSnapPos::Center:
    case ScrollSnapPos::Undefined:
        break;
    }
    return view.center().y - element.center.y;
}

void ScrollToTarget(engine::ScrollRect* scrollRect, const engine::RectTransform* target, ScrollSnapPos snap,
                    float time, engine::Ease ease) {
    const engine::RectTransform* view = scrollRect->Viewport();
    const engine::Bounds box = TransformBoundsTo(target, view);
    const float d = GetOffsetByScrollSnapPos(view->GetRect(), box, snap);
    const float p = scrollRect->VerticalNormalizedPosition();
    const float n = NormalizeScrollDistance(scrollRect, 1, d);
    // Moving the content up lowers the position, hence the subtraction: from 0.8, an offset of 60
    // over 300 hidden units gives 0.8 - 0.2 = 0.6. The clamp stops the scroll at the content's
    // ends.
    const float end = engine::Mathf::Clamp01(p - n);
    // The tween's callbacks run after this function has returned, so they hold a Ref and test it
    // instead of keeping the raw pointer.
    engine::Ref<engine::ScrollRect> scroll = scrollRect;
    engine::Tween::To([scroll] { return scroll ? scroll->VerticalNormalizedPosition() : 0.0f; },
                      [scroll](float v) {
                          if (scroll) scroll->SetVerticalNormalizedPosition(v);
                      },
                      end, time)
        .SetEase(ease)
        .SetTarget(scrollRect);
}

} // namespace StudioZorvik::ScrollRectExtensions
