// The new shop (new_shop_active on) end to end, driven by taps: the menu button opens it on the skins,
// tabs show only the sub-tabs with items, the preview turns and re-dresses, the random unlock's walk
// and price, ad cells with their counts, discounts, the legacy accessory moved to its new slot, the
// runner re-dressed on the way out; and the onlookers scattered over their spots.

#include "ShopFixture.h"

#include "game/character/CharacterChanger.h"
#include "game/character/ModelInfo.h"
#include "game/core/DataUtility.h"
#include "game/core/ShopSprites.h"
#include "game/framework/FelUtil.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerCreater.h"
#include "game/runner/player/PlayerVisualController.h"
#include "game/services/AdvertisementManager.h"
#include "game/shop/NewShopPanel.h"
#include "game/shop/NewShopPanelObjectsController.h"
#include "game/shop/NewShopPanelShopButton.h"
#include "game/shop/RandomCharacterCustomizer.h"
#include "game/shop/ShopHeadlessVisit.h"

#include "engine/core/Random.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace StudioZorvik;
using shoptest::Logged;

namespace {

// Boots the game with the new shop layout, drives it with simulated taps and stepped time, then
// reads the result back from the panel, the preview's stage, the saved preferences and the runner.
// A test boots first, since the panel and stage helpers lead to nothing before that, then usually
// opens the shop, picks a tab and taps a cell. Owned and worn items and money live in the saved
// preferences, so tests often write there to set a scene. Pose, dress and animation follow a
// choice only after some time, so their checks come after a wait.
class NewShopTest : public shoptest::ShopVisitTest {
protected:
    // Takes the map by value so the switch can be added to the copy; it is written last and so
    // wins over a value the caller passed for the same key.
    void BootNew(std::map<std::string, std::string> remote = {}) {
        remote["new_shop_active"] = "true";
        Boot(remote);
    }
    NewShopPanel* panel() { return controller().ActiveNewShopPanel(); }
    // Goes through the panel without a null check, so it is usable only after a boot that picked
    // the new layout.
    NewShopPanelObjectsController* stage() { return panel()->Preview(); }
    // The ASSERT macros return from this helper alone: a failure here marks the test failed, but
    // the caller's next line still runs.
    void OpenNewShop() {
        ASSERT_NE(panel(), nullptr);
        ASSERT_TRUE(Tap(menuButton()->_openPanelButton));
        StepSeconds(0.2f);
        ASSERT_TRUE(panel()->IsShown());
    }
    // Hot is not tapped, so a Hot pick relies on the tab's own tap to land there. The two frames
    // after each tap let the panel refill its cells before a test looks for one.
    void Pick(ShopType type, SubShopType sub = SubShopType::Hot) {
        ASSERT_TRUE(Tap(panel()->TabButton(type)));
        Step(2);
        if (sub != SubShopType::Hot) {
            ASSERT_TRUE(Tap(panel()->SubTabButton(sub)));
            Step(2);
        }
    }
    // Finds an item among the cells in use; an inactive cell is passed over even if its name
    // matches. Null means the item is not on show now, which tests use both as a guard before
    // tapping and as proof that an item is not offered.
    NewShopPanelShopButton* Cell(const std::string& id) {
        for (NewShopPanelShopButton* cell : panel()->ShopButtons())
            if (cell->IsActive() && cell->ItemName() == id) return cell;
        return nullptr;
    }
};

TEST_F(NewShopTest, TheSwitchPicksTheNewLayoutAndTheMenuOpensItOnTheSkinsWithThePreviewDressed) {
    BootNew();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(controller().ActiveShopPanel(), nullptr) << "only the chosen layout is initialised";
    // The catalogue holds the two accessory kinds of the new shop, not the legacy one.
    EXPECT_FALSE(controller().GetShopItems(ShopType::HandAccessory, SubShopType::Hot).empty());
    EXPECT_TRUE(controller().GetShopItems(ShopType::Accessory, SubShopType::Hot).empty());
    OpenNewShop();
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::Shop);
    EXPECT_EQ(panel()->SelectedShopType(), ShopType::Player);
    EXPECT_EQ(panel()->SelectedSubShopType(), SubShopType::Hot);
    // The boot was given no prices, so these are the defaults. The random unlock test builds on
    // the first: 5000 diamonds less 3000 leaves 2000.
    EXPECT_EQ(panel()->RandomUnlockPrice(), 3000);
    EXPECT_EQ(panel()->AdMoneyPrice(), 1000);
    EXPECT_TRUE(Shown(panel()->_randomUnlockButton));
    ASSERT_NE(Cell("Player0"), nullptr);
    EXPECT_EQ(panel()->SelectedShopButton(), Cell("Player0")) << "the worn skin is the selected cell";
    // The preview wears the worn skin on its stage, facing the camera.
    ASSERT_NE(preview(), nullptr);
    EXPECT_EQ(stage()->Character(), preview());
    EXPECT_TRUE(Shown(preview()));
    EXPECT_EQ(preview()->CharacterChanger->LastActivatedDress()->Name, "Player0");
    EXPECT_NE(stage()->ActiveAnimator(), nullptr);
    // Leaves time for the turn towards the camera to end before the angle is read.
    StepSeconds(0.6f);
    // Adding 360 and taking the remainder folds equal angles together: a yaw reported as -180
    // becomes 180, the same as one reported as 180.
    EXPECT_NEAR(std::fmod(preview()->GetTransform()->LocalEulerAngles().y + 360.0f, 360.0f), 180.0f, 0.5f);
}

