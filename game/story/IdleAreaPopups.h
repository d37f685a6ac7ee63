#pragma once
// The popups of the idle area: the information popup behind the HUD's "?" button, the more-story
// popup shown when the area opens by itself for a story that goes on after the levels it asked for,
// and the end-of-story reward popup of the main menu (it grants the story's reward item and shows it
// on a preview character).

#include "game/ui/ZorvikPopupPanel.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"

#include <string>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {
class ShowroomCharacter;
class UIManager;
class ZorvikButton;
} // namespace StudioZorvik

namespace StudioZorvik::IdleStory {

class IdleAreaPanelController;

/// "How the story works": a text over the HUD, closed by its button or by a tap on its background.
class IdleAreaInfoPopupPanel : public engine::Component {
public:
    ZorvikButton* _backgroundObjectButton = nullptr;
    ZorvikButton* _backButton = nullptr;
    engine::Text* _infoText = nullptr;

    virtual void Initialize();
    void Show();
    /// Hides the popup and reports it closed.
    virtual void Hide();
    bool IsShown() const;
    /// The text in the active language (the one the screen was made with when the language has none).
    void RefreshText();

protected:
    virtual int TextKey() const;
    bool _wired = false;
    std::string _madeText;
    bool _madeTextTaken = false;
};

/// "More of the story is here": over the HUD when the area opened by itself in level mode.
class IdleAreaMoreStoryUnlockedInfoPopupPanel : public IdleAreaInfoPopupPanel {
public:
    IdleAreaPanelController* _panelController = nullptr;

    void Initialize(IdleAreaPanelController* controller);
    /// Also offers the rename view when its forced opening is due.
    void Hide() override;

protected:
    int TextKey() const override;
};

/// The end-of-story reward: grants the story's reward item and shows it on the player's hair.
class IdleAreaRewardPopupPanel : public ZorvikPopupPanel {
public:
    static constexpr const char* PopupKey = "IdleAreaRewardPopupPanel";

    ZorvikButton* _backButton = nullptr;
    ZorvikButton* _shopButton = nullptr;
    /// The preview stage (camera and preview character) made once for the popup's picture.
    engine::SceneObject* _stageTemplate = nullptr;
    ShowroomCharacter* _showroomCharacter = nullptr;

    /// The item the popup grants (set by ShowIfDue before it shows).
    static inline std::string RewardId;

    /// The popup is due when the story is on, a reward is named, the story finished and the reward
    /// was not claimed yet.
    static bool IsDue(const std::string& rewardId);
    /// Shows the popup (self_open) and stores the reward as claimed when it is due; true when shown.
    static bool ShowIfDue(UIManager* ui, const std::string& rewardId);

    void Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) override;
    void OnShown() override;
    void OnHide() override;
    void OnDestroy() override;
    void OnBackButtonClicked();
    void OnShopButtonClicked();
    engine::SceneObject* Stage() const { return _stage.Get(); }

private:
    void DressPreview();
    void Close();
    engine::Ref<engine::SceneObject> _stage;
    engine::DelayedCallHandle _boing;
    bool _wired = false;
};

} // namespace StudioZorvik::IdleStory
