/*
 * Runs a story conversation speech by speech: the panel finds the next speech, the view for its
 * owner types it out, and the chosen answer, or the single one behind the next button, names the
 * speech that follows. DialogPanel::NextSpeech is the centre of that loop: it saves progress, then
 * stops at a cut point, shows a speech, or ends the dialog at speech id -1. Views and choice
 * buttons call back into the panel handed to them in Initialize, so that has to run before a
 * speech is shown. At a cut point the middle view shows a fixed text while the panel offers
 * playing levels, paying hair score or a rewarded ad.
 */
#include "game/story/DialogPanel.h"

#include "game/core/PrefManager.h"
#include "game/core/records/DialogValues.h"
#include "game/framework/FelUtil.h"
#include "game/framework/ZorvikLogger.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/story/DialogPanelController.h"
#include "game/story/IdleAreaController.h"
#include "game/story/IdleAreaPrefManager.h"
#include "game/story/StoryProgress.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TextTyping.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>

namespace StudioZorvik::DialogSystem {

using IdleStory::IdleAreaPrefManager;
using IdleStory::StoryProgress;

namespace {

// Typing speed: a speech with 34 visible letters takes 34 / 17 = 2 seconds to appear.
constexpr float kLettersPerSecond = 17.0f;
const char* kContinueIndicatorDelay = "ContinueIndicatorDelay";

// Accepts null, so optional scene references need no check at the call. The current state is
// compared first, so an object already in the wanted state gets no repeated SetActive.
void SetShown(engine::SceneObject* o, bool on) {
    if (o != nullptr && o->ActiveSelf() != on) o->SetActive(on);
}

// Works byte by byte on its own copy. The lambda takes unsigned char because toupper is undefined
// for negative values, which a plain char can hold for bytes above 127.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The narrator is the character record with id -1; without that record a fixed name is used. As a
// speech id, -1 means something else: the end of the dialog.
std::string NarratorName() {
    const DialogCharacterData* narrator = DialogPanelController::Dialogs().FindCharacter(-1);
    return narrator ? narrator->Name : std::string("Guide");
}

/// The player's portrait in the story area's plain look (tools/make_pictures.py draws it).
const std::string PlayerPortrait = "Story/PortraitPlayer";

/// The narrator's picture from its character record.
std::string NarratorImage() {
    // With no record the result is empty, which makes SetSpeaker hide the portrait instead of
    // setting a sprite.
    const DialogCharacterData* narrator = DialogPanelController::Dialogs().FindCharacter(-1);
    return narrator ? narrator->CharacterImage : std::string();
}

} // namespace

// ---- choice button ---------------------------------------------------------------------------

std::string ChoiceQuestion(const DialogData* dialog, int characterId, int dialogId) {
    // The question is the speech completed before the one with the choices. NextSpeech stores that
    // id when it moves on: going from speech 3 to speech 4 saves 3, so a choice made in speech 4
    // is reported with the text of speech 3. A null dialog or an unknown id gives an empty string.
    const SpeechData* question =
        dialog ? dialog->FindSpeech(DialogPrefManager::GetLastCompletedSpeech(characterId, dialogId))
               : nullptr;
    return question ? question->SpeechText : std::string();
}

void DialogChoiceView::Initialize(DialogPanel* panel) {
    _panel = panel;
    if (_choiceButton != nullptr) {
        // Clearing first lets Initialize run again without one press being handled twice.
        _choiceButton->OnClick().RemoveAllListeners();
        _choiceButton->OnClick().AddListener([this] { OnChoiceButtonClicked(); });
    }
    SetShown(_pressedTintImage, false);
    SetShown(_notEnoughHair, false);
}

void DialogChoiceView::SetData(ChoiceData* choice, int characterId, int dialogId) {
    // Keeps a pointer into the story record, not a copy, so the list holding the choice must stay
    // in place while this button can be pressed.
    _choiceData = choice;
    // Every choice is free; the shared record keeps the change.
    choice->Price = 0;
    _characterId = characterId;
    _dialogId = dialogId;
    // The translated line is picked first and the character names are put in afterwards, so the
    // replacement works on the text that is really shown.
    if (_choiceText != nullptr)
        _choiceText->SetText(DialogPanelController::ChangeCharacterNames(
            DialogPanelController::StoryLine(choice->ChoiceText, choice->TranslationId)));
    if (_priceText != nullptr) _priceText->SetText(std::to_string(choice->Price));
    SetShown(_priceTag, choice->Price != 0);
    // The same button serves one speech after another, and an earlier press may have left it
    // disabled.
    if (_choiceButton != nullptr) _choiceButton->SetInteractable(true);
}

void DialogChoiceView::PointerDown() {
    SetShown(_pressedTintImage, true);
}

void DialogChoiceView::PointerUp() {
    SetShown(_pressedTintImage, false);
}

// The badge object's own active flag is the state; no separate field has to be kept in step with
// it.
bool DialogChoiceView::BadgeShown() const {
    return _notEnoughHair != nullptr && _notEnoughHair->ActiveSelf();
}

void DialogChoiceView::OnChoiceButtonClicked() {
    if (_choiceData == nullptr || _panel == nullptr) return;
    // Disabled at once, so a second tap during the one-second wait below cannot pay or advance
    // again. Each path that lets the player choose again has to enable it.
    if (_choiceButton != nullptr) _choiceButton->SetInteractable(false);
    SetShown(_pressedTintImage, true);
    // A copy, because the delayed step below uses the choice a second later, when _choiceData may
    // already point to another speech's record.
    const ChoiceData choice = *_choiceData;
    const int owned = StoryProgress::OwnedHairScore();
    if (owned < choice.Price) {
        NotEnoughHair(choice, owned);
        return;
    }
    // The balance was read before this payment, so the comparison above and the amount reported
    // below both start from the same number.
    if (choice.Price != 0) StoryProgress::ChangeHairScore(-choice.Price);
    DialogValues::SpentHairScoreValue += choice.Price;
    DialogValues::SelectedChoiceCount += 1;
    // Has to be sent before NextSpeech runs: that call overwrites the last completed speech, from
    // which ChoiceQuestion gets its text.
    Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(
        StoryProgress::Level(), "choice_selected",
        {{"is_hair_score_spent", choice.Price > 0 ? 1 : 0},
         {"question", ChoiceQuestion(_panel->Dialog(), _characterId, _dialogId)},
         {"choice", _choiceText ? _choiceText->GetText() : choice.ChoiceText}});
    // Reports the change and the balance after it: 120 owned with a price of 50 gives -50 and 70.
    // A free choice sends no transaction.
    if (choice.Price != 0)
        Analytics::AnalyticsManager::Instance()->SendTransaction(
            StoryProgress::Level(), "hair_score", -choice.Price, owned - choice.Price, "choice");
    engine::Ref<DialogChoiceView> self(this);
    _step.Kill();
    // The pressed tint stays for a second before the dialog moves on. The look is reset before
    // NextSpeech, because that call may reuse this same view for the next choices. The reference
    // is checked since the view can be destroyed during the wait.
    _step = engine::DelayedCall::Run(1.0f, [self, choice] {
        if (!self) return;
        SetShown(self->_pressedTintImage, false);
        if (self->_choiceButton != nullptr) self->_choiceButton->SetInteractable(true);
        if (self->_panel != nullptr) self->_panel->NextSpeech(choice.NextSpeechId, &choice);
    });
}

// The choice costs more than the player owns: with most of the price owned the offer opens (an ad
// pays the rest), otherwise the badge says so for a moment.
void DialogChoiceView::NotEnoughHair(const ChoiceData& choice, int owned) {
    SetShown(_pressedTintImage, false);
    // Multiplying by 100.0 keeps the fraction: 2 owned of 3 gives 66.67, not 66. The test for a
    // positive price avoids dividing by zero.
    const double share = choice.Price > 0 ? owned * 100.0 / choice.Price : 0.0;
    std::string event;
    DialogNotEnoughHairPanel* offer = _panel->NotEnoughHairPanel();
    // Owning 80 of 100 gives a share of 80, so the offer opens when the minimum is 80 or lower.
    // Without an offer panel the badge is used whatever the share.
    if (share >= DialogValues::NotEnoughRwMinPercentage() && offer != nullptr) {
        // Enabled again now, because the offer can be closed with its back button and the choice
        // must then be pressable.
        if (_choiceButton != nullptr) _choiceButton->SetInteractable(true);
        offer->Show(owned, choice.Price, choice, _characterId, _dialogId);
        event = "get_remaining_hair_score_shown";
    } else {
        // A badge is still running: its own ending enables the button again, so nothing is
        // restarted and no second event is sent.
        if (BadgeShown()) return;
        event = "not_enough_hair_score_shown";
        SetShown(_notEnoughHair, true);
        engine::CanvasGroup* group =
            _notEnoughHair ? _notEnoughHair->GetComponent<engine::CanvasGroup>() : nullptr;
        engine::Ref<DialogChoiceView> self(this);
        // Shared by both endings below, so the button comes back and the badge goes away with or
        // without a fade.
        auto done = [self] {
            if (!self) return;
            if (self->_choiceButton != nullptr) self->_choiceButton->SetInteractable(true);
            SetShown(self->_notEnoughHair, false);
        };
        _badgeTween.Kill();
        // The fade takes 0.25 s in, 1.5 s of hold and 1 s out, 2.75 s in total. Without a canvas
        // group the plain delay below waits the same 2.75 s, so the two times have to be changed
        // together.
        if (group != nullptr) {
            group->SetAlpha(0);
            engine::Sequence fade = engine::Tween::NewSequence();
            fade.Append(engine::UiTweens::Fade(group, 1.0f, 0.25f));
            fade.AppendInterval(1.5f);
            fade.Append(engine::UiTweens::Fade(group, 0.0f, 1.0f));
            fade.SetTarget(GetSceneObject()).OnComplete(done);
            _badgeTween = fade;
        } else {
            _step.Kill();
            _step = engine::DelayedCall::Run(2.75f, done);
        }
    }
    const std::string question = ChoiceQuestion(_panel->Dialog(), _characterId, _dialogId);
    const std::string label = _choiceText ? _choiceText->GetText() : choice.ChoiceText;
    auto* analytics = Analytics::AnalyticsManager::Instance();
    // The first event tells which reaction the player saw, offer or badge; the second records the
    // choice itself with its question and label.
    analytics->SendIdleLevelEvent(StoryProgress::Level(), event,
                                  {{"user_hair_score", owned}, {"choice_hair_score", choice.Price}});
    analytics->SendIdleLevelEvent(StoryProgress::Level(), "not_enough_hair_choice_selected",
                                  {{"user_hair_score", owned},
                                   {"choice_hair_score", choice.Price},
                                   {"question", question},
                                   {"choice", label}});
}

// ---- not-enough-hair offer -------------------------------------------------------------------

void DialogNotEnoughHairPanel::Initialize(DialogPanel* panel) {
    _panel = panel;
    // Listeners are added on the first call alone, so a repeated Initialize does not double the
    // handlers. The panel reference and the hidden state are renewed each time.
    if (!_wired) {
        _wired = true;
        if (_backButton != nullptr) _backButton->OnClick().AddListener([this] { OnBackButtonClicked(); });
        if (_getButton != nullptr) _getButton->OnClick().AddListener([this] { OnGetButtonClicked(); });
    }
    GetSceneObject()->SetActive(false);
}

bool DialogNotEnoughHairPanel::IsShown() const {
    return GetSceneObject()->ActiveSelf();
}

void DialogNotEnoughHairPanel::Show(int currentAmount, int price, const ChoiceData& choice, int characterId,
                                    int dialogId) {
    // The amounts and the choice are copied, because the ad may finish much later, after the
    // button that opened the offer has been given other data.
    _currentAmount = currentAmount;
    _choicePrice = price;
    _choiceData = choice;
    _nextSpeechId = choice.NextSpeechId;
    _characterId = characterId;
    _dialogId = dialogId;
    if (_progressText != nullptr)
        _progressText->SetText(std::to_string(currentAmount) + "/" + std::to_string(price));
    GetSceneObject()->SetActive(true);
}

void DialogNotEnoughHairPanel::Hide() {
    GetSceneObject()->SetActive(false);
}

// Hiding also gives up a reward still on its way: OnRewardedFinished does nothing once the offer
// is closed.
void DialogNotEnoughHairPanel::OnBackButtonClicked() {
    Hide();
}

void DialogNotEnoughHairPanel::OnGetButtonClicked() {
    // The button's event name serves twice: as the ad placement, and with "rw_" in front as the
    // name of the reported tap.
    const std::string event = _getButton ? _getButton->EventName : std::string("get_remaining_hair_score");
    Analytics::AnalyticsManager::Instance()->SendButtonTapped(
        StoryProgress::Level(), "rw_" + event,
        {{"user_hair_score", _currentAmount}, {"choice_hair_score", _choicePrice}},
        Analytics::EventSource::Undefined);
    AdvertisementManager* ads = AdvertisementManager::Instance();
    // The offer stays open here, so the player can still leave it with the back button.
    if (ads == nullptr) {
        ZorvikLogger::WarningLog("no ad controller: the choice stays unpaid", LogEnvironment::Development);
        return;
    }
    engine::Ref<DialogNotEnoughHairPanel> self(this);
    // The reward can arrive after the scene has changed, so the callback goes through a checked
    // reference. An empty callback fills each of the last two arguments.
    ads->ShowRewarded(event, _getButton ? _getButton->GetTransform() : nullptr,
                      [self] {
                          if (self) self->OnRewardedFinished();
                      },
                      {}, {});
}

void DialogNotEnoughHairPanel::OnRewardedFinished() {
    // The offer may have been closed while the ad ran, by its back button or by
    // DialogPanel::OnHide; the choice is then neither paid nor taken.
    if (!IsShown()) return;
    // The owned hair score pays its part (never more than is owned now); the ad pays the rest.
    const int owned = std::clamp(StoryProgress::OwnedHairScore(), 0, _currentAmount);
    // With a price of 100, 80 owned when the offer opened and 60 owned now, the player pays 60 and
    // the ad 40. The transaction reports +40 and a balance of 60 + 40 = 100, the state just before
    // the price is taken.
    const int paidByAd = _choicePrice - owned;
    auto* analytics = Analytics::AnalyticsManager::Instance();
    analytics->SendTransaction(StoryProgress::Level(), "hair_score", paidByAd, owned + paidByAd,
                               "rw_get_remaining_hair_score");
    analytics->SendIdleLevelEvent(
        StoryProgress::Level(), "choice_selected",
        {{"is_hair_score_spent", 1},
         {"question", ChoiceQuestion(_panel ? _panel->Dialog() : nullptr, _characterId, _dialogId)},
         {"choice", _choiceData.ChoiceText}});
    // Only the owned part is taken from the balance, since the ad's part was never added to it.
    // The spent total below still counts the full price.
    if (owned > 0) StoryProgress::ChangeHairScore(-owned);
    DialogValues::SpentHairScoreValue += _choicePrice;
    DialogValues::SelectedChoiceCount += 1;
    // The delayed step holds the dialog panel, not this offer, because the offer is hidden right
    // below and has no part in moving on.
    engine::Ref<DialogPanel> panel(_panel);
    const int next = _nextSpeechId;
    const ChoiceData choice = _choiceData;
    _step.Kill();
    _step = engine::DelayedCall::Run(1.0f, [panel, next, choice] {
        if (panel) panel->NextSpeech(next, &choice);
    });
    Hide();
}

// ---- speech view -----------------------------------------------------------------------------

void DialogSpeechView::Initialize(DialogPanel* panel) {
    _panel = panel;
    // The colours the screen was made with are the view's defaults for a speaker without a record.
    if (!_defaultsTaken) {
        // Taken once only: SetSpeaker recolours these same images, so reading them again later
        // would store some speaker's colours as the defaults.
        _defaultsTaken = true;
        if (_nameTag != nullptr) _defaultNameTag = _nameTag->GetColor();
        if (_speechBoxShadow != nullptr) _defaultShadow = _speechBoxShadow->GetColor();
        if (_speechBoxArrowImage != nullptr) _defaultArrow = _speechBoxArrowImage->GetColor();
    }
    for (DialogChoiceView* choice : _choiceViews)
        if (choice != nullptr) choice->Initialize(panel);
}

void DialogSpeechView::Hide() {
    // Typing and the indicator delay are stopped before hiding, so neither goes on changing a view
    // that is out of use.
    _speechTween.Kill();
    _continueDelay.Kill();
    SetShown(_viewObject != nullptr ? _viewObject : GetSceneObject(), false);
}

bool DialogSpeechView::IsTyping() const {
    // The tween itself is the typing state; there is no flag to keep up to date.
    return _speechTween.IsActive();
}

void DialogSpeechView::SetSpeaker(const std::string& name, const std::string& image,
                                  const DialogCharacterData* character) {
    if (_characterImage != nullptr) {
        // An empty name leaves the old sprite in place and hides the portrait, so a previous
        // speaker's picture is not shown for this one.
        if (!image.empty()) _characterImage->SetSprite(image);
        SetShown(_characterImage->GetSceneObject(), !image.empty());
    }
    if (_nameText != nullptr) _nameText->SetText(Upper(DialogPanelController::SpeakerName(name)));
    if (_nameTag != nullptr) _nameTag->SetColor(character ? character->NameTagColor : _defaultNameTag);
    // One colour for the box and its notch, so the two shadows match. A null character, as for the
    // player, gives the colours saved in Initialize.
    const engine::Color shadow = character ? character->SpeechBoxShadowColor : _defaultShadow;
    if (_speechBoxShadow != nullptr) _speechBoxShadow->SetColor(shadow);
    if (_speechBoxNotchShadow != nullptr) _speechBoxNotchShadow->SetColor(shadow);
    if (_speechBoxArrowImage != nullptr)
        _speechBoxArrowImage->SetColor(character ? character->SpeechBoxArrowColor : _defaultArrow);
}

void DialogSpeechView::ShowSpeech(const DialogData& dialog, int speechId, const std::string& name,
                                  const std::string& image, const DialogCharacterData* character) {
    SetShown(_viewObject != nullptr ? _viewObject : GetSceneObject(), true);
    // Registers this view with the panel, so that a tap on the complete button ends the typing
    // here and not in the view of the previous speaker.
    _panel->SetActiveSpeechView(this);
    _dialog = &dialog;
    _speechId = speechId;
    SetSpeaker(name, image, character);
    // The view still holds its last speech; text and choices are cleared before the first letter
    // is typed.
    if (_speechText != nullptr) _speechText->SetText("");
    for (DialogChoiceView* choice : _choiceViews)
        if (choice != nullptr) SetShown(choice->GetSceneObject(), false);
    _panel->ControlCompleteSpeechButton(true);
    _panel->ControlNextSpeechButton(false);
    // Killed before the indicator is hidden; a delay left from the previous speech could otherwise
    // show it again in the middle of typing.
    _continueDelay.Kill();
    SetShown(_continueIndicator, false);

    const SpeechData* speech = dialog.FindSpeech(speechId);
    if (speech == nullptr) return;
    // Two or more choices ask for the choice camera, a single one for the close-up. Dialogs of
    // character -1 leave the camera alone.
    if (dialog.CharacterId != -1 && DialogPanelController::OnSetCameraState.Count() > 0)
        DialogPanelController::OnSetCameraState.Invoke(
            speech->ChoiceDatas.size() > 1 ? DialogCameraState::Choice : DialogCameraState::CloseUp);
    _fullText = DialogPanelController::ChangeCharacterNames(
        DialogPanelController::StoryLine(speech->SpeechText, speech->TranslationId));
    // The length is measured after names and translation are put in, so the speed stays the same
    // for each language and name.
    const float duration =
        static_cast<float>(engine::TextTyping::VisibleLength(_fullText)) / kLettersPerSecond;
    engine::Ref<DialogSpeechView> self(this);
    _speechTween.Kill();
    engine::Text* target = _speechText;
    // SetChoices hangs on the tween's end, so buttons and choices are set up in one place and not
    // by whoever started or shortened the typing.
    _speechTween = engine::Tween::Typing(_fullText, duration,
                                         [self, target](std::string_view shown) {
                                             if (self && target) target->SetText(std::string(shown));
                                         })
                       .SetEase(engine::Ease::Linear)
                       .SetTarget(this)
                       .OnComplete([self] {
                           if (self) self->SetChoices();
                       });
}

// Ends the tween rather than writing the text here, leaving the full text and the choices to
// SetChoices. Without active typing it does nothing.
void DialogSpeechView::CompleteTyping() {
    if (_speechTween.IsActive()) _speechTween.Complete();
}

void DialogSpeechView::SetChoices() {
    // Writes the whole text once more, so the result does not depend on the last piece the typing
    // delivered.
    if (_speechText != nullptr) _speechText->SetText(_fullText);
    _panel->ControlCompleteSpeechButton(false);
    const SpeechData* speech = _dialog ? _dialog->FindSpeech(_speechId) : nullptr;
    if (speech == nullptr) return;
    const bool single = speech->ChoiceDatas.size() == 1;
    // A single choice is no decision: the next button takes it in OnNextButton, and the continue
    // indicator appears if the player waits 3 seconds.
    if (single) {
        _panel->ControlNextSpeechButton(true);
        engine::SceneObject* indicator = _continueIndicator;
        _continueDelay = engine::DelayedCall::Run(
            3.0f, [indicator] { SetShown(indicator, true); }, false, kContinueIndicatorDelay);
    }
    SetShown(_choicesParent, !single);
    if (single) return;
    // The record is the story data's own; the forced price of 0 stays in it.
    auto* mutableSpeech = const_cast<SpeechData*>(speech);
    if (mutableSpeech->ChoiceDatas.size() > _choiceViews.size())
        ZorvikLogger::WarningLog("speech " + std::to_string(_speechId) + " has more choices than buttons",
                                 LogEnvironment::Production);
    // Stops at the shorter of the two lists: with 4 choices and 3 buttons the fourth is left out,
    // after the warning above. A null button also skips the choice at its position, since both
    // lists share the index.
    for (std::size_t i = 0; i < _choiceViews.size() && i < mutableSpeech->ChoiceDatas.size(); ++i) {
        if (_choiceViews[i] == nullptr) continue;
        SetShown(_choiceViews[i]->GetSceneObject(), true);
        _choiceViews[i]->SetData(&mutableSpeech->ChoiceDatas[i], _dialog->CharacterId, _dialog->Id);
    }
}

void DialogSpeechView::ShowCutPointSpeech(int speechId, const std::string& name, const std::string& image,
                                          const std::string& text) {
    SetShown(_viewObject != nullptr ? _viewObject : GetSceneObject(), true);
    _panel->SetActiveSpeechView(this);
    _speechId = speechId;
    // Stopped before the text is set, because a running typing tween would write its own speech
    // over the cut point text.
    _speechTween.Kill();
    SetSpeaker(name, image, DialogPanelController::Dialogs().FindCharacter(-1));
    _fullText = text;
    if (_speechText != nullptr) _speechText->SetText(text);
    for (DialogChoiceView* choice : _choiceViews)
        if (choice != nullptr) SetShown(choice->GetSceneObject(), false);
    // The text appears at once and leads nowhere by itself, so both speech buttons are hidden; the
    // cut point buttons of the panel are the way on.
    _panel->ControlCompleteSpeechButton(false);
    _panel->ControlNextSpeechButton(false);
    _continueDelay.Kill();
    SetShown(_continueIndicator, false);
    if (DialogPanelController::OnCutPointDialogShow.Count() > 0)
        DialogPanelController::OnCutPointDialogShow.Invoke();
}

// ---- panel -----------------------------------------------------------------------------------

void DialogPanel::SetActive(ZorvikButton* button, bool on) {
    if (button != nullptr) SetShown(button->GetSceneObject(), on);
}

void DialogPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    // Views are set up before they are hidden, and each starts hidden until a speech picks it.
    for (DialogSpeechView* view : {_leftSpeechView, _middleSpeechView, _rightSpeechView})
        if (view != nullptr) {
            view->Initialize(this);
            view->Hide();
        }
    // Buttons that are not set are passed over. Listeners are added without clearing earlier ones,
    // so this method is meant to run once per panel.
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
    // The panel holds a share of the list for as long as it keeps the plain pointers to dialog and
    // character.
    _list = std::move(list);
    _dialogData = dialog;
    _dialogCharacterData = character;
    // A normal dialog replaces a building's cut point, so OnShown may start speeches again.
    _isInteractShortCutDialog = false;
}

