// The fever buttons (current and older): free use on the start level, stored uses, the rewarded advert
// with and without the preview fever, campaign looks, and the advert that is skipped, fails or is not
// ready.

#include "game/runner/AdRunFixture.h"

#include "game/core/PrefManager.h"
#include "game/framework/FelUtil.h"
#include "game/ui/FeverButton.h"
#include "game/ui/legacy/FeverButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using namespace StudioZorvik;
using runtest::AdRunWorld;
using SO = engine::SceneObject;
using Remote = std::map<std::string, std::string>;

// Builds the current button's object tree by hand and wires its fields. The button picks its look,
// its free state and its badge while this is constructed, and the tests read them straight
// afterwards, so the world, the level and the stored count have to be set first.
struct ButtonParts {
    SO* holder = nullptr;
    SO* self = nullptr;
    SO* defaultLook = nullptr;
    SO* pexaLook = nullptr;
    SO* corvaneLook = nullptr;
    SO* freeText = nullptr;
    SO* feverText = nullptr;
    SO* badge = nullptr;
    engine::Text* count = nullptr;
    SO* adIcon = nullptr;
    SO* corvaneAd = nullptr;
    UI::FeverButton* button = nullptr;

    ButtonParts() {
        holder = SO::Create("FeverHolder");
        self = SO::Create("FeverButton", holder->GetTransform());
        // The object stays off until every field below is assigned, so that the final
        // SetActive(true) sets the button up with its parts in place and not with null pointers.
        self->SetActive(false);
        // Without a parent the child hangs directly under the button. The count passes the badge
        // instead, so hiding the badge hides its number too.
        auto child = [this](const char* name, engine::Transform* parent = nullptr) {
            return SO::Create(name, parent ? parent : self->GetTransform());
        };
        defaultLook = child("Default");
        pexaLook = child("Pexa");
        corvaneLook = child("Corvane");
        freeText = child("Free");
        feverText = child("Fever");
        badge = child("Badge");
        count = child("Count", badge->GetTransform())->AddComponent<engine::Text>();
        adIcon = child("AdIcon");
        corvaneAd = child("CorvaneAd");
        self->AddComponent<engine::Button>();
        button = self->AddComponent<UI::FeverButton>();
        button->_defaultObject = defaultLook;
        button->_pexaObject = pexaLook;
        button->_corvaneObject = corvaneLook;
        button->_freeText = freeText;
        button->_feverText = feverText;
        button->_feverCountText = count;
        button->_adIcon = adIcon;
        button->_corvaneAdImage = corvaneAd;
        self->SetActive(true);
    }
    void Click() { self->GetComponent<engine::Button>()->OnClick().Invoke(); }
};

// The strand's length as its cursor index. The tests expect 3 for a runner without extras and 3 +
// 5 = 8 once a fever's bones have grown.
int Shown(AdRunWorld& w, int strand = 0) {
    return hairtest::IndexOfCursor(w.hair->strands[strand]);
}

TEST(FeverButtonTest, LooksFollowTheCampaigns) {
    struct Case {
        const char *pexa, *corvane;
        bool defaultShown, pexaShown, corvaneShown, textsShown;
        const char* shownEvent; // empty: none
    };
    // With both campaigns on, Pexa takes the look, the texts and the shown event; Corvane alone
    // hides the two texts.
    for (const Case& c : {Case{"false", "false", true, false, false, true, ""},
                          Case{"true", "false", false, true, false, true, "PEXA_FeverButtonShown"},
                          Case{"false", "true", false, false, true, false, "CORVANE_FeverButtonShown"},
                          Case{"true", "true", false, true, false, true, "PEXA_FeverButtonShown"}}) {
        AdRunWorld w(Remote{{"pexa_fever_mode_active", c.pexa}, {"corvane_active", c.corvane}});
        ButtonParts b;
        EXPECT_EQ(b.defaultLook->ActiveSelf(), c.defaultShown) << c.pexa << c.corvane;
        EXPECT_EQ(b.pexaLook->ActiveSelf(), c.pexaShown) << c.pexa << c.corvane;
        EXPECT_EQ(b.corvaneLook->ActiveSelf(), c.corvaneShown) << c.pexa << c.corvane;
        EXPECT_EQ(b.freeText->ActiveSelf(), c.textsShown) << c.pexa << c.corvane;
        EXPECT_EQ(b.feverText->ActiveSelf(), c.textsShown) << c.pexa << c.corvane;
        // A total of 1 here together with 1 for the named event below proves that the other
        // campaign sent nothing.
        const int events =
            w.PublisherEvents("PEXA_FeverButtonShown") + w.PublisherEvents("CORVANE_FeverButtonShown");
        EXPECT_EQ(events, *c.shownEvent ? 1 : 0);
        if (*c.shownEvent) {
            EXPECT_EQ(w.PublisherEvents(c.shownEvent), 1);
        }
        // This also covers the case with both campaigns on, where the Pexa look shows but the
        // advert icon is still swapped for Corvane's.
        if (std::string(c.corvane) == "true") {
            EXPECT_EQ(b.button->_adIcon, b.corvaneAd) << "the campaign's advert badge";
        }
    }
}

