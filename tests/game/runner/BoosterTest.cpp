// Boosters run for their upgraded durations while the game is in play, refresh on a repeat pickup, end
// at the finish, double the hair of pickups (x2) and pull pickups in (magnet).

#include "RunFixture.h"

#include "game/runner/player/HairColorSpray.h"
#include "game/services/AnalyticsManager.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace {

using namespace StudioZorvik;
using namespace StudioZorvik::BoosterSystem;
using runtest::RunWorld;

// A run with a booster manager that has one HUD template for each of the two booster types.
// Activeness changes are kept in the order they arrive, so tests can check starts and ends by
// index.
struct BoosterWorld : RunWorld {
    BoosterManager* boosters = nullptr;
    std::vector<std::pair<BoosterType, bool>> changes;
    std::size_t listener = 0;

    explicit BoosterWorld(std::map<std::string, std::string> values = {}) : RunWorld(std::move(values)) {
        std::vector<BoosterUI*> prefabs;
        // Templates serve as prefabs: each carries a BoosterUI whose type tells the manager which
        // booster it shows.
        for (BoosterType type : {BoosterType::Magnet, BoosterType::x2}) {
            engine::SceneObject* t = engine::SceneObject::CreateTemplate("BoosterUI");
            auto* ui = t->AddComponent<BoosterUI>();
            ui->BoosterType = type;
            prefabs.push_back(ui);
        }
        engine::SceneObject* o = engine::SceneObject::Create("Boosters");
        // The manager is added to an inactive object, so its prefab list and parent are filled in
        // before activation lets it start up.
        o->SetActive(false);
        boosters = o->AddComponent<BoosterManager>();
        boosters->BoosterPrefabs = prefabs;
        boosters->BoosterUIParent = o->GetTransform();
        o->SetActive(true);
        listener = BoosterManager::OnBoosterActivenessChanged.Add(
            [this](BoosterType t, bool on) { changes.emplace_back(t, on); });
        game->ActiveStatus(GameStatus::InGame);
    }
    // The event is static and outlives the world, while its handler captures this world; left in
    // place, it would write to a dead list at the next activation.
    ~BoosterWorld() { BoosterManager::OnBoosterActivenessChanged.Remove(listener); }
};

TEST(BoosterTest, RunsForItsUpgradedDurationOnlyWhileInGame) {
    struct Case {
        int level;
        float seconds;
    };
    // At level 0 the booster lasts 4 s: it is still there at 3.9 s, keeps its last 0.1 s through 5
    // s spent in the finish state, and is gone after another 0.2 s in game.
    for (const Case& c : {Case{0, 4}, Case{3, 6}, Case{6, 12}}) {
        BoosterWorld w;
        // The level is stored before the activation, which has to find it there to pick the
        // duration.
        engine::PlayerPrefs::SetInt("MagnetBoosterLevel", c.level);
        w.boosters->ActivateBooster(BoosterType::Magnet, w.hub);
        EXPECT_TRUE(w.boosters->IsBoosterExist(BoosterType::Magnet, w.hub));
        w.Seconds(c.seconds - 0.1f);
        EXPECT_TRUE(w.boosters->IsAnyBoosterExist(BoosterType::Magnet)) << c.level;
        w.game->ActiveStatus(GameStatus::Finish); // clocks stand still outside the run
        w.Seconds(5);
        EXPECT_TRUE(w.boosters->IsAnyBoosterExist(BoosterType::Magnet));
        w.game->ActiveStatus(GameStatus::InGame);
        w.Seconds(0.2f);
        EXPECT_FALSE(w.boosters->IsAnyBoosterExist(BoosterType::Magnet)) << c.level;
        // Entry 0 is the start and entry 1 the end; the pause in between must not report a change
        // of its own.
        ASSERT_EQ(w.changes.size(), 2u);
        EXPECT_EQ(w.changes[1], std::make_pair(BoosterType::Magnet, false));
        EXPECT_EQ(w.boosters->DeactiveBoosters.size(), 4u) << "the HUD item went back to the pool";
    }
}

// The second pickup comes at 3 s and restarts the 4 s clock, so the booster ends at 7 s instead of
// 4 s. The checks at 6.9 s and 7.1 s close in on that moment from both sides.
TEST(BoosterTest, ARepeatPickupRefreshesWithoutASecondStart) {
    BoosterWorld w;
    // The activation report is read from the info log, so console analytics has to be on before
    // the first pickup.
    Analytics::AnalyticsManager::Instance()->EnableDebugConsoleAnalytics(true);
    engine::LogCapture log;
    w.boosters->ActivateBooster(BoosterType::Magnet, w.hub);
    w.Seconds(3);
    w.boosters->ActivateBooster(BoosterType::Magnet, w.hub);
    // The repeat reuses the running entry: one active booster and one change, with no end and
    // restart in between.
    EXPECT_EQ(w.boosters->ActiveBoosters.size(), 1u);
    EXPECT_EQ(w.changes.size(), 1u);
    int reported = 0;
    for (const std::string& line : log.Lines(engine::LogChannel::Info))
        reported += line.find("SendBoosterActivated") != std::string::npos &&
                    line.find("magnet") != std::string::npos;
    EXPECT_EQ(reported, 1) << "one activation reported, in lower case";
    w.Seconds(3.9f);
    EXPECT_TRUE(w.boosters->IsAnyBoosterExist(BoosterType::Magnet));
    w.Seconds(0.2f);
    EXPECT_FALSE(w.boosters->IsAnyBoosterExist(BoosterType::Magnet));
}

