#pragma once
// A popup, shown one at a time by the PopupPanelController. Show stores the open type and the
// parameters and activates the object; the activation sends the shown event (with "open_type") when
// IsAutoEventActive, then runs OnShown. Hide empties the parameter map and deactivates the object.

#include "game/core/records/OpenType.h"
#include "game/services/AnalyticsParameters.h"

#include "engine/core/Component.h"

#include <string>

namespace StudioZorvik {

class UIManager;
class PopupPanelController;

class ZorvikPopupPanel : public engine::Component {
public:
    std::string EventName;
    bool IsAutoEventActive = false;

    virtual void Initialize(UIManager* uiManager, PopupPanelController* popupPanelController);
    virtual void Show(UI::OpenType openType, const AnalyticsParameters* openParameters);
    virtual void OnShown();
    virtual void OnHide() {}

    void Hide();
    void SendShownEvent();
    bool IsShown() const;
    UI::OpenType GetOpenType() const { return _openType; }
    const AnalyticsParameters& OpenParameters() const { return _openParameters; }

    void OnEnable() override;
    void OnDisable() override { OnHide(); }

protected:
    UIManager* _uiManager = nullptr;
    PopupPanelController* _popupPanelController = nullptr;
    UI::OpenType _openType = UI::OpenType::self_open;
    AnalyticsParameters _openParameters;
};

} // namespace StudioZorvik
