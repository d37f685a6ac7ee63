/*
 * Checks how a target's box is turned into a scroll distance, then into a normalized position, and
 * how a tween carries the view there. The fixture's sizes make the numbers easy to follow: 1000 of
 * content in a 200 high view leaves 800 to scroll, with position 1 at the top and 0 at the end.
 * Scrolling happens over engine frames, so a test has to step the engine before it reads a
 * position.
 */
#include "game/framework/ScrollRectExtensions.h"
#include "game/framework/FixedScrollRect.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace StudioZorvik;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

/// A 100 x 200 vertical scroll view over a 1000 high content of ten 100 high rows, at its top.
struct ScrollFixture : ::testing::Test {
    engine::Engine eng;
    engine::ScrollRect* scroll = nullptr;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> rows;

    // Only the bare view is made here; each test calls Build itself, which lets it choose the
    // scroll component's type.
    void SetUp() override {
        engine::Log::SetStderr(false);
        eng.System<engine::InputSystem>()->SetScreenSize(720, 1280);
        engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
        view = engine::UIFactory::CreateRect("Scroll", canvas->GetTransform(), {0, 0}, {100, 200});
    }
    // Fills content, rows and scroll, which stay null or empty until this has run. The closing
    // step gives the new scroll view one frame before a test reads from it.
    template <class S = engine::ScrollRect> S* Build() {
        S* s = view->GetSceneObject()->AddComponent<S>();
        content = TopRect("Content", view, 0, 1000);
        for (int i = 0; i < 10; ++i)
            rows.push_back(TopRect("Row " + std::to_string(i), content, -100.0f * i, 100));
        s->SetContent(content);
        s->SetHorizontal(false);
        s->SetMovementType(engine::ScrollRect::MovementType::Clamped);
        scroll = s;
        eng.Step(1.0f / 60);
        return s;
    }
    // With anchors and pivot at the top centre, y is the offset from the parent's top edge to this
    // one's, negative going down. Row 5 at y = -500 thus covers 500 to 600 below the content's
    // top.
    static RectTransform* TopRect(const std::string& name, engine::Transform* parent, float y, float height) {
        RectTransform* r = engine::UIFactory::CreateRect(name, parent, {}, {100, height});
        r->SetAnchors({0.5f, 1}, {0.5f, 1});
        r->SetPivot({0.5f, 1});
        r->SetAnchoredPosition({0, y});
        return r;
    }
    // Two frames are added to the whole count, so Run(0.5f) makes 32 steps and a tween of the same
    // length has room to finish.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) + 2; ++i)
            eng.Step(1.0f / 60);
    }
};

} // namespace

TEST(ScrollRectExtensions, OffsetsBySnapPosition) {
    // The view spans y from -100 to 100 and the element from -350 to -250. Top edges are 100 + 250
    // = 350 apart, bottom edges -100 + 350 = 250, and centres 300; Undefined is treated as Center.
    const engine::Rect view(-50, -100, 100, 200);
    const engine::Bounds element({0, -300, 0}, {100, 100, 0});
    struct Case {
        ScrollSnapPos snap;
        float offset;
    };
    const Case cases[] = {{ScrollSnapPos::Top, 350},
                          {ScrollSnapPos::Bottom, 250},
                          {ScrollSnapPos::Center, 300},
                          {ScrollSnapPos::Undefined, 300}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ScrollRectExtensions::GetOffsetByScrollSnapPos(view, element, c.snap), c.offset)
            << EnumNames::ToString(c.snap);
}

TEST_F(ScrollFixture, BoxesInAnotherSpace) {
    Build();
    // The content's pivot is on its top edge, so its local y = 0 lies there and row 2 begins at
    // -200.
    const engine::Bounds inContent = ScrollRectExtensions::TransformBoundsTo(rows[2], content);
    EXPECT_NEAR(inContent.max().y, -200, 1e-3f);
    EXPECT_NEAR(inContent.size().x, 100, 1e-3f);
    EXPECT_NEAR(inContent.size().y, 100, 1e-3f);

    engine::Transform* scaled = engine::SceneObject::Create("scaled")->GetTransform();
    // A space scaled by 2 and 4 measures the 100 x 100 row as 100 / 2 = 50 wide and 100 / 4 = 25
    // high.
    scaled->SetLocalScale({2, 4, 1});
    const engine::Bounds inScaled = ScrollRectExtensions::TransformBoundsTo(rows[2], scaled);
    EXPECT_NEAR(inScaled.size().x, 50, 1e-3f);
    EXPECT_NEAR(inScaled.size().y, 25, 1e-3f);

    const engine::Bounds none = ScrollRectExtensions::TransformBoundsTo(nullptr, scaled);
    EXPECT_EQ(none.center, Vector3::Zero());
    EXPECT_EQ(none.size(), Vector3::Zero());

    // Axis 1 is the vertical one: 400 out of the 800 that can be scrolled is 0.5. With no hidden
    // length the result is 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(ScrollRectExtensions::NormalizeScrollDistance(scroll, 1, 400), 0.5f);
    content->SetSizeDelta({100, 200}); // as tall as the view: nothing to scroll
    EXPECT_FLOAT_EQ(ScrollRectExtensions::NormalizeScrollDistance(scroll, 1, 400), 0);
}