TEST(BoosterTest, TheFinishEndsAllBoostersLaterActivatedFirst) {
    BoosterWorld w;
    w.boosters->ActivateBooster(BoosterType::Magnet, w.hub);
    w.boosters->ActivateBooster(BoosterType::x2, w.hub);
    auto* finish = engine::SceneObject::Create("Finish")->AddComponent<engine::BoxCollider>();
    PlayerController::OnPlayerTouchedFinish.Invoke(finish);
    // Two starts followed by two ends; x2 was activated last and so comes at index 2, ahead of the
    // magnet.
    ASSERT_EQ(w.changes.size(), 4u);
    EXPECT_EQ(w.changes[2], std::make_pair(BoosterType::x2, false));
    EXPECT_EQ(w.changes[3], std::make_pair(BoosterType::Magnet, false));
    EXPECT_TRUE(w.boosters->ActiveBoosters.empty());
}

TEST(BoosterTest, X2DoublesTheHairOfAPickupAndAMegaPickupIsWorthFive) {
    struct Case {
        bool x2;
        float scale;
        int bones;
    };
    // What counts is the length of the scale vector. The third case has a length of 2.5 and is
    // still worth one bone, while a scale of 3 gives about 5.2, worth five, which x2 doubles to
    // 10.
    for (const Case& c :
         {Case{false, 1, 1}, Case{true, 1, 2}, Case{false, 2.5f / 1.7320508f, 1}, Case{true, 3, 10}}) {
        BoosterWorld w;
        if (c.x2) w.boosters->ActivateBooster(BoosterType::x2, w.hub);
        engine::SceneObject* pickup = engine::SceneObject::Create("Pickup");
        pickup->SetTag(Felmora::FelUtil::HAIR_ADDER);
        pickup->GetTransform()->SetLocalScale(engine::Vector3::One() * c.scale);
        auto* box = pickup->AddComponent<engine::BoxCollider>();
        // The strand already has a length at the start, so the gain is measured as the distance
        // its cursor moves.
        const int before = hairtest::IndexOfCursor(w.hair->strands[0]);
        // The pickup event is raised by hand, so no collision or physics step is needed and the
        // hair is counted within this call.
        PlayerController::OnPlayerCollectedHair.Invoke(box);
        EXPECT_EQ(hairtest::IndexOfCursor(w.hair->strands[0]) - before, c.bones) << c.x2 << " " << c.scale;
        EXPECT_EQ(w.visuals->CollectedTotalHairCount, c.bones);
    }
}

TEST(BoosterTest, MagnetCatchAreaHandsHairPickupsToThePlayer) {
    BoosterWorld w;
    // The catch area is a child of the player and so travels along with it.
    engine::SceneObject* area = engine::SceneObject::Create("Magnet", w.hub->GetTransform());
    area->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
    // The sphere is added before the catcher, whose SphereCollider reference is used right away on
    // the next line.
    auto* catcher = area->AddComponent<x2Collider>();
    EXPECT_FLOAT_EQ(catcher->SphereCollider->Radius(), 3.5f);

    engine::SceneObject* hair = engine::SceneObject::Create("Pickup");
    hair->SetTag(Felmora::FelUtil::HAIR_ADDER);
    hair->GetTransform()->SetPosition({0, 0, 3});
    auto* box = hair->AddComponent<engine::BoxCollider>();
    engine::SceneObject* other = engine::SceneObject::Create("Coin");
    auto* otherBox = other->AddComponent<engine::BoxCollider>();
    // The trigger is called directly with both boxes. The coin has no hair tag and must be
    // ignored, which leaves a single entry in the flying list.
    catcher->OnTriggerEnter(otherBox);
    catcher->OnTriggerEnter(box);
    ASSERT_EQ(w.hub->FlyingToPlayerHairs.size(), 1u);

    // The distance is taken to a point 4 units above the player and worked out afresh for both
    // readings, so a move of the player in between is allowed for.
    const float before = engine::Vector3::Distance(
        hair->GetTransform()->Position(), w.hub->GetTransform()->Position() + engine::Vector3(0, 4, 0));
    w.Step(3);
    const float after = engine::Vector3::Distance(
        hair->GetTransform()->Position(), w.hub->GetTransform()->Position() + engine::Vector3(0, 4, 0));
    EXPECT_LT(after, before) << "the magnet pulls the pickup towards the character";
}

} // namespace
