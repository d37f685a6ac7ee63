// The season pass: tiers from the remote reward lists, points to tiers, claim statuses and the grants of
// a claim, and the menu entry's banking after a run.

#include "game/core/CoreDataFixture.h"

#include "game/core/BattlePassValues.h"
#include "game/core/GameManager.h"
#include "game/meta/BattlePassMenuView.h"
#include "game/meta/BattlePassPanel.h"
#include "game/meta/BattlePassPanelController.h"
#include "game/meta/BattlePassPrefManager.h"
#include "game/scene/flow/GameFlow.h"
#include "game/scene/flow/RewardManager.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace StudioZorvik;
using namespace StudioZorvik::BattlePass;
using coredata::CoreDataTest;
using engine::PlayerPrefs;
using Prefs = BattlePassPrefManager;

namespace {

// Drives the pass's rules through static calls on stored preferences and, where a claim needs
// listeners, through a real controller with an empty panel. A test sets the remote values, then
// the stored tier and points, makes the call, and reads back the preferences or the events raised.
// Tests that subscribe to ui_ call MakeController first, because that call creates it. The derived
// SeasonPassMenuTest creates its own UI manager in SetUp and runs the menu entry frame by frame,
// following points from the game manager to the stored count and the bar.
class SeasonPassTest : public CoreDataTest {
protected:
    void SetUp() override {
        CoreDataTest::SetUp();
        Remote("summer_battle_pass_active", "true");
    }
    void TearDown() override {
        // These events are static and outlive a test. The handler in
        // TheLastTierCompletesThePassOnce captures a local counter by reference, so if it stayed
        // subscribed, a later completion would write to a dead variable.
        BattlePassPanelController::OnAllTiersUnlocked.Clear();
        BattlePassPanelController::OnAddBattlePassPoint.Clear();
        CoreDataTest::TearDown();
    }

    /// The pass's controller with its (empty) panel, initialised by a UI manager that has the catalogue.
    BattlePassPanelController* MakeController() {
        ui_ = MakeUIManager();
        auto* object = engine::SceneObject::Create("BattlePass");
        auto* controller = object->AddComponent<BattlePassPanelController>();
        auto* panelObject = engine::SceneObject::Create("Panel", object->GetTransform());
        // Switched off before the panel component is added, so the component never sits on an
        // active object while its fields are empty.
        panelObject->SetActive(false);
        controller->_panels = {panelObject->AddComponent<BattlePassPanel>()};
        controller->Initialize(ui_, 0);
        return controller;
    }

