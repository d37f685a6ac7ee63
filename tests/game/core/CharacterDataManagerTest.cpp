/*
 * Checks the table that says where each shop accessory is worn: lookup by name, agreement with the
 * shop's item lists, the JSON round trip, and the writing of captured records. The fixture points
 * the user data folder at a temporary one, so WriteJson's output lands there and can be read back.
 * Lookups need Initialize first, while the capture test works through ReadJson and WriteJson
 * without it.
 */
#include "game/core/CharacterDataManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/framework/JsonHelper.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

using namespace StudioZorvik;

namespace {

// Only the name and x vary between records. The bone and animation group are set explicitly so
// that the round trip has enum values to compare.
CharacterData Record(const std::string& name, float x = 0) {
    CharacterData d;
    d.objectName = name;
    d.objectLocalPos = {x, 1, 2};
    d.accessoryParentType = AccessoryParentType::Head;
    d.handAccessoryAnimGroup = HandAccessoryAnimGroup::Group2;
    return d;
}

// Names are returned in file order with repeats kept, so a comparison also reveals a record
// written twice or in the wrong place.
std::vector<std::string> NamesIn(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> names;
    for (const CharacterData& d : JsonHelper::FromJson<CharacterData>(text.str()))
        names.push_back(d.objectName);
    return names;
}

/// The item ids of one of the shop's item lists, without the "nothing worn" entries.
std::vector<std::string> CatalogueIds(const std::string& list) {
    std::vector<std::string> ids;
    const std::optional<std::string> text = engine::Resources::LoadText("Shop/" + list);
    if (!text) return ids;
    // Exceptions are switched off, so malformed text yields a discarded value. That is not an
    // object, and the next line turns it into an empty list, which the callers assert against.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("ShopItemDatas")) return ids;
    for (const nlohmann::json& item : j["ShopItemDatas"]) {
        const std::string id = item.value("ItemId", std::string());
        if (id != ShopPrefManager::NULL_ACCESSORY && id != ShopPrefManager::NULL_HEAD_ACCESSORY)
            ids.push_back(id);
    }
    return ids;
}

class CharacterDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        // Starts from a copy of the current facts, so only the user data folder changes and
        // everything else about the platform stays as it was.
        engine::PlatformFacts f = engine::Platform::Facts();
        f.userDataFolder = folder.Path();
        facts = std::make_unique<engine::ScopedPlatformFacts>(f);
    }
    testsupport::TempFolder folder;
    // Members are destroyed in reverse order, so the table goes first, then this override, and the
    // temporary folder last. Declared before the folder, the override would still point at it
    // after its removal.
    std::unique_ptr<engine::ScopedPlatformFacts> facts;
    CharacterDataManager table;
};

TEST_F(CharacterDataManagerTest, LoadsTheShippedRecordsAndFindsByName) {
    EXPECT_EQ(table.GetCharacterData("HotAccessory1"), nullptr); // nothing loaded yet
    table.Initialize();
    const CharacterData* d = table.GetCharacterData("HotHandAccessory1");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->accessoryParentType, AccessoryParentType::Hand);
    EXPECT_EQ(d->handAccessoryAnimGroup, HandAccessoryAnimGroup::Group1);
    EXPECT_FLOAT_EQ(d->newShopAccessoryPosition.objectLocalRot.y, 90.0f);
    EXPECT_EQ(table.GetCharacterData("hotaccessory1"), nullptr); // exact names only
}

TEST_F(CharacterDataManagerTest, EveryAccessoryOfTheCatalogueIsPlacedOnTheBoneOfItsKind) {
    table.Initialize();
    const std::vector<std::string> hand = CatalogueIds("HandAccessoryItems");
    // This set decides which bone is expected: an id found in it belongs on the hand, any other on
    // the head. It's asserted not to be empty, since otherwise every item would be expected on the
    // head.
    const std::set<std::string> held(hand.begin(), hand.end());
    ASSERT_FALSE(held.empty());
    std::size_t checked = 0;
    for (const char* list : {"AccessoryItems", "HandAccessoryItems", "HeadAccessoryItems"}) {
        const std::vector<std::string> ids = CatalogueIds(list);
        EXPECT_FALSE(ids.empty()) << list;
        for (const std::string& id : ids) {
            const CharacterData* d = table.GetCharacterData(id);
            ASSERT_NE(d, nullptr) << id << " of " << list << " has nowhere to be worn";
            EXPECT_EQ(d->accessoryParentType,
                      held.count(id) ? AccessoryParentType::Hand : AccessoryParentType::Head)
                << id;
            EXPECT_GT(d->objectLocalScale.x, 0.5f) << id << " is worn too small to see";
            if (d->accessoryParentType == AccessoryParentType::Head) {
                EXPECT_GT(d->objectLocalPos.y, 0.2f) << id << " sits inside the head";
            }
            ++checked;
        }
    }
    // Keeps the loops from passing on shortened lists. The count covers all three lists together,
    // and an id that appears in two of them counts twice.
    EXPECT_GE(checked, 51u);
}

TEST_F(CharacterDataManagerTest, RecordsSurviveTheirJsonForm) {
    CharacterData d = Record("X", 3.5f);
    std::vector<CharacterData> back =
        JsonHelper::FromJson<CharacterData>(JsonHelper::ToJson<CharacterData>({d}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].objectName, "X");
    EXPECT_FLOAT_EQ(back[0].objectLocalPos.x, 3.5f);
    EXPECT_EQ(back[0].accessoryParentType, AccessoryParentType::Head);
    EXPECT_EQ(back[0].handAccessoryAnimGroup, HandAccessoryAnimGroup::Group2);
}

TEST_F(CharacterDataManagerTest, CaptureAppendsOnlyNewNamesToTheShippedOnes) {
    const std::string file = folder.File("CharacterData.json");
    table.WriteJson(std::vector<CharacterData>{Record("First")});
    EXPECT_EQ(NamesIn(file), (std::vector<std::string>{"First"})); // no file yet: the list as given

    // A file exists now, so the write takes the other path. The expected content is ReadJson's
    // names followed by New; First is not among the names added, because the file is rebuilt from
    // the shipped records and not extended from its earlier content.
    table.WriteJson(std::vector<CharacterData>{Record("HotAccessory1"), Record("New")});
    std::vector<std::string> shipped;
    for (const CharacterData& d : table.ReadJson())
        shipped.push_back(d.objectName);
    ASSERT_FALSE(shipped.empty());
    shipped.push_back("New"); // a name already shipped is not written twice
    EXPECT_EQ(NamesIn(file), shipped);

    // Plants a file with no records as a marker. If WriteJson rewrote it, the shipped names would
    // appear in the list read below.
    folder.Write("CharacterData.json", "{\"name\":[]}");
    table.WriteJson(std::vector<CharacterData>{Record("HotHandAccessory1")});
    EXPECT_TRUE(NamesIn(file).empty()); // nothing new: the file stays as it was
}

} // namespace
