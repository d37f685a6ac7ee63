// The legacy shop end to end, driven by taps: opening from the menu, tabs and sub-tabs, the random
// unlock's walk and price, ad unlocks with their counts, discount prices and badges, equipping and the
// runner re-dressed on the way out.

#include "ShopFixture.h"

#include "game/character/CharacterChanger.h"
#include "game/character/ModelInfo.h"
#include "game/core/CharacterDataManager.h"
#include "game/core/DataUtility.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerCreater.h"
#include "game/runner/player/PlayerVisualController.h"
#include "game/services/AdvertisementManager.h"
#include "game/shop/ShopHeadlessVisit.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Text.h"

#include <algorithm>

using namespace StudioZorvik;
using shoptest::Logged;

namespace {

// Adds two readers to the shop visit fixture: the price shown on the random unlock button, and a
// count of click sounds, which is how a test tells one click from a doubled or missing one.
class LegacyShopTest : public shoptest::ShopVisitTest {
protected:
    std::string Price() { return shop()->randomUnlockText->GetText(); }
    /// The button clicks sounding now (after the earlier ones have ended).
    int ClicksOf(engine::Component* button) {
        StepSeconds(3); // every earlier clip is over
        EXPECT_TRUE(Tap(button));
        int playing = 0;
        // Passing true includes sources on inactive objects, since a tap may hide the button that
        // is sounding. Both clip names count, so a button playing one of each would give 2.
        for (engine::AudioSource* source : engine::Object::FindObjectsOfType<engine::AudioSource>(true))
            if (source->IsPlaying() && source->Clip() &&
                (source->Clip()->Name() == "ClaimButton" || source->Clip()->Name() == "GeneralButton"))
                ++playing;
        return playing;
    }
};

TEST_F(LegacyShopTest, EveryButtonClicksOnceButCellsNotYetBoughtForDiamondsOrProgressStaySilent) {
    Boot();
    EXPECT_EQ(ClicksOf(menuButton()->_openPanelButton), 1) << "the shop's menu button";
    StepSeconds(0.2f);
    ASSERT_TRUE(shop()->IsShown());
    ShopPanelShopButton* owned = CellOf(ShopPrefManager::GetActiveItem(ShopType::Player));
    ShopPanelShopButton* locked = nullptr;
    // Keeps the last match. Ad cells are left out because the silent case concerns cells bought in
    // other ways.
    for (ShopPanelShopButton* cell : shop()->shopButtons)
        if (cell->IsActive() && !cell->IsBuy() && cell->GetBuyType() != BuyType::Ad) locked = cell;
    ASSERT_NE(owned, nullptr);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(ClicksOf(owned), 1) << "a bought cell";
    EXPECT_EQ(ClicksOf(locked), 0) << locked->ItemName << " is not bought yet";
    // Tapped last because switching to another kind refills the cells that owned and locked point
    // to.
    EXPECT_EQ(ClicksOf(shop()->FindTab(ShopType::Hair)), 1) << "a tab";
}

TEST_F(LegacyShopTest, TheMenuButtonOpensTheShopOnTheSkinsWithThePreviewDressed) {
    Boot();
    ASSERT_NE(menuButton(), nullptr);
    EXPECT_TRUE(menuButton()->IsInitialized());
    EXPECT_TRUE(Shown(menuButton()));
    ASSERT_NE(shop(), nullptr);
    EXPECT_FALSE(shop()->IsShown());
    OpenShop();
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::Shop);
    EXPECT_EQ(shop()->activeShopType, ShopType::Player);
    EXPECT_EQ(shop()->activeSubShopType, SubShopType::Hot);
    EXPECT_EQ(shop()->Source(), EventSource::menu);
    // The six skins of the first page, the worn one highlighted.
    EXPECT_EQ(shop()->shopButtons[0]->ItemName, "Player0");
    EXPECT_EQ(shop()->shopButtons[5]->ItemName, "Player5");
    // The Hot list holds six skins, so cell 6, the first of the second page, stays unused.
    EXPECT_FALSE(shop()->shopButtons[6]->IsActive());
    EXPECT_TRUE(Shown(shop()->lightImage));
    // The highlight is made a child of the worn item's cell, so the parent tells which cell is
    // marked.
    EXPECT_EQ(shop()->lightImage->GetTransform()->Parent(), shop()->shopButtons[0]->GetTransform());
    // The stage shows the preview dressed as the player is.
    ASSERT_NE(preview(), nullptr);
    EXPECT_TRUE(Shown(preview()));
    // The preview has a character changer of its own, so its dress is compared with the stored
    // choice.
    EXPECT_EQ(preview()->CharacterChanger->LastActivatedDress()->Name,
              ShopPrefManager::GetActiveItem(ShopType::Player));
    EXPECT_TRUE(stage()->IsFacingForward());
    EXPECT_EQ(Price(), "3000");
}