TEST(FeverButtonTest, BelowTheStartLevelTheButtonHides) {
    AdRunWorld w(Remote{{"fever_mode_start_level", "4"}});
    ButtonParts b;
    EXPECT_FALSE(b.holder->ActiveSelf());
}

TEST(FeverButtonTest, FreeOnTheStartLevelOnlyAndWithoutSpendingAUse) {
    struct Case {
        int level;
        const char* firstIsFree;
        bool free;
    };
    // The start level is not configured here, so its default applies, which these cases take to be
    // 2: level 2 is free, level 3 is already past it, and level 2 with the flag off pays with the
    // stored use.
    for (const Case& c : {Case{2, "true", true}, Case{3, "true", false}, Case{2, "false", false}}) {
        AdRunWorld w(Remote{{"fever_mode_first_is_free", c.firstIsFree}});
        PrefManager::SetLevel(c.level);
        PrefManager::SetFeverCount(1);
        ButtonParts b;
        EXPECT_EQ(b.button->_isFree, c.free) << c.level << c.firstIsFree;
        b.Click();
        EXPECT_TRUE(w.fever->IsFeverActive());
        EXPECT_EQ(PrefManager::FeverCount(), c.free ? 1 : 0) << c.level << c.firstIsFree;
        EXPECT_FALSE(b.holder->ActiveSelf()) << "closed after use";
        EXPECT_EQ(w.AnalyticsLines("SendButtonTapped"), 1);
        EXPECT_EQ(w.AnalyticsLines("fever_button"), 1);
        w.Seconds(1);
        // Five extra bones at one per 0.1 s need about half a second, so one second is enough for
        // the full length.
        EXPECT_EQ(Shown(w), 3 + 5);
        EXPECT_EQ(w.sdk->Recorder().Count("ads", "show_rewarded"), 0);
    }
}

TEST(FeverButtonTest, StoredUsesShowOnTheBadgeAndNeverGoBelowZero) {
    AdRunWorld w;
    PrefManager::SetFeverCount(2);
    ButtonParts b;
    EXPECT_TRUE(b.badge->ActiveSelf());
    EXPECT_EQ(b.count->GetText(), "2");
    EXPECT_FALSE(b.adIcon->ActiveSelf());
    b.Click();
    EXPECT_EQ(PrefManager::FeverCount(), 1);
    EXPECT_EQ(b.count->GetText(), "1");
    // Taking 5 from the 1 left would give -4; the count stops at 0 and the badge gives way to the
    // advert icon.
    b.button->DecreseFeverCount(5);
    EXPECT_EQ(PrefManager::FeverCount(), 0);
    EXPECT_FALSE(b.badge->ActiveSelf());
    EXPECT_TRUE(b.adIcon->ActiveSelf()) << "no uses left: the advert badge";
    b.button->DecreseFeverCount(1);
    EXPECT_EQ(PrefManager::FeverCount(), 0);
    b.button->IncreseFeverCount(3);
    EXPECT_EQ(PrefManager::FeverCount(), 3);
    EXPECT_EQ(b.count->GetText(), "3");
    EXPECT_TRUE(b.badge->ActiveSelf());
    EXPECT_FALSE(b.adIcon->ActiveSelf());
}

