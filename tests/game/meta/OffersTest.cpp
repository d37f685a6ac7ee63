// The seasonal event screen, the limited-time character offer, the just-for-you and need-more-diamonds
// popups: their forced openings, unlock paths and payments, on a booted game.

#include "OffersFixture.h"

#include "game/core/ShopPrefManager.h"
#include "game/meta/EventPanel.h"
#include "game/meta/MummyOffer.h"
#include "game/meta/OfferPopups.h"
#include "game/services/AdvertisementManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace StudioZorvik;
using offerstest::OffersTest;

namespace {

// Both unlock paths share this set-up. Only the unlock type differs: "1" shows the rewarded-ad
// button, "2" the claim button with its diamond price.
class EventTest : public OffersTest {
protected:
    EventPanel* panel() { return Find<EventPanel>(); }
    // The end date lies far beyond the fixture's clock of 20 October 2022, so the event is
    // running. The stored integers are written between Start and Run, so the booted game reads
    // them as left by an earlier run.
    void BootEvent(const std::string& unlockType, std::map<std::string, int> stored = {}) {
        Boot({{"halloween_active_VQM", "true"},
              {"halloween_end_time", "01/01/2099"},
              {"halloween_unlock_type", unlockType},
              {"halloween_unlock_diamond_amount", "1500"},
              {"halloween_unlock_rw_amount", "3"},
              {"halloween_force_landing", "3"}},
             {}, stored);
    }
};

TEST_F(EventTest, TheMenuButtonOpensTheLockedLookAndMarksTheForcedOpeningDone) {
    BootEvent("1");
    auto* entry = Find<HalloweenMenuView>();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(Shown(entry));
    entry->OnButtonClicked();
    Step(2);
    ASSERT_TRUE(Shown(panel()));
    EXPECT_TRUE(Shown(panel()->_watchRewardedButton));
    EXPECT_FALSE(Shown(panel()->_claimButton));
    EXPECT_FALSE(Shown(panel()->_enableContainer));
    EXPECT_EQ(panel()->_rewardedCountText->GetText(), "0/3");
    // Opening the panel by hand is enough to mark the forced opening done, although no level
    // change has been counted yet.
    EXPECT_TRUE(panel()->EventForceLandingDone());
    // Three finished ads unlock the theme; the toggle shows once the unlock has played.
    for (int i = 0; i < 3; ++i)
        panel()->OnRewardedFinished();
    // No frame is stepped after the third ad, so the count, the stored unlock and the active theme
    // must all change inside the callback. Only the exit button and the toggle wait for the
    // animation.
    EXPECT_EQ(panel()->_rewardedCountText->GetText(), "3/3");
    EXPECT_TRUE(PrefManager::IsHalloweenThemeUnlocked());
    EXPECT_EQ(PrefManager::ActiveTheme(), "halloween_theme");
    EXPECT_FALSE(panel()->_exitButton->Interactable());
    StepSeconds(2.2f);
    EXPECT_TRUE(panel()->_exitButton->Interactable());
    EXPECT_TRUE(Shown(panel()->_enableContainer));
    EXPECT_EQ(panel()->_enableText->GetText(), "ENABLED");
    // The toggle goes back to the normal world.
    panel()->OnEnableButtonClicked();
    StepSeconds(0.1f);
    // The stored choice and the theme the manager has applied are separate states, and the toggle
    // has to move both.
    EXPECT_EQ(PrefManager::ActiveTheme(), "normal_theme");
    EXPECT_EQ(themes()->ActiveTheme(), ThemeType::normal_theme);
    EXPECT_EQ(panel()->_enableText->GetText(), "DISABLED");
}

TEST_F(EventTest, ADiamondUnlockPaysABalanceEqualToThePriceAndNeverGoesBelowZero) {
    BootEvent("2");
    ui()->ShowEventPanel();
    Step(2);
    ASSERT_TRUE(Shown(panel()->_claimButton));
    EXPECT_FALSE(Shown(panel()->_watchRewardedButton));
    EXPECT_EQ(panel()->_diamondPriceText->GetText(), "1500");
    // One diamond short of the price: the claim is refused and the balance stays at 1499 instead
    // of dropping to -1.
    PrefManager::SetMoney(1499);
    panel()->OnClaimButtonClicked();
    EXPECT_FALSE(PrefManager::IsHalloweenThemeUnlocked());
    EXPECT_EQ(PrefManager::GetMoney(), 1499);
    PrefManager::SetMoney(1500);
    panel()->OnClaimButtonClicked();
    EXPECT_TRUE(PrefManager::IsHalloweenThemeUnlocked());
    EXPECT_EQ(PrefManager::GetMoney(), 0);
    // A second press while the unlock plays pays nothing more.
    PrefManager::SetMoney(1500);
    // No frame has passed since the purchase, so its unlock is still playing. The balance was
    // refilled to the full price so that a second charge would show as 0.
    panel()->OnClaimButtonClicked();
    EXPECT_EQ(PrefManager::GetMoney(), 1500);
}

TEST_F(EventTest, ThePanelOpensByItselfAtTheThirdLevelChangeOnceARun) {
    BootEvent("1");
    // The forced landing is set to 3, so two level changes must leave the panel closed and the
    // next one opens it.
    for (int i = 0; i < 2; ++i) {
        gm()->NextLevel(true);
        StepSeconds(0.5f);
    }
    EXPECT_FALSE(Shown(panel()));
    gm()->NextLevel(true);
    StepSeconds(0.5f);
    ASSERT_TRUE(Shown(panel()));
    ui()->_eventPanelController->HidePanel();
    Step(2);
    // A fourth change in the same run, after the panel was hidden, must not open it again.
    gm()->NextLevel(true);
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown(panel()));
}

