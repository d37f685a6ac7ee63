// Booster upgrades: prices, durations and the maxed state, the panel's and the cards' upgrades, the cards'
// looks by balance, and the rescale of the stored levels between the two generations.

#include "game/core/CoreDataFixture.h"

#include "game/meta/BoosterUpgrade.h"
#include "game/meta/BoosterUpgradeScreens.h"
#include "game/runner/player/BoosterManager.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

using namespace StudioZorvik;
using namespace StudioZorvik::BoosterSystem;
using coredata::CoreDataTest;

namespace {

// Checks how a booster's stored level, the remote price list and the player's money decide each
// upgrade. The stored level picks the next price; a paid upgrade takes the money, raises the level
// and fires a static event that the fixture can count. Levels are kept on one of two scales, and
// ApplyGeneration converts them when the remote switch or the number of prices changes. The card
// tests reuse all this with a BoosterCard assembled by hand in the scene.
class BoosterUpgradeTest : public CoreDataTest {
protected:
    void TearDown() override {
        // The handler captures the fixture's `this` while the event is static, so one left
        // registered would write into a destroyed fixture when a later test upgrades a booster.
        BoosterManager::OnBoosterUpgraded.Clear();
        CoreDataTest::TearDown();
    }
    // Counting starts at this call, so a test has to make it before the upgrades it wants counted.
    int CountUpgrades() {
        BoosterManager::OnBoosterUpgraded +=
            ZorvikHandler<BoosterType>([this](BoosterType) { ++upgrades_; }, "Upgrades");
        return 0;
    }
    int upgrades_ = 0;
};

TEST_F(BoosterUpgradeTest, PricesRunDownTheListAndMaxAtItsEnd) {
    const int prices[] = {500, 1500, 2500, 10000, 25000, 60000};
    for (int level = 0; level < 6; ++level) {
        // The stored level indexes the list: level 0 costs 500 and level 2 costs 2500.
        PrefManager::SetMagnetBoosterLevel(level);
        EXPECT_EQ(BoosterUpgrade::GetBoosterUpgradePrice(BoosterType::Magnet), prices[level]);
    }
    // Six prices allow levels 0 to 6; at 6 nothing is left to buy and the price is -1.
    PrefManager::SetMagnetBoosterLevel(6);
    EXPECT_EQ(BoosterUpgrade::GetBoosterUpgradePrice(BoosterType::Magnet), -1);
    PrefManager::SetMagnetBoosterLevel(9); // a list shortened remotely
    EXPECT_EQ(BoosterUpgrade::GetBoosterUpgradePrice(BoosterType::Magnet), -1);
    EXPECT_EQ(BoosterUpgrade::GetBoosterUpgradePrice(BoosterType::ComingSoon), -1);
    EXPECT_THAT(BoosterUpgrade::Durations(BoosterType::x2), ::testing::ElementsAre(4.5f, 5, 6, 7, 9, 12));
}

TEST_F(BoosterUpgradeTest, TheExclamationMarkWantsAnAffordableBoosterThatIsNotMaxed) {
    // One short of the first price, 500. ChangeMoney adds to the balance, so the next call reaches
    // exactly 500, which is enough.
    PrefManager::ChangeMoney(499, 0);
    EXPECT_FALSE(BoosterUpgrade::IsBoosterExclamationMarkActive());
    PrefManager::ChangeMoney(1, 0);
    EXPECT_TRUE(BoosterUpgrade::IsBoosterExclamationMarkActive());
    PrefManager::SetMagnetBoosterLevel(6);
    PrefManager::SetX2BoosterLevel(6);
    PrefManager::ChangeMoney(1'000'000, 0);
    EXPECT_FALSE(BoosterUpgrade::IsBoosterExclamationMarkActive());
}

TEST_F(BoosterUpgradeTest, ThePanelsUpgradePaysThePriceOnceOrNothing) {
    CountUpgrades();
    PrefManager::ChangeMoney(1000, 0);
    // The caller passes the price in. A price above the balance returns false and leaves money,
    // level and event untouched, so the count below ends at one.
    EXPECT_FALSE(BoosterUpgrade::UpgradeBooster(BoosterType::x2, 1500));
    EXPECT_EQ(PrefManager::GetMoney(), 1000);
    EXPECT_TRUE(BoosterUpgrade::UpgradeBooster(BoosterType::x2, 500));
    EXPECT_EQ(PrefManager::GetMoney(), 500);
    EXPECT_EQ(PrefManager::X2BoosterLevel(), 1);
    EXPECT_EQ(upgrades_, 1);
}

TEST_F(BoosterUpgradeTest, TheGenerationSwitchRescalesTheStoredLevels) {
    PrefManager::SetMagnetBoosterLevel(3);
    PrefManager::SetX2BoosterLevel(6);
    // Both scales have six steps here, so the conversion keeps 3 and 6 as they are.
    Remote("new_booster_logic_active", "true");
    BoosterUpgrade::ApplyGeneration();
    EXPECT_EQ(PrefManager::MagnetBoosterLevel(), 3);
    EXPECT_EQ(PrefManager::X2BoosterLevel(), 6);
    BoosterUpgrade::ApplyGeneration(); // a second start changes nothing
    EXPECT_EQ(PrefManager::X2BoosterLevel(), 6);
    // The price count can change within the new generation too: 3 of 6 becomes 6 of 12, and 6 of 6
    // becomes 12 of 12.
    Remote("upgrade_prices", "1,2,3,4,5,6,7,8,9,10,11,12");
    BoosterUpgrade::ApplyGeneration();
    EXPECT_EQ(PrefManager::MagnetBoosterLevel(), 6);
    EXPECT_EQ(PrefManager::X2BoosterLevel(), 12);
    // Switching back divides by the twelve steps again, 6 * 6 / 12 = 3 and 12 * 6 / 12 = 6, and
    // clears the stored generation flag.
    Remote("new_booster_logic_active", "false");
    BoosterUpgrade::ApplyGeneration();
    EXPECT_EQ(PrefManager::MagnetBoosterLevel(), 3);
    EXPECT_EQ(PrefManager::X2BoosterLevel(), 6);
    EXPECT_FALSE(PrefManager::IsPlayedWithNewBoosterLogic());
}

TEST_F(BoosterUpgradeTest, AShortPriceListRescalesInFractionsWithoutDividingByZero) {
    // 3 prices: the card scale is half the panel's.
    EXPECT_EQ(BoosterUpgrade::ToNewScale(4, 3), 2);
    EXPECT_EQ(BoosterUpgrade::ToOldScale(2, 3), 4);
    EXPECT_EQ(BoosterUpgrade::ToOldScale(1, 3), 2);
    // With no prices there is no scale to convert to, and both directions give level 0.
    EXPECT_EQ(BoosterUpgrade::ToOldScale(5, 0), 0);
    EXPECT_EQ(BoosterUpgrade::ToNewScale(5, 0), 0);
    // Sets up a player last seen in the new generation with three prices. Level 1 becomes 1 * 6 /
    // 3 = 2; the conversion must use this stored count, since a six-step list would leave it at 1.
    PrefManager::SetIsPlayedWithNewBoosterLogic(true);
    PrefManager::SetNewBoosterUpgradeCount(3);
    PrefManager::SetMagnetBoosterLevel(1);
    Remote("new_booster_logic_active", "false");
    BoosterUpgrade::ApplyGeneration();
    EXPECT_EQ(PrefManager::MagnetBoosterLevel(), 2);
}

// Builds a single magnet card without a scene file. The generation switch is set before ShowView,
// because the card hides itself in the other generation, and the card's type, key and texts are
// filled in before Initialize.
class BoosterCardTest : public BoosterUpgradeTest {
protected:
    void SetUp() override {
        BoosterUpgradeTest::SetUp();
        Remote("new_booster_logic_active", "true");
        ui_ = MakeUIManager();
        auto* object = engine::SceneObject::Create("MagnetCard");
        card_ = object->AddComponent<BoosterCard>();
        card_->_boosterType = BoosterType::Magnet;
        card_->_boosterLevelPrefKey = "MagnetBoosterLevel";
        card_->_boosterLevel =
            engine::SceneObject::Create("Level", object->GetTransform())->AddComponent<engine::Text>();
        card_->_boosterLevelDiamond =
            engine::SceneObject::Create("Price", object->GetTransform())->AddComponent<engine::Text>();
        card_->Initialize(ui_);
        card_->ShowView();
    }
    UIManager* ui_ = nullptr;
    BoosterCard* card_ = nullptr;
};

TEST_F(BoosterCardTest, TheCardLooksByTheBalanceAndEndsAtMax) {
    CountUpgrades();
    PrefManager::ChangeMoney(1400, 0);
    EXPECT_EQ(card_->CurrentLook(), BoosterCard::Look::Diamond);
    // The balance of 1400 covers the first price of 500 and leaves 900, short of the next price,
    // so the card turns to its ad look.
    card_->OnButtonClicked(); // pays 500
    EXPECT_EQ(PrefManager::GetMoney(), 900);
    EXPECT_EQ(card_->CurrentLook(), BoosterCard::Look::Ad) << "900 does not cover 1500";
    // The text is one above the stored level: level 1 reads LEVEL 2.
    EXPECT_EQ(card_->_boosterLevel->GetText(), "LEVEL 2");
    PrefManager::ChangeMoney(600, 0); // the money event updates the card
    EXPECT_EQ(card_->CurrentLook(), BoosterCard::Look::Diamond);
    EXPECT_EQ(card_->_boosterLevelDiamond->GetText(), "1500");
    card_->OnRewardedFinished(); // an ad's level is free
    EXPECT_EQ(PrefManager::GetMoney(), 1500);
    EXPECT_EQ(PrefManager::MagnetBoosterLevel(), 2);
    PrefManager::SetMagnetBoosterLevel(6);
    // The level was written straight to the preferences, so the card is refreshed by hand.
    card_->UpdateUI();
    EXPECT_EQ(card_->CurrentLook(), BoosterCard::Look::Max);
    EXPECT_EQ(card_->_boosterLevel->GetText(), "MAX");
    // A click on a maxed card does nothing; the two upgrades counted are the paid one and the
    // ad's.
    card_->OnButtonClicked();
    EXPECT_EQ(PrefManager::MagnetBoosterLevel(), 6);
    EXPECT_EQ(upgrades_, 2);
}

TEST_F(BoosterCardTest, TheCardsAreOnlyShownInTheirGeneration) {
    EXPECT_TRUE(card_->GetSceneObject()->ActiveSelf());
    // ShowView reads the switch again on each call, so the same card goes from shown to hidden.
    Remote("new_booster_logic_active", "false");
    card_->ShowView();
    EXPECT_FALSE(card_->GetSceneObject()->ActiveSelf());
}

} // namespace
