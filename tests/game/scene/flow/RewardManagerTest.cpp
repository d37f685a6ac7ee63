/*
 * Reward tokens such as "diamond_500" go into RewardManager::GiveReward, and the tests check what
 * comes out: UI events, log lines and PrefManager balances. The fixture subscribes to the UI
 * manager's events and turns them into lines of text, and the close callback passed by Give writes
 * to the same list. Comparing that one list therefore checks which grant ran, its arguments and
 * whether the panel closed before or after it. The season pass event is static and lives outside
 * the fixture, so its test also counts the subscribers.
 */
#include "game/core/CoreDataFixture.h"

#include "game/scene/flow/RewardManager.h"
#include "game/shop/ShopPanelController.h"

#include "engine/tween/TweenManager.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace StudioZorvik;
using coredata::CoreDataTest;
using ::testing::ElementsAre;

namespace {

// The UI manager's reward events written into a journal; the claim button sits at (10, 20, 0).
class RewardTest : public CoreDataTest {
protected:
    void SetUp() override {
        CoreDataTest::SetUp();
        ui_ = MakeUIManager();
        button_ = engine::SceneObject::Create("ClaimButton")->GetTransform();
        button_->SetPosition({10, 20, 0});
        catalogue_.Initialize(ui_, 0);
        // Handlers take their own copy of this lambda because they run long after SetUp has
        // returned. The copies still write to the fixture's single journal through the captured
        // this.
        auto note = [this](std::string line) { journal_.push_back(std::move(line)); };
        ui_->OnMoneyParticleFlyJustMoneyFly += ZorvikHandler<engine::Vector3, int>(
            [note](engine::Vector3 at, int n) { note(fmt::format("money {} at {},{}", n, at.x, at.y)); },
            "Money");
        ui_->OnCharacterShowroomPopupPanelSetItem += ZorvikHandler<std::string, bool>(
            [note](std::string id, bool prize) { note("showroom " + id + (prize ? " prize" : "")); },
            "Showroom");
        ui_->OnCharacterShowroomPopupPanelGiftBoxOpened +=
            ZorvikHandler<>([note] { note("giftbox"); }, "Gift");
        ui_->OnChestKeyUIIncrementKeyCount +=
            ZorvikHandler<int>([note](int n) { note("keys " + std::to_string(n)); }, "Keys");
        // The three icon events share one signature, so one factory serves them. The name leads
        // the line, which tells a fever flight from a saveyourhair flight with the same count.
        auto icons = [note](const char* what) {
            return ZorvikHandler<engine::Vector3, float, float, int>(
                [note, what](engine::Vector3 at, float size, float time, int n) {
                    note(fmt::format("{} {} size {} time {} at {},{}", what, n, size, time, at.x, at.y));
                },
                what);
        };
        ui_->OnFeverModeIconFly += icons("fever");
        ui_->OnStartLongerIconFly += icons("startlonger");
        ui_->OnSaveYourHairIconFly += icons("saveyourhair");
        ui_->OnShopControllerOpenShopUnlockAndSelectItem +=
            ZorvikHandler<std::string>([note](std::string id) { note("shop " + id); }, "Shop");
    }

    void Give(const std::string& token) {
        RewardManager::GiveReward(button_, token, [this] { journal_.push_back("close"); });
    }

    UIManager* ui_ = nullptr;
    engine::Transform* button_ = nullptr;
    ShopPanelController catalogue_;
    std::vector<std::string> journal_;
};

} // namespace

// The expected lines fix how a token splits: "Rainbow_GreenToBlue_1" must yield the id
// "Rainbow_GreenToBlue", so the count comes after the last underscore, not the first. They also
// fix the order for shop items, where the panel closes before the shop opens on the item.
TEST_F(RewardTest, EachTokenStartsItsGrant) {
    struct Case {
        const char* token;
        std::vector<std::string> expected;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"diamond_500", {"money 500 at 10,20"}},
             {"fever_2", {"fever 2 size 350 time 2.5 at 10,20"}},
             {"startlonger_1", {"startlonger 1 size 350 time 2.5 at 10,20"}},
             {"saveyourhair_3", {"saveyourhair 3 size 350 time 2.5 at 10,20"}},
             {"chestkey_1", {"keys 1"}},
             {"Player38_1", {"close", "shop Player38"}},
             // Neither a reward name (names are case-sensitive) nor a shop item: nothing, and the panel
             // stays.
             {"Diamond_5", {}},
             {"Rainbow_GreenToBlue_1", {"close", "shop Rainbow_GreenToBlue"}},
         }) {
        journal_.clear();
        // With two keys already held, "chestkey_1" would complete the set and add a "close" line,
        // so the count starts from zero here.
        PrefManager::ResetKeyCount();
        Give(c.token);
        EXPECT_EQ(journal_, c.expected) << c.token;
    }
}

