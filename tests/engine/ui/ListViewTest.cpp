#include "UITestSupport.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::UITest;

namespace {

class Row : public CellView {
public:
    int filledWith = -1;
};

/// 1,000 rows of 100 units; counts how often it is asked for a cell.
class Rows : public IListViewDataSource {
public:
    int count = 1000;
    CellView* cellTemplate = nullptr;
    int requests = 0;
    int GetNumberOfCells(ListView*) override { return count; }
    float GetCellViewSize(ListView*, int) override { return 100; }
    CellView* GetCellView(ListView* list, int dataIndex, int) override {
        ++requests;
        auto* row = static_cast<Row*>(list->GetCellView(cellTemplate));
        row->GetSceneObject()->SetName("Cell " + std::to_string(dataIndex));
        row->filledWith = dataIndex;
        return row;
    }
};

class ListViewTest : public UITest {
protected:
    ListViewTest() {
        // A 600 x 800 scroll view with a clipping viewport that catches drags, and a row template.
        Image* frame = UIFactory::CreateImage("Scroll", root, {}, {600, 800});
        scroll = frame->GetSceneObject()->AddComponent<ScrollRect>();
        RectTransform* viewport = UIFactory::CreateRect("Viewport", frame->GetTransform());
        viewport->StretchToParent();
        viewport->GetSceneObject()->AddComponent<RectMask2D>();
        RectTransform* content = UIFactory::CreateRect("Content", viewport);
        scroll->SetViewport(viewport);
        scroll->SetContent(content);
        list = frame->GetSceneObject()->AddComponent<ListView>();

        Image* rowImage = UIFactory::CreateImage("Row", root);
        rows.cellTemplate = rowImage->GetSceneObject()->AddComponent<Row>();
        rowImage->GetSceneObject()->SetActive(false);
        list->SetDataSource(&rows);
        list->ReloadData();
        eng.Step(1.0f / 60.0f);
    }
    ScrollRect* scroll = nullptr;
    ListView* list = nullptr;
    Rows rows;
};

TEST_F(ListViewTest, ShowsOnlyTheVisibleRowsAndReusesThemWhileScrolling) {
    EXPECT_EQ(list->StartDataIndex(), 0);
    EXPECT_EQ(list->EndDataIndex(), 8); // 800 units of 100-unit rows: 0..7 and the edge of 8
    EXPECT_FLOAT_EQ(list->ScrollSize(), 100000 - 800);
    int shownAtStart = list->ActiveCellViewCount();

    // Scroll through all 1,000 rows in small steps: the cell views never exceed what fits on screen.
    int maxCells = 0;
    for (float p = 0; p <= list->ScrollSize(); p += 37) {
        list->SetScrollPosition(p);
        maxCells = std::max(maxCells, list->ActiveCellViewCount() + list->PooledCellViewCount());
        CellView* top = list->GetCellViewAtDataIndex(list->StartDataIndex());
        ASSERT_NE(top, nullptr);
        ASSERT_EQ(static_cast<Row*>(top)->filledWith, list->StartDataIndex());
    }
    list->SetScrollPosition(list->ScrollSize());
    EXPECT_LE(maxCells, shownAtStart + 2);
    EXPECT_LE(list->CreatedCellViewCount(), shownAtStart + 2);
    EXPECT_GT(rows.requests, 900); // every row was filled on its way through
    EXPECT_EQ(list->EndDataIndex(), 999);
    Row* last = static_cast<Row*>(list->GetCellViewAtDataIndex(999));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetSceneObject()->Name(), "Cell 999");

    // The last row sits at the bottom of the viewport on the screen.
    eng.Step(1.0f / 60.0f);
    std::array<Vector2, 4> c;
    ASSERT_TRUE(last->GetRectTransform()->GetScreenCorners(c));
    EXPECT_NEAR(c[0].y, 640 - 400, 1e-2f);
    EXPECT_NEAR(c[1].y, 640 - 300, 1e-2f);
}

TEST_F(ListViewTest, AnimatedJumpEasesOnUnscaledTimeAndReportsArrival) {
    bool arrived = false;
    Time::SetTimeScale(0);
    list->JumpToDataIndex(500, 0, 0, UIEase::InOutSine, 0.5f, [&] { arrived = true; });
    finger.Step(15); // 0.25 s: half-way in time, half-way in an in-out ease
    EXPECT_NEAR(list->ScrollPosition(), 25000, 1.0f);
    EXPECT_FALSE(arrived);
    finger.Step(16);
    EXPECT_TRUE(arrived);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 50000);
    EXPECT_EQ(list->StartDataIndex(), 500);

    // Jumps are clamped into the list; the middle offset centres a row.
    list->JumpToDataIndex(999, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ScrollSize());
    list->JumpToDataIndex(10, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 1000 - 400 + 50);
}

TEST_F(ListViewTest, ReloadWithFewerRowsRecyclesAndDragScrolls) {
    list->SetScrollPosition(5000);
    rows.count = 3;
    list->ReloadData();
    EXPECT_EQ(list->ActiveCellViewCount(), 3);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    EXPECT_LE(list->CreatedCellViewCount(), 11);

    rows.count = 1000;
    list->ReloadData();
    // A finger drag upwards scrolls down the list, and the rows move with it.
    finger.Swipe(At(0, -200), At(0, 200), 8);
    float afterDrag = list->ScrollPosition();
    EXPECT_GT(afterDrag, 350);
    EXPECT_LT(afterDrag, 420);
    finger.Step(30); // inertia carries on after the release, then dies out
    float coasted = list->ScrollPosition();
    EXPECT_GT(coasted, afterDrag);
    finger.Step(300);
    EXPECT_EQ(scroll->Velocity(), (Vector2{}));
    EXPECT_EQ(list->GetCellViewAtDataIndex(list->StartDataIndex())->DataIndex(), list->StartDataIndex());
}

TEST_F(ListViewTest, RowsOutsideTheViewportCannotBeTapped) {
    // Rows partly scrolled out are clipped for the pointer too.
    list->SetScrollPosition(50);
    eng.Step(1.0f / 60.0f);
    RaycastResult top = eng.System<UISystem>()->Raycast(At(0, 399)); // just inside the viewport's top edge
    ASSERT_TRUE(top.IsValid());
    EXPECT_EQ(top.object->Name(), "Cell 0");
    RaycastResult above = eng.System<UISystem>()->Raycast(At(0, 420)); // row 0 pokes out above: clipped
    EXPECT_FALSE(above.IsValid());
}

} // namespace