TEST_F(LegacyShopTest, TabsShowTheirSubTabsAndTurnThePreview) {
    Boot();
    OpenShop();
    Choose(ShopType::Hair, SubShopType::Hot);
    EXPECT_EQ(shop()->activeShopType, ShopType::Hair);
    EXPECT_FALSE(stage()->IsFacingForward()) << "hair colours are shown from behind";
    for (ShopPanelSubTabButton* sub : shop()->subTabButtons)
        EXPECT_TRUE(Shown(sub));
    Choose(ShopType::HairStyle, SubShopType::Hot);
    EXPECT_TRUE(stage()->IsFacingForward());
    EXPECT_TRUE(Shown(shop()->subTabButtons[0]));
    // Hair styles exist only under Hot. The other three sub-tabs are hidden and the empty object
    // at the same index is shown in their place.
    for (int i = 1; i < 4; ++i) {
        EXPECT_FALSE(Shown(shop()->subTabButtons[static_cast<std::size_t>(i)]));
        EXPECT_TRUE(Shown(shop()->subTabButtonsEmptyObjects[static_cast<std::size_t>(i)])) << i;
    }
    EXPECT_EQ(shop()->ActiveBuyType(), BuyType::Ad) << "hair styles are unlocked by ads";
    // Random unlocks are paid with diamonds, so the button has no use on a tab that is unlocked by
    // ads.
    EXPECT_FALSE(Shown(shop()->_randomUnlockButton));
    // Thirteen star colours fill three pages; the rest are closed and hidden.
    Choose(ShopType::Hair, SubShopType::Star);
    // The twelve star colours fill cells 0 to 11, so cell 11 is the last in use, the page holding
    // cell 12 is hidden and two pages remain.
    EXPECT_TRUE(shop()->shopButtons[11]->IsActive());
    EXPECT_FALSE(shop()->shopButtons[12]->IsActive());
    EXPECT_TRUE(Shown(shop()->shopButtons[6]->GetTransform()->Parent()->GetSceneObject()));
    EXPECT_FALSE(Shown(shop()->shopButtons[12]->GetTransform()->Parent()->GetSceneObject()));
    EXPECT_EQ(shop()->Carousel()->PageCount(), 2);
}

TEST_F(LegacyShopTest, RandomUnlockWalksTheCandidatesThenUnlocksAndEquipsOne) {
    Boot();
    Rich(5000);
    OpenShop();
    // Read before the press, because the unlocked cell leaves this list when the walk ends.
    const std::size_t candidates = shop()->activeShopButtons.size();
    ASSERT_EQ(candidates, 5u) << "the first page's unowned skins";
    ASSERT_TRUE(Tap(shop()->_randomUnlockButton));
    // 5000 less the price of 3000. The money goes before the walk starts, not when the item is
    // handed over.
    EXPECT_EQ(PrefManager::GetMoney(), 2000) << "paid at the press";
    EXPECT_TRUE(shop()->IsUnlocking());
    // The blocker covers the shop while the walk runs, which keeps further taps from reaching it,
    // and goes away when the walk ends.
    EXPECT_TRUE(Shown(shop()->clickBlocker));
    // Five candidates with two highlights each, 0.2 s apart, take 2.0 s. This stops at 1.85 s,
    // just before the end, and the next step goes to 2.15 s, just past it.
    StepSeconds(0.2f * 2 * candidates - 0.15f);
    EXPECT_TRUE(shop()->IsUnlocking()) << "two highlights a candidate, 0.2 s apart";
    StepSeconds(0.3f);
    EXPECT_FALSE(shop()->IsUnlocking());
    EXPECT_FALSE(Shown(shop()->clickBlocker));
    EXPECT_EQ(shop()->activeShopButtons.size(), candidates - 1);
    // Which skin was drawn is left open: it only has to differ from the first one, be owned and be
    // worn by the preview.
    const std::string worn = ShopPrefManager::GetActiveItem(ShopType::Player);
    EXPECT_NE(worn, "Player0");
    EXPECT_TRUE(ShopPrefManager::GetIsBuy(worn));
    EXPECT_EQ(preview()->CharacterChanger->LastActivatedDress()->Name, worn);
    // Too few diamonds: a toast and nothing paid.
    ASSERT_TRUE(Tap(shop()->_randomUnlockButton));
    // 2000 diamonds do not cover the price of 3000, so neither the sum nor the unlocking state
    // changes.
    EXPECT_EQ(PrefManager::GetMoney(), 2000);
    EXPECT_FALSE(shop()->IsUnlocking());
}

