// The catalogue: the six item lists filtered and ordered by their remote strings, the lookups and
// their warnings, the limited-time offer's gate and the recent hair colours.

#include "ShopFixture.h"

#include "game/core/DataUtility.h"
#include "game/shop/LastUnlockedHairColors.h"

#include "engine/core/Random.h"

using namespace StudioZorvik;
using shoptest::Logged;

namespace {

// Copies the ids in list order, so comparing the results checks the sorting as well as the
// content.
std::vector<std::string> Ids(const std::vector<const ShopItemData*>& items) {
    std::vector<std::string> out;
    for (const ShopItemData* i : items)
        out.push_back(i->ItemId);
    return out;
}

class CatalogueTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        Boot();
    }
};

// For each list the whole size is checked but only its opening ids are compared, so a changed
// order further down would not show here.
TEST_F(CatalogueTest, DefaultStringsGiveEveryListKeyInOrder) {
    struct Case {
        ShopType type;
        SubShopType sub;
        std::size_t count;
        std::vector<std::string> first;
    };
    const Case cases[] = {
        {ShopType::Hair,
         SubShopType::Hot,
         6,
         {"HotHair0", "HotHair1", "HotHair2", "HotHair3", "Rainbow_GreenToBlue"}},
        {ShopType::Hair, SubShopType::Trendy, 7, {"TrendyHair0", "HotHair5", "TrendyHair2"}},
        {ShopType::Hair, SubShopType::Star, 12, {"Rainbow_Jestrel", "TrendyHair1"}}, // OmbrelHair1 is off
        {ShopType::Hair, SubShopType::Exclusive, 8, {"Rainbow_HalloweenHair1", "ExclusiveHair_Halloween2"}},
        {ShopType::HairStyle, SubShopType::Hot, 6, {"StraightHair", "BraidHair", "WavyHair", "CurlyHair"}},
        {ShopType::Player,
         SubShopType::Hot,
         6,
         {"Player0", "Player1", "Player2", "Player3", "Player14", "Player5"}},
        {ShopType::Player, SubShopType::Star, 9, {"Player6", "Player11", "Player4"}}, // Player30 waits
        {ShopType::Player, SubShopType::Exclusive, 19, {"Player20", "Player21"}},
        {ShopType::Accessory, SubShopType::Hot, 6, {"HotAccessory0", "HotAccessory1"}},
        {ShopType::Accessory, SubShopType::Exclusive, 30, {"ExclusiveAccessory1", "ExclusiveAccessory2"}},
    };
    for (const Case& c : cases) {
        const auto ids = Ids(controller().GetShopItems(c.type, c.sub));
        EXPECT_EQ(ids.size(), c.count) << ShopPanelController::ListKey(c.type, c.sub);
        // The second bound ends the loop at the shorter list, so a list that is too short fails on
        // its size instead of being read past its end.
        for (std::size_t i = 0; i < c.first.size() && i < ids.size(); ++i)
            EXPECT_EQ(ids[i], c.first[i]) << ShopPanelController::ListKey(c.type, c.sub) << " #" << i;
    }
    // The key is the kind's name followed directly by the sub-tab's name.
    EXPECT_EQ(ShopPanelController::ListKey(ShopType::HandAccessory, SubShopType::Star), "HandAccessoryStar");
    // The records carry their place: the page of an item is its order over six.
    const ShopItemData* item = controller().GetShopItemData("ExclusiveAccessory27");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Order, 8);
    // Integer division: 8 / 6 is 1, the second page when counting from zero.
    EXPECT_EQ(item->Order / 6, 1);
}

