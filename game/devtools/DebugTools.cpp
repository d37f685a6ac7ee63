/*
 * Runs the tools of a development build: hidden tap access, a panel of actions, a camera panel and
 * a stopwatch. DebugClickController counts taps and asks DevToolsCanvas to open the panel;
 * DebugForLastBuild then shows its actions only after the code has been accepted. Both use the
 * static loginned flag, so after one login a single tap is enough. Controls are wired in Awake
 * through Refs, and each handler looks up the manager it needs when pressed. Actions that change
 * progress or items test DevBuild::Enabled themselves instead of relying on the panel being
 * closed.
 */
#include "game/devtools/DebugTools.h"

#include "game/character/ModelInfo.h"
#include "game/core/CharacterDataManager.h"
#include "game/core/DeviceQualityManager.h"
#include "game/core/GameManager.h"
#include "game/core/LanguageInitializer.h"
#include "game/core/LanguageType.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteStore.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/SpriteManager.h"
#include "game/core/TableFields.h"
#include "game/devtools/CreativeMode.h"
#include "game/devtools/LevelEditor.h"
#include "game/framework/EnumNames.h"
#include "game/framework/FelUtil.h"
#include "game/meta/DailyMissionsPanelController.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/CharacterRagdollController.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerCreater.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/runner/player/PlayerVisualController.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace StudioZorvik {

namespace fs = std::filesystem;

namespace {

void SendAdminPanel() {
    if (auto* analytics = Analytics::AnalyticsManager::Instance())
        analytics->SendPanelShown(PrefManager::GetLevel(), "admin_panel");
}

// Ties a button to a member function. A missing button is skipped, so a scene may leave controls
// out, and the Ref makes a press after the component's end do nothing.
template <class T> void OnClick(engine::Ref<engine::Button>& button, T* self, void (T::*handler)()) {
    if (!button) return;
    engine::Ref<T> ref = self;
    button->OnClick().AddListener([ref, handler] {
        if (T* c = ref.Get()) (c->*handler)();
    });
}

} // namespace

// ---- DevToolsCanvas ----

void DevToolsCanvas::Awake() {
    Instance = this;
    // The controls of the tools' screens show their values in their first text, toggles their "Check".
    engine::SceneObject* root = GetSceneObject();
    // A field that already has a text component keeps it, while the dropdowns below take the first
    // text found in any case.
    for (engine::InputField* field : root->GetComponentsInChildren<engine::InputField>(true))
        if (!field->TextComponent())
            if (auto* t = field->GetSceneObject()->GetComponentInChildren<engine::Text>(true))
                field->SetTextComponent(t);
    for (engine::Dropdown* drop : root->GetComponentsInChildren<engine::Dropdown>(true))
        if (auto* t = drop->GetSceneObject()->GetComponentInChildren<engine::Text>(true))
            drop->SetCaptionText(t);
    for (engine::Toggle* toggle : root->GetComponentsInChildren<engine::Toggle>(true))
        if (engine::Transform* check = toggle->GetTransform()->Find("Check"))
            if (auto* g = check->GetSceneObject()->GetComponent<engine::Image>()) toggle->SetCheckGraphic(g);
    // Outside a development build the hidden tap areas are not there at all.
    if (engine::Transform* taps = GetTransform()->Find("TapAreas"); taps && !DevBuild::Enabled())
        taps->GetSceneObject()->SetActive(false);
}

void DevToolsCanvas::OnDestroy() {
    // Clears only its own registration, so that a canvas which has since taken over stays
    // reachable.
    if (Instance == this) Instance = nullptr;
}

void DevToolsCanvas::RemapReferences(const engine::CloneMap& map) {
    map.Remap(DebugBase);
    map.Remap(LevelEditorObject);
}

void DevToolsCanvas::OpenCloseDebug(bool open) {
    // Only opening depends on the build; closing is let through so that a panel can be hidden in
    // any case.
    if (!DevBuild::Enabled() && open) return;
    if (DebugBase) DebugBase->SetActive(open);
}

void DevToolsCanvas::Update() {
    if (!DevBuild::Enabled()) return;
    // Handled before the S key, whose test below therefore sees the editor's new state within the
    // same frame.
    if (engine::Input::GetKeyDown(engine::Key::F2)) LevelEditor::Toggle();
    // S takes the worn accessory's pose as placed by hand into its placement (the level editor moves
    // its camera with S instead).
    if (engine::Input::GetKeyDown(engine::Key::S) && !LevelEditor::IsActive())
        if (PlayerController* player = PlayerController::instance; player && player->ModelInfo)
            player->ModelInfo->CaptureAccessoryPose();
}

// ---- DebugClickController ----

