/*
 * Exercises the shop's rules for owning, wearing, marking and drawing items against a real
 * catalogue and the stored player preferences. The catalogue is parsed from strings: built-in ones
 * at first, then remote values, which the tests follow with BuildCatalogue to bring them in.
 * ShopPrefManager looks items up in that catalogue and keeps purchases, marks, ad counts and the
 * worn item in PlayerPrefs under keys made from item ids and type names. That shared key space is
 * why some ids are refused, and the stored NextType counter carries the draw rotation from one
 * call to the next.
 */
#include "CoreDataFixture.h"

#include "game/meta/DailyMissionsPrefManager.h"
#include "game/shop/ShopPanelController.h"

#include <gmock/gmock.h>

#include <set>
#include <string>

using namespace StudioZorvik;
using coredata::CoreDataTest;
using engine::PlayerPrefs;

namespace {

// Adds a filled catalogue to the core data fixture. The base set-up runs first, and the catalogue
// is initialized on top of it.
class ShopTest : public CoreDataTest {
protected:
    void SetUp() override {
        CoreDataTest::SetUp();
        catalogue_.Initialize(nullptr, 0); // the built-in catalogue strings
    }
    // Buys whatever the catalogue lists at this moment for one kind and sub-tab. Items that a
    // later rebuild adds are not owned.
    void OwnAll(ShopType type, SubShopType sub) {
        for (const ShopItemData* item : catalogue_.GetShopItems(type, sub))
            ShopPrefManager::SetBuy(item->ItemId);
    }
    // ShopPrefManager finds this catalogue without being handed it. The last test, which has no
    // such member, shows the lookups coming back empty.
    ShopPanelController catalogue_;
};

} // namespace

TEST_F(ShopTest, FreshInstallWearsTheDefaultItems) {
    struct Case {
        ShopType type;
        const char* item;
    };
    for (const Case& c :
         {Case{ShopType::Hair, "NULL_GRADIENT"}, Case{ShopType::Player, "Player0"},
          Case{ShopType::Accessory, "HotAccessory0"}, Case{ShopType::HairStyle, "StraightHair"},
          Case{ShopType::HeadAccessory, "HotHeadAccessory0"}, Case{ShopType::HandAccessory, "HotAccessory0"}})
        EXPECT_EQ(ShopPrefManager::GetActiveItem(c.type), c.item);
    // A value outside the enum gives an empty id instead of a failure.
    EXPECT_EQ(ShopPrefManager::GetActiveItem(static_cast<ShopType>(9)), "");
    // The default items count as wearing nothing: NULL_GRADIENT is a gradient but neither hair nor
    // rainbow, and HotAccessory0 is no accessory.
    EXPECT_FALSE(ShopPrefManager::HasHair());
    EXPECT_FALSE(ShopPrefManager::HasRainbow());
    EXPECT_TRUE(ShopPrefManager::HasGradient());
    EXPECT_FALSE(ShopPrefManager::HasAccessory());

    // The selection is stored under the type's own name, here "Hair". A Rainbow_ id counts as hair
    // and as rainbow at once.
    ShopPrefManager::SetActiveItem(ShopType::Hair, "Rainbow_Jestrel");
    EXPECT_EQ(PlayerPrefs::GetString("Hair"), "Rainbow_Jestrel");
    EXPECT_TRUE(ShopPrefManager::HasHair());
    EXPECT_TRUE(ShopPrefManager::HasRainbow());
    EXPECT_FALSE(ShopPrefManager::HasGradient());

    // While this hook returns true, a fixed hair replaces the stored one in the answer, even
    // though Rainbow_Jestrel was selected just before.
    ShopPrefManager::IsDirectSalesBonusLevel = [] { return true; };
    EXPECT_EQ(ShopPrefManager::GetActiveItem(ShopType::Hair), "OmbrelHair1");
}