TEST_F(CatalogueTest, MissingKeysAndNamesAreAnsweredWithTheirWarnings) {
    engine::LogCapture log;
    // The default layout does not load the head accessories, so this key is unknown and the answer
    // is an empty list plus a warning.
    EXPECT_TRUE(controller().GetShopItems(ShopType::HeadAccessory, SubShopType::Hot).empty());
    EXPECT_TRUE(Logged(log, "ERROR! Wrong Data Key, Please check data key. Current Key : HeadAccessoryHot"));
    // A kind the layout sells whose sub-tab simply holds nothing is no wrong key.
    for (SubShopType sub : {SubShopType::Trendy, SubShopType::Star, SubShopType::Exclusive})
        EXPECT_TRUE(controller().GetShopItems(ShopType::HairStyle, sub).empty());
    EXPECT_FALSE(Logged(log, "Current Key : HairStyle")) << "empty hair-style sub-tabs are asked for quietly";
    EXPECT_EQ(controller().GetShopItemData("NoSuchItem"), nullptr);
    EXPECT_TRUE(Logged(log, "ERROR! Wrong Item Name, Please check data key. Current Item Name : NoSuchItem"));

    // The new layout loads the hand and head lists instead of the legacy accessories.
    Remote("new_shop_active", "true");
    // The layout switch takes effect when the catalogue is built, so changing the remote value
    // alone would not swap the lists.
    controller().BuildCatalogue();
    EXPECT_EQ(controller().GetShopItems(ShopType::HeadAccessory, SubShopType::Hot).size(), 5u);
    EXPECT_TRUE(controller().GetShopItems(ShopType::Accessory, SubShopType::Hot).empty());
    // The words before the key matter: they keep the earlier HeadAccessoryHot warning, which also
    // ends in AccessoryHot, from matching.
    EXPECT_TRUE(Logged(log, "Current Key : AccessoryHot"));
}

TEST_F(CatalogueTest, LimitedTimeSkinOnlyWhileItsOfferRunsOrOnceOwned) {
    // Looks the skin up afresh on each call, because every rebuild decides again whether it is
    // listed.
    auto hasMummy = [&] { return controller().GetShopItemData("Player30") != nullptr; };
    EXPECT_FALSE(hasMummy());
    Remote("mummy_offer_active", "true");
    // The flag is static and the catalogue is rebuilt after each change to it. The last line of
    // the test puts it back to false for the tests that follow.
    DataUtility::IsMummyOfferTimeEnded = false;
    controller().BuildCatalogue();
    EXPECT_TRUE(hasMummy());
    DataUtility::IsMummyOfferTimeEnded = true;
    controller().BuildCatalogue();
    EXPECT_FALSE(hasMummy()) << "the offer's time is over";
    // Ownership outweighs the ended offer, so a player who bought the skin keeps it in the shop.
    ShopPrefManager::SetBuy("Player30");
    controller().BuildCatalogue();
    EXPECT_TRUE(hasMummy()) << "owned";
    DataUtility::IsMummyOfferTimeEnded = false;
}

TEST_F(CatalogueTest, RemoteStringsReorderSwitchOffAndSkipBadEntries) {
    // Bought before the rebuild, because ownership decides whether an entry marked False stays.
    ShopPrefManager::SetBuy("Player2");
    engine::LogCapture log;
    ZorvikLogger::ActivateDevelopmentLogs(true);
    Remote("shop_player_items",
           "Player3,Hot,0,True;Player0,Hot,1,true;Player1,Hot,1,TRUE;"   // equal orders keep list order
           "Player2,Hot,5,False;Player4,Hot,6,False;"                    // owned stays, unowned goes
           "Player5,Warm,2,True;Player6,Hot,x,True;Player7,Hot,3,maybe;" // bad fields skip the entry
           "Player8,Hot;Nobody,Hot,4,True;Player9,Star,0,True");         // short record; not in a list
    controller().BuildCatalogue();
    ZorvikLogger::ActivateDevelopmentLogs(false);
    // Player3 has order 0, Player0 and Player1 share order 1, and Player2 follows with 5 because
    // it is owned. Player4 is also marked False, but nobody owns it, so it is gone.
    EXPECT_EQ(Ids(controller().GetShopItems(ShopType::Player, SubShopType::Hot)),
              (std::vector<std::string>{"Player3", "Player0", "Player1", "Player2"}));
    EXPECT_EQ(Ids(controller().GetShopItems(ShopType::Player, SubShopType::Star)),
              (std::vector<std::string>{"Player9"}));
    // Each skipped entry is quoted in the log, so a mistake in the remote string can be found.
    for (const char* bad :
         {"Player5,Warm,2,True", "Player6,Hot,x,True", "Player7,Hot,3,maybe", "Player8,Hot"})
        EXPECT_TRUE(Logged(log, bad)) << bad;
    EXPECT_EQ(controller().GetShopItemData("Player5"), nullptr) << "no fallback into Hot for a wrong name";
}

