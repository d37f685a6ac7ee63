/*
 * Passes what opened the popup through members: Show stores it, and the activation callback reads
 * it back to report and log the opening.
 */
#include "game/ui/ZorvikPopupPanel.h"

#include "game/core/PrefManager.h"
#include "game/framework/ZorvikLogger.h"
#include "game/services/AnalyticsManager.h"

#include "engine/core/SceneObject.h"

namespace StudioZorvik {

void ZorvikPopupPanel::Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) {
    _uiManager = uiManager;
    _popupPanelController = popupPanelController;
    _openParameters = AnalyticsParameters();
}

// Both members must be written before SetActive, because OnEnable reads them. A null map becomes
// an empty one, so nothing stays from an earlier opening.
void ZorvikPopupPanel::Show(UI::OpenType openType, const AnalyticsParameters* openParameters) {
    _openType = openType;
    _openParameters = openParameters != nullptr ? *openParameters : AnalyticsParameters();
    GetSceneObject()->SetActive(true);
}

void ZorvikPopupPanel::OnEnable() {
    if (IsAutoEventActive) SendShownEvent();
    OnShown();
}

void ZorvikPopupPanel::OnShown() {
    ZorvikLogger::SpecialLog(std::string(EnumNames::ToString(_openType)), LogEnvironment::Development);
}

// Works on a copy, so "open_type" goes out with the event without being added to what
// OpenParameters returns.
void ZorvikPopupPanel::SendShownEvent() {
    AnalyticsParameters parameters = _openParameters;
    parameters.Set("open_type", std::string(EnumNames::ToString(_openType)));
    AnalyticsManager::Instance()->SendPanelShown(PrefManager::GetLevel(), EventName, parameters);
}

// The map is emptied before the deactivation, so OnHide already finds no parameters; _openType
// keeps its last value.
void ZorvikPopupPanel::Hide() {
    _openParameters = AnalyticsParameters();
    GetSceneObject()->SetActive(false);
}

bool ZorvikPopupPanel::IsShown() const {
    return GetSceneObject()->ActiveInHierarchy();
}

} // namespace StudioZorvik
