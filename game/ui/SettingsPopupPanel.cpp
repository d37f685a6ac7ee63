/*
 * Binds the popup's buttons to the stored sound, music and vibration settings and freezes the game
 * while the popup is shown. OnShown saves the time scale and the game status, guarded by _open,
 * and Restore puts them back once, from OnHide or OnDestroy, whichever comes first. The switch
 * handlers store the new setting, report the tap and repaint the switch. Initialize has to run
 * first, since it looks up the buttons and images that the other methods use.
 */
#include "game/ui/SettingsPopupPanel.h"

#include "game/core/LanguageInitializer.h"

#include "game/core/GameManager.h"
#include "game/core/MusicManager.h"
#include "game/core/PrefManager.h"
#include "game/framework/FelUtil.h"
#include "game/framework/ZorvikConstants.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/ZorvikButton.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

namespace {

void SetHaptics(bool on) {
    engine::Haptics::SetEnabled(on);
}

void Tapped(const char* name) {
    AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), name);
}

// With no music manager to take the switch, the choice is still written to the preferences.
void PlayMusic(bool on) {
    GameManager* gm = GameManager::instance();
    if (gm != nullptr && gm->GetMusicManager() != nullptr)
        gm->GetMusicManager()->PlayBackgroundMusic(on);
    else
        PrefManager::SetMusic(on ? 1 : 0);
}

} // namespace

void SettingsPopupPanel::ApplyMasterVolume() {
    // Sound effects and music share the one listener volume: sound 0 with music 1 still gives 1.0,
    // because muting here would silence the music too.
    const bool audible = PrefManager::GetSound() == 1 || PrefManager::IsBackgroundMusicActive() == 1;
    engine::AudioListener::SetVolume(audible ? 1.0f : 0.0f);
}

void SettingsPopupPanel::Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) {
    ZorvikPopupPanel::Initialize(uiManager, popupPanelController);
    // A null object leaves its button and image null. The checks below and in ShowSwitch let those
    // pass, so a scene may leave out a switch.
    auto take = [](engine::SceneObject* o, ZorvikButton*& button, engine::Image*& image) {
        if (o == nullptr) return;
        button = o->GetComponent<ZorvikButton>();
        image = o->GetComponent<engine::Image>();
    };
    take(_soundButtonObject, _soundButton, _soundButtonImage);
    take(_musicButtonObject, _musicButton, _musicButtonImage);
    take(_vibrateButtonObject, _vibrateButton, _vibrateButtonImage);
    if (_soundButton != nullptr) _soundButton->OnClick().AddListener([this] { OnSoundButtonClicked(); });
    if (_musicButton != nullptr) _musicButton->OnClick().AddListener([this] { OnMusicButtonClicked(); });
    if (_vibrateButton != nullptr) _vibrateButton->OnClick().AddListener([this] { OnVibrateButtonClick(); });
    if (_privacySettingsButton != nullptr)
        _privacySettingsButton->OnClick().AddListener([this] { OnPrivacySettingsButtonClicked(); });
    if (_rateButton != nullptr) _rateButton->OnClick().AddListener([this] { RateButton(); });
    if (_exitButton != nullptr)
        _exitButton->OnClick().AddListener([this] {
            // The controller is asked to close the popup only when this is its active one.
            // Otherwise the panel hides itself, so the exit also works when the controller does
            // not hold it.
            if (_popupPanelController != nullptr && _popupPanelController->ActivePopup() == this)
                _popupPanelController->HidePopup();
            else
                Hide();
        });
    // The master volume already follows the stored sound settings from start-up on (the window's
    // sound follower); only the haptics switch is set here.
    SetHaptics(PrefManager::GetVibration() == 1);
}

void SettingsPopupPanel::ShowSwitch(engine::Image* image, engine::Text* text, bool on) {
    if (image != nullptr) image->SetColor(on ? _onButtonColor : _offButtonColor);
    if (text != nullptr) text->SetText(on ? Felmora::FelUtil::ON_TEXT() : Felmora::FelUtil::OFF_TEXT());
}

