#pragma once
// A recycling list: a scroll view over any number of rows (or columns) that keeps only the visible
// ones as scene objects. A data source says how many cells there are, how big each is and fills a
// cell view for a data index; cell views that scroll out of sight go back to a pool and are handed
// out again for other indices. Jumps to a data index can be animated with an ease (unscaled time),
// and the list can snap to the nearest cell when it comes to rest.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIEase.h"
#include "engine/ui/UIEvent.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class ListView;
class RectTransform;
class ScrollRect;

/// One cell of a list (derive from it for the game's own rows).
class CellView : public Component {
public:
    int DataIndex() const { return dataIndex_; }
    int CellIndex() const { return cellIndex_; }
    bool IsShown() const { return shown_; }
    /// Called by ListView::RefreshActiveCellViews; refill from the data here.
    virtual void RefreshCellView() {}
    RectTransform* GetRectTransform() const;

private:
    friend class ListView;
    int dataIndex_ = -1, cellIndex_ = -1;
    bool shown_ = false;
    Ref<SceneObject> template_;
};

struct IListViewDataSource {
    virtual ~IListViewDataSource() = default;
    virtual int GetNumberOfCells(ListView* list) = 0;
    virtual float GetCellViewSize(ListView* list, int dataIndex) = 0;
    /// Take a cell with list->GetCellView(template), fill it for the data index, return it.
    virtual CellView* GetCellView(ListView* list, int dataIndex, int cellIndex) = 0;
};

class ListView : public Component {
public:
    enum class Direction { Vertical, Horizontal };

    ListView() = default;
    ListView(const ListView& other);

    /// A data source that is a component is dropped once that component is destroyed.
    void SetDataSource(IListViewDataSource* source);
    IListViewDataSource* DataSource() const;
    Direction ScrollDirection() const { return direction_; }
    void SetScrollDirection(Direction d) { direction_ = d; }
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    /// Top and bottom (vertical) or left and right (horizontal) are used.
    const RectOffset& Padding() const { return padding_; }
    void SetPadding(RectOffset p) { padding_ = p; }
    ScrollRect* GetScrollRect() const;

    /// Asks the data source again for the number and sizes of cells, refills the visible cells and
    /// scrolls to the given fraction (0 start .. 1 end) of the scrollable range.
    void ReloadData(float scrollPositionFactor = 0);
    /// A cell made from `cellTemplate`: a pooled one when there is one, otherwise a new copy under the
    /// content. For data sources inside GetCellView.
    CellView* GetCellView(CellView* cellTemplate);
    /// Calls RefreshCellView on every visible cell.
    void RefreshActiveCellViews();

    /// Scrolls so that the cell's start (plus cellOffset of its size) sits at scrollerOffset of the
    /// viewport (0 start, 0.5 middle), clamped into the list. Animated with `ease` over `time` seconds
    /// of unscaled time; Immediate or a zero time jumps at once. onComplete runs when it arrives.
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0,
                         UIEase ease = UIEase::Immediate, float time = 0,
                         std::function<void()> onComplete = {});
    bool IsTweening() const { return tweening_; }

    /// Distance scrolled from the start, in canvas units.
    float ScrollPosition() const;
    void SetScrollPosition(float position);
    /// How far the list can scroll (content minus viewport, never negative).
    float ScrollSize() const;
    float NormalizedScrollPosition() const;
    float ViewportSize() const;
    int NumberOfCells() const { return static_cast<int>(sizes_.size()); }
    /// Where a cell starts, from the start of the content.
    float CellOffset(int dataIndex) const;
    /// Visible data range (-1 when empty).
    int StartDataIndex() const { return first_; }
    int EndDataIndex() const { return last_; }
    CellView* GetCellViewAtDataIndex(int dataIndex) const;
    int ActiveCellViewCount() const;
    int PooledCellViewCount() const;
    /// Cell views made so far (the pool's high-water mark).
    int CreatedCellViewCount() const { return created_; }

    // Snapping.
    bool Snapping() const { return snapping_; }
    void SetSnapping(bool on) { snapping_ = on; }
    void SetSnapSettings(float velocityThreshold, float watchOffset, float jumpToOffset,
                         float cellCenterOffset, UIEase ease, float time);

    /// (list, normalised position of the scroll view, scroll position) whenever it moves.
    UIEvent<ListView*, Vector2, float>& OnScrolled() { return onScrolled_; }
    /// (list, cell index, data index, cell view) after a snap arrives.
    UIEvent<ListView*, int, int, CellView*>& OnSnapped() { return onSnapped_; }
    /// A cell view was shown or hidden.
    UIEvent<CellView*>& OnCellViewVisibilityChanged() { return onVisibility_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

private:
    int Axis() const { return direction_ == Direction::Vertical ? 1 : 0; }
    void SetUpContent();
    void RefreshVisible(bool refill);
    void Recycle(CellView* cell);
    void Snap();
    int IndexAt(float position) const;

    Direction direction_ = Direction::Vertical;
    float spacing_ = 0;
    RectOffset padding_;
    IListViewDataSource* source_ = nullptr;
    Ref<Object> sourceOwner_;
    bool sourceIsObject_ = false;

    std::vector<float> sizes_, offsets_;
    float contentSize_ = 0;
    std::vector<Ref<CellView>> active_, pool_;
    int first_ = -1, last_ = -1;
    int created_ = 0;
    int valueListener_ = 0;

    bool tweening_ = false;
    float tweenFrom_ = 0, tweenTo_ = 0, tweenTime_ = 0, tweenElapsed_ = 0;
    UIEase tweenEase_ = UIEase::Linear;
    std::function<void()> tweenDone_;

    bool snapping_ = false, snapArmed_ = false;
    float snapThreshold_ = 200, snapWatch_ = 0.5f, snapJumpTo_ = 0.5f, snapCellCenter_ = 0.5f,
          snapTime_ = 0.3f;
    UIEase snapEase_ = UIEase::OutQuad;
    float lastPosition_ = 0;

    UIEvent<ListView*, Vector2, float> onScrolled_;
    UIEvent<ListView*, int, int, CellView*> onSnapped_;
    UIEvent<CellView*> onVisibility_;
};

} // namespace engine
