// The start-longer button: payment by diamonds or rewarded advert from the purchase array, the preview
// growth and its cut-back, and the toasts when diamonds or adverts are missing.

#include "game/runner/AdRunFixture.h"

#include "game/core/PrefManager.h"
#include "game/framework/FelUtil.h"
#include "game/ui/LongHairButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using namespace StudioZorvik;
using runtest::AdRunWorld;
using SO = engine::SceneObject;
using Remote = std::map<std::string, std::string>;

// Builds the button with the child objects it switches on and off. Remote values, balance and
// array index must be set before this is constructed, because the payment is already chosen when
// the constructor returns.
struct LongParts {
    SO* self = nullptr;
    SO* priceBadge = nullptr;
    SO* adIcon = nullptr;
    SO* bottom = nullptr;
    engine::Text* price = nullptr;
    LongHairButton* button = nullptr;

    explicit LongParts(AdRunWorld& w) {
        self = SO::Create("LongHair");
        SO* first = SO::Create("Face", self->GetTransform());
        (void)first;
        priceBadge = SO::Create("PriceBadge", self->GetTransform());
        price = SO::Create("Price", priceBadge->GetTransform())->AddComponent<engine::Text>();
        adIcon = SO::Create("AdIcon", self->GetTransform());
        bottom = SO::Create("Bottom", self->GetTransform());
        self->AddComponent<engine::Button>();
        button = self->AddComponent<LongHairButton>();
        button->priceText = price;
        button->adIconGO = adIcon;
        button->buttonBottom = bottom;
        // Runs the first frame only after the three fields are filled, so the button has its parts
        // when it sets itself up.
        w.Step(1);
    }
    // Raises the click event itself, so a button that is not interactable would still react. Tests
    // check Interactable separately.
    void Click() { self->GetComponent<engine::Button>()->OnClick().Invoke(); }
};

// Length of the first strand as a cursor index: 3 is the normal start, and the purchase adds 8 to
// make 11.
int Shown(AdRunWorld& w) {
    return hairtest::IndexOfCursor(w.hair->strands[0]);
}

TEST(LongHairButtonTest, PurchaseArrayAndBalancePickThePayment) {
    struct Case {
        const char* array;
        int index, money;
        bool withAd, priceShown;
    };
    // An entry of 0 means advert and 1 means diamonds, with the index wrapping: in "0,1" index 3
    // reads entry 1 and index 2 reads entry 0. The price is 400, so with 399 even an entry of 1
    // falls back to the advert. The price badge follows the balance alone and stays on beside the
    // advert icon when 400 can be paid.
    for (const Case& c : {Case{"0,0,0,0", 0, 5000, true, true}, Case{"1", 0, 399, true, false},
                          Case{"1", 0, 400, false, true}, Case{"0,1", 3, 400, false, true},
                          Case{"0,1", 2, 400, true, true}}) {
        AdRunWorld w(Remote{{"start_longer_purchase_array", c.array}});
        PrefManager::SetStartLongerPurchaseArrayIndex(c.index);
        PrefManager::SetMoney(c.money);
        LongParts b(w);
        SCOPED_TRACE(std::string(c.array) + " index " + std::to_string(c.index));
        EXPECT_EQ(b.button->startLongerWithAD, c.withAd);
        EXPECT_EQ(b.adIcon->ActiveSelf(), c.withAd);
        EXPECT_EQ(b.priceBadge->ActiveSelf(), c.priceShown);
    }
}

TEST(LongHairButtonTest, DiamondsBuyLongerHairAndStartTheRun) {
    AdRunWorld w(Remote{{"start_longer_purchase_array", "1"}});
    PrefManager::SetMoney(400);
    w.game->ActiveStatus(GameStatus::MainPanel);
    LongParts b(w);
    EXPECT_EQ(b.price->GetText(), "400");
    b.Click();
    // 400 - 400 = 0: a balance equal to the price is enough.
    EXPECT_EQ(PrefManager::GetMoney(), 0);
    EXPECT_EQ(w.AnalyticsLines("SendTransaction"), 1);
    EXPECT_EQ(w.AnalyticsLines("-400"), 1);
    EXPECT_EQ(w.AnalyticsLines("start_longer_hair_button"), 1);
    EXPECT_EQ(w.game->ActiveStatus(), GameStatus::InGame);
    w.Seconds(1);
    // Every strand has to grow, not just the first one that Shown reads.
    for (auto* strand : w.hair->strands)
        EXPECT_EQ(hairtest::IndexOfCursor(strand), 3 + 8);
    EXPECT_EQ(w.sdk->Recorder().Count("ads", "show_rewarded"), 0);

    PrefManager::SetMoney(100); // spent elsewhere meanwhile
    b.Click();
    // The balance is checked again at the click, not only when the button was set up. The list
    // holds exactly one toast, so the first purchase showed none.
    EXPECT_EQ(w.toasts, std::vector<std::string>{Felmora::FelUtil::YOU_NEED_MORE_DIAMOND()});
    EXPECT_EQ(PrefManager::GetMoney(), 100);
}

