// What a new player meets in the window: the first hint, the settings button, the steering at the
// start of a level, the win screen's meter, the track's colours on the road, and the question marks
// over the head between reverse gates.

#include "GameWindow.h"
#include "LayoutCheck.h"

#include "game/core/PrefManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerVisualController.h"
#include "game/ui/DynamicRewardedView.h"
#include "game/ui/GameEndPanelController.h"
#include "game/ui/GameFailPanel.h"
#include "game/ui/GameWinPanel.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/SteeringFinger.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <numbers>
#include <regex>

using namespace gametest;
using engine::gl::PixelImage;
using engine::gl::Rgba8;

namespace {

/// Pixels of the capture inside a screen box (rows from the bottom), in reading order.
std::vector<Rgba8> PixelsIn(const PixelImage& img, const ScreenBox& b) {
    // The box edges are cut to whole pixels and the top and right ones are left out, so left 10.7
    // and right 13.2 give columns 10, 11 and 12. Pixels off the picture are dropped, so a box
    // wholly outside it gives an empty list. The capture counts its rows from the top, hence the
    // flip: screen row 0 is image row Height() - 1.
    std::vector<Rgba8> out;
    for (int y = static_cast<int>(b.bottom); y < static_cast<int>(b.top); ++y)
        for (int x = static_cast<int>(b.left); x < static_cast<int>(b.right); ++x)
            if (x >= 0 && y >= 0 && x < img.Width() && y < img.Height())
                out.push_back(img.At(x, img.Height() - 1 - y));
    return out;
}

// Brings the bytes to the 0..1 range of the engine's colours, so 51 becomes 0.2, and sets alpha to
// 1 whatever the pixel held.
engine::Color ColourOf(Rgba8 p) {
    return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, 1};
}

// Null stands for both a missing object and an object without a text. An inactive object is found
// as well, so a caller that needs the text on show must check that itself.
engine::Text* TextAt(GameWindow& game, const std::string& path) {
    engine::SceneObject* o = game.Find(path);
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

// Each colour is compared with those already kept, not with its neighbours in the list, so the
// order matters: with A to B and B to C at 0.08 and A to C at 0.16, the order A, B, C keeps A and
// C, while B first keeps B alone.
std::vector<engine::Color> Distinct(const std::vector<engine::Color>& colours) {
    std::vector<engine::Color> out;
    for (const engine::Color& c : colours)
        if (std::none_of(out.begin(), out.end(),
                         [&](const engine::Color& o) { return layoutcheck::Distance(o, c) < 0.1f; }))
            out.push_back(c);
    return out;
}

// Looks the player up at each call, so no pointer is kept from one level to the next. Without a
// player it gives 0.
float PlayerX() {
    PlayerController* p = PlayerController::instance;
    return p ? p->GetTransform()->Position().x : 0.0f;
}

} // namespace

