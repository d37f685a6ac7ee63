// The headless level check: plays shipped levels one after another with a finger on the screen (held
// still on the levels that teach, slid by the steering finger on those with obstacles on the runner's
// line) and reports, per level, whether the finish was reached, the ladder step and the hair length.
// CI plays a sample; HR_LEVEL_CHECK_ALL=1 plays every shipped level with the steering finger.

#include "LevelTestSupport.h"

#include "game/framework/FelUtil.h"
#include "game/runner/level/FinishController.h"
#include "game/runner/level/FinishMultiplierIdentity.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerGameEndController.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/runner/player/PlayerSecondChanceController.h"
#include "game/runner/player/PlayerTriggerController.h"
#include "game/ui/SteeringFinger.h"

#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace leveltest {
namespace {

struct LevelCheckResult {
    int levelId = 0;
    bool finishReached = false;
    int ladderStep = -1; // -1: no step counted
    int hairLength = 0;
    int frames = 0;
    GameResult result = GameResult::Undefined;
    std::string cause; // what ended the run, when something did
    float z = 0;       // where the runner was when the run ended
};

class LevelCheckTest : public LevelTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kMostFrames = 60 * 90;
    static constexpr float RunnerMass = 250;

    void SetUp() override {
        LevelTest::SetUp();
        engine_->System<engine::PhysicsSystem>();
        MakeScene(true);
        RunnerLinks::OnGameEnd = [this](GameResult r, float) { result_ = r; };
        engine::SceneObject* player = engine::SceneObject::Create("Player");
        player->SetTag(Felmora::FelUtil::PLAYER);
        auto* body = player->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        // The swing's throw (a push of 200000 forward) is sized for a runner of this weight.
        body->SetMass(RunnerMass);
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        auto* capsule = player->AddComponent<engine::CapsuleCollider>();
        capsule->SetCenter({0, 1.05f, 0}); // standing on the road, feet at the player's origin
        capsule->SetRadius(0.4f);
        player->AddComponent<PlayerTriggerController>();
        player->AddComponent<PlayerMovementController>();
        player->AddComponent<PlayerGameEndController>();
        player->AddComponent<PlayerSecondChanceController>();
        player->AddComponent<PlayerController>();
        input_ = std::make_unique<engine::InputDriver>(*engine_, kFrame);
        Start();
    }
    void TearDown() override {
        input_.reset();
        LevelTest::TearDown();
    }

    /// Builds the level, lets it set up, taps to start and holds the finger until the run ends, still
    /// or slid by the steering finger.
    LevelCheckResult Play(int levelId, bool steer) {
        LevelCheckResult r;
        r.levelId = levelId;
        result_ = GameResult::Undefined;
        builder->CreateLevel(levelId);
        input_->Step(40); // the set-up after the build
        game->ActiveStatus(GameStatus::InGame);
        input_->Step();
        engine::Vector2 finger(200, 400);
        input_->Down(finger);
        SteeringFinger steering;
        steering.Begin(finger);
        while (r.frames < kMostFrames && game->ActiveStatus() != GameStatus::Finish &&
               result_ == GameResult::Undefined) {
            if (steer) finger = steering.Next(finger);
            input_->Move(finger);
            ++r.frames;
        }
        input_->Up();
        r.result = result_;
        if (PlayerController* player = PlayerController::instance) {
            r.z = player->GetTransform()->Position().z;
            if (engine::SceneObject* cause = player->deathReasonObject.Get()) r.cause = cause->Name();
        }
        r.finishReached = game->ActiveStatus() == GameStatus::Finish && result_ == GameResult::Undefined;
        input_->Step(60 * 12); // the finish sequence and the result wait
        if (FinishController* finish = builder->Finish(); finish && finish->lastFinishMultiplier)
            r.ladderStep = finish->lastFinishMultiplier->multiplierIndex;
        r.hairLength = game->GameHairLength;
        game->ActiveStatus(GameStatus::MainPanel);
        return r;
    }

