// The screens a player meets around a run, on the booted game: start longer and save your hair, the
// in-run restart, the chest room and its HUD keys, the gift box and the prize showroom, the one-time
// information pages and the settings popup.
#include "ScreensFixture.h"

#include "game/core/ShopPrefManager.h"
#include "game/core/records/ShopItemData.h"
#include "game/framework/FelUtil.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/RunnerLinks.h"
#include "game/services/AdvertisementManager.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopPanelController.h"
#include "game/ui/CharacterShowroomPopupPanel.h"
#include "game/ui/ChestButton.h"
#include "game/ui/ChestKeyUI.h"
#include "game/ui/ChestPanel.h"
#include "game/ui/GiftBoxView.h"
#include "game/ui/GiftProgressController.h"
#include "game/ui/InformationPopupPanel.h"
#include "game/ui/LongHairButton.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/RestartButtonController.h"
#include "game/ui/SaveYourHairView.h"
#include "game/ui/SettingsPopupPanel.h"
#include "game/ui/StartLongerButton.h"
#include "game/ui/ZorvikButton.h"

#include "game/core/LanguageInitializer.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace StudioZorvik;

namespace {

class AroundRunScreensTest : public uitest::ScreensTest {
protected:
    // These values are static and outlive a booted game, so a flag or a close point left by one
    // test would change which popups or resets the next one sees.
    void TearDown() override {
        CharacterShowroomPopupPanel::GiftProgressResettable = false;
        InformationPopupPanel::showMovingRoads = false;
        InformationPopupPanel::closePoints.clear();
    }
    // The first call in a boot creates the ad manager and waits 1.5 s for it to get ready. Tests
    // that press an ad button call this beforehand even if they ignore the result, and have to do
    // so again after boot.reset().
    engine::AdNetwork& Ads() {
        if (AdvertisementManager::Instance() == nullptr) {
            engine::SceneObject::Create("Ads")->AddComponent<AdvertisementManager>();
            StepSeconds(1.5f);
        }
        return engine::SdkSystem::Find()->Ads();
    }
    // Expects an ad to be on screen. Closing after 3.2 s counts as watched and after 0.5 s as
    // skipped; the last step lets the game react to the result.
    void WatchAd(bool toTheEnd) {
        StepSeconds(toTheEnd ? 3.2f : 0.5f);
        Ads().Close();
        Step();
    }
    // Inactive objects are searched too, so popups that are still hidden can be found before they
    // open. The result is null if there is none and the first hit if there are several.
    template <class T> static T* Find() {
        std::vector<T*> all = engine::Object::FindObjectsOfType<T>(true);
        return all.empty() ? nullptr : all.front();
    }
    /// Publisher events of that name (button taps, panels shown ...).
    static int Events(const std::string& name) {
        // This counts over the whole recording and not since the last call, so callers compare
        // with a total. A call without a name reads as an empty string and is passed over.
        int n = 0;
        for (const engine::SdkCall& c : engine::SdkSystem::Find()->Recorder().CallsOf("publisher"))
            if (c.args.value("name", std::string()) == name) ++n;
        return n;
    }
    // A missing text reads as an empty string, so a comparison fails with a message and does not
    // crash on null.
    static std::string TextOf(engine::Text* t) { return t != nullptr ? t->GetText() : std::string(); }
    static int Hair() {
        // The length is that of the longest strand. With no hair controller it is 0, so growth can
        // still be compared with a value taken earlier.
        HairBaseController* hair = HairBaseController::instance;
        return hair != nullptr ? hair->GetLongestHairStrand().longestHairCount() : 0;
    }
    PopupPanelController* popups() { return ui()->_popupPanelController; }
};

// ---- Start longer ------------------------------------------------------------------------------------

TEST_F(AroundRunScreensTest, StartLongerPriceScheduleAndStoredUsesChooseThePayment) {
    struct Case {
        const char* schedule;
        int index, balance, uses;
        bool withAd, priceShown, countShown;
    };
    // The two "0,1" rows differ in the balance alone: 400 is enough for diamonds and 399 is not,
    // which fixes the price at 400. In the fourth row the stored uses add their count, while the
    // price stays visible.
    const Case cases[] = {
        {"0,1", 3, 400, 0, false, true, false}, // index 3 of two entries: diamonds
        {"0,1", 3, 399, 0, true, false, false}, // one diamond short: an ad instead
        {"0,0,0,0", 0, 5000, 0, true, false, false},
        {"1", 7, 400, 2, false, true, true}, // stored uses show their count
        {"", 0, 400, 0, true, false, false}, // an empty schedule asks for an ad
    };
    for (const Case& c : cases) {
        Boot({{"start_longer_purchase_array", c.schedule},
              {"longer_hair_button_frequency", "1"},
              {"longer_hair_button_start_level", "1"}});
        // These values are stored after the boot, when the button has already been laid out once,
        // so they have no effect until it is enabled again below.
        PrefManager::SetStartLongerPurchaseArrayIndex(c.index);
        PrefManager::SetMoney(c.balance);
        PrefManager::SetStartLongerCount(c.uses);
        auto* button = Find<StartLongerButton>();
        ASSERT_NE(button, nullptr);
        // The button chooses its payment when it is enabled. Switching it off and on makes it read
        // the index, balance and uses that were just stored.
        button->GetSceneObject()->SetActive(false);
        button->GetSceneObject()->SetActive(true);
        EXPECT_EQ(button->WithAd(), c.withAd)
            << c.schedule << " index " << c.index << " balance " << c.balance;
        EXPECT_EQ(Shown(button->_priceText), c.priceShown) << c.schedule;
        EXPECT_EQ(Shown(button->_startLongerCountText), c.countShown) << c.schedule;
        if (c.countShown) {
            EXPECT_EQ(TextOf(button->_startLongerCountText), std::to_string(c.uses));
        }
        // Ends this game before the next row boots its own with another schedule. The button
        // pointer goes with it and is looked up anew in each round.
        boot.reset();
    }
}

// The diamond path from press to run: a schedule of "1" asks for diamonds, 400 - 400 leaves 0, and
// a single transaction of -400 records it. The hair length is taken before the press to show that
// the run starts longer.
TEST_F(AroundRunScreensTest, StartLongerForDiamondsChargesOnceAndStartsTheRunWithLongerHair) {
    Boot({{"start_longer_purchase_array", "1"},
          {"longer_hair_button_frequency", "1"},
          {"longer_hair_button_start_level", "1"}});
    PrefManager::SetMoney(400);
    auto* button = Find<StartLongerButton>();
    ASSERT_TRUE(Shown(button)) << "the menu shows the start-longer holder";
    button->GetSceneObject()->SetActive(false);
    button->GetSceneObject()->SetActive(true);
    const int before = Hair();
    button->GetComponent<ZorvikButton>()->Press();
    StepSeconds(1.5f);
    EXPECT_EQ(PrefManager::GetMoney(), 0);
    EXPECT_EQ(uitest::TransactionAmounts(), std::vector<int>{-400});
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::InGame);
    EXPECT_GT(Hair(), before) << "the strands grew";
}