void DialogPanel::OnShown() {
    ZorvikPanel::OnShown();
    for (DialogSpeechView* view : {_leftSpeechView, _middleSpeechView, _rightSpeechView})
        if (view != nullptr) view->Hide();
    // For a building's cut point ShowCutPointDialog fills the screen itself, so no speech is
    // started here.
    if (_isInteractShortCutDialog || _dialogData == nullptr) return;
    // Resumes at the saved speech. NextSpeech saves it before testing for a cut point, so a dialog
    // left at a cut point comes back to the same one.
    _speechId = DialogPrefManager::GetNextSpeech(_dialogData->CharacterId, _dialogData->Id);
    if (ControlCutPoint(_speechId)) {
        ShowCutPointScreen("speech", _speechId, false);
        return;
    }
    // What remains of this call is the refreshed button labels: the three buttons are hidden again
    // right after it, as no cut point is open.
    SetCutPointButtons();
    SetActive(_cutPointSkipButton, false);
    SetActive(_playLevelsButton, false);
    SetActive(_spendHairScoreButton, false);
    ShowSpeechByOwner(_speechId);
}

void DialogPanel::OnHide() {
    ZorvikPanel::OnHide();
    // Closing the offer also makes a reward that arrives later do nothing, because its handler
    // first asks whether the offer is shown.
    if (_notEnoughHairPanel != nullptr) _notEnoughHairPanel->Hide();
    // Only while the area is there: a panel hidden as the scene goes down tells no camera.
    if (IdleStory::IdleAreaController::Instance() != nullptr &&
        DialogPanelController::OnSetCameraState.Count() > 0)
        DialogPanelController::OnSetCameraState.Invoke(DialogCameraState::Normal);
    _isInteractShortCutDialog = false;
    SetActive(_cutPointSkipButton, false);
    SetActive(_playLevelsButton, false);
    SetActive(_spendHairScoreButton, false);
    for (DialogSpeechView* view : {_leftSpeechView, _middleSpeechView, _rightSpeechView})
        if (view != nullptr) view->Hide();
    if (DialogPanelController::OnDialogPanelClosed.Count() > 0)
        DialogPanelController::OnDialogPanelClosed.Invoke();
}

