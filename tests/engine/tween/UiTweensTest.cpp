/*
 * Plays a table of UI tween shortcuts against real elements, where each row can make a tween,
 * check its end value and name the component it is bound to. One test runs each row to its end,
 * another destroys the owner part of the way through and expects silence. Both build new Widgets
 * for each row, so that no row starts from values an earlier one left. Killing by target and null
 * targets are tested apart from the table.
 */
#include "engine/tween/UiTweens.h"

#include "../ui/UITestSupport.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

using namespace engine;
using uitest::UITest;

namespace {

// One of each element a shortcut works on, under the test canvas.
struct Widgets {
    explicit Widgets(RectTransform* root) {
        image = UIFactory::CreateImage("Bar", root, {}, {100, 20}, Color{0.2f, 0.4f, 0.6f, 1.0f});
        group = image->GetSceneObject()->AddComponent<CanvasGroup>();
        text = UIFactory::CreateText("Coins", root, "0");
        outline = text->GetSceneObject()->AddComponent<Outline>();
        // The start values matter to the table: the rows that move one axis expect the other still
        // at 10 or 20.
        rect = UIFactory::CreateRect("Panel", root, {10, 20}, {200, 100});
        // A 600 x 800 view on 600 x 2000 of content: only the vertical position has room to move.
        Image* frame = UIFactory::CreateImage("Scroll", root, {}, {600, 800});
        scroll = frame->GetSceneObject()->AddComponent<ScrollRect>();
        RectTransform* viewport = UIFactory::CreateRect("Viewport", frame->GetTransform());
        viewport->StretchToParent();
        scroll->SetViewport(viewport);
        scroll->SetContent(UIFactory::CreateRect("Content", viewport, {}, {600, 2000}));
    }
    // Nothing here destroys the elements, so those made for earlier rows can stay under the root
    // while later rows run.
    Image* image;
    CanvasGroup* group;
    Text* text;
    Outline* outline;
    RectTransform* rect;
    ScrollRect* scroll;
};

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// Looser than the colour check, because positions reach into the hundreds, and floats near 300
// already lie about 3e-5 apart.
void ExpectVector(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// The functions take the widgets as an argument, so one constant table can serve new elements for
// each row and test.
struct Case {
    const char* name;
    std::function<Tween(Widgets&)> make;       // over one second
    std::function<void(Widgets&)> expectEnd;   // once it has run out
    std::function<Component*(Widgets&)> owner; // the target the tween lives and dies with
};

const Color kRed{1, 0, 0, 1};
// Has to match the colour Widgets gives the image, since the fade row expects its red, green and
// blue unchanged.
const Color kStart{0.2f, 0.4f, 0.6f, 1.0f};

const Case kCases[] = {
    {"image colour", [](Widgets& w) { return UiTweens::ToColor(w.image, kRed, 1.0f); },
     [](Widgets& w) { ExpectColor(w.image->GetColor(), kRed); }, [](Widgets& w) { return w.image; }},
    {"image alpha", [](Widgets& w) { return UiTweens::Fade(w.image, 0.25f, 1.0f); },
     [](Widgets& w) {
         ExpectColor(w.image->GetColor(), {kStart.r, kStart.g, kStart.b, 0.25f});
     },
     [](Widgets& w) { return w.image; }},
    {"fill amount", [](Widgets& w) { return UiTweens::FillAmount(w.image, 0.3f, 1.0f); },
     [](Widgets& w) { EXPECT_NEAR(w.image->FillAmount(), 0.3f, 1e-5f); }, [](Widgets& w) { return w.image; }},
    {"text colour", [](Widgets& w) { return UiTweens::ToColor(w.text, kRed, 1.0f); },
     [](Widgets& w) { ExpectColor(w.text->GetColor(), kRed); }, [](Widgets& w) { return w.text; }},
    {"text alpha", [](Widgets& w) { return UiTweens::Fade(w.text, 0.0f, 1.0f); },
     [](Widgets& w) { EXPECT_NEAR(w.text->GetColor().a, 0.0f, 1e-5f); }, [](Widgets& w) { return w.text; }},
    {"canvas group alpha", [](Widgets& w) { return UiTweens::Fade(w.group, 0.0f, 1.0f); },
     [](Widgets& w) { EXPECT_NEAR(w.group->Alpha(), 0.0f, 1e-5f); }, [](Widgets& w) { return w.group; }},
    {"outline colour", [](Widgets& w) { return UiTweens::ToColor(w.outline, kRed, 1.0f); },
     [](Widgets& w) { ExpectColor(w.outline->EffectColor(), kRed); }, [](Widgets& w) { return w.outline; }},
    {"anchored position",
     [](Widgets& w) {
         return UiTweens::AnchorPos(w.rect, {-40, 300}, 1.0f);
     },
     [](Widgets& w) {
         ExpectVector(w.rect->AnchoredPosition(), {-40, 300});
     },
     [](Widgets& w) { return w.rect; }},
    {"anchored x", [](Widgets& w) { return UiTweens::AnchorPosX(w.rect, 75, 1.0f); },
     [](Widgets& w) {
         ExpectVector(w.rect->AnchoredPosition(), {75, 20});
     },
     [](Widgets& w) { return w.rect; }},
    {"anchored y", [](Widgets& w) { return UiTweens::AnchorPosY(w.rect, -5, 1.0f); },
     [](Widgets& w) {
         ExpectVector(w.rect->AnchoredPosition(), {10, -5});
     },
     [](Widgets& w) { return w.rect; }},
    {"size delta",
     [](Widgets& w) {
         return UiTweens::SizeDelta(w.rect, {320, 48}, 1.0f);
     },
     [](Widgets& w) {
         ExpectVector(w.rect->SizeDelta(), {320, 48});
     },
     [](Widgets& w) { return w.rect; }},
    {"scroll position",
     [](Widgets& w) {
         // The content is as wide as the view, so the x of 0 has no room to act and only the
         // vertical position is checked.
         return UiTweens::NormalizedPos(w.scroll, {0, 0.25f}, 1.0f);
     },
     [](Widgets& w) { EXPECT_NEAR(w.scroll->VerticalNormalizedPosition(), 0.25f, 1e-3f); },
     [](Widgets& w) { return w.scroll; }},
    {"vertical scroll position",
     [](Widgets& w) { return UiTweens::VerticalNormalizedPos(w.scroll, 1.0f, 1.0f); },
     [](Widgets& w) { EXPECT_NEAR(w.scroll->VerticalNormalizedPosition(), 1.0f, 1e-3f); },
     [](Widgets& w) { return w.scroll; }},
    {"typing", [](Widgets& w) { return UiTweens::Typing(w.text, "Go <b>go</b>!", 1.0f); },
     [](Widgets& w) { EXPECT_EQ(w.text->GetText(), "Go <b>go</b>!"); }, [](Widgets& w) { return w.text; }},
    {"int counter", [](Widgets& w) { return UiTweens::Counter(w.text, 0, 1234567, 1.0f); },
     [](Widgets& w) { EXPECT_EQ(w.text->GetText(), "1234567"); }, [](Widgets& w) { return w.text; }},
    {"float counter", [](Widgets& w) { return UiTweens::Counter(w.text, 0.0f, 1500.5f, 1.0f, 2); },
     [](Widgets& w) { EXPECT_EQ(w.text->GetText(), "1500.50"); }, [](Widgets& w) { return w.text; }},
};

class UiTweensTest : public UITest {
protected:
    // Steps the whole engine, whose own TweenManager then runs the tweens; the tests here do not
    // update a manager themselves.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            eng.Step(0.1f);
    }
};

TEST_F(UiTweensTest, EveryShortcutMovesItsValueToTheEndAndIsFoundByItsTarget) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Widgets w(root);
        bool completed = false;
        Tween t = c.make(w).SetEase(Ease::InOutQuad).OnComplete([&] { completed = true; });
        Frames(5);
        EXPECT_TRUE(Tween::IsTweening(c.owner(w), true));
        EXPECT_FALSE(completed);
        // Goes one frame beyond the ten that make up a second, so that rounding in the sum of 0.1
        // s steps cannot leave the tween just short of its end.
        Frames(6);
        EXPECT_TRUE(completed);
        EXPECT_FALSE(t.IsActive());
        c.expectEnd(w);
        // Clears whatever a failed row left running, because its OnComplete refers to the
        // completed flag, which ends with this pass of the loop.
        Tween::KillAll();
    }
}