TEST_F(LegacyShopTest, ARandomUnlockWithNothingLeftTakesNothing) {
    Boot();
    Rich(5000);
    // Together with the default Player0 these make up the whole Hot page, so no candidate is left.
    for (const char* id : {"Player1", "Player2", "Player3", "Player14", "Player5"})
        ShopPrefManager::SetBuy(id);
    OpenShop();
    EXPECT_TRUE(shop()->activeShopButtons.empty());
    EXPECT_FALSE(shop()->_randomUnlockButton->IsInteractable());
    engine::LogCapture log;
    ZorvikLogger::ActivateDevelopmentLogs(true);
    // Calling the handler directly passes by the disabled button, so the handler itself must
    // notice the empty list before it takes any money.
    shop()->OnRandomUnlockButtonClicked(); // a press that reaches the button anyway
    ZorvikLogger::ActivateDevelopmentLogs(false);
    EXPECT_EQ(PrefManager::GetMoney(), 5000);
    EXPECT_FALSE(shop()->IsUnlocking());
    EXPECT_TRUE(Logged(log, "nothing paid"));
}

TEST_F(LegacyShopTest, AdCellsCountWatchedAdsAndUnlockAtTheirThreshold) {
    Boot({{"mummy_offer_active", "true"}, {"mummy_offer_end_time", "01/01/2099"}});
    // The end flag is static and may hold a value from before, so it is set by hand and the
    // catalogue rebuilt to list the mummy.
    DataUtility::IsMummyOfferTimeEnded = false;
    controller().BuildCatalogue();
    Ads();
    OpenShop();
    Choose(ShopType::Player, SubShopType::Star);
    ShopPanelShopButton* cell = CellOf("Player6");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->AdLabel(), "0/3");
    // Each ad is tapped for and watched separately. The count is stored after each one, and the
    // item is bought only when it reaches 3.
    for (int watched = 1; watched <= 3; ++watched) {
        ASSERT_TRUE(Tap(cell));
        ASSERT_TRUE(Ads().Showing().has_value());
        WatchAd();
        EXPECT_EQ(ShopPrefManager::GetAdCount("Player6"), watched);
        EXPECT_EQ(ShopPrefManager::GetIsBuy("Player6"), watched == 3) << watched;
    }
    EXPECT_EQ(ShopPrefManager::GetActiveItem(ShopType::Player), "Player6") << "unlocked and equipped";
    // A skipped ad counts nothing.
    ShopPanelShopButton* next = CellOf("Player11");
    ASSERT_TRUE(Tap(next));
    StepSeconds(0.5f);
    // Closing the ad after half a second, without watching it through, must not raise the count.
    Ads().Close();
    Step(2);
    EXPECT_EQ(ShopPrefManager::GetAdCount("Player11"), 0);
    // The mummy needs its offer's count and pays 1000 diamonds; equipping it straightens the hair.
    ShopPrefManager::SetActiveItem(ShopType::HairStyle, "CurlyHair");
    ShopPanelShopButton* mummy = CellOf("Player30");
    ASSERT_NE(mummy, nullptr);
    EXPECT_EQ(mummy->AdLabel(), "0/3");
    // Taken before the three ads, so that the check measures only what the mummy's unlock pays.
    const int money = PrefManager::GetMoney();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Tap(mummy));
        WatchAd();
    }
    EXPECT_TRUE(ShopPrefManager::GetIsBuy("Player30"));
    // The reward is checked only after this wait, as the diamonds need not be there at once.
    StepSeconds(1.2f);
    EXPECT_EQ(PrefManager::GetMoney(), money + 1000);
    EXPECT_EQ(ShopPrefManager::GetActiveItem(ShopType::HairStyle), "StraightHair");
    // While the mummy is worn only the straight style is offered.
    Choose(ShopType::HairStyle, SubShopType::Hot);
    // The list of styles depends on the worn skin: the straight cell is there, while the curly one
    // has no cell at all.
    EXPECT_NE(CellOf("StraightHair"), nullptr);
    EXPECT_EQ(CellOf("CurlyHair"), nullptr);
}

