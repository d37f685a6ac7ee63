// The seasonal event screen played with a finger in the window: the menu's event button opens it in
// the event's look with its preview clip running, the unlock button pays and switches the world to the
// event theme (road tile, lanterns and their motes), and the toggle switches it back.

#include "GameWindow.h"
#include "LayoutCheck.h"

#include "game/core/PrefManager.h"
#include "game/core/SceneLooks.h"
#include "game/meta/EventPanel.h"
#include "game/meta/ThemeManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/assets/FieldCodec.h"
#include "engine/core/Object.h"
#include "engine/gl/TextRasterizer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sdk/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <regex>
#include <set>

using namespace gametest;

namespace {

// The material is looked up by its colour, and both a missing material and a missing texture give
// "(none)", so a failed comparison prints a readable name instead of dereferencing null.
std::string RoadTexture() {
    std::string error;
    auto road = ColourMaterial("#E9E4F2", error);
    return road && road->MainTexture() ? road->MainTexture()->Name() : "(none)";
}

// Reads the texture from the live scene, so it tells what the lantern's particles are drawn with
// now. The path is relative to the theme manager's transform; if a node, renderer or material on
// the way is missing, the result is "(none)". The game must already be up, because the theme
// manager itself is used unchecked.
std::string LanternMotes() {
    ThemeManager* themes = GameManager::instance()->GetThemeManager();
    engine::Transform* motes = themes->GetTransform()->Find("Lanterns/LanternR/Glass/Motes");
    auto* renderer = motes ? motes->GetComponent<engine::ParticleSystemRenderer>() : nullptr;
    auto material = renderer ? renderer->SharedMaterial() : nullptr;
    return material && material->MainTexture() ? material->MainTexture()->Name() : "(none)";
}

// The parse result and the error text are dropped, so pass well-formed literals only.
engine::Color Hex(const char* text) {
    std::string error;
    engine::Color c;
    engine::detail::ReadHexColor(text, c, error);
    return c;
}

// Compares alpha as well as the three colour channels. The tolerance of 0.01 lets through a
// difference of two 8-bit steps (2/255 is about 0.008) but not three (about 0.012).
bool Same(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f &&
           std::abs(a.a - b.a) < 0.01f;
}

// Outlines and shadows both come back from the Shadow query, and one text may carry both, as the
// claim button's does. The flag picks the kind, and the first match wins.
engine::Color EffectColour(engine::Text* text, bool outline) {
    for (engine::Shadow* s : text->GetComponents<engine::Shadow>())
        if (s->IsOutline() == outline) return s->EffectColor();
    // A missing effect gives the clear colour, which differs from each colour expected below, so
    // the comparison fails.
    return engine::Color::Clear();
}

// Null counts as not shown, and an inactive parent hides the object even when its own flag is on.
bool Shown(engine::Component* c) {
    return c != nullptr && c->GetSceneObject()->ActiveInHierarchy();
}
bool Shown(engine::SceneObject* o) {
    return o != nullptr && o->ActiveInHierarchy();
}

// A failed ASSERT here leaves only this helper, not the calling test, which goes on without the
// tap. The box is read at the moment of the tap, so the finger follows the current layout.
void TapButton(GameWindow& game, engine::Component* button) {
    ASSERT_NE(button, nullptr);
    std::optional<ScreenBox> box = BoxOf(button->GetTransform());
    ASSERT_TRUE(box.has_value());
    game.Tap(box->Center());
}

TEST(EventPanelWindowTest, TheEventButtonOpensTheDressedScreenAndItsUnlockSwitchesTheWorld) {
    HR_REQUIRE_DISPLAY();
    // The end date in 2099 keeps the event from running out, and the amount of 10 is the price the
    // claim button must show and charge.
    GameWindow game(360, 640,
                    {{"halloween_active_VQM", "true"},
                     {"halloween_end_time", "01/01/2099"},
                     {"halloween_unlock_type", "2"},
                     {"halloween_unlock_diamond_amount", "10"},
                     {"halloween_force_landing", "0"}});
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    PrefManager::SetMoney(50);
    // The normal look is checked first, so that the event textures seen later can only come from
    // the unlock.
    EXPECT_EQ(RoadTexture(), "Themes/Road_normal");
    EXPECT_EQ(LanternMotes(), "Themes/Mote_normal");

    auto* entry = engine::Object::FindObjectOfType<HalloweenMenuView>();
    ASSERT_NE(entry, nullptr);
    TapButton(game, entry->_button);
    // The tap needs frames to take effect, so the game runs on before the panel is looked up.
    game.Seconds(0.2f);
    auto* panel = engine::Object::FindObjectOfType<EventPanel>();
    ASSERT_TRUE(panel != nullptr && panel->IsShown());

    // The event's look: sprites, texts and their colours, outlines and shadows.
    EXPECT_EQ(panel->_background->Sprite(), "Events/Halloween/Background");
    EXPECT_EQ(panel->_headerContainer->GetComponent<engine::Image>()->Sprite(), "Events/Halloween/Header");
    EXPECT_EQ(panel->_exitButton->GetComponent<engine::Image>()->Sprite(), "Events/Halloween/Exit");
    EXPECT_EQ(panel->_videoPanelFrame->Sprite(), "Events/Halloween/VideoFrame");
    EXPECT_EQ(panel->_rewardsImage->Sprite(), "Events/Halloween/Rewards");
    EXPECT_EQ(panel->_claimButton->GetComponent<engine::Image>()->Sprite(), "Events/Halloween/ClaimButton");
    EXPECT_EQ(panel->_eventNameText->GetText(), "HALLOWEEN");
    EXPECT_TRUE(Same(panel->_eventNameText->GetColor(), Hex("#FFD9A8")));
    EXPECT_TRUE(Same(panel->_descriptionText->GetColor(), Hex("#FFF4E6")));
    EXPECT_TRUE(Same(EffectColour(panel->_descriptionText, true), Hex("#1A0826")));
    EXPECT_TRUE(Same(EffectColour(panel->_claimButtonText, false), Hex("#00000099")));
    EXPECT_TRUE(Same(EffectColour(panel->_claimButtonText, true), Hex("#1A0826")));
    EXPECT_TRUE(Shown(panel->_claimButton));
    EXPECT_EQ(panel->_diamondPriceText->GetText(), "10");

    // The preview clip plays on its image frame after frame, and goes round.
    engine::VideoPlayer* video = panel->_videoPlayer;
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->IsPlaying());
    engine::Image* screen = video->GetComponent<engine::Image>();
    std::set<std::string> shown;
    // Samples the sprite every 5 steps, 200 steps in all. The set keeps each name once, so the
    // rounds after the first add nothing and its size is the number of different frames seen.
    for (int i = 0; i < 40; ++i) {
        game.Step(5);
        shown.insert(screen->Sprite());
    }
    EXPECT_EQ(video->Frames().frames.size(), 12u);
    EXPECT_EQ(shown.size(), 12u);
    EXPECT_TRUE(shown.count("Videos/Halloween/00") && shown.count("Videos/Halloween/11"));
    // More frames shown than the 12 the clip has means that it passed its end and started again.
    EXPECT_GT(video->FramesShown(), 12);

