/*
 * Shows a long list through a small set of cell views that are reused as it scrolls. ReloadData
 * asks the data source for the count and sizes and turns them into offsets_, which must be rebuilt
 * by another call when the data changes. RefreshVisible maps the scroll position to an index
 * range, recycles cells that left it and asks the source for the missing ones; the source can get
 * them from GetCellView, which draws on the pool. LateUpdate runs the jump animation and snapping,
 * both of which move the content through SetScrollPosition.
 */
#include "engine/ui/ListView.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

RectTransform* CellView::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

// Only settings and the data source are copied. The copy has no cells, offsets, running jump or
// listeners, so it shows nothing until ReloadData is called on it.
ListView::ListView(const ListView& o)
    : Component(o), direction_(o.direction_), spacing_(o.spacing_), padding_(o.padding_), source_(o.source_),
      sourceOwner_(o.sourceOwner_), sourceIsObject_(o.sourceIsObject_), snapping_(o.snapping_),
      snapThreshold_(o.snapThreshold_), snapWatch_(o.snapWatch_), snapJumpTo_(o.snapJumpTo_),
      snapCellCenter_(o.snapCellCenter_), snapTime_(o.snapTime_), snapEase_(o.snapEase_) {}

void ListView::RemapReferences(const CloneMap& map) {
    // A source that is no engine object cannot be looked up in the map, so the copy keeps sharing
    // it.
    if (!sourceIsObject_ || !sourceOwner_) return;
    Object* mapped = map.MapObject(sourceOwner_.Get());
    if (auto* s = dynamic_cast<IListViewDataSource*>(mapped)) {
        source_ = s;
        sourceOwner_ = mapped;
    }
}

void ListView::SetDataSource(IListViewDataSource* source) {
    source_ = source;
    // If the source is also an Object, a Ref to it tells DataSource when it is gone. Any other
    // source is held by plain pointer and must outlive its use here. Setting a source does not
    // reload the list.
    auto* owner = dynamic_cast<Object*>(source);
    sourceIsObject_ = owner != nullptr;
    sourceOwner_ = owner;
}

IListViewDataSource* ListView::DataSource() const {
    if (sourceIsObject_ && !sourceOwner_) return nullptr;
    return source_;
}

ScrollRect* ListView::GetScrollRect() const {
    return GetComponent<ScrollRect>();
}

void ListView::Awake() {
    EnsureRectTransform(GetSceneObject());
    if (!GetScrollRect()) GetSceneObject()->AddComponent<ScrollRect>();
}

void ListView::OnEnable() {
    if (ScrollRect* s = GetScrollRect()) {
        // The listener captures this, so OnDisable has to remove it with the stored handle.
        valueListener_ = s->OnValueChanged().AddListener([this](Vector2) { RefreshVisible(false); });
    }
}

void ListView::OnDisable() {
    if (ScrollRect* s = GetScrollRect()) s->OnValueChanged().RemoveListener(valueListener_);
    // A jump cut short here does not call its completion callback.
    tweening_ = false;
}

float ListView::ViewportSize() const {
    ScrollRect* s = GetScrollRect();
    RectTransform* v = s ? s->Viewport() : nullptr;
    return v ? v->GetRect().size()[Axis()] : 0;
}

float ListView::ScrollSize() const {
    // Zero when the content fits in the viewport, which pins the position to 0.
    return std::max(0.0f, contentSize_ - ViewportSize());
}

float ListView::ScrollPosition() const {
    ScrollRect* s = GetScrollRect();
    RectTransform* c = s ? s->Content() : nullptr;
    if (!c) return 0;
    Vector2 ap = c->AnchoredPosition();
    // Later cells come into view when the content moves up or left. Up is positive y and left is
    // negative x, so the sign flips only for horizontal lists and the position grows towards the
    // end in both.
    return direction_ == Direction::Vertical ? ap.y : -ap.x;
}

void ListView::SetScrollPosition(float position) {
    ScrollRect* s = GetScrollRect();
    RectTransform* c = s ? s->Content() : nullptr;
    if (!c) return;
    // Positions set from code stay within the content. The cells are refreshed at once instead of
    // waiting for the next frame.
    position = Mathf::Clamp(position, 0.0f, ScrollSize());
    Vector2 ap = c->AnchoredPosition();
    if (direction_ == Direction::Vertical)
        ap.y = position;
    else
        ap.x = -position;
    c->SetAnchoredPosition(ap);
    RefreshVisible(false);
}

float ListView::NormalizedScrollPosition() const {
    float size = ScrollSize();
    return size > 0 ? ScrollPosition() / size : 0;
}

float ListView::CellOffset(int i) const {
    return i >= 0 && i < NumberOfCells() ? offsets_[static_cast<size_t>(i)] : 0;
}