// Visits each tab in the table and compares its sub-tabs, buttons and preview pose with the row.
TEST_F(NewShopTest, TabsShowOnlySubTabsWithItemsAndTurnThePreview) {
    BootNew();
    OpenNewShop();
    struct Case {
        ShopType tab;
        // Compared as a whole vector with the panel's own list, so the order counts as well as the
        // contents.
        std::vector<SubShopType> subs;
        bool randomButtons;
        // Degrees about the vertical axis, in the range the folded angle below has, from 0 up to
        // 360.
        float yaw;
    };
    // The shop opens on the skins at 180, so this order makes the preview turn away on the first
    // row, stay for the second, turn back on the third and stay for the last. Both turning and
    // holding still are covered.
    const std::vector<Case> cases = {
        {ShopType::HairStyle, {SubShopType::Hot}, false, 0},
        {ShopType::Hair,
         {SubShopType::Hot, SubShopType::Trendy, SubShopType::Star, SubShopType::Exclusive},
         true,
         0},
        {ShopType::HandAccessory,
         {SubShopType::Hot, SubShopType::Trendy, SubShopType::Star, SubShopType::Exclusive},
         true,
         180},
        {ShopType::Player,
         {SubShopType::Hot, SubShopType::Trendy, SubShopType::Star, SubShopType::Exclusive},
         true,
         180},
    };
    for (const Case& c : cases) {
        Pick(c.tab);
        // The preview turns and slides over time, so its angle and position are read only once it
        // has had time to settle.
        StepSeconds(0.6f);
        EXPECT_EQ(panel()->SubTabsOf(c.tab), c.subs) << EnumNames::ToString(c.tab);
        for (SubShopType sub :
             {SubShopType::Hot, SubShopType::Trendy, SubShopType::Star, SubShopType::Exclusive}) {
            const bool listed = std::find(c.subs.begin(), c.subs.end(), sub) != c.subs.end();
            EXPECT_EQ(Shown(panel()->SubTabButton(sub)), listed) << EnumNames::ToString(c.tab);
            EXPECT_EQ(Shown(panel()->_emptySubShopTypeButtons[static_cast<std::size_t>(sub)]), !listed);
        }
        // Hair styles are unlocked by ads on their Hot sub-tab: no random unlock there.
        EXPECT_EQ(Shown(panel()->_randomUnlockButton), c.randomButtons) << EnumNames::ToString(c.tab);
        const engine::Vector3 euler = preview()->GetTransform()->LocalEulerAngles();
        EXPECT_NEAR(std::fmod(euler.y + 360.0f, 360.0f), c.yaw, 0.5f) << EnumNames::ToString(c.tab);
        EXPECT_NEAR(preview()->GetTransform()->LocalPosition().x, stage()->TargetX(c.tab), 1e-3f);
    }
    // The loop compares the position with the stage's own target, which would pass even if all
    // targets were equal; the signs prove that the two sides differ.
    EXPECT_LT(stage()->TargetX(ShopType::Hair), 0) << "hair colours stand on the other side";
    EXPECT_GT(stage()->TargetX(ShopType::Player), 0);
    // Seven items on a panel of pages: the pages beyond the items drop out.
    Pick(ShopType::Hair, SubShopType::Trendy);
    // A page holds six cells: the first page of skins has Player0 and five unowned ones. Seven
    // items therefore fill one page and put one on a second.
    EXPECT_EQ(panel()->Carousel()->PageCount(), 2) << "seven trendy colours";
    EXPECT_EQ(panel()->_infoText->GetText(), Felmora::FelUtil::PLAY_FOR_SPECIAL_TEXT());
}