TEST_F(ShopTest, CatalogueFollowsTheRemoteStrings) {
    EXPECT_EQ(catalogue_.GetShopItems(ShopType::HairStyle, SubShopType::Hot).front()->ItemId, "StraightHair");
    EXPECT_EQ(ShopPrefManager::GetItemDataByName("OmbrelAccessory1"), nullptr); // switched off
    EXPECT_EQ(ShopPrefManager::RemainingItemCount(ShopType::Player), 40); // Player30 waits for its offer

    // Each entry reads id, sub-tab, order, enabled. Player7 has order 0 and so comes before
    // Player0 with order 1, although it is listed second. "Money" and "Level" are dropped as ids,
    // which leaves two items in all.
    Remote("shop_player_items", "Player0,Hot,1,True;Player7,Hot,0,True;Money,Hot,2,True;Level,Trendy,0,True");
    catalogue_.BuildCatalogue();
    const auto hot = catalogue_.GetShopItems(ShopType::Player, SubShopType::Hot);
    ASSERT_EQ(hot.size(), 2u); // "Money" refused as an id
    EXPECT_EQ(hot[0]->ItemId, "Player7");
    EXPECT_EQ(ShopPrefManager::RemainingItemCount(ShopType::Player), 2);
    EXPECT_EQ(ShopPrefManager::RemainingItemCount(ShopType::HandAccessory),
              0); // the legacy shop has no hand tab
    // Only the flag changes here; the hand items appear once the catalogue has been rebuilt.
    Remote("new_shop_active", "true");
    catalogue_.BuildCatalogue();
    EXPECT_EQ(ShopPrefManager::RemainingItemCount(ShopType::HandAccessory), 27); // built in, one switched off
}

TEST_F(ShopTest, ItemIdsThatWouldOverwriteOtherKeysAreRefused) {
    struct Case {
        const char* id;
        bool allowed;
    };
    // Refused ids are mostly names of other stored values, or look like keys derived from an item,
    // such as Player30Marked. The last rows cover characters that do not belong in an id; a
    // semicolon, for one, separates catalogue entries.
    for (const Case& c :
         {Case{"Player38", true}, Case{"Rainbow_GreenToBlue", true}, Case{"Money", false},
          Case{"Level", false}, Case{"Key", false}, Case{"HighScore", false}, Case{"Hair", false},
          Case{"HandAccessory", false}, Case{"NextType", false}, Case{"ActiveTheme", false},
          Case{"lb_name_changed", false}, Case{"DailyMissionDayRewardKey", false}, Case{"AD_Player30", false},
          Case{"Player30Marked", false}, Case{"BonusLevelUnlocked2", false}, Case{"", false},
          Case{"Player 1", false}, Case{"../x", false}, Case{"Bag;1", false}}) {
        // Set again for each id, so a write that lands on one of these keys shows up in that id's
        // own row.
        PlayerPrefs::SetInt("Money", 5000);
        PlayerPrefs::SetInt("Level", 12);
        ShopPrefManager::SetBuy(c.id);
        ShopPrefManager::IncrementAdCount(c.id);
        ShopPrefManager::SetMarked(c.id);
        // Selecting a refused id has to be dropped too, so the check below expects some other id
        // as the active one.
        ShopPrefManager::SetActiveItem(ShopType::Player, c.id);
        EXPECT_EQ(ShopPrefManager::IsItemIdAllowed(c.id), c.allowed) << c.id;
        EXPECT_EQ(ShopPrefManager::GetIsBuy(c.id), c.allowed) << c.id;
        EXPECT_EQ(PrefManager::GetMoney(), 5000) << c.id;
        EXPECT_EQ(PrefManager::GetLevel(), 12) << c.id;
        if (!c.allowed) {
            EXPECT_NE(ShopPrefManager::GetActiveItem(ShopType::Player), c.id) << c.id;
        }
    }
    // Player38 went through the loop once, hence one ad. Its mark is stored under the id plus
    // "Marked", the pattern that makes Player30Marked unusable as an id.
    EXPECT_EQ(ShopPrefManager::GetAdCount("Player38"), 1);
    EXPECT_TRUE(ShopPrefManager::GetIsMarked("Player38"));
    EXPECT_EQ(PlayerPrefs::GetInt("Player38Marked"), 1);
}

TEST_F(ShopTest, TypeRotationGoesHairAccessoryPlayer) {
    EXPECT_EQ(ShopPrefManager::GetNextShopType(), ShopType::Hair);
    EXPECT_EQ(ShopPrefManager::GetNextShopType(), ShopType::Accessory);
    EXPECT_EQ(ShopPrefManager::GetNextShopType(), ShopType::Player);
    // The counter is stored without wrapping: after three calls it holds 3, and the remainder by
    // three kinds leads back to Hair.
    EXPECT_EQ(PlayerPrefs::GetInt("NextType"), 3);
    EXPECT_EQ(ShopPrefManager::GetNextShopType(), ShopType::Hair);
    // In C++ -4 % 3 is -1, which is no valid index. Wrapped upwards it becomes 2, the third kind,
    // Player.
    PlayerPrefs::SetInt("NextType", -4);
    EXPECT_EQ(ShopPrefManager::GetNextShopType(), ShopType::Player); // never out of range
}

