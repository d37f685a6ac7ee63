/*
 * Switches the panel's object on and off and sends its shown event with the current level; the
 * activation itself leads to OnShown.
 */
#include "game/ui/ZorvikPanel.h"

#include "game/core/PrefManager.h"
#include "game/services/AnalyticsManager.h"

#include "engine/core/SceneObject.h"

namespace StudioZorvik {

void ZorvikPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    _uiManager = uiManager;
    _panelController = panelController;
}

void ZorvikPanel::OnShown() {
    if (IsAutoEventActive) SendShownEvent();
}

void ZorvikPanel::Show() {
    GetSceneObject()->SetActive(true);
}

void ZorvikPanel::Hide() {
    GetSceneObject()->SetActive(false);
}

// Also false when the panel's own object is on but a parent is off.
bool ZorvikPanel::IsShown() const {
    return GetSceneObject()->ActiveInHierarchy();
}

void ZorvikPanel::SendShownEvent() {
    AnalyticsManager::Instance()->SendPanelShown(PrefManager::GetLevel(), EventName);
}

} // namespace StudioZorvik