// Follows one paid unlock from the press to the idle, then tries two presses that must cost
// nothing: one without enough diamonds and one without candidates.
TEST_F(NewShopTest, RandomUnlockWalksTheCandidatesThenUnlocksEquipsAndRedressesThePreview) {
    BootNew();
    Rich(5000);
    OpenNewShop();
    // Read before the press, because the length of the walk depends on it and the unlock shortens
    // the list.
    const std::size_t candidates = panel()->ActiveShopButtons().size();
    ASSERT_EQ(candidates, 5u) << "the first page's unowned skins";
    ASSERT_TRUE(Tap(panel()->_randomUnlockButton));
    EXPECT_EQ(PrefManager::GetMoney(), 2000) << "paid at the press";
    EXPECT_TRUE(panel()->IsUnlocking());
    EXPECT_TRUE(Shown(panel()->_clickBlocker));
    // Five candidates with two steps of 0.2 s make a walk of 2.0 s. This stops at 1.85 s, still
    // inside it, and the next wait ends at 2.15 s, just past it.
    StepSeconds(0.2f * 2 * candidates - 0.15f);
    EXPECT_TRUE(panel()->IsUnlocking()) << "two lit steps a candidate, 0.2 s apart";
    StepSeconds(0.3f);
    EXPECT_FALSE(panel()->IsUnlocking());
    EXPECT_FALSE(Shown(panel()->_clickBlocker));
    EXPECT_EQ(panel()->ActiveShopButtons().size(), candidates - 1);
    // The winner is random, so the test reads back which skin was put on and checks the rest
    // against that name.
    const std::string worn = ShopPrefManager::GetActiveItem(ShopType::Player);
    EXPECT_NE(worn, "Player0");
    EXPECT_TRUE(ShopPrefManager::GetIsBuy(worn));
    EXPECT_EQ(panel()->ChangeList(), std::vector<ShopType>{ShopType::Player});
    // The skin changes at the change animation's point, then the idle follows.
    EXPECT_EQ(stage()->LastCrossFadeState(), "NewShopCharacterChange");
    // The wait is taken from the clip itself, so a longer or shorter animation does not upset the
    // test; the extra 0.3 s leaves room for the change to the idle.
    StepSeconds(stage()->GetAnimationLength("NewShopCharacterChange") + 0.3f);
    EXPECT_EQ(preview()->CharacterChanger->LastActivatedDress()->Name, worn);
    EXPECT_EQ(stage()->LastCrossFadeState(), "NewShopFullIdle");
    // Too few diamonds: a toast and nothing paid.
    ASSERT_TRUE(Tap(panel()->_randomUnlockButton));
    // The first unlock left 2000, which is below the price of 3000.
    EXPECT_EQ(PrefManager::GetMoney(), 2000);
    EXPECT_FALSE(panel()->IsUnlocking());
    // With nothing left to unlock nothing is paid either.
    for (const char* id : {"Player1", "Player2", "Player3", "Player14", "Player5"})
        ShopPrefManager::SetBuy(id);
    // Refills the purse so that a lack of diamonds cannot be the reason why the next press pays
    // nothing.
    Rich(5000);
    // The skins were marked as bought behind the panel's back; leaving the tab and coming back
    // makes it list its cells again from the saved state.
    Pick(ShopType::Hair);
    Pick(ShopType::Player);
    EXPECT_TRUE(panel()->ActiveShopButtons().empty());
    EXPECT_FALSE(panel()->_randomUnlockButton->IsInteractable());
    engine::LogCapture log;
    ZorvikLogger::ActivateDevelopmentLogs(true);
    // The button is no longer interactable, so the handler is called directly to prove that it
    // refuses by itself. Development logs are on just for this call, whose message is looked for
    // below.
    panel()->OnRandomUnlockButtonClicked();
    ZorvikLogger::ActivateDevelopmentLogs(false);
    EXPECT_EQ(PrefManager::GetMoney(), 5000);
    EXPECT_TRUE(Logged(log, "nothing paid"));
}