// Sorts the pixels of the title's box into letters and background by their difference from the
// text colour, then asks for enough letter pixels and for enough contrast with the mean
// background.
TEST(GameWindowTest, TheFirstMenuShowsTheSwipeHintReadableOnTheRoad) {
    HR_REQUIRE_DISPLAY();
    GameWindow game(360, 640);
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    engine::Text* title = TextAt(game, "MainPanel/SwipeToPlay/ContentA/Title");
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->GetSceneObject()->ActiveInHierarchy()) << "no swipe hint at the first menu";
    std::optional<ScreenBox> box = game.BoxOf("MainPanel/SwipeToPlay/ContentA/Title");
    ASSERT_TRUE(box);

    const PixelImage img = game.Window().Capture();
    const std::vector<Rgba8> px = PixelsIn(img, *box);
    ASSERT_FALSE(px.empty());
    // The letters: pixels in the text's colour; the rest of the box: what they are read against.
    const Rgba8 ink = Rgba8::From(title->GetColor());
    int letters = 0;
    double r = 0, g = 0, b = 0;
    int behind = 0;
    for (const Rgba8& p : px) {
        // The largest difference in one channel decides. Against white ink, (240, 250, 255)
        // differs by 15 and is a letter; (180, 200, 220) differs by 75 and counts as neither,
        // since blended letter edges would pull the background's mean towards the ink.
        const int d = std::max({std::abs(p.r - ink.r), std::abs(p.g - ink.g), std::abs(p.b - ink.b)});
        if (d <= 20) {
            ++letters;
        } else if (d > 120) {
            r += p.r, g += p.g, b += p.b, ++behind;
        }
    }
    // The mean below divides by this count.
    ASSERT_GT(behind, 0);
    const engine::Color ground{static_cast<float>(r / behind / 255), static_cast<float>(g / behind / 255),
                               static_cast<float>(b / behind / 255), 1};
    // More than a fiftieth of the box must be letters: over 160 pixels for a box of 200 by 40.
    EXPECT_GT(letters, static_cast<int>(px.size() / 50)) << "the hint's letters hardly show";
    EXPECT_GE(layoutcheck::Contrast(title->GetColor(), ground), 3.0) << "the hint does not stand out";
}

// Counts clicks with a listener of its own and reads the game's status, so it tells a tap that
// reached the button from one that fell through to the menu behind it and started the run.
TEST(GameWindowTest, TheSettingsButtonTakesItsTapInsteadOfStartingTheRun) {
    HR_REQUIRE_DISPLAY();
    GameWindow game(360, 640);
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    std::optional<ScreenBox> settings = game.BoxOf("MainPanel/SettingsButton");
    ASSERT_TRUE(settings);
    int clicks = 0;
    // Find cannot give null here: the box asserted above was read from the same object.
    auto* button = game.Find("MainPanel/SettingsButton")->GetComponent<ZorvikButton>();
    ASSERT_NE(button, nullptr);
    // The listener refers to a local counter, so it may be called only while this test's body
    // runs.
    button->OnClick().AddListener([&] { ++clicks; });

    game.Tap(settings->Center());
    game.Seconds(0.5f);
    EXPECT_EQ(clicks, 1) << "the settings button did not get its tap";
    EXPECT_NE(GameWindow::Status(), GameStatus::InGame) << "a tap on the settings button started the run";

    // Anywhere else on the menu still starts it (once whatever settings opened is closed).
    if (UIManager* ui = UIManager::Instance(); ui && ui->_popupPanelController)
        ui->_popupPanelController->HidePopup();
    // Gives the closing popup time to go before the status is read and the next tap is sent.
    game.Seconds(0.8f);
    // If the menu has not come back there is nothing to start the run from, so the second half is
    // skipped rather than failed.
    if (GameWindow::Status() != GameStatus::MainPanel) GTEST_SKIP() << "settings left the menu";
    game.Tap({game.Width() * 0.5f, game.Window().Height() * 0.5f});
    game.Step(2);
    EXPECT_EQ(GameWindow::Status(), GameStatus::InGame);
}