void ListView::SetSnapSettings(float velocityThreshold, float watchOffset, float jumpToOffset,
                               float cellCenterOffset, UIEase ease, float time) {
    snapThreshold_ = velocityThreshold;
    snapWatch_ = watchOffset;
    snapJumpTo_ = jumpToOffset;
    snapCellCenter_ = cellCenterOffset;
    snapEase_ = ease;
    snapTime_ = time;
}

void ListView::SetUpContent() {
    ScrollRect* s = GetScrollRect();
    RectTransform* c = s ? s->Content() : nullptr;
    if (!c) return;
    s->SetVertical(direction_ == Direction::Vertical);
    s->SetHorizontal(direction_ == Direction::Horizontal);
    // Read before the anchors and pivot change, then written back below for the current direction.
    float position = ScrollPosition();
    if (direction_ == Direction::Vertical) {
        // Stretched across the viewport and pinned at its starting edge, so the anchored position
        // equals the scroll distance.
        c->SetAnchors({0, 1}, {1, 1});
        c->SetPivot({0.5f, 1});
        c->SetSizeDelta({0, contentSize_});
        c->SetAnchoredPosition({0, position});
    } else {
        c->SetAnchors({0, 0}, {0, 1});
        c->SetPivot({0, 0.5f});
        c->SetSizeDelta({contentSize_, 0});
        c->SetAnchoredPosition({-position, 0});
    }
}

void ListView::ReloadData(float scrollPositionFactor) {
    IListViewDataSource* ds = DataSource();
    ScrollRect* s = GetScrollRect();
    if (!s || !s->Content()) {
        Log::Warningf("ListView {}: no scroll view content to put cells in", Name());
        return;
    }
    // Every shown cell goes back to the pool first; the visible range is refilled below.
    for (auto& r : std::vector<Ref<CellView>>(active_))
        if (CellView* c = r.Get()) Recycle(c);
    active_.clear();
    // No real range matches -1, so the next RefreshVisible cannot take its early return.
    first_ = last_ = -1;

    int n = ds ? std::max(0, ds->GetNumberOfCells(this)) : 0;
    sizes_.assign(static_cast<size_t>(n), 0);
    offsets_.assign(static_cast<size_t>(n), 0);
    float start = direction_ == Direction::Vertical ? padding_.top : padding_.left;
    float end = direction_ == Direction::Vertical ? padding_.bottom : padding_.right;
    float pos = start;
    for (int i = 0; i < n; ++i) {
        // Negative sizes become 0, which helps keep offsets_ ascending for the binary search in
        // IndexAt.
        sizes_[static_cast<size_t>(i)] = std::max(0.0f, ds->GetCellViewSize(this, i));
        offsets_[static_cast<size_t>(i)] = pos;
        // Sizes 40, 40 and 60 with spacing 10 and start padding 5 give offsets 5, 55 and 105. The
        // last cell adds no spacing, so pos ends at 165 before the end padding.
        pos += sizes_[static_cast<size_t>(i)] + (i + 1 < n ? spacing_ : 0);
    }
    contentSize_ = pos + end;
    SetUpContent();
    // Leftover scroll velocity and a running jump would carry the list away from the position set
    // next.
    s->StopMovement();
    tweening_ = false;
    SetScrollPosition(Mathf::Clamp01(scrollPositionFactor) * ScrollSize());
    RefreshVisible(true);
}

int ListView::IndexAt(float position) const {
    // The last cell starting at or before the position.
    auto it = std::upper_bound(offsets_.begin(), offsets_.end(), position);
    // With offsets 5, 55 and 105, position 60 finds 105 at index 2 and returns 1. A position in
    // the start padding gives -1, clamped to 0. An empty list also returns 0, so callers check the
    // count first.
    int i = static_cast<int>(it - offsets_.begin()) - 1;
    return std::clamp(i, 0, std::max(0, NumberOfCells() - 1));
}

// Hands out a pooled cell made from the same template, or a new clone. The caller fills it with
// data; RefreshVisible then places and activates it.
CellView* ListView::GetCellView(CellView* cellTemplate) {
    if (!cellTemplate) return nullptr;
    SceneObject* templ = cellTemplate->GetSceneObject();
    for (size_t i = 0; i < pool_.size(); ++i) {
        CellView* c = pool_[i].Get();
        // Cells of different templates share one pool, so the template has to match.
        if (c && c->template_.Get() == templ) {
            pool_.erase(pool_.begin() + static_cast<long>(i));
            return c;
        }
    }
    ScrollRect* s = GetScrollRect();
    RectTransform* content = s ? s->Content() : nullptr;
    SceneObject* copy =
        Object::Instantiate(templ, content ? static_cast<Transform*>(content) : GetTransform());
    CellView* cell = copy ? copy->GetComponent<CellView>() : nullptr;
    if (!cell) {
        Log::Errorf("ListView {}: the cell template {} has no cell view", Name(), templ->Name());
        if (copy) Object::Destroy(copy);
        return nullptr;
    }
    EnsureRectTransform(copy);
    // Remembered so that the cell can be matched when it comes back from the pool.
    cell->template_ = templ;
    ++created_;
    return cell;
}

