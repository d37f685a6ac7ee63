// The real game played offscreen the way `hairrunner --screenshot` does: booted, tapped to start and
// steered for a few seconds, the last frame read back from the PNG it wrote. What is expected where is
// read from the running scene (camera, HUD rectangles), so the checks follow the layout.

#include "GlTestSupport.h"

#include "GamePlay.h"

#include "game/character/ModelInfo.h"
#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/HairController.h"
#include "game/runner/player/PlayerController.h"
#include "game/ui/LevelBarController.h"
#include "game/ui/UIManager.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/gl/Png.h"
#include "engine/input/InputDriver.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <array>
#include <map>
#include <tuple>

using namespace StudioZorvik;
using engine::gl::PixelImage;
using engine::gl::Rgba8;
using engine::gl::testing::Near;

namespace {

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0; // image pixels, rows from the top
    bool valid = false;
};

/// The rectangle's corners on screen, as rows from the top of an image of `height` rows.
ScreenRect OnScreen(const engine::RectTransform* rect, int height) {
    ScreenRect out;
    std::array<engine::Vector2, 4> c;
    if (rect == nullptr || !rect->GetScreenCorners(c)) return out;
    out.left = static_cast<int>(c[0].x);
    out.right = static_cast<int>(c[2].x);
    out.top = height - 1 - static_cast<int>(c[2].y);
    out.bottom = height - 1 - static_cast<int>(c[0].y);
    out.valid = out.right > out.left && out.bottom > out.top;
    return out;
}

int CountNear(const PixelImage& img, const ScreenRect& r, engine::Color colour, int tolerance = 24) {
    const Rgba8 want = Rgba8::From(colour);
    int n = 0;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) {
            const Rgba8 p = img.At(x, y);
            if (std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
                std::abs(p.b - want.b) <= tolerance)
                ++n;
        }
    return n;
}

/// A point of the world on the picture and the base colour of what is drawn there.
struct Spot {
    int x = -1, y = -1;
    engine::Color colour;
    bool valid = false;
};

Spot SpotOf(engine::Vector3 world, const engine::Renderer* renderer, int height) {
    Spot spot;
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr || renderer == nullptr || !renderer->SharedMaterial()) return spot;
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    if (screen.z <= 0) return spot;
    spot.x = static_cast<int>(screen.x);
    spot.y = height - 1 - static_cast<int>(screen.y);
    spot.colour = renderer->SharedMaterial()->GetColor();
    spot.valid = true;
    return spot;
}

/// Some pixel around the spot shows its colour under the light: the same mix of red, green and blue
/// (lighting scales all three), not too dark.
bool ShowsColour(const PixelImage& img, const Spot& spot, int radius = 4) {
    const float sum = spot.colour.r + spot.colour.g + spot.colour.b;
    if (sum <= 0) return false;
    const float wr = spot.colour.r / sum, wg = spot.colour.g / sum;
    for (int y = spot.y - radius; y <= spot.y + radius; ++y)
        for (int x = spot.x - radius; x <= spot.x + radius; ++x) {
            if (x < 0 || y < 0 || x >= img.Width() || y >= img.Height()) continue;
            const Rgba8 p = img.At(x, y);
            const float total = static_cast<float>(p.r + p.g + p.b);
            if (total < 60) continue;
            if (std::abs(p.r / total - wr) < 0.06f && std::abs(p.g / total - wg) < 0.06f) return true;
        }
    return false;
}

struct Expected {
    Spot road, body, hair;
    engine::Color background;
    bool skybox = false;
    ScreenRect levelBarTrack;
    engine::Color levelBarColour;
    bool levelBarPlain = false; // no sprite: a rectangle in its colour
    ScreenRect levelText;
    engine::Color levelTextColour;
    GameStatus status = GameStatus::MainPanel;
};

} // namespace

