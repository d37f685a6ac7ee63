#pragma once
// The dialog screen: three speech views (the player on the left, the narrator and the cut points in
// the middle, the story character on the right) that type a speech out, the choice buttons under a
// speech, and the cut-point screen that holds the story until levels are played, hair score is paid or
// a rewarded ad is watched. The position in a dialog is stored after every step, so a dialog left at
// any speech resumes there.

#include "game/story/StoryData.h"
#include "game/ui/ZorvikPanel.h"

#include "engine/routine/DelayedCall.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Text;
class Image;
} // namespace engine

namespace StudioZorvik {
class ZorvikButton;
}

namespace StudioZorvik::DialogSystem {

class DialogPanel;
class DialogPanelController;

/// The text a choice's analytics call the question: the speech shown before the one with the choices.
std::string ChoiceQuestion(const DialogData* dialog, int characterId, int dialogId);

/// One choice button under a speech.
class DialogChoiceView : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
public:
    engine::Text* _choiceText = nullptr;
    engine::Text* _priceText = nullptr;
    engine::SceneObject* _priceTag = nullptr;
    ZorvikButton* _choiceButton = nullptr;
    /// The "not enough hair" badge (with a CanvasGroup that fades it).
    engine::SceneObject* _notEnoughHair = nullptr;
    /// Shown while the button is held and while a choice is being taken.
    engine::SceneObject* _pressedTintImage = nullptr;

    void Initialize(DialogPanel* panel);
    /// Every choice is free: the record's price is set to 0.
    void SetData(ChoiceData* choice, int characterId, int dialogId);
    void OnChoiceButtonClicked();
    void PointerDown();
    void PointerUp();
    void OnPointerDown(engine::PointerEventData&) override { PointerDown(); }
    void OnPointerUp(engine::PointerEventData&) override { PointerUp(); }
    const ChoiceData* Choice() const { return _choiceData; }
    bool BadgeShown() const;

private:
    void NotEnoughHair(const ChoiceData& choice, int owned);
    DialogPanel* _panel = nullptr;
    ChoiceData* _choiceData = nullptr;
    int _characterId = 0;
    int _dialogId = 0;
    engine::DelayedCallHandle _step;
    engine::Tween _badgeTween;
};

/// The offer over a dialog when a choice costs more hair score than the player owns (but at least the
/// remote share of it): a rewarded ad pays what is missing, the owned hair score pays the rest, and
/// the dialog goes on with that choice.
class DialogNotEnoughHairPanel : public engine::Component {
public:
    engine::Image* _currencyImage = nullptr;
    engine::Text* _progressText = nullptr;
    ZorvikButton* _backButton = nullptr;
    ZorvikButton* _getButton = nullptr;

    void Initialize(DialogPanel* panel);
    void Show(int currentAmount, int price, const ChoiceData& choice, int characterId, int dialogId);
    void Hide();
    bool IsShown() const;
    void OnBackButtonClicked();
    void OnGetButtonClicked();
    void OnRewardedFinished();
    int CurrentAmount() const { return _currentAmount; }
    int ChoicePrice() const { return _choicePrice; }

private:
    DialogPanel* _panel = nullptr;
    ChoiceData _choiceData;
    int _currentAmount = 0;
    int _choicePrice = 0;
    int _nextSpeechId = -1;
    int _characterId = 0;
    int _dialogId = 0;
    bool _wired = false;
    engine::DelayedCallHandle _step;
};

/// One side of the dialog: the name tag, the speech box that types the text out, the choices.
class DialogSpeechView : public engine::Component {
public:
    engine::SceneObject* _viewObject = nullptr;
    engine::Text* _nameText = nullptr;
    engine::Image* _nameTag = nullptr;
    /// The speaker's picture beside the name (shown only for a speaker that has one).
    engine::Image* _characterImage = nullptr;
    engine::Text* _speechText = nullptr;
    /// The speech box's shadow and the notch under it, and the box's arrow toward the speaker.
    engine::Image* _speechBoxShadow = nullptr;
    engine::Image* _speechBoxNotchShadow = nullptr;
    engine::Image* _speechBoxArrowImage = nullptr;
    engine::SceneObject* _continueIndicator = nullptr;
    engine::SceneObject* _choicesParent = nullptr;
    std::vector<DialogChoiceView*> _choiceViews;

