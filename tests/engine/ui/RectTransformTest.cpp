#include "UITestSupport.h"

#include "engine/ui/RectLayout.h"

using namespace engine;
using uitest::UITest;

namespace {

struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected; // in the parent's space: parent is 400 x 200 with its pivot at its centre
};

TEST(RectLayout, AnchorsPivotAndOffsetsTable) {
    const Rect parent{-200, -100, 400, 200};
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
        {"centred, moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -5},
         {100, 50},
         {-40, -30, 100, 50}},
        {"bottom-left corner, pivot there", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {30, 20}, {-200, -100, 30, 20}},
        {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {30, 20}, {170, 80, 30, 20}},
        {"top-right anchor, centre pivot", {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {30, 20}, {185, 90, 30, 20}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 50}, {-200, 40, 400, 50}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {5, 0}, {-10, 0}, {-195, -100, 190, 200}},
    };
    for (const auto& c : cases) {
        Rect r =
            RectLayout::InParent(parent, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
        EXPECT_NEAR(r.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(r.y, c.expected.y, 1e-4f) << c.name;
        EXPECT_NEAR(r.width, c.expected.width, 1e-4f) << c.name;
        EXPECT_NEAR(r.height, c.expected.height, 1e-4f) << c.name;
        // Offsets are the same rectangle seen from the anchors.
        Vector2 ap, sd;
        RectLayout::FromOffsets(RectLayout::OffsetMin(c.anchoredPosition, c.sizeDelta, c.pivot),
                                RectLayout::OffsetMax(c.anchoredPosition, c.sizeDelta, c.pivot), c.pivot, ap,
                                sd);
        EXPECT_EQ(ap, c.anchoredPosition) << c.name;
        EXPECT_EQ(sd, c.sizeDelta) << c.name;
    }
}

class RectTransformTest : public UITest {};

TEST_F(RectTransformTest, WorldCornersFollowTheCanvasOnTheScreen) {
    RectTransform* panel = UIFactory::CreateRect("Panel", root);
    panel->SetAnchors({0, 1}, {0, 1}); // top-left corner of the screen
    panel->SetPivot({0, 1});
    panel->SetSizeDelta({200, 100});
    panel->SetAnchoredPosition({10, -20});
    std::array<Vector3, 4> c;
    panel->GetWorldCorners(c);
    EXPECT_EQ(c[0], (Vector3{10, 1280 - 120, 0}));
    EXPECT_EQ(c[2], (Vector3{210, 1260, 0}));
    EXPECT_EQ(panel->OffsetMin(), (Vector2{10, -120}));
    EXPECT_EQ(panel->OffsetMax(), (Vector2{210, -20}));

    Vector2 local;
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(panel, {60, 1230}, local));
    EXPECT_EQ(local, (Vector2{50, -30})); // relative to the pivot at the top-left
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(panel, {60, 1230}));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(panel, {260, 1230}));
}

TEST_F(RectTransformTest, ScalerKeepsTheReferenceLayoutOnOtherScreens) {
    RectTransform* bar = UIFactory::CreateRect("Bar", root);
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetSizeDelta({0, 100});
    eng.System<InputSystem>()->SetScreenSize(1440, 2560); // twice the reference, same shape
    eng.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    EXPECT_EQ(bar->GetRect().size(), (Vector2{720, 100})); // canvas units stay the reference
    std::array<Vector3, 4> c;
    bar->GetWorldCorners(c);
    EXPECT_EQ(c[0], (Vector3{0, 0, 0}));
    EXPECT_EQ(c[2], (Vector3{1440, 200, 0})); // pixels double

    // A wider screen matched on the width shows more canvas height.
    eng.System<InputSystem>()->SetScreenSize(1080, 2340);
    eng.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f);
    EXPECT_EQ(root->GetRect().size(), (Vector2{720, 1560}));
}

TEST_F(RectTransformTest, DirectMovesAndReparentingKeepAnchoredPositionConsistent) {
    RectTransform* a = UIFactory::CreateRect("A", root, {0, 0}, {300, 300});
    RectTransform* b = UIFactory::CreateRect("B", a, {20, 30}, {50, 50});
    // A move through the plain transform shows up as an anchored position.
    b->SetLocalPosition({25, 35, 0});
    EXPECT_EQ(b->AnchoredPosition(), (Vector2{25, 35}));
    // When the parent grows, an element anchored to its top edge stays there.
    b->SetAnchors({0.5f, 1}, {0.5f, 1});
    Vector2 before = b->AnchoredPosition();
    a->SetSizeDelta({300, 500});
    eng.Step(1.0f / 60.0f);
    EXPECT_EQ(b->AnchoredPosition(), before);
    EXPECT_FLOAT_EQ(b->LocalPosition().y, 250 + before.y);
    // Re-parenting without keeping the world position keeps the anchored position.
    RectTransform* c = UIFactory::CreateRect("C", root, {100, 100}, {100, 100});
    b->SetParent(c, false);
    EXPECT_EQ(b->AnchoredPosition(), before);
    EXPECT_FLOAT_EQ(b->LocalPosition().y, 50 + before.y);
}

} // namespace
