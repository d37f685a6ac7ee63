#pragma once
// The shop's screens as the UI manager opens them, and its catalogue. The shop's panel controller is
// the one kind; the UI manager makes its own through UIManager::MakeShopScreens as it starts, which
// the shop fills (ShopPanelController::Register, called by the scene's links) and the boot checks.

#include "game/core/ShopCatalogue.h"
#include "game/core/records/AnalyticsEnums.h"
#include "game/core/records/ShopTypes.h"

#include <string_view>

namespace StudioZorvik {

class UIManager;

class ShopScreens : public ShopCatalogue {
public:
    /// Builds the catalogue, registers it with ShopPrefManager and picks the layout in use.
    virtual void Initialize(UIManager* uiManager, int activeIndex) = 0;
    /// Shows the shop (the run camera off) and tells the layout in use where it was opened from.
    virtual void ActivatePanel(bool active, Analytics::EventSource source) = 0;
    virtual void HidePanel() = 0;
    /// Opens the shop on the item's page; an unknown id leaves it closed.
    virtual void ProcessToShop(std::string_view itemId) = 0;
    /// Opens the shop on a tab.
    virtual void ProcessToShop(ShopType type, Analytics::EventSource source) = 0;
};

} // namespace StudioZorvik
