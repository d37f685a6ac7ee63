/*
 * Runs the screens around the story area: the curtain that covers entering and leaving, the HUD
 * with its rename view, and the main menu's story button. The button decides from level, score and
 * stored flags what to show and whether to open; opening passes to the panel controller, which
 * plays the curtain and then shows the HUD. Leaving goes back through the controller, which hides
 * the HUD, tells listeners and closes the curtain again. The controller also forwards static game
 * and dialog events to the HUD and button, so its initialisation must find those views before it
 * subscribes. Counters and delayed calls are cancelled or checked against object references,
 * because they can outlast a view.
 */
#include "game/story/IdleAreaPanelController.h"

#include "game/core/DeviceQualityManager.h"
#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/framework/ZorvikLogger.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ZorvikWebConnection.h"
#include "game/story/DialogPanelController.h"
#include "game/story/IdleAreaController.h"
#include "game/story/IdleAreaPopups.h"
#include "game/story/IdleAreaPrefManager.h"
#include "game/story/IdleAreaValues.h"
#include "game/story/StoryProgress.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Joystick.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace StudioZorvik::IdleStory {

using DialogSystem::DialogPanelController;
using DialogSystem::DialogPrefManager;

namespace {

// Does nothing for a null object or one already in the wanted state, so callers can pass optional
// scene fields and repeat calls freely.
void SetActive(engine::SceneObject* o, bool on) {
    if (o != nullptr && o->ActiveSelf() != on) o->SetActive(on);
}

void SetActive(ZorvikButton* b, bool on) {
    if (b != nullptr) SetActive(b->GetSceneObject(), on);
}

std::string GoToLevelText() {
    return Felmora::FelUtil::ScreenText("UI_GO_TO_LEVEL_N", "GO TO LEVEL {}", PrefManager::GetLevel());
}

/// A cut point still holds the story and cannot be passed yet.
bool StoryHeld() {
    // Level mode asks only for levels still to win. Score mode needs both tests: with a cut point
    // at 500 and 180 still missing, 320 owned holds the story, while 500 owned frees it even if
    // the stored remainder is still positive.
    if (!StoryProgress::HairScoreMode()) return DialogPrefManager::GetStoryRemainingLevel() > 0;
    return DialogPrefManager::GetStoryRemainingTargetHairScore() > 0 &&
           StoryProgress::OwnedHairScore() < PrefManager::LastCutPointHairScore();
}

} // namespace

// ---- rename view -------------------------------------------------------------------------------

namespace {
// Counted in bytes, which equals characters here because only plain ASCII letters and digits are
// accepted.
constexpr std::size_t kNameLimit = 10;
// Spelled-out ranges keep the answer independent of the locale, which std::isalnum would not.
bool Plain(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
} // namespace

// Reached from both the HUD's initialisation and Show, so the flag keeps the listeners from being
// added twice; a doubled listener would start two name checks on one tap.
void IdleAreaPanelNameChangeView::Initialize() {
    if (_initialized) return;
    _initialized = true;
    if (_inputField != nullptr) {
        if (_inputText != nullptr) _inputField->SetTextComponent(_inputText);
        // Symbols, marks and anything outside plain letters and digits never get into the field.
        _inputField->SetOnValidateInput([](const std::string&, int, char32_t added) -> char32_t {
            // The range test must come before the narrowing cast: U+0141 cut to one byte becomes
            // 0x41, which is 'A', and would pass as a plain letter. Returning the null character
            // drops the input.
            return added < 0x80 && Plain(static_cast<unsigned char>(added)) ? added : U'\0';
        });
        // The filter above judges single characters and knows nothing of length, so the whole text
        // is checked again after a change.
        _inputField->OnValueChanged().AddListener(
            [this](const std::string& text) { ValueChangeCheck(text); });
    }
    if (_changeButton != nullptr)
        _changeButton->OnClick().AddListener([this] { OnChangeNameAcceptButtonClicked(); });
    if (_backButton != nullptr)
        _backButton->OnClick().AddListener([this] {
            Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(StoryProgress::Level(), "back_tapped",
                                                                        {{"came_from", "name_change"}});
            Hide();
        });
}

// The source is kept because the analytics sent after the name is accepted report it too. Calling
// Initialize here lets the view work even if the HUD did not prepare it.
void IdleAreaPanelNameChangeView::Show(UI::OpenType source) {
    Initialize();
    _source = source;
    Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(StoryProgress::Level(), "name_tapped",
                                                                {{"open_type", EnumNames::ToString(source)}});
    GetSceneObject()->SetActive(true);
    SetUIByValid(true);
    // Set for a player's own tap as well as a forced opening, so once the view has been seen
    // ShowNameChangeView no longer forces it.
    IdleAreaPrefManager::SetIdleAreaNameChangeEntry(true);
}

// Resetting to the valid look clears an old error and turns the accept button back on, so the next
// opening starts fresh.
void IdleAreaPanelNameChangeView::Hide() {
    GetSceneObject()->SetActive(false);
    SetUIByValid(true);
}

// Deliberately one-sided: valid turns the accept button on, but invalid leaves it as it is.
// Failure paths therefore switch the button back on themselves.
void IdleAreaPanelNameChangeView::SetUIByValid(bool valid) {
    SetActive(_invalidImage, !valid);
    if (_invalidNameText != nullptr) SetActive(_invalidNameText->GetSceneObject(), !valid);
    if (_changeButton != nullptr && valid) _changeButton->SetInteractable(true);
}

// Cuts from the end until what remains is plain and fits, so a bad character in the middle takes
// the rest with it: "abc-def" becomes "abc", and the twelve letters "abcdefghijkl" become
// "abcdefghij".
void IdleAreaPanelNameChangeView::ValueChangeCheck(const std::string& text) {
    std::string value = text;
    auto bad = [](const std::string& t) {
        return t.size() > kNameLimit ||
               std::any_of(t.begin(), t.end(), [](unsigned char c) { return !Plain(c); });
    };
    while (!value.empty() && bad(value))
        value.pop_back();
    // Written back without notifying, otherwise this assignment would call the same check again
    // from inside itself.
    if (value != text && _inputField != nullptr) _inputField->SetTextWithoutNotify(value);
}

// Accepts three to ten plain characters: "Al" fails, "Bob" passes. An empty string fails too,
// which OnChangeNameRewardedFinished relies on.
bool IdleAreaPanelNameChangeView::IsValidName(const std::string& name) {
    return name.size() > 2 && name.size() <= kNameLimit &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return Plain(c); });
}