TEST_F(CatalogueTest, RecentHairColoursAreSeededFromOwnedColours) {
    auto own = [](std::initializer_list<const char*> ids) {
        for (const char* id : ids)
            ShopPrefManager::SetBuy(id);
    };
    own({"HotHair1", "TrendyHair0", "HotHair2"});
    ShopPrefManager::SetActiveItem(ShopType::Hair, "HotHair1");
    ShopPanelController::SeedLastUnlockedHairColors();
    // The worn colour goes last, where wearing a colour would put it too. HotHair2 stands before
    // TrendyHair0 although it was bought after it, so the order of purchase does not count.
    EXPECT_EQ(LastUnlockedHairColors::Load(),
              (std::vector<std::string>{"HotHair2", "TrendyHair0", "HotHair1"}));

    // Seven colours are owned now, so six are left beside the worn one and four of them have to be
    // drawn.
    own({"HotHair0", "HotHair3", "TrendyHair2", "Rainbow_Brisquel"});
    // A fixed seed makes the draw repeatable; the checks below hold for whichever four are drawn.
    engine::Random::InitState(3);
    ShopPanelController::SeedLastUnlockedHairColors();
    const auto list = LastUnlockedHairColors::Load();
    ASSERT_EQ(list.size(), 5u) << "four random others and the worn one";
    EXPECT_EQ(list.back(), "HotHair1");
    // A set drops duplicates, so a size of 5 shows that no colour was drawn twice.
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), 5u);
}

TEST(LastUnlockedHairColorsTest, UnlockingAndWearingKeepTheLastFive) {
    // The lists are kept in the preferences, which need a running engine, and this test has no
    // fixture to provide one.
    engine::Engine eng;
    struct Case {
        std::vector<std::string> before;
        bool unlock;
        std::string id;
        std::vector<std::string> after;
    };
    const std::vector<std::string> five = {"h1", "h2", "h3", "h4", "h5"};
    // Wearing h4 moves it to the end without losing any other, while h6 is new and pushes out h1,
    // the oldest. Wearing the last one changes nothing, a short list simply grows, and wearing a
    // colour while the list is empty does not start one.
    const Case cases[] = {
        {five, false, "h4", {"h1", "h2", "h3", "h5", "h4"}},
        {five, false, "h6", {"h2", "h3", "h4", "h5", "h6"}},
        {five, true, "h6", {"h2", "h3", "h4", "h5", "h6"}},
        {five, false, "h5", five},
        {{"h1", "h2"}, true, "h3", {"h1", "h2", "h3"}},
        {{}, false, "h1", {}},
    };
    for (const Case& c : cases) {
        LastUnlockedHairColors::Store(c.before);
        if (c.unlock)
            LastUnlockedHairColors::AddUnlocked(c.id);
        else
            LastUnlockedHairColors::MoveSelectedToLast(c.id);
        EXPECT_EQ(LastUnlockedHairColors::Load(), c.after) << c.id;
    }
    // Stored text that cannot be parsed reads as an empty list instead of failing.
    PrefManager::SetLastUnlocked5HairColor("not json");
    EXPECT_TRUE(LastUnlockedHairColors::Load().empty());
}

} // namespace
