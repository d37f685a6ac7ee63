/*
 * Plays one shop visit through simulated taps, checking after each stage that the screen followed.
 * It starts from the menu's warning icon, picks the layout in use, opens it, tries a random unlock
 * and leaves by the exit button. Frames are stepped between taps because the panels need time to
 * react. The result tells whether the shop was opened and closed again, not whether an item was
 * unlocked.
 */
#include "game/shop/ShopHeadlessVisit.h"

#include "game/core/GameManager.h"
#include "game/framework/ZorvikLogger.h"
#include "game/shop/NewShopPanel.h"
#include "game/shop/ShopMenuView.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopPanelController.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <functional>

namespace StudioZorvik {

namespace {

// Fails without tapping when the button is missing, has no RectTransform or is hidden, so callers
// can pass buttons that may be null.
bool Tap(engine::InputDriver& finger, engine::Component* button) {
    auto* rect = button ? dynamic_cast<engine::RectTransform*>(button->GetTransform()) : nullptr;
    return rect != nullptr && rect->GetSceneObject()->ActiveInHierarchy() && finger.TapOn(rect);
}

// Puts both layouts into one shape, so the visit below is written once; unlocking asks the chosen
// panel for its current state on each call.
struct ShopLayoutButtons {
    ZorvikPanel* panel = nullptr;
    ZorvikButton* randomUnlock = nullptr;
    ZorvikButton* exit = nullptr;
    std::function<bool()> unlocking;
};

// Rounds down and adds one, so a wait is at least one frame: 0.2 s at 0.03 s per frame is 6.67,
// giving 7. A zero or negative frame time counts as 1/60 s.
int Frames(float seconds, float frameDelta) {
    return static_cast<int>(seconds / (frameDelta > 0 ? frameDelta : 1.0f / 60.0f)) + 1;
}

} // namespace

bool VisitShopWhenAffordable(engine::InputDriver& finger, float frameDelta) {
    ShopMenuView* view = engine::Object::FindObjectOfType<ShopMenuView>();
    UIManager* ui = UIManager::Instance();
    GameManager* game = GameManager::instance();
    if (view == nullptr || ui == nullptr || game == nullptr || view->_warningIconObject == nullptr ||
        !view->_warningIconObject->ActiveInHierarchy())
        return false;
    // The layout in use: the new shop while its switch picked it, else the legacy one.
    ShopLayoutButtons shop;
    const ShopPanelController* shops = ShopPanelController::Of(ui);
    if (shops == nullptr) return false;
    if (NewShopPanel* layout = shops->ActiveNewShopPanel())
        shop = {layout, layout->_randomUnlockButton, layout->_exitButton,
                [layout] { return layout->IsUnlocking(); }};
    else if (ShopPanel* legacy = shops->ActiveShopPanel())
        shop = {legacy, legacy->_randomUnlockButton, legacy->_exitButton,
                [legacy] { return legacy->IsUnlocking(); }};
    if (shop.panel == nullptr || !Tap(finger, view->_openPanelButton)) return false;
    finger.Step(Frames(0.2f, frameDelta));
    if (!shop.panel->IsShown()) {
        ZorvikLogger::WarningLog("headless shop visit: the shop did not open", LogEnvironment::Development);
        return false;
    }
    // An unlock that is not available is skipped and the visit goes on to the exit. Otherwise
    // frames run until the panel has finished, for about ten seconds at most.
    if (shop.randomUnlock && shop.randomUnlock->IsInteractable() && Tap(finger, shop.randomUnlock)) {
        for (int i = 0; i < Frames(10.0f, frameDelta) && shop.unlocking(); ++i)
            finger.Step();
    }
    const bool exited = Tap(finger, shop.exit);
    // The menu's input blocker goes again after the shop.
    finger.Step(Frames(0.7f, frameDelta));
    if (!exited || shop.panel->IsShown()) {
        ZorvikLogger::WarningLog(std::string("headless shop visit: the shop stayed open (exit ") +
                                     (exited ? "tapped" : "not tappable") + ", unlocking " +
                                     (shop.unlocking() ? "yes" : "no") + ")",
                                 LogEnvironment::Development);
        return false;
    }
    return true;
}

std::optional<engine::Vector2> ShopMenuButtonOnScreen() {
    ShopMenuView* view = engine::Object::FindObjectOfType<ShopMenuView>();
    auto* rect = view && view->_openPanelButton
                     ? dynamic_cast<engine::RectTransform*>(view->_openPanelButton->GetTransform())
                     : nullptr;
    std::array<engine::Vector2, 4> corners;
    if (rect == nullptr || !rect->GetSceneObject()->ActiveInHierarchy() || !rect->GetScreenCorners(corners))
        return std::nullopt;
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 200) and (300,
    // 280) give (200, 240).
    return (corners[0] + corners[2]) * 0.5f;
}

} // namespace StudioZorvik