bool DialogPanel::ControlCutPoint(int speechId) {
    return StoryProgress::ControlDialogCutPoint(speechId, cutPointHairScore);
}

void DialogPanel::ShowSpeechByOwner(int speechId) {
    if (_dialogData == nullptr) return;
    const SpeechData* speech = DialogPanelController::GetSpeechData(_dialogData, speechId);
    if (speech == nullptr) return;
    // The owner decides the side: the player left, the narrator in the middle, the other character
    // right. The player has no character record and so gets the view's default colours.
    switch (speech->Owner) {
    case SpeechOwner::Player:
        if (_leftSpeechView)
            _leftSpeechView->ShowSpeech(*_dialogData, speechId, DialogPanelController::StoryPlayerName,
                                        PlayerPortrait, nullptr);
        break;
    case SpeechOwner::Narrator:
        if (_middleSpeechView)
            _middleSpeechView->ShowSpeech(*_dialogData, speechId, NarratorName(), NarratorImage(),
                                          DialogPanelController::Dialogs().FindCharacter(-1));
        break;
    case SpeechOwner::NPC:
        if (_rightSpeechView)
            _rightSpeechView->ShowSpeech(
                *_dialogData, speechId, _dialogCharacterData ? _dialogCharacterData->Name : std::string(),
                _dialogCharacterData ? _dialogCharacterData->CharacterImage : std::string(),
                _dialogCharacterData);
        break;
    }
}

