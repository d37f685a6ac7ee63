// The menu's swipe hint shows only while the menu waits for the tap that starts the run: a screen or a
// popup opened over the menu (the shop, an offer's preview) takes it and its looping hand away, and closing
// it brings them back.

#include "GameWindow.h"

#include "game/ui/PopupPanelController.h"

#include <functional>

namespace gametest {
namespace {

TEST(SwipeHintWindowTest, TheHintLeavesWithTheMenuForTheShopAndAnOfferPreview) {
    HR_REQUIRE_DISPLAY();
    GameWindow game(360, 640, {{"shop_visible", "true"}, {"mummy_offer_active", "true"}});
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    engine::SceneObject* hint = game.Find("MainPanel/SwipeToPlay");
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->ActiveInHierarchy()) << "the menu shows its swipe hint";
    UIManager* ui = UIManager::Instance();

    struct Case {
        const char* name;
        std::function<void()> open, close;
    } cases[] = {
        {"the shop, from its menu button",
         [&] {
             std::optional<ScreenBox> shop = game.BoxOf("MainPanel/ShopButton/OpenButton");
             ASSERT_TRUE(shop);
             game.Tap(shop->Center());
         },
         [&] {
             if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::MainPanel);
         }},
        {"the limited-time offer's preview",
         [&] {
             ui->_popupPanelController->ShowPopup("MummyPopupPanel", UI::OpenType::self_open, nullptr, false);
         },
         [&] {
             std::optional<ScreenBox> back = game.BoxOf("Popups/MummyPopupPanel/Footer/BackButton");
             ASSERT_TRUE(back);
             game.Tap(back->Center());
         }},
    };
    // The card and the looping hand beside it: the popup's stage window would show the hand playing on
    // the offer's character.
    engine::SceneObject* hand = game.Find("MainPanel/HandAnim");
    ASSERT_NE(hand, nullptr);
    for (const Case& c : cases) {
        c.open();
        game.Seconds(1.5f);
        EXPECT_FALSE(hint->ActiveInHierarchy()) << "the swipe hint plays over " << c.name;
        EXPECT_FALSE(hand->ActiveInHierarchy()) << "the hint's hand loops over " << c.name;
        c.close();
        game.Seconds(1.5f);
        EXPECT_EQ(GameWindow::Status(), GameStatus::MainPanel) << c.name;
        EXPECT_TRUE(hint->ActiveInHierarchy()) << "back at the menu from " << c.name << ", the hint is gone";
        EXPECT_TRUE(hand->ActiveInHierarchy()) << "back at the menu from " << c.name << ", the hand is gone";
    }
}

} // namespace
} // namespace gametest
