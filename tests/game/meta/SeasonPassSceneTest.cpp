// The season pass in the booted game scene, headless: the menu entry opens the panel, a claim pays and
// sticks, a panel with nothing to claim never scrolls above its first row, banked points unlock a tier in
// the open panel, a skip ad unlocks the next tier and keeps the progress, and two premium ads open the
// premium track.

#include "engine/ui/Image.h"
#include "game/core/BattlePassValues.h"
#include "game/core/PrefManager.h"
#include "game/meta/BattlePassMenuView.h"
#include "game/meta/BattlePassPanel.h"
#include "game/meta/BattlePassPanelController.h"
#include "game/meta/BattlePassPopups.h"
#include "game/meta/BattlePassPrefManager.h"
#include "game/meta/BoosterUpgradeScreens.h"
#include "game/scene/Boot.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>

using namespace StudioZorvik;
using namespace StudioZorvik::BattlePass;
using Prefs = BattlePassPrefManager;

namespace {

class SeasonPassSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        BootOptions options;
        options.dataDir = data_.Path();
        options.seed = 9;
        options.remoteValues["summer_battle_pass_active"] = "true";
        options.remoteValues["battle_pass_end_time"] = "31/12/2099";
        options.remoteValues["battle_pass_pop_up_force_landing_active"] = "false";
        boot_ = std::make_unique<GameBoot>(options);
        ASSERT_TRUE(boot_->Start());
        ASSERT_TRUE(Until(60, [] {
            BattlePassMenuView* v = BattlePassMenuView::Instance();
            return v && v->GetSceneObject()->ActiveInHierarchy() && !v->IsAnimating();
        })) << "the pass entry never settled in the menu";
        controller_ = BattlePassPanelController::Instance();
        ASSERT_NE(controller_, nullptr);
        panel_ = controller_->Panel();
        ASSERT_NE(panel_, nullptr);
    }
    bool Until(float seconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            boot_->Step();
        }
        return done();
    }
    void Seconds(float seconds) {
        Until(seconds, [] { return false; });
    }
    void Open() {
        BattlePassMenuView::Instance()->_button->Press();
        ASSERT_TRUE(Until(1, [this] { return panel_->IsShown(); }));
        Seconds(1.5f);
    }
    void Close() {
        panel_->_exitButton->Press();
        ASSERT_TRUE(Until(1, [this] { return !panel_->IsShown(); }));
        Until(10, [] { return !BattlePassMenuView::Instance()->IsAnimating(); });
    }

    testsupport::TempFolder data_;
    std::unique_ptr<GameBoot> boot_;
    BattlePassPanelController* controller_ = nullptr;
    BattlePassPanel* panel_ = nullptr;
};

TEST_F(SeasonPassSceneTest, TierZerosRewardIsClaimedOnceFromThePanel) {
    // The shield's icon flies from the claim button to its button: the flight view listens.
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_GT(ui->OnSaveYourHairIconFly.Count(), 0);
    Open();
    BattlePassRowView* row = panel_->RowOf(0);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->Status(false), BattlePassRewardItemStatus::Claim);
    const int shields = PrefManager::SaveYourHairCount();
    row->_freeRewardButton->Press();
    EXPECT_EQ(PrefManager::SaveYourHairCount(), shields + 1);
    EXPECT_EQ(row->Status(false), BattlePassRewardItemStatus::Collected);
    EXPECT_FALSE(row->_freeRewardButton->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(row->_freeRewardMessageButton->GetSceneObject()->ActiveSelf());
    row->_freeRewardMessageButton->Press();
    EXPECT_EQ(row->MessageText(false), "This reward has already been collected");
    row->_premiumRewardMessageButton->Press();
    EXPECT_EQ(row->MessageText(true), "Activate the Zaro Diva to get this reward!");
    Close();
    // Nothing left to claim in tiers 0..L with L = 0: the list starts at its first row, not above it.
    Open();
    EXPECT_EQ(panel_->LastScrollTarget(), 0);
    EXPECT_EQ(Prefs::GetTierRewardClaimStatus(0, false), true);
    EXPECT_EQ(Prefs::ClaimedTiers(false), std::vector<int>{0});
}

TEST_F(SeasonPassSceneTest, AnEntryAnimationCutByALevelBuildLeavesTheMenuFree) {
    // A chest room and its shop at the menu show the entry again; a level build in the middle kills every
    // tween, the bar's fill among them, whose end was what lifted the menu's blocker.
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    bool blocked = false;
    const ZorvikHandler<bool> watch([&blocked](bool on) { blocked = on; }, "TestBlocker");
    ui->OnControlBlockerObject += watch;
    Prefs::SetBattlePassPointCount(1);
    BattlePassMenuView* view = BattlePassMenuView::Instance();
    view->ShowView();
    ASSERT_TRUE(view->IsAnimating());
    EXPECT_TRUE(blocked);
    engine::TweenManager::Current().KillAll(false);
    EXPECT_TRUE(Until(0.5f, [view] { return !view->IsAnimating(); }));
    EXPECT_FALSE(blocked);
    EXPECT_FLOAT_EQ(view->_progressImage->FillAmount(),
                    1.0f / BattlePassValues::BattlePassTierUnlockCurrencyCount());
    ui->OnControlBlockerObject -= watch;
}

