#pragma once
// The one popup manager: one popup on screen at a time over a dim background; further requests wait
// first in, first out, each with its own open type and parameters, and show when the previous one
// closes. Popups are looked up by their class name in the popup table.

#include "game/core/records/OpenType.h"
#include "game/services/AnalyticsParameters.h"

#include "engine/core/Component.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class SceneObject;
} // namespace engine

namespace StudioZorvik {

class UIManager;
class ZorvikPopupPanel;

struct PopupPanelData {
    std::string PopupKey;
    ZorvikPopupPanel* PopupPanel = nullptr;
};

struct PanelOpenData {
    ZorvikPopupPanel* PopupPanel = nullptr;
    UI::OpenType OpenType = UI::OpenType::self_open;
    std::optional<AnalyticsParameters> OpenEventParameters;
};

class PopupPanelController : public engine::Component {
public:
    engine::SceneObject* _popupBackground = nullptr;
    std::vector<PopupPanelData> _popupPanelDatas;
    /// The popup table as scene data: keys and popups side by side, added to the table at Initialize.
    std::vector<std::string> _popupKeys;
    std::vector<ZorvikPopupPanel*> _popupPanels;

    void Initialize(UIManager* uiManager);
    void ShowPopup(const std::string& popupName, UI::OpenType openType,
                   const AnalyticsParameters* openParameters, bool hidePopupOnBackgroundClick);
    void HidePopup();
    /// Drops the requests of a popup still waiting for their turn (a popup that no longer applies).
    void DropQueued(const ZorvikPopupPanel* popup);
    void HideBackground();

    ZorvikPopupPanel* ActivePopup() const { return _activePopupPanel; }
    std::size_t QueuedCount() const { return _popupQueue.size(); }

private:
    void Present(PanelOpenData request);

    UIManager* _uiManager = nullptr;
    std::deque<PanelOpenData> _popupQueue;
    ZorvikPopupPanel* _activePopupPanel = nullptr;
    engine::Button* _popupBackgroundButton = nullptr;
};

} // namespace StudioZorvik
