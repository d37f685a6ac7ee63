// The Hair / Accessory / Player rotation of the shop's random draws on a fresh install: the menu and
// the gift bar only ask whether an item is left, so the first draws the player sees start at Hair.

#include "BootFixture.h"

#include "game/core/ShopPrefManager.h"
#include "game/core/records/ShopItemData.h"
#include "game/scene/flow/RewardManager.h"
#include "game/ui/UIManager.h"

#include "engine/store/PlayerPrefs.h"

#include <string>
#include <vector>

using namespace StudioZorvik;

namespace {

class NextShopTypeTest : public coretest::BootedGame {};

TEST_F(NextShopTypeTest, NothingDrawsBeforeTheFirstGiftAndTheFirstThreeGiftsAreHairAccessoryPlayer) {
    Boot();
    StepSeconds(2.0f); // the menu with its gift bar, idle
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("NextType"));
    EXPECT_TRUE(ShopPrefManager::HasRandomProduct(SubShopType::Trendy));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("NextType")) << "asking draws nothing";

    std::vector<std::string> granted;
    UIManager::Instance()->OnCharacterShowroomPopupPanelSetItem.Add(
        {[&](std::string name, bool) { granted.push_back(std::move(name)); }, "granted"});
    std::vector<ShopType> types;
    for (int i = 0; i < 3; ++i) {
        RewardManager::GiveReward(nullptr, "giftbox_1", [] {});
        ASSERT_EQ(granted.size(), static_cast<std::size_t>(i + 1));
        const ShopItemData* item = ShopPrefManager::GetItemDataByName(granted.back());
        ASSERT_NE(item, nullptr) << granted.back();
        types.push_back(item->ShopType);
    }
    EXPECT_EQ(types, (std::vector<ShopType>{ShopType::Hair, ShopType::Accessory, ShopType::Player}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("NextType"), 3);
}

} // namespace