TEST_F(AroundRunScreensTest, StartLongerShortOfDiamondsTellsAndSpendsNothing) {
    Boot({{"start_longer_purchase_array", "1"},
          {"longer_hair_button_frequency", "1"},
          {"longer_hair_button_start_level", "1"}});
    // The balance has to cover the price while the button is laid out, so that it offers diamonds.
    // It then drops to 399 without a new layout, so the press itself must check the balance again.
    PrefManager::SetMoney(500);
    auto* button = Find<StartLongerButton>();
    button->GetSceneObject()->SetActive(false);
    button->GetSceneObject()->SetActive(true);
    PrefManager::SetMoney(399); // spent elsewhere while the menu stood
    button->GetComponent<ZorvikButton>()->Press();
    Step(2);
    EXPECT_EQ(PrefManager::GetMoney(), 399);
    EXPECT_TRUE(uitest::TransactionAmounts().empty());
    // The stale diamond offer does not turn into an ad or a free start: the status stays at the
    // menu.
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel);
}

TEST_F(AroundRunScreensTest, StartLongerByAdPreviewsTheHairAndCutsItBackWhenSkipped) {
    for (bool watched : {true, false}) {
        Boot({{"start_longer_purchase_array", "0"},
              {"longer_hair_button_frequency", "1"},
              {"longer_hair_button_start_level", "1"}});
        // Each round boots a new game, so the ad manager has to be set up again before the press.
        Ads();
        auto* button = Find<StartLongerButton>();
        button->GetSceneObject()->SetActive(false);
        button->GetSceneObject()->SetActive(true);
        const int before = Hair();
        button->GetComponent<ZorvikButton>()->Press();
        Step();
        EXPECT_FALSE(Shown(button)) << "the holder closes while the ad is offered";
        EXPECT_FALSE(Shown(mainPanel()->_firstClickControlGO)) << "tap to start goes";
        // 2.1 s is just past the 2 s preview. The order is fixed: the hair grows first and the ad
        // follows, so a skipped ad has something to take back.
        StepSeconds(2.1f);
        ASSERT_TRUE(Ads().Showing().has_value()) << "the ad follows the 2 s preview";
        EXPECT_GT(Hair(), before) << "the preview hair grew";
        WatchAd(watched);
        StepSeconds(1.0f);
        if (watched) {
            EXPECT_EQ(gm()->ActiveStatus(), GameStatus::InGame);
        } else {
            EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel);
            EXPECT_TRUE(Shown(mainPanel()->_firstClickControlGO)) << "tap to start is back";
            // The cut may leave one bone more than before the preview, hence the tolerance of 1.
            EXPECT_LE(Hair(), before + 1) << "the preview hair is cut back";
        }
        boot.reset();
    }
}

TEST_F(AroundRunScreensTest, StartLongerStoredUseStartsWithoutAnAdAndLeavesOneUse) {
    Boot({{"longer_hair_button_frequency", "1"}, {"longer_hair_button_start_level", "1"}});
    PrefManager::SetStartLongerCount(2);
    int activated = 0;
    // Counts how often the start-longer event fires, so that a stored use which starts the run
    // twice would show up as 2.
    ui()->OnStartLongerActivated += ZorvikHandler<>([&activated] { ++activated; }, "test");
    auto* button = Find<StartLongerButton>();
    button->GetSceneObject()->SetActive(false);
    button->GetSceneObject()->SetActive(true);
    button->GetComponent<ZorvikButton>()->Press();
    // The use is taken by the press itself, before any frame runs: 2 becomes 1 here, while the run
    // is checked 2.1 s later.
    EXPECT_EQ(PrefManager::StartLongerCount(), 1);
    StepSeconds(2.1f);
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::InGame);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(engine::SdkSystem::Find()->Ads().Showing().has_value(), false);
    // The count text is refreshed when the button is enabled, so it is switched on once more
    // before its text is read.
    button->GetSceneObject()->SetActive(true);
    EXPECT_EQ(TextOf(button->_startLongerCountText), "1");
}

TEST_F(AroundRunScreensTest, TheMenuHoldsOneStartLongerButtonAndATapWhereItIsDrawnPlaysIt) {
    Boot({{"start_longer_purchase_array", "1"},
          {"longer_hair_button_frequency", "1"},
          {"longer_hair_button_start_level", "1"}});
    PrefManager::SetMoney(400);
    engine::SceneObject* holder = mainPanel()->_startLongerButtonParent;
    ASSERT_TRUE(Shown(holder)) << "the menu shows the start-longer holder";
    // The start-longer buttons of either kind under the holder, hidden ones included: only one.
    auto* rect = holder->GetTransform();
    EXPECT_EQ(holder->GetComponentsInChildren<StartLongerButton>(true).size() +
                  holder->GetComponentsInChildren<LongHairButton>(true).size(),
              1u);
    ASSERT_GT(rect->ChildCount(), 0);
    // The button is reached through the holder and not through a search of the whole scene, so the
    // one tapped below is the one the menu draws.
    auto* button = rect->GetChild(0)->GetSceneObject()->GetComponent<StartLongerButton>();
    ASSERT_NE(button, nullptr) << "the holder's first child carries the button";
    ASSERT_TRUE(Shown(button));
    button->GetSceneObject()->SetActive(false); // laid out again with the balance set above
    button->GetSceneObject()->SetActive(true);
    const int before = Hair();
    // This taps the place where the button is drawn. Press() in the other tests runs the button's
    // action without testing where it lies.
    ASSERT_TRUE(driver->TapOn(button->GetComponent<engine::RectTransform>()));
    StepSeconds(1.5f);
    EXPECT_EQ(PrefManager::GetMoney(), 0);
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::InGame);
    EXPECT_GT(Hair(), before) << "the strands grew";
}

// ---- Save your hair ----------------------------------------------------------------------------------

TEST_F(AroundRunScreensTest, SaveYourHairOpensOnALargeCutAndGivesTheLostHairBack) {
    Boot({{"save_your_hair_active", "true"}});
    auto* view = Find<SaveYourHairView>();
    ASSERT_NE(view, nullptr);
    gm()->ActiveStatus(GameStatus::InGame);
    // The start value of -1 tells "the event did not come" from "0 hair was given back".
    int givenBack = -1, shields = 0;
    PlayerController::OnAddPlayerCuttedHair +=
        ZorvikHandler<int>([&givenBack](int n) { givenBack = n; }, "test");
    PlayerController::OnPlayerSaveHairShieldActive += ZorvikHandler<>([&shields] { ++shields; }, "test");
    // The second argument decides whether the offer opens. Here 20 goes with 4, and 4 is not above
    // 6, so nothing opens however large the first number is. The next call passes 7, which is
    // enough.
    PlayerController::OnPlayerLostHair.Invoke(20, 4);
    Step(2);
    EXPECT_FALSE(view->IsShown()) << "4 bones are not more than 6";
    PlayerController::OnPlayerLostHair.Invoke(13, 7);
    Step(2);
    ASSERT_TRUE(view->IsShown());
    EXPECT_TRUE(engine::Tween::IsPlayingId(SaveYourHairView::BarTweenId));
    // A second large cut while the offer runs adds its loss.
    PlayerController::OnPlayerLostHair.Invoke(5, 8);
    Step(2);
    // The loss adds up over the second arguments: 7 + 8 = 15. The first arguments would give 13 +
    // 5 = 18, and the cut of 4 that opened no offer is not counted.
    EXPECT_EQ(view->LastCuttedHairCount(), 15);
    // With one stored use the button gives the hair back at once and no ad is needed, so the
    // results can be checked directly after the press.
    PrefManager::SetSaveYourHairCount(1);
    view->_saveYourHairButton->Press();
    EXPECT_EQ(givenBack, 15);
    EXPECT_EQ(shields, 1);
    // -1 means that no loss is waiting. It has to be reset here, or the next cut would be added to
    // hair that was already given back.
    EXPECT_EQ(view->LastCuttedHairCount(), -1);
    EXPECT_FALSE(view->IsShown());
    EXPECT_EQ(PrefManager::SaveYourHairCount(), 0);
    EXPECT_FLOAT_EQ(view->_barImage->FillAmount(), 1.0f);
    // The events are static and the handlers hold references to local variables. Left in place,
    // they would write to dead variables when a later test fires the event.
    PlayerController::OnAddPlayerCuttedHair.Clear();
    PlayerController::OnPlayerSaveHairShieldActive.Clear();
}