TEST_F(EventTest, TheUnlockedLookMovesTheContainersOnceHoweverOftenItShows) {
    BootEvent("1", {{"IsHalloweenThemeUnlocked", 1}});
    auto* header = dynamic_cast<engine::RectTransform*>(panel()->_headerContainer->GetTransform());
    auto* info = dynamic_cast<engine::RectTransform*>(panel()->_themeInfoContainer->GetTransform());
    ASSERT_TRUE(header && info);
    // The home positions are read before the first showing, because showing the unlocked look
    // shifts both containers.
    const engine::Vector2 headerHome = header->AnchoredPosition();
    const engine::Vector2 infoHome = info->AnchoredPosition();
    // Were the offset added at every showing, the second pass would find the header at home + 140
    // instead of home + 70.
    for (int i = 0; i < 3; ++i) {
        ui()->ShowEventPanel();
        Step(2);
        ASSERT_TRUE(Shown(panel()->_enableContainer));
        EXPECT_FLOAT_EQ(header->AnchoredPosition().y, headerHome.y + 70);
        EXPECT_FLOAT_EQ(info->AnchoredPosition().y, infoHome.y - 75);
        ui()->_eventPanelController->HidePanel();
        Step(2);
    }
}

TEST_F(EventTest, NoEventSwitchLeavesTheButtonHiddenAndThePanelEmpty) {
    Boot();
    EXPECT_FALSE(Shown(Find<HalloweenMenuView>()));
    EXPECT_EQ(panel()->ActiveData(), nullptr);
}

class MummyOfferTest : public OffersTest {
protected:
    MummyPopupPanel* popup() { return Find<MummyPopupPanel>(); }
    // Two of the three ads are stored as already watched, so a single finished ad completes the
    // offer.
    void BootOffer(int forceLanding = 2) {
        Boot({{"mummy_offer_active", "true"},
              {"mummy_offer_end_time", "01/01/2099"},
              {"mummy_offer_rw_amount", "3"},
              {"mummy_offer_force_landing_level", std::to_string(forceLanding)}},
             {}, {{"AD_Player30", 2}});
    }
};

