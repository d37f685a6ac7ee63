/*
 * Builds a carousel of four pages in a 600 wide view, with a dot for each page, and drives it by
 * finger swipes and by jumps. Listeners collect selection changes and finished swipes in two
 * lists, which the tests compare with the content position and the dot colours. The two reports
 * come at different times: a selection is known by the time the finger lifts, a swipe direction
 * once the content rests, so the tests step frames in between.
 */
#include "UITestSupport.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using ::testing::ElementsAre;
using uitest::UITest;

namespace {

class CarouselTest : public UITest {
protected:
    CarouselTest() {
        Image* frame = UIFactory::CreateImage("Carousel", root, {}, {600, 400});
        scroll = frame->GetSceneObject()->AddComponent<ScrollRect>();
        RectTransform* viewport = UIFactory::CreateRect("Viewport", frame->GetTransform());
        viewport->StretchToParent();
        viewport->GetSceneObject()->AddComponent<RectMask2D>();
        RectTransform* content = UIFactory::CreateRect("Content", viewport);
        scroll->SetViewport(viewport);
        scroll->SetContent(content);
        // The pages get neither size nor place here; the tests find page n with the content at x =
        // -600 * n, one view width for each page.
        for (int i = 0; i < 4; ++i)
            UIFactory::CreateRect("Page " + std::to_string(i), content);
        RectTransform* dots = UIFactory::CreateRect("Dots", root, {0, -300});
        for (int i = 0; i < 4; ++i)
            UIFactory::CreateImage("Dot", dots);
        carousel = frame->GetSceneObject()->AddComponent<Carousel>();
        carousel->SetPageIndicator(dots, Color::Gray(), Color::Red());
        // Name and index are stored together because they can part: with Page 0 hidden, Page 1 has
        // index 0.
        carousel->OnSelectionChanged().AddListener([this](SceneObject* page, int index) {
            selections.push_back(page->Name() + "@" + std::to_string(index));
        });
        carousel->OnScrollCompleted().AddListener([this](SwipeDirection d) { swipes.push_back(d); });
        // The local dots hides the member of the same name, hence this->.
        this->dots = dots;
        eng.Step(1.0f / 60.0f);
    }
    Color DotColor(int i) const {
        return dots->GetChild(i)->GetSceneObject()->GetComponent<Image>()->GetColor();
    }

    ScrollRect* scroll = nullptr;
    Carousel* carousel = nullptr;
    RectTransform* dots = nullptr;
    std::vector<std::string> selections;
    std::vector<SwipeDirection> swipes;
};

TEST_F(CarouselTest, SwipesSnapToPagesAndReportDirection) {
    ASSERT_EQ(carousel->PageCount(), 4);
    // Finger to the left by half a page: next page, settling exactly on it.
    finger.Swipe(At(150, 0), At(-150, 0), 6);
    EXPECT_THAT(selections, ElementsAre("Page 1@1"));
    EXPECT_TRUE(swipes.empty()); // reported once the content rests
    finger.Step(60);
    EXPECT_THAT(swipes, ElementsAre(SwipeDirection::Left));
    EXPECT_FLOAT_EQ(scroll->Content()->AnchoredPosition().x, -600);
    EXPECT_EQ(DotColor(1), Color::Red());
    EXPECT_EQ(DotColor(0), Color::Gray());

    // A short, slow drag springs back: no new page, a Cancel.
    finger.Down(At(0, 0));
    // Twenty moves of 2 add up to 40, a fifteenth of the page width.
    for (int i = 1; i <= 20; ++i)
        finger.Move(At(i * 2.0f, 0));
    finger.Up();
    finger.Step(60);
    EXPECT_EQ(carousel->CurrentPage(), 1);
    EXPECT_THAT(swipes, ElementsAre(SwipeDirection::Left, SwipeDirection::Cancel));
    EXPECT_FLOAT_EQ(scroll->Content()->AnchoredPosition().x, -600);

    // To the right: back to the first page; past the first page it stays and cancels.
    finger.Swipe(At(-150, 0), At(150, 0), 6);
    finger.Step(60);
    // Page 0 has no page before it, so the same swipe now adds a Cancel and no selection.
    finger.Swipe(At(-150, 0), At(150, 0), 6);
    finger.Step(60);
    EXPECT_EQ(carousel->CurrentPage(), 0);
    EXPECT_THAT(swipes, ElementsAre(SwipeDirection::Left, SwipeDirection::Cancel, SwipeDirection::Right,
                                    SwipeDirection::Cancel));
    EXPECT_THAT(selections, ElementsAre("Page 1@1", "Page 0@0"));
    EXPECT_STREQ(std::string(SwipeDirectionName(SwipeDirection::Right)).c_str(), "Right");
}

TEST_F(CarouselTest, JumpsAndHiddenPagesDropOut) {
    carousel->JumpToPage(3, false);
    // Without animation the content stands at -3 * 600 inside the call, before a frame has run.
    EXPECT_FLOAT_EQ(scroll->Content()->AnchoredPosition().x, -1800);
    EXPECT_THAT(selections, ElementsAre("Page 3@3"));
    carousel->JumpToPage(9); // clamped, no change
    EXPECT_EQ(selections.size(), 1u);

    carousel->JumpToPage(1);
    finger.Step(60);
    EXPECT_FLOAT_EQ(scroll->Content()->AnchoredPosition().x, -600);
    EXPECT_TRUE(swipes.empty()); // jumps are not swipes

    // Hide the first page: the shown page keeps its place in the row of pages.
    scroll->Content()->GetChild(0)->GetSceneObject()->SetActive(false);
    // Three active pages remain, so Page 1 goes from index 1 to 0, the first dot now stands for it
    // and the fourth dot is hidden.
    carousel->ArrangeElements();
    EXPECT_EQ(carousel->PageCount(), 3);
    EXPECT_EQ(carousel->CurrentPageObject()->Name(), "Page 1");
    EXPECT_EQ(carousel->CurrentPage(), 0);
    EXPECT_FALSE(dots->GetChild(3)->GetSceneObject()->ActiveSelf());
    // Recolours the dot that is already selected, without waiting for a page change or a frame.
    carousel->SetIndicatorSelectedColor(Color::Blue());
    EXPECT_EQ(DotColor(0), Color::Blue());
}

} // namespace