TEST_F(AroundRunScreensTest, SaveYourHairBarRunsOutAndTheFinishHidesIt) {
    Boot({{"save_your_hair_active", "true"}, {"save_your_hair_duration", "2"}});
    auto* view = Find<SaveYourHairView>();
    gm()->ActiveStatus(GameStatus::InGame);
    PlayerController::OnPlayerLostHair.Invoke(10, 9);
    // Half of the 2 s have passed, so the bar must stand between full and its end value. The
    // further 1.2 s make 2.2 s and bring it past the end.
    StepSeconds(1.0f);
    ASSERT_TRUE(view->IsShown());
    EXPECT_LT(view->_barImage->FillAmount(), 1.0f);
    EXPECT_GT(view->_barImage->FillAmount(), SaveYourHairView::BarEnd);
    StepSeconds(1.2f);
    EXPECT_FALSE(view->IsShown()) << "gone when the bar has run down";
    EXPECT_FALSE(engine::Tween::IsPlayingId(SaveYourHairView::BarTweenId));
    // An offer that ran out does not block the next one: a new large cut in the same run opens the
    // view again.
    PlayerController::OnPlayerLostHair.Invoke(8, 9);
    StepSeconds(0.5f);
    ASSERT_TRUE(view->IsShown());
    gm()->ActiveStatus(GameStatus::Finish);
    // Checked without a step in between: the change to Finish hides the view within the call and
    // fills the bar for its next use.
    EXPECT_FALSE(view->IsShown());
    EXPECT_FLOAT_EQ(view->_barImage->FillAmount(), 1.0f);
    // Off remotely: nothing shows.
    boot.reset();
    // With no remote value the feature is off. The loss of 30 is far above the limit of 6, so the
    // size of the cut cannot be the reason that nothing shows.
    Boot();
    gm()->ActiveStatus(GameStatus::InGame);
    PlayerController::OnPlayerLostHair.Invoke(10, 30);
    Step(3);
    EXPECT_FALSE(Find<SaveYourHairView>()->IsShown());
}

// ---- In-run restart ----------------------------------------------------------------------------------

TEST_F(AroundRunScreensTest, RestartOfferFollowsThePriceAndTheBalance) {
    // One row for each kind of offer. A price of 0 is free even with an empty balance, 500 of 500
    // can be paid in diamonds, and 499 is one short and falls back to an ad.
    struct Case {
        const char* cost;
        int balance;
        RestartType offer;
    };
    for (const Case& c : {Case{"0", 0, RestartType::Free}, Case{"500", 500, RestartType::Diamond},
                          Case{"500", 499, RestartType::Rewarded}}) {
        Boot({{"restart_button_active", "true"}, {"restart_button_cost", c.cost}});
        // The offer is chosen as the run starts, so the balance has to be set before the status
        // changes to InGame.
        PrefManager::SetMoney(c.balance);
        gm()->ActiveStatus(GameStatus::InGame);
        auto* restart = Find<RestartButtonController>();
        // Current() is read after this check because a controller without an offer has nothing
        // meaningful to return.
        ASSERT_TRUE(restart->HasCurrent());
        EXPECT_EQ(restart->Current(), c.offer) << c.cost << " / " << c.balance;
        boot.reset();
    }
    Boot({{"restart_button_cost", "0"}});
    gm()->ActiveStatus(GameStatus::InGame);
    EXPECT_FALSE(Find<RestartButtonController>()->HasCurrent()) << "off unless switched on";
}

TEST_F(AroundRunScreensTest, RestartOfferIsChosenAgainOnAMoneyChangeDuringTheRun) {
    Boot({{"restart_button_active", "true"}, {"restart_button_cost", "500"}});
    PrefManager::SetMoney(450);
    gm()->ActiveStatus(GameStatus::InGame);
    auto* restart = Find<RestartButtonController>();
    EXPECT_EQ(restart->Current(), RestartType::Rewarded);
    // ChangeMoney announces the change, and that makes the controller choose again: 450 + 50 = 500
    // reaches the price. SetMoney stores a balance without that event and would leave the old
    // offer standing.
    PrefManager::ChangeMoney(50);
    EXPECT_EQ(restart->Current(), RestartType::Diamond);
    EXPECT_TRUE(Shown(restart->_diamondRoot));
    EXPECT_FALSE(Shown(restart->_rewardedRoot));
    EXPECT_EQ(TextOf(restart->_diamondText), "500");
}

TEST_F(AroundRunScreensTest, PaidRestartChargesTheShownPriceOnceAndNeverBeyondTheBalance) {
    Boot(
        {{"restart_button_active", "true"}, {"restart_button_cost", "500"}, {"restart_show_inter", "false"}});
    PrefManager::SetMoney(800);
    gm()->ActiveStatus(GameStatus::InGame);
    auto* restart = Find<RestartButtonController>();
    ASSERT_EQ(restart->Current(), RestartType::Diamond);
    // The remote price rises after the offer was shown: the shown price is what is charged.
    engine::SdkSystem::Find()->Publisher().RemoteConfig().Set("restart_button_cost", "900");
    int restarts = 0;
    // The handler is kept in a variable so that the same one can be taken off again. The event is
    // static and would otherwise keep a reference to the local counter.
    const auto counter = ZorvikHandler<>([&restarts] { ++restarts; }, "test");
    GameManager::OnGameStatusMainPanel += counter;
    restart->_diamondButton->Press();
    // The second press comes in the same frame. The first one has already used up the offer, so
    // this one must neither charge nor rebuild the level again.
    restart->_diamondButton->Press();
    GameManager::OnGameStatusMainPanel -= counter;
    // 800 - 500 = 300. At the raised price of 900 the balance would not have been enough at all,
    // so the result shows which price was used.
    EXPECT_EQ(PrefManager::GetMoney(), 300);
    EXPECT_EQ(uitest::TransactionAmounts(), std::vector<int>{-500});
    EXPECT_EQ(restarts, 1) << "the level was rebuilt once";
    EXPECT_FALSE(restart->HasCurrent());
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel);

    // A balance that no longer covers the shown price: nothing but the toast.
    gm()->ActiveStatus(GameStatus::InGame);
    engine::SdkSystem::Find()->Publisher().RemoteConfig().Set("restart_button_cost", "200");
    // The run was entered with 300 against a price of 900, which diamonds could not cover. The
    // money event makes the controller choose again with the new price, and 300 - 100 = 200 just
    // meets it.
    PrefManager::ChangeMoney(-100); // 200 left: the 200 offer
    ASSERT_EQ(restart->Current(), RestartType::Diamond);
    PrefManager::SetMoney(150); // taken without a money event
    restart->_diamondButton->Press();
    Step(2);
    EXPECT_EQ(PrefManager::GetMoney(), 150);
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::InGame);
    // After a refused payment the offer stays, so the player can try again once the balance allows
    // it.
    EXPECT_TRUE(restart->HasCurrent());
}