TEST_F(NewShopTest, AdCellsCountWatchedAdsAndUnlockAtTheirThresholds) {
    BootNew({{"mummy_offer_active", "true"},
             {"mummy_offer_end_time", "01/01/2099"},
             {"shop_hand_accessory_items",
              "HotAccessory0,Hot,0,True;OmbrelAccessory1,Star,0,True;Bag1,Star,1,True"}});
    // A static flag outlives a single boot, so a value left by another test could end the offer
    // here; it is cleared before the shop opens.
    DataUtility::IsMummyOfferTimeEnded = false;
    Ads();
    OpenNewShop();
    // Hair styles: the Hot sub-tab unlocks by ads.
    Pick(ShopType::HairStyle);
    NewShopPanelShopButton* style = Cell("CurlyHair");
    ASSERT_NE(style, nullptr);
    // The label is read before each ad, giving 0/3, 1/3 and 2/3. Ownership must stay false after
    // the first two and turn true after the third.
    for (int watched = 0; watched < 3; ++watched) {
        EXPECT_EQ(style->AdLabel(), std::to_string(watched) + "/3");
        ASSERT_TRUE(Tap(style));
        ASSERT_TRUE(Ads().Showing().has_value());
        WatchAd();
        EXPECT_EQ(ShopPrefManager::GetIsBuy("CurlyHair"), watched == 2) << watched;
    }
    EXPECT_EQ(ShopPrefManager::GetActiveItem(ShopType::HairStyle), "CurlyHair") << "unlocked and equipped";
    // A skipped ad counts nothing.
    NewShopPanelShopButton* wavy = Cell("WavyHair");
    ASSERT_TRUE(Tap(wavy));
    StepSeconds(0.5f);
    // Closes the ad half a second in instead of watching it to its end, so no reward is earned and
    // the saved count stays at zero.
    Ads().Close();
    Step(2);
    EXPECT_EQ(ShopPrefManager::GetAdCount("WavyHair"), 0);
    // The sponsor's bag on its first ad.
    Pick(ShopType::HandAccessory, SubShopType::Star);
    NewShopPanelShopButton* sponsor = Cell("OmbrelAccessory1");
    ASSERT_NE(sponsor, nullptr);
    EXPECT_EQ(sponsor->AdLabel(), "0/1");
    ASSERT_TRUE(Tap(sponsor));
    WatchAd();
    EXPECT_TRUE(ShopPrefManager::GetIsBuy("OmbrelAccessory1"));
    EXPECT_EQ(ShopPrefManager::GetActiveItem(ShopType::HandAccessory), "OmbrelAccessory1");
    StepSeconds(0.5f);
    EXPECT_NE(stage()->ActiveHandAccessory(), nullptr) << "the bag is in the preview's hand";
    // The mummy: three ads, 1000 diamonds, and the hair goes straight.
    Pick(ShopType::Player, SubShopType::Star);
    NewShopPanelShopButton* mummy = Cell("Player30");
    ASSERT_NE(mummy, nullptr);
    // Taken before the ads so that the bonus is checked as a difference, whatever the purse held
    // by then.
    const int money = PrefManager::GetMoney();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Tap(mummy));
        WatchAd();
    }
    EXPECT_TRUE(ShopPrefManager::GetIsBuy("Player30"));
    // The bonus and the hair style are checked after this wait, and the preview's new body only
    // after a further one, because the skin change has to play first.
    StepSeconds(1.2f);
    EXPECT_EQ(PrefManager::GetMoney(), money + 1000);
    EXPECT_EQ(ShopPrefManager::GetActiveItem(ShopType::HairStyle), "StraightHair");
    StepSeconds(1.5f);
    EXPECT_EQ(stage()->ActiveModelType(), SkinSystem::ModelType::Mummy) << "the preview changed its body";
    // While the mummy is worn only the straight style is offered.
    Pick(ShopType::HairStyle);
    EXPECT_NE(Cell("StraightHair"), nullptr);
    // CurlyHair was bought earlier in this test, so it is missing because of the worn body and not
    // because it is locked.
    EXPECT_EQ(Cell("CurlyHair"), nullptr);
}