TEST_F(SeasonPassSceneTest, BankedPointsUnlockATierInTheOpenPanel) {
    Prefs::SetBattlePassPointCount(2);
    Open();
    ASSERT_TRUE(Until(6, [this] { return !panel_->IsAnimating(); }));
    EXPECT_EQ(Prefs::GetLastUnlockedTier(), 1);
    EXPECT_EQ(Prefs::GetBattlePassPointCount(), 0);
    EXPECT_EQ(panel_->_progressBarText->GetText(), "0/2");
    EXPECT_EQ(panel_->_nextTierText->GetText(), "2");
    BattlePassRowView* row = panel_->RowOf(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Status(false), BattlePassRewardItemStatus::Claim);
}

TEST_F(SeasonPassSceneTest, APanelClosedAtOnceStillTurnsItsPointsIntoTheTier) {
    // Opened by the forced landing and closed within a frame, before its tier-up could start: the
    // points become the tier, or the landing opens the panel again at every menu for the same points.
    Prefs::SetBattlePassPointCount(2);
    BattlePassMenuView::Instance()->_button->Press();
    ASSERT_TRUE(Until(1, [this] { return panel_->IsShown(); }));
    panel_->_exitButton->Press();
    ASSERT_TRUE(Until(1, [this] { return !panel_->IsShown(); }));
    EXPECT_EQ(Prefs::GetLastUnlockedTier(), 1);
    EXPECT_EQ(Prefs::GetBattlePassPointCount(), 0);
}

TEST_F(SeasonPassSceneTest, ASkipAdUnlocksTheNextTierAndKeepsTheProgress) {
    Prefs::SetBattlePassPointCount(1);
    Open();
    BattlePassRowView* next = panel_->RowOf(1);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->_skipTierButton->GetSceneObject()->ActiveSelf());
    next->_skipTierButton->Press();
    ASSERT_NE(controller_->_skipTierPopupPanel, nullptr);
    ASSERT_TRUE(controller_->_skipTierPopupPanel->GetSceneObject()->ActiveInHierarchy());
    controller_->_skipTierPopupPanel->_yesButton->Press();
    ASSERT_TRUE(Until(10, [] { return Prefs::GetLastUnlockedTier() == 1; })) << "the skip ad never finished";
    EXPECT_EQ(Prefs::GetBattlePassPointCount(), 1);
    EXPECT_FALSE(controller_->_skipTierPopupPanel->GetSceneObject()->ActiveSelf());
    Seconds(2.5f);
    EXPECT_EQ(panel_->_progressBarText->GetText(), "1/2");
}

TEST_F(SeasonPassSceneTest, TwoPremiumAdsOpenThePremiumTrackAfterItsAnimation) {
    Prefs::SetLastUnlockedTier(1);
    Open();
    panel_->_unlockPremiumButton->Press();
    ASSERT_TRUE(Until(10, [] { return Prefs::GetPremiumUnlockRwCount() == 1; }));
    EXPECT_EQ(panel_->_unlockPremiumButtonText->GetText(), "UNLOCK 1/2");
    EXPECT_FALSE(Prefs::GetPremiumActive());
    Seconds(0.5f);
    panel_->_unlockPremiumButton->Press();
    ASSERT_TRUE(Until(10, [] { return Prefs::GetPremiumUnlockRwCount() == 2; }));
    EXPECT_FALSE(panel_->_unlockPremiumButton->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(Prefs::GetPremiumActive()) << "premium is stored only when the rows have opened";
    EXPECT_FALSE(panel_->_exitButton->IsInteractable());
    ASSERT_TRUE(Until(5, [] { return Prefs::GetPremiumActive(); }));
    EXPECT_TRUE(panel_->_exitButton->IsInteractable());
    BattlePassRowView* row = panel_->RowOf(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Status(true), BattlePassRewardItemStatus::Claim);
}

} // namespace

namespace {

using SeasonPassBoosterSceneTest = SeasonPassSceneTest;

TEST_F(SeasonPassBoosterSceneTest, ThePanelRowUpgradesForDiamondsAndFillsItsBar) {
    auto* entry = engine::Object::FindObjectOfType<BoosterSystem::BoosterMenuView>();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->GetSceneObject()->ActiveInHierarchy())
        << "the panel generation's button is in the menu";
    entry->_button->Press();
    Seconds(0.5f);
    auto* panel = engine::Object::FindObjectOfType<BoosterSystem::BoosterUpgradePanel>();
    ASSERT_NE(panel, nullptr);
    BoosterSystem::BoosterUpgradeItemView* magnet = panel->RowOf(0);
    ASSERT_NE(magnet, nullptr);
    const int money = PrefManager::GetMoney();
    PrefManager::ChangeMoney(600 - money, 0);
    magnet->_upgradeButton->Press();
    EXPECT_EQ(PrefManager::GetMoney(), 100);
    EXPECT_EQ(PrefManager::MagnetBoosterLevel(), 1);
    EXPECT_FALSE(magnet->_upgradeButton->IsInteractable()) << "the bar fills first";
    Seconds(1.2f);
    EXPECT_TRUE(magnet->_upgradeButton->IsInteractable());
    EXPECT_FLOAT_EQ(magnet->_boosterLevelImages[0]->FillAmount(), 1.0f);
    EXPECT_EQ(magnet->_upgradePriceText->GetText(), "1500");
    // Not enough for the next one: nothing is spent.
    magnet->_upgradeButton->Press();
    EXPECT_EQ(PrefManager::GetMoney(), 100);
    EXPECT_EQ(PrefManager::MagnetBoosterLevel(), 1);
}

} // namespace