// Leaves the first run with the finger down and off to the right, then starts the level again with
// a finger that never moves. A steering origin carried over from the first run would show as a
// sideways move in the second.
TEST(GameWindowTest, EachLevelSteersFromWhereTheFingerGoesDown) {
    HR_REQUIRE_DISPLAY();
    GameWindow game(360, 640);
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    const float h = static_cast<float>(game.Window().Height());
    // First level: start, then hold at the right and steer there for a while.
    game.Tap({180, h * 0.5f});
    game.Step(2);
    ASSERT_EQ(GameWindow::Status(), GameStatus::InGame);
    game.Press({180, h * 0.35f});
    // MoveTo only notes the position; the steps that follow send it as a touch move. The finger
    // thus ends 40 pixels to the right of where it went down.
    game.MoveTo({220, h * 0.35f});
    game.Seconds(1.0f);
    // The run ends with the finger still down at the right; Retry leads to the level anew.
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    // Ends the run by raising the game's own event, without needing an obstacle. The finger is
    // released only after this, so the run ends in the middle of a hold.
    UIManager::Raise(ui->OnGameEnd, GameResult::ObstacleFail, 0.0f);
    game.Seconds(0.5f);
    game.Release();
    GameFailPanel* fail = ui->_gameEndPanelController->FailPanel();
    ASSERT_NE(fail, nullptr);
    ZorvikButton* retry = fail->_retryButton;
    // Waits up to 600 frames, 10 s of play, until the button is active, takes input and has grown
    // to more than 0.9 of its size. Its rectangle is read after that, so the tap is aimed at the
    // grown button.
    for (int i = 0; i < 600 && !(retry->GetSceneObject()->ActiveInHierarchy() && retry->IsInteractable() &&
                                 retry->GetTransform()->LocalScale().x > 0.9f);
         ++i)
        game.Step();
    std::optional<ScreenBox> at = BoxOf(retry->GetTransform());
    ASSERT_TRUE(at);
    game.Tap(at->Center());
    game.Seconds(1.0f);
    ASSERT_TRUE(game.ReachMenu());
    ASSERT_EQ(GameWindow::Status(), GameStatus::MainPanel);

    // The level again: press left of where the last run ended and hold still.
    game.Press({180, h * 0.5f});
    // The press that starts the run is also the steering hold: there is no tap before it and no
    // release until the measuring is done.
    game.Step(2);
    ASSERT_EQ(GameWindow::Status(), GameStatus::InGame);
    const float startX = PlayerX();
    // Keeps the largest distance from the start over 30 frames, half a second, so a slide that
    // comes back to the middle is caught too.
    float furthest = 0;
    for (int i = 0; i < 30; ++i) {
        game.Step();
        furthest = std::max(furthest, std::fabs(PlayerX() - startX));
    }
    game.Release();
    EXPECT_LT(furthest, 0.05f) << "the runner slid sideways under a finger held still";
}

