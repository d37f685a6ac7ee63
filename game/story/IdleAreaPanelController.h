#pragma once
// The 2D screens of a visit to the idle area: the curtain into and out of the area, the HUD shown while
// walking (story title, hair-score counter, back-to-runway button, info button, joystick), and the
// story button of the main menu with its looks and forced openings. The controller relays hair-score
// changes and the start and end of dialogs to the HUD.

#include "game/framework/ZorvikAction.h"
#include "game/ui/MenuView.h"
#include "game/ui/ZorvikPanel.h"
#include "game/ui/ZorvikPanelController.h"

#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"

#include <string>

namespace engine {
class Image;
class InputField;
class Joystick;
class RectTransform;
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {
class ZorvikButton;
}

namespace StudioZorvik::DialogSystem {
class DialogPanelController;
}

namespace StudioZorvik::IdleStory {

class IdleAreaPanelController;
class IdleAreaMenuView;
class IdleAreaInfoPopupPanel;
class IdleAreaMoreStoryUnlockedInfoPopupPanel;

/// The rename view over the HUD: a new story name passes the letters-and-digits filter and the
/// publisher's name check, then costs a rewarded ad. The name stored is the one that passed the checks.
class IdleAreaPanelNameChangeView : public engine::Component {
public:
    engine::InputField* _inputField = nullptr;
    engine::Text* _inputText = nullptr;
    ZorvikButton* _changeButton = nullptr;
    ZorvikButton* _backButton = nullptr;
    engine::Text* _invalidNameText = nullptr;
    engine::SceneObject* _invalidImage = nullptr;

    void Initialize();
    void Show(UI::OpenType source);
    void Hide();
    /// Drops the last character while the text has anything but letters and digits or is longer than 10.
    void ValueChangeCheck(const std::string& text);
    void OnChangeNameAcceptButtonClicked();
    /// A name is taken when it has 3 to 10 letters or digits and nothing else.
    static bool IsValidName(const std::string& name);
    void CheckName(const std::string& name);
    void OnChangeNameRewardedFinished();
    void SetUIByValid(bool valid);
    const std::string& AcceptedName() const { return _acceptedName; }

private:
    UI::OpenType _source = UI::OpenType::self_open;
    std::string _acceptedName;
    bool _initialized = false;
};

/// The HUD while walking the area.
class IdleAreaPanel : public ZorvikPanel {
public:
    engine::SceneObject* _headerObject = nullptr;
    ZorvikButton* _backButton = nullptr;
    engine::Text* _backButtonText = nullptr;
    ZorvikButton* _infoButton = nullptr;
    engine::SceneObject* _joystickGameObject = nullptr;
    engine::Joystick* _joystick = nullptr;
    engine::RectTransform* _joystickHandle = nullptr;
    engine::SceneObject* _hairScoreObject = nullptr;
    engine::Text* _hairScoreText = nullptr;
    engine::Text* _storyName = nullptr;
    ZorvikButton* _changeNameButton = nullptr;
    IdleAreaPanelNameChangeView* _nameChangeView = nullptr;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    /// Opens the rename view by itself when the remote switch asks for it at this entry.
    void ShowNameChangeView();
    void OnShown() override;
    void OnHide() override;
    void SetHairCurrencyChange(int current, int change);
    void UpdateHairScore();
    void DialogStart();
    void DialogClosed();
    void IdleAreaStoryNameChange(const std::string& name);
    void OnBackButton();
    int ShownHairScore() const { return _currentHairCurrencyValue; }
    bool BackButtonPulses() const;

private:
    void AnimateBackButton();
    void ControlBackButtonPulse();
    int _currentHairCurrencyValue = 0;
    int _changeHairCurrencyValue = 0;
};

/// The curtain: two sides slide away from the middle on the way in and back on the way out.
class IdleAreaLoadingPanel : public ZorvikPanel {
public:
    engine::Image* _backgroundImage = nullptr;
    engine::RectTransform* _leftSideImage = nullptr;
    engine::RectTransform* _rightSideImage = nullptr;
    float _duration = 2.5f;
    float _objectsEndValue = 1300;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void OpenLoading(std::function<void()> atEnd);
    void CloseLoading();
    bool IsRunning() const { return _running; }

private:
    float _leftStartX = 0;
    float _rightStartX = 0;
    bool _running = false;
};

class IdleAreaPanelController : public ZorvikPanelController {
public:
    /// The player leaves the area (the area controller and the curtain hear it).
    static inline ZorvikAction<> OnIdleAreaFinish;