// The name is read once and carried through the asynchronous steps, so later typing cannot change
// what is being checked. The sequence is connection, local rules, server, rewarded ad, and only
// then storing.
void IdleAreaPanelNameChangeView::OnChangeNameAcceptButtonClicked() {
    const std::string name = _inputField != nullptr ? _inputField->GetText() : std::string();
    // Off while the check runs, so a second tap cannot start a parallel request.
    if (_changeButton != nullptr) _changeButton->SetInteractable(false);
    // Set anew on each attempt, since an earlier offline attempt may have left the connection text
    // in this label.
    if (_invalidNameText != nullptr)
        _invalidNameText->SetText(Felmora::FelUtil::ScreenText("UI_INVALID_NAME", "INVALID NAME"));
    ZorvikWebConnection* web = ZorvikWebConnection::Instance();
    // The replies may arrive after the view is gone; the callbacks test this reference before
    // touching any member.
    engine::Ref<IdleAreaPanelNameChangeView> self(this);
    // Shared by the missing-service case and the failed connection test. The label's text is
    // replaced before SetUIByValid makes it visible.
    auto offline = [self] {
        if (!self) return;
        if (UIManager* ui = UIManager::Instance())
            ui->ShowMessage(Felmora::FelUtil::ScreenText("UI_NO_INTERNET", "NO INTERNET CONNECTION!"));
        if (self->_changeButton != nullptr) self->_changeButton->SetInteractable(true);
        if (self->_invalidNameText != nullptr)
            self->_invalidNameText->SetText(Felmora::FelUtil::ScreenText(
                "UI_CHECK_CONNECTION", "Please check your internet connection and try again!"));
        self->SetUIByValid(false);
    };
    if (web == nullptr) {
        offline();
        return;
    }
    // The connection is tested before the name, so an invalid name entered while offline gets the
    // connection message and not the name error.
    web->CheckInternetConnection([self, name, offline](bool online) {
        if (!self) return;
        if (!online) {
            offline();
            return;
        }
        if (!IsValidName(name)) {
            self->SetUIByValid(false);
            if (self->_changeButton != nullptr) self->_changeButton->SetInteractable(true);
            return;
        }
        self->CheckName(name);
    });
}

// The last check before the ad; it expects a name that already passed IsValidName. A refusal shows
// the error look and turns the button on for another try.
void IdleAreaPanelNameChangeView::CheckName(const std::string& name) {
    ZorvikWebConnection* web = ZorvikWebConnection::Instance();
    if (web == nullptr) return;
    engine::Ref<IdleAreaPanelNameChangeView> self(this);
    web->CheckNameRequest(
        name,
        [self, name](bool accepted) {
            if (!self) return;
            if (!accepted) {
                self->SetUIByValid(false);
                if (self->_changeButton != nullptr) self->_changeButton->SetInteractable(true);
                StoryProgress::SendIdleEvent("name_change_failed");
                return;
            }
            // The name that passed both checks is the one kept, whatever the field holds later.
            self->_acceptedName = name;
            // Turns the button on before the ad starts. The name is stored only in the reward
            // callback, so if that does not run the old name stays and the player can try again.
            self->SetUIByValid(true);
            // One event name serves both the tap report, where it gets the "rw_" prefix, and the
            // ad request; the literal stands in when there is no button to take it from.
            const std::string event =
                self->_changeButton ? self->_changeButton->EventName : "idle_name_change_button";
            AnalyticsParameters parameters{{"open_type", EnumNames::ToString(self->_source)}};
            Analytics::AnalyticsManager::Instance()->SendButtonTapped(
                StoryProgress::Level(), "rw_" + event, parameters, Analytics::EventSource::Undefined);
            if (AdvertisementManager* ads = AdvertisementManager::Instance())
                ads->ShowRewarded(event, self->_changeButton ? self->_changeButton->GetTransform() : nullptr,
                                  [self] {
                                      if (self) self->OnChangeNameRewardedFinished();
                                  },
                                  {}, {});
        },
        {});
}

// Stores the name once the reward is earned. Since _acceptedName is emptied at the end, a second
// call fails the length rule and returns without effect.
void IdleAreaPanelNameChangeView::OnChangeNameRewardedFinished() {
    if (!IsValidName(_acceptedName)) return;
    IdleAreaPrefManager::SetStoryName(_acceptedName);
    // The controller listens to this event and passes the name to the HUD, so the view needs no
    // link to the HUD's label.
    if (IdleAreaController::OnIdleAreaStoryNameChanged.Count() > 0)
        IdleAreaController::OnIdleAreaStoryNameChanged.Invoke(_acceptedName);
    if (_inputField != nullptr) _inputField->SetTextWithoutNotify("");
    _acceptedName.clear();
    Hide();
}