// Boots once for each price and compares a tab that the discount covers with one that it does not.
TEST_F(NewShopTest, DiscountPricesAndBadgesOnlyOnTheNamedKinds) {
    struct Case {
        // The percent is the part taken off, not the part left to pay.
        int price, percent, discounted;
    };
    // Half of 3000 is 1500. For 1999 less 15 percent the exact result is 1699.15, and the expected
    // 1700 shows that the price is rounded up; rounding to the nearest whole number would give
    // 1699.
    for (const Case& c : {Case{3000, 50, 1500}, Case{1999, 15, 1700}}) {
        BootNew({{"store_discount_available", "true"},
                 {"store_discount_type", "3"},
                 {"ShopUnlockItemPrice", std::to_string(c.price)},
                 {"store_discount_multiplier", std::to_string(c.percent)}});
        ASSERT_TRUE(DataUtility::IsDiscountActive());
        OpenNewShop();
        EXPECT_EQ(panel()->RandomUnlockPrice(), c.discounted);
        EXPECT_EQ(panel()->OldPrice, c.price);
        EXPECT_EQ(panel()->NewPrice, c.discounted);
        EXPECT_TRUE(Shown(panel()->_oldPriceText));
        EXPECT_EQ(Cell("Player1")->VisibleDiscountBadge(), 3);
        // Zero stands for no badge at all.
        EXPECT_EQ(Cell("Player0")->VisibleDiscountBadge(), 0) << "owned";
        // The default names Accessory, which has no tab here: hand accessories keep the full price.
        Pick(ShopType::HandAccessory);
        EXPECT_EQ(panel()->RandomUnlockPrice(), c.price);
        EXPECT_EQ(Cell("Bag6")->VisibleDiscountBadge(), 0);
        // Drops this boot so that the next round starts from its own remote values; the sprite
        // test does the same between its cases.
        boot.reset();
    }
}

TEST_F(NewShopTest, HandAccessoriesEquipWithTheirAnimationAndTheEmptyOneTakesTheBagAwayAtOnce) {
    BootNew();
    // Bought before the shop opens, so the tap equips the bag instead of meeting a locked cell.
    ShopPrefManager::SetBuy("Bag6");
    OpenNewShop();
    Pick(ShopType::HandAccessory);
    ASSERT_TRUE(Tap(Cell("Bag6")));
    // Two moments are sampled: at 0.1 s the equip animation has begun but the hand is empty, and
    // at 0.4 s the bag is there.
    StepSeconds(0.1f);
    EXPECT_EQ(stage()->LastCrossFadeState(), "NewShopHandEquipment");
    EXPECT_EQ(stage()->ActiveHandAccessory(), nullptr) << "the bag comes a cross-fade later";
    StepSeconds(0.3f);
    engine::SceneObject* bag = stage()->ActiveHandAccessory();
    ASSERT_NE(bag, nullptr);
    SkinSystem::ModelInfo* model = preview()->Model();
    EXPECT_TRUE(bag->GetTransform()->IsChildOf(model->Hand.Get()));
    const CharacterData* placement = model->GetCharacterData("Bag6");
    ASSERT_NE(placement, nullptr);
    // The bag's place comes from the data the body model keeps for this item, so the check follows
    // that data instead of fixed numbers.
    EXPECT_EQ(bag->GetTransform()->LocalPosition(), placement->newShopAccessoryPosition.objectLocalPos);
    StepSeconds(1.2f);
    EXPECT_EQ(stage()->LastCrossFadeState(), "NewShopHandItemIdle") << "the idle holding the bag";
    // The empty entry: the bag goes at once and the body stops holding.
    ASSERT_TRUE(Tap(Cell("HotAccessory0")));
    // Two frames are enough here, against the 0.4 s given to a bag being put on: removal must not
    // wait for an animation.
    Step(2);
    EXPECT_EQ(stage()->ActiveHandAccessory(), nullptr);
    EXPECT_EQ(model->Animator->GetFloat(SkinSystem::ModelInfo::DanceParameter), 0.0f);
    EXPECT_EQ(stage()->LastCrossFadeState(), "NewShopFullIdle");
}

