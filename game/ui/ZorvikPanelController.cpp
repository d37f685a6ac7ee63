/*
 * Picks one panel from the list by index and keeps it as the active one, which ShowPanel and
 * HidePanel then switch. While no panel has been found, both leave the panels as they are, though
 * HidePanel still raises OnPanelChanged.
 */
#include "game/ui/ZorvikPanelController.h"

#include "game/ui/UIManager.h"
#include "game/ui/ZorvikPanel.h"

#include "engine/core/Log.h"

#include <typeindex>

namespace StudioZorvik {

void ZorvikPanelController::Initialize(UIManager* uiManager, int activeIndex) {
    _uiManager = uiManager;
    _activePanelIndex = activeIndex;
    _activePanel = GetPanel(activeIndex);
    if (_activePanel == nullptr) {
        engine::Log::Error("ZorvikPanelController: no panel at index " + std::to_string(activeIndex));
        return;
    }
    _activePanel->Initialize(uiManager, this);
}

void ZorvikPanelController::ShowPanel(UI::OpenType openingSource) {
    OpeningSource = openingSource;
    if (_activePanel != nullptr) _activePanel->Show();
}

void ZorvikPanelController::HidePanel() {
    if (_activePanel != nullptr) _activePanel->Hide();
    UIManager::Raise(UIManager::OnPanelChanged);
}

// Compares the exact run-time type, so asking for a base class does not find a panel derived from
// it.
ZorvikPanel* ZorvikPanelController::GetPanel(const std::type_info& type) const {
    for (ZorvikPanel* panel : _panels)
        if (panel != nullptr && std::type_index(typeid(*panel)) == std::type_index(type)) return panel;
    return nullptr;
}

// With three panels, 0 to 2 are valid; 3 or -1 gives null.
ZorvikPanel* ZorvikPanelController::GetPanel(int index) const {
    if (index < 0 || index >= static_cast<int>(_panels.size())) return nullptr;
    return _panels[static_cast<std::size_t>(index)];
}

} // namespace StudioZorvik
