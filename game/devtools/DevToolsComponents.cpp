/*
 * Gives the level editor, creative mode and debug components their names and field keys in the
 * component registry, so that scene data can name them and fill in their members. One function
 * does it in a single pass: a few engine types first, added where the registry lacks them, then
 * the tools' own components. Register opens an entry under a type name, Field ties a text key to a
 * member pointer, and Setter ties a key to a method. The menu classes connect their listeners to
 * these members in Awake, so the fields have to be filled before Awake runs.
 */
#include "game/devtools/DevToolsComponents.h"

#include "game/devtools/CreativeMode.h"
#include "game/devtools/DebugTools.h"
#include "game/devtools/EditorMenus.h"
#include "game/devtools/LevelEditor.h"
#include "game/devtools/PatternMenu.h"
#include "game/devtools/ThemeMaterialDataEditor.h"

#include "game/runner/player/CameraMovement.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

// Call this once for a registry. Only the engine types at the top are looked up with Find first;
// the tools' own names go straight to Register, so a second call would present the same names
// again. The strings are the contract with saved scenes: a C++ member can be renamed freely as
// long as its key stays, while a changed key no longer matches the data that uses it.
void RegisterDevToolsComponents(engine::ComponentRegistry& r) {
    // Toggle is a general engine widget that other code may already have registered under this
    // name, and the lookup leaves such an entry as it is. The value goes in through
    // SetIsOnWithoutNotify because loading a saved state is not a click: listeners such as the
    // tool toggles would otherwise switch tools or clear the selection while a scene is being
    // read.
    if (r.Find("Toggle") == nullptr)
        r.Register<engine::Toggle>("Toggle").Setter("isOn", &engine::Toggle::SetIsOnWithoutNotify);
    // All three keys go through setters rather than straight to members, so the slider's own
    // methods handle the loaded numbers. The value uses the variant without notification for the
    // same reason as the toggle. The limits are listed ahead of the value that has to lie between
    // them; keep that order when adding keys.
    if (r.Find("Slider") == nullptr)
        r.Register<engine::Slider>("Slider")
            .Setter("minValue", &engine::Slider::SetMinValue)
            .Setter("maxValue", &engine::Slider::SetMaxValue)
            .Setter("value", &engine::Slider::SetValueWithoutNotify);
    // No keys are bound, so this entry makes the type known by name only. The object menu fills
    // its motion and stop sign lists at run time with ClearOptions and AddOptions, so those
    // options need no place in the scene data.
    if (r.Find("Dropdown") == nullptr) r.Register<engine::Dropdown>("Dropdown");
    // Known by name only as well. An existing entry under this name wins, along with whatever keys
    // it was given.
    if (r.Find("LineRenderer") == nullptr) r.Register<engine::LineRenderer>("LineRenderer");

    // The key "VisualFeedback" is bound to the member VisualFeedbackObject; everywhere else in
    // this chain key and member are spelled alike. Keep that difference when tidying names. The
    // menus reach the editor through LevelEditor::Instance, and ObjectDropDown is read by
    // ObjectMenuPart::AddObject, which returns null when it is not set.
    r.Register<LevelEditor>("LevelEditor")
        .Field("ObjectDropDown", &LevelEditor::ObjectDropDown)
        .Field("RoadButtonParent", &LevelEditor::RoadButtonParent)
        .Field("RoadButtonPrefab", &LevelEditor::RoadButtonPrefab)
        .Field("CameraSpeed", &LevelEditor::CameraSpeed)
        .Field("_currentSelectedObjectCount", &LevelEditor::_currentSelectedObjectCount)
        .Field("GameStartCanvas", &LevelEditor::GameStartCanvas)
        .Field("VisualFeedback", &LevelEditor::VisualFeedbackObject)
        .Field("ScrollSpeed", &LevelEditor::ScrollSpeed)
        .Field("BannerArea", &LevelEditor::BannerArea)
        .Field("Builds", &LevelEditor::Builds)
        .Field("RoadColliderPrefabID", &LevelEditor::RoadColliderPrefabID)
        .Field("PlayerPointPrefabID", &LevelEditor::PlayerPointPrefabID)
        .Field("FallTriggerPrefabID", &LevelEditor::FallTriggerPrefabID)
        .Field("BaseRoadPrefabID", &LevelEditor::BaseRoadPrefabID)
        .Field("HairPrefabID", &LevelEditor::HairPrefabID)
        .Field("FinishPointPrefabID", &LevelEditor::FinishPointPrefabID)
        .Field("ItemPointPrefabID", &LevelEditor::ItemPointPrefabID)
        .Field("KeyPointPrefabID", &LevelEditor::KeyPointPrefabID)
        .Field("MagnetPrefabID", &LevelEditor::MagnetPrefabID)
        .Field("x2PrefabID", &LevelEditor::x2PrefabID)
        .Field("PlaceItemPointToggle", &LevelEditor::PlaceItemPointToggle)
        .Field("PlaceKeyPointToggle", &LevelEditor::PlaceKeyPointToggle)
        .Field("BattlePassCurrencyPointToggle", &LevelEditor::BattlePassCurrencyPointToggle)
        .Field("BattlePassRemotePointToggle", &LevelEditor::BattlePassRemotePointToggle)
        .Field("MainLight", &LevelEditor::MainLight)
        .Field("DependentMenuParts", &LevelEditor::DependentMenuParts)
        .Field("CameraRotateSensitivity", &LevelEditor::CameraRotateSensitivity)
        .Field("EditorPanel", &LevelEditor::EditorPanel)
        .Field("FinishButton", &LevelEditor::FinishButton);
    r.Register<GridController>("GridController")
        .Field("GridRenderer", &GridController::GridRenderer)
        .Field("GridOneSideSize", &GridController::GridOneSideSize);
    // Has no keys; the name alone lets a scene object carry the component. The object menu takes
    // its mouse ray from this class through a static call.
    r.Register<RaycastManager>("RaycastManager");
    // A component of its own, so that one menu can refer to several of them; ObjectMenuPart uses
    // one for scale and another for rotation. All three boxes have to be bound for edits to work:
    // GetValue returns false when one is absent, and the edit is then dropped.
    r.Register<Vector3InputField>("Vector3InputField")
        .Field("XInputField", &Vector3InputField::XInputField)
        .Field("YInputField", &Vector3InputField::YInputField)
        .Field("ZInputField", &Vector3InputField::ZInputField);
    // IsStoppedField and RangeArea are the objects that get shown or hidden, while IsStoppedToggle
    // and RangeInputField are the controls that hold the value. Binding only one of a pair gives
    // either a control that is never hidden or an area with nothing to read. ObjectMenuPart checks
    // these references before use, so a scene can leave one out and lose just that control.
    // References bound here also appear in the class's RemapReferences, and the two lists have to
    // grow together.
    r.Register<ObjectMenuPart>("ObjectMenuPart")
        .Field("AddObjectToggle", &ObjectMenuPart::AddObjectToggle)
        .Field("SelectObjectToggle", &ObjectMenuPart::SelectObjectToggle)
        .Field("MoveToggle", &ObjectMenuPart::MoveToggle)
        .Field("TimeOffsetField", &ObjectMenuPart::TimeOffsetField)
        .Field("ScaleVector3InputField", &ObjectMenuPart::ScaleVector3InputField)
        .Field("RotationVector3InputField", &ObjectMenuPart::RotationVector3InputField)
        .Field("DurationField", &ObjectMenuPart::DurationField)
        .Field("IsStoppedField", &ObjectMenuPart::IsStoppedField)
        .Field("IsStoppedToggle", &ObjectMenuPart::IsStoppedToggle)
        .Field("RangeInputField", &ObjectMenuPart::RangeInputField)
        .Field("RangeArea", &ObjectMenuPart::RangeArea)
        .Field("AddMotionButton", &ObjectMenuPart::AddMotionButton)
        .Field("DeleteMotionButtonData", &ObjectMenuPart::DeleteMotionButtonData)
        .Field("MotionDropDown", &ObjectMenuPart::MotionDropDown)
        .Field("StopSignDropdown", &ObjectMenuPart::StopSignDropdown)
        .Field("FieldsPanel", &ObjectMenuPart::FieldsPanel);
    // MotionObjectsToggle is read by the object menu too: after a delay, duration, stop or range
    // edit, RestartMotions replays the motions only while this toggle is on.
    r.Register<MotionMenuPart>("MotionMenuPart")
        .Field("MotionObjectsToggle", &MotionMenuPart::MotionObjectsToggle)
        .Field("SideLookToggle", &MotionMenuPart::SideLookToggle)
        .Field("FreeLookToggle", &MotionMenuPart::FreeLookToggle)
        .Field("DeleteButton", &MotionMenuPart::DeleteButton);
    // StatusText is optional. Loading and saving work without it and just show no result.
    r.Register<LevelMenuPart>("LevelMenuPart")
        .Field("LevelInputField", &LevelMenuPart::LevelInputField)
        .Field("LoadButton", &LevelMenuPart::LoadButton)
        .Field("SaveButton", &LevelMenuPart::SaveButton)
        .Field("StatusText", &LevelMenuPart::StatusText);
    // The Colors list that tints HairAddImage has no key in this chain, so scene data cannot
    // change it through this entry. The image is tinted as soon as the menu is enabled, when the
    // group is set to 0.
    r.Register<LevelEditorHairUI>("LevelEditorHairUI")
        .Field("MagnetToggle", &LevelEditorHairUI::MagnetToggle)
        .Field("x2Toggle", &LevelEditorHairUI::x2Toggle)
        .Field("AddHairToggle", &LevelEditorHairUI::AddHairToggle)
        .Field("AddMegaHairToggle", &LevelEditorHairUI::AddMegaHairToggle)
        .Field("LeftButton", &LevelEditorHairUI::LeftButton)
        .Field("RightButton", &LevelEditorHairUI::RightButton)
        .Field("HairAddImage", &LevelEditorHairUI::HairAddImage);
    r.Register<EditorPrefabReferenceButton>("EditorPrefabReferenceButton")
        .Field("PrefabID", &EditorPrefabReferenceButton::PrefabID);
    // RoadToggle matters beyond this menu. The object and motion menus read it to decide whether
    // picking concerns roads, whether the scale and rotation boxes are shown, and whether the
    // delete button may act.
    r.Register<RoadMenuPart>("RoadMenuPart")
        .Field("RoadToggle", &RoadMenuPart::RoadToggle)
        .Field("PuzzleRoadToggles", &RoadMenuPart::PuzzleRoadToggles)
        .Field("PuzzleRoadTriggerArea", &RoadMenuPart::PuzzleRoadTriggerArea)
        .Field("RoadButtonL", &RoadMenuPart::RoadButtonL)
        .Field("RoadButtonM", &RoadMenuPart::RoadButtonM)
        .Field("RoadButtonR", &RoadMenuPart::RoadButtonR)
        .Field("DeleteRoadButton", &RoadMenuPart::DeleteRoadButton);
    // The spelling "Seperated" belongs to the key as well as to the member. Correcting it in the
    // string alone would cut off scene data that uses the present spelling.
    r.Register<LevelEditorPatternManager>("LevelEditorPatternManager")
        .Field("PatternInputField", &LevelEditorPatternManager::PatternInputField)
        .Field("PatternDropDown", &LevelEditorPatternManager::PatternDropDown)
        .Field("AddPatternButton", &LevelEditorPatternManager::AddPatternButton)
        .Field("RemovePatternButton", &LevelEditorPatternManager::RemovePatternButton)
        .Field("AddPatternToggle", &LevelEditorPatternManager::AddPatternToggle)
        .Field("SeperatedPatternPieceSelectionToggle",
               &LevelEditorPatternManager::SeperatedPatternPieceSelectionToggle)
        .Field("SelectAllObjectsToggle", &LevelEditorPatternManager::SelectAllObjectsToggle)
        .Field("SelectedPatternInfo", &LevelEditorPatternManager::SelectedPatternInfo)
        .Field("SelectedPatternNameText", &LevelEditorPatternManager::SelectedPatternNameText);
    // Here "LineRenderer" is a field key, whereas the same word near the top of the function is a
    // type name. The two uses do not depend on each other.
    r.Register<LevelEditorAreaSelection>("LevelEditorAreaSelection")
        .Field("LineRenderer", &LevelEditorAreaSelection::LineRenderer);

    r.Register<CreativeMode>("CreativeMode")
        .Field("cameraBackgroundColor", &CreativeMode::cameraBackgroundColor)
        .Field("roadColor", &CreativeMode::roadColor);
    r.Register<ColorPicker>("ColorPicker")
        .Field("HueCircleInner", &ColorPicker::HueCircleInner)
        .Field("SVSquareSize", &ColorPicker::SVSquareSize);
    r.Register<ColorPreview>("ColorPreview")
        .Field("previewGraphic", &ColorPreview::previewGraphic)
        .Field("colorPicker", &ColorPreview::colorPicker);
    // The key colorPicker also occurs in ColorPreview's chain. Keys belong to the component whose
    // chain they stand in, so a word can be used again in another one.
    r.Register<CreativeEditUI>("CreativeEditUI")
        .Field("GameStartCanvases", &CreativeEditUI::GameStartCanvases)
        .Field("buildings", &CreativeEditUI::buildings)
        .Field("modeToggle", &CreativeEditUI::modeToggle)
        .Field("fogToggle", &CreativeEditUI::fogToggle)
        .Field("bgColorToggle", &CreativeEditUI::bgColorToggle)
        .Field("roadColorToggle", &CreativeEditUI::roadColorToggle)
        .Field("buildingsToggle", &CreativeEditUI::buildingsToggle)
        .Field("colorPicker", &CreativeEditUI::colorPicker);

    r.Register<DevToolsCanvas>("DevToolsCanvas")
        .Field("DebugBase", &DevToolsCanvas::DebugBase)
        .Field("LevelEditorObject", &DevToolsCanvas::LevelEditorObject);
    r.Register<DebugClickController>("DebugClickController")
        .Field("giftButton", &DebugClickController::giftButton)
        .Field("diamondButton", &DebugClickController::diamondButton)
        .Field("bar1Button", &DebugClickController::bar1Button)
        .Field("bar2Button", &DebugClickController::bar2Button);
    // Keys follow the members letter for letter, including the leading underscore of
    // _cameraPanelButton and the lower-case f in levelIdInputfield. Copy these spellings exactly
    // when writing scene data by hand.
    r.Register<DebugForLastBuild>("DebugForLastBuild")
        .Field("languageButtonText", &DebugForLastBuild::languageButtonText)
        .Field("levelIdLabel", &DebugForLastBuild::levelIdLabel)
        .Field("unlockItemsButton", &DebugForLastBuild::unlockItemsButton)
        .Field("loginButton", &DebugForLastBuild::loginButton)
        .Field("levelIdInputfield", &DebugForLastBuild::levelIdInputfield)
        .Field("passInputfield", &DebugForLastBuild::passInputfield)
        .Field("panelBgImage", &DebugForLastBuild::panelBgImage)
        .Field("debugPanelGo", &DebugForLastBuild::debugPanelGo)
        .Field("creativePanelGo", &DebugForLastBuild::creativePanelGo)
        .Field("loginPanel", &DebugForLastBuild::loginPanel)
        .Field("_cameraPanelButton", &DebugForLastBuild::_cameraPanelButton)
        .Field("qualityDropdown", &DebugForLastBuild::qualityDropdown)
        .Field("cameraDebugPanel", &DebugForLastBuild::cameraDebugPanel)
        .Field("creativeButton", &DebugForLastBuild::creativeButton)
        .Field("closeCreativeButton", &DebugForLastBuild::closeCreativeButton)
        .Field("languageButton", &DebugForLastBuild::languageButton)
        .Field("addHairScoreButton", &DebugForLastBuild::addHairScoreButton)
        .Field("resetLeaderboardButton", &DebugForLastBuild::resetLeaderboardButton)
        .Field("grantCurrencyButton", &DebugForLastBuild::grantCurrencyButton)
        .Field("nextDayButton", &DebugForLastBuild::nextDayButton)
        .Field("skipLevelButton", &DebugForLastBuild::skipLevelButton)
        .Field("loadLevelButton", &DebugForLastBuild::loadLevelButton)
        .Field("switchNormalButton", &DebugForLastBuild::switchNormalButton)
        .Field("switchCharacterButton", &DebugForLastBuild::switchCharacterButton)
        .Field("levelEditorButton", &DebugForLastBuild::levelEditorButton)
        .Field("closeButton", &DebugForLastBuild::closeButton)
        .Field("ragdollButton", &DebugForLastBuild::ragdollButton)
        .Field("saveCharacterDataButton", &DebugForLastBuild::saveCharacterDataButton)
        .Field("switchCharacterName", &DebugForLastBuild::switchCharacterName)
        .Field("switchCharacterHair", &DebugForLastBuild::switchCharacterHair);
    r.Register<DebugPanelController>("DebugPanelController")
        .Field("cameraController", &DebugPanelController::cameraController)
        .Field("cameraRotSlider", &DebugPanelController::cameraRotSlider)
        .Field("cameraRotYSlider", &DebugPanelController::cameraRotYSlider)
        .Field("cameraPosSliderX", &DebugPanelController::cameraPosSliderX)
        .Field("cameraPosSliderY", &DebugPanelController::cameraPosSliderY)
        .Field("cameraPosSliderZ", &DebugPanelController::cameraPosSliderZ)
        .Field("levelSlider", &DebugPanelController::levelSlider)
        .Field("skyButtonText", &DebugPanelController::skyButtonText)
        .Field("levelText", &DebugPanelController::levelText)
        .Field("UICamera", &DebugPanelController::UICamera)
        .Field("skyButton", &DebugPanelController::skyButton)
        .Field("gotoButton", &DebugPanelController::gotoButton)
        .Field("applyButton", &DebugPanelController::applyButton)
        .Field("exitButton", &DebugPanelController::exitButton)
        .Field("fileName", &DebugPanelController::fileName);
    // The leading underscores are part of the keys, not just of the member names.
    r.Register<ThemeMaterialDataEditor>("ThemeMaterialDataEditor")
        .Field("_renderer", &ThemeMaterialDataEditor::_renderer)
        .Field("_themeListFile", &ThemeMaterialDataEditor::_themeListFile)
        .Field("_shownThemeType", &ThemeMaterialDataEditor::_shownThemeType)
        .Field("_newThemeType", &ThemeMaterialDataEditor::_newThemeType);
    r.Register<BasicStopwatch>("BasicStopwatch").Field("TimeText", &BasicStopwatch::TimeText);
}

} // namespace StudioZorvik