void SettingsPopupPanel::OnShown() {
    ZorvikPopupPanel::OnShown();
    // A second OnShown while the popup is open must skip this block: it would save the frozen time
    // scale 0 and the status SettingPanel as the values to go back to.
    if (!_open) {
        _timeScale = engine::Time::TimeScale();
        GameManager* gm = GameManager::instance();
        lastStatus = gm != nullptr ? gm->ActiveStatus() : GameStatus::MainPanel;
        _open = true;
        engine::Time::SetTimeScale(0.0f);
        if (gm != nullptr) {
            gm->ActiveStatus(GameStatus::SettingPanel);
            gm->SetAppClosedLocation(AppClosedLocation::settings);
        }
    }
    // Subscribed while shown only: a popup never shown is never woken, so it would not be told to go.
    if (!_listensToLanguage) {
        _listensToLanguage = true;
        LanguageInitializer::OnLanguageChange += ZORVIK_METHOD(this, &SettingsPopupPanel::OnLanguageChanged);
    }
    ApplyMasterVolume();
    // The sound and vibration clicks toggle these cached flags, so they are read afresh at each
    // showing. Music has no such flag; its click handler asks the preferences.
    _isSoundActive = PrefManager::GetSound() == 1;
    _isHapticActive = PrefManager::GetVibration() == 1;
    ShowSwitch(_soundButtonImage, _soundText, _isSoundActive);
    ShowSwitch(_musicButtonImage, _musicText, PrefManager::IsBackgroundMusicActive() == 1);
    ShowSwitch(_vibrateButtonImage, _vibrationText, _isHapticActive);
    SetHaptics(_isHapticActive);
}

// _open is cleared first, so when OnDestroy follows OnHide the second call returns at once and
// does not overwrite a time scale or status set in between.
void SettingsPopupPanel::Restore() {
    if (!_open) return;
    _open = false;
    engine::Time::SetTimeScale(_timeScale);
    if (GameManager* gm = GameManager::instance()) {
        gm->ActiveStatus(lastStatus);
        gm->SetPreviousAppClosedLocation();
    }
}

void SettingsPopupPanel::OnHide() {
    if (_listensToLanguage)
        LanguageInitializer::OnLanguageChange -= ZORVIK_METHOD(this, &SettingsPopupPanel::OnLanguageChanged);
    _listensToLanguage = false;
    Restore();
}

// Repeats the clean-up of OnHide for a popup destroyed while shown. A listener left behind would
// be called on a destroyed object, and the game would stay at time scale 0.
void SettingsPopupPanel::OnDestroy() {
    if (_listensToLanguage)
        LanguageInitializer::OnLanguageChange -= ZORVIK_METHOD(this, &SettingsPopupPanel::OnLanguageChanged);
    _listensToLanguage = false;
    Restore();
}

// Only the words need to change, but ShowSwitch fetches them along with the colour, so each switch
// is repainted from its stored setting.
void SettingsPopupPanel::OnLanguageChanged(LanguageType) {
    ShowSwitch(_soundButtonImage, _soundText, PrefManager::GetSound() == 1);
    ShowSwitch(_musicButtonImage, _musicText, PrefManager::IsBackgroundMusicActive() == 1);
    ShowSwitch(_vibrateButtonImage, _vibrationText, PrefManager::GetVibration() == 1);
}

void SettingsPopupPanel::OnSoundButtonClicked() {
    if (_isSoundActive) {
        _isSoundActive = false;
        PrefManager::SetSound(0);
        Tapped("sound_button_off");
    } else {
        // With sound and music both off the master volume may be at 0, so it is raised here for
        // the effects to be heard at once.
        engine::AudioListener::SetVolume(1.0f);
        _isSoundActive = true;
        PrefManager::SetSound(1);
        Tapped("sound_button_on");
    }
    ShowSwitch(_soundButtonImage, _soundText, _isSoundActive);
}

void SettingsPopupPanel::OnMusicButtonClicked() {
    if (PrefManager::IsBackgroundMusicActive() == 1) {
        ShowSwitch(_musicButtonImage, _musicText, false);
        PlayMusic(false);
        Tapped("music_button_off");
    } else {
        // Raised for the same reason as in the sound switch: music started at a master volume of 0
        // would play unheard.
        engine::AudioListener::SetVolume(1.0f);
        ShowSwitch(_musicButtonImage, _musicText, true);
        PlayMusic(true);
        Tapped("music_button_on");
    }
}

void SettingsPopupPanel::OnVibrateButtonClick() {
    _isHapticActive = !_isHapticActive;
    SetHaptics(_isHapticActive);
    PrefManager::SetVibration(_isHapticActive ? 1 : 0);
    Tapped(_isHapticActive ? "vibration_button_on" : "vibration_button_off");
    ShowSwitch(_vibrateButtonImage, _vibrationText, _isHapticActive);
}

void SettingsPopupPanel::RateButton() {
    // Without an SDK no page opens, but the tap is still reported.
    if (engine::Sdk* sdk = engine::SdkSystem::Find()) sdk->Urls().Open(ZorvikConstants::RateUsAndroidLink);
    AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), "rate_us_button");
}

void SettingsPopupPanel::OnPrivacySettingsButtonClicked() {
    if (engine::Sdk* sdk = engine::SdkSystem::Find()) sdk->Publisher().ShowPrivacySettings();
}

} // namespace StudioZorvik