void DebugClickController::Awake() {
    // Each area gets an entry even if the scene has no button for it; the null is tested before a
    // listener is attached further down.
    buttons[DebugButtonClickType::gift] = DebugButtonClick(giftButton.Get());
    buttons[DebugButtonClickType::diamond] = DebugButtonClick(diamondButton.Get());
    buttons[DebugButtonClickType::bar1] = DebugButtonClick(bar1Button.Get());
    buttons[DebugButtonClickType::bar2] = DebugButtonClick(bar2Button.Get());
    // Makes the start screen's areas count from the beginning, before a level event has arrived.
    // The argument is not used.
    OnGameStatusStart(0);
    engine::Ref<DebugClickController> self = this;
    // Kept in a member because OnDestroy has to hand the same handler to the event to take it off
    // again.
    levelCreated_ = ZorvikHandler<int>(
        [self](int level) {
            if (self) self->OnGameStatusStart(level);
        },
        "OnGameStatusStart");
    Felmora::LevelManager::OnLevelCreated += levelCreated_;
    GameManager::OnGameStatusInGame += ZORVIK_METHOD(this, &DebugClickController::OnGameStatusInGame);
    subscribed_ = true;
    // Has to follow the filling of the map: assigning the entries afterwards would replace the tap
    // targets written here.
    SetGesture(DebugAccess::Current().Gesture());
    for (auto& [type, click] : buttons) {
        if (!click.button) continue;
        // A plain copy for the lambda, so each button goes on reporting its own area after the
        // loop has moved on.
        const DebugButtonClickType t = type;
        click.button->OnClick().AddListener([self, t] {
            if (self) self->OnClickButton(t);
        });
    }
}

void DebugClickController::OnDestroy() {
    // Without a completed Awake there is no handler to remove, and levelCreated_ was never filled.
    if (!subscribed_) return;
    Felmora::LevelManager::OnLevelCreated -= levelCreated_;
    GameManager::OnGameStatusInGame -= ZORVIK_METHOD(this, &DebugClickController::OnGameStatusInGame);
    subscribed_ = false;
}

void DebugClickController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(giftButton);
    map.Remap(diamondButton);
    map.Remap(bar1Button);
    map.Remap(bar2Button);
}

// Replaces the gesture: order_ takes the sequence and each listed area its number of taps. Areas
// not listed keep a target of 0 and can never be reached. List an area once only, since there is
// one tap count per area and the order check looks for its first place.
void DebugClickController::SetGesture(const std::vector<DebugGestureStep>& steps) {
    order_.clear();
    for (auto& [type, click] : buttons)
        click.targetClickCount = 0;
    for (const DebugGestureStep& step : steps) {
        order_.push_back(step.type);
        buttons[step.type].targetClickCount = step.taps;
    }
    ResetAll();
}

void DebugClickController::OnGameStatusStart(int) {
    // All areas in this set must be reached before the panel opens. A gesture made only of bar1
    // and bar2 therefore opens nothing on the start screen, because gift and diamond are not part
    // of it.
    currentAvailableTypes = {DebugButtonClickType::gift, DebugButtonClickType::diamond};
}

void DebugClickController::OnGameStatusInGame() {
    currentAvailableTypes = {DebugButtonClickType::bar1, DebugButtonClickType::bar2};
}

// Forgets the taps made so far. Each click's Reset has to leave targetClickCount alone, as
// SetGesture fills the targets just before it calls this.
void DebugClickController::ResetAll() {
    for (auto& [type, click] : buttons)
        click.Reset();
    lastClickType.reset();
}

void DebugClickController::Open() {
    if (DevToolsCanvas::Instance) DevToolsCanvas::Instance->OpenCloseDebug(true);
    SendAdminPanel();
}

// Takes one tap through the gesture. With three taps on gift and then two on diamond, the third
// tap marks gift as reached and the fifth opens the panel. If diamond is tapped after only two on
// gift, all counts are cleared and that tap is counted as the first on diamond; the next tap on
// gift then finds a later area already begun and clears again.
void DebugClickController::OnClickButton(DebugButtonClickType type) {
    // Only a development build has the hidden access, and only with a gesture set up outside the code.
    if (!DevBuild::Enabled()) return;
    // After a login the gesture is no longer needed, whatever areas are in play.
    if (loginned) {
        Open();
        return;
    }
    if (order_.empty()) return;
    const float now = engine::Time::Time();
    // Read at each tap, so a changed remote value takes effect without a restart.
    threshold = RemoteStore::GetFloat("IsDebugClickableThreshold", 1.0f, 0.05f, 10.0f);
    // Measures the pause between two taps, not the length of the gesture. With a threshold of 1,
    // taps at 0.0, 0.8 and 1.6 belong together, while one at 2.7 comes 1.1 later and starts over.
    if (now - lastClickTime > threshold) ResetAll();
    // A tap on an area the code places after a not yet reached one breaks the order.
    const auto at = std::find(order_.begin(), order_.end(), type);
    if (at == order_.end()) {
        ResetAll();
    } else {
        // The order is broken in two ways: an earlier area has not been reached yet, or a later
        // one already has taps, which means the player went back.
        bool broken = false;
        for (auto it = order_.begin(); it != at; ++it)
            broken = broken || !buttons[*it].reached;
        for (auto it = at + 1; it != order_.end(); ++it)
            broken = broken || buttons[*it].currentClickCount > 0;
        if (broken) ResetAll();
    }
    // Runs after a reset too, so the tap that broke the gesture already counts towards the next
    // attempt.
    DebugButtonClick& click = buttons[type];
    ++click.currentClickCount;
    lastClickType = type;
    lastClickTime = now;
    // Extra taps on a reached area do no harm, since the count may exceed the target. A target of
    // 0 marks an area outside the gesture and is left out.
    if (click.targetClickCount > 0 && click.currentClickCount >= click.targetClickCount) click.reached = true;
    // Starts as false for an empty set, which would otherwise pass the loop unchecked and open the
    // panel.
    bool all = !currentAvailableTypes.empty();
    for (DebugButtonClickType t : currentAvailableTypes) {
        const bool inCode = std::find(order_.begin(), order_.end(), t) != order_.end();
        all = all && inCode && buttons[t].reached;
    }
    if (all) {
        Open();
        // The reached marks would still be set at the next tap and open the panel again, so they
        // are cleared at once.
        ResetAll();
    }
}

