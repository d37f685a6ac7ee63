// The layout check's rules on small screens made in code: each fault is found and named, and what
// reads well passes.

#include "GlTestSupport.h"
#include "LayoutCheck.h"

#include "game/ui/DynamicRewardedView.h"

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/gl/TextRasterizer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <functional>

namespace {

using namespace engine;

const Color kDark{0.1f, 0.1f, 0.2f, 1};

Text* Label(Transform* parent, const std::string& name, const std::string& text, Vector2 at, Vector2 size,
            int font = 40) {
    Text* t = UIFactory::CreateText(name, parent, text, at, size);
    t->SetFontSize(font);
    t->SetAlignment(TextAnchor::MiddleCenter);
    return t;
}

/// A meter's needle swinging 25 degrees each way about a hub at `hub`, standing straight up now, and
/// a button beside the hub.
void Meter(Transform* c, Vector2 hub, Vector2 button) {
    Image* back = UIFactory::CreateImage("Back", c, {}, {700, 900}, kDark);
    auto* view = back->GetSceneObject()->AddComponent<StudioZorvik::DynamicRewardedView>();
    Image* pivot = UIFactory::CreateImage("Pivot", back->GetTransform(), hub, {10, 10}, kDark);
    UIFactory::CreateImage("Needle", pivot->GetTransform(), {0, 100}, {14, 200}, {1, 0.85f, 0.2f, 1});
    view->_arrowPivotPoint = pivot->GetTransform();
    view->_rotationBorder = 25;
    UIFactory::CreateButton("Claim", back->GetTransform(), button, {200, 80})
        ->GetSceneObject()
        ->GetComponent<Image>()
        ->SetColor(kDark);
}

struct Case {
    const char* name;
    std::function<void(Transform* canvas)> build;
    const char* expected; // a rule and the object it names; empty: no problem
};

TEST(LayoutCheckRules, EachFaultIsFoundAndNamedAndGoodScreensPass) {
    HR_REQUIRE_DISPLAY();
    const Case cases[] = {
        {"white on a dark card reads",
         [](Transform* c) {
             Image* card = UIFactory::CreateImage("Card", c, {}, {500, 200}, kDark);
             Label(card->GetTransform(), "Hello", "HELLO", {}, {400, 80});
         },
         ""},
        {"white on white",
         [](Transform* c) {
             Image* card = UIFactory::CreateImage("Card", c, {}, {500, 200}, Color::White());
             Label(card->GetTransform(), "Hello", "HELLO", {}, {400, 80});
         },
         "Card/Hello: contrast 3:1"},
        {"an outline carries white text on white",
         [](Transform* c) {
             Image* card = UIFactory::CreateImage("Card", c, {}, {500, 200}, Color::White());
             Text* t = Label(card->GetTransform(), "Hello", "HELLO", {}, {400, 80});
             t->GetSceneObject()->AddComponent<Outline>()->SetEffectColor(kDark);
         },
         ""},
        {"too long for its box",
         [](Transform* c) {
             Image* card = UIFactory::CreateImage("Card", c, {}, {600, 300}, kDark);
             Label(card->GetTransform(), "Long", "A WORD TOO LONG", {}, {120, 50});
         },
         "Card/Long: text fits its box"},
        {"out of its parent",
         [](Transform* c) {
             Image* card = UIFactory::CreateImage("Badge", c, {}, {100, 60}, kDark);
             Label(card->GetTransform(), "Count", "x3", {0, 70}, {100, 60});
         },
         "Badge/Count: text fits its parent"},
        {"two buttons on top of each other",
         [](Transform* c) {
             Image* back = UIFactory::CreateImage("Back", c, {}, {700, 700}, kDark);
             UIFactory::CreateButton("Left", back->GetTransform(), {-40, 0}, {200, 80})
                 ->GetSceneObject()
                 ->GetComponent<Image>()
                 ->SetColor(kDark);
             UIFactory::CreateButton("Right", back->GetTransform(), {40, 0}, {200, 80})
                 ->GetSceneObject()
                 ->GetComponent<Image>()
                 ->SetColor(kDark);
         },
         "Back/Left: no overlap: button overlaps button UI/Back/Right"},
        {"a label on its own button is no overlap",
         [](Transform* c) {
             Image* back = UIFactory::CreateImage("Back", c, {}, {700, 700}, kDark);
             Button* b = UIFactory::CreateButton("Go", back->GetTransform(), {}, {300, 100});
             b->GetSceneObject()->GetComponent<Image>()->SetColor(kDark);
             Label(b->GetTransform(), "Label", "GO", {}, {280, 90});
         },
         ""},
        {"an item's id as its name",
         [](Transform* c) {
             Image* card = UIFactory::CreateImage("Card", c, {}, {500, 200}, kDark);
             Label(card->GetTransform(), "Name", "HotAccessory1", {}, {400, 80});
         },
         "Card/Name: words, not an internal id"},
        {"an icon without a picture",
         [](Transform* c) {
             Image* card = UIFactory::CreateImage("Card", c, {}, {500, 200}, kDark);
             UIFactory::CreateImage("Icon", card->GetTransform(), {}, {100, 100}, Color::White())
                 ->SetSprite("NoSuchItemPicture");
         },
         "Card/Icon: a picture, not the missing-picture tile"},
        {"an icon drawn as a plain tile",
         [](Transform* c) {
             Image* card = UIFactory::CreateImage("Card", c, {}, {500, 200}, kDark);
             UIFactory::CreateImage("DiamondIcon", card->GetTransform(), {}, {60, 60}, {0.36f, 0.88f, 1, 1});
         },
         "Card/DiamondIcon: an icon is a picture, not a plain tile"},
        {"what a screen covers is not checked",
         [](Transform* c) {
             Image* card = UIFactory::CreateImage("Card", c, {}, {500, 200}, Color::White());
             Label(card->GetTransform(), "Hello", "HELLO", {}, {400, 80});
             UIFactory::CreateImage("Screen", c, {}, {720, 1280}, kDark);
         },
         ""},
        {"under a popup's dim only the popup is checked",
         [](Transform* c) {
             Image* back = UIFactory::CreateImage("Menu", c, {}, {700, 700}, kDark);
             UIFactory::CreateButton("Left", back->GetTransform(), {-40, 0}, {200, 80});
             UIFactory::CreateButton("Right", back->GetTransform(), {40, 0}, {200, 80});
             UIFactory::CreateButton("Dim", c, {}, {720, 1280})
                 ->GetSceneObject()
                 ->GetComponent<Image>()
                 ->SetColor({0, 0, 0, 0.4f});
             Image* popup = UIFactory::CreateImage("Popup", c, {}, {500, 400}, kDark);
             Label(popup->GetTransform(), "Title", "HELLO", {0, 100}, {400, 80});
             Label(popup->GetTransform(), "Line", "WORLD", {0, 60}, {400, 80});
         },
         "Popup/Title: no overlap: text overlaps text UI/Popup/Line"},
        // Clear of the button where it stands now, but its swing to the left reaches it.
        {"a needle that swings over a button",
         [](Transform* c) {
             Meter(c, {0, -200}, {-150, -50});
         },
         "Pivot/Needle: a swinging part clear of the buttons"},
        {"a needle that swings above its buttons",
         [](Transform* c) {
             Meter(c, {0, -200}, {-150, -260});
         },
         ""},
        {"a row scrolled out of its list's window is not drawn",
         [](Transform* c) {
             Image* list = UIFactory::CreateImage("List", c, {}, {500, 200}, kDark);
             list->GetSceneObject()->AddComponent<RectMask2D>();
             Label(list->GetTransform(), "Row", "HELLO", {0, 400}, {400, 80});
         },
         ""},
    };
    engine::Log::SetStderr(false);
    gl::TextRasterizer fonts(gl::WindowOptions{}.fontPath);
    ASSERT_TRUE(fonts.Ok());
    for (const Case& c : cases) {
        Engine eng;
        auto window = gl::testing::OpenTestWindow(eng, 360, 640);
        ASSERT_TRUE(window);
        Canvas* canvas = UIFactory::CreateCanvas("UI");
        c.build(canvas->GetTransform());
        window->Step(1.0f / 60);
        const std::vector<std::string> problems = layoutcheck::Check("test", eng, *window, fonts);
        std::string all;
        for (const std::string& p : problems)
            all += "\n  " + p;
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(problems.empty()) << c.name << ":" << all;
        } else {
            ASSERT_EQ(problems.size(), 1u) << c.name << ":" << all;
            EXPECT_NE(problems[0].find(c.expected), std::string::npos) << c.name << ":" << all;
            EXPECT_EQ(problems[0].rfind("test: UI/", 0), 0u)
                << "the screen and the object are named: " << all;
        }
    }
}

