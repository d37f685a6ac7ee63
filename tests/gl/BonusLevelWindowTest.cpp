// A bonus level entered from the menu in the window, as a player does: the list's PLAY, its ad, and the
// run of the bonus level's own layout, with the list gone and the level's title on one line.

#include "GameWindow.h"
#include "LayoutCheck.h"

#include "game/core/PrefManager.h"
#include "game/runner/level/LevelController.h"
#include "game/ui/PopupPanelController.h"

#include "engine/gl/Png.h"
#include "engine/gl/TextRasterizer.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdlib>

namespace gametest {
namespace {

struct BonusCase {
    const char* name;
    bool everyFeature;
    int width, height;
};

void PrintTo(const BonusCase& c, std::ostream* os) {
    *os << c.name;
}

class BonusLevelWindowTest : public ::testing::TestWithParam<BonusCase> {};

TEST_P(BonusLevelWindowTest, PlayOnTheListRunsTheBonusLevelWithTheListGone) {
    HR_REQUIRE_DISPLAY();
    const BonusCase c = GetParam();
    std::map<std::string, std::string> remote =
        c.everyFeature ? EveryFeatureOn()
                       : std::map<std::string, std::string>{{"bonus_level_active", "true"},
                                                            {"bonus_level_start_level", "1"}};
    GameWindow game(c.width, c.height, remote);
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    std::optional<ScreenBox> entry = game.BoxOf("MainPanel/RightPanel/BonusEntry");
    ASSERT_TRUE(entry);
    game.Tap(entry->Center());
    game.Seconds(1.5f);
    PopupPanelController* popups = UIManager::Instance()->_popupPanelController;
    ASSERT_NE(popups->ActivePopup(), nullptr) << "the list did not open";
    // The menu asks for the list again by itself while it is open (its forced opening): that request
    // waits behind the open list.
    UIManager::Instance()->ShowPopup("BonusLevelPopupPanel", UI::OpenType::forced_open);
    engine::SceneObject* content = game.Find("Popups/BonusLevelPopupPanel/List/Viewport/Content");
    ASSERT_TRUE(content != nullptr && content->GetTransform()->ChildCount() > 0);
    std::optional<ScreenBox> play = BoxOf(content->GetTransform()->GetChild(0)->Find("PlayButton"));
    ASSERT_TRUE(play);
    game.Tap(play->Center());
    game.Seconds(5.0f); // the ad, then the build
    EXPECT_EQ(popups->ActivePopup(), nullptr) << "a list is still open over the started level";
    EXPECT_EQ(GameWindow::Status(), GameStatus::InGame);
    ASSERT_NE(LevelController::instance(), nullptr);
    EXPECT_EQ(LevelController::instance()->LevelID(), 6001) << "the first row's own level is built";
    engine::gl::TextRasterizer fonts(engine::gl::WindowOptions{}.fontPath);
    ASSERT_TRUE(fonts.Ok());
    // The run's HUD of a bonus level, as it stands once the level's title has settled.
    for (const std::string& p : layoutcheck::Check(std::string(c.name) + " bonus level run",
                                                   game.Boot().Engine(), game.Window(), fonts))
        ADD_FAILURE() << p;
    if (const char* keep = std::getenv("HR_KEEP_SHOTS"))
        engine::gl::Png::Write(std::string(keep) + "/bonus_level_" + c.name + ".png",
                               game.Window().Capture());
    engine::SceneObject* title = game.Find("MainPanel/LevelText");
    ASSERT_NE(title, nullptr);
    auto* text = title->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    engine::gl::TextStyle style;
    // The title's size on this window: the canvas scales with the window's height.
    style.pixelSize = static_cast<int>(std::lround(text->ResolvedFontSize() * c.height / 1280.0f));
    EXPECT_EQ(
        fonts.BreakLines(text->GetText(), style, static_cast<int>(BoxOf(title->GetTransform())->Width()))
            .size(),
        1u)
        << text->GetText() << " wraps in its box";

    // At the finish the diamonds show again beside the title.
    GameManager::instance()->ActiveStatus(GameStatus::Finish);
    game.Seconds(1.0f);
    for (const std::string& p : layoutcheck::Check(std::string(c.name) + " bonus level finish",
                                                   game.Boot().Engine(), game.Window(), fonts))
        ADD_FAILURE() << p;
    if (const char* keep = std::getenv("HR_KEEP_SHOTS"))
        engine::gl::Png::Write(std::string(keep) + "/bonus_finish_" + c.name + ".png",
                               game.Window().Capture());
}

// Only the bonus feature on, and every feature on (the menu's counters and entries all there), at the
// phone's size and the small one.
INSTANTIATE_TEST_SUITE_P(Features, BonusLevelWindowTest,
                         ::testing::Values(BonusCase{"BonusOnly", false, 720, 1280},
                                           BonusCase{"EveryFeature", true, 720, 1280},
                                           BonusCase{"EveryFeatureSmall", true, 540, 960}),
                         [](const ::testing::TestParamInfo<BonusCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace gametest