    UIManager* ui_ = nullptr;
};

// Free and premium tokens are paired by position, so tier 12 joins diamond_500 with diamond_1000.
// The 33 tiers carry indices 0 to 32, which is why other tests pass 33 as the count and expect 32
// as the last tier.
TEST_F(SeasonPassTest, TheDefaultListsMakeThirtyThreeTiersWithTheirIconsAndCounts) {
    const BattlePassRewardList list = BattlePassRewardList::Load();
    const auto tiers =
        BattlePassPanelController::BuildTiers(BattlePassValues::BattlePassFreeFunnelRewards(),
                                              BattlePassValues::BattlePassPremiumFunnelRewards(), list);
    ASSERT_EQ(tiers.size(), 33u);
    struct Row {
        int tier;
        const char *free, *premium;
    };
    for (const Row& row : {Row{0, "saveyourhair_1", "saveyourhair_1"}, Row{5, "Player38_1", "Player38_1"},
                           Row{12, "diamond_500", "diamond_1000"}, Row{14, "fever_1", "fever_2"},
                           Row{22, "SpringBreakHair1_1", "SpringBreakHair2_1"},
                           Row{29, "diamond_1500", "diamond_3000"}, Row{32, "Player34_1", "Player36_1"}}) {
        const BattlePassTierData& t = tiers[static_cast<std::size_t>(row.tier)];
        EXPECT_EQ(t.TierIndex, row.tier);
        EXPECT_EQ(t.FreeRewardData.RewardId, row.free);
        EXPECT_EQ(t.PremiumRewardData.RewardId, row.premium);
        EXPECT_FALSE(t.FreeRewardData.RewardImage.empty()) << row.free << " has no icon in the reward list";
        EXPECT_FALSE(t.PremiumRewardData.Description.empty()) << row.premium;
    }
    // A token splits into a name and a count: diamond_1000 gives diamond and 1000. Digits before
    // the underscore belong to the name, so Player38_1 means one Player38, the id that the claim
    // test sees reach the shop.
    EXPECT_EQ(tiers[12].PremiumRewardData.Name, "diamond");
    EXPECT_EQ(tiers[12].PremiumRewardData.Count, 1000);
    EXPECT_EQ(tiers[11].FreeRewardData.Count, 3);
    // A remote list of 40 tokens gives 40 tiers.
    std::string forty;
    // Builds diamond_10,diamond_20 and so on up to diamond_400. The comma goes before each token
    // but the first, so the list has no empty token at either end.
    for (int i = 0; i < 40; ++i)
        forty += (i ? "," : "") + std::string("diamond_") + std::to_string(10 * (i + 1));
    EXPECT_EQ(BattlePassPanelController::BuildTiers(forty, forty, list).size(), 40u);
}

TEST_F(SeasonPassTest, ACountThatIsNotANumberIsLoggedAndCountsOne) {
    engine::LogCapture log;
    // The reward list passed here is empty, so no entry can supply an icon or a description and
    // both stay empty. The name is still taken from the token.
    const BattlePassRewardData reward = BattlePassPanelController::MakeReward("diamond_lots", {});
    EXPECT_EQ(reward.Name, "diamond");
    EXPECT_EQ(reward.Count, 1);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Info, "ERROR! Wrong Reward Amount Type"));
    EXPECT_TRUE(reward.RewardImage.empty());
    EXPECT_TRUE(reward.Description.empty());
}

TEST_F(SeasonPassTest, BankedPointsTurnIntoTiersAndTheRemainderStays) {
    Remote("battle_pass_tier_unlock_amount", "2");
    // With 2 points per tier, 5 points from tier 0 give 5 / 2 = 2 tiers and leave 1 point, while 1
    // point from tier 4 changes nothing. 40 points from tier 30 would reach 50, so the tier is
    // held at 32; the 0 points left there is also what 40 % 2 gives.
    struct Case {
        int points, lastTier;
        int wantTier, wantPoints;
    };
    // Start-up and in-panel conversions alike: every whole tier's worth becomes tiers.
    for (const Case& c :
         {Case{3, 0, 1, 1}, Case{5, 0, 2, 1}, Case{1, 4, 4, 1}, Case{0, 0, 0, 0}, Case{40, 30, 32, 0}}) {
        // Both values are written afresh for each case, since the conversion changes them and the
        // next case would otherwise start from its result.
        Prefs::SetBattlePassPointCount(c.points);
        Prefs::SetLastUnlockedTier(c.lastTier);
        BattlePassPanelController::TurnPointsIntoTiers(33);
        EXPECT_EQ(Prefs::GetLastUnlockedTier(), c.wantTier) << c.points << " points from tier " << c.lastTier;
        EXPECT_EQ(Prefs::GetBattlePassPointCount(), c.wantPoints)
            << c.points << " points from tier " << c.lastTier;
    }
    // A skip raises the tier by one and keeps the progress to the next.
    Prefs::SetLastUnlockedTier(3);
    Prefs::SetBattlePassPointCount(1);
    BattlePassPanelController::SkipOneTier(33);
    EXPECT_EQ(Prefs::GetLastUnlockedTier(), 4);
    EXPECT_EQ(Prefs::GetBattlePassPointCount(), 1);
    // A points-per-tier of 0 from the remote configuration counts as 1 (no division by zero).
    Remote("battle_pass_tier_unlock_amount", "0");
    Prefs::SetLastUnlockedTier(0);
    Prefs::SetBattlePassPointCount(2);
    // With the divisor taken as 1, the 2 points become 2 tiers. The earlier setting of 2 would
    // give 1, so this also shows that the remote value is read at the time of the call.
    BattlePassPanelController::TurnPointsIntoTiers(33);
    EXPECT_EQ(Prefs::GetLastUnlockedTier(), 2);
}

