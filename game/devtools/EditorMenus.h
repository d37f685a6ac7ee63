#pragma once
// The level editor's menu parts: the object menu (add, select, move pieces and edit their motion data),
// the motion menu (run all motions, camera view, delete), the level menu (load and save a level), the
// hair menu (hair, mega hair, x2 and magnet tools with the hair colour group), the road menu (lay roads
// in lanes) and the three-field vector input. Only one tool of all menus is armed at a time.

#include "game/devtools/LevelEditor.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Dropdown;
class Image;
class InputField;
class Toggle;
} // namespace engine

namespace StudioZorvik {

class DataCapturePrefabInfo;
class RoadDefiner;

class Vector3InputField : public engine::Component {
public:
    engine::Ref<engine::InputField> XInputField, YInputField, ZInputField;
    bool GetValue(engine::Vector3& v) const;
    /// Each axis as its text ("---" where the pieces differ).
    void Show(const std::string& x, const std::string& y, const std::string& z);
    void RemapReferences(const engine::CloneMap& map) override;
};

/// "---" for differing values, else the float's text with at most three decimals (truncated).
std::string TruncatedText(float value);
float Truncated3(float value);

class ObjectMenuPart : public LevelEditorMenuPartBase {
public:
    static inline ObjectMenuPart* Instance = nullptr;
    engine::Ref<engine::Toggle> AddObjectToggle, SelectObjectToggle, MoveToggle;
    engine::Ref<engine::InputField> TimeOffsetField;
    engine::Ref<Vector3InputField> ScaleVector3InputField, RotationVector3InputField;
    engine::Ref<engine::InputField> DurationField;
    engine::Ref<engine::SceneObject> IsStoppedField;
    engine::Ref<engine::Toggle> IsStoppedToggle;
    engine::Ref<engine::InputField> RangeInputField;
    engine::Ref<engine::SceneObject> RangeArea;
    engine::Ref<engine::Button> AddMotionButton, DeleteMotionButtonData;
    engine::Ref<engine::Dropdown> MotionDropDown, StopSignDropdown;
    /// The panel holding the value fields: shown while something is selected.
    engine::Ref<engine::SceneObject> FieldsPanel;

    GamePrefabData* gamePrefabData() const;
    EditorSelection& SelectedGridObjects() const;

    void ResetUIDependencies(const std::vector<engine::Toggle*>& excludes) override;
    void AddObjectValueChanged(bool on);
    void SelectObjectValueChanged(bool on);
    void MoveObjectValueChanged(bool on);

    /// A hit counts when its piece is no road and has a kind (or is an activator button).
    bool IsSelectable(const engine::RaycastHit& hit, DataCapturePrefabInfo*& piece) const;
    bool CanSelectObject() const;
    void TrySelectObject(bool unselectOthers);
    void TrySelectObj(bool checkRemove, const std::vector<engine::RaycastHit>& hits);
    void TrySelectObject(engine::Vector3 center, engine::Vector3 halfExtents, engine::Vector3 direction);
    void MoveSelectedObjects(engine::Vector3 closestGridPoint, engine::Vector3 hitPoint);
    void MoveSelectedObjects(engine::Vector3 point);
    engine::Transform* AddObject(engine::Vector3 point);
    engine::Transform* AddObject();
    engine::Transform* AddObject(int prefabID);
    engine::Transform* AddOrRepositionObject(engine::Vector3 point, int prefabID);
    void OnObjectSelected();
    void OnObjectDeselected();

    void OnValueChangedMotionType(int motionId);
    void OnValueChangedStopSignType(int stopSignId);
    void OnAddMotionButtonClicked();
    void OnDeleteMotionButtonDataClicked();
    void OnValueChange_TimeOffset();
    void OnValueChange_Duration();
    void OnValueChange_IsStopped(bool value);
    void OnValueChange_Range();
    void OnValueChange_Scale();
    void OnValueChange_Rotation();

    void CheckAddMotionButtonField();
    void CheckTimeOffsetField();
    void CheckDurationField();
    void CheckIsStoppedField();
    void CheckRangeField();
    void CheckScaleField();
    void CheckRotationField();
    void CheckMotionType();
    void CheckStopSignType();

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    std::vector<engine::RaycastHit> PickHits() const;
    void RestartMotions();
};

class MotionMenuPart : public LevelEditorMenuPartBase {
public:
    static inline MotionMenuPart* Instance = nullptr;
    engine::Ref<engine::Toggle> MotionObjectsToggle, SideLookToggle, FreeLookToggle;
    engine::Ref<engine::Button> DeleteButton;

