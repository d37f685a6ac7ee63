// The run's features as the game scene places them: boosters picked up on the track with their HUD
// items, the rush bar starting fever, the lane item worn and kept, the finish's level-end figures.

#include "BootFixture.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/runner/level/ItemOnLane.h"
#include "game/runner/level/LevelInitializer.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/player/BoosterManager.h"
#include "game/runner/player/FeverController.h"
#include "game/runner/player/PlayerController.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/ServicesGameLink.h"
#include "game/ui/FeverBar.h"
#include "game/ui/UIManager.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/sdk/Sdk.h"

namespace coretest {
namespace {

using namespace StudioZorvik;
using BoosterSystem::BoosterManager;
using BoosterSystem::BoosterType;
using BoosterSystem::BoosterUI;

// Fixture shared by the tests below. Boot comes first in each test because the helpers reach the
// game through its singletons, and settings passed to Boot are in place before the scene comes up.
class RunWiringTest : public BootedGame {
protected:
    // Goes from the menu to a running level by raising the first-click event directly, without a
    // simulated pointer. It returns void because the ASSERT macros need that, and a failed ASSERT
    // leaves only this helper, not the test that called it.
    void StartRun() {
        UIManager* ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        StepSeconds(0.7f); // the menu's input blocker
        UIManager::Raise(ui->OnFirstClickControllerPointerDown, nullptr);
        ASSERT_EQ(GameManager::instance()->ActiveStatus(), GameStatus::InGame);
    }
    /// A booster pickup of the catalogue row placed on the track where the runner stands.
    void PlaceBooster(int row) {
        Felmora::LevelManager* builder = Felmora::LevelManager::Instance;
        ASSERT_NE(builder, nullptr);
        engine::Transform* pickup = builder->GetPrefabInstanceWithID(row);
        ASSERT_NE(pickup, nullptr) << "catalogue row " << row;
        builder->AddToCurrentObjects(pickup);
        // The runner's position is read at the moment of the call, so a booster is placed when it
        // is needed rather than ahead of time. The pickup is activated last, once it already
        // stands at its final place.
        const engine::Vector3 at = PlayerController::instance->GetTransform()->Position();
        pickup->SetPosition({at.x, at.y + 0.5f, at.z});
        pickup->GetSceneObject()->SetActive(true);
    }
    // Counts only items whose direct parent is the manager's BoosterUIParent; an item parented
    // elsewhere is left out. The list is gathered afresh on each call, so call it again after
    // stepping instead of keeping an old result.
    std::vector<BoosterUI*> ShownItems() {
        std::vector<BoosterUI*> shown;
        for (BoosterUI* item : engine::Object::FindObjectsOfType<BoosterUI>())
            if (item->GetTransform()->Parent() == BoosterManager::instance->BoosterUIParent)
                shown.push_back(item);
        return shown;
    }
};

TEST_F(RunWiringTest, BoostersPickedUpOnTheTrackShowOnTheHudAndEndWithTheLevel) {
    Boot({{"is_boosters_enabled", "true"}});
    ASSERT_NE(BoosterManager::instance, nullptr) << "the HUD holds the booster manager";
    StartRun();
    PlayerController* player = PlayerController::instance;
    // Row 76 is expected to give Magnet and row 77 to give x2. They run one after the other, so
    // the magnet still has to be running once x2 has been caught.
    for (int row : {76, 77}) {
        PlaceBooster(row);
        const BoosterType kind = row == 76 ? BoosterType::Magnet : BoosterType::x2;
        // Waits at most 120 steps and stops as soon as the booster runs. Running out of steps is
        // no failure by itself; the expectation after the loop reports it with the row.
        for (int i = 0; i < 120 && !BoosterManager::instance->IsBoosterExist(kind, player); ++i)
            Step();
        EXPECT_TRUE(BoosterManager::instance->IsBoosterExist(kind, player)) << "row " << row;
    }
    ASSERT_EQ(ShownItems().size(), 2u) << "one HUD item per running booster";
    EXPECT_TRUE(player->MagnetCollider->ActiveSelf()) << "the magnet's catch area is on";
    for (BoosterUI* item : ShownItems())
        EXPECT_GT(item->RemainingDuration, 0);

    // The next level build ends them and hides their items.
    GameManager::instance()->NextLevel(true);
    StepSeconds(0.5f);
    // Unlike IsBoosterExist, this check takes no player, so a booster still held by anyone would
    // fail it.
    EXPECT_FALSE(BoosterManager::instance->IsAnyBoosterExist(BoosterType::Magnet));
    EXPECT_FALSE(BoosterManager::instance->IsAnyBoosterExist(BoosterType::x2));
    EXPECT_TRUE(ShownItems().empty());
    EXPECT_FALSE(player->MagnetCollider->ActiveSelf());
}

TEST_F(RunWiringTest, AFullRushBarOnTheHudStartsFever) {
    Boot({{"fever_rush_mode", "true"}, {"fever_rush_threshold", "3"}, {"fever_mode_start_level", "1"}});
    FeverController* fever = FeverController::instance();
    ASSERT_NE(fever, nullptr) << "fever mode is in the game scene";
    ASSERT_EQ(engine::Object::FindObjectsOfType<UI::FeverBar>(true).size(), 1u);
    StartRun();
    UIManager* ui = UIManager::Instance();
    // Three raises of 1.0 add up to the threshold of 3, so reaching it is enough. No step runs
    // between the last raise and the check: fever has to start inside the event itself.
    for (int i = 0; i < 3; ++i)
        UIManager::Raise(ui->OnFeverBarIncrementRushBar, 1.0f);
    EXPECT_TRUE(fever->IsFeverActive());
}

TEST_F(RunWiringTest, TheLaneItemIsWornForTheRunAndKeptUntilTheNextBuild) {
    // Hair styles all have their showroom look.
    Boot({{"item_on_lane_level", "1"}, {"item_on_lane_type", "HairStyle"}});
    Felmora::LevelInitializer* initializer = Felmora::LevelInitializer::instance();
    ASSERT_NE(initializer, nullptr);
    engine::SceneObject* pickup = initializer->LastCreatedItem.Get();
    ASSERT_NE(pickup, nullptr) << "every level is an item level here";
    // Guards the GetChild(0) that follows, since the look is read from the first child.
    ASSERT_GT(pickup->GetTransform()->ChildCount(), 0);
    engine::SceneObject* look = pickup->GetTransform()->GetChild(0)->GetSceneObject();
    // Held by value, so the later comparisons do not depend on the pickup, which is switched off
    // once collected.
    const ShopItemData item = pickup->GetComponent<ItemOnLane>()->ItemData;
    EXPECT_EQ(look->Name(), item.ItemId) << "the item's own look leads the pickup";
    // Read before the pickup is collected; the later comparison shows that wearing the lane item
    // leaves the stored selection alone.
    const std::string worn = ShopPrefManager::GetActiveItem(item.ShopType);

    StartRun();
    // The collect event is invoked with the pickup's collider, so the test does not depend on the
    // runner's path or on physics contact.
    PlayerController::OnPlayerCollectedItemOnLane.Invoke(pickup->GetComponent<engine::Collider>());
    GameManager* gm = GameManager::instance();
    // Has to be an ASSERT, as the next line dereferences the item.
    ASSERT_TRUE(gm->TakedOnLaneItem);
    EXPECT_EQ(gm->TakedOnLaneItem->ItemId, item.ItemId);
    EXPECT_FALSE(pickup->ActiveSelf());
    EXPECT_EQ(ShopPrefManager::GetActiveItem(item.ShopType), worn) << "the stored selection is kept";

    gm->NextLevel(true);
    StepSeconds(0.5f);
    EXPECT_FALSE(gm->TakedOnLaneItem) << "cleared by the next build";
}

TEST_F(RunWiringTest, ThePacingCounterCountsPlayTimeOnlyOnceTheRunHasStarted) {
    Boot();
    AdvertisementManager* ads = AdvertisementManager::Instance();
    ASSERT_NE(ads, nullptr);
    // This check alone catches counting in the menu: the later lower bound of 3 would also pass if
    // these two seconds were included.
    StepSeconds(2.0f);
    EXPECT_EQ(ads->InterCounter(), 0) << "the menu is not play time";
    StartRun();
    StepSeconds(3.5f);
    EXPECT_GE(ads->InterCounter(), 3);
}

TEST_F(RunWiringTest, LevelEventsCarryTheDesignIdOfTheLevelBeingPlayed) {
    Boot();
    const StudioZorvik::LevelScriptable* level = Felmora::LevelManager::Instance->CurrentLevel();
    ASSERT_NE(level, nullptr);
    // A zero id would let the next comparison pass even when the link found no level.
    ASSERT_NE(level->LevelID, 0);
    EXPECT_EQ(ServicesGameLink::LevelDesignIdOrZero(), level->LevelID);
    StartRun(); // the level-started event goes out now
    std::string sent;
    // Each call overwrites the value, so the last level_started event counts. With no event, or
    // one lacking LevelID, the string stays empty and cannot match an expected value such as
    // "level_12".
    for (const engine::SdkCall& call :
         engine::SdkSystem::Find()->Recorder().CallsOf("publisher", "level_started"))
        sent = call.args["params"]["strings"].value("LevelID", std::string());
    EXPECT_EQ(sent, "level_" + std::to_string(level->LevelID));

    GameManager::instance()->NextLevel(true);
    StepSeconds(0.5f);
    const StudioZorvik::LevelScriptable* next = Felmora::LevelManager::Instance->CurrentLevel();
    // Makes sure the level really changed; otherwise an id left over from the first level would
    // satisfy the check below.
    ASSERT_NE(next, level);
    EXPECT_EQ(ServicesGameLink::LevelDesignIdOrZero(), next->LevelID);
}

} // namespace
} // namespace coretest