TEST_F(MummyOfferTest, TheThirdMenuOfARunOpensTheOfferAndTheLastAdUnlocksIt) {
    BootOffer();
    ASSERT_TRUE(Shown(Find<MummyOfferMenuView>()));
    // The menu reached by the boot counts as the first. With a landing setting of 2 the first and
    // second menus stay quiet and the third opens the offer.
    EXPECT_NE(ActivePopup(), popup());
    BackToMenu();
    EXPECT_NE(ActivePopup(), popup());
    BackToMenu();
    ASSERT_EQ(ActivePopup(), popup());
    EXPECT_EQ(popup()->GetOpenType(), UI::OpenType::forced_open);
    EXPECT_EQ(popup()->_watchButtonRWText->GetText(), "2/3");
    ASSERT_NE(popup()->Preview(), nullptr);
    const int money = PrefManager::GetMoney();
    // The callback is called directly, without playing an ad. It takes the count from 2 to 3,
    // which buys the character, equips it, pays the bonus diamonds and closes the popup.
    popup()->OnRewardedFinished();
    Step(2);
    EXPECT_TRUE(ShopPrefManager::GetIsBuy("Player30"));
    EXPECT_EQ(ShopPrefManager::GetActiveItem(ShopType::Player), "Player30");
    EXPECT_EQ(PrefManager::GetMoney(), money + MummyPopupPanel::UnlockDiamonds);
    EXPECT_EQ(popup()->_watchButtonRWText->GetText(), "3/3");
    EXPECT_FALSE(popup()->IsShown());
    // Once owned the button stays away.
    BackToMenu();
    EXPECT_FALSE(Shown(Find<MummyOfferMenuView>()));
}

TEST_F(MummyOfferTest, OpeningByHandMarksTheForcedOpeningDoneAndZeroTurnsItOff) {
    BootOffer();
    Find<MummyOfferMenuView>()->OnButtonClicked();
    Step(2);
    ASSERT_EQ(ActivePopup(), popup());
    EXPECT_TRUE(PrefManager::IsMummyOfferForceLandingDone());
    ui()->_popupPanelController->HidePopup();
    // Three returns are one more than the offer needs to open by itself, so the popup staying away
    // shows that the earlier opening by hand counted.
    for (int i = 0; i < 3; ++i)
        BackToMenu();
    EXPECT_NE(ActivePopup(), popup());
}

TEST_F(MummyOfferTest, WithoutAForceLandingTheMenuNeitherOpensNorCounts) {
    BootOffer(0);
    for (int i = 0; i < 3; ++i)
        BackToMenu();
    EXPECT_NE(ActivePopup(), popup());
    // The counter itself must stay at 0: a landing setting of zero stops the counting as well as
    // the opening.
    EXPECT_EQ(PrefManager::MummyOfferForceLandingLevelCount(), 0);
}

class JustForYouTest : public OffersTest {
protected:
    JustForYouPopUpPanel* popup() { return Find<JustForYouPopUpPanel>(); }
};

TEST_F(JustForYouTest, TheCounterClimbsToTheSessionSettingBeforeARunOffers) {
    // The boot raises the stored counter from 1 to 2, still below the setting of 3, so the raised
    // event offers nothing.
    Boot({{"just_for_you_active", "true"}, {"just_for_you_session", "3"}}, {},
         {{"JustForYouSessionCounter", 1}});
    EXPECT_EQ(PrefManager::JustForYouSessionCounter(), 2);
    UIManager::Raise(ui()->OnShowJustForYouOffer);
    StepSeconds(0.3f);
    EXPECT_NE(ActivePopup(), popup());
    EXPECT_EQ(PrefManager::JustForYouSessionCounter(), 2); // no reset: the next run tries again
}

// An empty owned means nothing is bought beforehand, and an empty offered means no popup may open.
struct ChoiceCase {
    const char* list;
    const char* owned;
    const char* offered;
};