// The caller must take the cell out of active_ itself. The indices are reset before the event, so
// a listener sees -1 when a cell is hidden.
void ListView::Recycle(CellView* cell) {
    cell->dataIndex_ = cell->cellIndex_ = -1;
    // Cells that were never shown go to the pool without a visibility event.
    if (cell->shown_) {
        cell->shown_ = false;
        cell->GetSceneObject()->SetActive(false);
        onVisibility_.Invoke(cell);
    }
    pool_.emplace_back(cell);
}

void ListView::RefreshVisible(bool refill) {
    // Cells destroyed elsewhere leave empty references; the loops below use active_ entries
    // without a null check and rely on this.
    std::erase_if(active_, [](const Ref<CellView>& c) { return !c; });
    std::erase_if(pool_, [](const Ref<CellView>& c) { return !c; });
    int n = NumberOfCells();
    IListViewDataSource* ds = DataSource();
    float position = ScrollPosition();
    if (n == 0 || !ds) {
        // Iterates over a copy, since Recycle raises an event whose listeners may change active_.
        for (auto& r : std::vector<Ref<CellView>>(active_))
            Recycle(r.Get());
        active_.clear();
        first_ = last_ = -1;
        return;
    }
    float view = ViewportSize();
    int first = IndexAt(position);
    // IndexAt returns the cell before a gap. With a cell from 5 to 45 and the next at 55, position
    // 50 lies past the first one, so the range starts at the second.
    if (offsets_[static_cast<size_t>(first)] + sizes_[static_cast<size_t>(first)] < position && first + 1 < n)
        ++first;
    int last = IndexAt(position + view);
    // This runs on each scroll change and every frame, so an unchanged range returns before any
    // cell is touched.
    if (first == first_ && last == last_ && !refill) return;

    // Hide the cells that left the range.
    std::vector<Ref<CellView>> keep;
    for (auto& r : active_) {
        CellView* c = r.Get();
        if (c->dataIndex_ < first || c->dataIndex_ > last)
            Recycle(c);
        else
            keep.push_back(r);
    }
    active_ = std::move(keep);
    // Stored before cells are requested, so a nested refresh for the same range returns early.
    first_ = first;
    last_ = last;

    ScrollRect* s = GetScrollRect();
    RectTransform* content = s ? s->Content() : nullptr;
    for (int i = first; i <= last; ++i) {
        // Cells still in range stay as they are and are not filled again; ReloadData empties
        // active_ first to have them all requested anew.
        if (GetCellViewAtDataIndex(i)) continue;
        CellView* cell = ds->GetCellView(this, i, i);
        // A null cell leaves its place empty, and it is not requested again until the range
        // changes or a refill is asked for.
        if (!cell) continue;
        // The source may return a cell that is still pooled; it must not be in both lists, or it
        // could be handed out twice.
        std::erase_if(pool_, [&](const Ref<CellView>& p) { return p.Get() == cell; });
        cell->dataIndex_ = i;
        cell->cellIndex_ = i;
        RectTransform* rt = cell->GetRectTransform();
        if (content && rt->Parent() != content) rt->SetParent(content, false);
        float size = sizes_[static_cast<size_t>(i)], offset = offsets_[static_cast<size_t>(i)];
        if (direction_ == Direction::Vertical) {
            rt->SetAnchors({0, 1}, {1, 1});
            rt->SetPivot({0.5f, 1});
            rt->SetSizeDelta({0, size});
            // Offsets count downwards from the top edge while y grows upwards.
            rt->SetAnchoredPosition({0, -offset});
        } else {
            rt->SetAnchors({0, 0}, {0, 1});
            rt->SetPivot({0, 0.5f});
            rt->SetSizeDelta({size, 0});
            rt->SetAnchoredPosition({offset, 0});
        }
        active_.emplace_back(cell);
        if (!cell->shown_) {
            // The event comes after indices, placement and activation, so listeners get a finished
            // cell.
            cell->shown_ = true;
            cell->GetSceneObject()->SetActive(true);
            onVisibility_.Invoke(cell);
        }
    }
    // New cells are appended behind the kept ones, so scrolling back would leave lower indices at
    // the end.
    std::sort(active_.begin(), active_.end(),
              [](const Ref<CellView>& a, const Ref<CellView>& b) { return a->dataIndex_ < b->dataIndex_; });
}