TEST_F(SeasonPassTest, TheLastTierCompletesThePassOnce) {
    int completed = 0;
    BattlePassPanelController::OnAllTiersUnlocked += ZorvikHandler<>([&] { ++completed; }, "Completed");
    Prefs::SetLastUnlockedTier(31);
    EXPECT_FALSE(BattlePassPanelController::CompleteIfLastTier(33));
    // Moves 31 to 32, the last index of 33 tiers. The next check then reports completion once; the
    // second skip has nowhere to go, and the check after it returns false although the tier is
    // still 32.
    BattlePassPanelController::SkipOneTier(33);
    EXPECT_TRUE(BattlePassPanelController::CompleteIfLastTier(33));
    BattlePassPanelController::SkipOneTier(33);
    EXPECT_FALSE(BattlePassPanelController::CompleteIfLastTier(33));
    EXPECT_EQ(Prefs::GetLastUnlockedTier(), 32) << "the tier never passes the last one";
    EXPECT_TRUE(Prefs::GetAllTiersUnlocked());
    EXPECT_EQ(completed, 1);
}

TEST_F(SeasonPassTest, ClaimStatusesListWholeTierNumbersOnceInClaimOrder) {
    for (int tier : {0, 3, 1, 3})
        Prefs::SetTierRewardClaimStatus(tier, false);
    // The second claim of 3 adds nothing, and the order is that of the claims, not of the numbers.
    // Tier 0 is stored like the others, although the prize counts leave it out.
    EXPECT_EQ(PlayerPrefs::GetString(Prefs::FreeRewardsStatusKey), "0,3,1");
    EXPECT_EQ(PlayerPrefs::GetString(Prefs::PremiumRewardsStatusKey), "");
    EXPECT_TRUE(Prefs::GetTierRewardClaimStatus(3, false));
    EXPECT_FALSE(Prefs::GetTierRewardClaimStatus(3, true));
    // Written directly so that the list holds a lone 12. A plain substring search would also
    // report tiers 1 and 2 as claimed, so entries have to be compared whole.
    PlayerPrefs::SetString(Prefs::PremiumRewardsStatusKey, "12");
    EXPECT_TRUE(Prefs::GetTierRewardClaimStatus(12, true));
    EXPECT_FALSE(Prefs::GetTierRewardClaimStatus(1, true));
    EXPECT_FALSE(Prefs::GetTierRewardClaimStatus(2, true));
}

TEST_F(SeasonPassTest, UnclaimedPrizesLeaveTierZeroOutAndCountBankedPointsAsTiers) {
    Remote("battle_pass_tier_unlock_amount", "2");
    // A fresh install: tier 0 is claimable, yet the counts read 0.
    EXPECT_EQ(Prefs::GetLastUnlockedTier(), 0);
    EXPECT_EQ(Prefs::GetUnclaimedPrizeCount(), 0);
    // The argument picks one side, false for free and true for premium. Without it, free prizes
    // are counted and premium ones are added while premium is active.
    EXPECT_EQ(Prefs::GetUnclaimedPrizeCount(false), 0);
    Prefs::SetLastUnlockedTier(2);
    Prefs::SetBattlePassPointCount(3); // one more tier to come
    Prefs::SetTierRewardClaimStatus(2, false);
    // Counting runs from tier 1 to 2 + 3 / 2 = 3, although the stored last tier is still 2.
    // Nothing premium has been claimed, so that side counts tiers 1, 2 and 3.
    EXPECT_EQ(Prefs::GetUnclaimedPrizeCount(false), 2); // tiers 1 and 3
    EXPECT_EQ(Prefs::GetUnclaimedPrizeCount(true), 3);
    EXPECT_EQ(Prefs::GetUnclaimedPrizeCount(), 2) << "premium rewards count only while premium is on";
    Prefs::SetPremiumActive(true);
    EXPECT_EQ(Prefs::GetUnclaimedPrizeCount(), 5);
    // The result matches free tier 1 plus premium tiers 1 and 2, without the tier 3 that the
    // banked points would bring.
    EXPECT_EQ(BattlePassMenuView::GetClaimableRewardCount(0), 3);
}