// ---- DebugForLastBuild ----

void DebugForLastBuild::Awake() {
    OnClick(loginButton, this, &DebugForLastBuild::LoginButtonOnClick);
    OnClick(creativeButton, this, &DebugForLastBuild::CreativeButton);
    OnClick(closeCreativeButton, this, &DebugForLastBuild::CloseCreativeButton);
    OnClick(languageButton, this, &DebugForLastBuild::LanguageButton);
    OnClick(addHairScoreButton, this, &DebugForLastBuild::AddHairScore);
    OnClick(resetLeaderboardButton, this, &DebugForLastBuild::ResetLeaderboard);
    OnClick(grantCurrencyButton, this, &DebugForLastBuild::GrantInGameCurrencyButton);
    OnClick(unlockItemsButton, this, &DebugForLastBuild::UnlockAllItemsButton);
    OnClick(nextDayButton, this, &DebugForLastBuild::NextDayToDailyMissions);
    OnClick(skipLevelButton, this, &DebugForLastBuild::SkipLevel);
    OnClick(loadLevelButton, this, &DebugForLastBuild::LoadLevel);
    engine::Ref<DebugForLastBuild> self = this;
    if (switchNormalButton)
        switchNormalButton->OnClick().AddListener([self] {
            if (self) self->SwitchCharacter("Normal");
        });
    // The name is read when the button is pressed, so a change to switchCharacterName after Awake
    // still counts.
    if (switchCharacterButton)
        switchCharacterButton->OnClick().AddListener([self] {
            if (self) self->SwitchCharacter(self->switchCharacterName);
        });
    if (levelEditorButton)
        levelEditorButton->OnClick().AddListener([self] {
            LevelEditor::Toggle();
            if (self && DevToolsCanvas::Instance) DevToolsCanvas::Instance->OpenCloseDebug(false);
        });
    // The member refers to the scene object, which the creative view hides as a whole, so its
    // Button has to be looked up here.
    if (auto* open = _cameraPanelButton ? _cameraPanelButton->GetComponent<engine::Button>() : nullptr)
        open->OnClick().AddListener([self] {
            if (!self) return;
            if (self->debugPanelGo) self->debugPanelGo->SetActive(false);
            if (self->panelBgImage) self->panelBgImage->GetSceneObject()->SetActive(false);
            if (self->cameraDebugPanel) self->cameraDebugPanel->SetActive(true);
        });
    OnClick(ragdollButton, this, &DebugForLastBuild::ToggleRagdoll);
    // Needs a lambda of its own because SaveCharacterData returns a count, and OnClick accepts
    // only handlers that return nothing.
    if (saveCharacterDataButton)
        saveCharacterDataButton->OnClick().AddListener([self] {
            if (self) self->SaveCharacterData();
        });
    if (closeButton)
        closeButton->OnClick().AddListener([] {
            if (DevToolsCanvas::Instance) DevToolsCanvas::Instance->OpenCloseDebug(false);
        });
    if (qualityDropdown)
        qualityDropdown->OnValueChanged().AddListener([self](int v) {
            if (self) self->OnQualityDropdownValueChange(v);
        });
    // Stored for the same reason as in DebugClickController: OnDestroy must pass this very handler
    // to the event.
    levelCreated_ = ZorvikHandler<int>(
        [self](int id) {
            if (self) self->SetLevelLabel(id);
        },
        "SetLevelLabel");
    Felmora::LevelManager::OnLevelCreated += levelCreated_;
    subscribed_ = true;
}

void DebugForLastBuild::OnDestroy() {
    if (subscribed_) Felmora::LevelManager::OnLevelCreated -= levelCreated_;
    subscribed_ = false;
}