    // The unlock pays and dresses the world in the event theme.
    TapButton(game, panel->_claimButton);
    game.Seconds(0.2f);
    // 50 set at the menu less the price of 10.
    EXPECT_EQ(PrefManager::GetMoney(), 40);
    EXPECT_EQ(PrefManager::ActiveTheme(), "halloween_theme");
    EXPECT_EQ(RoadTexture(), "Themes/Road_halloween");
    EXPECT_EQ(LanternMotes(), "Themes/Mote_halloween");
    // The theme has already switched by now, but the toggle is looked for only after this longer
    // wait.
    game.Seconds(2.2f);
    ASSERT_TRUE(Shown(panel->_enableContainer));
    EXPECT_EQ(panel->_enableButtonImage->Sprite(), "Events/Halloween/ToggleOn");

    // The toggle takes the world back to the normal look, and the exit stops the clip.
    TapButton(game, panel->_enableButton);
    game.Seconds(1.2f);
    EXPECT_EQ(PrefManager::ActiveTheme(), "normal_theme");
    EXPECT_EQ(RoadTexture(), "Themes/Road_normal");
    EXPECT_EQ(LanternMotes(), "Themes/Mote_normal");
    EXPECT_EQ(panel->_enableButtonImage->Sprite(), "Events/Halloween/ToggleOff");
    TapButton(game, panel->_exitButton);
    game.Seconds(0.5f);
    // The panel and its player are still read after the exit, so this relies on closing to hide
    // them and not destroy them.
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(video->IsPlaying());
}

// An event that ends far away (years) counts down in days alone on the menu's event button: one line,
// inside the button, at the phone's size, a wide and a small window.
TEST(EventPanelWindowTest, AFarEndDateCountsDownInsideTheEventButtonAtEverySize) {
    HR_REQUIRE_DISPLAY();
    engine::gl::TextRasterizer fonts(engine::gl::WindowOptions{}.fontPath);
    ASSERT_TRUE(fonts.Ok());
    // Each size boots a game of its own, which is gone before the next begins; only the font
    // rasterizer is shared.
    for (auto [width, height] : {std::pair{720, 1280}, std::pair{960, 1280}, std::pair{540, 960}}) {
        GameWindow game(width, height,
                        {{"halloween_active_VQM", "true"},
                         {"halloween_end_time", "31/12/2099"},
                         {"halloween_force_landing", "0"}});
        ASSERT_TRUE(game.Ok());
        ASSERT_TRUE(game.ReachMenu());
        game.Seconds(1.5f); // the countdown's first walk
        auto* entry = engine::Object::FindObjectOfType<HalloweenMenuView>();
        ASSERT_TRUE(entry != nullptr && Shown(entry->_button)) << width << "x" << height;
        engine::SceneObject* countdown = game.Find("MainPanel/LeftPanel/EventEntry/Button/Countdown");
        ASSERT_TRUE(Shown(countdown));
        const std::string shown = countdown->GetComponent<engine::Text>()->GetText();
        // The whole text must match, so hours or a second line would fail. Five digits need at
        // least 10000 days to go, a little over 27 years, which holds until 2072.
        EXPECT_TRUE(std::regex_match(shown, std::regex("[0-9]{5}d"))) << shown;
        // The check covers the whole menu, but only problems that name the event entry count here.
        for (const std::string& p : layoutcheck::Check("menu", game.Boot().Engine(), game.Window(), fonts))
            EXPECT_EQ(p.find("EventEntry"), std::string::npos) << width << "x" << height << ": " << p;
    }
}

} // namespace