    static void Report(const LevelCheckResult& r, bool steer) {
        std::cout << "level " << r.levelId << (steer ? " (steered)" : " (held still)") << ": finish "
                  << (r.finishReached ? "reached" : "NOT reached") << ", ladder step "
                  << (r.ladderStep < 0 ? std::string("none") : std::to_string(r.ladderStep))
                  << ", hair length " << r.hairLength << ", " << r.frames << " frames";
        if (!r.finishReached)
            std::cout << ", ended with result " << static_cast<int>(r.result) << " at z " << r.z
                      << (r.cause.empty() ? std::string() : " by " + r.cause);
        std::cout << "\n";
    }

    std::unique_ptr<engine::InputDriver> input_;
    GameResult result_ = GameResult::Undefined;
};

TEST_F(LevelCheckTest, ShippedLevelsArePlayedThroughOneAfterAnother) {
    // Hand-made levels, then two generated ones with every kind of obstacle between them: 242 turns
    // two corners and ends where 243's finish stands. The first three are won with the finger held
    // still; 184 (a barrier on the middle line) and the generated ones need steering.
    std::vector<int> ids = {2, 43, 45, 184, 242, 243};
    std::size_t heldStill = 3;
    if (const char* all = std::getenv("HR_LEVEL_CHECK_ALL"); all && std::string(all) == "1") {
        heldStill = 0;
        ids = builder->LevelIds();
    } else if (const char* some = std::getenv("HR_LEVEL_CHECK_IDS"); some && *some) {
        // A comma-separated list of level ids, for looking into single levels.
        heldStill = 0;
        ids.clear();
        std::stringstream list(some);
        for (std::string id; std::getline(list, id, ',');)
            if (!id.empty()) ids.push_back(std::stoi(id));
    }
    int objectsAfterFirstRound = 0;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const int id = ids[i];
            const bool steer = i >= heldStill;
            const LevelCheckResult r = Play(id, steer);
            if (round == 0) Report(r, steer);
            EXPECT_TRUE(r.finishReached) << "level " << id;
        }
        if (round == 0) objectsAfterFirstRound = engine_->ObjectCount();
        if (ids.size() > 8) break; // the full run plays each level once
    }
    if (ids.size() <= 8) {
        EXPECT_EQ(engine_->ObjectCount(), objectsAfterFirstRound) << "a second round makes no new objects";
    }
}

// A slide that went down on the track keeps the runner running and steering where it passes over a HUD
// button (the fever button shows during a run); only a press that went down on the button holds it.
// A slide across the button once stopped the runner dead under a held finger, and the run never ended.
TEST_F(LevelCheckTest, ASlideOverAHudButtonKeepsTheRunnerRunning) {
    engine_->System<engine::InputSystem>()->SetScreenSize(720, 1280);
    engine::Canvas* hud = engine::UIFactory::CreateCanvas("Hud");
    // Centred on the screen point (100, 500), left of where the finger goes down.
    engine::Button* button =
        engine::UIFactory::CreateButton("FeverButton", hud->GetTransform(), {-260, -140}, {160, 160});
    builder->CreateLevel(43);
    input_->Step(40);
    game->ActiveStatus(GameStatus::InGame);
    input_->Step();
    ASSERT_NE(PlayerController::instance, nullptr);
    engine::Transform* runner = PlayerController::instance->GetTransform();

    input_->Down({360, 500});
    input_->Step(20);
    for (float x = 350; x >= 100; x -= 10)
        input_->Move({x, 500});
    const engine::Vector3 onButton = runner->Position();
    EXPECT_LT(onButton.x, -0.5f) << "the slide steers the runner left";
    input_->Step(60);
    EXPECT_GT(runner->Position().z - onButton.z, 5.0f) << "the runner stopped under the slide";
    EXPECT_EQ(result_, GameResult::Undefined);
    input_->Up();
    input_->Step(30);

    input_->Down({100, 500});
    input_->Step(5);
    const float pressed = runner->Position().z;
    input_->Step(60);
    EXPECT_LT(runner->Position().z - pressed, 0.5f) << "a press on the button ran the runner";
    // The button goes away under the held press (as the start surface does): the press runs from then on.
    button->GetSceneObject()->SetActive(false);
    input_->Step(60);
    EXPECT_GT(runner->Position().z - pressed, 5.0f) << "the press stayed the gone button's";
    input_->Up();
}

} // namespace
} // namespace leveltest