TEST_F(LegacyShopTest, ASponsorItemUnlocksOnItsFirstAd) {
    // The remote string replaces the accessory list, leaving one Hot item and the sponsor item
    // alone under Star.
    Boot({{"shop_accessory_items", "HotAccessory0,Hot,0,True;OmbrelAccessory1,Star,0,True"}});
    Ads();
    OpenShop();
    Choose(ShopType::Accessory, SubShopType::Star);
    ShopPanelShopButton* cell = CellOf("OmbrelAccessory1");
    ASSERT_NE(cell, nullptr);
    // The threshold is one ad here, against three for Player6, so a single watched ad has to be
    // enough.
    EXPECT_EQ(cell->AdLabel(), "0/1");
    ASSERT_TRUE(Tap(cell));
    WatchAd();
    EXPECT_TRUE(ShopPrefManager::GetIsBuy("OmbrelAccessory1"));
}

TEST_F(LegacyShopTest, DiscountHalvesThePriceAndBadgesTheHotCells) {
    struct Case {
        int price, percent, discounted;
    };
    // Half of 3000 is 1500. 15 percent off 1999 leaves 1699.15 and 1700 is expected, so the price
    // is rounded up, not to the nearest whole number.
    for (const Case& c : {Case{3000, 50, 1500}, Case{1999, 15, 1700}}) {
        Boot({{"store_discount_available", "true"},
              {"store_discount_type", "2"},
              {"ShopUnlockItemPrice", std::to_string(c.price)},
              {"store_discount_multiplier", std::to_string(c.percent)}});
        ASSERT_TRUE(DataUtility::IsDiscountActive());
        OpenShop();
        // The discounted price is what an unlock costs; the old one is kept beside it only to be
        // shown.
        EXPECT_EQ(shop()->randomUnlockPrice, c.discounted);
        EXPECT_EQ(shop()->OldPrice, c.price);
        EXPECT_EQ(shop()->NewPrice, c.discounted);
        EXPECT_TRUE(Shown(shop()->OldPriceText));
        ShopPanelShopButton* cell = CellOf("Player1");
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->VisibleDiscountBadge(), 2);
        EXPECT_EQ(cell->_discountText->GetText(), "百分之" + std::to_string(c.percent) + " \n OFF");
        EXPECT_EQ(cell->_newPriceText->GetText(), std::to_string(c.discounted));
        // A badge on an owned cell would advertise a price nobody can pay any more.
        EXPECT_EQ(CellOf("Player0")->VisibleDiscountBadge(), 0) << "owned";
        // A kind the discount does not name keeps the full price.
        Choose(ShopType::HairStyle, SubShopType::Hot);
        // The price is worked out again for each tab, so moving to a kind outside the discount has
        // to bring back the full sum.
        EXPECT_EQ(shop()->randomUnlockPrice, c.price);
        // Ends this run before the next case boots with its own price and percentage.
        boot.reset();
    }
}

