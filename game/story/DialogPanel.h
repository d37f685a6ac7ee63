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

/// One choice button under a speech.
class DialogChoiceView : public engine::Component {
public:
    engine::Text* _choiceText = nullptr;
    engine::Text* _priceText = nullptr;
    engine::SceneObject* _priceTag = nullptr;
    ZorvikButton* _choiceButton = nullptr;

    void Initialize(DialogPanel* panel);
    /// Every choice is free: the record's price is set to 0.
    void SetData(ChoiceData* choice, int characterId, int dialogId);
    void OnChoiceButtonClicked();
    const ChoiceData* Choice() const { return _choiceData; }

private:
    DialogPanel* _panel = nullptr;
    ChoiceData* _choiceData = nullptr;
    int _characterId = 0;
    int _dialogId = 0;
    engine::DelayedCallHandle _step;
};

/// One side of the dialog: the name tag, the speech box that types the text out, the choices.
class DialogSpeechView : public engine::Component {
public:
    engine::SceneObject* _viewObject = nullptr;
    engine::Text* _nameText = nullptr;
    engine::Image* _nameTag = nullptr;
    engine::Text* _speechText = nullptr;
    engine::SceneObject* _continueIndicator = nullptr;
    engine::SceneObject* _choicesParent = nullptr;
    std::vector<DialogChoiceView*> _choiceViews;

    void Initialize(DialogPanel* panel);
    void Hide();
    void ShowSpeech(const DialogData& dialog, int speechId, const std::string& name,
                    const DialogCharacterData* character);
    void ShowCutPointSpeech(int speechId, const std::string& name, const std::string& text);
    /// Shows the whole text at once (the complete button).
    void CompleteTyping();
    bool IsTyping() const;
    const std::string& FullText() const { return _fullText; }

private:
    void SetChoices();
    DialogPanel* _panel = nullptr;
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
    const DialogData* _dialogData = nullptr;
    const DialogCharacterData* _dialogCharacterData = nullptr;
    DialogSpeechView* _activeSpeechView = nullptr;
    int _speechId = 0;
    bool _isInteractShortCutDialog = false;
    std::string _cutPointSource;
    int _cutPointSourceId = -1;
};

} // namespace StudioZorvik::DialogSystem
