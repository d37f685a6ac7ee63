#include "game/core/CharacterDataManager.h"
#include "game/framework/JsonHelper.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace StudioZorvik;

namespace {

CharacterData Record(const std::string& name, float x = 0) {
    CharacterData d;
    d.objectName = name;
    d.objectLocalPos = {x, 1, 2};
    d.accessoryParentType = AccessoryParentType::Head;
    d.handAccessoryAnimGroup = HandAccessoryAnimGroup::Group2;
    return d;
}

std::vector<std::string> NamesIn(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> names;
    for (const CharacterData& d : JsonHelper::FromJson<CharacterData>(text.str()))
        names.push_back(d.objectName);
    return names;
}

class CharacterDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        engine::PlatformFacts f = engine::Platform::Facts();
        f.userDataFolder = folder.Path();
        facts = std::make_unique<engine::ScopedPlatformFacts>(f);
    }
    testsupport::TempFolder folder;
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

    table.WriteJson(std::vector<CharacterData>{Record("HotAccessory1"), Record("New")});
    EXPECT_EQ(NamesIn(file), (std::vector<std::string>{"HotAccessory1", "HotHandAccessory1", "New"}));

    folder.Write("CharacterData.json", "{\"name\":[]}");
    table.WriteJson(std::vector<CharacterData>{Record("HotHandAccessory1")});
    EXPECT_TRUE(NamesIn(file).empty()); // nothing new: the file stays as it was
}

} // namespace