TEST_F(AroundRunScreensTest, FreeRestartSendsAZeroTransactionAndRebuilds) {
    Boot({{"restart_button_active", "true"}, {"restart_button_cost", "0"}, {"restart_show_inter", "false"}});
    PrefManager::SetMoney(70);
    gm()->ActiveStatus(GameStatus::InGame);
    auto* restart = Find<RestartButtonController>();
    restart->_freeButton->Press();
    Step(3);
    EXPECT_EQ(PrefManager::GetMoney(), 70);
    // A free restart is recorded as well: the list holds one entry of 0 and is not empty, and the
    // balance of 70 is untouched.
    EXPECT_EQ(uitest::TransactionAmounts(), std::vector<int>{0});
    EXPECT_EQ(Events("level_restarted"), 1);
}

// ---- Chest room and keys -----------------------------------------------------------------------------

class ChestRoomTest : public AroundRunScreensTest {
protected:
    ChestPanel* Room() { return Find<ChestPanel>(); }
    void Open() {
        // The balance starts from 0 so that the money found later can be compared directly with
        // the sum of the transactions.
        PrefManager::SetMoney(0);
        for (int i = 0; i < 3; ++i)
            PrefManager::IncrementKeyCount();
        // The room is opened through a link that the game fills in, so it is checked before the
        // call. A failed assertion ends this helper but not the test that called it.
        ASSERT_TRUE(RunnerLinks::ShowChestPanel);
        RunnerLinks::ShowChestPanel();
        Step();
        ASSERT_TRUE(Shown(Room()));
    }
    // Presses the first n closed chests in list order and returns the number of presses, not of
    // chests that opened. With no key left a press still counts as one although the chest stays
    // shut.
    int TapChests(int n) {
        int opened = 0;
        for (ChestButton* chest : Room()->_chestButtons)
            if (opened < n && !chest->IsOpen) {
                chest->Button()->Press();
                ++opened;
                Step();
            }
        return opened;
    }
    /// A key on the track, as the player's contact hands it over.
    static engine::Collider* KeyPickup() {
        return engine::SceneObject::Create("Key")->AddComponent<engine::BoxCollider>();
    }
    // Chests that are still closed are left out, so a prize that was placed but not yet found does
    // not count.
    int Prizes() {
        int n = 0;
        for (ChestButton* chest : Room()->_chestButtons)
            if (chest->IsOpen && chest->HoldsPrize()) ++n;
        return n;
    }
};

TEST_F(ChestRoomTest, FirstVisitGivesThePrizeOnceWithinTheThreeKeys) {
    // Six seeds give different draws, and the prize has to turn up within the three keys in each
    // of them. One lucky draw would prove little.
    for (int seed = 1; seed <= 6; ++seed) {
        Boot();
        // Seeded after the boot and before the room opens, so draws made while booting do not
        // shift the sequence the room uses.
        engine::Random::InitState(seed);
        Open();
        ChestPanel* room = Room();
        ASSERT_NE(room->RewardItemData, nullptr) << "the catalogue has a prize to give";
        TapChests(3);
        EXPECT_EQ(room->KeyCount(), 0);
        EXPECT_EQ(Prizes(), 1) << "seed " << seed;
        EXPECT_TRUE(room->IsPrized);
        EXPECT_EQ(ShopPrefManager::GetActiveItem(room->RewardItemData->ShopType),
                  room->RewardItemData->ItemId)
            << "the prize is equipped";
        EXPECT_EQ(PrefManager::GetKeyCount(), 0) << "the three stored keys are spent";
        // Two diamond chests: balance and transactions agree.
        StepSeconds(2.0f);
        // Of the three chests one holds the prize, so two pay diamonds, 30 to 60 each: the sum
        // lies between 60 and 120. It equals the balance because Open() set that to 0.
        int sum = 0;
        for (int amount : uitest::TransactionAmounts()) {
            EXPECT_TRUE(amount >= 30 && amount <= 60) << amount;
            sum += amount;
        }
        EXPECT_EQ(PrefManager::GetMoney(), sum);
        boot.reset();
    }
}

TEST_F(ChestRoomTest, LaterVisitsGiveNoPrizeByKeysAndTapsAfterTheKeysDoNothing) {
    Boot();
    // Marks the first visit as done. It must be stored before Open(), because a first visit is the
    // one that gives its prize within the three keys.
    engine::PlayerPrefs::SetString("FirstKeyPanel", "False");
    Open();
    EXPECT_EQ(Room()->Chances(), (std::array<int, 3>{0, 0, 0}));
    TapChests(3);
    EXPECT_EQ(Prizes(), 0);
    const int money = PrefManager::GetMoney();
    // The 1 says that a closed chest was pressed, not that it opened. The unchanged money and the
    // three open chests below show that the press had no effect.
    EXPECT_EQ(TapChests(1), 1);
    Step(2);
    EXPECT_EQ(PrefManager::GetMoney(), money) << "no key left";
    int open = 0;
    for (ChestButton* chest : Room()->_chestButtons)
        open += chest->IsOpen ? 1 : 0;
    EXPECT_EQ(open, 3);
}

TEST_F(ChestRoomTest, OpenAllAfterTheKeysOpensEveryChestAndContinueResumesTheWin) {
    Boot();
    Ads();
    engine::PlayerPrefs::SetString("FirstKeyPanel", "False");
    // Tells the room that it was opened at the end of a level; this decides where leaving the shop
    // leads afterwards.
    gm()->gameFinish = true;
    Open();
    TapChests(3);
    StepSeconds(1.1f);
    ChestPanel* room = Room();
    ASSERT_TRUE(Shown(room->_chestRewardedABContentGO)) << "the offer follows 1 s after the last key";
    EXPECT_TRUE(Shown(room->_openAllButton));
    EXPECT_FALSE(Shown(room->_continueButton));
    // Together with the 1.1 s above, 4.1 s have passed since the last key. The continue button is
    // held back at first so that the offer stands alone for a while.
    StepSeconds(3.0f);
    EXPECT_TRUE(Shown(room->_continueButton)) << "continue after the lose delay";
    room->_openAllButton->Press();
    WatchAd(true);
    Step(2);
    for (ChestButton* chest : room->_chestButtons)
        EXPECT_TRUE(chest->IsOpen);
    // By keys this visit had no chance of a prize, so the one counted here was placed by opening
    // all the chests.
    EXPECT_EQ(Prizes(), 1) << "open all places the prize";
    room->_continueButton->Press();
    Step(3);
    EXPECT_FALSE(Shown(room));
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::Shop) << "continue opens the shop at the prize";
}

