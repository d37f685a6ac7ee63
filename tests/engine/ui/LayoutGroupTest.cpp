/*
 * Checks where the vertical, horizontal and grid layout groups place their children and what size
 * they ask for. Each test builds a panel under the fixture's root, sets the group's options, steps
 * the engine one frame so that the layout runs, and compares child rectangles with expected ones.
 * A change to options or children is followed by another step before the rectangles are read
 * again.
 */
#include "UITestSupport.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

using namespace engine;
using uitest::UITest;

namespace {

class LayoutGroupTest : public UITest {
protected:
    /// The child's rectangle in its parent's space, from the parent's top-left corner, y downwards.
    static Rect FromTopLeft(RectTransform* child) {
        auto* parent = static_cast<RectTransform*>(child->Parent());
        Rect p = parent->GetRect(), c = child->GetRect();
        Vector3 lp = child->LocalPosition();
        // Local rectangles are measured from the pivot, so the child's local position is added
        // before the parent's edge is taken off. With centred pivots, a child 100 wide at local x
        // -5 in a parent 300 wide gives -5 - 50 + 150 = 95.
        float left = lp.x + c.x - p.x;
        float top = p.yMax() - (lp.y + c.yMax());
        return {left, top, c.width, c.height};
    }
    static void ExpectRect(RectTransform* rt, Rect r) {
        Rect a = FromTopLeft(rt);
        EXPECT_NEAR(a.x, r.x, 1e-3f) << rt->Name();
        EXPECT_NEAR(a.y, r.y, 1e-3f) << rt->Name();
        EXPECT_NEAR(a.width, r.width, 1e-3f) << rt->Name();
        EXPECT_NEAR(a.height, r.height, 1e-3f) << rt->Name();
    }
};

TEST_F(LayoutGroupTest, VerticalGroupStacksWithPaddingSpacingAndAlignment) {
    RectTransform* panel = UIFactory::CreateRect("Panel", root, {}, {300, 500});
    auto* group = panel->GetSceneObject()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5);
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetChildAlignment(TextAnchor::UpperCenter);
    RectTransform* a = UIFactory::CreateRect("A", panel, {}, {100, 50});
    RectTransform* b = UIFactory::CreateRect("B", panel, {}, {200, 60});
    RectTransform* hidden = UIFactory::CreateRect("Hidden", panel, {}, {10, 10});
    // An inactive child takes neither room nor spacing: B ends at 85 + 60 = 145 and C follows at
    // 150.
    hidden->GetSceneObject()->SetActive(false);
    RectTransform* c = UIFactory::CreateRect("C", panel, {}, {50, 70});
    eng.Step(1.0f / 60.0f);
    // Inner width 270 from x=10; centred horizontally; stacked from the top padding.
    ExpectRect(a, {10 + (270 - 100) / 2.0f, 30, 100, 50});
    ExpectRect(b, {10 + (270 - 200) / 2.0f, 85, 200, 60});
    ExpectRect(c, {10 + (270 - 50) / 2.0f, 150, 50, 70});
    EXPECT_FLOAT_EQ(group->Preferred(panel, 1), 30 + 50 + 5 + 60 + 5 + 70 + 40);

    // Controlled and expanded: children fill the width and share the spare height.
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    group->SetChildForceExpandWidth(true);
    group->SetChildForceExpandHeight(true);
    // Once the group controls the height, the preferred 50 replaces the heights the children were
    // created with, so the three ask for 150 together.
    for (RectTransform* r : {a, b, c})
        r->GetSceneObject()->AddComponent<LayoutElement>()->SetPreferredHeight(50);
    eng.Step(1.0f / 60.0f);
    // 500 less the padding of 70, the children's 150 and two gaps of 5 leaves 270, or 90 each. The
    // children become 140 tall, and C runs from 320 to 460, down to the bottom padding.
    float spare = (500 - 70 - 150 - 10) / 3.0f;
    ExpectRect(a, {10, 30, 270, 50 + spare});
    ExpectRect(c, {10, 30 + 2 * (50 + spare + 5), 270, 50 + spare});
}