// Looks through all captured lines, whatever their channel, for the text logged on a wrong key.
bool LoggedWrongKey(const engine::LogCapture& log) {
    for (const engine::LogLine& line : log.All())
        if (line.text.find("Wrong Data Key") != std::string::npos) return true;
    return false;
}

TEST_F(ShopTest, RandomProductSkipsOwnedItemsAndEndsWhenNoneIsLeft) {
    // Every draw walks the kinds of the rotation, also those whose sub-tab holds nothing: none of
    // that is a wrong key.
    engine::LogCapture log;
    // The results are ignored, as a sub-tab may have nothing to give; only the log matters here.
    for (SubShopType sub : {SubShopType::Hot, SubShopType::Trendy, SubShopType::Star, SubShopType::Exclusive})
        ShopPrefManager::GetRandomProduct(sub);
    EXPECT_FALSE(LoggedWrongKey(log));
    // Draws are random, so one result proves little. Nothing is bought inside the loop, so an item
    // has to be found every time.
    for (int i = 0; i < 20; ++i) {
        const ShopItemData* item = ShopPrefManager::GetRandomProduct(SubShopType::Trendy);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->SubShopType, SubShopType::Trendy);
        EXPECT_FALSE(ShopPrefManager::GetIsBuy(item->ItemId));
    }

    // Only the day's reward and owned items are left among hair and skins: accessories come next.
    OwnAll(ShopType::Hair, SubShopType::Trendy);
    OwnAll(ShopType::Player, SubShopType::Trendy);
    // Bag2 is not owned at this point, yet the draws below must leave it out because it is set as
    // the day's reward.
    DailyMissions::DailyMissionsPrefManager::SetDayReward("Bag2", false, false);
    for (int i = 0; i < 10; ++i) {
        const ShopItemData* item = ShopPrefManager::GetRandomProduct(SubShopType::Trendy);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->ShopType, ShopType::Accessory);
        EXPECT_NE(item->ItemId, "Bag2");
    }

    // Every Trendy item of the rotation owned: nothing, one draw, even while hair styles remain.
    OwnAll(ShopType::Accessory, SubShopType::Trendy);
    const int before = PlayerPrefs::GetInt("NextType");
    EXPECT_EQ(ShopPrefManager::GetRandomProduct(SubShopType::Trendy), nullptr);
    // A draw that finds nothing moves the rotation on by one, not by the number of kinds it looked
    // through.
    EXPECT_EQ(PlayerPrefs::GetInt("NextType"), before + 1);

    // With the newer shop the accessory list stays empty; the draw still ends.
    Remote("new_shop_active", "true");
    // BraidHair is unowned and Trendy, but hair styles are not part of the rotation, so the draw
    // still gives null.
    Remote("shop_hair_style_items", "BraidHair,Trendy,0,True");
    catalogue_.BuildCatalogue();
    EXPECT_EQ(ShopPrefManager::GetRandomProduct(SubShopType::Trendy), nullptr);
    EXPECT_FALSE(LoggedWrongKey(log));
}

