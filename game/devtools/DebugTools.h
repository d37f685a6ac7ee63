#pragma once
// The debug tools of a development build: the hidden access (tap gestures on four on-screen areas,
// then a login), the debug panel with its actions, the older camera debug panel with its debug file,
// and a run stopwatch. Outside a development build (`--dev`) none of them acts.
//
// The gesture's areas and counts and the login's code are settings outside the repository (DevBuild.h);
// without a gesture the taps open nothing, without a code the login stays shut. The debug file is
// only ever read and written in the user data folder.

#include "game/devtools/DevBuild.h"
#include "game/framework/ZorvikAction.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Camera;
class Dropdown;
class Image;
class InputField;
class Slider;
class Text;
class SceneObject;
} // namespace engine

namespace StudioZorvik {

class CameraMovement;

struct DebugButtonClick {
    DebugButtonClick() = default;
    explicit DebugButtonClick(engine::Button* b) : button(b) {}
    engine::Ref<engine::Button> button;
    int targetClickCount = 0;
    int currentClickCount = 0;
    bool reached = false;
    void Reset() {
        currentClickCount = 0;
        reached = false;
    }
};

/// Opens and closes the debug base (the object holding the debug panels).
class DevToolsCanvas : public engine::Component {
public:
    static inline DevToolsCanvas* Instance = nullptr;
    engine::Ref<engine::SceneObject> DebugBase;
    engine::Ref<engine::SceneObject> LevelEditorObject;
    void OpenCloseDebug(bool open);
    /// Developer keys: F2 switches the level editor on and off (development build only).
    void Update() override;
    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

class DebugClickController : public engine::Component {
public:
    std::map<DebugButtonClickType, DebugButtonClick> buttons;
    engine::Ref<engine::Button> giftButton, diamondButton, bar1Button, bar2Button;
    std::optional<DebugButtonClickType> lastClickType;
    float lastClickTime = -1000;
    std::vector<DebugButtonClickType> currentAvailableTypes;
    static inline bool loginned = false;
    /// The longest pause between two taps, read at every tap from the remote "IsDebugClickableThreshold"
    /// (default 1 s, 0.05 to 10).
    float threshold = 1.0f;

    void OnGameStatusStart(int level);
    void OnGameStatusInGame();
    void OnClickButton(DebugButtonClickType type);
    /// Takes the gesture's steps (area order and counts) from the settings.
    void SetGesture(const std::vector<DebugGestureStep>& steps);

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void ResetAll();
    void Open();
    std::vector<DebugButtonClickType> order_;
    ZorvikHandler<int> levelCreated_;
    bool subscribed_ = false;
};

class DebugForLastBuild : public engine::Component {
public:
    engine::Ref<engine::Text> languageButtonText, levelIdLabel;
    engine::Ref<engine::Button> unlockItemsButton, loginButton;
    engine::Ref<engine::InputField> levelIdInputfield, passInputfield;
    engine::Ref<engine::Image> panelBgImage;
    engine::Ref<engine::SceneObject> debugPanelGo, creativePanelGo, loginPanel, _cameraPanelButton;
    engine::Ref<engine::Dropdown> qualityDropdown;
    std::vector<std::string> languages;
    int languageIndex = 1;
    // The panel's action buttons; each one that is set runs its action when pressed.
    engine::Ref<engine::Button> creativeButton, closeCreativeButton, languageButton, addHairScoreButton,
        resetLeaderboardButton, grantCurrencyButton, nextDayButton, skipLevelButton, loadLevelButton,
        switchNormalButton, switchCharacterButton, levelEditorButton, closeButton;
    /// The ragdoll check and the character data saver.
    engine::Ref<engine::Button> ragdollButton, saveCharacterDataButton;
    /// The camera debug panel the camera button opens.
    engine::Ref<engine::SceneObject> cameraDebugPanel;
    std::string switchCharacterName = "Player31";
    std::string switchCharacterHair = "RainbowHair1";

    void LoginButtonOnClick();
    void OnQualityDropdownValueChange(int value);
    void SetQualityDropdown();
    void SetLevelLabel(int levelId);
    void CreativeButton();
    void CloseCreativeButton();
    void LanguageButton();
    void AddHairScore();
    void ResetLeaderboard();
    void GrantInGameCurrencyButton();
    void UnlockAllItemsButton();
    void NextDayToDailyMissions();
    void SkipLevel();
    void LoadLevel();
    void SwitchCharacter(const std::string& playerName);
    /// Drops the run character as its ragdoll (making the ragdoll when the character has none); the
    /// next press stands it up again in its pose from before.
    void ToggleRagdoll();
    /// Writes where each accessory the run character wears sits on it into "CharacterData.json" of the
    /// user data folder (the placement table's capture file); the number of placements written.
    int SaveCharacterData();
    void ActivatePanel(bool) {}

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    ZorvikHandler<int> levelCreated_;
    bool subscribed_ = false;
};

/// One record of the debug file.
struct DebugInfo {
    engine::Vector3 cameraOffset;
    float cameraRotX = 0;
    bool isGreenScreen = false;
};

class DebugPanelController : public engine::Component {
public:
    engine::Ref<CameraMovement> cameraController;
    engine::Ref<engine::Slider> cameraRotSlider, cameraRotYSlider, cameraPosSliderX, cameraPosSliderY,
        cameraPosSliderZ, levelSlider;
    engine::Ref<engine::Button> unlockItemsButton;
    engine::Ref<engine::Text> skyButtonText, levelText, languageButtonText;
    engine::Ref<engine::SceneObject> UICamera;
    bool isSkyActive = true;
    engine::Ref<engine::Camera> mainCamera;
    int levelIndex = 1;
    std::string dataPath;
    std::string fileName = "Debug.txt";
    engine::Vector3 debugOffset;
    std::vector<std::string> languages;
    int languageIndex = 1;
    // The panel's buttons; each one that is set runs its action when pressed.
    engine::Ref<engine::Button> skyButton, gotoButton, applyButton, exitButton;

    void LevelSliderChange();
    void GotoLevel();
    void UnlockItemsButton();
    void SetDebugData();
    void SkyBoxButton();
    void ExitButton();
    void ApplyButton() { ExitButton(); }
    void CameraRotSliderChange();
    void CameraRotYSliderChange();
    void CameraPosXSliderChange();
    void CameraPosYSliderChange();
    void CameraPosZSliderChange();
    /// The debug file's path: the file name alone, inside the user data folder; empty when the name
    /// would reach outside it.
    std::string DebugFilePath() const;
    bool WriteJson(const DebugInfo& info);
    std::optional<std::vector<DebugInfo>> ReadJson();

    /// Lays the panel's first child out for the screen: on a tablet lower and at three quarters of
    /// its size, on a phone that is not 16:9 a little higher.
    void ApplyScreenLayout(bool isTablet, bool notSixteenByNine);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

class BasicStopwatch : public engine::Component {
public:
    engine::Ref<engine::Text> TimeText;
    float startTime = 0;
    float endTime = 0;
    bool started = false;
    bool stopped = false;
    /// The elapsed time shown last.
    std::string shown;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

} // namespace StudioZorvik