void DebugForLastBuild::RemapReferences(const engine::CloneMap& map) {
    map.Remap(ragdollButton);
    map.Remap(saveCharacterDataButton);
    map.Remap(languageButtonText);
    map.Remap(levelIdLabel);
    map.Remap(unlockItemsButton);
    map.Remap(loginButton);
    map.Remap(levelIdInputfield);
    map.Remap(passInputfield);
    map.Remap(panelBgImage);
    map.Remap(debugPanelGo);
    map.Remap(creativePanelGo);
    map.Remap(loginPanel);
    map.Remap(_cameraPanelButton);
    map.Remap(qualityDropdown);
    map.Remap(cameraDebugPanel);
    // These buttons share one type and are remapped through their addresses; their order here has
    // no meaning.
    for (auto* b :
         {&creativeButton, &closeCreativeButton, &languageButton, &addHairScoreButton,
          &resetLeaderboardButton, &grantCurrencyButton, &nextDayButton, &skipLevelButton, &loadLevelButton,
          &switchNormalButton, &switchCharacterButton, &levelEditorButton, &closeButton})
        map.Remap(*b);
}

void DebugForLastBuild::Start() {
    // The language list is set up here; the language itself changes only when the button is pressed.
    languages.clear();
    for (std::string_view name : EnumNames::Names<LanguageType>())
        languages.emplace_back(name);
    // The index names the language the next press will choose, and the button shows that name. It
    // begins at the second entry, so the first press moves away from the first language.
    languageIndex = 1;
    if (languageButtonText && languages.size() > 1) languageButtonText->SetText(languages[1]);
}

// Puts the panel back to its first view at each opening, whichever of the creative, camera or
// login views was left showing.
void DebugForLastBuild::OnEnable() {
    if (panelBgImage) panelBgImage->GetSceneObject()->SetActive(true);
    // The actions show once the login has succeeded in this run of the game.
    if (debugPanelGo) debugPanelGo->SetActive(DebugClickController::loginned);
    if (creativePanelGo) creativePanelGo->SetActive(false);
    if (cameraDebugPanel) cameraDebugPanel->SetActive(false);
    if (loginPanel) loginPanel->SetActive(!DebugClickController::loginned);
    SetQualityDropdown();
}

// Closing the panel gives the UI camera the state creative mode asks for: off while the mode is
// on, on otherwise. Without a CreativeMode in the scene the camera is left alone.
void DebugForLastBuild::OnDisable() {
    ObjectManager* registry = ObjectManager::instance();
    if (registry && registry->UICamera && CreativeMode::instance)
        registry->UICamera->SetEnabled(!CreativeMode::instance->isActive);
}

void DebugForLastBuild::LoginButtonOnClick() {
    if (!DevBuild::Enabled() || !passInputfield) return;
    // A code that is not accepted changes nothing: the typed text and the login view stay for
    // another try.
    if (!DebugAccess::Current().CheckCode(passInputfield->GetText())) return;
    passInputfield->SetTextWithoutNotify("");
    if (loginPanel) loginPanel->SetActive(false);
    DebugClickController::loginned = true;
    if (debugPanelGo) debugPanelGo->SetActive(true);
}

// Entry 0 must remain LOW, because OnQualityDropdownValueChange tests for the value 0. The value
// is set without notifying, so that refreshing the list does not itself ask for low quality.
void DebugForLastBuild::SetQualityDropdown() {
    if (!qualityDropdown) return;
    qualityDropdown->ClearOptions();
    qualityDropdown->AddOptions({"LOW", "NOTHING"});
    qualityDropdown->SetValueWithoutNotify(DeviceQualityManager::IsLowQuality ? 0 : 1);
}

void DebugForLastBuild::OnQualityDropdownValueChange(int value) {
    if (!DevBuild::Enabled()) return;
    // Works in one direction only: choosing NOTHING, value 1, leaves the quality as it is.
    if (value == 0) DeviceQualityManager::SetQualityToLow.Invoke();
}

void DebugForLastBuild::SetLevelLabel(int levelId) {
    if (levelIdLabel) levelIdLabel->SetText(Felmora::FelUtil::ScreenText("UI_ID_N", "Id {}", levelId));
}

// CloseCreativeButton reverses these four switches one by one, so an object added here has to be
// added there as well.
void DebugForLastBuild::CreativeButton() {
    if (_cameraPanelButton) _cameraPanelButton->SetActive(false);
    if (panelBgImage) panelBgImage->GetSceneObject()->SetActive(false);
    if (debugPanelGo) debugPanelGo->SetActive(false);
    if (creativePanelGo) creativePanelGo->SetActive(true);
}

void DebugForLastBuild::CloseCreativeButton() {
    if (_cameraPanelButton) _cameraPanelButton->SetActive(true);
    if (panelBgImage) panelBgImage->GetSceneObject()->SetActive(true);
    if (debugPanelGo) debugPanelGo->SetActive(true);
    if (creativePanelGo) creativePanelGo->SetActive(false);
}

// Applies the language at the index, then moves on and shows the one after it. With three
// languages and an index of 1, a press applies entry 1 and shows entry 2; the next applies entry 2
// and, as 3 % 3 is 0, shows entry 0. The index itself keeps growing.
void DebugForLastBuild::LanguageButton() {
    if (!DevBuild::Enabled() || languages.empty()) return;
    const std::size_t index = static_cast<std::size_t>(languageIndex) % languages.size();
    // The position in the name list is cast straight to the enum, so LanguageType's values have to
    // run from 0 without gaps, in the order of their names.
    if (LanguageInitializer* lang = LanguageInitializer::instance())
        lang->UpdateDebugLanguage(static_cast<LanguageType>(index));
    ++languageIndex;
    if (languageButtonText)
        languageButtonText->SetText(languages[static_cast<std::size_t>(languageIndex) % languages.size()]);
}