TEST(FeverButtonTest, RewardedAdvertGrantsOrTakesBackTheFever) {
    struct Case {
        const char* result;
        const char* preview;
        bool feverAfter;
        int hairAfter;
    };
    // The preview only changes the order: with it the fever and its hair come first and are taken
    // back on Skipped or Failed, without it they are granted after Finished. Both paths must end
    // in the same state for the same result.
    for (const Case& c : {Case{"Finished", "false", true, 3 + 5}, Case{"Finished", "true", true, 3 + 5},
                          Case{"Skipped", "false", false, 3}, Case{"Skipped", "true", false, 3},
                          Case{"Failed", "false", false, 3}, Case{"Failed", "true", false, 3}}) {
        SCOPED_TRACE(std::string(c.result) + " preview " + c.preview);
        AdRunWorld w(Remote{{"fever_mode_has_preview", c.preview}});
        const bool preview = std::string(c.preview) == "true";
        w.RewardedResult(c.result);
        w.game->ActiveStatus(GameStatus::MainPanel);
        ButtonParts b;
        EXPECT_TRUE(b.adIcon->ActiveSelf());
        b.Click();
        EXPECT_EQ(w.game->AppClosedLocation, Analytics::AppClosedLocation::fever_rw);
        EXPECT_FALSE(b.holder->ActiveSelf());
        EXPECT_EQ(w.fever->IsFeverActive(), preview) << "the preview starts the fever at once";
        EXPECT_EQ(w.sdk->Recorder().Count("ads", "show_rewarded"), preview ? 0 : 1);
        // At 0.9 s the five preview bones have grown, while the advert is due only after one
        // second; the next 0.2 s carry the run past that point.
        w.Seconds(0.9f);
        EXPECT_EQ(Shown(w), preview ? 3 + 5 : 3);
        w.Seconds(0.2f);
        EXPECT_EQ(w.sdk->Recorder().Count("ads", "show_rewarded"), 1)
            << "the preview's advert a second later";
        w.Seconds(3.5f); // the advert plays to its end
        w.Seconds(0.6f); // extra bones grow one per 0.1 s
        EXPECT_EQ(w.fever->IsFeverActive(), c.feverAfter);
        EXPECT_EQ(Shown(w), c.hairAfter);
        EXPECT_EQ(b.holder->ActiveSelf(), !c.feverAfter) << "shown again after a lost advert";
        EXPECT_EQ(PrefManager::FeverCount(), 0);
    }
}

// Hair and fever come from elsewhere here, and without the preview the button has granted nothing
// before the advert. A skipped advert must therefore take nothing back: the 4 added bones stay,
// giving 7.
TEST(FeverButtonTest, LostAdvertKeepsHairAndFeverItNeverGranted) {
    AdRunWorld w;
    w.RewardedResult("Skipped");
    ButtonParts b;
    w.hair->hair->MakeLongHair(4);
    w.fever->StartFever(false); // a full rush bar, say
    w.Seconds(0.6f);
    b.holder->SetActive(true);
    b.Click();
    w.Seconds(4);
    EXPECT_EQ(Shown(w), 3 + 4);
    EXPECT_TRUE(w.fever->IsFeverActive());
}

TEST(FeverButtonTest, NoAdvertReadyOnlyToasts) {
    AdRunWorld w;
    w.RewardedAvailable(false);
    ButtonParts b;
    b.Click();
    w.Seconds(4);
    // The whole list is compared, so a second toast fails too. The four seconds before it leave
    // time for a late grant to show.
    EXPECT_EQ(w.toasts, std::vector<std::string>{Felmora::FelUtil::TOAST_MESSAGE_AD()});
    EXPECT_TRUE(b.holder->ActiveSelf());
    EXPECT_FALSE(w.fever->IsFeverActive());
    EXPECT_EQ(Shown(w), 3);
}

TEST(FeverButtonTest, OlderButtonFreeUseAndPreviewTakenBack) {
    AdRunWorld w(Remote{{"fever_mode_has_preview", "true"}});
    w.RewardedResult("Skipped");
    PrefManager::SetLevel(2);
    SO* holder = SO::Create("Holder");
    SO* self = SO::Create("OldFever", holder->GetTransform());
    SO* badge = SO::Create("AdIcon", SO::Create("Look", self->GetTransform())->GetTransform());
    auto* button = self->AddComponent<engine::Button>();
    // The unqualified name is the older class; the current one is UI::FeverButton. None of its
    // fields is assigned here, so it has to find the badge among its children itself.
    self->AddComponent<FeverButton>();
    w.Step(1);
    EXPECT_FALSE(badge->ActiveSelf()) << "free on the start level: no advert badge";
    button->OnClick().Invoke();
    EXPECT_TRUE(w.fever->IsFeverActive());
    EXPECT_FALSE(holder->ActiveSelf());
    EXPECT_EQ(w.AnalyticsLines("fever_button"), 1);
    w.fever->CancelFever();

    // Level 3 is past the free start level and no use is stored, so the next click goes through
    // the advert.
    PrefManager::SetLevel(3);
    w.game->ActiveStatus(GameStatus::MainPanel);
    holder->SetActive(true); // enabling sets the button up again
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(button->OnClick().ListenerCount(), 1) << "every listener replaced, not added";
    // Lets the hair of the cancelled fever settle before its length is taken as the baseline.
    w.Seconds(0.8f);
    const int before = Shown(w);
    button->OnClick().Invoke();
    EXPECT_TRUE(w.fever->IsFeverActive());
    w.Seconds(5);
    EXPECT_FALSE(w.fever->IsFeverActive());
    EXPECT_EQ(Shown(w), before);
    EXPECT_TRUE(holder->ActiveSelf());
}

} // namespace
