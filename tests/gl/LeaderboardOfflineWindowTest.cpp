// The menu's leaderboard button tapped in the window without a connection: the no-connection notice
// slides in (and goes again), and no leaderboard list opens.

#include "GameWindow.h"

#include "game/leaderboard/LeaderboardPopups.h"

#include "engine/core/Object.h"

namespace gametest {
namespace {

TEST(LeaderboardOfflineWindowTest, TheMenuButtonOfflineShowsTheNoConnectionNotice) {
    HR_REQUIRE_DISPLAY();
    // Nothing answers on the discard port of this machine: the connection check fails at once.
    GameWindow game(360, 640, {{"leaderboard_active_v404", "true"}, {"leaderboard_active_VQM_v2", "true"}},
                    R"({"hosts": {"connectivity_probe": "http://127.0.0.1:9/"}})");
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    std::optional<ScreenBox> button = game.BoxOf("MainPanel/RightPanel/LeaderboardEntry");
    ASSERT_TRUE(button) << "the leaderboard button is not on the menu";
    auto notices =
        engine::Object::FindObjectsOfType<StudioZorvik::LeaderboardNoInternetConnectionPopupPanel>(true);
    ASSERT_FALSE(notices.empty());
    StudioZorvik::LeaderboardNoInternetConnectionPopupPanel* notice = notices.front();
    ASSERT_FALSE(notice->GetSceneObject()->ActiveSelf());

    game.Tap(button->Center());
    bool shown = false;
    for (int i = 0; i < 60 * 12 && !shown; ++i) {
        game.Step();
        shown = notice->GetSceneObject()->ActiveInHierarchy();
    }
    EXPECT_TRUE(shown) << "the tap on the leaderboard button offline showed no notice";
    EXPECT_NE(GameWindow::Status(), StudioZorvik::GameStatus::InGame) << "the tap started the run instead";
    game.Seconds(2.0f);
    EXPECT_FALSE(notice->GetSceneObject()->ActiveInHierarchy()) << "the notice stays";
}

} // namespace
} // namespace gametest
