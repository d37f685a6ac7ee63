#pragma once
// A snapping carousel of pages on a scroll view: each active child of the content is one page the
// size of the viewport. A swipe past a fraction of a page (or a quick flick) moves to the next or
// previous page; anything less springs back. The selection-changed event carries the new page, the
// scroll-completed event the swipe's direction once the content has come to rest (Cancel when the
// page stayed). An optional row of indicator dots shows the current page.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

#include <string_view>
#include <vector>

namespace engine {

class RectTransform;
class ScrollRect;

enum class SwipeDirection { Cancel = 0, Up = 1, Down = 2, Right = 3, Left = 4 };
/// "Cancel", "Up", "Down", "Right", "Left".
std::string_view SwipeDirectionName(SwipeDirection d);

class Carousel : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Carousel() = default;
    Carousel(const Carousel& other);

    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    /// Fraction of a page a drag must cover to change page (default 0.15).
    void SetSwipeThreshold(float fraction) { threshold_ = fraction; }
    /// A flick faster than this (canvas units per second) changes page whatever its length.
    void SetFlickSpeed(float unitsPerSecond) { flickSpeed_ = unitsPerSecond; }
    /// How fast the content settles on a page (per second; higher is snappier).
    void SetSnapSpeed(float perSecond) { snapSpeed_ = perSecond; }

    /// Lays the active children of the content out as pages again (hidden pages drop out).
    void ArrangeElements();
    int PageCount() const { return static_cast<int>(pages_.size()); }
    int CurrentPage() const { return current_; }
    SceneObject* CurrentPageObject() const;
    SceneObject* PageObject(int index) const;
    /// Moves to a page (clamped); raises selection-changed when the page changes.
    void JumpToPage(int page, bool animate = true);
    bool IsSettling() const { return settling_; }

    UIEvent<SceneObject*, int>& OnSelectionChanged() { return onSelectionChanged_; }
    UIEvent<SwipeDirection>& OnScrollCompleted() { return onScrollCompleted_; }

    /// Dots: the image children of `dots`, coloured `normal` and, for the current page, `selected`.
    void SetPageIndicator(RectTransform* dots, Color normal, Color selected);
    void SetIndicatorSelectedColor(Color c);
    Color IndicatorSelectedColor() const { return selectedColor_; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData& data) override;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

private:
    ScrollRect* Scroll() const;
    float PageSize() const;
    float ContentPosition() const; // distance scrolled along the pages
    void SetContentPosition(float p);
    void SelectPage(int page);
    void RefreshIndicator();

    bool horizontal_ = true;
    float threshold_ = 0.15f, flickSpeed_ = 1500, snapSpeed_ = 12;
    std::vector<Ref<SceneObject>> pages_;
    int current_ = 0;
    bool settling_ = false;
    bool swipePending_ = false;
    SwipeDirection pendingDirection_ = SwipeDirection::Cancel;
    float dragStartPosition_ = 0;
    float dragStartTime_ = 0;
    Ref<RectTransform> dots_;
    Color normalColor_ = Color::White(), selectedColor_ = Color::White();
    UIEvent<SceneObject*, int> onSelectionChanged_;
    UIEvent<SwipeDirection> onScrollCompleted_;
};

} // namespace engine
