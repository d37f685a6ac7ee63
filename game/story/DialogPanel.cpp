#include "game/story/DialogPanel.h"

#include "game/core/PrefManager.h"
#include "game/framework/ZorvikLogger.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/story/DialogPanelController.h"
#include "game/story/DialogValues.h"
#include "game/story/IdleAreaController.h"
#include "game/story/IdleAreaPrefManager.h"
#include "game/story/StoryProgress.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TextTyping.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>

namespace StudioZorvik::DialogSystem {

using IdleStory::IdleAreaPrefManager;
using IdleStory::StoryProgress;

namespace {

constexpr float kLettersPerSecond = 17.0f;
const char* kContinueIndicatorDelay = "ContinueIndicatorDelay";

void SetShown(engine::SceneObject* o, bool on) {
    if (o != nullptr && o->ActiveSelf() != on) o->SetActive(on);
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::string NarratorName() {
    const DialogCharacterData* narrator = DialogPanelController::Dialogs().FindCharacter(-1);
    return narrator ? narrator->Name : std::string("Guide");
}

} // namespace

// ---- choice button ---------------------------------------------------------------------------

void DialogChoiceView::Initialize(DialogPanel* panel) {
    _panel = panel;
    if (_choiceButton != nullptr) {
        _choiceButton->OnClick().RemoveAllListeners();
        _choiceButton->OnClick().AddListener([this] { OnChoiceButtonClicked(); });
    }
}

void DialogChoiceView::SetData(ChoiceData* choice, int characterId, int dialogId) {
    _choiceData = choice;
    // Every choice is free; the shared record keeps the change.
    choice->Price = 0;
    _characterId = characterId;
    _dialogId = dialogId;
    if (_choiceText != nullptr) _choiceText->SetText(DialogPanelController::ChangeCharacterNames(choice->ChoiceText));
    if (_priceText != nullptr) _priceText->SetText(std::to_string(choice->Price));
    SetShown(_priceTag, choice->Price != 0);
    if (_choiceButton != nullptr) _choiceButton->SetInteractable(true);
}

void DialogChoiceView::OnChoiceButtonClicked() {
    if (_choiceData == nullptr || _panel == nullptr) return;
    if (_choiceButton != nullptr) _choiceButton->SetInteractable(false);
    const ChoiceData choice = *_choiceData;
    const int owned = StoryProgress::OwnedHairScore();
    if (owned < choice.Price) {
        // Prices are forced to 0, so this is only reached by a record changed after SetData.
        if (_choiceButton != nullptr) _choiceButton->SetInteractable(true);
        return;
    }
    if (choice.Price != 0) StoryProgress::ChangeHairScore(-choice.Price);
    DialogValues::SpentHairScoreValue += choice.Price;
    DialogValues::SelectedChoiceCount += 1;
    const DialogData* dialog = _panel->Dialog();
    const SpeechData* question =
        dialog ? dialog->FindSpeech(DialogPrefManager::GetLastCompletedSpeech(_characterId, _dialogId)) : nullptr;
    Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(
        StoryProgress::Level(), "choice_selected",
        {{"is_hair_score_spent", choice.Price > 0 ? 1 : 0},
         {"question", question ? question->SpeechText : std::string()},
         {"choice", _choiceText ? _choiceText->GetText() : choice.ChoiceText}});
    engine::Ref<DialogChoiceView> self(this);
    _step.Kill();
    _step = engine::DelayedCall::Run(1.0f, [self, choice] {
        if (!self) return;
        if (self->_choiceButton != nullptr) self->_choiceButton->SetInteractable(true);
        if (self->_panel != nullptr) self->_panel->NextSpeech(choice.NextSpeechId, &choice);
    });
}

// ---- speech view -----------------------------------------------------------------------------

void DialogSpeechView::Initialize(DialogPanel* panel) {
    _panel = panel;
    for (DialogChoiceView* choice : _choiceViews)
        if (choice != nullptr) choice->Initialize(panel);
}

void DialogSpeechView::Hide() {
    _speechTween.Kill();
    _continueDelay.Kill();
    SetShown(_viewObject != nullptr ? _viewObject : GetSceneObject(), false);
}

bool DialogSpeechView::IsTyping() const {
    return _speechTween.IsActive();
}

void DialogSpeechView::ShowSpeech(const DialogData& dialog, int speechId, const std::string& name,
                                  const DialogCharacterData* character) {
    SetShown(_viewObject != nullptr ? _viewObject : GetSceneObject(), true);
    _panel->SetActiveSpeechView(this);
    _dialog = &dialog;
    _speechId = speechId;
    if (_nameText != nullptr) _nameText->SetText(Upper(name));
    if (_nameTag != nullptr && character != nullptr) _nameTag->SetColor(character->NameTagColor);
    if (_speechText != nullptr) _speechText->SetText("");
    for (DialogChoiceView* choice : _choiceViews)
        if (choice != nullptr) SetShown(choice->GetSceneObject(), false);
    _panel->ControlCompleteSpeechButton(true);
    _panel->ControlNextSpeechButton(false);
    _continueDelay.Kill();
    SetShown(_continueIndicator, false);

    const SpeechData* speech = dialog.FindSpeech(speechId);
    if (speech == nullptr) return;
    if (dialog.CharacterId != -1 && DialogPanelController::OnSetCameraState.Count() > 0)
        DialogPanelController::OnSetCameraState.Invoke(speech->ChoiceDatas.size() > 1 ? DialogCameraState::Choice
                                                                                       : DialogCameraState::CloseUp);
    _fullText = DialogPanelController::ChangeCharacterNames(speech->SpeechText);
    const float duration = static_cast<float>(engine::TextTyping::VisibleLength(_fullText)) / kLettersPerSecond;
    engine::Ref<DialogSpeechView> self(this);
    _speechTween.Kill();
    engine::Text* target = _speechText;
    _speechTween = engine::Tween::Typing(
                       _fullText, duration,
                       [self, target](std::string_view shown) {
                           if (self && target) target->SetText(std::string(shown));
                       })
                       .SetEase(engine::Ease::Linear)
                       .SetTarget(this)
                       .OnComplete([self] {
                           if (self) self->SetChoices();
                       });
}

void DialogSpeechView::CompleteTyping() {
    if (_speechTween.IsActive()) _speechTween.Complete();
}

void DialogSpeechView::SetChoices() {
    if (_speechText != nullptr) _speechText->SetText(_fullText);
    _panel->ControlCompleteSpeechButton(false);
    const SpeechData* speech = _dialog ? _dialog->FindSpeech(_speechId) : nullptr;
    if (speech == nullptr) return;
    const bool single = speech->ChoiceDatas.size() == 1;
    if (single) {
        _panel->ControlNextSpeechButton(true);
        engine::SceneObject* indicator = _continueIndicator;
        _continueDelay = engine::DelayedCall::Run(
            3.0f,
            [indicator] { SetShown(indicator, true); }, false, kContinueIndicatorDelay);
    }
    SetShown(_choicesParent, !single);
    if (single) return;
    // The record is the story data's own; the forced price of 0 stays in it.
    auto* mutableSpeech = const_cast<SpeechData*>(speech);
    if (mutableSpeech->ChoiceDatas.size() > _choiceViews.size())
        ZorvikLogger::WarningLog("speech " + std::to_string(_speechId) + " has more choices than buttons",
                                 LogEnvironment::Production);
    for (std::size_t i = 0; i < _choiceViews.size() && i < mutableSpeech->ChoiceDatas.size(); ++i) {
        if (_choiceViews[i] == nullptr) continue;
        SetShown(_choiceViews[i]->GetSceneObject(), true);
        _choiceViews[i]->SetData(&mutableSpeech->ChoiceDatas[i], _dialog->CharacterId, _dialog->Id);
    }
}

void DialogSpeechView::ShowCutPointSpeech(int speechId, const std::string& name, const std::string& text) {
    SetShown(_viewObject != nullptr ? _viewObject : GetSceneObject(), true);
    _panel->SetActiveSpeechView(this);
    _speechId = speechId;
    _speechTween.Kill();
    if (_nameText != nullptr) _nameText->SetText(Upper(name));
    _fullText = text;
    if (_speechText != nullptr) _speechText->SetText(text);
    for (DialogChoiceView* choice : _choiceViews)
        if (choice != nullptr) SetShown(choice->GetSceneObject(), false);
    _panel->ControlCompleteSpeechButton(false);
    _panel->ControlNextSpeechButton(false);
    _continueDelay.Kill();
    SetShown(_continueIndicator, false);
    if (DialogPanelController::OnCutPointDialogShow.Count() > 0) DialogPanelController::OnCutPointDialogShow.Invoke();
}

// ---- panel -----------------------------------------------------------------------------------

void DialogPanel::SetActive(ZorvikButton* button, bool on) {
    if (button != nullptr) SetShown(button->GetSceneObject(), on);
}

void DialogPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    for (DialogSpeechView* view : {_leftSpeechView, _middleSpeechView, _rightSpeechView})
        if (view != nullptr) {
            view->Initialize(this);
            view->Hide();
        }
    auto wire = [](ZorvikButton* b, std::function<void()> fn) {
        if (b != nullptr) b->OnClick().AddListener(std::move(fn));
    };
    wire(_completeSpeechButton, [this] { OnCompleteButton(); });
    wire(_nextSpeechButton, [this] { OnNextButton(); });
    wire(_backButton, [this] { OnBackButton(); });
    wire(_playLevelsButton, [this] { OnPlayLevelsButton(); });
    wire(_spendHairScoreButton, [this] { OnSpendHairScoreButton(); });
    wire(_cutPointSkipButton, [this] { OnSkipButton(); });
    if (uiManager != nullptr)
        uiManager->OnShowStoryCutPointDialog += ZORVIK_METHOD(this, &DialogPanel::ShowCutPointDialog);
}

void DialogPanel::SetData(const DialogData* dialog, const DialogCharacterData* character,
                          std::shared_ptr<DialogList> list) {
    _list = std::move(list);
    _dialogData = dialog;
    _dialogCharacterData = character;
    _isInteractShortCutDialog = false;
}

void DialogPanel::OnShown() {
    ZorvikPanel::OnShown();
    for (DialogSpeechView* view : {_leftSpeechView, _middleSpeechView, _rightSpeechView})
        if (view != nullptr) view->Hide();
    if (_isInteractShortCutDialog || _dialogData == nullptr) return;
    _speechId = DialogPrefManager::GetNextSpeech(_dialogData->CharacterId, _dialogData->Id);
    if (ControlCutPoint(_speechId)) {
        ShowCutPointScreen("speech", _speechId, false);
        return;
    }
    SetCutPointButtons();
    SetActive(_cutPointSkipButton, false);
    SetActive(_playLevelsButton, false);
    SetActive(_spendHairScoreButton, false);
    ShowSpeechByOwner(_speechId);
}

void DialogPanel::OnHide() {
    ZorvikPanel::OnHide();
    // Only while the area is there: a panel hidden as the scene goes down tells no camera.
    if (IdleStory::IdleAreaController::Instance() != nullptr && DialogPanelController::OnSetCameraState.Count() > 0)
        DialogPanelController::OnSetCameraState.Invoke(DialogCameraState::Normal);
    _isInteractShortCutDialog = false;
    SetActive(_cutPointSkipButton, false);
    SetActive(_playLevelsButton, false);
    SetActive(_spendHairScoreButton, false);
    for (DialogSpeechView* view : {_leftSpeechView, _middleSpeechView, _rightSpeechView})
        if (view != nullptr) view->Hide();
    if (DialogPanelController::OnDialogPanelClosed.Count() > 0) DialogPanelController::OnDialogPanelClosed.Invoke();
}

bool DialogPanel::ControlCutPoint(int speechId) {
    return StoryProgress::ControlDialogCutPoint(speechId, cutPointHairScore);
}

void DialogPanel::ShowSpeechByOwner(int speechId) {
    if (_dialogData == nullptr) return;
    const SpeechData* speech = DialogPanelController::GetSpeechData(_dialogData, speechId);
    if (speech == nullptr) return;
    switch (speech->Owner) {
    case SpeechOwner::Player:
        if (_leftSpeechView)
            _leftSpeechView->ShowSpeech(*_dialogData, speechId, DialogPanelController::StoryPlayerName, nullptr);
        break;
    case SpeechOwner::Narrator:
        if (_middleSpeechView)
            _middleSpeechView->ShowSpeech(*_dialogData, speechId, NarratorName(),
                                          DialogPanelController::Dialogs().FindCharacter(-1));
        break;
    case SpeechOwner::NPC:
        if (_rightSpeechView)
            _rightSpeechView->ShowSpeech(*_dialogData, speechId,
                                         _dialogCharacterData ? _dialogCharacterData->Name : std::string(),
                                         _dialogCharacterData);
        break;
    }
}

void DialogPanel::NextSpeech(int speechId, const ChoiceData* choicePtr) {
    if (_dialogData == nullptr) return;
    const ChoiceData choice = choicePtr ? *choicePtr : ChoiceData{};
    for (DialogSpeechView* view : {_leftSpeechView, _middleSpeechView, _rightSpeechView})
        if (view != nullptr) view->Hide();
    const int character = _dialogData->CharacterId;
    const int dialog = _dialogData->Id;
    DialogPrefManager::SetLastCompletedSpeech(character, dialog, _speechId);
    DialogPrefManager::SetNextSpeech(character, dialog, speechId);
    _speechId = speechId;
    if (speechId != -1 && ControlCutPoint(speechId)) {
        ShowCutPointScreen("speech", speechId, false);
        return;
    }
    SetActive(_cutPointSkipButton, false);
    SetActive(_playLevelsButton, false);
    SetActive(_spendHairScoreButton, false);
    if (speechId != -1) {
        ShowSpeechByOwner(speechId);
        return;
    }
    // The dialog's end: the next character's dialog is prepared before the story moves on.
    DialogPrefManager::SetLastCompletedDialog(character, dialog);
    const DialogData* next = DialogPanelController::GetDialogData(choice.NextInteractionsNextDialogId);
    const int firstSpeech = next ? next->FirstSpeechId() : 0;
    if (choice.SetNextInteractionAfterBuilding) {
        DialogPrefManager::SetNextDialogId(choice.AfterBuildingNextInteractionId, choice.NextInteractionsNextDialogId);
        DialogPrefManager::SetNextSpeech(choice.AfterBuildingNextInteractionId, choice.NextInteractionsNextDialogId,
                                         firstSpeech);
        IdleAreaPrefManager::SetNextBuildingInteractionId(choice.AfterBuildingNextInteractionId);
        if (IdleStory::IdleAreaController* area = IdleStory::IdleAreaController::Instance())
            area->SetBuildingNextInteraction(choice.NextInteractionId, choice.AfterBuildingNextInteractionId);
    } else {
        DialogPrefManager::SetNextDialogId(choice.NextInteractionId, choice.NextInteractionsNextDialogId);
        DialogPrefManager::SetNextSpeech(choice.NextInteractionId, choice.NextInteractionsNextDialogId, firstSpeech);
    }
    if (_panelController != nullptr) _panelController->HidePanel();
    if (DialogPanelController::OnDialogFinish.Count() > 0)
        DialogPanelController::OnDialogFinish.Invoke(character, choice.NextInteractionId);
}

void DialogPanel::SetCutPointButtons() {
    const bool hairMode = StoryProgress::HairScoreMode();
    SetActive(_cutPointSkipButton, DialogValues::DialogSkipButtonActive());
    if (_playLevelsButtonText != nullptr)
        _playLevelsButtonText->SetText("GO TO LEVEL " + std::to_string(PrefManager::GetLevel()));
    if (!hairMode) {
        SetActive(_playLevelsButton, true);
        SetActive(_spendHairScoreButton, false);
        return;
    }
    const bool enough = StoryProgress::OwnedHairScore() >= cutPointHairScore;
    SetActive(_playLevelsButton, !enough);
    SetActive(_spendHairScoreButton, enough);
    if (_spendHairButtonText != nullptr) _spendHairButtonText->SetText("PAY " + std::to_string(cutPointHairScore));
}

void DialogPanel::ShowCutPointScreen(const std::string& source, int sourceId, bool buttonsFirst) {
    auto report = [&] {
        _cutPointSource = source;
        _cutPointSourceId = sourceId;
        Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(
            StoryProgress::Level(), "cut_point_reached",
            {{"type", source}, {"id", sourceId}, {"unique_cut_point", DialogPrefManager::GetUniqueCutPointCount()}});
    };
    if (!buttonsFirst) report();
    SetCutPointButtons();
    if (buttonsFirst) report();
    std::string text;
    const DialogData& cut = DialogPanelController::GetCutPointDialog();
    if (!cut.SpeechDatas.empty()) text = cut.SpeechDatas.front().SpeechText;
    if (StoryProgress::HairScoreMode()) {
        const std::string marker = "{HairScoreCount}";
        for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker))
            text.replace(at, marker.size(), std::to_string(cutPointHairScore));
    } else {
        const int remaining = DialogPrefManager::GetStoryRemainingLevel();
        for (std::size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}"))
            text.replace(at, 2, std::to_string(std::max(remaining, 0)));
        if (remaining == 1)
            for (std::size_t at = text.find("levels"); at != std::string::npos; at = text.find("levels", at))
                text.replace(at, 6, "level");
    }
    if (_middleSpeechView != nullptr) _middleSpeechView->ShowCutPointSpeech(_speechId, NarratorName(), text);
}