void DebugForLastBuild::AddHairScore() {
    if (!DevBuild::Enabled()) return;
    // Sent only while something listens to the request; without a listener the press has no
    // effect.
    if (UIManager* ui = UIManager::Instance(); ui && ui->OnLeaderboardSendScoreRequest.Count() > 0)
        ui->OnLeaderboardSendScoreRequest.Invoke(1000, false);
}

void DebugForLastBuild::ResetLeaderboard() {
    if (!DevBuild::Enabled()) return;
    if (UIManager* ui = UIManager::Instance(); ui && ui->OnLeaderboardResetTime.Count() > 0)
        ui->OnLeaderboardResetTime.Invoke();
}

void DebugForLastBuild::GrantInGameCurrencyButton() {
    if (!DevBuild::Enabled()) return;
    PrefManager::ChangeMoney(1000, 1, 0);
}

void DebugForLastBuild::UnlockAllItemsButton() {
    if (!DevBuild::Enabled()) return;
    ShopPrefManager::OpenAllProducts();
    // Everything has just been opened, so the button is disabled as a sign that a further press
    // has nothing to add.
    if (unlockItemsButton) unlockItemsButton->SetInteractable(false);
}

void DebugForLastBuild::NextDayToDailyMissions() {
    if (!DevBuild::Enabled()) return;
    using DailyMissions::DailyMissionsPanelController;
    if (DailyMissionsPanelController* missions = DailyMissionsPanelController::Instance())
        missions->RewindNextDay();
}

void DebugForLastBuild::SkipLevel() {
    if (!DevBuild::Enabled()) return;
    if (UIManager* ui = UIManager::Instance(); ui && ui->OnSkipLevel.Count() > 0) ui->OnSkipLevel.Invoke();
}

void DebugForLastBuild::LoadLevel() {
    if (!DevBuild::Enabled() || !levelIdInputfield) return;
    const std::string& text = levelIdInputfield->GetText();
    // The whole text must be one whole number in the range of int. "12" is accepted; "12a", " 12",
    // "+12" and an empty field are refused, since from_chars skips no spaces and must stop exactly
    // at the end.
    int id = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || ptr != text.data() + text.size()) return;
    Felmora::LevelManager* levels = Felmora::LevelManager::Instance;
    if (!levels) return;
    // An id that parses may still belong to no level, so only ids the level manager lists go on to
    // CreateLevel.
    const std::vector<int> ids = levels->LevelIds();
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) return;
    levels->CreateLevel(id);
}

void DebugForLastBuild::SwitchCharacter(const std::string& playerName) {
    if (!DevBuild::Enabled()) return;
    PlayerCreater* creater = PlayerCreater::instance();
    if (!creater) return;
    // "Normal" is a keyword of this method, not the name of an item. The player and the hair are
    // changed in one call, and switchCharacterHair is used only together with a named character.
    if (playerName == "Normal")
        creater->UpdateCharacter({ShopType::Player, ShopType::Hair}, "", "", true);
    else
        creater->UpdateCharacter({ShopType::Player, ShopType::Hair}, playerName, switchCharacterHair, true);
}

// ---- DebugPanelController ----

void DebugPanelController::Awake() {
    OnClick(skyButton, this, &DebugPanelController::SkyBoxButton);
    OnClick(gotoButton, this, &DebugPanelController::GotoLevel);
    OnClick(applyButton, this, &DebugPanelController::SetDebugData);
    OnClick(exitButton, this, &DebugPanelController::ExitButton);
    OnClick(unlockItemsButton, this, &DebugPanelController::UnlockItemsButton);
    engine::Ref<DebugPanelController> self = this;
    // The value the slider reports is ignored, because each handler reads its slider itself. That
    // lets Awake call LevelSliderChange directly, without an event.
    auto slide = [self](engine::Ref<engine::Slider>& slider, void (DebugPanelController::*handler)()) {
        if (!slider) return;
        slider->OnValueChanged().AddListener([self, handler](float) {
            if (DebugPanelController* c = self.Get()) (c->*handler)();
        });
    };
    slide(cameraRotSlider, &DebugPanelController::CameraRotSliderChange);
    slide(cameraRotYSlider, &DebugPanelController::CameraRotYSliderChange);
    slide(cameraPosSliderX, &DebugPanelController::CameraPosXSliderChange);
    slide(cameraPosSliderY, &DebugPanelController::CameraPosYSliderChange);
    slide(cameraPosSliderZ, &DebugPanelController::CameraPosZSliderChange);
    slide(levelSlider, &DebugPanelController::LevelSliderChange);
    debugOffset = engine::Vector3::Zero();
    mainCamera = engine::Camera::Main();
    // The slider is set quietly and the handler called by hand, so levelIndex and the text are
    // filled even if the slider already stood at the stored level.
    if (levelSlider) levelSlider->SetValueWithoutNotify(static_cast<float>(PrefManager::GetLevel()));
    LevelSliderChange();
}