// ---- HUD ---------------------------------------------------------------------------------------

void IdleAreaPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    // Both parts are needed: the joystick takes its background from the RectTransform of the
    // second object.
    if (_joystick != nullptr && _joystickGameObject != nullptr) {
        _joystick->SetBackground(_joystickGameObject->GetComponent<engine::RectTransform>());
        if (_joystickHandle != nullptr) _joystick->SetHandle(_joystickHandle);
    }
    if (_backButton != nullptr) _backButton->OnClick().AddListener([this] { OnBackButton(); });
    if (_infoButton != nullptr)
        _infoButton->OnClick().AddListener([this] {
            StoryProgress::SendIdleEvent("info_panel_tapped");
            if (auto* controller = dynamic_cast<IdleAreaPanelController*>(_panelController))
                controller->ShowInfoPanel();
        });
    if (_nameChangeView != nullptr) _nameChangeView->Initialize();
    if (_changeNameButton != nullptr)
        _changeNameButton->OnClick().AddListener([this] {
            if (_nameChangeView != nullptr) _nameChangeView->Show(UI::OpenType::self_open);
        });
    _currentHairCurrencyValue = StoryProgress::OwnedHairScore();
    // On the first start the controller has not subscribed yet when this runs, so this reaches
    // other listeners; the controller sets the HUD's name itself after subscribing.
    if (IdleAreaController::OnIdleAreaStoryNameChanged.Count() > 0)
        IdleAreaController::OnIdleAreaStoryNameChanged.Invoke(IdleAreaPrefManager::GetStoryName());
}

// Refreshes what may have changed since the last visit, then counts the entry. The count has to
// come before ShowNameChangeView, which compares it with the configured entry.
void IdleAreaPanel::OnShown() {
    ZorvikPanel::OnShown();
    if (_backButtonText != nullptr) _backButtonText->SetText(GoToLevelText());
    // The town's name: the player's, or the town's own in the language of now.
    IdleAreaStoryNameChange(IdleAreaPrefManager::GetStoryName());
    SetActive(_hairScoreObject, StoryProgress::HairScoreMode());
    _currentHairCurrencyValue = StoryProgress::OwnedHairScore();
    // A zero change makes UpdateHairScore write the plain number without starting a counter or a
    // haptic.
    _changeHairCurrencyValue = 0;
    UpdateHairScore();
    IdleAreaPrefManager::SetIdleAreaEntryCount();
    if (_nameChangeView != nullptr) _nameChangeView->Hide();
    ShowNameChangeView();
    ControlBackButtonPulse();
}

// Forces the rename view on exactly one entry, and only if it was never opened before. With a
// configured count of 3, the third entry opens it; the fourth does not, as the test is equality
// and not "at least".
void IdleAreaPanel::ShowNameChangeView() {
    if (_nameChangeView == nullptr || !RemoteValues::IdleLevelNameChangeForceLandingActive() ||
        IdleAreaPrefManager::GetIdleAreaNameChangeEntry() ||
        IdleAreaPrefManager::GetIdleAreaEntryCount() != RemoteValues::IdleLevelNameChangeForceLandingCount())
        return;
    _nameChangeView->Show(UI::OpenType::forced_open);
}

// The pulse loops without end, so it is killed. The counter is completed instead, so that its end
// handler still stores the final total.
void IdleAreaPanel::OnHide() {
    engine::Tween::KillById("BackToRunwayAnimation");
    engine::Tween::CompleteById("hairScoreCounter");
}

bool IdleAreaPanel::BackButtonPulses() const {
    return engine::Tween::IsTweeningId("BackToRunwayAnimation");
}

// Scaling back to 1 after the kill matters: a pulse stopped midway, say at 1.1, would otherwise
// leave the button enlarged and become the low point of the next pulse.
void IdleAreaPanel::ControlBackButtonPulse() {
    engine::Tween::KillById("BackToRunwayAnimation");
    if (_backButton != nullptr) _backButton->GetTransform()->SetLocalScale({1, 1, 1});
    if (StoryHeld()) AnimateBackButton();
}

// Grows to 1.2 in 1.5 seconds and back again, forever; only killing the id ends it, as
// ControlBackButtonPulse and OnHide do.
void IdleAreaPanel::AnimateBackButton() {
    if (_backButton == nullptr) return;
    engine::TransformTweens::Scale(_backButton->GetTransform(), 1.2f, 1.5f)
        .SetEase(engine::Ease::OutBack)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetId("BackToRunwayAnimation")
        .SetTarget(_backButton->GetSceneObject());
}

// The running counter must finish first, because its end handler writes both fields. Completed
// after the assignments, it would replace the new values with the old total.
void IdleAreaPanel::SetHairCurrencyChange(int current, int change) {
    engine::Tween::CompleteById("hairScoreCounter");
    _currentHairCurrencyValue = current;
    _changeHairCurrencyValue = change;
    UpdateHairScore();
}