void DialogPanel::ShowCutPointDialog(int buildingId, int score) {
    if (DialogPanelController::OnDialogStart.Count() > 0) DialogPanelController::OnDialogStart.Invoke();
    _isInteractShortCutDialog = true;
    GetSceneObject()->SetActive(true);
    cutPointHairScore = score;
    ShowCutPointScreen("building", buildingId, true);
}

void DialogPanel::ControlCompleteSpeechButton(bool on) {
    SetActive(_completeSpeechButton, on);
}

void DialogPanel::ControlNextSpeechButton(bool on) {
    SetActive(_nextSpeechButton, on);
}

void DialogPanel::OnCompleteButton() {
    if (_activeSpeechView != nullptr) _activeSpeechView->CompleteTyping();
    ControlCompleteSpeechButton(false);
}

void DialogPanel::OnNextButton() {
    const SpeechData* speech = _dialogData ? _dialogData->FindSpeech(_speechId) : nullptr;
    ControlNextSpeechButton(false);
    if (speech == nullptr || speech->ChoiceDatas.empty()) return;
    const ChoiceData choice = speech->ChoiceDatas.front();
    NextSpeech(choice.NextSpeechId, &choice);
}

void DialogPanel::OnBackButton() {
    std::string cameFrom = "speech";
    if (!_cutPointSource.empty()) {
        cameFrom = "cutpoint";
    } else if (const SpeechData* speech = _dialogData ? _dialogData->FindSpeech(_speechId) : nullptr;
               speech && speech->ChoiceDatas.size() > 1) {
        cameFrom = "choice";
    }
    if (_panelController != nullptr) _panelController->HidePanel();
    else GetSceneObject()->SetActive(false);
    Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(StoryProgress::Level(), "back_tapped",
                                                                {{"came_from", cameFrom}});
}