void DialogPanel::NextSpeech(int speechId, const ChoiceData* choicePtr) {
    if (_dialogData == nullptr) return;
    // Copied first, since callers pass the address of a local or of a value inside a delayed
    // callback. Null gives a default choice.
    const ChoiceData choice = choicePtr ? *choicePtr : ChoiceData{};
    for (DialogSpeechView* view : {_leftSpeechView, _middleSpeechView, _rightSpeechView})
        if (view != nullptr) view->Hide();
    const int character = _dialogData->CharacterId;
    const int dialog = _dialogData->Id;
    // The order matters: _speechId still names the speech just finished here and is replaced
    // below. Going from 4 to 7 saves 4 as completed and 7 as next.
    DialogPrefManager::SetLastCompletedSpeech(character, dialog, _speechId);
    DialogPrefManager::SetNextSpeech(character, dialog, speechId);
    _speechId = speechId;
    // Progress is already saved, so closing the game at the cut point loses nothing. The end
    // marker -1 is never tested for a cut point.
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
    // A next dialog that cannot be found is saved with speech 0 as its start.
    const int firstSpeech = next ? next->FirstSpeechId() : 0;
    // When the story waits for a building, the next dialog is saved under the interaction that
    // follows the building, and that id is stored so it can be picked up later. Otherwise it goes
    // directly to the next interaction.
    if (choice.SetNextInteractionAfterBuilding) {
        DialogPrefManager::SetNextDialogId(choice.AfterBuildingNextInteractionId,
                                           choice.NextInteractionsNextDialogId);
        DialogPrefManager::SetNextSpeech(choice.AfterBuildingNextInteractionId,
                                         choice.NextInteractionsNextDialogId, firstSpeech);
        IdleAreaPrefManager::SetNextBuildingInteractionId(choice.AfterBuildingNextInteractionId);
        if (IdleStory::IdleAreaController* area = IdleStory::IdleAreaController::Instance())
            area->SetBuildingNextInteraction(choice.NextInteractionId, choice.AfterBuildingNextInteractionId);
    } else {
        DialogPrefManager::SetNextDialogId(choice.NextInteractionId, choice.NextInteractionsNextDialogId);
        DialogPrefManager::SetNextSpeech(choice.NextInteractionId, choice.NextInteractionsNextDialogId,
                                         firstSpeech);
    }
    // The panel is hidden and listeners are told last, so whoever reacts to the end finds the next
    // dialog already saved.
    if (_panelController != nullptr) _panelController->HidePanel();
    if (DialogPanelController::OnDialogFinish.Count() > 0)
        DialogPanelController::OnDialogFinish.Invoke(character, choice.NextInteractionId);
}

