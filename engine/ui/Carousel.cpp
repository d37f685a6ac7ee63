/*
 * Turns the content of a scroll view into equal pages and eases it to rest on one of them.
 * ArrangeElements rebuilds the page list and must run again when children are added, hidden or the
 * viewport is resized, because positions derive from page index times page size. A drag or a jump
 * picks the page through SelectPage, which reports the change at once and starts settling;
 * LateUpdate then moves the content and reports a finished swipe only on arrival.
 */
#include "engine/ui/Carousel.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>

namespace engine {

std::string_view SwipeDirectionName(SwipeDirection d) {
    switch (d) {
    case SwipeDirection::Up:
        return "Up";
    case SwipeDirection::Down:
        return "Down";
    case SwipeDirection::Right:
        return "Right";
    case SwipeDirection::Left:
        return "Left";
    // Cancel leaves the switch and shares the final return with values outside the enum.
    case SwipeDirection::Cancel:
        break;
    }
    return "Cancel";
}

// Pages, current index, drag state and listeners are left at their defaults; the copy gathers its
// own pages in Start.
Carousel::Carousel(const Carousel& o)
    : Component(o), horizontal_(o.horizontal_), threshold_(o.threshold_), flickSpeed_(o.flickSpeed_),
      snapSpeed_(o.snapSpeed_), dots_(o.dots_), normalColor_(o.normalColor_),
      selectedColor_(o.selectedColor_) {}

void Carousel::RemapReferences(const CloneMap& map) {
    map.Remap(dots_);
}

ScrollRect* Carousel::Scroll() const {
    return GetComponent<ScrollRect>();
}

void Carousel::Awake() {
    EnsureRectTransform(GetSceneObject());
    if (!Scroll()) GetSceneObject()->AddComponent<ScrollRect>();
}

void Carousel::Start() {
    ArrangeElements();
    SetContentPosition(static_cast<float>(current_) * PageSize());
}

float Carousel::PageSize() const {
    ScrollRect* s = Scroll();
    RectTransform* v = s ? s->Viewport() : nullptr;
    // Width when horizontal, height when vertical; 0 without a scroll view or viewport.
    return v ? v->GetRect().size()[horizontal_ ? 0 : 1] : 0;
}

float Carousel::ContentPosition() const {
    ScrollRect* s = Scroll();
    RectTransform* c = s ? s->Content() : nullptr;
    if (!c) return 0;
    // Content moves left or up to reveal later pages, so the horizontal sign is flipped to make
    // the position grow with the page index. With 720-unit pages, page 2 is x = -1440 or y = 1440,
    // both read as 1440.
    return horizontal_ ? -c->AnchoredPosition().x : c->AnchoredPosition().y;
}

void Carousel::SetContentPosition(float p) {
    ScrollRect* s = Scroll();
    RectTransform* c = s ? s->Content() : nullptr;
    if (!c) return;
    c->SetAnchoredPosition(horizontal_ ? Vector2{-p, 0} : Vector2{0, p});
}

void Carousel::ArrangeElements() {
    ScrollRect* s = Scroll();
    RectTransform* content = s ? s->Content() : nullptr;
    if (!content) return;
    s->SetHorizontal(horizontal_);
    s->SetVertical(!horizontal_);
    // Must be read before the list is cleared, since it looks the object up in the old pages.
    SceneObject* shown = CurrentPageObject();
    pages_.clear();
    float size = PageSize();
    for (int i = 0; i < content->ChildCount(); ++i) {
        auto* page = dynamic_cast<RectTransform*>(content->GetChild(i));
        if (!page || !page->GetSceneObject()->ActiveSelf()) continue;
        // Counts accepted pages rather than children, so a hidden child leaves no gap.
        float at = static_cast<float>(pages_.size()) * size;
        if (horizontal_) {
            // Anchored to the left edge and stretched in height, so only the width needs a size;
            // the vertical case mirrors this from the top edge, with y running downwards as
            // negative.
            page->SetAnchors({0, 0}, {0, 1});
            page->SetPivot({0, 0.5f});
            page->SetSizeDelta({size, 0});
            page->SetAnchoredPosition({at, 0});
        } else {
            page->SetAnchors({0, 1}, {1, 1});
            page->SetPivot({0.5f, 1});
            page->SetSizeDelta({0, size});
            page->SetAnchoredPosition({0, -at});
        }
        pages_.emplace_back(page->GetSceneObject());
    }
    float total = static_cast<float>(pages_.size()) * size;
    if (horizontal_) {
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({total, 0});
    } else {
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, total});
    }
    // Stay on the same page object when it is still there.
    int keep = 0;
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].Get() == shown) keep = static_cast<int>(i);
    // If pages A, B, C show C and A is hidden, C is found at index 1 and stays in view. A page
    // that is gone falls back to the first. No selection event is raised here.
    current_ = pages_.empty() ? 0 : std::min(keep, PageCount() - 1);
    settling_ = false;
    SetContentPosition(static_cast<float>(current_) * size);
    RefreshIndicator();
}