// Shows the starting value, then counts to the sum. With 120 and a change of -50 it writes 120,
// runs down to 70 in two seconds, and then keeps 70 as current with a change of 0.
void IdleAreaPanel::UpdateHairScore() {
    if (_hairScoreText == nullptr) return;
    _hairScoreText->SetText(std::to_string(_currentHairCurrencyValue));
    if (_changeHairCurrencyValue == 0) return;
    const bool spending = _changeHairCurrencyValue < 0;
    // Felt only when score is spent and the HUD is really visible; gains and hidden updates stay
    // silent.
    if (spending && GetSceneObject()->ActiveInHierarchy()) engine::Haptics::SoftImpact();
    engine::Text* text = _hairScoreText;
    engine::Ref<IdleAreaPanel> self(this);
    const int from = _currentHairCurrencyValue;
    const int to = _currentHairCurrencyValue + _changeHairCurrencyValue;
    engine::Tween::CounterText(from, to, 2.0f,
                               [text](std::string_view shown) {
                                   if (text != nullptr) text->SetText(std::string(shown));
                               })
        .SetEase(engine::Ease::Linear)
        .SetId("hairScoreCounter")
        .SetTarget(GetSceneObject())
        .OnComplete([self, to] {
            if (!self) return;
            self->_currentHairCurrencyValue = to;
            self->_changeHairCurrencyValue = 0;
        });
}

// Clears the HUD's controls away for the dialog; DialogClosed brings the same four back.
void IdleAreaPanel::DialogStart() {
    SetActive(_backButton, false);
    SetActive(_headerObject, false);
    SetActive(_infoButton, false);
    SetActive(_joystickGameObject, false);
}

void IdleAreaPanel::DialogClosed() {
    // If the HUD was hidden while the dialog ran, as when the dialog closes the whole area, its
    // controls are left alone.
    if (!GetSceneObject()->ActiveSelf()) return;
    SetActive(_backButton, true);
    SetActive(_headerObject, true);
    SetActive(_infoButton, true);
    SetActive(_joystickGameObject, true);
    ControlBackButtonPulse();
}

void IdleAreaPanel::IdleAreaStoryNameChange(const std::string& name) {
    if (_storyName != nullptr) _storyName->SetText(name);
}

// Reached from the button and, through CloseFromDialog, from the dialog. The active test keeps a
// second request from running the whole leaving sequence again once the HUD is hidden.
void IdleAreaPanel::OnBackButton() {
    if (!GetSceneObject()->ActiveSelf()) return;
    if (auto* controller = dynamic_cast<IdleAreaPanelController*>(_panelController))
        controller->FinishIdleArea();
}

// ---- curtain -----------------------------------------------------------------------------------

void IdleAreaLoadingPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    // The laid-out x positions are the closed state. They are read once here, before any slide
    // moves the images, and both curtain directions return to them.
    if (_leftSideImage != nullptr) _leftStartX = _leftSideImage->AnchoredPosition().x;
    if (_rightSideImage != nullptr) _rightStartX = _rightSideImage->AnchoredPosition().x;
}

// Starts closed, slides the two sides apart, then enlarges and fades the background. The callback
// runs after the panel is switched off, and not at all if the panel was destroyed meanwhile.
void IdleAreaLoadingPanel::OpenLoading(std::function<void()> atEnd) {
    GetSceneObject()->SetActive(true);
    _running = true;
    // An earlier run leaves the background transparent, and an opening also leaves it at scale
    // 1.4, so both are restored before it can cover the screen again.
    if (_backgroundImage != nullptr) {
        engine::Color c = _backgroundImage->GetColor();
        c.a = 1;
        _backgroundImage->SetColor(c);
        _backgroundImage->GetTransform()->SetLocalScale({1, 1, 1});
    }
    for (engine::RectTransform* side : {_leftSideImage, _rightSideImage})
        if (side != nullptr) side->GetSceneObject()->SetActive(true);
    if (_leftSideImage != nullptr)
        _leftSideImage->SetAnchoredPosition({_leftStartX, _leftSideImage->AnchoredPosition().y});
    if (_rightSideImage != nullptr)
        _rightSideImage->SetAnchoredPosition({_rightStartX, _rightSideImage->AnchoredPosition().y});
    // Append starts a step after the previous ones, Join runs it beside the last appended one.
    // With a duration of 1, the sides move from 0 to 1, the scale runs from 1 to 2 and the fixed
    // two-second fade from 1 to 3, so the end handler runs at 3.
    engine::Sequence sequence = engine::Tween::NewSequence();
    if (_leftSideImage != nullptr)
        sequence.Append(engine::UiTweens::AnchorPosX(_leftSideImage, -_objectsEndValue, _duration));
    if (_rightSideImage != nullptr)
        sequence.Join(engine::UiTweens::AnchorPosX(_rightSideImage, _objectsEndValue, _duration));
    if (_backgroundImage != nullptr) {
        sequence.Append(engine::TransformTweens::Scale(_backgroundImage->GetTransform(), 1.4f, _duration));
        sequence.Join(engine::UiTweens::Fade(_backgroundImage, 0.0f, 2.0f));
    }
    engine::Ref<IdleAreaLoadingPanel> self(this);
    sequence.SetTarget(GetSceneObject()).OnComplete([self, atEnd] {
        if (!self) return;
        self->_running = false;
        self->GetSceneObject()->SetActive(false);
        if (atEnd) atEnd();
    });
}

