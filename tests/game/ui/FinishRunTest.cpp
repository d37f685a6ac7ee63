// A won run on the booted game, played with a finger held down from the tap to the level end: what the
// finish ladder pays, plays and shows for the step the hair reaches.
#include "ScreensFixture.h"

#include "game/framework/FelUtil.h"
#include "game/runner/level/FinishController.h"
#include "game/runner/level/FinishMultiplierIdentity.h"
#include "game/runner/level/FinishMultiplierIdentityData.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/HairController.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

#include <algorithm>

#include <vector>

using namespace StudioZorvik;

namespace {

// Plays a whole level on the booted game and hands back what was paid, heard and seen on the way,
// because those moments may be over by the time a test can look.
class FinishRunTest : public uitest::ScreensTest {
protected:
    // The lists keep each event in order, so a step paid twice shows as two entries. The flags
    // stay true once set, since a sound or particle may have ended before the run does.
    struct Seen {
        std::vector<int> scores, diamonds;
        bool chestSound = false;
        bool finishParticle = false;
    };

    /// Taps to start, holds the finger still and steps until the level-end screen shows.
    Seen PlayToTheLevelEnd() {
        Seen seen;
        // Both handlers write into the local seen, so they are attached before the tap and have to
        // be gone before it is returned.
        ui()->OnCompletedScoreEvent +=
            ZorvikHandler<int>([&seen](int v) { seen.scores.push_back(v); }, "Score");
        ui()->OnCollectedDiamondEvent +=
            ZorvikHandler<int>([&seen](int v) { seen.diamonds.push_back(v); }, "Diamonds");
        TapScreen();
        driver->Down({360, 900});
        // Until the level-end screen shows, and a moment longer for what the won step plays.
        int after = 20;
        // At 60 steps a second the limit is 90 seconds. The countdown of 20 starts with the
        // level-end screen; a run that never gets there ends at the limit, and the caller's check
        // of the status fails.
        for (int frame = 0; frame < 60 * 90 && after > 0; ++frame) {
            Step();
            if (gm()->ActiveStatus() == GameStatus::GameEndPanel) --after;
            // Skips the scene searches until the finish begins. Once the countdown has started
            // they go on whatever the status.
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
    // With the leaderboard off a win pays the step's index as money; with it on it pays the
    // diamonds for that step and reports them in a second event. The score event carries the step
    // in both.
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

TEST_F(FinishRunTest, TheFinishReadsTheRunnerOnTheLedgeTheHairDownTheLitStepsEveryLabelAndTheRunnerInView) {
    for (const bool leaderboard : {false, true}) {
        Boot({{"leaderboard_active_v404", leaderboard ? "true" : "false"}});
        PrefManager::SetHighScore(20); // the high-score step keeps its number beside the marker
        PlayToTheLevelEnd();
        ASSERT_EQ(gm()->ActiveStatus(), GameStatus::GameEndPanel) << leaderboard;
        FinishController* finish = FinishController::instance();
        ASSERT_NE(finish->lastFinishMultiplier, nullptr);
        PlayerController* runner = PlayerController::instance;
        const engine::Vector3 feet = runner->GetTransform()->Position();
        EXPECT_NEAR(feet.y, finish->GetTransform()->Position().y, 0.05f)
            << "the runner stands level with the road's end, not up in the sky";

        const std::vector<FinishMultiplierIdentity*>& steps = finish->FinishMultiplierIdentities();
        // The search must succeed before the loop below, which runs up to and including the
        // reached step; with end() it would read past the list.
        const auto reached = std::find(steps.begin(), steps.end(), finish->lastFinishMultiplier);
        ASSERT_NE(reached, steps.end());
        for (auto it = steps.begin(); it <= reached; ++it)
            EXPECT_TRUE((*it)->IsLit()) << "step " << (*it)->multiplierIndex << " the hair passed is dark";
        // Labels are read on the first 80 steps, lit or not, including those the hair did not
        // reach.
        for (std::size_t i = 0; i < 80; ++i) {
            FinishMultiplierIdentityData* look = steps[i]->ActiveVisual();
            ASSERT_TRUE(look && look->MyTextMesh);
            EXPECT_FALSE(look->MyTextMesh->Text().empty()) << "step " << i << " has a blank label";
            // A diamond amount is measured only where it is active, so a step that hides it does
            // not fail.
            if (look->DiamondText && look->DiamondText->GetSceneObject()->ActiveInHierarchy()) {
                EXPECT_LT(look->DiamondText->GetTransform()->LossyScale().y, 0.5f)
                    << "a diamond amount drawn as tall as the wall";
            }
        }

        // The hair runs from the head straight down the runner's back, in front of the steps.
        HairController* strand = runner->GetHairBaseController()->GetLongestHairController();
        ASSERT_NE(strand, nullptr);
        const int shown = strand->GetLastBoneIndex().lastBoneIndex;
        // The strand must reach beyond its laid out bones, or the loop below would have at most
        // one bone to check.
        ASSERT_GT(shown, HairBaseController::LaidOutBones);
        // A bone pointing straight down has a right axis with y = -1; the bound of -0.95 allows a
        // tilt of about 18 degrees.
        for (int i = HairBaseController::LaidOutBones; i <= shown; ++i)
            EXPECT_LT(strand->bones[static_cast<std::size_t>(i)]->GetTransform()->Right().y, -0.95f)
                << "bone " << i << " does not hang down the steps";
        // Its end lies on the last step it lit (the steps are 0.312 apart), neither short of it nor past it.
        const float end = strand->bones[static_cast<std::size_t>(shown) + 1]->GetTransform()->Position().y;
        const float reachedAt = finish->lastFinishMultiplier->GetTransform()->Position().y;
        // The end is taken from the bone after the last shown one. One step of 0.312 fits within
        // 0.35, two steps of 0.624 do not, so the end may be at most about one step off.
        EXPECT_NEAR(end, reachedAt, 0.35f) << "the hair's end and the last lit step, hair " << shown;

        // The result camera shows the runner from her feet to the top of her head.
        ASSERT_NE(CameraMovement::instance(), nullptr);
        auto* camera = CameraMovement::instance()->GetComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        for (float up : {0.0f, 2.0f}) {
            const engine::Vector3 p = camera->WorldToScreenPoint(feet + engine::Vector3(0, up, 0));
            // A positive z means the point lies in front of the camera; without this a point
            // behind it could still land within the screen's height.
            EXPECT_GT(p.z, 0) << leaderboard;
            EXPECT_GE(p.y, 0) << "cropped at " << up << " above the feet";
            EXPECT_LE(p.y, static_cast<float>(camera->PixelHeight())) << "cropped at " << up;
        }
    }
}

TEST_F(FinishRunTest, ANewHighScoreNamesItselfOnTheInWorldLabel) {
    Boot();
    // Ten is low enough for this run to beat. The check of the reached step below proves that it
    // did, so the stored score cannot pass by simply staying at 10.
    PrefManager::SetHighScore(10);
    int made = 0;
    PlayerController::OnPlayerMadeNewHighScore += ZorvikHandler<>([&made] { ++made; }, "NewHighScore");
    PlayToTheLevelEnd();
    EXPECT_EQ(made, 1);
    ASSERT_EQ(gm()->ActiveStatus(), GameStatus::GameEndPanel);
    FinishController* finish = FinishController::instance();
    ASSERT_NE(finish->lastFinishMultiplier, nullptr);
    ASSERT_GT(finish->lastFinishMultiplier->defaultMultiplier, 10) << "the run did not beat the high score";
    // The high score stores the step's defaultMultiplier, while the payout is counted in
    // multiplierIndex.
    EXPECT_EQ(PrefManager::GetHighScore(), finish->lastFinishMultiplier->defaultMultiplier);
    ObjectManager* registry = ObjectManager::instance();
    ASSERT_TRUE(registry->highScoreCanvas);
    EXPECT_TRUE(registry->highScoreCanvas->ActiveInHierarchy()) << "the label marks the new best step";
    auto labels = registry->highScoreCanvas->GetComponentsInChildren<engine::TextMesh>(true);
    ASSERT_EQ(labels.size(), 1u);
    std::string text = labels.front()->Text();
    // The label may break its text over several lines, so line breaks become spaces before the
    // comparison.
    std::replace(text.begin(), text.end(), '\n', ' ');
    EXPECT_EQ(text, Felmora::FelUtil::NEW_HIGH_SCORE_TEXT());
}

} // namespace