void DebugPanelController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(cameraController);
    for (auto* b : {&skyButton, &gotoButton, &applyButton, &exitButton})
        map.Remap(*b);
    for (auto* s : {&cameraRotSlider, &cameraRotYSlider, &cameraPosSliderX, &cameraPosSliderY,
                    &cameraPosSliderZ, &levelSlider})
        map.Remap(*s);
    map.Remap(unlockItemsButton);
    map.Remap(skyButtonText);
    map.Remap(levelText);
    map.Remap(languageButtonText);
    map.Remap(UICamera);
}

void DebugForLastBuild::ToggleRagdoll() {
    if (!DevBuild::Enabled()) return;
    PlayerController* player = PlayerController::instance;
    if (!player) return;
    // The ragdoll controller is added at the first use and kept on the player, so later presses
    // switch the same one on and off.
    if (!player->ragdollController)
        player->ragdollController = player->GetSceneObject()->AddComponent<CharacterRagdollController>();
    CharacterRagdollController* ragdoll = player->ragdollController;
    if (ragdoll->IsActive)
        ragdoll->SetActiveRagdoll(false, true);
    else
        ragdoll->Activate();
}

// Collects a record for each accessory worn now and writes them in one go. Returns the number of
// records; 0 means a build without the tools, a missing table or player visual, or nothing worn,
// and in these cases nothing is written.
int DebugForLastBuild::SaveCharacterData() {
    if (!DevBuild::Enabled()) return 0;
    GameManager* game = GameManager::instance();
    CharacterDataManager* table = game ? game->GetCharacterDataManager() : nullptr;
    PlayerController* player = PlayerController::instance;
    PlayerVisualController* visual = player ? player->Visuals() : nullptr;
    if (!table || !visual) return 0;
    std::vector<CharacterData> records;
    // Each worn object is paired with its shop category, since the object does not supply the item
    // name; the name comes from the active item stored for that category. The two must be kept
    // matching.
    const std::pair<engine::SceneObject*, ShopType> worn[] = {
        {visual->activeAccessory.Get(), ShopType::Accessory},
        {visual->_activeHeadAccessory.Get(), ShopType::HeadAccessory},
        {visual->_activeHandAccessory.Get(), ShopType::HandAccessory}};
    for (const auto& [accessory, kind] : worn) {
        if (!accessory) continue;
        const std::string name = ShopPrefManager::GetActiveItem(kind);
        // The placement as it is now; the showroom pose and the animation group stay as the table has them.
        CharacterData record;
        if (const CharacterData* known = table->GetCharacterData(name)) record = *known;
        record.objectName = name;
        const engine::Transform* t = accessory->GetTransform();
        // Local values describe the pose relative to the parent, so it does not depend on where
        // the character stands or faces.
        record.objectLocalPos = t->LocalPosition();
        record.objectLocalRot = t->LocalEulerAngles();
        record.objectLocalScale = t->LocalScale();
        records.push_back(std::move(record));
    }
    if (records.empty()) {
        engine::Log::Info("character data: the character wears no accessory, nothing saved");
        return 0;
    }
    // Counted before the move below, after which the vector's contents can no longer be relied on.
    const int count = static_cast<int>(records.size());
    table->WriteJson(std::move(records));
    engine::Log::Infof("character data: {} accessory placements saved to {}", count, table->dataPath);
    return count;
}

void DebugPanelController::Start() {
    languages.clear();
    for (std::string_view name : EnumNames::Names<LanguageType>())
        languages.emplace_back(name);
    languageIndex = 1;
    if (languageButtonText && languages.size() > 1) languageButtonText->SetText(languages[1]);
    // The camera panel is a tool for capturing runs: every item is there to be worn.
    UnlockItemsButton();
    ApplyScreenLayout(Felmora::SystemControlManager::IsIpad(), Felmora::SystemControlManager::AboveIphone8());
}

// Adjusts the first child only, and only if it is a RectTransform. The tablet case is tested
// first, so a tablet that also reports another shape than 16:9 gets the tablet position and scale.
// With neither flag set the layout stays as it was made.
void DebugPanelController::ApplyScreenLayout(bool isTablet, bool notSixteenByNine) {
    engine::Transform* own = GetTransform();
    if (own->ChildCount() == 0) return;
    auto* first = dynamic_cast<engine::RectTransform*>(own->GetChild(0));
    if (!first) return;
    engine::Vector2 at = first->AnchoredPosition();
    if (isTablet) {
        first->SetAnchoredPosition({at.x, -231});
        first->SetLocalScale({0.75f, 0.75f, 0.75f});
    } else if (notSixteenByNine) {
        first->SetAnchoredPosition({at.x, 70});
    }
}