TEST_F(ScrollFixture, ScrollsATargetToTheSnapPosition) {
    Build();
    ASSERT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);

    // A target already centred stays where it is.
    RectTransform* mid = TopRect("Mid", content, -50, 100);
    // Mid covers 50 to 150 below the top, so its centre is at 100, the middle of the 200 high
    // view. No snap position is given, and the default centres.
    ScrollRectExtensions::ScrollToTarget(scroll, mid);
    Run(1);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);

    // Row 5 starts 500 down, and 1 - 500 / 800 = 0.375 is where the tween must end.
    ScrollRectExtensions::ScrollToTarget(scroll, rows[5], ScrollSnapPos::Top, 0.5f);
    eng.Step(1.0f / 60);
    const float halfway = scroll->VerticalNormalizedPosition();
    EXPECT_LT(halfway, 1);
    EXPECT_GT(halfway, 0.375f); // moving over time, not at once
    Run(0.5f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.375f, 1e-3f);
    EXPECT_NEAR(ScrollRectExtensions::TransformBoundsTo(rows[5], view).max().y, 100, 0.5f);

    // Row 3 ends 400 down; setting that edge on the view's bottom means scrolling 200, and the
    // bottom is y = -100 in the view's own space.
    ScrollRectExtensions::ScrollToTarget(scroll, rows[3], ScrollSnapPos::Bottom, 0.25f,
                                         engine::Ease::OutQuad);
    Run(0.25f);
    EXPECT_NEAR(ScrollRectExtensions::TransformBoundsTo(rows[3], view).min().y, -100, 0.5f);

    // The last row cannot reach the top: the position stops at the end.
    ScrollRectExtensions::ScrollToTarget(scroll, rows[9], ScrollSnapPos::Top, 0.25f);
    // Row 9 starts 900 down but only 800 can be scrolled.
    Run(0.25f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);

    // A scroll view that goes away takes its tween with it.
    ScrollRectExtensions::ScrollToTarget(scroll, rows[0], ScrollSnapPos::Top, 1);
    // No expectation follows: the frames only have to run without the tween reaching for the
    // destroyed view.
    engine::Object::DestroyImmediate(view->GetSceneObject());
    Run(1);
}

TEST_F(ScrollFixture, FixedScrollRectKeepsTheVerticalHandleAtZero) {
    engine::Scrollbar* bar = engine::SceneObject::Create("Bar")->AddComponent<engine::Scrollbar>();
    auto* fixed = Build<FixedScrollRect>();
    fixed->SetVerticalScrollbar(bar);
    eng.Step(1.0f / 60);
    EXPECT_EQ(bar->Size(), 0);
    fixed->SetVerticalNormalizedPosition(0.5f);
    eng.Step(1.0f / 60);
    EXPECT_EQ(bar->Size(), 0);
    EXPECT_NEAR(bar->Value(), 0.5f, 1e-4f); // the handle still follows the position

    // The plain scroll view sizes the handle after the content; without a bar a fixed one scrolls as usual.
    engine::Scrollbar* plainBar = engine::SceneObject::Create("PlainBar")->AddComponent<engine::Scrollbar>();
    fixed->SetVerticalScrollbar(nullptr);
    auto* plainView = engine::UIFactory::CreateRect("Plain", view->GetTransform()->Parent(), {}, {100, 200});
    auto* plain = plainView->GetSceneObject()->AddComponent<engine::ScrollRect>();
    plain->SetContent(TopRect("PlainContent", plainView, 0, 1000));
    plain->SetVerticalScrollbar(plainBar);
    fixed->SetVerticalNormalizedPosition(0.25f);
    eng.Step(1.0f / 60);
    // The view shows 200 of 1000, hence a handle of 0.2.
    EXPECT_NEAR(plainBar->Size(), 0.2f, 1e-4f);
    EXPECT_NEAR(fixed->VerticalNormalizedPosition(), 0.25f, 1e-4f);
}