// JustForYouTest already derives from the gtest base class, so only the parameter interface is
// added; TestWithParam would bring in a second Test base.
class JustForYouChoiceTest : public JustForYouTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(JustForYouChoiceTest, TheFirstKnownUnownedItemIsOffered) {
    const ChoiceCase c = GetParam();
    std::map<std::string, int> stored{{"JustForYouSessionCounter", 2}};
    // The test for an empty text keeps a blank key out of the stored preferences.
    if (*c.owned) stored[c.owned] = 1;
    Boot({{"just_for_you_active", "true"}, {"just_for_you_session", "2"}, {"just_for_you_type", c.list}}, {},
         stored);
    UIManager::Raise(ui()->OnShowJustForYouOffer);
    StepSeconds(0.3f);
    // Checked before the branch below, so the counter must be back at 1 even when the list yields
    // no item to offer.
    EXPECT_EQ(PrefManager::JustForYouSessionCounter(), 1);
    if (*c.offered == 0) {
        EXPECT_NE(ActivePopup(), popup());
        return;
    }
    EXPECT_EQ(JustForYouPopUpPanel::offerItemName, c.offered);
    ASSERT_EQ(ActivePopup(), popup());
    // The remote text's part for characters, without the kind's tag before "_".
    EXPECT_EQ(popup()->offerText->GetText(), "Unlocked new Character");
}

// In the first list the owned item is passed over and Player6 wins before Player7 is considered;
// the space after the comma is not part of the name. The second skips an unknown name, and the
// third has nothing left.
INSTANTIATE_TEST_SUITE_P(Lists, JustForYouChoiceTest,
                         ::testing::Values(ChoiceCase{"Rainbow_BlackAndWhite, Player6, Player7",
                                                      "Rainbow_BlackAndWhite", "Player6"},
                                           ChoiceCase{"NoSuchItem, Player7", "", "Player7"},
                                           ChoiceCase{"NoSuchItem", "", ""}));

TEST_F(JustForYouTest, AFinishedAdEquipsTheItemAndTheShopOpensOnIt) {
    Boot({{"just_for_you_active", "true"}, {"just_for_you_session", "2"}, {"just_for_you_type", "Player7"}},
         {}, {{"JustForYouSessionCounter", 2}});
    UIManager::Raise(ui()->OnShowJustForYouOffer);
    StepSeconds(0.3f);
    ASSERT_EQ(ActivePopup(), popup());
    // The completion event stands in for the ad. The item is equipped and the buttons swap before
    // any frame is stepped.
    JustForYouPopUpPanel::OnRwCompleted.Invoke();
    EXPECT_EQ(ShopPrefManager::GetActiveItem(ShopType::Player), "Player7");
    EXPECT_TRUE(Shown(popup()->continueButton));
    EXPECT_FALSE(Shown(popup()->_claimButton));
    popup()->ContinueButton();
    Step(2);
    EXPECT_TRUE(ShopPrefManager::GetIsBuy("Player7"));
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::Shop);
}

// The one remote amount feeds both the button's label and the grant, so the two must agree.
TEST_F(OffersTest, NeedMoreDiamondsGrantsTheShopsFreeAmountAndCloses) {
    Boot({{"ShopGetFreeMoneyButton", "1000"}});
    ui()->ShowPopup("NeedMoreDiamondPopupPanel", UI::OpenType::self_open);
    Step(2);
    auto* popup = Find<NeedMoreDiamondPopupPanel>();
    ASSERT_EQ(ActivePopup(), popup);
    EXPECT_EQ(popup->_getFreeButtonText->GetText(), "GET FREE\n1000");
    const int money = PrefManager::GetMoney();
    popup->GiveRewardedDiamond();
    Step(2);
    EXPECT_EQ(PrefManager::GetMoney(), money + 1000);
    EXPECT_FALSE(popup->IsShown());
}

} // namespace
