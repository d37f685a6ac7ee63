#pragma once
// Automatic layout. A layout group places (and optionally sizes) its active children; a layout element
// gives a child its own preferred, minimum or flexible size or takes it out of the layout; a content
// size fitter sizes an element to its preferred size (a scroll view's content that grows with rows).
// The UISystem applies them every layout pass, parents first.

#include "engine/core/Component.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UIChanges.h"

#include <vector>

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

class LayoutElement : public Component {
public:
    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool on) {
        MarkUIChanged();
        ignoreLayout_ = on;
    }
    /// Negative: not set.
    float MinWidth() const { return min_[0]; }
    float MinHeight() const { return min_[1]; }
    float PreferredWidth() const { return preferred_[0]; }
    float PreferredHeight() const { return preferred_[1]; }
    float FlexibleWidth() const { return flexible_[0]; }
    float FlexibleHeight() const { return flexible_[1]; }
    void SetMinWidth(float v) {
        MarkUIChanged();
        min_[0] = v;
    }
    void SetMinHeight(float v) {
        MarkUIChanged();
        min_[1] = v;
    }
    void SetPreferredWidth(float v) {
        MarkUIChanged();
        preferred_[0] = v;
    }
    void SetPreferredHeight(float v) {
        MarkUIChanged();
        preferred_[1] = v;
    }
    void SetFlexibleWidth(float v) {
        MarkUIChanged();
        flexible_[0] = v;
    }
    void SetFlexibleHeight(float v) {
        MarkUIChanged();
        flexible_[1] = v;
    }
    float Min(int axis) const { return min_[axis]; }
    float Preferred(int axis) const { return preferred_[axis]; }
    float Flexible(int axis) const { return flexible_[axis]; }

private:
    bool ignoreLayout_ = false;
    float min_[2] = {-1, -1}, preferred_[2] = {-1, -1}, flexible_[2] = {-1, -1};
};

/// Sizes as a layout sees them.
struct LayoutUtility {
    static float GetMinSize(RectTransform* rect, int axis);
    static float GetPreferredSize(RectTransform* rect, int axis);
    static float GetFlexibleSize(RectTransform* rect, int axis);
    /// Active children that take part in layout, in sibling order.
    static std::vector<RectTransform*> LayoutChildren(RectTransform* rect);
    /// The same into a list the caller keeps (cleared first), so a layout pass makes no allocation.
    static void LayoutChildren(RectTransform* rect, std::vector<RectTransform*>& out);
    static bool TakesPart(RectTransform* child);
};

class LayoutGroup : public Component {
public:
    const RectOffset& Padding() const { return padding_; }
    void SetPadding(RectOffset p) {
        MarkUIChanged();
        padding_ = p;
    }
    TextAnchor ChildAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor a) {
        MarkUIChanged();
        alignment_ = a;
    }

    /// Places the children inside the group's rectangle.
    virtual void Arrange(RectTransform* self, const Rect& rect) = 0;
    virtual float Preferred(RectTransform* self, int axis) const = 0;
    virtual float Minimum(RectTransform* self, int axis) const { return Preferred(self, axis); }

protected:
    /// Alignment factor along an axis: 0 start (left or top), 0.5 centre, 1 end.
    float AlignmentFactor(int axis) const;
    /// Puts a child at (x, y) from the group's top-left corner with the given size.
    static void PlaceChild(RectTransform* child, const Rect& rect, float x, float y, float width,
                           float height);

    RectOffset padding_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) {
        MarkUIChanged();
        spacing_ = s;
    }
    bool ChildControlWidth() const { return control_[0]; }
    bool ChildControlHeight() const { return control_[1]; }
    void SetChildControlWidth(bool on) {
        MarkUIChanged();
        control_[0] = on;
    }
    void SetChildControlHeight(bool on) {
        MarkUIChanged();
        control_[1] = on;
    }
    bool ChildForceExpandWidth() const { return expand_[0]; }
    bool ChildForceExpandHeight() const { return expand_[1]; }
    void SetChildForceExpandWidth(bool on) {
        MarkUIChanged();
        expand_[0] = on;
    }
    void SetChildForceExpandHeight(bool on) {
        MarkUIChanged();
        expand_[1] = on;
    }
    bool ReverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool on) {
        MarkUIChanged();
        reverse_ = on;
    }

    void Arrange(RectTransform* self, const Rect& rect) override;
    float Preferred(RectTransform* self, int axis) const override;
    float Minimum(RectTransform* self, int axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    float ChildSize(RectTransform* child, int axis, bool preferred) const;

    bool vertical_;
    // Scratch lists of Arrange, kept between passes.
    std::vector<RectTransform*> arranged_;
    std::vector<float> size_, slot_, flex_;
    float spacing_ = 0;
    bool control_[2] = {true, true};
    bool expand_[2] = {true, true};
    bool reverse_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 s) {
        MarkUIChanged();
        cellSize_ = s;
    }
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 s) {
        MarkUIChanged();
        spacing_ = s;
    }
    Corner StartCorner() const { return corner_; }
    void SetStartCorner(Corner c) {
        MarkUIChanged();
        corner_ = c;
    }
    Axis StartAxis() const { return axis_; }
    void SetStartAxis(Axis a) {
        MarkUIChanged();
        axis_ = a;
    }
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint c) {
        MarkUIChanged();
        constraint_ = c;
    }
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) {
        MarkUIChanged();
        constraintCount_ = n > 0 ? n : 1;
    }

    void Arrange(RectTransform* self, const Rect& rect) override;
    float Preferred(RectTransform* self, int axis) const override;

    /// Columns and rows for a number of cells inside a width (for Flexible).
    void GridSize(int cells, float width, int& columns, int& rows) const;

private:
    Vector2 cellSize_{100, 100};
    Vector2 spacing_;
    Corner corner_ = Corner::UpperLeft;
    Axis axis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
    std::vector<RectTransform*> arranged_; // Arrange's scratch list, kept between passes
};

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode HorizontalFit() const { return fit_[0]; }
    FitMode VerticalFit() const { return fit_[1]; }
    void SetHorizontalFit(FitMode m) {
        MarkUIChanged();
        fit_[0] = m;
    }
    void SetVerticalFit(FitMode m) {
        MarkUIChanged();
        fit_[1] = m;
    }

    /// Sizes the element along the fitted axes.
    void Fit(RectTransform* self) const;

private:
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

} // namespace engine
