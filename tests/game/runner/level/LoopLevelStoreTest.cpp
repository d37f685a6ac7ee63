// The loop-level store's two files.

#include "LevelTestSupport.h"

#include "game/runner/level/DataManager.h"

#include "engine/store/PlayerPrefs.h"

#include <fstream>

namespace leveltest {
namespace {

using Felmora::Managers::DataManager;
using Felmora::Managers::LoopLevelInfo;
using Felmora::Managers::LoopLevelType;

// Runs the loop-level store against a data folder under the test's root, with the remote order set
// to 43-45-48 before any store call. Init builds the usable list from that order minus the used
// ids, WriteJson merges into the used list, and SaveLastPlayed and ResetLoopLevels put levels
// back.
class LoopLevelStoreTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        store.folder = (root_ / "data").string();
        Remote("level_funnel_v3", "43-45-48");
    }
    DataManager store;
};

TEST_F(LoopLevelStoreTest, InitWithoutFilesWritesTheWholeOrderAsUsable) {
    store.Init();
    EXPECT_EQ(store.usableLevelIndexes, (std::vector<LoopLevelInfo>{{43}, {45}, {48}}));
    EXPECT_TRUE(store.usedLevelIndexes.empty());
    EXPECT_FALSE(std::filesystem::exists(root_ / "data" / "LoadedLoopLevels.txt"));
    std::ifstream in(root_ / "data" / "LoadableLoopLevels.txt");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\"loopLevelIndex\": 45"), std::string::npos) << text;
}

TEST_F(LoopLevelStoreTest, UsedEntriesMergeAndLeaveTheUsableListAtTheNextInit) {
    store.Init();
    // The writes overlap on 43, so the merge yields 45, 43, 48. With all three ids used, the next
    // Init has nothing left to offer.
    store.WriteJson({{45}, {43}}, LoopLevelType::Used);
    store.WriteJson({{43}, {48}}, LoopLevelType::Used);
    EXPECT_EQ(store.usedLevelIndexes, (std::vector<LoopLevelInfo>{{45}, {43}, {48}}))
        << "file order, then new ids";
    store.Init();
    EXPECT_TRUE(store.usableLevelIndexes.empty());
    // The usable list is empty here, so its 45 can only come from this call.
    store.SaveLastPlayed(45);
    EXPECT_EQ(store.usableLevelIndexes, std::vector<LoopLevelInfo>{{45}});
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LastLoopFailed", 0), 45);
    store.ResetLoopLevels();
    EXPECT_EQ(store.usableLevelIndexes.size(), 3u);
    EXPECT_TRUE(store.usedLevelIndexes.empty());
}

} // namespace
} // namespace leveltest