TEST_F(RewardTest, AGrantIsCreditedAtOnceEvenWhenTheNextLevelBuildKillsItsFlight) {
    // Balances are compared as differences from these readings, so the test doesn't depend on what
    // a fresh profile starts with.
    const int money = PrefManager::GetMoney();
    const int fever = PrefManager::FeverCount();
    const int longer = PrefManager::StartLongerCount();
    const int save = PrefManager::SaveYourHairCount();
    const int keys = PrefManager::GetKeyCount();
    for (const char* token : {"diamond_500", "fever_2", "startlonger_1", "saveyourhair_3", "chestkey_1"})
        Give(token);
    // The kill comes before any time is stepped, so a credit left to the end of an icon's flight
    // would be missing from the sums below.
    engine::TweenManager::Current().KillAll(false); // what every level build does first
    EXPECT_EQ(PrefManager::GetMoney(), money + 500);
    EXPECT_EQ(PrefManager::FeverCount(), fever + 2);
    EXPECT_EQ(PrefManager::StartLongerCount(), longer + 1);
    EXPECT_EQ(PrefManager::SaveYourHairCount(), save + 3);
    EXPECT_EQ(PrefManager::GetKeyCount(), keys + 1);
}

TEST_F(RewardTest, ChestKeysCloseThePanelOnlyWhenTheSetIsFull) {
    // Two keys are held beforehand, so one more makes three and fills the set. From zero, the same
    // token gives "keys 1" without "close".
    engine::PlayerPrefs::SetInt("Key", 2);
    Give("chestkey_1");
    EXPECT_THAT(journal_, ElementsAre("keys 1", "close"));
    EXPECT_TRUE(PrefManager::IsFullKey());
}

TEST_F(RewardTest, GiftBoxShowsAnUnownedTrendyItemThenCloses) {
    Give("giftbox_1");
    ASSERT_EQ(journal_.size(), 3u);
    // The id is cut out of the journal line from both ends: "showroom Player38 prize" becomes
    // "Player38 prize" here, and the lookup below drops the six characters of " prize". The
    // assertion between them makes sure that suffix is really there.
    const std::string id = journal_[0].substr(std::string("showroom ").size());
    ASSERT_TRUE(journal_[0].ends_with(" prize"));
    const ShopItemData* item = ShopPrefManager::GetShopItem(id.substr(0, id.size() - 6));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->SubShopType, SubShopType::Trendy);
    EXPECT_EQ(journal_[1], "giftbox");
    EXPECT_EQ(journal_[2], "close");
}

TEST_F(RewardTest, GiftBoxWithNothingLeftGrantsNothingAndStillCloses) {
    // Buying the Trendy items of all three shop types empties the pool the gift box draws from.
    // The panel must still close, or the player would be left on a claim that gives nothing.
    for (ShopType type : {ShopType::Hair, ShopType::Player, ShopType::Accessory})
        for (const ShopItemData* item : catalogue_.GetShopItems(type, SubShopType::Trendy))
            ShopPrefManager::SetBuy(item->ItemId);
    engine::LogCapture capture;
    Give("giftbox_1");
    EXPECT_THAT(journal_, ElementsAre("close"));
    EXPECT_TRUE(capture.Contains(engine::LogChannel::Info, "no Trendy item is left"));
}

TEST_F(RewardTest, MalformedTokensAndReservedIdsGrantNothing) {
    for (const char* token : {"diamond", "diamond_", "diamond_many", "fever_1.5", "Money_1", "Level_3"}) {
        journal_.clear();
        const int money = PrefManager::GetMoney();
        Give(token);
        // A "close" line is tolerated, so these tokens may or may not close the panel. What must
        // not appear is a line from any of the subscribed grant events.
        EXPECT_TRUE(std::none_of(journal_.begin(), journal_.end(), [](const std::string& l) {
            return !l.starts_with("close");
        })) << token;
        EXPECT_EQ(PrefManager::GetMoney(), money) << token;
    }
}

TEST_F(RewardTest, SeasonPassClaimsReachTheGrantOnce) {
    // The second call must not subscribe again: with two handlers on the static event, one claim
    // would pay 2000 diamonds instead of 1000.
    RewardManager::Initialize();
    RewardManager::Initialize();
    auto& event = BattlePass::BattlePassPanelController::OnGiveTierReward;
    EXPECT_EQ(event.Count(), 1u);
    event.Invoke(button_, "diamond_1000", {});
    EXPECT_THAT(journal_, ElementsAre("money 1000 at 10,20"));
    // A grant without a close callback is fine too.
    event.Invoke(button_, "Player39_1", {});
    EXPECT_EQ(journal_.back(), "shop Player39");
}

// This runs on the base fixture, without the UI manager that RewardTest's SetUp makes. The token
// is well formed, so the warning is about the absent manager and not about the text.
TEST_F(CoreDataTest, RewardsWithoutUIManagerAreLoggedNotGranted) {
    engine::LogCapture capture;
    RewardManager::GiveReward(nullptr, "diamond_10", {});
    EXPECT_TRUE(capture.Contains(engine::LogChannel::Warning, "no UI manager"));
}