SceneObject* Carousel::PageObject(int index) const {
    return index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)].Get() : nullptr;
}

SceneObject* Carousel::CurrentPageObject() const {
    return PageObject(current_);
}

void Carousel::SelectPage(int page) {
    // With no pages the index rests at 0, and PageObject then gives null.
    page = PageCount() > 0 ? std::clamp(page, 0, PageCount() - 1) : 0;
    bool changed = page != current_;
    current_ = page;
    settling_ = true;
    // Ends the scroll view's own motion so that it does not compete with the settling in
    // LateUpdate.
    if (ScrollRect* s = Scroll()) s->StopMovement();
    RefreshIndicator();
    if (changed) onSelectionChanged_.Invoke(CurrentPageObject(), current_);
}

void Carousel::JumpToPage(int page, bool animate) {
    // Listeners run inside this call, before an unanimated jump has moved the content.
    SelectPage(page);
    if (!animate) {
        settling_ = false;
        SetContentPosition(static_cast<float>(current_) * PageSize());
    }
}

void Carousel::OnBeginDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    // Stops LateUpdate from pulling the content against the finger; an interrupted swipe also
    // loses its completion event.
    settling_ = false;
    swipePending_ = false;
    dragStartPosition_ = ContentPosition();
    dragStartTime_ = Time::UnscaledTime();
}

void Carousel::OnEndDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    float moved = ContentPosition() - dragStartPosition_; // positive: towards later pages
    // Unscaled time keeps swipes working while the game is paused, and the minimum avoids dividing
    // by zero.
    float elapsed = std::max(Time::UnscaledTime() - dragStartTime_, 1e-3f);
    float size = PageSize();
    int target = current_;
    bool far = std::fabs(moved) > threshold_ * size;
    // On a 720-unit page with the defaults, 108 units count as far. A drag of 20 units in 0.01 s
    // runs at 2000 per second and passes as quick, being over the 14.4-unit minimum that filters
    // out jitter.
    bool quick = std::fabs(moved) / elapsed > flickSpeed_ && std::fabs(moved) > 0.02f * size;
    if (far || quick) target = current_ + (moved > 0 ? 1 : -1);
    target = PageCount() > 0 ? std::clamp(target, 0, PageCount() - 1) : 0;
    SwipeDirection dir = SwipeDirection::Cancel;
    // Compared after clamping, so swiping beyond the first or last page counts as Cancel.
    if (target != current_) {
        if (horizontal_)
            dir = moved > 0 ? SwipeDirection::Left
                            : SwipeDirection::Right; // the finger went left for a later page
        else
            dir = moved > 0 ? SwipeDirection::Up : SwipeDirection::Down;
    }
    pendingDirection_ = dir;
    swipePending_ = true;
    SelectPage(target);
}

void Carousel::LateUpdate() {
    if (!settling_) return;
    if (ScrollRect* s = Scroll()) s->StopMovement();
    float target = static_cast<float>(current_) * PageSize();
    float position = ContentPosition();
    // Exponential easing makes the pace independent of frame rate: at speed 12 and 1/60 s, k is
    // about 0.18, so a 720-unit move starts with a step of about 130.
    float k = 1 - std::exp(-snapSpeed_ * Time::UnscaledDeltaTime());
    float next = position + (target - position) * k;
    // Easing alone would only creep closer; the snap makes the equality test below succeed.
    if (std::fabs(target - next) < 0.5f) next = target;
    SetContentPosition(next);
    if (next == target) {
        settling_ = false;
        if (swipePending_) {
            // Cleared before the event so that a listener sees the swipe as finished.
            swipePending_ = false;
            onScrollCompleted_.Invoke(pendingDirection_);
        }
    }
}

void Carousel::SetPageIndicator(RectTransform* dots, Color normal, Color selected) {
    dots_ = dots;
    normalColor_ = normal;
    selectedColor_ = selected;
    RefreshIndicator();
}

void Carousel::SetIndicatorSelectedColor(Color c) {
    selectedColor_ = c;
    RefreshIndicator();
}

void Carousel::RefreshIndicator() {
    RectTransform* dots = dots_.Get();
    if (!dots) return;
    int page = 0;
    for (int i = 0; i < dots->ChildCount(); ++i) {
        Transform* child = dots->GetChild(i);
        auto* img = child->GetSceneObject()->GetComponent<Image>();
        // Children without an image are skipped and do not use up a page number.
        if (!img) continue;
        // One dot per page; dots beyond the pages are hidden.
        child->GetSceneObject()->SetActive(page < PageCount());
        img->SetColor(page == current_ ? selectedColor_ : normalColor_);
        ++page;
    }
}

} // namespace engine