void DialogPanel::SetCutPointButtons() {
    const bool hairMode = StoryProgress::HairScoreMode();
    SetActive(_cutPointSkipButton, DialogValues::DialogSkipButtonActive());
    if (_playLevelsButtonText != nullptr)
        _playLevelsButtonText->SetText(
            Felmora::FelUtil::ScreenText("UI_GO_TO_LEVEL_N", "GO TO LEVEL {}", PrefManager::GetLevel()));
    // Without hair score mode, playing levels is the way on and paying is not offered.
    if (!hairMode) {
        SetActive(_playLevelsButton, true);
        SetActive(_spendHairScoreButton, false);
        return;
    }
    // Exactly one of the two buttons shows: with a price of 50, owning 50 gives the pay button and
    // owning 49 the levels button.
    const bool enough = StoryProgress::OwnedHairScore() >= cutPointHairScore;
    SetActive(_playLevelsButton, !enough);
    SetActive(_spendHairScoreButton, enough);
    if (_spendHairButtonText != nullptr)
        _spendHairButtonText->SetText(Felmora::FelUtil::ScreenText("UI_PAY_N", "PAY {}", cutPointHairScore));
}

void DialogPanel::ShowCutPointScreen(const std::string& source, int sourceId, bool buttonsFirst) {
    // Remembers where the cut point came from, for the later payment and skip reports, and sends
    // the event. Both kinds of caller need it; buttonsFirst only moves it before or after the
    // button setup.
    auto report = [&] {
        _cutPointSource = source;
        _cutPointSourceId = sourceId;
        Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(
            StoryProgress::Level(), "cut_point_reached",
            {{"type", source},
             {"id", sourceId},
             {"unique_cut_point", DialogPrefManager::GetUniqueCutPointCount()}});
    };
    if (!buttonsFirst) report();
    SetCutPointButtons();
    if (buttonsFirst) report();
    std::string text;
    const DialogData& cut = DialogPanelController::GetCutPointDialog();
    if (!cut.SpeechDatas.empty())
        text = DialogPanelController::StoryLine(cut.SpeechDatas.front().SpeechText,
                                                cut.SpeechDatas.front().TranslationId);
    if (StoryProgress::HairScoreMode()) {
        const std::string marker = "{HairScoreCount}";
        // Searching from the start again is fine, because the number put in cannot contain the
        // marker. Each occurrence is replaced, and a text without one stays as it is.
        for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker))
            text.replace(at, marker.size(), std::to_string(cutPointHairScore));
    } else {
        const int remaining = DialogPrefManager::GetStoryRemainingLevel();
        // The level mode's text in another language is the key text (its story line is not used).
        if (!cut.SpeechDatas.empty() && DialogPanelController::ActiveLanguageType != LanguageType::English)
            text = DialogPanelController::KeyText(LangVal::STORYCUTPOINT, cut.SpeechDatas.front().SpeechText);
        // A negative count of remaining levels is shown as 0.
        for (std::size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}"))
            text.replace(at, 2, std::to_string(std::max(remaining, 0)));
        // English singular: "1 levels" becomes "1 level". It runs after the number is in, and
        // other languages keep their text.
        if (remaining == 1 && DialogPanelController::ActiveLanguageType == LanguageType::English)
            for (std::size_t at = text.find("levels"); at != std::string::npos; at = text.find("levels", at))
                text.replace(at, 6, "level");
    }
    if (_middleSpeechView != nullptr)
        _middleSpeechView->ShowCutPointSpeech(_speechId, NarratorName(), NarratorImage(), text);
}

