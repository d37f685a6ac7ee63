// Several games in one process, each taking the level-end step from the menu into a level with a
// rail: the games' teardowns must leave nothing behind that the next game trips over.

#include "BootFixture.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/runner/level/LevelController.h"
#include "game/runner/level/RailsController.h"
#include "game/ui/UIManager.h"

#include "engine/core/Object.h"

namespace coretest {
namespace {

using namespace StudioZorvik;

class LevelEndRepeatTest : public BootedGame {};

TEST_F(LevelEndRepeatTest, AResultRaisedAtTheMenuThenTheLevelEndStepBuildsTheNextLevelGameAfterGame) {
    for (int game = 0; game < 4; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        Boot();
        UIManager* ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        PrefManager::SetLevel(16); // the next level, 17, hangs the runner from a rail
        // Level ends two frames apart: each build starts while the last one's placing is still due.
        for (int step = 0; step < 4; ++step) {
            GameManager::OnGameResultDetermined.Invoke(step % 2 == 0);
            UIManager::Raise(ui->OnCallAfterMoneyFly, true);
            Step(2);
        }
        StepSeconds(1.5f);
        EXPECT_EQ(GameManager::instance()->ActiveStatus(), GameStatus::MainPanel);
        EXPECT_EQ(PrefManager::GetLevel(), 20);
        EXPECT_FALSE(engine::Object::FindObjectsOfType<RailsController>(true).empty())
            << "level 17 placed its rail";
        boot.reset();
    }
}

} // namespace
} // namespace coretest