TEST_F(ChestRoomTest, ContinueWithoutAPrizeOpensTheShopWhoseExitResumesTheWin) {
    // A later visit wins no item: continue still opens the shop (on its first page), and leaving the
    // shop goes on to the win screen; the room never leaves the level end on a blank screen.
    Boot();
    Ads();
    engine::PlayerPrefs::SetString("FirstKeyPanel", "False");
    gm()->gameFinish = true;
    Open();
    TapChests(3);
    // Covers both waits in one go: the second before the offer appears and the delay before the
    // continue button.
    StepSeconds(4.5f);
    ChestPanel* room = Room();
    ASSERT_TRUE(Shown(room->_continueButton));
    ASSERT_FALSE(room->IsPrized);
    room->_continueButton->Press();
    Step(3);
    EXPECT_FALSE(Shown(room));
    ASSERT_EQ(gm()->ActiveStatus(), GameStatus::Shop) << "continue opens the shop without a prize too";
    ShopPanel* shop = ShopPanelController::Of(UIManager::Instance())->ActiveShopPanel();
    ASSERT_NE(shop, nullptr);
    shop->_exitButton->Press();
    Step(2);
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::GameEndPanel) << "the shop's exit resumes the level end";
}

TEST_F(ChestRoomTest, ARoomOpenedAtTheMenuLeavesTheShopBackToTheMenu) {
    // Keys from a reward open the room at the menu: continue, the shop, and its exit lead back to a
    // menu that starts runs (not to the room's status with nothing on screen).
    Boot();
    Ads();
    engine::PlayerPrefs::SetString("FirstKeyPanel", "False");
    // Apart from this flag, the steps match the test above. With false the shop's exit leads to
    // the menu, with true to the end-of-level screen.
    gm()->gameFinish = false;
    Open();
    TapChests(3);
    StepSeconds(4.5f);
    ChestPanel* room = Room();
    ASSERT_TRUE(Shown(room->_continueButton));
    room->_continueButton->Press();
    Step(3);
    ASSERT_EQ(gm()->ActiveStatus(), GameStatus::Shop);
    ShopPanelController::Of(UIManager::Instance())->ActiveShopPanel()->_exitButton->Press();
    Step(2);
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel);
}

TEST_F(ChestRoomTest, FewChestsAndNoPrizeItemNeverDrawPastTheEnd) {
    Boot({{"new_chest_logic_active", "true"}});
    Ads();
    Open();
    ChestPanel* room = Room();
    // With three chests for three keys no closed chest is left after the taps. These fields are
    // changed after Open(), so what is set up on opening does not replace them.
    room->_chestButtons.resize(3);
    room->RewardItemData = nullptr;
    room->IsAllowPrize = true;
    TapChests(3);
    StepSeconds(1.5f);
    EXPECT_TRUE(room->IsPrized) << "the prize became 100 diamonds";
    EXPECT_NE(std::find(uitest::TransactionAmounts().begin(), uitest::TransactionAmounts().end(), 100),
              uitest::TransactionAmounts().end());
    EXPECT_EQ(room->RandomPrizeIndex(), -1) << "no closed chest, no preview draw";
    // Called directly, as if the ad had been watched. The list was cut to three, so an index of 3
    // or more would reach past its end.
    room->OnOpenAllRewardedFinished(); // three chests: the draw stays inside
    EXPECT_GE(room->RandomPrizeIndex(), 0);
    EXPECT_LT(room->RandomPrizeIndex(), 3);
}

TEST_F(ChestRoomTest, MoreKeysGiveThreeUsesOnContentsFixedByThePreview) {
    Boot({{"new_chest_logic_active", "true"}, {"chest_item_show_duration", "0.5"}});
    Ads();
    engine::PlayerPrefs::SetString("FirstKeyPanel", "False");
    Open();
    TapChests(3);
    StepSeconds(0.1f);
    ChestPanel* room = Room();
    // The index is drawn for the preview, before any extra key is used, and it points at a chest
    // that is still closed. The same index is used below to find the prize.
    ASSERT_GE(room->RandomPrizeIndex(), 0) << "the preview draws the prize among the closed chests";
    EXPECT_FALSE(room->_chestButtons[room->RandomPrizeIndex()]->IsOpen);
    EXPECT_TRUE(room->IsInAnimation);
    StepSeconds(1.2f);
    EXPECT_FALSE(room->IsInAnimation);
    ASSERT_TRUE(Shown(room->_moreKeysButton));
    room->_moreKeysButton->Press();
    WatchAd(true);
    EXPECT_EQ(room->KeyCount(), 3);
    ChestButton* prize = room->_chestButtons[room->RandomPrizeIndex()];
    // The previewed chest is opened with one of the three new keys: it must hold the prize it was
    // drawn for, and 3 - 1 leaves 2 keys.
    prize->Button()->Press();
    Step();
    EXPECT_TRUE(prize->IsOpen);
    EXPECT_TRUE(room->IsPrized) << "the fixed prize is granted with a key";
    EXPECT_EQ(room->KeyCount(), 2);
}

TEST_F(ChestRoomTest, HudKeyStripAndTheRunsKeyIsBankedOnceAndNeverLost) {
    Boot();
    auto* keys = ChestKeyUI::instance();
    ASSERT_NE(keys, nullptr);
    // One key is already stored and a second is taken during the run. The strip shows both,
    // although the second is not yet part of the stored count.
    PrefManager::IncrementKeyCount();
    PlayerController::OnPlayerCollectedChestKey.Invoke(KeyPickup());
    EXPECT_TRUE(keys->IsTakeKey());
    // The strip: slot 1 full at once, slot 2 fading in.
    engine::Transform* slots = keys->allKeys->GetTransform();
    EXPECT_TRUE(slots->GetChild(0)->GetChild(0)->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(slots->GetChild(1)->GetChild(0)->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(slots->GetChild(2)->GetChild(0)->GetSceneObject()->ActiveSelf());
    StepSeconds(3.2f);
    EXPECT_NEAR(keys->GetComponent<engine::CanvasGroup>()->Alpha(), 0.0f, 0.05f) << "faded out";
    // A key taken in the run is marked in the preferences until it is banked. This mark lets the
    // key survive if the app ends before the level does.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ChestKeyUI::PendingKeyPref, 0), 1);
    // Banked at the next-level step, and only once.
    EXPECT_FALSE(keys->IncrementKey());
    // 1 stored + 1 taken = 2. Banking clears the mark, so the second call finds nothing left to
    // add and the count stays at 2.
    EXPECT_EQ(PrefManager::GetKeyCount(), 2);
    EXPECT_FALSE(keys->IncrementKey());
    EXPECT_EQ(PrefManager::GetKeyCount(), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ChestKeyUI::PendingKeyPref, 0), 0);
    // A key taken in a level that never ends is kept when the strip goes with the app.
    PlayerController::OnPlayerCollectedChestKey.Invoke(KeyPickup());
    // Destroying the strip banks the waiting key: 2 + 1 = 3. The step lets the destruction take
    // effect before the count is read.
    engine::Object::Destroy(keys->GetSceneObject());
    Step();
    EXPECT_EQ(PrefManager::GetKeyCount(), 3);
    // Can be called without the strip, which is gone by now. The mark was cleared when the strip
    // was destroyed, so nothing is added.
    ChestKeyUI::BankPendingKey();
    EXPECT_EQ(PrefManager::GetKeyCount(), 3) << "never counted twice";
    // A mark left from a run of an earlier start is banked at the next start.
    engine::PlayerPrefs::SetInt(ChestKeyUI::PendingKeyPref, 1);
    ChestKeyUI::BankPendingKey();
    // 3 + 1 = 4: banking goes past a full set of three and does not drop the extra key.
    EXPECT_EQ(PrefManager::GetKeyCount(), 4);
}

TEST_F(ChestRoomTest, RewardKeysCompletingASetOpenTheRoomAndTheFirstKeyUseSpendsTheRunsKey) {
    Boot();
    PrefManager::IncrementKeyCount();
    PrefManager::IncrementKeyCount();
    // Two stored keys and one from the reward make three, a full set, and that opens the room
    // without a call to Open().
    ui()->OnChestKeyUIIncrementKeyCount.Invoke(1);
    Step();
    ASSERT_TRUE(Shown(Room()));
    PlayerController::OnPlayerCollectedChestKey.Invoke(KeyPickup());
    // The first chest uses up the run's key. Its mark has to go at the same moment, or banking
    // would later hand back a key that was already used.
    TapChests(1);
    EXPECT_FALSE(ChestKeyUI::instance()->IsTakeKey());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ChestKeyUI::PendingKeyPref, 0), 0) << "spent, not banked";
}