void DialogPanel::ShowCutPointDialog(int buildingId, int score) {
    if (DialogPanelController::OnDialogStart.Count() > 0) DialogPanelController::OnDialogStart.Invoke();
    // Set before the object is activated, so an OnShown that follows does not start a speech over
    // the cut point.
    _isInteractShortCutDialog = true;
    GetSceneObject()->SetActive(true);
    // The button choice, the pay label and the text read this price, so it is stored before the
    // screen is built.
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
    // Ending the typing may bring up the next button through SetChoices; the line below hides just
    // the complete button, also when no view is active.
    if (_activeSpeechView != nullptr) _activeSpeechView->CompleteTyping();
    ControlCompleteSpeechButton(false);
}

void DialogPanel::OnNextButton() {
    const SpeechData* speech = _dialogData ? _dialogData->FindSpeech(_speechId) : nullptr;
    // Hidden before moving on, so a quick second tap cannot skip a speech.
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
    if (_panelController != nullptr)
        _panelController->HidePanel();
    else
        GetSceneObject()->SetActive(false);
    Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(StoryProgress::Level(), "back_tapped",
                                                                {{"came_from", cameFrom}});
}

void DialogPanel::OnPlayLevelsButton() {
    // Goes through the back button's path, so the panel closes and "back_tapped" is sent before
    // the story area is asked to close.
    OnBackButton();
    if (DialogPanelController::OnCloseIdleArea.Count() > 0) DialogPanelController::OnCloseIdleArea.Invoke();
}