    DialogSystem::DialogPanelController* _dialogPanelController = nullptr;
    MenuView* _menuView = nullptr;
    /// The "?" popup of the HUD and the more-story popup of a forced opening.
    IdleAreaInfoPopupPanel* _idleAreaInfoPopupPanel = nullptr;
    IdleAreaMoreStoryUnlockedInfoPopupPanel* _forceInfoPopupPanel = nullptr;

    static IdleAreaPanelController* Instance() { return instance_; }

    void Initialize(UIManager* uiManager, int activeIndex) override;
    void OnDestroy() override;
    /// From UIManager::ShowIdleAreaPanel: the curtain, then the HUD.
    void ShowPanel(UI::OpenType openingSource) override;
    void ShowLoadingPanel(UI::OpenType openingSource);
    /// Shows the HUD; a forced opening in level mode after the first entry also shows the more-story
    /// popup.
    void ShowIdleAreaPanel();
    void ShowInfoPanel();
    void ShowForceInfoPopupPanel();
    void FinishIdleArea();
    void SetHairCurrencyChange(int current, int change);
    IdleAreaPanel* Hud() const { return _idleAreaPanel; }
    IdleAreaLoadingPanel* Curtain() const { return _idleAreaLoadingPanel; }

private:
    void Subscribe(bool on);
    void StoryNameChanged(const std::string& name);
    void CloseFromDialog();
    void DialogStart();
    void DialogClosed();
    void MenuShown();
    void MenuHidden();
    void NextLevelLoaded();
    static inline IdleAreaPanelController* instance_ = nullptr;
    engine::Ref<IdleAreaPanel> _hudRef;
    engine::Ref<IdleAreaMenuView> _menuRef;
    IdleAreaPanel* _idleAreaPanel = nullptr;
    IdleAreaLoadingPanel* _idleAreaLoadingPanel = nullptr;
};

/// The story button of the main menu.
class IdleAreaMenuView : public MenuView {
public:
    ZorvikButton* _openPanelButton = nullptr;
    engine::SceneObject* _barObject = nullptr;
    engine::Image* _fillImage = nullptr;
    engine::Text* _fillText = nullptr;
    engine::SceneObject* _completeLevelsObject = nullptr;
    engine::Text* _completeLevelsText = nullptr;
    engine::SceneObject* _notificationObject = nullptr;
    engine::SceneObject* _moreStoriesComingObject = nullptr;
    engine::SceneObject* _lockedObject = nullptr;
    engine::Text* _lockedText = nullptr;

    void Initialize(UIManager* uiManager) override;
    void OnDestroy() override;
    void ShowView() override;
    void HideView() override;
    void SetIdleAreaButtonUI();
    void OnOpenPanelButton(UI::OpenType openType);
    /// The locked-feature popup for the story.
    void OpenLockedFeatureInfo();
    void CheckIdleAreaForceLanding();
    bool IsIdleAreaForceLanding() const;
    /// The look shown: "locked", "more_stories", "story_continues", "new_story", "levels", "hair_score",
    /// "completed" or "hidden".
    const std::string& Look() const { return _look; }

private:
    void SetBar(int value, int total);
    void Show(engine::SceneObject* o, bool on);
    std::string _look = "hidden";
    engine::DelayedCallHandle _refresh;
    engine::DelayedCallHandle _forcedCheck;
    bool _subscribed = false;
};

} // namespace StudioZorvik::IdleStory
