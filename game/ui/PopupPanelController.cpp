/*
 * Shows popups one after another through a queue. ShowPopup looks the popup up, queues the request
 * and presents it at once if none is active; HidePopup closes the active one and presents the next
 * or switches the background off. Initialize comes first, as it completes the table and gives the
 * popups this controller.
 */
#include "game/ui/PopupPanelController.h"

#include "game/framework/ZorvikLogger.h"
#include "game/ui/ZorvikPopupPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace StudioZorvik {

void PopupPanelController::Initialize(UIManager* uiManager) {
    _uiManager = uiManager;
    _popupQueue.clear();
    // A key without a matching popup gets a null row: with three keys and two popups, the third
    // key is in the table but ShowPopup refuses it like an unknown one.
    for (std::size_t i = 0; i < _popupKeys.size(); ++i)
        _popupPanelDatas.push_back({_popupKeys[i], i < _popupPanels.size() ? _popupPanels[i] : nullptr});
    // Emptied so that another Initialize does not add the same rows again.
    _popupKeys.clear();
    _popupPanels.clear();
    if (_popupBackground != nullptr) {
        _popupBackgroundButton = _popupBackground->GetComponent<engine::Button>();
        if (_popupBackgroundButton != nullptr) {
            _popupBackgroundButton->OnClick().AddListener([this] { HidePopup(); });
            // The dim keeps one shade whether or not a tap on it closes the popup (a button's tint
            // would halve it while it takes no taps).
            _popupBackgroundButton->SetTransition(engine::Selectable::Transition::None);
        }
    }
    for (PopupPanelData& row : _popupPanelDatas)
        if (row.PopupPanel != nullptr) row.PopupPanel->Initialize(uiManager, this);
}

void PopupPanelController::ShowPopup(const std::string& popupName, UI::OpenType openType,
                                     const AnalyticsParameters* openParameters,
                                     bool hidePopupOnBackgroundClick) {
    ZorvikPopupPanel* popup = nullptr;
    for (const PopupPanelData& row : _popupPanelDatas)
        if (row.PopupKey == popupName) {
            popup = row.PopupPanel;
            break;
        }
    if (popup == nullptr) {
        ZorvikLogger::WarningLog("Not a valid popup key!!", LogEnvironment::Development);
        return;
    }
    PanelOpenData request{popup, openType, std::nullopt};
    // Copied, because the request may still wait in the queue when the caller's parameters are
    // gone.
    if (openParameters != nullptr) request.OpenEventParameters = *openParameters;
    _popupQueue.push_back(std::move(request));
    if (_popupBackgroundButton != nullptr)
        _popupBackgroundButton->SetInteractable(hidePopupOnBackgroundClick);
    if (_activePopupPanel != nullptr) return;
    PanelOpenData next = std::move(_popupQueue.front());
    _popupQueue.pop_front();
    Present(std::move(next));
    if (_popupBackground != nullptr) _popupBackground->SetActive(true);
}

void PopupPanelController::HidePopup() {
    if (_activePopupPanel != nullptr) _activePopupPanel->Hide();
    _activePopupPanel = nullptr;
    if (_popupQueue.empty()) {
        HideBackground();
        return;
    }
    PanelOpenData next = std::move(_popupQueue.front());
    _popupQueue.pop_front();
    Present(std::move(next));
}

void PopupPanelController::DropQueued(const ZorvikPopupPanel* popup) {
    // Touches waiting requests only; the popup stays on screen if it is the active one.
    std::erase_if(_popupQueue, [popup](const PanelOpenData& r) { return r.PopupPanel == popup; });
}

void PopupPanelController::HideBackground() {
    if (_popupBackground != nullptr) _popupBackground->SetActive(false);
}

void PopupPanelController::Present(PanelOpenData request) {
    // Set before Show, so that a ShowPopup made from within Show finds a popup active and queues
    // up.
    _activePopupPanel = request.PopupPanel;
    // The parameter pointer refers into the local request and is valid only until this method
    // returns.
    _activePopupPanel->Show(request.OpenType,
                            request.OpenEventParameters ? &*request.OpenEventParameters : nullptr);
}

} // namespace StudioZorvik