TEST_F(NewShopTest, LockedRandomItemsShowAQuestionMarkASilhouetteOrTheirPictureWithALock) {
    struct Case {
        std::map<std::string, std::string> remote;
        // The name of the picture the cell shows, compared as text with the shared sprite names or
        // the item's own path.
        std::string picture;
        bool lock;
    };
    const ShopSprites& sprites = ShopSprites::Shared();
    const std::vector<Case> cases = {
        {{}, sprites.questionSprite, false},
        {{{"store_icon_type", "2"}}, sprites.GetSilhouetteSprite(ShopType::Player, "Player1"), false},
        {{{"shop_visible", "true"}}, "Shop/Player1", true},
    };
    for (const Case& c : cases) {
        BootNew(c.remote);
        OpenNewShop();
        NewShopPanelShopButton* locked = Cell("Player1");
        ASSERT_NE(locked, nullptr);
        EXPECT_EQ(locked->Picture(), c.picture);
        EXPECT_EQ(Shown(locked->_lockImageGameObject), c.lock) << c.picture;
        EXPECT_FALSE(Shown(locked->_adButtonGameObject)) << "a random item has no ad area";
        EXPECT_EQ(Cell("Player0")->Picture(), "Shop/Player0") << "owned: its own picture";
        boot.reset();
    }
}

TEST_F(NewShopTest, LeavingRedressesTheRunnerOnceWithTheChangedKindsInOrder) {
    BootNew();
    // An accessory worn from the legacy shop moves to its own slot.
    ShopPrefManager::SetActiveItem(ShopType::Accessory, "Bag2");
    // The legacy item was set after the boot, so the move is called by hand. It must leave the
    // empty entry in the old slot and also mark the bag as owned in the new one.
    panel()->MoveLegacyAccessory();
    EXPECT_EQ(ShopPrefManager::GetActiveItem(ShopType::Accessory), "HotAccessory0");
    EXPECT_EQ(ShopPrefManager::GetActiveItem(ShopType::HandAccessory), "Bag2");
    EXPECT_TRUE(ShopPrefManager::GetIsBuy("Bag2"));

    for (const char* id : {"Player2", "HotHair1", "TrendyAccessory4"})
        ShopPrefManager::SetBuy(id);
    std::vector<ShopType> changed;
    // Records each kind as it is announced. The final comparison takes the whole list, so a
    // duplicate, a wrong order or an announcement made too early for its place would show.
    ui()->OnPlayerChangedItem +=
        ZorvikHandler<ShopType>([&](ShopType t) { changed.push_back(t); }, "Changed");
    OpenNewShop();
    ASSERT_TRUE(Tap(Cell("Player2")));
    StepSeconds(1.0f); // the skin change plays out
    Pick(ShopType::Hair);
    ASSERT_TRUE(Tap(Cell("HotHair1")));
    ASSERT_TRUE(Tap(Cell("HotHair1"))); // the worn one again changes nothing
    Pick(ShopType::HeadAccessory, SubShopType::Trendy);
    ASSERT_TRUE(Tap(Cell("TrendyAccessory4")));
    StepSeconds(0.6f);
    EXPECT_EQ(stage()->LastCrossFadeState(), "NewShopHeadEquipment");
    StepSeconds(1.0f);
    EXPECT_EQ(stage()->LastCrossFadeState(), "NewShopHandItemIdle") << "then the idle holding the moved bag";
    EXPECT_NE(stage()->ActiveHeadAccessory(), nullptr);
    // Hair is listed once despite two taps, and the hand accessory is absent because it was moved
    // over before the visit, not chosen during it.
    EXPECT_EQ(panel()->ChangeList(),
              (std::vector<ShopType>{ShopType::Player, ShopType::Hair, ShopType::HeadAccessory}));
    ASSERT_TRUE(Tap(panel()->_exitButton));
    StepSeconds(0.5f);
    EXPECT_FALSE(panel()->IsShown());
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel);
    EXPECT_EQ(changed, (std::vector<ShopType>{ShopType::Player, ShopType::Hair, ShopType::HeadAccessory}));
    PlayerCreater* creater = PlayerCreater::instance();
    ASSERT_NE(creater, nullptr);
    EXPECT_EQ(creater->CharacterChanger->LastActivatedDress()->Name, "Player2");
    // The runner wears the bows on its head and the moved bag in its hand.
    PlayerController* player = PlayerController::instance;
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->ModelInfo, nullptr);
    engine::SceneObject* bows = player->Visuals()->_activeHeadAccessory.Get();
    engine::SceneObject* bag = player->Visuals()->_activeHandAccessory.Get();
    ASSERT_NE(bows, nullptr);
    ASSERT_NE(bag, nullptr);
    EXPECT_TRUE(bows->ActiveInHierarchy() && bag->ActiveInHierarchy());
    // Both items are active, so their parents are what tell a correct outfit from one with the
    // items swapped between head and hand.
    EXPECT_EQ(bows->GetTransform()->Parent(), player->ModelInfo->Head.Get());
    EXPECT_EQ(bag->GetTransform()->Parent(), player->ModelInfo->Hand.Get());
    // The handler refers to the local list above, so it is removed before that list goes out of
    // scope.
    ui()->OnPlayerChangedItem.Clear();
}