// The reverse movement: the sides come in from their outer positions in 1.625 seconds, then the
// background fades for 1.25, about 2.9 seconds in all when the images are present.
void IdleAreaLoadingPanel::CloseLoading() {
    GetSceneObject()->SetActive(true);
    _running = true;
    // Paired with the raise of true in the end handler, so listeners hear false for as long as the
    // curtain runs.
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnFirstClickControl, false);
    if (_backgroundImage != nullptr) {
        engine::Color c = _backgroundImage->GetColor();
        c.a = 1;
        _backgroundImage->SetColor(c);
        _backgroundImage->GetTransform()->SetLocalScale({1, 1, 1});
    }
    if (_leftSideImage != nullptr)
        _leftSideImage->SetAnchoredPosition({-_objectsEndValue, _leftSideImage->AnchoredPosition().y});
    if (_rightSideImage != nullptr)
        _rightSideImage->SetAnchoredPosition({_objectsEndValue, _rightSideImage->AnchoredPosition().y});
    engine::Sequence sequence = engine::Tween::NewSequence();
    if (_leftSideImage != nullptr)
        sequence.Append(engine::UiTweens::AnchorPosX(_leftSideImage, _leftStartX, 1.625f));
    if (_rightSideImage != nullptr)
        sequence.Join(engine::UiTweens::AnchorPosX(_rightSideImage, _rightStartX, 1.625f));
    if (_backgroundImage != nullptr) sequence.Append(engine::UiTweens::Fade(_backgroundImage, 0.0f, 1.25f));
    engine::Ref<IdleAreaLoadingPanel> self(this);
    UIManager* ui = _uiManager;
    sequence.SetTarget(GetSceneObject()).OnComplete([self, ui] {
        if (!self) return;
        self->_running = false;
        self->GetSceneObject()->SetActive(false);
        // The captured pointer does not own the manager, so it is used only while it is still the
        // current instance; a manager replaced during the animation gets no event.
        if (ui != nullptr && UIManager::Instance() == ui) UIManager::Raise(ui->OnFirstClickControl, true);
    });
}

// ---- controller --------------------------------------------------------------------------------

void IdleAreaPanelController::Initialize(UIManager* uiManager, int) {
    instance_ = this;
    // The dialog screen first: the HUD and the story points hear its events.
    if (_dialogPanelController != nullptr) _dialogPanelController->Initialize(uiManager, 0);
    _uiManager = uiManager;
    // The views are recognised by type, so their order in the list does not matter; if two share a
    // type, the later one wins.
    for (ZorvikPanel* panel : _panels) {
        if (auto* hud = dynamic_cast<IdleAreaPanel*>(panel)) _idleAreaPanel = hud;
        if (auto* curtain = dynamic_cast<IdleAreaLoadingPanel*>(panel)) _idleAreaLoadingPanel = curtain;
    }
    _activePanel = _idleAreaPanel;
    if (_idleAreaPanel != nullptr) _idleAreaPanel->Initialize(uiManager, this);
    if (_idleAreaLoadingPanel != nullptr) _idleAreaLoadingPanel->Initialize(uiManager, this);
    if (_idleAreaInfoPopupPanel != nullptr) _idleAreaInfoPopupPanel->Initialize();
    if (_forceInfoPopupPanel != nullptr) _forceInfoPopupPanel->Initialize(this);
    // The event handlers go through these checked references, because a static event can arrive
    // after the HUD or menu has been destroyed.
    _hudRef = _idleAreaPanel;
    _menuRef = dynamic_cast<IdleAreaMenuView*>(_menuView);
    Subscribe(true);
    // The HUD raised the name event during its own initialisation, before the subscription above
    // existed, so the name is handed over directly here.
    if (_idleAreaPanel != nullptr)
        _idleAreaPanel->IdleAreaStoryNameChange(IdleAreaPrefManager::GetStoryName());
    if (_menuView != nullptr) _menuView->Initialize(uiManager);
}

void IdleAreaPanelController::Subscribe(bool on) {
    // The controller stays awake for the scene's life; the HUD and the story button may never be shown,
    // so the static events reach them through it.
    auto hook = [on](auto& event, auto handler) {
        // Removing before adding makes a repeated Initialize harmless, as a handler is never
        // registered twice; with false, only the removal remains. This works because both calls
        // build an equal handler from the same object and method.
        event -= handler;
        if (on) event += handler;
    };
    hook(StoryProgress::OnHairScoreShown,
         ZORVIK_METHOD(this, &IdleAreaPanelController::SetHairCurrencyChange));
    hook(IdleAreaController::OnIdleAreaStoryNameChanged,
         ZORVIK_METHOD(this, &IdleAreaPanelController::StoryNameChanged));
    hook(DialogPanelController::OnCloseIdleArea,
         ZORVIK_METHOD(this, &IdleAreaPanelController::CloseFromDialog));
    hook(DialogPanelController::OnDialogStart, ZORVIK_METHOD(this, &IdleAreaPanelController::DialogStart));
    hook(DialogPanelController::OnDialogPanelClosed,
         ZORVIK_METHOD(this, &IdleAreaPanelController::DialogClosed));
    // The story button belongs to the main panel only: that status shows it, while the game, shop,
    // story area and bonus level hide it.
    hook(GameManager::OnGameStatusMainPanel, ZORVIK_METHOD(this, &IdleAreaPanelController::MenuShown));
    hook(GameManager::OnGameStatusInGame, ZORVIK_METHOD(this, &IdleAreaPanelController::MenuHidden));
    hook(GameManager::OnGameStatusShop, ZORVIK_METHOD(this, &IdleAreaPanelController::MenuHidden));
    hook(GameManager::OnGameStatusIdleArea, ZORVIK_METHOD(this, &IdleAreaPanelController::MenuHidden));
    hook(GameManager::OnNextLevelLoaded, ZORVIK_METHOD(this, &IdleAreaPanelController::NextLevelLoaded));
    // This event belongs to one manager object, unlike the static ones above, so it needs the
    // stored pointer; Initialize sets that before subscribing.
    if (_uiManager != nullptr)
        hook(_uiManager->OnBonusLevelStarted, ZORVIK_METHOD(this, &IdleAreaPanelController::MenuHidden));
}