TEST_F(LegacyShopTest, LeavingRedressesTheRunnerWithTheChangedKinds) {
    Boot();
    Rich();
    // Bought in advance so that the taps below equip at once, without paying or watching an ad.
    for (const char* id : {"Player2", "HotHair1"})
        ShopPrefManager::SetBuy(id);
    std::vector<ShopType> changed;
    // Records the kinds in the order in which they are announced, for comparison with the shop's
    // own list of changes.
    ui()->OnPlayerChangedItem +=
        ZorvikHandler<ShopType>([&](ShopType t) { changed.push_back(t); }, "Changed");
    OpenShop();
    ASSERT_TRUE(Tap(CellOf("Player2")));
    Choose(ShopType::Hair, SubShopType::Hot);
    ASSERT_TRUE(Tap(CellOf("HotHair1")));
    ASSERT_TRUE(Tap(CellOf("HotHair1"))); // the worn one again changes nothing
    // Each changed kind is listed once, in the order of its first change, and the second tap on
    // HotHair1 adds nothing.
    EXPECT_EQ(shop()->changeList, (std::vector<ShopType>{ShopType::Player, ShopType::Hair}));
    ASSERT_TRUE(Tap(shop()->_exitButton));
    StepSeconds(0.5f);
    EXPECT_FALSE(shop()->IsShown());
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel);
    // The changes are announced on the way out, one call for each kind in the list.
    EXPECT_EQ(changed, (std::vector<ShopType>{ShopType::Player, ShopType::Hair}));
    PlayerCreater* creater = PlayerCreater::instance();
    ASSERT_NE(creater, nullptr);
    // This is the runner's changer, not the preview's: the runner has to follow the stored choice
    // after the shop closes.
    EXPECT_EQ(creater->CharacterChanger->LastActivatedDress()->Name, "Player2");
    EXPECT_TRUE(Shown(menuButton()));
    // The handler refers to the local vector, so it has to be removed before that vector goes
    // away.
    ui()->OnPlayerChangedItem.Clear();
}

TEST_F(LegacyShopTest, AnAccessoryEquippedInTheShopIsWornOnTheRunnerThroughTheRun) {
    struct Case {
        const char* id;
        SubShopType sub;
        AccessoryParentType bone;
    };
    // A bag held in the hand and a pair of bows on the head, both past the two first accessories.
    for (const Case& c : {Case{"Bag2", SubShopType::Trendy, AccessoryParentType::Hand},
                          Case{"TrendyAccessory4", SubShopType::Trendy, AccessoryParentType::Head}}) {
        SCOPED_TRACE(c.id);
        // Each case boots afresh, so the accessory worn in the first cannot be mistaken for that
        // of the second.
        Boot();
        Rich();
        ShopPrefManager::SetBuy(c.id);
        OpenShop();
        Choose(ShopType::Accessory, c.sub);
        ASSERT_TRUE(Tap(CellOf(c.id)));
        EXPECT_EQ(ShopPrefManager::GetActiveItem(ShopType::Accessory), c.id);
        ASSERT_TRUE(Tap(shop()->_exitButton));
        StepSeconds(1.5f); // the menu's input blocker goes again
        ASSERT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel);
        // The tap that starts the run, and a few seconds of running.
        auto* input = boot->Engine().GetSystem<engine::InputSystem>();
        ASSERT_NE(input, nullptr);
        // A tap in the middle of the screen starts the run from the main panel.
        driver->Tap({input->ScreenWidth() * 0.5f, input->ScreenHeight() * 0.5f});
        StepSeconds(2);
        ASSERT_EQ(gm()->ActiveStatus(), GameStatus::InGame);

        PlayerController* player = PlayerController::instance;
        ASSERT_NE(player, nullptr);
        ASSERT_NE(player->ModelInfo, nullptr);
        engine::SceneObject* worn = player->Visuals()->activeAccessory.Get();
        ASSERT_NE(worn, nullptr) << "the runner wears it";
        // Only the start of the name is compared, so the object may carry a longer name than the
        // item's id.
        EXPECT_EQ(worn->Name().rfind(c.id, 0), 0u) << worn->Name();
        EXPECT_TRUE(worn->ActiveInHierarchy());
        // Hanging from the right bone is what makes the accessory follow the hand or the head
        // during the run.
        EXPECT_EQ(worn->GetTransform()->Parent(), player->ModelInfo->GetParent(c.bone));
        // The item's stored placement gives its offset and scale relative to that bone, and the
        // worn object must carry exactly these values.
        const CharacterData* placement = gm()->GetCharacterDataManager()->GetCharacterData(c.id);
        ASSERT_NE(placement, nullptr);
        EXPECT_EQ(worn->GetTransform()->LocalPosition(), placement->objectLocalPos);
        EXPECT_EQ(worn->GetTransform()->LocalScale(), placement->objectLocalScale);
        boot.reset();
    }
}

