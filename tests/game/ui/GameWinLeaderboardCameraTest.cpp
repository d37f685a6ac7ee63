// The leaderboard win view covers the screen: the run's camera is off while it shows and back on
// when the player leaves it for the next level.
#include "ScreensFixture.h"

#include "game/core/records/LeaderboardLocalData.h"
#include "game/leaderboard/GameWinLeaderboardController.h"
#include "game/leaderboard/LeaderboardPanelController.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

using namespace StudioZorvik;

namespace {

class GameWinLeaderboardCameraTest : public uitest::ScreensTest {
protected:
    // These leaderboard values are static and outlive a test, so they are set back here, or the
    // next test could start with this one's timer and data.
    void TearDown() override {
        LeaderboardLocalData::currentLbData.reset();
        LeaderboardPanelController::ShowOnLevelEnd = false;
        LeaderboardPanelController::TimeRemaining = 0.0;
        LeaderboardPanelController::TimerIsRunning = false;
    }
};

TEST_F(GameWinLeaderboardCameraTest, TheRunCameraIsOffWhileTheLeaderboardWinViewShowsAndOnAfter) {
    Boot({{"leaderboard_active_v404", "true"}});
    // Taken before the win, because Camera::Main() returns null while this camera is off.
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);

    // The win is raised by its event with made up money and hair length, without playing a level.
    gm()->GameWinMoney(40);
    gm()->GameHairLength = 12;
    ui()->OnGameEnd.Invoke(GameResult::Win, 0.0f);
    Step();
    GameWinPanel* panel = end()->WinPanel();
    ASSERT_EQ(panel->_winPanelType, GameWinPanel::WinPanelType::Leaderboard);
    ASSERT_TRUE(Shown(panel));
    auto* controller = panel->GetSceneObject()->GetComponent<GameWinLeaderboardController>();
    ASSERT_NE(controller, nullptr) << "placed on the leaderboard win view";
    // The controller has to keep the camera itself, since Main() cannot find it again once it is
    // disabled.
    EXPECT_EQ(controller->GameplayCamera(), camera);
    EXPECT_FALSE(camera->Enabled());
    EXPECT_EQ(engine::Camera::Main(), nullptr);

    // Get shows only after a wait, so it is pressed two seconds later.
    StepSeconds(2.0f);
    ASSERT_TRUE(Shown(panel->_getButton));
    panel->_getButton->Press();
    StepSeconds(4.0f);
    EXPECT_FALSE(Shown(panel));
    EXPECT_TRUE(camera->Enabled());
    EXPECT_EQ(engine::Camera::Main(), camera);
}

} // namespace