void IdleAreaPanelController::StoryNameChanged(const std::string& name) {
    if (IdleAreaPanel* hud = _hudRef.Get()) hud->IdleAreaStoryNameChange(name);
}
// Takes the same route as the back button, including its check that the HUD is still active.
void IdleAreaPanelController::CloseFromDialog() {
    if (IdleAreaPanel* hud = _hudRef.Get()) hud->OnBackButton();
}
void IdleAreaPanelController::DialogStart() {
    if (IdleAreaPanel* hud = _hudRef.Get()) hud->DialogStart();
}
void IdleAreaPanelController::DialogClosed() {
    if (IdleAreaPanel* hud = _hudRef.Get()) hud->DialogClosed();
}
void IdleAreaPanelController::MenuShown() {
    if (IdleAreaMenuView* menu = _menuRef.Get()) menu->ShowView();
}
void IdleAreaPanelController::MenuHidden() {
    if (IdleAreaMenuView* menu = _menuRef.Get()) menu->HideView();
}
void IdleAreaPanelController::NextLevelLoaded() {
    if (!RemoteValues::IsIdleLevelEndActive()) return;
    if (IdleAreaMenuView* menu = _menuRef.Get()) menu->CheckIdleAreaForceLanding();
}

// The static events outlive this object and would otherwise call into it after destruction. The
// instance pointer is cleared only if it still points here, so a newer controller keeps its place.
void IdleAreaPanelController::OnDestroy() {
    Subscribe(false);
    if (instance_ == this) instance_ = nullptr;
}

void IdleAreaPanelController::ShowPanel(UI::OpenType openingSource) {
    ShowLoadingPanel(openingSource);
}

void IdleAreaPanelController::ShowLoadingPanel(UI::OpenType openingSource) {
    // Stored before the curtain starts, since ShowIdleAreaPanel reads it only when the curtain has
    // finished.
    OpeningSource = openingSource;
    engine::Ref<IdleAreaPanelController> self(this);
    // Without a curtain the HUD is shown at once, so entering does not depend on that panel being
    // set.
    if (_idleAreaLoadingPanel == nullptr) {
        ShowIdleAreaPanel();
        return;
    }
    _idleAreaLoadingPanel->OpenLoading([self] {
        if (self) self->ShowIdleAreaPanel();
    });
}

// The forced information popup is for level mode and returning players: a forced first entry has
// count 1 and shows none, a forced second entry has count 2 and does.
void IdleAreaPanelController::ShowIdleAreaPanel() {
    if (_idleAreaPanel != nullptr) _idleAreaPanel->Show();
    // The HUD's showing has counted this entry already.
    if (!StoryProgress::HairScoreMode() && IdleAreaPrefManager::GetIdleAreaEntryCount() > 1 &&
        OpeningSource == UI::OpenType::forced_open)
        ShowForceInfoPopupPanel();
}

void IdleAreaPanelController::ShowInfoPanel() {
    if (_idleAreaInfoPopupPanel != nullptr) _idleAreaInfoPopupPanel->Show();
}

void IdleAreaPanelController::ShowForceInfoPopupPanel() {
    if (_forceInfoPopupPanel != nullptr) _forceInfoPopupPanel->Show();
}

// Leaves the area: the HUD and open popups go first, then listeners are told, and the curtain
// starts last. The curtain plays on after this method returns, so the listeners have already
// reacted while it runs.
void IdleAreaPanelController::FinishIdleArea() {
    if (_idleAreaPanel != nullptr) _idleAreaPanel->Hide();
    // The casts give both popups one pointer type, which the braced list needs for the loop.
    for (IdleAreaInfoPopupPanel* popup : {static_cast<IdleAreaInfoPopupPanel*>(_idleAreaInfoPopupPanel),
                                          static_cast<IdleAreaInfoPopupPanel*>(_forceInfoPopupPanel)})
        if (popup != nullptr && popup->IsShown()) popup->GetSceneObject()->SetActive(false);
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnIdleAreaFinish);
    if (GameManager* gm = GameManager::instance())
        if (!DeviceQualityManager::IsLowQuality) gm->SetLights(true, false);
    if (OnIdleAreaFinish.Count() > 0) OnIdleAreaFinish.Invoke();
    if (_idleAreaLoadingPanel != nullptr) _idleAreaLoadingPanel->CloseLoading();
}

void IdleAreaPanelController::SetHairCurrencyChange(int current, int change) {
    if (_idleAreaPanel != nullptr) _idleAreaPanel->SetHairCurrencyChange(current, change);
}

// ---- menu button -------------------------------------------------------------------------------

void IdleAreaMenuView::Show(engine::SceneObject* o, bool on) {
    SetActive(o, on);
}

void IdleAreaMenuView::Initialize(UIManager* uiManager) {
    // Must precede the base initialisation, so the base class already finds a button when only
    // _openPanelButton was set.
    if (_button == nullptr) _button = _openPanelButton;
    MenuView::Initialize(uiManager);
    // The base part may run again on a repeated call, but the click listener is added once; a
    // second one would act twice on each tap.
    if (_subscribed) return;
    _subscribed = true;
    if (_button != nullptr)
        _button->OnClick().AddListener([this] {
            // Still locked, the button tells from which level the story opens.
            if (_look == "locked")
                OpenLockedFeatureInfo();
            else
                OnOpenPanelButton(UI::OpenType::self_open);
        });
}

