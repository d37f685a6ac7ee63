#include "game/ui/MenuView.h"

#include "game/ui/ZorvikButton.h"

namespace StudioZorvik {

void MenuView::Initialize(UIManager* uiManager) {
    _uiManager = uiManager;
    // Bound once: the panel may be initialised again after a scene reload of the menu.
    if (_bound || _button == nullptr) return;
    _bound = true;
    _button->OnClick().AddListener([this] { OnButtonClicked(); });
}

void MenuView::ShowView() {
    if (_isFirstTimeShown) OnFirstTimeShown();
}

} // namespace StudioZorvik