TEST_F(UiTweensTest, ShortcutsDieSilentlyWithTheirTarget) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Widgets w(root);
        bool ended = false;
        // Both callbacks set one flag, so it stays false only if neither runs.
        Tween t = c.make(w).OnComplete([&] { ended = true; }).OnKill([&] { ended = true; });
        Frames(3);
        // The owner has to go in the middle of the tween, 0.3 s into 1 s; on a finished tween the
        // check for inactivity would hold anyway.
        ASSERT_TRUE(t.IsActive());
        // Memory checks catch a setter that still runs on the freed component.
        // The component alone where it can go; a rectangle goes with its object.
        Component* owner = c.owner(w);
        if (dynamic_cast<Transform*>(owner))
            Object::DestroyImmediate(owner->GetSceneObject());
        else
            Object::DestroyImmediate(owner);
        Frames(2);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(ended);
        EXPECT_EQ(eng.System<TweenManager>()->ActiveCount(), 0);
    }
}

TEST_F(UiTweensTest, KillingByTargetStopsOnlyThatElement) {
    Widgets w(root);
    UiTweens::Fade(w.image, 0.0f, 1.0f);
    UiTweens::FillAmount(w.image, 0.0f, 1.0f);
    UiTweens::Counter(w.text, 0, 100, 1.0f);
    Frames(5);
    // Two tweens share the image as their target. The counter belongs to the text and goes on to
    // reach 100 on the tenth frame.
    EXPECT_EQ(Tween::KillTarget(w.image), 2);
    const float alpha = w.image->GetColor().a;
    Frames(5);
    // Compared exactly, as nothing may write the alpha once its tween is gone.
    EXPECT_EQ(w.image->GetColor().a, alpha);
    EXPECT_EQ(w.text->GetText(), "100");
}

TEST_F(UiTweensTest, NullTargetsGiveEmptyHandles) {
    // Fade accepts graphics and canvas groups, so a bare nullptr would not tell which is meant;
    // the cast picks one.
    const std::function<Tween()> makers[] = {
        [] { return UiTweens::Fade(static_cast<Graphic*>(nullptr), 0.0f, 1.0f); },
        [] { return UiTweens::FillAmount(nullptr, 1.0f, 1.0f); },
        [] { return UiTweens::AnchorPos(nullptr, {}, 1.0f); },
        [] { return UiTweens::VerticalNormalizedPos(nullptr, 0.0f, 1.0f); },
        [] { return UiTweens::Typing(nullptr, "x", 1.0f); },
        [] { return UiTweens::Counter(nullptr, 0, 1, 1.0f); },
    };
    for (const auto& make : makers) {
        // Settings chained on an empty handle must pass through without making a tween, which the
        // zero count after a frame confirms.
        Tween t = make().SetEase(Ease::Linear).SetLoops(2);
        EXPECT_FALSE(t.IsActive());
    }
    Frames(1);
    EXPECT_EQ(eng.System<TweenManager>()->ActiveCount(), 0);
}

} // namespace