// Stops both pending delayed calls so they do not fire for a destroyed view.
void IdleAreaMenuView::OnDestroy() {
    _refresh.Kill();
    _forcedCheck.Kill();
}

// Has three outcomes. With a start level of 10 and the feature active, level 10 shows the story
// state and level 9 the locked look; if the locked popup is switched off, the button is hidden
// instead.
void IdleAreaMenuView::ShowView() {
    if (_uiManager == nullptr) return;
    MenuView::ShowView();
    if (RemoteValues::IsIdleLevelEndActive() &&
        PrefManager::GetLevel() >= RemoteValues::IdleLevelEndStartLevel()) {
        GetSceneObject()->SetActive(true);
        Show(_lockedObject, false);
        Show(_completeLevelsObject, true);
        engine::Ref<IdleAreaMenuView> self(this);
        // A showing that follows within the delay replaces the pending refresh, so the reward and
        // new-story checks run once.
        _refresh.Kill();
        // The look is refreshed and the new-story check made once the menu has laid itself out.
        SetIdleAreaButtonUI();
        _refresh = engine::DelayedCall::Run(0.1f, [self] {
            if (!self) return;
            self->SetIdleAreaButtonUI();
            // The end-of-story reward, once the menu has laid itself out.
            IdleAreaRewardPopupPanel::ShowIfDue(self->_uiManager, RemoteValues::IdleStoryReward());
            // A true result means the look drawn a moment earlier may be out of date, so it is
            // worked out again.
            if (StoryProgress::CheckNewStory(IdleAreaController::Instance())) self->SetIdleAreaButtonUI();
        });
        return;
    }
    if (RemoteValues::LockedFeatureInfoPopupActive()) {
        GetSceneObject()->SetActive(true);
        Show(_lockedObject, true);
        Show(_completeLevelsObject, false);
        Show(_barObject, false);
        Show(_notificationObject, false);
        Show(_moreStoriesComingObject, false);
        if (_lockedText != nullptr)
            _lockedText->SetText(Felmora::FelUtil::ScreenText("UI_LEVEL", "LEVEL") + " " +
                                 std::to_string(RemoteValues::IdleLevelEndStartLevel()));
        // The click listener reads this value, so it decides whether a tap explains the lock or
        // opens the area.
        _look = "locked";
        return;
    }
    HideView();
}

void IdleAreaMenuView::HideView() {
    _look = "hidden";
    GetSceneObject()->SetActive(false);
}

// The cast avoids integer division: 3 of 5 shows "3/5" and fills 0.6. A total of zero gives an
// empty bar and no division.
void IdleAreaMenuView::SetBar(int value, int total) {
    Show(_barObject, true);
    if (_fillText != nullptr) _fillText->SetText(std::to_string(value) + "/" + std::to_string(total));
    if (_fillImage != nullptr)
        _fillImage->SetFillAmount(total > 0 ? static_cast<float>(value) / total : 0.0f);
}

// Tests the states from most to least specific and returns at the first match, so the order
// matters: finished, continuing story, new story, still collecting, ready. Each branch sets _look,
// which also replaces an earlier "locked".
void IdleAreaMenuView::SetIdleAreaButtonUI() {
    const bool finished = IdleAreaPrefManager::GetIdleAreaStoryFinished();
    // Comes before HairScoreMode is read below, so the texts and bar follow the mode that holds
    // after this call.
    if (!finished) StoryProgress::ModeSwitch(IdleAreaController::Instance());
    auto text = [this](const std::string& t) {
        if (_completeLevelsText != nullptr) _completeLevelsText->SetText(t);
    };
    if (finished) {
        Show(_barObject, false);
        Show(_completeLevelsObject, false);
        Show(_notificationObject, false);
        Show(_moreStoriesComingObject, true);
        _look = "more_stories";
        return;
    }
    Show(_moreStoriesComingObject, false);
    Show(_completeLevelsObject, true);
    const bool hair = StoryProgress::HairScoreMode();
    const int remainingLevels = DialogPrefManager::GetStoryRemainingLevel();
    const int target = DialogPrefManager::GetStoryRemainingTargetHairScore();
    const int newStoryBuilding = IdleAreaPrefManager::GetNewStoryBuildingId();
    // The new building must be active and also be the next interaction, and no cut point may be
    // pending, which a negative remainder marks in either mode.
    if (IdleAreaValues::IsBuildingActive(newStoryBuilding) &&
        newStoryBuilding == IdleAreaPrefManager::GetNextInteractionId() &&
        ((!hair && remainingLevels < 0) || (hair && target < 0))) {
        Show(_barObject, false);
        Show(_notificationObject, true);
        text(Felmora::FelUtil::ScreenText("UI_CONTINUE_STORY", "CONTINUE!"));
        _look = "story_continues";
        return;
    }
    const int uniqueCount = DialogPrefManager::GetUniqueCutPointCount();
    if ((!hair && uniqueCount == 1 && PrefManager::LastCutPointLevel() == 0) ||
        (hair && uniqueCount == 1 && target == -1)) {
        Show(_barObject, false);
        Show(_notificationObject, false);
        text(Felmora::FelUtil::ScreenText("UI_NEW_STORY", "NEW STORY"));
        _look = "new_story";
        return;
    }
    Show(_notificationObject, false);
    const int lastLevel = PrefManager::LastCutPointLevel();
    const int lastScore = PrefManager::LastCutPointHairScore();
    // Progress is the cut point minus what is missing: a cut point of 12 with 4 levels left shows
    // "8/12".
    if (!hair && remainingLevels > 0) {
        text("WIN RUNS");
        SetBar(lastLevel - remainingLevels, lastLevel);
        _look = "levels";
        return;
    }
    // With a last score of 500 and 180 missing this gives 320; a target of -1 would give 501 and
    // is held at 500. The inner max keeps the upper bound from falling below zero, which
    // std::clamp does not allow.
    const int collected = std::clamp(lastScore - target, 0, std::max(lastScore, 0));
    // Owned score that already reaches the cut point skips this branch, so the button turns to
    // ready even while the stored remainder is positive.
    if (hair && StoryProgress::OwnedHairScore() < lastScore && target > 0) {
        text("GET HAIR");
        SetBar(collected, lastScore);
        _look = "hair_score";
        return;
    }
    text("READY!");
    if (hair)
        SetBar(collected, lastScore);
    else
        SetBar(lastLevel - remainingLevels, lastLevel);
    _look = "completed";
}