void DialogPanel::OnPlayLevelsButton() {
    OnBackButton();
    if (DialogPanelController::OnCloseIdleArea.Count() > 0) DialogPanelController::OnCloseIdleArea.Invoke();
}

void DialogPanel::PassCutPoint() {
    _cutPointSource.clear();
    _cutPointSourceId = -100;
    if (_isInteractShortCutDialog) {
        if (DialogPanelController::OnCutPointSkipped.Count() > 0) DialogPanelController::OnCutPointSkipped.Invoke();
        GetSceneObject()->SetActive(false);
        return;
    }
    const SpeechData* speech = _dialogData ? _dialogData->FindSpeech(_speechId) : nullptr;
    if (speech == nullptr || speech->ChoiceDatas.empty()) return;
    // The check passes now: the speech itself is shown.
    const ChoiceData first = speech->ChoiceDatas.front();
    const int at = _speechId;
    NextSpeech(at, &first);
}

void DialogPanel::OnSpendHairScoreButton() {
    if (StoryProgress::OwnedHairScore() < cutPointHairScore) return;
    SetActive(_spendHairScoreButton, false);
    engine::Ref<DialogPanel> self(this);
    StoryProgress::PayCutPoint(_cutPointSource, _cutPointSourceId, cutPointHairScore, _speechId, [self] {
        if (self) self->PassCutPoint();
    });
}

void DialogPanel::OnSkipButton() {
    AnalyticsParameters parameters{{"type", _cutPointSource}, {"id", _cutPointSourceId}};
    Analytics::AnalyticsManager::Instance()->SendButtonTapped(StoryProgress::Level(), "rw_idle_level_continue_story",
                                                              parameters, Analytics::EventSource::Undefined);
    AdvertisementManager* ads = AdvertisementManager::Instance();
    engine::Ref<DialogPanel> self(this);
    const std::string placement = _cutPointSkipButton ? _cutPointSkipButton->EventName : "idle_level_skip_button";
    if (ads == nullptr) {
        ZorvikLogger::WarningLog("no ad controller: the cut point stays", LogEnvironment::Development);
        return;
    }
    ads->ShowRewarded(placement, _cutPointSkipButton ? _cutPointSkipButton->GetTransform() : nullptr,
                      [self] {
                          if (self) self->OnRewardedFinished();
                      },
                      {}, {});
}

void DialogPanel::OnRewardedFinished() {
    StoryProgress::SkipCutPoint(_speechId);
    PassCutPoint();
}

} // namespace StudioZorvik::DialogSystem
