#pragma once
// The owner of one feature's panels. Initialize takes the panel at the given index as the active one
// and initialises only that panel; ShowPanel shows it, HidePanel hides it and raises
// UIManager::OnPanelChanged.

#include "game/core/records/OpenType.h"

#include "engine/core/Component.h"

#include <typeinfo>
#include <vector>

namespace StudioZorvik {

class UIManager;
class ZorvikPanel;

class ZorvikPanelController : public engine::Component {
public:
    std::vector<ZorvikPanel*> _panels;
    UI::OpenType OpeningSource = UI::OpenType::self_open;

    virtual void Initialize(UIManager* uiManager, int activeIndex);
    virtual void ShowPanel(UI::OpenType openingSource);
    virtual void HidePanel();

    /// The first panel whose class is exactly `type` (a subclass does not match), or null.
    ZorvikPanel* GetPanel(const std::type_info& type) const;
    /// The panel at the index, or null past the end.
    ZorvikPanel* GetPanel(int index) const;
    ZorvikPanel* ActivePanel() const { return _activePanel; }

protected:
    int _activePanelIndex = 0;
    UIManager* _uiManager = nullptr;
    ZorvikPanel* _activePanel = nullptr;
};

} // namespace StudioZorvik