// The remote value brings the meter's opening level down to 1, so a new player's first win shows
// it. The test works out the slot from the geometry on the screen and compares it with the amount
// written on the button.
TEST(GameWindowTest, TheMeterNeedlePointsAtTheMultiplierTheClaimPaysAndGetShowsOneAmount) {
    HR_REQUIRE_DISPLAY();
    GameWindow game(360, 640, {{"dynamic_reward_panel_start_level", "1"}});
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    game.Tap({180, 320});
    game.Seconds(0.5f);
    ASSERT_TRUE(GameWindow::EndRunAsWon(40));
    // Lets the win screen finish appearing before its objects are looked up and measured.
    game.Seconds(4.0f);

    const std::string meter = "GameEnd/WinPanel/Meter/";
    engine::SceneObject* pivot = game.Find(meter + "ArrowPivot");
    engine::Text* claim = TextAt(game, meter + "RewardedButton/Label");
    ASSERT_TRUE(pivot && claim);
    ASSERT_TRUE(pivot->ActiveInHierarchy()) << "no meter on a meter level";
    std::optional<ScreenBox> hub = BoxOf(pivot->GetTransform());
    ASSERT_TRUE(hub);
    // Several moments of the swing: the slot the needle points at on the screen is the one paid.
    for (int sample = 0; sample < 6; ++sample) {
        // Samples are 7 frames apart, so the six of them spread over 42 frames, 0.7 s of the
        // swing.
        game.Step(7);
        const float angle = pivot->GetTransform()->LocalEulerAngles().z * std::numbers::pi_v<float> / 180;
        // The needle's direction as a unit vector: 0 degrees points straight up, (0, 1), and a
        // positive angle turns it to the left, with 90 degrees giving (-1, 0).
        const engine::Vector2 dir{-std::sin(angle), std::cos(angle)};
        int best = -1;
        float bestOff = 1e9f;
        for (int i = 0; i < 5; ++i) {
            std::optional<ScreenBox> slot = game.BoxOf(meter + "Scale/Slot" + std::to_string(i));
            ASSERT_TRUE(slot);
            const engine::Vector2 to = slot->Center() - hub->Center();
            // The cross product with a unit vector is the distance from its line: for a needle
            // pointing up and a slot at (30, 50) from the hub it is 30.
            const float off = std::fabs(to.x * dir.y - to.y * dir.x); // distance from the needle's line
            if (off < bestOff) bestOff = off, best = i;
        }
        engine::Text* slot = TextAt(game, meter + "Scale/Slot" + std::to_string(best));
        // Drops the label's first character and parses the rest, so a label such as "x3" gives 3,
        // and the button must then contain "120".
        const int multiplier = std::stoi(slot->VisibleText().substr(1));
        const std::string shown = claim->VisibleText();
        EXPECT_NE(shown.find(std::to_string(40 * multiplier)), std::string::npos)
            << "the needle points at " << slot->VisibleText() << " but the button says " << shown;
    }

    // Under GET: one amount, the plain reward, and no second GET anywhere.
    int gets = 0, amounts = 0;
    for (engine::Text* t : engine::Object::FindObjectsOfType<engine::Text>()) {
        // The search covers the whole scene, not just the win panel, so texts that are inactive or
        // shrunk below half size are left out as not on show.
        if (!t->GetSceneObject()->ActiveInHierarchy() || t->GetTransform()->LossyScale().x < 0.5f) continue;
        if (t->VisibleText() == "GET") ++gets;
        // The whole text must match, so a claim label that merely contains these digits is not
        // counted.
        if (t->VisibleText() == "40") ++amounts;
    }
    EXPECT_EQ(gets, 1);
    EXPECT_EQ(amounts, 1);
}