TEST_F(NewShopTest, OpeningAtAnItemFindsItsTabSubTabAndPageAndAMissingRewardGrantsNothing) {
    BootNew();
    controller().ProcessToShop("Player29"); // the skins' exclusive order 18: the fourth page
    StepSeconds(0.2f);
    ASSERT_TRUE(panel()->IsShown());
    EXPECT_EQ(panel()->GetEventSource(), EventSource::chest);
    EXPECT_EQ(panel()->SelectedShopType(), ShopType::Player);
    EXPECT_EQ(panel()->SelectedSubShopType(), SubShopType::Exclusive);
    // Pages count from zero, so the fourth page is 3; with six cells to a page, order 18 gives 18
    // / 6 = 3.
    EXPECT_EQ(panel()->Carousel()->CurrentPage(), 3);
    NewShopPanelShopButton* exclusive = Cell("Player29");
    ASSERT_NE(exclusive, nullptr);
    EXPECT_TRUE(Shown(exclusive->_lockImageGameObject));
    // A reward grants and equips its item, and the shop shows it.
    ui()->OnShopControllerOpenShopUnlockAndSelectItem.Invoke("Player29");
    StepSeconds(0.2f);
    EXPECT_TRUE(ShopPrefManager::GetIsBuy("Player29"));
    EXPECT_EQ(ShopPrefManager::GetActiveItem(ShopType::Player), "Player29");
    // A reward naming no item grants nothing.
    engine::LogCapture log;
    ui()->OnShopControllerOpenShopUnlockAndSelectItem.Invoke("NoSuchHat");
    EXPECT_FALSE(ShopPrefManager::GetIsBuy("NoSuchHat"));
    EXPECT_TRUE(Logged(log, "NoSuchHat"));
}

TEST_F(NewShopTest, AMaleOrMummySkinPutsTheRunnerInThatBodyWithItsHair) {
    BootNew({{"mummy_offer_active", "true"}, {"mummy_offer_end_time", "01/01/2099"}});
    DataUtility::IsMummyOfferTimeEnded = false;
    // The boot built the catalogue before the flag was cleared, so it is built again with the
    // offer running.
    controller().BuildCatalogue();
    PlayerController* runner = PlayerController::instance;
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(runner->ModelInfo, nullptr);
    EXPECT_EQ(runner->ModelInfo->GetSceneObject()->Name(), "Player0") << "the female body at first";
    // The order makes the runner change body in each round: female to male, male to mummy, then
    // back to the female body, whose object is named Player0 whatever skin it wears.
    for (const auto& [skin, body] : {std::pair<std::string, std::string>{"Player5", "Male"},
                                     {"Player30", "Mummy"},
                                     {"Player1", "Player0"}}) {
        ShopPrefManager::SetBuy(skin);
        OpenNewShop();
        // Stands in for tapping a cell, so skins from different sub-tabs can share these steps.
        // The worn skin is saved first and announced second, so whoever hears the event can
        // already read the new value.
        ShopPrefManager::SetActiveItem(ShopType::Player, skin);
        ui()->OnSelectShopItem.Invoke(skin);
        ASSERT_TRUE(Tap(panel()->_exitButton));
        StepSeconds(0.6f);
        ASSERT_NE(runner->ModelInfo, nullptr);
        EXPECT_EQ(runner->ModelInfo->GetSceneObject()->Name(), body) << skin;
        EXPECT_TRUE(runner->ModelInfo->GetSceneObject()->ActiveInHierarchy()) << skin;
        // The runner must drive the animator of the body it now has; keeping the previous one
        // would leave the visible body still.
        EXPECT_EQ(runner->Animator(), runner->ModelInfo->Animator.Get()) << skin;
        ASSERT_TRUE(runner->ModelInfo->hair) << skin;
        EXPECT_TRUE(runner->ModelInfo->hair->GetTransform()->IsChildOf(runner->ModelInfo->Head.Get()))
            << skin;
    }
}

