#pragma once
// A full-screen panel. It is on screen while its object is active: Show and Hide switch the object,
// and every activation runs OnShown (the shown event when IsAutoEventActive), every deactivation
// OnHide, also when code outside the panel switches the object.

#include "engine/core/Component.h"

#include <string>

namespace StudioZorvik {

class UIManager;
class ZorvikPanelController;

class ZorvikPanel : public engine::Component {
public:
    std::string EventName;
    bool IsAutoEventActive = false;

    virtual void Initialize(UIManager* uiManager, ZorvikPanelController* panelController);
    virtual void OnShown();
    virtual void OnHide() {}
    /// Whether the panel is a screen the player works in, laid over the screens open before it (which
    /// then take no taps). A notice that passes over the screen returns false: what lies under it
    /// stays on show and takes its taps.
    virtual bool IsScreen() const { return true; }

    void Show();
    void Hide();
    void SendShownEvent();
    bool IsShown() const;

    void OnEnable() override { OnShown(); }
    void OnDisable() override { OnHide(); }

protected:
    UIManager* _uiManager = nullptr;
    ZorvikPanelController* _panelController = nullptr;
};

} // namespace StudioZorvik