// Projects the renderers into the captured picture and keeps a material's colour when the pixels
// there agree with it. The colours kept are then compared with the road and with each other.
TEST(GameWindowTest, PickupsSawsBladesAndBurstsShowInTheirColoursOnTheRoad) {
    HR_REQUIRE_DISPLAY();
    // Level 27 has a guillotine and a saw early on.
    GameWindow game(360, 640, {{"level_funnel_v3", "27-43"}});
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    game.Tap({180, 320});
    game.Press({180, 224});
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // Climbs from an object towards the root, and the first ancestor with a known name decides.
    // Within a saw, guillotine or pickup just the named parts count; the others give an empty kind
    // and are passed over.
    auto kindOf = [](engine::SceneObject* o) -> std::string {
        for (engine::Transform* t = o->GetTransform(); t; t = t->Parent()) {
            // Instances carry their template's path: "Level/Saw(Clone)".
            std::string n = t->GetSceneObject()->Name();
            // Keeps what follows the last slash, so "Level/Saw(Clone)" becomes "Saw(Clone)", which
            // the tests below match by its beginning.
            n = n.substr(n.rfind('/') == std::string::npos ? 0 : n.rfind('/') + 1);
            if (n.rfind("Saw", 0) == 0) return o->Name().find("Saw") != std::string::npos ? "saw" : "";
            if (n.rfind("Guillotine", 0) == 0)
                return o->Name().find("Model") != std::string::npos ? "blade" : "";
            if (n.rfind("HairAdder", 0) == 0)
                return o->Name() == "Hair" || o->Name() == "Single" ? "hair" : "";
            if (n == "Surface") return "road";
        }
        return "";
    };
    // Each kind: the colours its renderers are drawn in where they show on the picture (lighting
    // scales a colour, so a pixel keeps its mix of red, green and blue).
    std::map<std::string, std::vector<engine::Color>> seen;
    bool particlesDrawn = false;
    auto look = [&] {
        // Starting afresh with each picture means that all the kinds have to be in sight together,
        // not one after another.
        seen.clear();
        particlesDrawn = false;
        const PixelImage img = game.Window().Capture();
        for (engine::MeshRenderer* r : engine::Object::FindObjectsOfType<engine::MeshRenderer>()) {
            engine::SceneObject* o = r->GetSceneObject();
            if (!o->ActiveInHierarchy() || !r->SharedMaterial()) continue;
            const std::string kind = kindOf(o);
            if (kind.empty()) continue;
            const engine::Vector3 s = camera->WorldToScreenPoint(r->GetBounds().center);
            const int x = static_cast<int>(s.x), y = img.Height() - 1 - static_cast<int>(s.y);
            // Skips points behind the camera, and those so near the border that the 3 by 3 patch
            // read below could leave the picture.
            if (s.z <= 0 || x < 2 || y < 2 || x >= img.Width() - 2 || y >= img.Height() - 2) continue;
            const engine::Color want = r->SharedMaterial()->GetColor();
            const float sum = want.r + want.g + want.b;

            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const Rgba8 p = img.At(x + dx, y + dy);
                    const float total = static_cast<float>(p.r + p.g + p.b);
                    // A black material has no mix to compare, and in a very dark pixel rounding
                    // distorts the shares. This also keeps both divisions below away from zero.
                    if (sum <= 0 || total < 40) continue;
                    // Compares shares of the total instead of brightness: material (1, 0.5, 0.5)
                    // and pixel (100, 50, 50) both have shares 0.5 and 0.25. Blue needs no test of
                    // its own, as the three shares add up to 1.
                    if (std::fabs(p.r / total - want.r / sum) < 0.06f &&
                        std::fabs(p.g / total - want.g / sum) < 0.06f) {
                        // Stores the material's colour, not the lit pixel's, so the later
                        // distances do not depend on the shading.
                        seen[kind].push_back(want);
                        // Ends both loops, so one renderer adds its colour at most once.
                        dy = dx = 2;
                    }
                }
        }
        // The pickup bursts: particles alive, and drawn in their colour.
        for (engine::ParticleSystem* ps : engine::Object::FindObjectsOfType<engine::ParticleSystem>()) {
            if (!ps->GetSceneObject()->ActiveInHierarchy() || ps->ParticleCount() == 0) continue;
            const engine::Color want = ps->Main().startColor.Evaluate(0);
            const float sum = want.r + want.g + want.b;
            int drawn = 0;
            // Bursts have no single point to look at, so the whole picture is sampled at every
            // second pixel both ways, and five matching samples are asked for.
            for (int y = 0; y < img.Height(); y += 2)
                for (int x = 0; x < img.Width(); x += 2) {
                    const Rgba8 p = img.At(x, y);
                    const float total = static_cast<float>(p.r + p.g + p.b);
                    if (sum > 0 && total > 60 && std::fabs(p.r / total - want.r / sum) < 0.05f &&
                        std::fabs(p.g / total - want.g / sum) < 0.05f &&
                        std::fabs(p.b / total - want.b / sum) < 0.05f)
                        ++drawn;
                }
            if (drawn >= 5) particlesDrawn = true;
        }
        return !seen["saw"].empty() && !seen["blade"].empty() && particlesDrawn &&
               Distinct(seen["hair"]).size() >= 3;
    };
    // Run on until the guillotine, the saw, three pickup colours and a burst are all in sight.
    for (int i = 0; i < 24 && !look(); ++i)
        game.Seconds(0.25f);
    // What the last look found stays in seen and particlesDrawn, which the lambda holds by
    // reference; the checks below read that. The loop allows 24 looks a quarter of a second apart,
    // about 6 s of play.
    game.Release();
    EXPECT_TRUE(particlesDrawn) << "no pickup burst on the picture";
    ASSERT_FALSE(seen["road"].empty());
    ASSERT_FALSE(seen["saw"].empty()) << "no saw drawn in its colour";
    ASSERT_FALSE(seen["blade"].empty()) << "no guillotine blade drawn in its colour";
    const std::vector<engine::Color> hair = Distinct(seen["hair"]);
    EXPECT_GE(hair.size(), 3u) << "the pickups on the picture do not show three hair colours";

    // Every kind apart from the road and from each other.
    const engine::Color road = seen["road"][0];
    // The pickup colours come first, then the saw, then the blade: with three pickup colours,
    // "colour 3" in a failure is the saw and "colour 4" the blade.
    std::vector<engine::Color> kinds = hair;
    kinds.push_back(seen["saw"][0]);
    kinds.push_back(seen["blade"][0]);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_GT(layoutcheck::Distance(kinds[i], road), 0.25f) << "colour " << i << " is lost on the road";
        for (std::size_t j = i + 1; j < kinds.size(); ++j)
            EXPECT_GT(layoutcheck::Distance(kinds[i], kinds[j]), 0.1f) << "colours " << i << " and " << j;
    }
}