// Holds the character still while the camera is being adjusted; ExitButton gives the movement
// back.
void DebugPanelController::OnEnable() {
    if (UICamera) UICamera->SetActive(true);
    if (PlayerController* player = PlayerController::instance; player && player->movementController) {
        player->movementController->SetCanMove(false);
        player->movementController->moving = false;
    }
}

void DebugPanelController::LevelSliderChange() {
    // The cast drops the fraction, so 7.9 means level 7. Without a slider the last index is kept.
    levelIndex = levelSlider ? static_cast<int>(levelSlider->Value()) : levelIndex;
    if (levelText) levelText->SetText(std::to_string(levelIndex));
}

void DebugPanelController::GotoLevel() {
    if (!DevBuild::Enabled()) return;
    // The level has to be stored before the restart is asked for, so that it is already in place
    // when the restart begins.
    PrefManager::SetLevel(levelIndex);
    if (GameManager* gm = GameManager::instance()) gm->RestartLevel();
}

void DebugPanelController::UnlockItemsButton() {
    if (!DevBuild::Enabled()) return;
    ShopPrefManager::OpenAllProducts();
    if (unlockItemsButton) unlockItemsButton->SetInteractable(false);
}

// The button's text names what the next press brings, not what is showing. With the sky active, a
// press changes to the solid colour, turns the fog off and writes SKYBOX; the press after that
// brings back sky and fog and writes GREEN.
void DebugPanelController::SkyBoxButton() {
    engine::Camera* cam = mainCamera.Get();
    if (isSkyActive) {
        if (cam) cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
        if (skyButtonText) skyButtonText->SetText(Felmora::FelUtil::ScreenText("UI_SKYBOX", "SKYBOX"));
        engine::RenderSettings::SetFog(false);
    } else {
        if (cam) cam->SetClearFlags(engine::CameraClearFlags::Skybox);
        if (skyButtonText) skyButtonText->SetText(Felmora::FelUtil::ScreenText("UI_GREEN", "GREEN"));
        engine::RenderSettings::SetFog(true);
    }
    isSkyActive = !isSkyActive;
}

void DebugPanelController::CameraRotSliderChange() {
    if (!cameraController || !cameraRotSlider) return;
    // The other two angles are read back from the camera and passed on unchanged, so the two
    // rotation sliders do not undo each other.
    const engine::Vector3 e = cameraController->GetTransform()->LocalEulerAngles();
    cameraController->SetCurrentCameraRot({cameraRotSlider->Value(), e.y, e.z});
}

void DebugPanelController::CameraRotYSliderChange() {
    if (!cameraController || !cameraRotYSlider) return;
    const engine::Vector3 e = cameraController->GetTransform()->LocalEulerAngles();
    cameraController->SetCurrentCameraRot({e.x, cameraRotYSlider->Value(), e.z});
}

void DebugPanelController::CameraPosXSliderChange() {
    if (!cameraController || !cameraPosSliderX) return;
    // Starts from the camera's present offset and replaces one axis, which keeps what the other
    // position sliders have set. The new value is also noted in debugOffset, from which
    // SetDebugData takes y and z.
    engine::Vector3 o = cameraController->TargetOffset();
    o.x = cameraPosSliderX->Value();
    debugOffset.x = o.x;
    cameraController->DebugPanelTargetOffsetChange(o);
}

void DebugPanelController::CameraPosYSliderChange() {
    if (!cameraController || !cameraPosSliderY) return;
    engine::Vector3 o = cameraController->TargetOffset();
    o.y = cameraPosSliderY->Value();
    debugOffset.y = o.y;
    cameraController->DebugPanelTargetOffsetChange(o);
}

void DebugPanelController::CameraPosZSliderChange() {
    if (!cameraController || !cameraPosSliderZ) return;
    engine::Vector3 o = cameraController->TargetOffset();
    // The sign is turned round here: a slider value of 8 gives an offset of -8 on the z axis.
    o.z = -cameraPosSliderZ->Value();
    debugOffset.z = o.z;
    cameraController->DebugPanelTargetOffsetChange(o);
}

void DebugPanelController::SetDebugData() {
    if (cameraController)
        cameraController->DebugPanelTargetOffsetChange(
            {cameraController->TargetOffset().x, debugOffset.y, debugOffset.z});
    GetSceneObject()->SetActive(false);
}

// Lets the character move again after OnEnable stopped it, then hides this panel and the debug
// base together, so no part of the tools is left open over the game.
void DebugPanelController::ExitButton() {
    if (UICamera) UICamera->SetActive(false);
    if (PlayerController* player = PlayerController::instance; player && player->movementController) {
        player->movementController->SetCanMove(true);
        player->movementController->moving = true;
        player->movementController->FirstClick = true;
    }
    if (cameraController) cameraController->SetEnabled(true);
    GetSceneObject()->SetActive(false);
    if (DevToolsCanvas::Instance) DevToolsCanvas::Instance->OpenCloseDebug(false);
}