TEST_F(NewShopTest, TheHeadlessPlayVisitsTheNewShopWhenTheButtonWobbles) {
    BootNew();
    // Enough for one unlock at 3000 and no second one, which is why 500 is left and exactly one
    // skin is added.
    PrefManager::SetMoney(3500);
    menuButton()->ShowView(false);
    ASSERT_TRUE(VisitShopWhenAffordable(*driver, 1.0f / 60.0f));
    EXPECT_FALSE(panel()->IsShown()) << "it leaves again";
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel);
    EXPECT_EQ(PrefManager::GetMoney(), 500);
    EXPECT_EQ(ShopPrefManager::PurchasedItemCount(ShopType::Player), 2) << "the default skin and one more";
}

TEST_F(NewShopTest, OnlookersTakeDifferentSpotsEveryVisit) {
    BootNew();
    OpenNewShop();
    auto* crowd = engine::Object::FindObjectOfType<RandomCharacterCustomizer>();
    ASSERT_NE(crowd, nullptr) << "the shop's stage carries its onlookers";
    ASSERT_EQ(crowd->Characters.size(), 3u);
    // Spots are compared by their ground position alone, so height does not matter. The lookup is
    // exact, which demands that an onlooker takes a spot's coordinates unchanged.
    std::set<std::pair<float, float>> spots;
    for (engine::Transform* t : crowd->ReferencePoints)
        spots.insert({t->LocalPosition().x, t->LocalPosition().z});
    std::set<std::pair<float, float>> taken;
    for (engine::Transform* who : crowd->Characters) {
        const std::pair<float, float> at{who->LocalPosition().x, who->LocalPosition().z};
        EXPECT_TRUE(spots.count(at)) << "every onlooker stands on a spot";
        taken.insert(at);
    }
    // A set drops duplicates, so two onlookers on one spot would make it smaller than three.
    EXPECT_EQ(taken.size(), 3u) << "no spot serves twice";
    // Too few spots for the group: nobody moves.
    std::vector<engine::Transform*> points = crowd->ReferencePoints;
    // Two spots for three onlookers cannot give each its own, so the call must report failure. The
    // full list was copied above and is put back at the end.
    crowd->ReferencePoints.resize(2);
    const engine::Vector3 before = crowd->Characters[0]->LocalPosition();
    EXPECT_FALSE(crowd->CustomizeCharacter());
    EXPECT_EQ(crowd->Characters[0]->LocalPosition(), before);
    crowd->ReferencePoints = points;
}

} // namespace

namespace {

TEST_F(NewShopTest, ASkinChangePuffsTheStagesBurstJustBeforeTheNewSkinShows) {
    BootNew();
    Rich(5000);
    OpenNewShop();
    engine::Transform* holder = stage()->_characterChangeParticlesParent;
    ASSERT_NE(holder, nullptr) << "placed on the shop stage";
    const auto systems = holder->GetSceneObject()->GetComponentsInChildren<engine::ParticleSystem>(true);
    ASSERT_GE(systems.size(), 2u);
    // A system counts only when it is playing and also has live particles, so one that has started
    // but emitted nothing does not pass.
    auto puffing = [&] {
        return std::any_of(systems.begin(), systems.end(), [](engine::ParticleSystem* ps) {
            return ps->IsPlaying() && ps->ParticleCount() > 0;
        });
    };
    EXPECT_FALSE(puffing()) << "nothing plays when the shop opens";

    const std::size_t candidates = panel()->ActiveShopButtons().size();
    ASSERT_TRUE(Tap(panel()->_randomUnlockButton));
    // Ends 0.15 s after the walk: long enough for the unlock to be done, short enough to catch the
    // burst that comes before the new skin.
    StepSeconds(0.2f * 2 * candidates + 0.15f);
    ASSERT_FALSE(panel()->IsUnlocking());
    const std::string worn = ShopPrefManager::GetActiveItem(ShopType::Player);
    bool puffedBeforeTheSwitch = false;
    // Advances frame by frame, since a longer step could jump over the short burst. The limit of
    // 240 keeps a skin that never appears from hanging the test; the check after the loop then
    // fails instead.
    for (int i = 0; i < 240 && preview()->CharacterChanger->LastActivatedDress()->Name != worn; ++i) {
        Step();
        puffedBeforeTheSwitch = puffedBeforeTheSwitch || puffing();
    }
    EXPECT_EQ(preview()->CharacterChanger->LastActivatedDress()->Name, worn);
    EXPECT_TRUE(puffedBeforeTheSwitch);
    for (engine::ParticleSystem* ps : systems)
        EXPECT_EQ(ps->RandomSeed(), 11u);
}

} // namespace