// Lets the game's own steering helper move the finger until the marks have been up for half a
// second, then measures each mark on a captured picture.
TEST(GameWindowTest, BetweenTheReverseGatesTheQuestionMarksStandReadableOverTheHead) {
    HR_REQUIRE_DISPLAY();
    // Level 54 turns the steering round between two gates early on.
    GameWindow game(360, 640, {{"level_funnel_v3", "54-43"}});
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    game.Tap({180, 320});
    engine::Vector2 at{180, 400};
    game.Press(at);
    StudioZorvik::PlayerController* player = StudioZorvik::PlayerController::instance;
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->PlayerVisualController, nullptr);
    engine::SceneObject* marks = player->PlayerVisualController->_reverseAreaQuestionMark;
    ASSERT_NE(marks, nullptr);
    // A player's steering takes the runner through the first gate; the marks bob a moment.
    StudioZorvik::SteeringFinger finger;
    finger.Begin(at);
    int shownFor = 0;
    // Counts frames in a row with the marks active and goes back to 0 when they vanish, so a short
    // flicker does not pass. It gives up after 1800 frames, 30 s of play.
    for (int frame = 0; frame < 60 * 30 && shownFor < 30; ++frame) {
        at = finger.Next(at);
        game.MoveTo(at);
        game.Step();
        shownFor = marks->ActiveInHierarchy() ? shownFor + 1 : 0;
    }
    ASSERT_EQ(shownFor, 30) << "the runner never stood between the reverse gates";
    // Captured before the release, as letting go steps the game another frame.
    const PixelImage img = game.Window().Capture();
    game.Release();
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const auto texts = marks->GetComponentsInChildren<engine::TextMesh>(false);
    ASSERT_EQ(texts.size(), 3u);
    for (engine::TextMesh* mark : texts) {
        // The mark's box on the picture, and how much of it is drawn in the mark's colour.
        const engine::Bounds b = mark->GetBounds();
        const engine::Vector3 lo = camera->WorldToScreenPoint(b.min()),
                              hi = camera->WorldToScreenPoint(b.max());
        // Projecting can swap which corner is further left or lower, so the edges are put in
        // order; PixelsIn would find nothing in a reversed box.
        const ScreenBox box{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x),
                            std::max(lo.y, hi.y)};
        EXPECT_GE(box.top - box.bottom, 14.0f) << "a question mark too small to read";
        const engine::Color want = mark->GetColor();
        int inColour = 0;
        // Each match adds 1. The tolerance of 0.2 lets pixels slightly off the mark's exact colour
        // count too.
        for (const Rgba8& p : PixelsIn(img, box))
            inColour += layoutcheck::Distance(ColourOf(p), want) < 0.2f;
        EXPECT_GE(inColour, 12) << "a question mark not drawn in its colour";
    }
}