// ---- Gift box and showroom ----------------------------------------------------------------------------

TEST_F(AroundRunScreensTest, GiftBoxFillStepsFollowTheCycleLength) {
    struct Case {
        int length;
        std::vector<int> ends;
    };
    for (const Case& c : {Case{5, {20, 40, 60, 80, 100}}, Case{3, {33, 66, 100}},
                          Case{8, {12, 25, 37, 50, 62, 75, 87, 100}}}) {
        // The share is cut down to a whole percent and not rounded: 1 of 8 is 12.5 and gives 12, 2
        // of 3 is 66.6 and gives 66. The cast keeps the division from being done in whole numbers,
        // which would give 0 for every step but the last.
        for (int p = 0; p < c.length; ++p)
            EXPECT_EQ(GiftBoxView::Percent(static_cast<float>(p + 1) / c.length), c.ends[p])
                << c.length << " " << p;
    }
    Boot();
    EXPECT_EQ(GiftBoxView::PercentText(20), "20%");
    // The language is set directly in the initializer, after the boot that creates it. Chinese
    // puts the word for percent before the number, so the text is more than the number with a sign
    // added.
    LanguageInitializer::instance()->activeLaneguageType = LanguageType::Chinese;
    EXPECT_EQ(GiftBoxView::PercentText(20), "百分之20");
}

TEST_F(AroundRunScreensTest, GiftBoxOnTheWinScreenCountsUpAndOpensIntoTheShowroom) {
    Boot();
    auto* box = Find<GiftBoxView>();
    PrefManager::SetGiftProgress(0);
    // The end of a level is announced directly, without playing one. With progress 0 in a cycle of
    // five the bar runs from 0% to 1/5 = 20%.
    ui()->OnGameEnd.Invoke(GameResult::Win, 0.0f);
    Step(2);
    ASSERT_TRUE(Shown(box->_view));
    EXPECT_EQ(TextOf(box->_progressText), "0%");
    StepSeconds(1.1f);
    EXPECT_EQ(TextOf(box->_progressText), "20%");
    EXPECT_NEAR(box->_giftBoxImage->FillAmount(), 0.2f, 1e-3f);
    EXPECT_EQ(popups()->ActivePopup(), nullptr) << "not full: no showroom";
    boot.reset();

    Boot();
    box = Find<GiftBoxView>();
    // One step before the end of the cycle: 5/5 fills the box, which then opens by itself. The win
    // screen's button stays locked until the showroom is up.
    PrefManager::SetGiftProgress(4);
    ui()->OnGameEnd.Invoke(GameResult::Win, 0.0f);
    Step(2);
    EXPECT_FALSE(win()->_getButton->IsInteractable()) << "locked while the box opens";
    StepSeconds(2.5f);
    auto* showroom = dynamic_cast<CharacterShowroomPopupPanel*>(popups()->ActivePopup());
    ASSERT_NE(showroom, nullptr) << "the full box opens the showroom";
    ASSERT_NE(showroom->Item(), nullptr);
    EXPECT_FALSE(showroom->IsPrize());
    EXPECT_FALSE(Shown(box->_view));
    EXPECT_TRUE(win()->_getButton->IsInteractable());
}

TEST_F(AroundRunScreensTest, ShowroomGiftLoseOrClaimAndThePrizeCase) {
    Boot();
    Ads();
    const ShopItemData* item = ShopPrefManager::GetRandomProduct(SubShopType::Trendy);
    ASSERT_NE(item, nullptr);
    auto* showroom = Find<CharacterShowroomPopupPanel>();
    // The item is announced first and the popup requested second; the request takes the item that
    // was set last.
    auto show = [&](const ShopItemData* it, bool prize) {
        ui()->OnCharacterShowroomPopupPanelSetItem.Invoke(it->ItemId, prize);
        ui()->ShowPopup("CharacterShowroomPopupPanel", UI::OpenType::self_open);
        Step();
    };
    // Gives null for a shop panel that exists but is hidden, so the checks below speak of what the
    // player sees.
    auto shop = [this]() -> ShopPanel* {
        ShopPanel* panel = ShopPanelController::Of(ui())->ActiveShopPanel();
        return panel != nullptr && panel->IsShown() ? panel : nullptr;
    };
    // Gift, lost: the shop opens behind the showroom, the lose button comes after the delay, and the
    // menu the shop goes back to restarts the gift bar.
    PrefManager::SetGiftProgress(4);
    show(item, false);
    ASSERT_TRUE(showroom->IsShown());
    ASSERT_NE(shop(), nullptr) << "the shop opens behind the showroom";
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::Shop);
    EXPECT_TRUE(Shown(showroom->_claimButton));
    EXPECT_FALSE(Shown(showroom->_claimPrizeButton));
    EXPECT_FALSE(Shown(showroom->_loseButton));
    // Either the platform or the accessory holder turns, depending on the item drawn, so one of
    // the two tweens is enough.
    EXPECT_TRUE(engine::Tween::IsPlayingId(CharacterShowroomPopupPanel::PlatformTweenId) ||
                engine::Tween::IsPlayingId(CharacterShowroomPopupPanel::AccessoryParentTweenId));
    StepSeconds(3.1f);
    ASSERT_TRUE(Shown(showroom->_loseButton));
    showroom->_loseButton->Press();
    Step();
    EXPECT_FALSE(showroom->IsShown());
    ASSERT_NE(shop(), nullptr) << "the shop stays after a lost gift";
    StepSeconds(0.6f);
    shop()->_exitButton->Press();
    Step();
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel) << "back to the menu it came over";
    EXPECT_EQ(PrefManager::GetGiftProgress(), 0);
    EXPECT_EQ(Events("progress_gift_lose_button_tapped"), 1);

    // Gift claimed with an ad, then one whose ad is skipped: the gift index goes back.
    const int index = PrefManager::GetGiftIndex();
    show(item, false);
    showroom->_claimButton->Press();
    // The index goes up when the button is pressed, before the ad has ended. A watched ad keeps it
    // there.
    EXPECT_EQ(PrefManager::GetGiftIndex(), index + 1);
    WatchAd(true);
    EXPECT_FALSE(showroom->IsShown());
    EXPECT_EQ(ShopPrefManager::GetActiveItem(item->ShopType), item->ItemId);
    show(item, false);
    showroom->_claimButton->Press();
    // The second claim raised the index to index + 2. Skipping the ad takes one step back to index
    // + 1, the value left by the first claim.
    WatchAd(false);
    EXPECT_EQ(PrefManager::GetGiftIndex(), index + 1) << "raised at the start, lowered again when skipped";
    EXPECT_NE(shop(), nullptr) << "a skipped ad leaves the shop open behind";

    // Prize: claim without an ad; the lose button never shows.
    const ShopItemData* prize = ShopPrefManager::GetRandomProduct(SubShopType::Trendy);
    show(prize, true);
    EXPECT_TRUE(Shown(showroom->_claimPrizeButton));
    EXPECT_FALSE(Shown(showroom->_claimButton));
    // Longer than the 3.1 s after which the gift showed its lose button, so its absence here is
    // not a matter of time.
    StepSeconds(3.5f);
    EXPECT_FALSE(Shown(showroom->_loseButton));
    showroom->_claimPrizeButton->Press();
    EXPECT_FALSE(showroom->IsShown());
    EXPECT_EQ(ShopPrefManager::GetActiveItem(prize->ShopType), prize->ItemId);
    EXPECT_FALSE(engine::SdkSystem::Find()->Ads().Showing().has_value());
}