void DialogPanel::PassCutPoint() {
    _cutPointSource.clear();
    _cutPointSourceId = -100;
    // A building's cut point has no speech to return to: listeners are told that it is passed and
    // the panel closes.
    if (_isInteractShortCutDialog) {
        if (DialogPanelController::OnCutPointSkipped.Count() > 0)
            DialogPanelController::OnCutPointSkipped.Invoke();
        GetSceneObject()->SetActive(false);
        return;
    }
    const SpeechData* speech = _dialogData ? _dialogData->FindSpeech(_speechId) : nullptr;
    if (speech == nullptr || speech->ChoiceDatas.empty()) return;
    // The check passes now: the speech itself is shown.
    const ChoiceData first = speech->ChoiceDatas.front();
    const int at = _speechId;
    // Goes to the same speech again instead of the next one, because the cut point stood in front
    // of it. NextSpeech tests for the cut point anew, so payment or skip has to be recorded before
    // this method is called.
    NextSpeech(at, &first);
}

void DialogPanel::OnSpendHairScoreButton() {
    // The balance may have changed since the button was shown, so it is compared again with the
    // price.
    if (StoryProgress::OwnedHairScore() < cutPointHairScore) return;
    SetActive(_spendHairScoreButton, false);
    engine::Ref<DialogPanel> self(this);
    // The story goes on from the payment's callback and not from here, with a check that the panel
    // still exists.
    StoryProgress::PayCutPoint(_cutPointSource, _cutPointSourceId, cutPointHairScore, _speechId, [self] {
        if (self) self->PassCutPoint();
    });
}

void DialogPanel::OnSkipButton() {
    // The tap is reported before the ad manager is looked up, so it counts even when no ad can be
    // shown.
    AnalyticsParameters parameters{{"type", _cutPointSource}, {"id", _cutPointSourceId}};
    Analytics::AnalyticsManager::Instance()->SendButtonTapped(StoryProgress::Level(),
                                                              "rw_idle_level_continue_story", parameters,
                                                              Analytics::EventSource::Undefined);
    AdvertisementManager* ads = AdvertisementManager::Instance();
    engine::Ref<DialogPanel> self(this);
    const std::string placement =
        _cutPointSkipButton ? _cutPointSkipButton->EventName : "idle_level_skip_button";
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
    // The skip is recorded first: PassCutPoint leads back into the cut point test, which would
    // otherwise stop at the same place.
    StoryProgress::SkipCutPoint(_speechId);
    PassCutPoint();
}

} // namespace StudioZorvik::DialogSystem
