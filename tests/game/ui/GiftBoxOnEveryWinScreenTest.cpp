// The gift box on every win screen of the booted game: with the leaderboard on, each won level adds one
// step to the box on the leaderboard's win screen, and the level that fills it opens the gift in the
// showroom (the shop behind it); no step is lost on the way.

#include "ScreensFixture.h"

#include "game/core/ShopPrefManager.h"
#include "game/core/records/ShopItemData.h"
#include "game/ui/CharacterShowroomPopupPanel.h"
#include "game/ui/DynamicRewardedView.h"
#include "game/ui/GiftBoxView.h"
#include "game/ui/ZorvikButton.h"

#include "engine/ui/RectTransform.h"

using namespace StudioZorvik;

namespace {

class GiftBoxOnEveryWinScreenTest : public uitest::ScreensTest {
protected:
    template <class T> static T* FindUnder(engine::Component* root) {
        return root != nullptr ? root->GetSceneObject()->GetComponentInChildren<T>(true) : nullptr;
    }
    bool Tap(engine::Component* button) {
        auto* rect =
            button != nullptr ? dynamic_cast<engine::RectTransform*>(button->GetTransform()) : nullptr;
        const bool hit = rect != nullptr && Shown(button) && driver->TapOn(rect);
        Step();
        return hit;
    }
    bool Until(float seconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
};

} // namespace

TEST_F(GiftBoxOnEveryWinScreenTest, WithTheLeaderboardOnTheFifthWinOpensTheGift) {
    Boot({{"leaderboard_active_v404", "true"}});
    ASSERT_NE(ShopPrefManager::GetRandomProduct(SubShopType::Trendy), nullptr) << "a gift is left to win";
    GameWinPanel* screen = win();
    ASSERT_EQ(screen->_winPanelType, GameWinPanel::WinPanelType::Leaderboard);
    GiftBoxView* box = FindUnder<GiftBoxView>(screen);
    ASSERT_NE(box, nullptr) << "the leaderboard's win screen carries the gift box";
    auto* showroom = engine::Object::FindObjectOfType<CharacterShowroomPopupPanel>(true);
    ASSERT_NE(showroom, nullptr);
    for (int won = 1; won <= 5; ++won) {
        SCOPED_TRACE("win " + std::to_string(won));
        gm()->GameWinMoney(20);
        ui()->OnGameEnd.Invoke(GameResult::Win, 0.0f);
        Step(2);
        ASSERT_TRUE(screen->IsShown());
        EXPECT_TRUE(Shown(box->_view)) << "the box shows with the screen";
        EXPECT_EQ(PrefManager::GetGiftProgress(), won) << "each win adds one step, none is dropped";
        if (won < 5) {
            StepSeconds(2.6f);
            EXPECT_FALSE(showroom->IsShown());
            // Get, or on a meter level the meter's own Get.
            ZorvikButton* get = nullptr;
            ASSERT_TRUE(Until(3, [&] {
                for (ZorvikButton* b :
                     {screen->_getButton, screen->_leaderboardDynamicRewardedView->_getButton})
                    if (Shown(b) && b->IsInteractable()) get = b;
                return get != nullptr;
            }));
            ASSERT_TRUE(Tap(get));
            ASSERT_TRUE(Until(6, [&] { return gm()->ActiveStatus() == GameStatus::MainPanel; }))
                << "the next level never came";
            StepSeconds(0.7f);
            continue;
        }
        // The box fills to the top and bursts open into the showroom with a gift.
        ASSERT_TRUE(Until(4, [&] { return showroom->IsShown(); })) << "the full box opened no gift";
        EXPECT_FALSE(showroom->IsPrize());
        ASSERT_NE(showroom->Item(), nullptr);
    }
}