TEST_F(SeasonPassTest, AClaimGrantsThroughTheRewardsOnceAndOnlyWhenUnlocked) {
    BattlePassPanelController* controller = MakeController();
    RewardManager::Initialize();
    // The three handlers append to one list, so the check below covers the order of the grants
    // across events as well as their values.
    std::vector<std::string> seen;
    ui_->OnMoneyParticleFlyJustMoneyFly += ZorvikHandler<engine::Vector3, int>(
        [&](engine::Vector3, int count) { seen.push_back("money " + std::to_string(count)); }, "Money");
    ui_->OnFeverModeIconFly += ZorvikHandler<engine::Vector3, float, float, int>(
        [&](engine::Vector3, float size, float time, int count) {
            // std::to_string writes 2.5 as 2.500000, and the first three characters keep 2.5.
            seen.push_back("fever " + std::to_string(static_cast<int>(size)) + " " +
                           std::to_string(time).substr(0, 3) + " " + std::to_string(count));
        },
        "Fever");
    ui_->OnShopControllerOpenShopUnlockAndSelectItem +=
        ZorvikHandler<std::string>([&](std::string id) { seen.push_back("shop " + id); }, "Shop");
    // Held by reference so that the IsCollected flag set by a later claim can be seen here; a copy
    // would keep the old value.
    auto& tiers = controller->TierDatas();
    ASSERT_EQ(controller->TierCount(), 33);
    // Puts the limit at 14, so that the claims below test both sides of it: 14 itself is accepted
    // and 15 is refused.
    Prefs::SetLastUnlockedTier(14);
    Prefs::SetPremiumActive(true);
    const int money = PrefManager::GetMoney();
    EXPECT_TRUE(controller->ClaimReward(nullptr, 12, false));  // diamond_500
    EXPECT_FALSE(controller->ClaimReward(nullptr, 12, false)); // a repeated claim changes nothing
    EXPECT_TRUE(controller->ClaimReward(nullptr, 14, true));   // fever_2
    EXPECT_TRUE(controller->ClaimReward(nullptr, 5, false));   // Player38
    EXPECT_FALSE(controller->ClaimReward(nullptr, 15, false)) << "tier 15 is still locked";
    EXPECT_THAT(seen, ::testing::ElementsAre("money 500", "fever 350 2.5 2", "shop Player38"));
    // The handler above merely records the call, so the 500 is added elsewhere, and just once
    // despite the repeated claim.
    EXPECT_EQ(PrefManager::GetMoney(), money + 500);
    EXPECT_TRUE(tiers[12].FreeRewardData.IsCollected);
    EXPECT_EQ(PlayerPrefs::GetString(Prefs::FreeRewardsStatusKey), "12,5");
    EXPECT_EQ(PlayerPrefs::GetString(Prefs::PremiumRewardsStatusKey), "14");
}

TEST_F(SeasonPassTest, AnUnknownRewardGrantsNothingAndSaysSo) {
    MakeController();
    RewardManager::Initialize();
    int shop = 0, closed = 0;
    ui_->OnShopControllerOpenShopUnlockAndSelectItem +=
        ZorvikHandler<std::string>([&](std::string) { ++shop; }, "Shop");
    engine::LogCapture log;
    // Raised directly because ClaimReward takes its reward from the tier lists and cannot be
    // handed a made-up id. The last argument is the callback that must not run when nothing is
    // granted.
    BattlePassPanelController::OnGiveTierReward.Invoke(nullptr, "NoSuchThing_1", [&] { ++closed; });
    EXPECT_EQ(shop, 0);
    EXPECT_EQ(closed, 0) << "the panel stays open";
    EXPECT_TRUE(log.Contains(engine::LogChannel::Info, "names no reward and no shop item"));
}

