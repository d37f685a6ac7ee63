// Several games in one process, each taking the level-end step from the menu into a level with a
// rail: a game's teardown must leave no handler on the game manager's static events, or the next
// game's level end calls into a freed object (and corrupts the heap it now belongs to).

#include "BootFixture.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/runner/level/FinishController.h"
#include "game/story/IdleAreaController.h"
#include "game/ui/UIManager.h"

#include "engine/core/Object.h"

namespace coretest {
namespace {

using namespace StudioZorvik;
using IdleStory::IdleAreaController;

class LevelEndRepeatTest : public BootedGame {};

TEST_F(LevelEndRepeatTest, AResultRaisedAtTheMenuThenTheLevelEndStepBuildsTheNextLevelGameAfterGame) {
    const std::size_t resultHandlers = GameManager::OnGameResultDetermined.Count();
    for (int game = 0; game < 3; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        Boot();
        UIManager* ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        // The story area set up once more (after its story data changed, say) still listens once.
        ASSERT_NE(IdleAreaController::Instance(), nullptr);
        const std::size_t listening = GameManager::OnGameResultDetermined.Count();
        IdleAreaController::Instance()->Initialize();
        EXPECT_EQ(GameManager::OnGameResultDetermined.Count(), listening);

        PrefManager::SetLevel(16);
        // Level ends two frames apart: each build starts while the last one's placing is still due.
        for (int step = 0; step < 4; ++step) {
            GameManager::OnGameResultDetermined.Invoke(step % 2 == 0);
            UIManager::Raise(ui->OnCallAfterMoneyFly, true);
            Step(2);
        }
        StepSeconds(1.5f);
        EXPECT_EQ(GameManager::instance()->ActiveStatus(), GameStatus::MainPanel);
        EXPECT_EQ(PrefManager::GetLevel(), 20);
        EXPECT_EQ(engine::Object::FindObjectsOfType<FinishController>().size(), 1u)
            << "the level built last placed its finish, the ones before took theirs away";
        boot.reset();
        EXPECT_EQ(GameManager::OnGameResultDetermined.Count(), resultHandlers)
            << "the game left a handler behind";
    }
}

} // namespace
} // namespace coretest
