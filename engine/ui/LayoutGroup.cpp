/*
 * Measures UI rectangles and places their children in rows, columns or grids. Measuring runs from
 * the leaves up: a group's Preferred or Minimum asks LayoutUtility about each child, which in turn
 * asks the child's own group. Placing runs from the top down: Arrange takes the rectangle the
 * group already has and writes each child through PlaceChild, so a parent has to be arranged
 * before its children. Axis 0 is the width and axis 1 the height throughout, and positions count
 * from the top-left corner with y growing downwards until PlaceChild converts them.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The first enabled element decides; disabled ones count as absent.
LayoutElement* ElementOf(RectTransform* rt) {
    for (LayoutElement* e : rt->Parts().elements)
        if (e->Enabled()) return e;
    return nullptr;
}
LayoutGroup* GroupOf(RectTransform* rt) {
    for (LayoutGroup* g : rt->Parts().layoutGroups)
        if (g->Enabled()) return g;
    return nullptr;
}
// A layout group takes precedence over graphics. Without one, the largest preferred size of the
// enabled graphics counts, or 0 if there are none.
float ContentPreferred(RectTransform* rt, int axis) {
    if (LayoutGroup* g = GroupOf(rt)) return g->Preferred(rt, axis);
    float best = 0;
    for (Graphic* gr : rt->Parts().graphics)
        if (gr->Enabled()) best = std::max(best, gr->PreferredSize()[axis]);
    return best;
}
} // namespace

bool LayoutUtility::TakesPart(RectTransform* c) {
    // Tests the child's own active flag, so children can be measured while a parent is inactive.
    if (!c || !c->GetSceneObject()->ActiveSelf()) return false;
    LayoutElement* e = ElementOf(c);
    return !(e && e->IgnoreLayout());
}

std::vector<RectTransform*> LayoutUtility::LayoutChildren(RectTransform* rect) {
    std::vector<RectTransform*> out;
    LayoutChildren(rect, out);
    return out;
}

void LayoutUtility::LayoutChildren(RectTransform* rect, std::vector<RectTransform*>& out) {
    out.clear();
    for (RectTransform* c : rect->Parts().children)
        if (TakesPart(c)) out.push_back(c);
}

float LayoutUtility::GetMinSize(RectTransform* rect, int axis) {
    // A negative value means not set and falls through to the group. Graphics give no minimum, so
    // a plain image or text reports 0.
    if (LayoutElement* e = ElementOf(rect); e && e->Min(axis) >= 0) return e->Min(axis);
    if (LayoutGroup* g = GroupOf(rect)) return g->Minimum(rect, axis);
    return 0;
}

float LayoutUtility::GetPreferredSize(RectTransform* rect, int axis) {
    LayoutElement* e = ElementOf(rect);
    // The minimum wins over a smaller preferred size: preferred 50 with minimum 80 gives 80. The
    // inner max turns an unset minimum of -1 into 0.
    if (e && e->Preferred(axis) >= 0) return std::max(e->Preferred(axis), std::max(0.0f, e->Min(axis)));
    float p = ContentPreferred(rect, axis);
    if (e && e->Min(axis) >= 0) p = std::max(p, e->Min(axis));
    return p;
}

float LayoutUtility::GetFlexibleSize(RectTransform* rect, int axis) {
    if (LayoutElement* e = ElementOf(rect); e && e->Flexible(axis) >= 0) return e->Flexible(axis);
    return 0;
}

float LayoutGroup::AlignmentFactor(int axis) const {
    // The anchor values are read as three rows of three. Value 5 gives 5 % 3 = 2, factor 1 across,
    // and 5 / 3 = 1, factor 0.5 down.
    int a = static_cast<int>(alignment_);
    int index = axis == 0 ? a % 3 : a / 3;
    return static_cast<float>(index) * 0.5f;
}

void LayoutGroup::PlaceChild(RectTransform* child, const Rect& rect, float x, float y, float width,
                             float height) {
    (void)rect;
    // Anchored at the parent's top-left corner: the pivot sits at (x, -y) plus its share of the size.
    Vector2 pivot = child->Pivot();
    // With a centred pivot, a 100 by 40 child at (10, 20) gets the anchored position (60, -40): 10
    // + 50 across and -20 - 20 down.
    Vector2 ap{x + pivot.x * width, -y - (1 - pivot.y) * height};
    child->SetDriven({0, 1}, {0, 1}, ap, {width, height});
}

float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform* child, int axis, bool preferred) const {
    // On an axis the group does not control, the child keeps its current size, and that size
    // serves as both preferred and minimum.
    if (control_[axis]) {
        return preferred ? LayoutUtility::GetPreferredSize(child, axis)
                         : LayoutUtility::GetMinSize(child, axis);
    }
    return child->GetRect().size()[axis];
}

// Sizes add up along the group's direction and the largest one counts across it. A vertical group
// with heights 30 and 50, spacing 10 and padding 5 at top and bottom prefers 30 + 50 + 10 + 10 =
// 100.
float HorizontalOrVerticalLayoutGroup::Preferred(RectTransform* self, int axis) const {
    int along = vertical_ ? 1 : 0;
    float pad = axis == 0 ? padding_.Horizontal() : padding_.Vertical();
    float total = 0;
    std::size_t count = 0;
    for (RectTransform* c : self->Parts().children) {
        if (!LayoutUtility::TakesPart(c)) continue;
        ++count;
        float s = ChildSize(c, axis, true);
        total = axis == along ? total + s : std::max(total, s);
    }
    // Spacing lies only between children; the count check also keeps the unsigned count - 1 from
    // wrapping around in an empty group.
    if (axis == along && count > 1) total += spacing_ * static_cast<float>(count - 1);
    return total + pad;
}

float HorizontalOrVerticalLayoutGroup::Minimum(RectTransform* self, int axis) const {
    int along = vertical_ ? 1 : 0;
    float pad = axis == 0 ? padding_.Horizontal() : padding_.Vertical();
    float total = 0;
    std::size_t count = 0;
    for (RectTransform* c : self->Parts().children) {
        if (!LayoutUtility::TakesPart(c)) continue;
        ++count;
        float s = ChildSize(c, axis, false);
        total = axis == along ? total + s : std::max(total, s);
    }
    if (axis == along && count > 1) total += spacing_ * static_cast<float>(count - 1);
    return total + pad;
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform* self, const Rect& rect) {
    std::vector<RectTransform*>& children = arranged_;
    LayoutUtility::LayoutChildren(self, children);
    if (reverse_) std::reverse(children.begin(), children.end());
    size_t n = children.size();
    if (n == 0) return;
    int along = vertical_ ? 1 : 0, cross = 1 - along;
    float padStart[2] = {padding_.left, padding_.top};
    float padTotal[2] = {padding_.Horizontal(), padding_.Vertical()};
    float inner[2] = {rect.width - padTotal[0], rect.height - padTotal[1]};

    // Along the axis: sizes, then extra space to the flexible children (force-expand makes every
    // child flexible) or, when nobody stretches, an offset by the alignment.
    std::vector<float>&size = size_, &slot = slot_, &flex = flex_;
    size.assign(n, 0.0f);
    slot.assign(n, 0.0f);
    flex.assign(n, 0.0f);
    float used = spacing_ * static_cast<float>(n - 1), flexTotal = 0;
    for (size_t i = 0; i < n; ++i) {
        size[i] = ChildSize(children[i], along, true);
        // Force-expand raises the weight to at least 1 and does not level it, so a child with
        // flexible size 3 still gets three times the share of one without.
        flex[i] = std::max(LayoutUtility::GetFlexibleSize(children[i], along), expand_[along] ? 1.0f : 0.0f);
        flexTotal += flex[i];
        used += size[i];
    }
    // Negative when the children need more than the inner space. They keep their preferred sizes
    // then and run over the edge.
    float extra = inner[along] - used;
    float offset = 0;
    for (size_t i = 0; i < n; ++i)
        slot[i] = size[i];
    if (extra > 0 && flexTotal > 0) {
        for (size_t i = 0; i < n; ++i) {
            // Extra 60 with weights 1 and 2 adds 20 and 40. On an uncontrolled axis only the slot
            // grows and the child keeps its size inside it.
            slot[i] += extra * flex[i] / flexTotal;
            if (control_[along]) size[i] = slot[i];
        }
    } else {
        // With a negative extra the overflow follows the alignment: -40 centred starts 20 early,
        // so both ends stick out equally.
        offset = extra * AlignmentFactor(along);
    }

    float pos = padStart[along] + offset;
    for (size_t i = 0; i < n; ++i) {
        RectTransform* c = children[i];
        float crossSize = control_[cross] ? (expand_[cross] ? inner[cross] : ChildSize(c, cross, true))
                                          : c->GetRect().size()[cross];
        // A child that does not expand is capped at the inner size; the max keeps that cap from
        // going negative when the padding exceeds the rectangle.
        if (control_[cross] && !expand_[cross]) crossSize = std::min(crossSize, std::max(inner[cross], 0.0f));
        float crossPos = padStart[cross] + (inner[cross] - crossSize) * AlignmentFactor(cross);
        // A child smaller than its slot sits in it by the alignment.
        float inSlot = pos + (slot[i] - size[i]) * AlignmentFactor(along);
        float x = along == 0 ? inSlot : crossPos, y = along == 0 ? crossPos : inSlot;
        float w = along == 0 ? size[i] : crossSize, h = along == 0 ? crossSize : size[i];
        PlaceChild(c, rect, x, y, w, h);
        // Advances by the slot, not the child's size, so neighbours stay clear of the space
        // reserved for this child.
        pos += slot[i] + spacing_;
    }
}

void GridLayoutGroup::GridSize(int cells, float width, int& columns, int& rows) const {
    cells = std::max(cells, 0);
    switch (constraint_) {
    case Constraint::FixedColumnCount:
        columns = constraintCount_;
        // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows. The setter keeps
        // constraintCount_ at 1 or more, so the division is defined.
        rows = (cells + columns - 1) / columns;
        break;
    case Constraint::FixedRowCount:
        rows = constraintCount_;
        columns = (cells + rows - 1) / rows;
        break;
    case Constraint::Flexible:
    default: {
        // n columns need n cells and n - 1 gaps; adding one gap to the width lets both divide
        // evenly. Width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3. The small addend
        // below keeps a quotient just under a whole number from losing a column.
        float inner = width - padding_.Horizontal() + spacing_.x;
        columns = cellSize_.x + spacing_.x > 0
                      ? static_cast<int>(std::floor(inner / (cellSize_.x + spacing_.x) + 1e-3f))
                      : 1;
        columns = std::max(1, std::min(columns, std::max(cells, 1)));
        rows = (cells + columns - 1) / columns;
        break;
    }
    }
    if (cells == 0) rows = 0;
}

float GridLayoutGroup::Preferred(RectTransform* self, int axis) const {
    int cells = 0;
    for (RectTransform* c : self->Parts().children)
        cells += LayoutUtility::TakesPart(c) ? 1 : 0;
    int columns, rows;
    // The row count depends on the current width, so the preferred height is right only once the
    // width has been set.
    GridSize(cells, self->GetRect().width, columns, rows);
    if (axis == 0) {
        if (constraint_ == Constraint::Flexible)
            columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(cells)))));
        return padding_.Horizontal() + columns * cellSize_.x + std::max(0, columns - 1) * spacing_.x;
    }
    return padding_.Vertical() + rows * cellSize_.y + std::max(0, rows - 1) * spacing_.y;
}

void GridLayoutGroup::Arrange(RectTransform* self, const Rect& rect) {
    std::vector<RectTransform*>& children = arranged_;
    LayoutUtility::LayoutChildren(self, children);
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns, rows;
    GridSize(n, rect.width, columns, rows);
    // Cells actually used along each axis, for the alignment of the whole block.
    int usedColumns = axis_ == Axis::Horizontal ? std::min(columns, n) : (n + rows - 1) / std::max(rows, 1);
    int usedRows = axis_ == Axis::Horizontal ? (n + columns - 1) / columns : std::min(rows, n);
    if (axis_ == Axis::Vertical && constraint_ == Constraint::Flexible) {
        usedRows = rows;
        usedColumns = columns;
    }
    float blockW = usedColumns * cellSize_.x + std::max(0, usedColumns - 1) * spacing_.x;
    float blockH = usedRows * cellSize_.y + std::max(0, usedRows - 1) * spacing_.y;
    float startX = padding_.left + (rect.width - padding_.Horizontal() - blockW) * AlignmentFactor(0);
    float startY = padding_.top + (rect.height - padding_.Vertical() - blockH) * AlignmentFactor(1);
    bool fromRight = corner_ == Corner::UpperRight || corner_ == Corner::LowerRight;
    bool fromBottom = corner_ == Corner::LowerLeft || corner_ == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int col, row;
        if (axis_ == Axis::Horizontal) {
            col = i % columns;
            row = i / columns;
        } else {
            row = i % std::max(rows, 1);
            col = i / std::max(rows, 1);
        }
        // Mirrors the index inside the used block: with 3 used columns, column 0 becomes 2. The
        // fill order stays the same and only the starting side changes.
        if (fromRight) col = usedColumns - 1 - col;
        if (fromBottom) row = usedRows - 1 - row;
        float x = startX + col * (cellSize_.x + spacing_.x);
        float y = startY + row * (cellSize_.y + spacing_.y);
        PlaceChild(children[static_cast<size_t>(i)], rect, x, y, cellSize_.x, cellSize_.y);
    }
}

void ContentSizeFitter::Fit(RectTransform* self) const {
    // The width comes first because the height may depend on it, as in a flexible grid.
    for (int axis = 0; axis < 2; ++axis) {
        if (fit_[axis] == FitMode::Unconstrained) continue;
        float size = fit_[axis] == FitMode::PreferredSize ? LayoutUtility::GetPreferredSize(self, axis)
                                                          : LayoutUtility::GetMinSize(self, axis);
        self->SetSizeWithCurrentAnchors(axis, size);
    }
}

} // namespace engine
