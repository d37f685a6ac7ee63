#pragma once
// Owns the main panel (menu and in-run HUD) and switches its layout with the game status.

#include "game/ui/ZorvikPanelController.h"

namespace StudioZorvik {

class MainPanel;

class MainPanelController : public ZorvikPanelController {
public:
    void Initialize(UIManager* uiManager, int activeIndex) override;
    void OnDestroy() override;
    MainPanel* GetMainPanel() const { return _mainPanel; }

private:
    void SetMainPanelUI();
    void SetInGameUI();
    void SetGameFinishUI();
    void SetShopPanelUI();
    void SetIdleAreaUI();

    MainPanel* _mainPanel = nullptr;
    bool subscribed_ = false;
};

} // namespace StudioZorvik