TEST_F(LegacyShopTest, OpeningAtAnItemFindsItsTabSubTabAndPage) {
    Boot();
    controller().ProcessToShop("ExclusiveAccessory16"); // order 29: the fifth page
    StepSeconds(0.2f);
    ASSERT_TRUE(shop()->IsShown());
    // Opening by item name without giving a source counts as coming from the chest.
    EXPECT_EQ(shop()->Source(), EventSource::chest);
    EXPECT_EQ(shop()->activeShopType, ShopType::Accessory);
    EXPECT_EQ(shop()->activeSubShopType, SubShopType::Exclusive);
    // Pages count from zero: 29 / 6 is 4.
    EXPECT_EQ(shop()->Carousel()->CurrentPage(), 4);
    // A reward naming no item grants nothing and opens nothing new.
    engine::LogCapture log;
    // An unknown name must not be stored as bought, since no item would ever match it; it is
    // reported in the log instead.
    ui()->OnShopControllerOpenShopUnlockAndSelectItem.Invoke("NoSuchHat");
    EXPECT_FALSE(ShopPrefManager::GetIsBuy("NoSuchHat"));
    EXPECT_TRUE(Logged(log, "NoSuchHat"));
}

} // namespace

namespace {

TEST_F(LegacyShopTest, TheHeadlessPlayVisitsTheShopWhenTheButtonWobbles) {
    Boot();
    PrefManager::SetMoney(2999);
    // The button is shown again after each change of money so that it judges the new sum. 2999
    // does not reach the price of 3000, so the visit is refused.
    menuButton()->ShowView(false);
    EXPECT_FALSE(VisitShopWhenAffordable(*driver, 1.0f / 60.0f)) << "one diamond short";
    PrefManager::SetMoney(3500);
    menuButton()->ShowView(false);
    ASSERT_TRUE(VisitShopWhenAffordable(*driver, 1.0f / 60.0f));
    EXPECT_FALSE(shop()->IsShown()) << "it leaves again";
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel);
    // One unlock at 3000 was paid from 3500, and the visit stopped there.
    EXPECT_EQ(PrefManager::GetMoney(), 500);
    EXPECT_EQ(ShopPrefManager::PurchasedItemCount(ShopType::Player), 2) << "the default skin and one more";
}

} // namespace

namespace {

TEST_F(LegacyShopTest, OpeningAtATabKeepsItsSourceAndAChestVisitAfterARunGoesBackToTheLevelEnd) {
    Boot();
    controller().ProcessToShop(ShopType::Player, EventSource::daily_missions);
    StepSeconds(0.2f);
    ASSERT_TRUE(shop()->IsShown());
    EXPECT_EQ(shop()->Source(), EventSource::daily_missions);
    EXPECT_EQ(shop()->activeShopType, ShopType::Player);
    // The first visit is closed before the second begins, so the second starts from a closed shop.
    ASSERT_TRUE(Tap(shop()->_exitButton));
    StepSeconds(0.3f);

    // Entered from the chest room after a finished run: the level end goes on, nothing is re-dressed.
    ShopPrefManager::SetBuy("Player3");
    std::vector<ShopType> changed;
    std::vector<GameResult> ends;
    ui()->OnPlayerChangedItem +=
        ZorvikHandler<ShopType>([&](ShopType t) { changed.push_back(t); }, "Changed");
    ui()->OnGameEnd +=
        ZorvikHandler<GameResult, float>([&](GameResult r, float) { ends.push_back(r); }, "End");
    // The state after a finished run is set by hand: the chest room is open and the run is marked
    // as finished. Both must be in place before the shop opens, because they decide where the exit
    // leads.
    gm()->ActiveStatus(GameStatus::ChestPanel);
    gm()->gameFinish = true;
    controller().ProcessToShop("Player3");
    StepSeconds(0.2f);
    ASSERT_TRUE(Tap(CellOf("Player3")));
    ASSERT_TRUE(Tap(shop()->_exitButton));
    Step(2);
    // After a menu visit the same kind of change would be announced on leaving; here the level end
    // is raised once, as a win, in its place.
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(ends, (std::vector<GameResult>{GameResult::Win}));
    EXPECT_EQ(ShopPrefManager::GetActiveItem(ShopType::Player), "Player3") << "the choice is still stored";
    // Both handlers refer to local vectors and must go before these do. The finish mark is taken
    // back as well.
    ui()->OnPlayerChangedItem.Clear();
    ui()->OnGameEnd.Clear();
    gm()->gameFinish = false;
}

} // namespace