void IdleAreaMenuView::OpenLockedFeatureInfo() {
    if (_uiManager == nullptr) return;
    AnalyticsParameters parameters{{"feature_type", "idle_story"}};
    _uiManager->ShowPopup("LockedFeatureInfoPopupPanel", UI::OpenType::self_open, &parameters);
}

// Checks everything that could refuse the opening before changing any state, so a refused tap or
// forced landing leaves the menu and flags untouched.
void IdleAreaMenuView::OnOpenPanelButton(UI::OpenType openType) {
    if (IdleAreaPrefManager::GetIdleAreaStoryFinished()) return;
    IdleAreaController* area = IdleAreaController::Instance();
    if (area == nullptr || !area->IsStoryUsable()) {
        ZorvikLogger::ErrorLog("the story area stays closed: its story data has errors",
                               LogEnvironment::Production);
        return;
    }
    GameManager* gm = GameManager::instance();
    // Opening is possible only from the main panel. The status changes right after this, so a tap
    // and a forced landing close together cannot both open the area.
    if (gm == nullptr || gm->ActiveStatus() != GameStatus::MainPanel) return;
    gm->ActiveStatus(GameStatus::IdleArea);
    // While score is still missing in score mode the flag is kept, so the forced landing can still
    // happen once the target is reached; otherwise this visit uses it up.
    if (!(StoryProgress::HairScoreMode() && DialogPrefManager::GetStoryRemainingTargetHairScore() > 0))
        IdleAreaPrefManager::SetIdleAreaForceLandingActive(false);
    if (_uiManager != nullptr) {
        _uiManager->ShowIdleAreaPanel(openType);
        // The runway's gift bar stays on the runway (the menu shows it again).
        UIManager::Raise(_uiManager->OnControlGiftBar, false);
    }
    gm->StartIdleArea(openType);
    // Both are reasons for a forced landing in IsIdleAreaForceLanding; clearing them here keeps
    // the next level from opening the area again for the same story.
    IdleAreaPrefManager::SetNewStoryIdleAreaForceLandingActive(false);
    StoryProgress::PendingOpening = false;
}

// Decides whether the area should open without a tap. A new story or pending opening wins at once;
// after that come first visits, then a reached cut point in whichever mode is active.
bool IdleAreaMenuView::IsIdleAreaForceLanding() const {
    if (!RemoteValues::IsIdleLevelEndActive() || IdleAreaPrefManager::GetIdleAreaStoryFinished())
        return false;
    const int level = PrefManager::GetLevel();
    const int start = RemoteValues::IdleLevelEndStartLevel();
    if (IdleAreaPrefManager::GetNewStoryIdleAreaForceLandingActive()) return true;
    if (StoryProgress::PendingOpening) return true;
    // With a start level of 10, a player who never entered is taken in at level 10 regardless;
    // from level 11 on this needs the separate remote switch.
    const bool neverShown = IdleAreaPrefManager::GetIdleAreaEntryCount() <= 0;
    if (neverShown && level == start) return true;
    if (neverShown && level > start && RemoteValues::IdleLevelNewForceLandingActive()) return true;
    const bool forced = IdleAreaPrefManager::GetIdleAreaForceLandingActive();
    // Needs exactly zero levels left at a real cut point, and the stored flag, which opening the
    // area clears so that one cut point forces one visit.
    if (!StoryProgress::HairScoreMode() && RemoteValues::IdleLevelForceLandingActive() &&
        DialogPrefManager::GetStoryRemainingLevel() == 0 && PrefManager::LastCutPointLevel() != 0 && forced)
        return true;
    // The score-mode counterpart compares the owned score with the cut point directly instead of
    // trusting the stored remainder.
    return StoryProgress::HairScoreMode() && RemoteValues::IdleLevelForceLandingActive() &&
           PrefManager::LastCutPointHairScore() != 0 &&
           StoryProgress::OwnedHairScore() >= PrefManager::LastCutPointHairScore() && forced;
}

// Waits a moment and tests the conditions when the call fires, not when it is scheduled. Killing
// the previous call leaves one check pending if levels load in quick succession.
void IdleAreaMenuView::CheckIdleAreaForceLanding() {
    engine::Ref<IdleAreaMenuView> self(this);
    _forcedCheck.Kill();
    _forcedCheck = engine::DelayedCall::Run(0.05f, [self] {
        if (self && self->IsIdleAreaForceLanding()) self->OnOpenPanelButton(UI::OpenType::forced_open);
    });
}

} // namespace StudioZorvik::IdleStory