TEST_F(AroundRunScreensTest, ShowroomRequestsKeepTheirOwnItemsAndTheLaneCase) {
    Boot();
    const ShopCatalogue* catalogue = ShopPrefManager::Catalogue();
    ASSERT_NE(catalogue, nullptr);
    const ShopItemData* first = ShopPrefManager::GetRandomProduct(SubShopType::Trendy);
    ASSERT_NE(first, nullptr);
    ShopPrefManager::SetActiveItem(first->ShopType, first->ItemId); // owned now: the next draw differs
    const ShopItemData* second = ShopPrefManager::GetRandomProduct(SubShopType::Trendy);
    ASSERT_NE(second, nullptr);
    // The item handed over is null: for the showroom's text it matters that something was taken on
    // the lane, not what it was.
    PlayerController::OnPlayerCollectedItemOnLane.Invoke(nullptr);
    auto* showroom = Find<CharacterShowroomPopupPanel>();
    ui()->OnCharacterShowroomPopupPanelSetItem.Invoke(first->ItemId, false);
    ui()->ShowPopup("CharacterShowroomPopupPanel", UI::OpenType::self_open);
    // The second request is made while the first still waits or shows. Each must keep its own item
    // and prize flag, or the player would be shown one thing and given another.
    ui()->OnCharacterShowroomPopupPanelSetItem.Invoke(second->ItemId, true);
    ui()->ShowPopup("CharacterShowroomPopupPanel", UI::OpenType::self_open);
    Step();
    EXPECT_EQ(showroom->Item(), first) << "the waiting request does not change the item on screen";
    EXPECT_FALSE(showroom->IsPrize());
    EXPECT_TRUE(Shown(showroom->_itemOnLaneTakedText)) << "an item was taken on the lane";
    EXPECT_FALSE(CharacterShowroomPopupPanel::CheckGiftResettable);
    // Hiding the first popup brings up the waiting one, which now shows the second item as a
    // prize.
    popups()->HidePopup();
    Step();
    EXPECT_EQ(showroom->Item(), second);
    EXPECT_TRUE(showroom->IsPrize());
    // An unknown item closes the popup at once.
    popups()->HidePopup();
    ui()->OnCharacterShowroomPopupPanelSetItem.Invoke("no_such_item", false);
    ui()->ShowPopup("CharacterShowroomPopupPanel", UI::OpenType::self_open);
    Step();
    EXPECT_FALSE(showroom->IsShown());
}

TEST_F(AroundRunScreensTest, SeasonPassGiftBoxPopupBurstsIntoThePrizeShowroom) {
    Boot();
    const ShopItemData* item = ShopPrefManager::GetRandomProduct(SubShopType::Trendy);
    // The item is set before the box opens and has to be kept while the box popup plays, since the
    // showroom that follows is not given it again.
    ui()->OnCharacterShowroomPopupPanelSetItem.Invoke(item->ItemId, true);
    ui()->OnCharacterShowroomPopupPanelGiftBoxOpened.Invoke();
    Step();
    EXPECT_NE(dynamic_cast<GiftBoxViewPopupPanel*>(popups()->ActivePopup()), nullptr);
    StepSeconds(2.5f);
    auto* showroom = dynamic_cast<CharacterShowroomPopupPanel*>(popups()->ActivePopup());
    ASSERT_NE(showroom, nullptr);
    EXPECT_TRUE(showroom->IsPrize());
    EXPECT_EQ(showroom->Item(), item);
}

TEST_F(AroundRunScreensTest, GiftBarShowsTheCycleAndRestartsAfterAGiftEnded) {
    Boot({{"giftbox_level_interval", "4"}});
    auto* bar = Find<GiftProgressController>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->nodes.size(), 4u) << "one node per level of the cycle";
    EXPECT_TRUE(Shown(bar->_bar));
    PrefManager::SetGiftProgress(2);
    for (int i = 0; i < 2; ++i)
        PrefManager::IncrementLevel(); // level 3, two levels into the cycle
    gm()->ActiveStatus(GameStatus::MainPanel);
    EXPECT_EQ(bar->CurrentProgress(), 2);
    // Joins the text of each node's first child, with a space after each, so the whole bar can be
    // compared as one string.
    auto nodeTexts = [&] {
        std::string all;
        for (engine::SceneObject* n : bar->nodes)
            all +=
                TextOf(n->GetTransform()->GetChild(0)->GetSceneObject()->GetComponent<engine::Text>()) + " ";
        return all;
    };
    // For level 3, a cycle of 4 and a progress of 2 this gives 4. The two passed nodes show ticks
    // and the remaining ones the levels 3 and 4.
    EXPECT_EQ(TextOf(bar->giftText), "4") << "the gift opens at level 3 + 4 - 2 - 1";
    EXPECT_EQ(nodeTexts(), "\u2713 \u2713 3 4 ") << "passed nodes are ticked, never renumbered";
    // A bonus level counts towards the gift without a level of its own: the level to play keeps its
    // number and the gift comes one closer.
    PrefManager::SetGiftProgress(3);
    gm()->ActiveStatus(GameStatus::MainPanel);
    EXPECT_EQ(nodeTexts(), "\u2713 \u2713 \u2713 3 ");
    // 3 + 4 - 3 - 1 = 3: the gift now comes with the level that is played next.
    EXPECT_EQ(TextOf(bar->giftText), "3");
    // A gift let go leaves the progress past the cycle: the gift is the next level, not one behind it.
    PrefManager::SetGiftProgress(6);
    gm()->ActiveStatus(GameStatus::MainPanel);
    EXPECT_EQ(nodeTexts(), "\u2713 \u2713 \u2713 3 ");
    // The plain sum would give 3 + 4 - 6 - 1 = 0, a level long past. The result is held at the
    // level to play, and the bar still ends in a node that is not ticked.
    EXPECT_EQ(TextOf(bar->giftText), "3");
    PrefManager::SetGiftProgress(2);
    gm()->ActiveStatus(GameStatus::InGame);
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown(bar->_bar)) << "the bar closes when the run starts";
    // The reset is asked for by this flag and carried out at the next change to the menu. The flag
    // is cleared along with it, so later visits to the menu keep the new progress.
    CharacterShowroomPopupPanel::GiftProgressResettable = true;
    gm()->ActiveStatus(GameStatus::MainPanel);
    EXPECT_EQ(PrefManager::GetGiftProgress(), 0);
    EXPECT_FALSE(CharacterShowroomPopupPanel::GiftProgressResettable);
    EXPECT_TRUE(Shown(bar->_bar));
}