    void Initialize(DialogPanel* panel);
    void Hide();
    /// Shows a speech: the speaker's name (and picture, when `image` names one) in the speaker's
    /// colours, the text typed out, then the choices.
    void ShowSpeech(const DialogData& dialog, int speechId, const std::string& name, const std::string& image,
                    const DialogCharacterData* character);
    void ShowCutPointSpeech(int speechId, const std::string& name, const std::string& image,
                            const std::string& text);
    /// Shows the whole text at once (the complete button).
    void CompleteTyping();
    bool IsTyping() const;
    const std::string& FullText() const { return _fullText; }

private:
    void SetChoices();
    void SetSpeaker(const std::string& name, const std::string& image, const DialogCharacterData* character);
    DialogPanel* _panel = nullptr;
    bool _defaultsTaken = false;
    engine::Color _defaultNameTag{0.2f, 0.2f, 0.4f, 1};
    engine::Color _defaultShadow{0, 0, 0, 0.5f};
    engine::Color _defaultArrow{1, 1, 1, 1};
    const DialogData* _dialog = nullptr;
    int _speechId = 0;
    std::string _fullText;
    engine::Tween _speechTween;
    engine::DelayedCallHandle _continueDelay;
};

class DialogPanel : public ZorvikPanel {
public:
    DialogSpeechView* _leftSpeechView = nullptr;
    DialogSpeechView* _middleSpeechView = nullptr;
    DialogSpeechView* _rightSpeechView = nullptr;
    ZorvikButton* _backButton = nullptr;
    ZorvikButton* _completeSpeechButton = nullptr;
    ZorvikButton* _nextSpeechButton = nullptr;
    ZorvikButton* _cutPointSkipButton = nullptr;
    ZorvikButton* _playLevelsButton = nullptr;
    ZorvikButton* _spendHairScoreButton = nullptr;
    engine::Text* _spendHairButtonText = nullptr;
    engine::Text* _playLevelsButtonText = nullptr;

    int cutPointHairScore = 0;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void OnShown() override;
    void OnHide() override;

    /// The dialog and its character, with the list they belong to (kept while the panel shows them).
    void SetData(const DialogData* dialog, const DialogCharacterData* character,
                 std::shared_ptr<DialogList> list = {});
    /// One step of the dialog: stores the position, stops at a cut point, ends the dialog at -1, or
    /// shows the speech.
    void NextSpeech(int speechId, const ChoiceData* choice);
    /// A building whose fill completed at a cut point.
    void ShowCutPointDialog(int buildingId, int score);
    void ControlCompleteSpeechButton(bool on);
    void ControlNextSpeechButton(bool on);
    void SetActiveSpeechView(DialogSpeechView* view) { _activeSpeechView = view; }
    /// The offer shown when a choice cannot be paid (set by the controller at initialisation).
    void SetNotEnoughHairPanel(DialogNotEnoughHairPanel* offer) { _notEnoughHairPanel = offer; }
    DialogNotEnoughHairPanel* NotEnoughHairPanel() const { return _notEnoughHairPanel; }

    void OnCompleteButton();
    void OnNextButton();
    void OnBackButton();
    void OnPlayLevelsButton();
    void OnSpendHairScoreButton();
    void OnSkipButton();
    void OnRewardedFinished();

    const DialogData* Dialog() const { return _dialogData; }
    int SpeechOnScreen() const { return _speechId; }
    bool ShowsCutPoint() const { return !_cutPointSource.empty(); }
    bool IsBuildingCutPoint() const { return _isInteractShortCutDialog; }
    DialogSpeechView* ActiveSpeechView() const { return _activeSpeechView; }

private:
    bool ControlCutPoint(int speechId);
    void ShowSpeechByOwner(int speechId);
    void ShowCutPointScreen(const std::string& source, int sourceId, bool buttonsFirst);
    void SetCutPointButtons();
    void PassCutPoint();
    void SetActive(ZorvikButton* button, bool on);

    std::shared_ptr<DialogList> _list;
    DialogNotEnoughHairPanel* _notEnoughHairPanel = nullptr;
    const DialogData* _dialogData = nullptr;
    const DialogCharacterData* _dialogCharacterData = nullptr;
    DialogSpeechView* _activeSpeechView = nullptr;
    int _speechId = 0;
    bool _isInteractShortCutDialog = false;
    std::string _cutPointSource;
    int _cutPointSourceId = -1;
};

} // namespace StudioZorvik::DialogSystem