    void ResetUIDependencies(const std::vector<engine::Toggle*>&) override {}
    void MotionsObjectsValueChanged(bool on);
    void OnValueChangedLookFree(bool value);
    void OnValueChangedLookFromSide(bool side);
    void DeleteSelectedObjects();

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

class LevelMenuPart : public LevelEditorMenuPartBase {
public:
    static inline LevelMenuPart* Instance = nullptr;
    engine::Ref<engine::InputField> LevelInputField;
    engine::Ref<engine::Button> LoadButton, SaveButton;
    engine::Ref<engine::Text> StatusText;

    void ResetUIDependencies(const std::vector<engine::Toggle*>&) override {}
    /// Loads the level whose id the field holds into the editor.
    void TryLevel();
    /// Saves the edited level (as the id the field holds, when it holds one).
    void SaveLevel();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

class LevelEditorHairUI : public LevelEditorMenuPartBase {
public:
    static inline LevelEditorHairUI* Instance = nullptr;
    engine::Ref<engine::Toggle> MagnetToggle, x2Toggle, AddHairToggle, AddMegaHairToggle;
    engine::Ref<engine::Button> LeftButton, RightButton;
    engine::Ref<engine::Image> HairAddImage;
    std::vector<engine::Color> Colors{{1, 0.55f, 0.1f, 1},
                                      {0.95f, 0.2f, 0.45f, 1},
                                      {0.3f, 0.6f, 1, 1},
                                      {0.45f, 0.85f, 0.3f, 1},
                                      {0.7f, 0.4f, 0.95f, 1}};

    int HairGroup() const { return _hairGroup; }
    void HairGroup(int value);
    void ResetUIDependencies(const std::vector<engine::Toggle*>& excludes) override;
    void AddHairValueChanged(bool on);
    void AddMegaHairValueChanged(bool on);
    void Addx2ValueChanged(bool on);
    void AddMagnetValueChanged(bool on);
    void LeftButtonClicked() { HairGroup(_hairGroup - 1); }
    void RightButtonClicked() { HairGroup(_hairGroup + 1); }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Arm(engine::Ref<engine::Toggle>& armed);
    int _hairGroup = 0;
};

/// One road button of the road menu: appends its catalogue piece to the track.
class EditorPrefabReferenceButton : public engine::Component {
public:
    int PrefabID = 0;
    void Initialize(int prefabID);
};

class RoadMenuPart : public LevelEditorMenuPartBase {
public:
    static constexpr float MaxFollowerRatio = 0.98f;
    static constexpr float MaxTotalRatio = 1.0f;
    static constexpr float FollowDistance = 4.7432227f;
    static constexpr float LaneTolerance = 0.3f;
    static constexpr float WideRatio = 0.5f;
    static constexpr float LaneOffset = 4.643223f;
    static constexpr float FallTriggerBelow = 0.2f;
    static inline const engine::Vector3 BaseRoadPosition{0, 0, 54.02485f};
    static inline RoadMenuPart* Instance = nullptr;

    engine::Ref<engine::Toggle> RoadToggle;
    std::vector<engine::Ref<RoadDefiner>> mCurrentRoads;
    std::vector<engine::Ref<engine::Toggle>> PuzzleRoadToggles;
    engine::Ref<engine::SceneObject> PuzzleRoadTriggerArea;
    engine::Ref<engine::Button> RoadButtonL, RoadButtonM, RoadButtonR;
    /// The lane to build on behind a wide road (0 left, 1 middle, 2 right; -1 none: middle).
    int ChosenLane = -1;
    engine::Ref<engine::Button> DeleteRoadButton;
    int hashID = 0;

    void ResetUIDependencies(const std::vector<engine::Toggle*>& excludes) override;
    void RoadOnValueChanged(bool on);
    DataCapturePrefabInfo* AddPlatform(int platformPrefabID, bool selectLastRoad);
    bool CanAddRoad(bool selectLastRoad, float& totalRatio, bool& fromSelected) const;
    std::vector<RoadDefiner*> Followers(const RoadDefiner* road) const;
    RoadDefiner* LastRoad() const;
    void CheckParalelRoadIcons();
    void CheckPuzzleRoadTriggers();
    void InitPuzzleRoadTriggers(class PuzzleRoad* road);
    void SetRoadButtonColors(bool left, bool middle, bool right);
    /// Whether the lane's button shows it taken (red).
    bool LaneTaken(int lane) const;
    void TrySelectRoad(const std::vector<engine::RaycastHit>& hits, bool unselectOthers);
    void SelectRoad(DataCapturePrefabInfo* road, bool unselectOthers);
    void DeletePlatform();
    void DeletePlatform(DataCapturePrefabInfo* road);
    void SetFallTriggerToLowestY();
    engine::Vector3 GetClosestPointOnRoad(const engine::Transform* t) const;
    void ReInitializeCurrentRoads();

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool laneTaken_[3] = {false, false, false};
};

} // namespace StudioZorvik
