#pragma once
// The settings popup: sound effects, music and vibration switches (stored at once), the publisher's
// privacy settings and a button to rate the game in its store. The game stands still while it is open (time
// scale 0, status SettingPanel); the saved time scale and status come back however it closes: its exit, the
// dim background, a back key or a scene change that takes the popup away.

#include "game/core/LanguageType.h"
#include "game/framework/GameStatus.h"
#include "game/ui/ZorvikPopupPanel.h"

#include "engine/core/Math.h"

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {

class ZorvikButton;

class SettingsPopupPanel : public ZorvikPopupPanel {
public:
    engine::Color _onButtonColor{0.24f, 0.8f, 0.42f, 1};
    engine::Color _offButtonColor{0.55f, 0.55f, 0.62f, 1};
    engine::SceneObject* _soundButtonObject = nullptr;
    engine::SceneObject* _musicButtonObject = nullptr;
    engine::SceneObject* _vibrateButtonObject = nullptr;
    engine::Text* _soundText = nullptr;
    engine::Text* _musicText = nullptr;
    engine::Text* _vibrationText = nullptr;
    ZorvikButton* _exitButton = nullptr;
    ZorvikButton* _privacySettingsButton = nullptr;
    /// Rates the game in its store (optional).
    ZorvikButton* _rateButton = nullptr;

    void Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) override;
    void OnShown() override;
    void OnHide() override;
    void OnDestroy() override;

    void OnSoundButtonClicked();
    void OnMusicButtonClicked();
    void OnVibrateButtonClick();
    void OnPrivacySettingsButtonClicked();
    /// Opens the game's store page to rate it.
    void RateButton();

    /// Master volume from the stored settings: 1 with sound or music on, else 0.
    static void ApplyMasterVolume();
    bool IsOpen() const { return _open; }

private:
    void ShowSwitch(engine::Image* image, engine::Text* text, bool on);
    /// The switches' on and off words follow a language switch made while the popup is open.
    void OnLanguageChanged(LanguageType);
    bool _listensToLanguage = false;
    void Restore();

    ZorvikButton* _soundButton = nullptr;
    ZorvikButton* _musicButton = nullptr;
    ZorvikButton* _vibrateButton = nullptr;
    engine::Image* _soundButtonImage = nullptr;
    engine::Image* _musicButtonImage = nullptr;
    engine::Image* _vibrateButtonImage = nullptr;
    bool _isSoundActive = true;
    bool _isHapticActive = true;
    bool _open = false;
    float _timeScale = 1.0f;
    GameStatus lastStatus = GameStatus::MainPanel;
};

} // namespace StudioZorvik
