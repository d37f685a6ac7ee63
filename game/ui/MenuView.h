#pragma once
// A main-menu entry button that needs first-time handling. Initialize binds the entry's button to
// OnButtonClicked; ShowView runs OnFirstTimeShown on the first showing of each start of the app.
// Subclasses call the base ShowView and then decide whether they are shown.

#include "engine/core/Component.h"

namespace StudioZorvik {

class UIManager;
class ZorvikButton;

class MenuView : public engine::Component {
public:
    ZorvikButton* _button = nullptr;

    virtual void Initialize(UIManager* uiManager);
    virtual void ShowView();
    virtual void HideView() {}
    virtual bool CanShown() { return _uiManager != nullptr; }
    virtual void OnButtonClicked() {}
    virtual void OnFirstTimeShown() { _isFirstTimeShown = false; }
    /// Runs after every entry of the menu has been shown: the feature may open its screen by itself.
    virtual void OnMenuLaidOut() {}

    bool IsFirstTimeShown() const { return _isFirstTimeShown; }

protected:
    bool _isFirstTimeShown = true;
    UIManager* _uiManager = nullptr;

private:
    bool _bound = false;
};

} // namespace StudioZorvik
