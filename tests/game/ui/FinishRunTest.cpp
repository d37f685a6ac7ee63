// A won run on the booted game, played with a finger held down from the tap to the level end: what the
// finish ladder pays, plays and shows for the step the hair reaches.
#include "ScreensFixture.h"

#include "game/framework/FelUtil.h"
#include "game/runner/level/FinishController.h"
#include "game/runner/level/FinishMultiplierIdentity.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

#include <algorithm>

#include <vector>

using namespace StudioZorvik;

namespace {

class FinishRunTest : public uitest::ScreensTest {
protected:
    struct Seen {
        std::vector<int> scores, diamonds;
        bool chestSound = false;
        bool finishParticle = false;
    };

    /// Taps to start, holds the finger still and steps until the level-end screen shows.
    Seen PlayToTheLevelEnd() {
        Seen seen;
        ui()->OnCompletedScoreEvent +=
            ZorvikHandler<int>([&seen](int v) { seen.scores.push_back(v); }, "Score");
        ui()->OnCollectedDiamondEvent +=
            ZorvikHandler<int>([&seen](int v) { seen.diamonds.push_back(v); }, "Diamonds");
        TapScreen();
        driver->Down({360, 900});
        // Until the level-end screen shows, and a moment longer for what the won step plays.
        int after = 20;
        for (int frame = 0; frame < 60 * 90 && after > 0; ++frame) {
            Step();
            if (gm()->ActiveStatus() == GameStatus::GameEndPanel) --after;
            if (gm()->ActiveStatus() != GameStatus::Finish && after == 20) continue;
            for (engine::AudioSource* s : engine::Object::FindObjectsOfType<engine::AudioSource>())
                if (s->GetSceneObject()->Name() == "ChestOpen" && s->IsPlaying()) seen.chestSound = true;
            for (engine::ParticleSystem* p : engine::Object::FindObjectsOfType<engine::ParticleSystem>())
                if (p->GetSceneObject()->Name().starts_with("FinishParticle")) seen.finishParticle = true;
        }
        driver->Up();
        ui()->OnCompletedScoreEvent.Clear();
        ui()->OnCollectedDiamondEvent.Clear();
        return seen;
    }
};

TEST_F(FinishRunTest, AWonStepPaysOnceAndPlaysTheChestSoundWithItsParticle) {
    for (const bool leaderboard : {false, true}) {
        Boot({{"leaderboard_active_v404", leaderboard ? "true" : "false"}});
        const Seen seen = PlayToTheLevelEnd();
        ASSERT_EQ(gm()->ActiveStatus(), GameStatus::GameEndPanel) << leaderboard;
        FinishController* finish = FinishController::instance();
        ASSERT_NE(finish, nullptr);
        ASSERT_NE(finish->lastFinishMultiplier, nullptr) << "the hair reached no step";
        const int step = finish->lastFinishMultiplier->multiplierIndex;
        ASSERT_GT(step, 0) << "the run was not won";
        EXPECT_EQ(seen.scores, std::vector<int>{step}) << leaderboard;
        if (leaderboard) {
            EXPECT_EQ(seen.diamonds, std::vector<int>{finish->GetDiamondByArea(step)});
            EXPECT_EQ(gm()->GameWinMoney(), finish->GetDiamondByArea(step));
        } else {
            EXPECT_TRUE(seen.diamonds.empty());
            EXPECT_EQ(gm()->GameWinMoney(), step);
        }
        EXPECT_TRUE(finish->lastFinishMultiplier->IsLit()) << "the reached step lights up";
        EXPECT_TRUE(seen.chestSound) << "the won step plays the chest sound";
        EXPECT_TRUE(seen.finishParticle) << "the won step plays its particle";
    }
}

TEST_F(FinishRunTest, ANewHighScoreNamesItselfOnTheInWorldLabel) {
    Boot();
    PrefManager::SetHighScore(10);
    int made = 0;
    PlayerController::OnPlayerMadeNewHighScore += ZorvikHandler<>([&made] { ++made; }, "NewHighScore");
    PlayToTheLevelEnd();
    EXPECT_EQ(made, 1);
    ASSERT_EQ(gm()->ActiveStatus(), GameStatus::GameEndPanel);
    FinishController* finish = FinishController::instance();
    ASSERT_NE(finish->lastFinishMultiplier, nullptr);
    ASSERT_GT(finish->lastFinishMultiplier->defaultMultiplier, 10) << "the run did not beat the high score";
    EXPECT_EQ(PrefManager::GetHighScore(), finish->lastFinishMultiplier->defaultMultiplier);
    ObjectManager* registry = ObjectManager::instance();
    ASSERT_TRUE(registry->highScoreCanvas);
    EXPECT_TRUE(registry->highScoreCanvas->ActiveInHierarchy()) << "the label marks the new best step";
    auto labels = registry->highScoreCanvas->GetComponentsInChildren<engine::TextMesh>(true);
    ASSERT_EQ(labels.size(), 1u);
    std::string text = labels.front()->Text();
    std::replace(text.begin(), text.end(), '\n', ' ');
    EXPECT_EQ(text, Felmora::FelUtil::NEW_HIGH_SCORE_TEXT());
}

} // namespace
