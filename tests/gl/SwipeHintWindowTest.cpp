// The menu's swipe hint shows only while the menu waits for the tap that starts the run: a screen or a
// popup opened over the menu by a tap on its button (the shop, an offer's preview) takes it and its looping
// hand away, and closing it by its own button brings them back.

#include "GameWindow.h"

#include "game/shop/NewShopPanel.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopPanelController.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/ZorvikButton.h"
#include "game/ui/ZorvikPopupPanel.h"

#include <functional>

namespace gametest {
namespace {

TEST(SwipeHintWindowTest, TheHintLeavesWithTheMenuForTheShopAndAnOfferPreview) {
    HR_REQUIRE_DISPLAY();
    GameWindow game(
        360, 640,
        {{"shop_visible", "true"}, {"mummy_offer_active", "true"}, {"mummy_offer_end_time", "31/12/2099"}});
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
             const ShopPanelController* shops = ShopPanelController::Of(ui);
             ASSERT_NE(shops, nullptr);
             ZorvikButton* exit = nullptr;
             if (NewShopPanel* layout = shops->ActiveNewShopPanel())
                 exit = layout->_exitButton;
             else if (ShopPanel* legacy = shops->ActiveShopPanel())
                 exit = legacy->_exitButton;
             ASSERT_NE(exit, nullptr) << "the shop has no exit button";
             std::optional<ScreenBox> box = gametest::BoxOf(exit->GetTransform());
             ASSERT_TRUE(box);
             game.Tap(box->Center());
         }},
        {"the limited-time offer's preview, from its menu entry",
         [&] {
             std::optional<ScreenBox> offer = game.BoxOf("MainPanel/LeftPanel/OfferEntry");
             ASSERT_TRUE(offer);
             game.Tap(offer->Center());
             game.Step(2);
             ZorvikPopupPanel* popup = ui->_popupPanelController->ActivePopup();
             ASSERT_NE(popup, nullptr) << "the tap on the offer's entry opened nothing";
             EXPECT_EQ(popup->GetSceneObject()->Name(), "MummyPopupPanel");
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
        EXPECT_TRUE(ui->Layers().Open().empty())
            << "back at the menu from " << c.name << ", a screen stays open";
        EXPECT_TRUE(hint->ActiveInHierarchy()) << "back at the menu from " << c.name << ", the hint is gone";
        EXPECT_TRUE(hand->ActiveInHierarchy()) << "back at the menu from " << c.name << ", the hand is gone";
    }
}

} // namespace
} // namespace gametest