TEST(GameScreenshotTest, ScriptedPlayDrawsTheRunningGameWithItsHud) {
    HR_REQUIRE_DISPLAY();
    engine::Log::SetStderr(false);
    testsupport::TempFolder data;
    BootOptions boot;
    boot.dataDir = data.Path() + "/user";
    boot.seed = 7;
    engine::gl::WindowOptions window;
    window.width = 360;
    window.height = 640;
    window.vsync = false;
    const std::string file = data.Path() + "/shot.png";

    Expected e;
    ScreenshotResult shot = PlayToPng(boot, 300, file, window, [&](GameBoot&) {
        if (engine::Camera* camera = engine::Camera::Main()) e.background = camera->BackgroundColor();
        // The track beside the runner, its legs (its back is under the hair), and a grown bone of its
        // longest strand.
        if (PlayerController* player = PlayerController::instance) {
            const engine::Vector3 at = player->GetTransform()->Position();
            for (engine::MeshRenderer* r : engine::Object::FindObjectsOfType<engine::MeshRenderer>()) {
                engine::SceneObject* o = r->GetSceneObject();
                if (!o->ActiveInHierarchy()) continue;
                if (o->Name() == "Surface" && !e.road.valid) {
                    const engine::Bounds b = r->GetBounds();
                    const engine::Vector3 ahead(at.x + (at.x > b.center.x ? -1.2f : 1.2f), b.max().y,
                                                at.z - 1.0f);
                    if (b.Contains({ahead.x, b.center.y, ahead.z})) e.road = SpotOf(ahead, r, window.height);
                }
                if (o->Name() == "LegL" && o->GetTransform()->IsChildOf(player->GetTransform()))
                    e.body = SpotOf(o->GetTransform()->Position(), r, window.height);
            }
            if (HairBaseController* hair = player->GetHairBaseController()) {
                HairController* strand = hair->GetLongestHairController();
                const auto& bones = strand ? strand->bones : std::vector<engine::Ref<engine::SceneObject>>{};
                int shown = 0;
                while (shown + 1 < static_cast<int>(bones.size()) && bones[shown + 1] &&
                       bones[shown + 1]->ActiveInHierarchy())
                    ++shown;
                if (shown >= 2 && strand->MyRenderer())
                    e.hair = SpotOf(bones[shown / 2 + 1]->GetTransform()->Position(), strand->MyRenderer(),
                                    window.height);
            }
        }
        if (auto* render = engine::RenderSystem::Current()) e.skybox = render->Settings().skybox != nullptr;
        if (auto* bar = engine::Object::FindObjectOfType<LevelBarController>()) {
            engine::Transform* track = bar->GetSceneObject()->GetTransform()->Find("Track");
            if (auto* image = track ? track->GetSceneObject()->GetComponent<engine::Image>() : nullptr) {
                e.levelBarTrack = OnScreen(dynamic_cast<engine::RectTransform*>(track), window.height);
                e.levelBarColour = image->GetColor();
                e.levelBarPlain = image->Sprite().empty();
            }
        }
        if (UIManager* ui = UIManager::Instance()) {
            engine::Transform* root = ui->GetSceneObject()->GetTransform();
            engine::Transform* level = root->Find("MainPanel/LevelText");
            if (auto* text = level ? level->GetSceneObject()->GetComponent<engine::Text>() : nullptr) {
                e.levelText = OnScreen(dynamic_cast<engine::RectTransform*>(level), window.height);
                e.levelTextColour = text->GetColor();
            }
        }
    });
    ASSERT_TRUE(shot.ok) << shot.error;
    EXPECT_TRUE(shot.started) << "the scripted tap did not start the run";
    EXPECT_EQ(shot.status, GameStatus::InGame);

    PixelImage img;
    ASSERT_TRUE(engine::gl::Png::Read(file, img));
    ASSERT_EQ(img.Width(), window.width);
    ASSERT_EQ(img.Height(), window.height);

    // Not blank: more than a couple of colours, none covering nearly all of it.
    std::map<std::tuple<int, int, int>, int> colours;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            const Rgba8 p = img.At(x, y);
            ++colours[{p.r / 16, p.g / 16, p.b / 16}];
        }
    int most = 0;
    for (const auto& [colour, count] : colours)
        most = std::max(most, count);
    EXPECT_GE(colours.size(), 4u);
    EXPECT_LT(most, img.Width() * img.Height() * 95 / 100);

    // The sky: the camera's background at the left edge under the HUD.
    if (!e.skybox) {
        EXPECT_TRUE(Near(img, 2, window.height / 5, e.background));
    }

    // The track, the runner and its hair, each in its own colour.
    ASSERT_TRUE(e.road.valid) << "no road ahead of the runner";
    EXPECT_TRUE(ShowsColour(img, e.road)) << "road at " << e.road.x << "," << e.road.y;
    ASSERT_TRUE(e.body.valid) << "no runner";
    EXPECT_TRUE(ShowsColour(img, e.body)) << "legs at " << e.body.x << "," << e.body.y;
    ASSERT_TRUE(e.hair.valid) << "the hair has not grown";
    EXPECT_TRUE(ShowsColour(img, e.hair, 6)) << "hair at " << e.hair.x << "," << e.hair.y;

    // The HUD: the level bar shows in the run, in its colour, and the level text has its glyphs.
    ASSERT_TRUE(e.levelBarTrack.valid) << "no level bar on screen";
    const int barX = (e.levelBarTrack.left + e.levelBarTrack.right) / 2;
    const int barY = (e.levelBarTrack.top + e.levelBarTrack.bottom) / 2;
    EXPECT_FALSE(Near(img, barX, barY, e.background));
    if (e.levelBarPlain) {
        EXPECT_TRUE(Near(img, barX, barY, e.levelBarColour));
    }
    ASSERT_TRUE(e.levelText.valid) << "no level text on screen";
    EXPECT_GT(CountNear(img, e.levelText, e.levelTextColour), 20);
}

// A player with a mouse: the scripted finger goes through the level-end screens by tapping their
// buttons where they are drawn, so level follows level as it would under a person's hand.
TEST(GameScreenshotTest, TheFingerPlaysLevelAfterLevelThroughTheDrawnScreens) {
    HR_REQUIRE_DISPLAY();
    engine::Log::SetStderr(false);
    testsupport::TempFolder data;
    BootOptions options;
    options.dataDir = data.Path() + "/user";
    options.seed = 3;
    GameBoot boot(options);
    ASSERT_TRUE(boot.Start());
    engine::gl::WindowOptions window;
    window.width = 180;
    window.height = 320;
    window.vsync = false;
    window.audio = false;
    ScriptedPlay play(boot);
    int moneyBefore = -1;
    auto finger = [&](int frame, engine::InputSystem& input) {
        if (moneyBefore < 0 && boot.AtMainPanel()) moneyBefore = PrefManager::GetMoney();
        if (play.LevelsDone() < 2) play(frame, input);
    };
    ASSERT_TRUE(engine::gl::RenderToPng(boot.Engine(), 2400, data.Path() + "/last.png", finger, window));
    EXPECT_EQ(play.LevelsDone(), 2) << "status " << static_cast<int>(GameManager::instance()->ActiveStatus())
                                    << " level " << PrefManager::GetLevel();
    EXPECT_GE(PrefManager::GetLevel(), 2) << "a level won on the way (the swaying finger may lose one)";
    EXPECT_GT(PrefManager::GetMoney(), moneyBefore);
}