class SeasonPassMenuTest : public SeasonPassTest {
protected:
    void SetUp() override {
        SeasonPassTest::SetUp();
        Remote("battle_pass_tier_unlock_amount", "2");
        Remote("battle_pass_panel_force_landing_active", "false");
        Remote("battle_pass_pop_up_force_landing_active", "false");
        StudioZorvik::GameFlow::Install(); // the game manager's level moves
        game_ = engine::SceneObject::Create("GameManager")->AddComponent<GameManager>();
        ui_ = MakeUIManager();
        auto* object = engine::SceneObject::Create<engine::RectTransform>("Entry");
        view_ = object->AddComponent<BattlePassMenuView>();
        view_->_progressText =
            engine::SceneObject::Create("Count", object->GetTransform())->AddComponent<engine::Text>();
        view_->_progressImage =
            engine::SceneObject::Create("Fill", object->GetTransform())->AddComponent<engine::Image>();
        view_->Initialize(ui_);
    }
    /// Shows the entry as the menu does and lets its bar run; returns the bar texts it showed.
    std::vector<std::string> ShowAndRun() {
        std::vector<std::string> texts;
        view_->ShowView();
        // 200 steps of 0.02 s give the bar 4 seconds. The text is read before each step, so the
        // one ShowView sets is recorded, and repeats in a row are stored once. Whatever the last
        // step writes is not read, so the bar has to settle earlier.
        for (int i = 0; i < 200; ++i) {
            if (texts.empty() || texts.back() != view_->_progressText->GetText())
                texts.push_back(view_->_progressText->GetText());
            engine_->Step(0.02f);
        }
        return texts;
    }
    GameManager* game_ = nullptr;
    BattlePassMenuView* view_ = nullptr;
};

TEST_F(SeasonPassMenuTest, TheEntryBanksTheRunsPointsAndShowsTheRest) {
    // 1 banked point and 2 from the run make 3: the bar fills to 2/2 and then shows the rest as
    // 1/2. The stored count stays at 3, so showing the entry does not take the completed tier's
    // points away.
    struct Case {
        int banked, run;
        std::vector<std::string> texts;
        int wantPoints;
    };
    for (const Case& c : {Case{1, 2, {"2/2", "1/2"}, 3}, Case{0, 1, {"1/2"}, 1}, Case{0, 0, {"0/2"}, 0}}) {
        Prefs::SetBattlePassPointCount(c.banked);
        game_->GameBattlePassPoint(c.run);
        EXPECT_EQ(ShowAndRun(), c.texts) << c.banked << " banked, " << c.run << " from the run";
        EXPECT_EQ(Prefs::GetBattlePassPointCount(), c.wantPoints);
        // The run's points must be back at 0, or the next show would bank them a second time.
        EXPECT_EQ(game_->GameBattlePassPoint(), 0);
        EXPECT_FALSE(view_->IsAnimating()) << "the menu is released";
        // For 3 points, 3 % 2 leaves 1 of the 2 needed, a fill of 0.5.
        EXPECT_NEAR(view_->_progressImage->FillAmount(), (c.wantPoints % 2) / 2.0f, 1e-4);
    }
}

TEST_F(SeasonPassMenuTest, TheEntryStaysHiddenWhileThePassIsOff) {
    // Turned off after SetUp has initialised the view, so the flag has to be taken into account
    // when the entry is shown, before any points are banked.
    Remote("summer_battle_pass_active", "false");
    game_->GameBattlePassPoint(2);
    view_->ShowView();
    EXPECT_FALSE(view_->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(game_->GameBattlePassPoint(), 2) << "the points wait for the pass";
}

} // namespace