TEST(LongHairButtonTest, AdvertWithPreviewGrowsAtOnceAndCutsBackWhenLost) {
    struct Case {
        const char* result;
        const char* preview;
        int hairAtOffer, hairAfter;
        bool runStarted;
    };
    // With the preview the hair is at 11 before the advert ends; without it, it stays at 3 until
    // the reward. A lost preview is cut to 1, shorter than the 3 it started from, and the run does
    // not start.
    for (const Case& c :
         {Case{"Finished", "true", 3 + 8, 3 + 8, true}, Case{"Finished", "false", 3, 3 + 8, true},
          Case{"Skipped", "true", 3 + 8, 1, false}, Case{"Failed", "true", 3 + 8, 1, false}}) {
        SCOPED_TRACE(std::string(c.result) + " preview " + c.preview);
        AdRunWorld w(Remote{{"start_longer_has_preview", c.preview}});
        // Chosen before the click, as it decides how the coming advert ends.
        w.RewardedResult(c.result);
        w.game->ActiveStatus(GameStatus::MainPanel);
        std::vector<bool> firstClick;
        int activated = 0;
        ZorvikHandler<bool> onFirstClick{[&](bool on) { firstClick.push_back(on); }, "FirstClick"};
        ZorvikHandler<> onActivated{[&] { ++activated; }, "Activated"};
        w.ui->OnFirstClickControl += onFirstClick;
        // This event is static and outlives the world of each case, while the handlers capture
        // locals by reference. Both are removed at the end of the loop body, or the next case
        // would call into variables that are gone.
        LongHairButton::OnStartLongerActivated += onActivated;
        LongParts b(w);
        b.Click();
        EXPECT_EQ(w.game->AppClosedLocation, Analytics::AppClosedLocation::start_longer_rw);
        EXPECT_FALSE(b.self->GetComponent<engine::Button>()->Interactable());
        EXPECT_FALSE(b.bottom->ActiveSelf());
        // Early enough that the advert has not paid yet, so this reads the preview alone.
        w.Seconds(1);
        EXPECT_EQ(Shown(w), c.hairAtOffer);
        w.Seconds(6); // the advert (2 s later with the preview) plays to its end
        EXPECT_EQ(Shown(w), c.hairAfter);
        EXPECT_EQ(w.game->ActiveStatus() == GameStatus::InGame, c.runStarted);
        EXPECT_EQ(activated, c.runStarted ? 1 : 0);
        // First-click control goes off when the offer starts. It comes back on only if the advert
        // is lost, because a started run no longer needs it.
        const std::vector<bool> expectedClicks =
            c.runStarted ? std::vector<bool>{false} : std::vector<bool>{false, true};
        EXPECT_EQ(firstClick, expectedClicks);
        EXPECT_EQ(w.game->AppClosedLocation, Analytics::AppClosedLocation::tap_to_start)
            << "location given back";
        w.ui->OnFirstClickControl -= onFirstClick;
        LongHairButton::OnStartLongerActivated -= onActivated;
    }
}

TEST(LongHairButtonTest, NoAdvertReadyOnlyToasts) {
    AdRunWorld w;
    w.RewardedAvailable(false);
    LongParts b(w);
    b.Click();
    // Time passes so that growth or an advert arriving late would be noticed.
    w.Seconds(3);
    EXPECT_EQ(w.toasts, std::vector<std::string>{Felmora::FelUtil::TOAST_MESSAGE_AD()});
    EXPECT_TRUE(b.self->GetComponent<engine::Button>()->Interactable());
    EXPECT_EQ(Shown(w), 3);
}

} // namespace
