// A bonus level entered from the menu in the window, as a player does: the list's PLAY, its ad, and the
// run of the bonus level's own layout, with the list gone and the level's title on one line.

#include "GameWindow.h"
#include "LayoutCheck.h"

#include "game/core/PrefManager.h"
#include "game/runner/level/LevelController.h"
#include "game/ui/PopupPanelController.h"

#include "engine/gl/TextRasterizer.h"
#include "engine/ui/Text.h"

namespace gametest {
namespace {

TEST(BonusLevelWindowTest, PlayOnTheListRunsTheBonusLevelWithTheListGone) {
    HR_REQUIRE_DISPLAY();
    GameWindow game(720, 1280, {{"bonus_level_active", "true"}, {"bonus_level_start_level", "1"}});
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
    for (const std::string& p :
         layoutcheck::Check("bonus level run", game.Boot().Engine(), game.Window(), fonts))
        ADD_FAILURE() << p;
    engine::SceneObject* title = game.Find("MainPanel/LevelText");
    ASSERT_NE(title, nullptr);
    auto* text = title->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    engine::gl::TextStyle style;
    style.pixelSize = 40;
    EXPECT_EQ(
        fonts.BreakLines(text->GetText(), style, static_cast<int>(BoxOf(title->GetTransform())->Width()))
            .size(),
        1u)
        << text->GetText() << " wraps in its box";
}

} // namespace
} // namespace gametest