TEST(LayoutCheckRules, InternalIdsAreToldFromWords) {
    for (const char* id :
         {"Bag2", "HotAccessory1", "Exclusive Accessory 27", "TrendyHair4", "NULL_GRADIENT", "UI_WATCH_AD",
          "Rainbow_GreenToBlue", "ExclusiveHeadAccessory", "Hot Head Accessory 3", "LEVEL 5\nBag2"})
        EXPECT_TRUE(layoutcheck::LooksLikeInternalId(id)) << id;
    for (const char* words : {"Day 4", "Level 5", "LEVEL 12", "Lv.1", "FEVER FREE", "Red Bag", "CLAIM x3",
                              "x2", "Watch 3 ads to claim reward.", "3000", "NEW STORY", "Hello",
                              "Sparkling Dress", "1d 04h", "TAP & HOLD"})
        EXPECT_FALSE(layoutcheck::LooksLikeInternalId(words)) << words;
}

TEST(LayoutCheckRules, ContrastFollowsTheWcagFormula) {
    struct Pair {
        Color a, b;
        double ratio;
    } pairs[] = {
        {Color::White(), Color::Black(), 21.0},
        {Color::White(), Color::White(), 1.0},
        {Color{0.4666f, 0.4666f, 0.4666f, 1}, Color::White(), 4.48}, // #777777
        {Color{1, 0.6235f, 0.1098f, 1}, Color::White(), 2.05},       // the old claim orange
    };
    for (const Pair& p : pairs) {
        EXPECT_NEAR(layoutcheck::Contrast(p.a, p.b), p.ratio, 0.03);
        EXPECT_NEAR(layoutcheck::Contrast(p.b, p.a), p.ratio, 0.03);
    }
}

} // namespace
