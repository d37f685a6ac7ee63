#pragma once
// What the layout pass needs to know about one UI element's object: its UI components and its
// rectangle children, found once with dynamic casts and then reused while the object's components
// and children stay the same.

#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class GradientEffect;
class Graphic;
class LayoutElement;
class LayoutGroup;
class Mask;
class RectMask2D;
class RectTransform;
class Shadow;
class Transform;

struct UIParts {
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> groups;
    std::vector<Canvas*> canvases;
    std::vector<LayoutGroup*> layoutGroups;
    std::vector<ContentSizeFitter*> fitters;
    std::vector<LayoutElement*> elements;
    std::vector<RectMask2D*> rectMasks;
    std::vector<Mask*> masks;
    std::vector<Shadow*> shadows;
    std::vector<GradientEffect*> gradients;
    // Children in sibling order: the transform and, when it is one, the rectangle.
    std::vector<Transform*> childTransforms;
    std::vector<RectTransform*> children;
};

/// Cached parts of one element. A copy starts empty (it belongs to another object).
class UIPartsCache {
public:
    UIPartsCache() = default;
    UIPartsCache(const UIPartsCache&) {}
    UIPartsCache& operator=(const UIPartsCache&) {
        valid_ = false;
        return *this;
    }
    /// Up to date for the element (re-scanned when its components or children changed).
    const UIParts& Get(const RectTransform* owner, unsigned structureVersion);

private:
    UIParts parts_;
    bool valid_ = false;
    int componentCount_ = -1;
    unsigned version_ = 0;
};

} // namespace engine
