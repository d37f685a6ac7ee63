#include "game/shop/ShopHeadlessVisit.h"

#include "game/core/GameManager.h"
#include "game/framework/ZorvikLogger.h"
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

namespace StudioZorvik {

namespace {

bool Tap(engine::InputDriver& finger, engine::Component* button) {
    auto* rect = button ? dynamic_cast<engine::RectTransform*>(button->GetTransform()) : nullptr;
    return rect != nullptr && rect->GetSceneObject()->ActiveInHierarchy() && finger.TapOn(rect);
}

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
    ShopPanel* shop = ui->shopPanelController.ActiveShopPanel();
    if (shop == nullptr || !Tap(finger, view->_openPanelButton)) return false;
    finger.Step(Frames(0.2f, frameDelta));
    if (!shop->IsShown()) {
        ZorvikLogger::WarningLog("headless shop visit: the shop did not open", LogEnvironment::Development);
        return false;
    }
    if (shop->_randomUnlockButton && shop->_randomUnlockButton->IsInteractable() &&
        Tap(finger, shop->_randomUnlockButton)) {
        for (int i = 0; i < Frames(10.0f, frameDelta) && shop->IsUnlocking(); ++i)
            finger.Step();
    }
    const bool exited = Tap(finger, shop->_exitButton);
    // The menu's input blocker goes again after the shop.
    finger.Step(Frames(0.7f, frameDelta));
    if (!exited || shop->IsShown()) {
        ZorvikLogger::WarningLog(std::string("headless shop visit: the shop stayed open (exit ") +
                                     (exited ? "tapped" : "not tappable") + ", unlocking " +
                                     (shop->IsUnlocking() ? "yes" : "no") + ")",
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
    return (corners[0] + corners[2]) * 0.5f;
}

} // namespace StudioZorvik