// Returns the full path, or an empty string when the name is refused, which both callers test
// before touching a file. "debug.json" is accepted and "sub/debug.json" is not. The backslash has
// its own test because on some platforms the path class treats it as an ordinary character.
std::string DebugPanelController::DebugFilePath() const {
    const std::string& folder = engine::Platform::UserDataFolder();
    const fs::path name(fileName);
    // A bare file name only: no folder parts, no way out of the user data folder.
    if (folder.empty() || fileName.empty() || name.has_parent_path() || name.is_absolute() ||
        fileName == "." || fileName == ".." || fileName.find('\\') != std::string::npos)
        return {};
    return (fs::path(folder) / name).string();
}

bool DebugPanelController::WriteJson(const DebugInfo& info) {
    dataPath = DebugFilePath();
    if (dataPath.empty()) {
        engine::Log::Warning("debug panel: the debug file must be a plain file name in the user data folder");
        return false;
    }
    std::error_code ec;
    // The error_code form does not throw when there is no old file. Its result is not needed, as
    // opening with trunc empties whatever is still there.
    fs::remove(dataPath, ec);
    nlohmann::json record = {
        {"cameraOffset",
         {{"x", info.cameraOffset.x}, {"y", info.cameraOffset.y}, {"z", info.cameraOffset.z}}},
        {"cameraRotX", info.cameraRotX},
        {"isGreenScreen", info.isGreenScreen}};
    std::ofstream out(dataPath, std::ios::trunc);
    if (!out) return false;
    // The single record is put into a list under "name", the shape in which ReadJson looks for its
    // records.
    out << nlohmann::json{{"name", nlohmann::json::array({record})}}.dump(4);
    return static_cast<bool>(out);
}

// Reads the debug file once and uses it up: after a successful read the file is gone, and the next
// call finds nothing until it is written again. No value means there was no usable path, no file
// or no readable one; an empty list means the file was read but held no records.
std::optional<std::vector<DebugInfo>> DebugPanelController::ReadJson() {
    dataPath = DebugFilePath();
    if (dataPath.empty() || !fs::exists(dataPath)) return std::nullopt;
    const engine::FileText read = engine::ReadRegularFile(dataPath, engine::kMaxSettingsFileBytes);
    if (!read.text) {
        engine::Log::Errorf("{}: cannot read ({}); left as it is", dataPath, read.error);
        return std::nullopt;
    }
    std::error_code ec;
    // Comes after the text has been read into memory, so a file that could not be read stays in
    // place.
    fs::remove(dataPath, ec);
    // Hand-edited: every field is read typed, a wrong one logged with the file and the field.
    namespace F = TableFields;
    const nlohmann::json doc = engine::json::Parse(*read.text, dataPath);
    std::vector<DebugInfo> list;
    for (const auto& r : F::List(doc, "name", dataPath)) {
        if (!r.is_object()) continue;
        // Tells the log which record a message is about; for the offset of the first record the
        // prefix becomes "name[0]: cameraOffset.".
        const std::string where = "name[" + std::to_string(list.size()) + "]: ";
        DebugInfo info;
        // A record whose offset is missing or not an object is still kept, with DebugInfo's own
        // default for it.
        if (auto o = r.find("cameraOffset"); o != r.end() && o->is_object())
            info.cameraOffset = {
                F::Number(*o, "x", dataPath, where + "cameraOffset.", 0.0f, -1000.0f, 1000.0f),
                F::Number(*o, "y", dataPath, where + "cameraOffset.", 0.0f, -1000.0f, 1000.0f),
                F::Number(*o, "z", dataPath, where + "cameraOffset.", 0.0f, -1000.0f, 1000.0f)};
        info.cameraRotX = F::Number(r, "cameraRotX", dataPath, where, 0.0f, -360.0f, 360.0f);
        info.isGreenScreen = F::Flag(r, "isGreenScreen", dataPath, where, false);
        list.push_back(info);
    }
    return list;
}

// ---- BasicStopwatch ----

void BasicStopwatch::RemapReferences(const engine::CloneMap& map) {
    map.Remap(TimeText);
}

void BasicStopwatch::Update() {
    GameManager* gm = GameManager::instance();
    const bool inGame = gm && gm->ActiveStatus() == GameStatus::InGame;
    // Leaving the run ends the timing, and the early return further down then leaves the last time
    // on display. Entering a run again starts from zero.
    if (started && !inGame) {
        started = false;
        stopped = true;
    }
    if (inGame && !started) {
        started = true;
        startTime = engine::Time::RealtimeSinceStartup();
        // The first frame only notes the start time; the display changes from the next frame on.
        return;
    }
    if (!started) return;
    const float elapsed = engine::Time::RealtimeSinceStartup() - startTime;
    // Cuts to hundredths without rounding: 12.349 becomes 1234.9, then 1234, then 12.34. The
    // stream adds no trailing zeros, so 12.5 is shown as 12.5 and not as 12.50.
    const float shownValue = static_cast<float>(static_cast<long long>(elapsed * 100.0f)) / 100.0f;
    std::ostringstream s;
    s << shownValue;
    shown = s.str();
    if (TimeText) TimeText->SetText(shown);
}

} // namespace StudioZorvik
