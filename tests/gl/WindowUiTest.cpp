// The UI through the window: clicks from the event pump, scaling with the window, and how the kinds
// of images, group alpha, masks and texts come out on the screen.

#include "GlTestSupport.h"

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <SDL.h>

namespace engine::gl {
namespace {

using testing::Near;
using testing::OpenTestWindow;

/// An element of `size` with its top-left corner at `topLeft` (canvas units from the screen's top-left).
template <class T> T* PlaceTopLeft(T* element, Vector2 topLeft) {
    RectTransform* rt = static_cast<RectTransform*>(element->GetTransform());
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetAnchoredPosition({topLeft.x, -topLeft.y});
    return element;
}

void PushMouse(Uint32 type, uint32_t windowId, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = windowId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(WindowUi, AClickThroughTheEventPumpReachesAButton) {
    HR_REQUIRE_DISPLAY();
    Engine eng;
    auto window = OpenTestWindow(eng, 360, 640, false);
    ASSERT_TRUE(window);
    // A 720 x 1280 reference canvas on a 360 x 640 window: everything at half size.
    Canvas* canvas = UIFactory::CreateCanvas("UI");
    Button* button =
        PlaceTopLeft(UIFactory::CreateButton("Go", canvas->GetTransform(), {}, {200, 100}), {100, 200});
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    window->Step(1.0f / 60);

    struct Case {
        int x, y; // window points
        int clicks;
    } cases[] = {{100, 125, 1}, {40, 125, 0}, {100, 160, 0}, {149, 101, 1}};
    for (const Case& c : cases) {
        clicks = 0;
        PushMouse(SDL_MOUSEBUTTONDOWN, window->Id(), c.x, c.y);
        window->Step(1.0f / 60);
        PushMouse(SDL_MOUSEBUTTONUP, window->Id(), c.x, c.y);
        window->Step(1.0f / 60);
        window->Step(1.0f / 60);
        EXPECT_EQ(clicks, c.clicks) << "at " << c.x << ", " << c.y;
    }
}

TEST(WindowUi, TheUiScalesWithTheWindow) {
    HR_REQUIRE_DISPLAY();
    for (bool offscreen : {false, true}) {
        Engine eng;
        auto window = OpenTestWindow(eng, 720, 1280, offscreen);
        ASSERT_TRUE(window);
        Canvas* canvas = UIFactory::CreateCanvas("UI");
        Image* red = UIFactory::CreateImage("Red", canvas->GetTransform(), {}, {100, 100}, Color::Red());
        red->GetRectTransform()->SetAnchors({1, 1}, {1, 1});
        red->GetRectTransform()->SetPivot({1, 1});
        red->GetRectTransform()->SetAnchoredPosition({0, 0});
        window->Step(1.0f / 60);
        PixelImage big = window->Capture();
        ASSERT_EQ(big.Width(), 720);
        EXPECT_TRUE(Near(big, 719 - 95, 95, Color::Red()));
        EXPECT_TRUE(Near(big, 719 - 105, 50, Color::Black()));

        window->Resize(360, 640);
        window->Step(1.0f / 60);
        EXPECT_EQ(Screen::Width(), 360);
        EXPECT_EQ(Screen::Height(), 640);
        PixelImage small = window->Capture();
        ASSERT_EQ(small.Width(), 360) << (offscreen ? "offscreen" : "window");
        ASSERT_EQ(small.Height(), 640);
        EXPECT_TRUE(Near(small, 359 - 45, 45, Color::Red())) << (offscreen ? "offscreen" : "window");
        EXPECT_TRUE(Near(small, 359 - 55, 20, Color::Black())) << (offscreen ? "offscreen" : "window");
        EXPECT_TRUE(Near(small, 359 - 20, 55, Color::Black())) << (offscreen ? "offscreen" : "window");
    }
}

TEST(WindowUi, ImagesGroupsAndMasksComeOutWhereTheyShould) {
    HR_REQUIRE_DISPLAY();
    Engine eng;
    auto window = OpenTestWindow(eng, 720, 1280);
    ASSERT_TRUE(window);
    Canvas* canvas = UIFactory::CreateCanvas("UI");
    Transform* root = canvas->GetTransform();
    struct Fill {
        FillMethod method;
        float amount;
        int origin;
        Vector2 filled, empty; // points inside the 200 x 200 image, from its top-left
    } fills[] = {
        {FillMethod::Horizontal, 0.5f, 0, {50, 100}, {150, 100}},
        {FillMethod::Horizontal, 0.5f, 1, {150, 100}, {50, 100}},
        {FillMethod::Vertical, 0.25f, 0, {100, 180}, {100, 120}},
        // A quarter clockwise from the bottom: the lower-left quarter.
        {FillMethod::Radial360, 0.25f, 0, {40, 160}, {160, 160}},
        {FillMethod::Radial360, 0.75f, 0, {40, 40}, {160, 160}},
        {FillMethod::Radial90, 0.5f, 0, {40, 20}, {180, 150}},
    };
    for (size_t i = 0; i < std::size(fills); ++i) {
        Image* img = UIFactory::CreateImage("Fill", root, {}, {200, 200}, Color::Green());
        img->SetType(ImageType::Filled);
        img->SetFillMethod(fills[i].method);
        img->SetFillAmount(fills[i].amount);
        img->SetFillOrigin(fills[i].origin);
        PlaceTopLeft(img, {static_cast<float>(i % 3) * 240, static_cast<float>(i / 3) * 240});
    }
    // Half alpha from a group over black.
    SceneObject* group = UIFactory::CreateRect("Group", root, {}, {100, 100})->GetSceneObject();
    PlaceTopLeft(group->GetTransform(), {0, 600});
    group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    UIFactory::CreateImage("Faded", group->GetTransform(), {}, {100, 100}, Color::White());
    // A 100 x 100 mask around an image twice as large.
    RectTransform* mask = UIFactory::CreateRect("Mask", root, {}, {100, 100});
    PlaceTopLeft(mask, {300, 600});
    mask->GetSceneObject()->AddComponent<RectMask2D>();
    UIFactory::CreateImage("Masked", mask, {}, {300, 300}, Color::Blue());
    // Sliced art keeps its corners: the corner of a sliced panel is clear, its middle solid.
    Image* panel = UIFactory::CreateImage("Panel", root, {}, {400, 120}, Color::White());
    panel->SetSprite("panel");
    panel->SetType(ImageType::Sliced);
    PlaceTopLeft(panel, {0, 800});

    window->Step(1.0f / 60);
    PixelImage img = window->Capture();
    for (size_t i = 0; i < std::size(fills); ++i) {
        int x0 = static_cast<int>(i % 3) * 240, y0 = static_cast<int>(i / 3) * 240;
        const Fill& f = fills[i];
        EXPECT_TRUE(
            Near(img, x0 + static_cast<int>(f.filled.x), y0 + static_cast<int>(f.filled.y), Color::Green()))
            << "fill " << i;
        EXPECT_TRUE(
            Near(img, x0 + static_cast<int>(f.empty.x), y0 + static_cast<int>(f.empty.y), Color::Black()))
            << "fill " << i;
    }
    EXPECT_TRUE(Near(img, 50, 650, {0.5f, 0.5f, 0.5f, 1}, 6));
    EXPECT_TRUE(Near(img, 350, 650, Color::Blue()));
    EXPECT_TRUE(Near(img, 290, 650, Color::Black())); // the image reaches here, the mask does not
    EXPECT_TRUE(Near(img, 350, 590, Color::Black()));
    EXPECT_TRUE(Near(img, 1, 801, Color::Black(), 30));
    EXPECT_TRUE(Near(img, 200, 860, Color::White(), 40));
    EXPECT_TRUE(Near(img, 395, 860, Color::White(), 90)); // the rim is darker, but drawn out to the edge
}

TEST(WindowUi, TextsAreDrawnInsideTheirRectangle) {
    HR_REQUIRE_DISPLAY();
    Engine eng;
    auto window = OpenTestWindow(eng, 720, 1280);
    ASSERT_TRUE(window);
    Canvas* canvas = UIFactory::CreateCanvas("UI");
    Text* one = PlaceTopLeft(UIFactory::CreateText("One", canvas->GetTransform(), "HELLO", {}, {400, 100}),
                             {100, 100});
    one->SetFontSize(60);
    one->SetAlignment(TextAnchor::MiddleCenter);
    Text* wrapped = PlaceTopLeft(
        UIFactory::CreateText("Two", canvas->GetTransform(), "one two three four five six", {}, {200, 400}),
        {100, 400});
    wrapped->SetFontSize(40);
    window->Step(1.0f / 60);
    PixelImage img = window->Capture();
    auto bright = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += img.At(x, y).r > 128;
        return n;
    };
    EXPECT_GT(bright(100, 100, 500, 200), 500);
    EXPECT_EQ(bright(0, 0, 720, 95), 0);
    EXPECT_EQ(bright(100, 100, 160, 200), 0); // centred: the left margin stays empty
    // Wrapped into several lines: ink below the first two lines' height, but not right of the box.
    EXPECT_GT(bright(100, 400 + 100, 300, 400 + 300), 200);
    EXPECT_EQ(bright(305, 400, 720, 800), 0);
}

} // namespace
} // namespace engine::gl