TEST_F(ShopTest, LaneItemsPreferUnmarkedItemsAndCompareExclusionsExactly) {
    const ShopItemData* item = nullptr;
    EXPECT_FALSE(
        ShopPrefManager::GetRandomItemByTypeAndSubType(item, ShopType::Player, SubShopType::Exclusive));
    EXPECT_EQ(item, nullptr);
    // A lookup that finds nothing must also store nothing: neither a mark nor a rotation step.
    EXPECT_TRUE(PlayerPrefs::Store().Keys().empty());

    Remote("shop_hair_style_items", "BraidHair,Hot,0,True;WavyHair,Hot,1,True;CurlyHair,Hot,2,True");
    catalogue_.BuildCatalogue();
    // CurlyHair is out because it is owned, and BraidHair is marked, which leaves WavyHair as the
    // single unmarked choice.
    ShopPrefManager::SetBuy("CurlyHair");
    ShopPrefManager::SetMarked("BraidHair");
    for (int i = 0; i < 5; ++i) {
        // Picking an item marks it. Without this reset the second round would find both remaining
        // items marked, and BraidHair could come up as well.
        PlayerPrefs::DeleteKey("WavyHairMarked");
        ASSERT_TRUE(
            ShopPrefManager::GetRandomItemByTypeAndSubType(item, ShopType::HairStyle, SubShopType::Hot));
        EXPECT_EQ(item->ItemId, "WavyHair");
        EXPECT_TRUE(ShopPrefManager::GetIsMarked("WavyHair"));
    }
    std::set<std::string> seen;
    // Both unowned items are marked by now, so the choice falls back to marked ones. If both are
    // equally likely, 40 draws miss one of them with a chance of about 2 in 10^12.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(
            ShopPrefManager::GetRandomItemByTypeAndSubType(item, ShopType::HairStyle, SubShopType::Hot));
        seen.insert(item->ItemId);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"BraidHair", "WavyHair"}));

    // Ids that differ only in case exclude nothing, while the exact ones rule out both unowned
    // items. CurlyHair is owned, so the second lookup has nothing left.
    const std::vector<std::string> lowerCase{"wavyhair", "braidhair"};
    const std::vector<std::string> exact{"WavyHair", "BraidHair"};
    EXPECT_TRUE(ShopPrefManager::GetRandomItemByTypeAndSubType(item, ShopType::HairStyle, SubShopType::Hot,
                                                               &lowerCase));
    EXPECT_FALSE(
        ShopPrefManager::GetRandomItemByTypeAndSubType(item, ShopType::HairStyle, SubShopType::Hot, &exact));
}

TEST_F(ShopTest, CountsAndOpenAll) {
    EXPECT_EQ(ShopPrefManager::RemainingRandomUnlockItemCount(), 6 + 6 + 6);
    ShopPrefManager::SetBuy("Player0");
    ShopPrefManager::SetBuy("Player6");
    EXPECT_EQ(ShopPrefManager::PurchasedItemCount(ShopType::Player), 2);
    // Two purchases lower the count by just one, from 18 to 17: one of the two items is not among
    // those a random unlock can give.
    EXPECT_EQ(ShopPrefManager::RemainingRandomUnlockItemCount(), 17);
    const auto owned = ShopPrefManager::GetAllPurchasedItemsByType(ShopType::Player);
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(owned[0]->ItemId, "Player0"); // Hot before Star
    EXPECT_TRUE(ShopPrefManager::GetAllPurchasedItemsByType(static_cast<ShopType>(7)).empty());

    Remote("daily_mission_active_v2", "true");
    // With daily missions on, OpenAllProducts leaves the day's reward unbought, so exactly one
    // player item remains.
    DailyMissions::DailyMissionsPrefManager::SetDayReward("Player7", false, false);
    ShopPrefManager::OpenAllProducts();
    EXPECT_EQ(ShopPrefManager::RemainingItemCount(ShopType::Player), 1);
    EXPECT_FALSE(ShopPrefManager::GetIsBuy("Player7"));
    EXPECT_EQ(ShopPrefManager::RemainingItemCount(ShopType::HairStyle), 0);
    EXPECT_EQ(ShopPrefManager::RemainingItemCount(ShopType::HeadAccessory), 0); // not in the legacy catalogue

    // These counts match the four sub-tabs and six kinds used in this test file, and change with
    // any enumerator added.
    EXPECT_EQ(ShopPrefManager::GetEnumEntries<SubShopType>(), 4);
    EXPECT_EQ(ShopPrefManager::GetEnumEntries<ShopType>(), 6);
}

// Uses the base fixture directly, so no catalogue exists: lookups answer null, false or zero
// instead of failing.
TEST_F(CoreDataTest, ShopLookupsWithoutACatalogueGiveNone) {
    EXPECT_EQ(ShopPrefManager::GetShopItem("Player0"), nullptr);
    EXPECT_EQ(ShopPrefManager::GetRandomProduct(SubShopType::Trendy), nullptr);
    const ShopItemData* item = nullptr;
    EXPECT_FALSE(ShopPrefManager::GetRandomItemByTypeAndSubType(item, ShopType::Player, SubShopType::Hot));
    EXPECT_EQ(ShopPrefManager::RemainingRandomUnlockItemCount(), 0);
}
