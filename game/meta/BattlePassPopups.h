#pragma once
// The season pass's smaller screens: the skip-tier popup (one rewarded ad unlocks the next tier), the
// info page (three parts that fade in one after another) and the one-time invitation popup that leads
// to the pass panel.

#include "game/framework/ZorvikAction.h"
#include "game/ui/ZorvikPopupPanel.h"

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>

namespace engine {
class CanvasGroup;
class Transform;
} // namespace engine

namespace StudioZorvik {
class ZorvikButton;
namespace TimeSystem {
class RemainingTimeText;
}
} // namespace StudioZorvik

namespace StudioZorvik::BattlePass {

class BattlePassPanelController;

class BattlePassSkipTierPopupPanel : public engine::Component {
public:
    ZorvikButton* _yesButton = nullptr;
    ZorvikButton* _noButton = nullptr;

    void Initialize(BattlePassPanelController* panelController);
    void ShowPopup(const std::string& eventName, const engine::Transform* buttonRect,
                   std::function<void()> onFinished);
    void OnYesButtonClicked();
    void OnNoButtonClicked();
    /// The skip ad finished: the row's action runs and the popup closes.
    void OnSkipAdFinished();

private:
    BattlePassPanelController* _panelController = nullptr;
    std::string _eventName;
    const engine::Transform* _buttonRect = nullptr;
    ZorvikAction<> _onFinished;
    bool _bound = false;
};

class BattlePassInfoPanel : public engine::Component {
public:
    ZorvikButton* _exitButton = nullptr;
    engine::CanvasGroup* _topContainer = nullptr;
    engine::CanvasGroup* _midContainer = nullptr;
    engine::CanvasGroup* _bottomContainer = nullptr;

    void Initialize();
    void ShowPopup();
    void HidePopup();
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence _sequence;
    bool _bound = false;
};

class BattlePassPopupPanel : public ZorvikPopupPanel {
public:
    ZorvikButton* _exitButton = nullptr;
    ZorvikButton* _continueButton = nullptr;
    TimeSystem::RemainingTimeText* _timerText = nullptr;

    void Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) override;
    void OnShown() override;
    void OnExitButtonClicked();
    void OnContinueButtonClicked();
};

} // namespace StudioZorvik::BattlePass
