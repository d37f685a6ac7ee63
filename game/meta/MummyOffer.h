#pragma once
// The limited-time character offer: until its end date the main menu shows a button with a countdown;
// it opens a popup that previews the offered skin ("Player30") in the player's hair style and colour,
// unlocked by a number of rewarded ads. Unlocking sends the player to the shop at the item, equips it
// and grants 1000 diamonds. The popup also opens by itself at a showing of the button in a run (force
// landing), once per run of the app.

#include "game/ui/MenuView.h"
#include "game/ui/ZorvikPopupPanel.h"

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace StudioZorvik {

namespace TimeSystem {
class RemainingTimeText;
}
class OfferStage;
class ShowroomCharacter;
class UIManager;
class ZorvikButton;

class MummyOfferMenuView : public MenuView {
public:
    TimeSystem::RemainingTimeText* _timerText = nullptr;

    void Initialize(UIManager* uiManager) override;
    void ShowView() override;
    void HideView() override;
    void OnButtonClicked() override;
    void OnFirstTimeShown() override;
    void OnTimerEnded();
    void ControlForceLanding();
};

class MummyPopupPanel : public ZorvikPopupPanel {
public:
    static constexpr int UnlockDiamonds = 1000;

    ZorvikButton* _backButton = nullptr;
    ZorvikButton* _watchButton = nullptr;
    engine::Text* _watchButtonRWText = nullptr;
    TimeSystem::RemainingTimeText* _remainingTime = nullptr;
    /// Where the preview stands (the popup's 3D corner).
    OfferStage* _offerStage = nullptr;

    void Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) override;
    void OnShown() override;
    void OnHide() override;
    void OnBackButtonClicked();
    void OnWatchButtonClicked();
    void OnRewardedFinished();
    void UnlockMummyOffer();
    ShowroomCharacter* Preview() const { return _showroomCharacter; }

private:
    void RefreshWatchText();
    ShowroomCharacter* _showroomCharacter = nullptr;
    bool _countdownStarted = false;
};

} // namespace StudioZorvik