// ---- Information pages ---------------------------------------------------------------------------------

TEST_F(AroundRunScreensTest, InformationPagesShowOnceInOrderAndCloseIntoTheirButton) {
    Boot({{"leaderboard_info_panel_active", "true"},
          {"dailymission_info_panel_active", "true"},
          {"leaderboard_active_v404", "true"},
          {"information_panel_duration", "1"}});
    // Four steps up from level 1 reach level 5 before the menu is entered again, which is when the
    // pages are requested.
    for (int i = 1; i < 5; ++i)
        PrefManager::IncrementLevel();
    gm()->ActiveStatus(GameStatus::MainPanel);
    Step();
    auto* info = dynamic_cast<InformationPopupPanel*>(popups()->ActivePopup());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ShownType(), InformationPanelType::LeaderboardInformationPanel);
    EXPECT_EQ(TextOf(info->titleText), "LEADERBOARD");
    // The page is marked as seen when it opens and not when it is closed, so leaving the app while
    // it is up does not bring it back.
    EXPECT_TRUE(PrefManager::GetInformationPanelInfo(InformationPanelType::LeaderboardInformationPanel));
    EXPECT_FALSE(Shown(info->closeButObject));
    StepSeconds(1.1f);
    ASSERT_TRUE(Shown(info->closeButObject)) << "the close button after the remote duration";
    const bool flies =
        InformationPopupPanel::closePoints.count(InformationPanelType::LeaderboardInformationPanel) > 0;
    info->closeButObject->GetComponent<engine::Button>()->Press();
    // The second press falls into the closing time. The event count of 1 below shows that it is
    // ignored and does not close the next page as well.
    info->closeButObject->GetComponent<engine::Button>()->Press(); // once only
    StepSeconds(0.6f);
    EXPECT_EQ(Events("leaderboard_information_panel_closed_tapped"), 1);
    EXPECT_EQ(InformationPopupPanel::closePoints.count(InformationPanelType::LeaderboardInformationPanel),
              0u);
    (void)flies;
    // Both pages are shown by the same popup object, one after the other, so the pointer stays
    // valid and the type tells which page is up.
    ASSERT_EQ(popups()->ActivePopup(), info);
    EXPECT_EQ(info->ShownType(), InformationPanelType::DailyMissionInformationPanel);
    popups()->HidePopup();
    // Entering the menu again is what would request the pages once more; with both marked as seen
    // no popup may come.
    gm()->ActiveStatus(GameStatus::MainPanel);
    Step();
    EXPECT_EQ(popups()->ActivePopup(), nullptr) << "each page shows once";
}

TEST_F(AroundRunScreensTest, RunStartPagesAndTheLockedFeaturePopup) {
    Boot({{"information_panel_active", "true"}, {"movingroads_info_panel_active", "true"}});
    PrefManager::IncrementLevel(); // level 2
    // Set before the run starts, because the page is requested on the change to InGame and the
    // flag is cleared there.
    InformationPopupPanel::showMovingRoads = true;
    gm()->ActiveStatus(GameStatus::InGame);
    Step();
    auto* info = dynamic_cast<InformationPopupPanel*>(popups()->ActivePopup());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ShownType(), InformationPanelType::InformationPanel);
    EXPECT_FALSE(InformationPopupPanel::showMovingRoads) << "cleared when requested";
    popups()->HidePopup();
    // No step is needed in between: hiding the first page puts the waiting one up within the same
    // call.
    EXPECT_EQ(info->ShownType(), InformationPanelType::MovingRoadsInformationPanel);
    popups()->HidePopup();

    AnalyticsParameters parameters;
    // The popup picks its header and description by this value, which reaches it through the
    // parameters and not through a call on the popup.
    parameters.Set("feature_type", std::string("bonus_levels"));
    ui()->ShowPopup("LockedFeatureInfoPopupPanel", UI::OpenType::self_open, &parameters);
    Step();
    auto* locked = dynamic_cast<LockedFeatureInfoPopupPanel*>(popups()->ActivePopup());
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(TextOf(locked->_headerText), "BONUS LEVELS");
    EXPECT_EQ(TextOf(locked->_descriptionText), "Bonus levels open at level 2.");
    locked->_playLevelsButton->Press();
    EXPECT_EQ(popups()->ActivePopup(), nullptr);
    EXPECT_EQ(Events("locked_feature_play_levels_button_tapped"), 1);
}

// ---- Settings ----------------------------------------------------------------------------------------

TEST_F(AroundRunScreensTest, SettingsSwitchesStoreAtOnceAndThePopupPausesTheGame) {
    Boot();
    // A scale other than 1 is needed here: it tells a popup that restores the earlier value from
    // one that simply sets 1 on closing.
    engine::Time::SetTimeScale(0.5f);
    mainPanel()->_settingsButton->Press();
    Step();
    auto* settings = dynamic_cast<SettingsPopupPanel*>(popups()->ActivePopup());
    ASSERT_NE(settings, nullptr) << "the settings button opens the popup";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::SettingPanel);
    EXPECT_EQ(TextOf(settings->_soundText), Felmora::FelUtil::ON_TEXT());
    settings->_soundButtonObject->GetComponent<ZorvikButton>()->Press();
    // Read directly after the press, with no step: the setting is stored by the switch itself and
    // does not wait for the popup to close.
    EXPECT_EQ(PrefManager::GetSound(), 0);
    EXPECT_EQ(TextOf(settings->_soundText), Felmora::FelUtil::OFF_TEXT());
    settings->_musicButtonObject->GetComponent<ZorvikButton>()->Press();
    EXPECT_EQ(PrefManager::IsBackgroundMusicActive(), 0);
    settings->_vibrateButtonObject->GetComponent<ZorvikButton>()->Press();
    EXPECT_EQ(PrefManager::GetVibration(), 0);
    EXPECT_FALSE(engine::Haptics::Enabled());
    EXPECT_EQ(Events("sound_button_off_tapped") + Events("music_button_off_tapped") +
                  Events("vibration_button_off_tapped"),
              3);
    settings->_exitButton->Press();
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f) << "the time scale in force before, not 1";
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel);

    // Both off: opening mutes the output; switching sound on makes it audible again.
    mainPanel()->_settingsButton->Press();
    Step();
    // Sound and music are still off from the first visit, since their settings were stored.
    // Opening the popup in that state takes the volume to 0.
    EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
    settings->_soundButtonObject->GetComponent<ZorvikButton>()->Press();
    // Music is still off at this point, so sound alone is enough to bring the volume back to 1.
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
    // Taken away without its buttons (back key, scene change): the game still comes back.
    settings->GetSceneObject()->SetActive(false);
    // Switching the object off does the same restoring as the exit button. Were it tied to the
    // button alone, the game would stay frozen at time scale 0.
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel);
    // The time scale belongs to the engine and not to the booted game, so it is set back to 1 for
    // the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

} // namespace