TEST_F(LayoutGroupTest, HorizontalGroupAndContentSizeFitter) {
    RectTransform* row = UIFactory::CreateRect("Row", root, {}, {0, 80});
    auto* group = row->GetSceneObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    group->SetPadding({5, 5, 0, 0});
    group->SetChildForceExpandWidth(false);
    group->SetChildAlignment(TextAnchor::MiddleLeft);
    auto* fitter = row->GetSceneObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) {
        RectTransform* cell = UIFactory::CreateRect("Cell" + std::to_string(i), row, {}, {40, 40});
        cell->GetSceneObject()->AddComponent<LayoutElement>()->SetPreferredWidth(40 + 10.0f * i);
    }
    eng.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(row->GetRect().width, 5 + 40 + 10 + 50 + 10 + 60 + 5);
    // The cell was created 40 tall but fills the row's 80, since height control and expansion were
    // left at their defaults.
    ExpectRect(static_cast<RectTransform*>(row->GetChild(1)), {5 + 40 + 10, 0, 50, 80});

    // A text sizes its row through its preferred width.
    Text* label = UIFactory::CreateText("Label", row, "abcd");
    label->SetFontSize(20);
    eng.Step(1.0f / 60.0f);
    // The label is the fourth child, after the three cells. Its four characters take half the font
    // size each: 4 * 10 = 40.
    EXPECT_FLOAT_EQ(static_cast<RectTransform*>(row->GetChild(3))->GetRect().width, label->PreferredWidth());
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 40);
}

TEST_F(LayoutGroupTest, AReversedRowFollowsItsChildrenFromFrameToFrame) {
    // The group keeps its working lists between passes: each frame must see the children as they are.
    RectTransform* row = UIFactory::CreateRect("Row", root, {}, {300, 40});
    auto* group = row->GetSceneObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    group->SetChildForceExpandWidth(false);
    group->SetChildControlWidth(false);
    group->SetReverseArrangement(true);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i)
        cells.push_back(UIFactory::CreateRect("Cell" + std::to_string(i), row, {}, {40.0f + 10.0f * i, 40}));
    struct Frame {
        bool middleShown;
        std::vector<float> lefts; // of Cell0, Cell1 (if shown), Cell2
    };
    // With widths 40, 50 and 60, the reversed order puts Cell2 at 0, Cell1 at 60 + 10 = 70 and
    // Cell0 at 70 + 50 + 10 = 130. Hiding the middle one moves Cell0 to 70. The last frame repeats
    // the one before: a pass with nothing changed must give the same places.
    for (const Frame& f : {Frame{true, {130, 70, 0}}, Frame{false, {70, 0}}, Frame{true, {130, 70, 0}},
                           Frame{true, {130, 70, 0}}}) {
        cells[1]->GetSceneObject()->SetActive(f.middleShown);
        eng.Step(1.0f / 60.0f);
        std::vector<float> lefts;
        for (RectTransform* c : cells)
            if (c->GetSceneObject()->ActiveSelf()) lefts.push_back(FromTopLeft(c).x);
        // The loop below indexes both lists with one counter, so a difference in length has to
        // stop the test here.
        ASSERT_EQ(lefts.size(), f.lefts.size());
        for (std::size_t i = 0; i < lefts.size(); ++i)
            EXPECT_NEAR(lefts[i], f.lefts[i], 1e-3f)
                << "cell " << i << (f.middleShown ? "" : ", the middle one hidden");
    }
}

TEST_F(LayoutGroupTest, GridFillsRowsFromTheStartCorner) {
    RectTransform* grid = UIFactory::CreateRect("Grid", root, {}, {330, 400});
    auto* g = grid->GetSceneObject()->AddComponent<GridLayoutGroup>();
    g->SetCellSize({100, 50});
    g->SetSpacing({10, 20});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(UIFactory::CreateRect("C" + std::to_string(i), grid));
    eng.Step(1.0f / 60.0f);
    // Three columns fit in 330: 100 + 10 + 100 + 10 + 100.
    ExpectRect(cells[0], {0, 0, 100, 50});
    ExpectRect(cells[2], {220, 0, 100, 50});
    ExpectRect(cells[3], {0, 70, 100, 50});
    EXPECT_FLOAT_EQ(g->Preferred(grid, 1), 50 + 20 + 50);

    g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    g->SetConstraintCount(2);
    // Filling from the right puts the first cell in the right column, but the two columns together
    // stay at the grid's left edge: 100 + 10 = 110. The fifth cell opens the third row at 2 * 70 =
    // 140.
    g->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    eng.Step(1.0f / 60.0f);
    ExpectRect(cells[0], {110, 0, 100, 50});
    ExpectRect(cells[1], {0, 0, 100, 50});
    ExpectRect(cells[4], {110, 140, 100, 50});
}

} // namespace