CellView* ListView::GetCellViewAtDataIndex(int dataIndex) const {
    for (auto& r : active_)
        if (CellView* c = r.Get(); c && c->dataIndex_ == dataIndex) return c;
    return nullptr;
}

int ListView::ActiveCellViewCount() const {
    int n = 0;
    for (auto& r : active_)
        n += r ? 1 : 0;
    return n;
}

int ListView::PooledCellViewCount() const {
    int n = 0;
    for (auto& r : pool_)
        n += r ? 1 : 0;
    return n;
}

void ListView::RefreshActiveCellViews() {
    // Works on a copy, since a cell's refresh may change the active list.
    for (auto& r : std::vector<Ref<CellView>>(active_))
        if (CellView* c = r.Get()) c->RefreshCellView();
}

void ListView::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, UIEase ease, float time,
                               std::function<void()> onComplete) {
    int n = NumberOfCells();
    if (n == 0) {
        if (onComplete) onComplete();
        return;
    }
    dataIndex = std::clamp(dataIndex, 0, n - 1);
    // scrollerOffset is a fraction of the viewport and cellOffset a fraction of the cell. With
    // both at 0.5, a cell of size 40 at 500 in a viewport of 300 gives 500 - 150 + 20 = 370, which
    // centres it. Near the ends the clamp below wins.
    float target = offsets_[static_cast<size_t>(dataIndex)] - scrollerOffset * ViewportSize() +
                   cellOffset * sizes_[static_cast<size_t>(dataIndex)];
    target = Mathf::Clamp(target, 0.0f, ScrollSize());
    if (ScrollRect* s = GetScrollRect()) s->StopMovement();
    if (ease == UIEase::Immediate || time <= 0) {
        // A jump still running is replaced without its callback being called.
        tweening_ = false;
        SetScrollPosition(target);
        if (onComplete) onComplete();
        return;
    }
    tweening_ = true;
    tweenFrom_ = ScrollPosition();
    tweenTo_ = target;
    tweenTime_ = time;
    tweenElapsed_ = 0;
    tweenEase_ = ease;
    tweenDone_ = std::move(onComplete);
}

void ListView::Snap() {
    int n = NumberOfCells();
    if (n == 0) return;
    float watch = ScrollPosition() + snapWatch_ * ViewportSize();
    int index = IndexAt(watch);
    // The callback holds a Ref and checks it, so it does nothing if the list is gone. The cell it
    // passes is null when that index has no active cell.
    Ref<ListView> self = this;
    JumpToDataIndex(index, snapJumpTo_, snapCellCenter_, snapEase_, snapTime_, [self, index] {
        if (ListView* l = self.Get()) l->onSnapped_.Invoke(l, index, index, l->GetCellViewAtDataIndex(index));
    });
}

void ListView::LateUpdate() {
    ScrollRect* s = GetScrollRect();
    if (!s) return;
    if (tweening_) {
        // Stopped each frame so that the scroll view's own movement does not compete with the
        // animation.
        s->StopMovement();
        // Unscaled time lets the jump run on while game time is paused or slowed.
        tweenElapsed_ += Time::UnscaledDeltaTime();
        float t = tweenTime_ > 0 ? tweenElapsed_ / tweenTime_ : 1;
        // Unclamped, so an easing curve may overshoot the target, though SetScrollPosition still
        // holds it within the content.
        SetScrollPosition(Mathf::LerpUnclamped(tweenFrom_, tweenTo_, EvaluateUIEase(tweenEase_, t)));
        if (t >= 1) {
            tweening_ = false;
            SetScrollPosition(tweenTo_);
            // Moved out and cleared before the call, because the callback may start another jump
            // that stores its own.
            auto done = std::move(tweenDone_);
            tweenDone_ = nullptr;
            if (done) done();
        }
    } else if (snapping_) {
        float speed = std::fabs(s->Velocity()[Axis()]);
        if (s->IsDragging() || speed > snapThreshold_) {
            // Dragging or fast movement arms the snap, and it fires once when the list has slowed
            // down. A list at rest therefore does not snap again each frame.
            snapArmed_ = true;
        } else if (snapArmed_) {
            snapArmed_ = false;
            Snap();
        }
    }
    // Picks up changes that came without a scroll event, such as a resized viewport.
    RefreshVisible(false);
    float position = ScrollPosition();
    // Compared once per frame, so several moves within a frame raise a single event.
    if (position != lastPosition_) {
        lastPosition_ = position;
        onScrolled_.Invoke(this, s->NormalizedPosition(), position);
    }
}

} // namespace engine
