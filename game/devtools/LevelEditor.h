#pragma once
// LevelEditor: the in-game level editor, a camera mode of the running game. While its object is active
// the run camera looks straight down on the track, the keys fly it (W/S, with free look A/D too, left
// Shift faster), the wheel zooms, and a click on the grid laid over the road places, selects or moves
// track objects with the tool that is armed in the editor's menus. The track keeps the editor's rules
// meanwhile: fail contacts are not routed, buttons and stop signs stay editable, passed pieces stay.
//
// The built level is saved as the level file the game reads (LevelFile), so a level made here plays in
// the game and in the level check.

#include "game/runner/level/EditorMode.h"
#include "game/runner/level/GamePrefabData.h"
#include "game/runner/level/LevelScriptable.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"
#include "engine/routine/DelayedCall.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Camera;
class Dropdown;
class Light;
class MeshRenderer;
class Renderer;
class Text;
class Toggle;
} // namespace engine

namespace Felmora {
class LevelManager;
}

namespace StudioZorvik {

class CameraMovement;
class DataCapturePrefabInfo;
class EditorPrefabReferenceButton;
class VisualFeedback;

/// Base of the editor's menu parts: each switches off its own tools (except the excluded toggles) when
/// another part arms one.
/// The editor's selection; a piece destroyed meanwhile (an unpooled piece at a level clear) reads as null
/// and is dropped at the next frame.
using EditorSelection = std::vector<engine::Ref<DataCapturePrefabInfo>>;

class LevelEditorMenuPartBase : public engine::Component {
public:
    virtual void ResetUIDependencies(const std::vector<engine::Toggle*>& excludes) = 0;
};

/// True when the toggle exists and is on.
bool IsOn(const engine::Ref<engine::Toggle>& toggle);
/// Switches the toggle off (notifying its handler) unless it is excluded or already off.
void SwitchOff(const engine::Ref<engine::Toggle>& toggle, const std::vector<engine::Toggle*>& excludes = {});

/// The colours of one highlighted object, saved to be written back.
class ObjectRendererInfos {
public:
    ObjectRendererInfos() = default;
    explicit ObjectRendererInfos(engine::Transform* object);
    void SetColors(engine::Color color);
    /// Writes the saved colours back.
    void SetColors();

    std::vector<engine::Ref<engine::Renderer>> Renderers;
    /// Per renderer, in the same order; empty for particle renderers.
    std::vector<std::optional<engine::Color>> Colors;
};

/// The grid over the road: its snap points are the cell centres, 2 units above the grid.
class GridController : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> GridRenderer;
    std::vector<engine::Vector3> GridPoints;
    /// Side of one grid cell.
    float GridOneSideSize = 1.0f;

    void ActivateGrid();
    void CreateGridPoints();
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::DelayedCallHandle gridActivationRoutine;
};

/// Rays from the main camera through the mouse, 100 units long.
class RaycastManager : public engine::Component {
public:
    static constexpr float Distance = 100.0f;
    static inline engine::Ref<engine::Camera> mMainCamera;

    void Awake() override;
    static engine::Ray MouseRay();
    static bool Raycast(engine::RaycastHit& hit, int layerMask = -1);
    static bool Raycast(const engine::Ray& ray, engine::RaycastHit& hit, int layerMask);
    static bool Raycast(engine::Vector3 position, engine::Vector3 direction, engine::RaycastHit& hit,
                        int layerMask = -1);
};

class LevelEditor : public engine::Component {
public:
    static constexpr int GRID_LAYER = 16384;
    static constexpr int RoadLayerMask = 512;
    static constexpr int RoadLayer = 9;
    static constexpr int GridLayer = 14;
    static inline LevelEditor* Instance = nullptr;
    /// Last activator-button id handed out since the editor was switched on.
    static inline int LastButtonID = 0;

    /// The editor exists and its object is active.
    static bool IsActive() { return EditorMode::IsActive(); }

    StudioZorvik::GamePrefabData* gamePrefabData = nullptr;
    engine::Ref<engine::Dropdown> ObjectDropDown;
    engine::Ref<engine::SceneObject> RoadButtonParent;
    engine::Ref<engine::SceneObject> RoadButtonPrefab;
    std::vector<engine::Ref<EditorPrefabReferenceButton>> mCurrentRoadButtons;
    float CameraSpeed = 5;
    std::map<engine::Transform*, ObjectRendererInfos> ObjectRenderers;
    EditorSelection SelectedGridObjects;
    engine::Ref<engine::Text> _currentSelectedObjectCount;
    engine::Ref<engine::Camera> Camera;
    engine::Ref<CameraMovement> mCameraMovement;
    engine::Vector3 mCameraDefaultAngle;
    engine::Ref<engine::SceneObject> GameStartCanvas;
    engine::Ref<engine::SceneObject> VisualFeedbackObject;
    float ScrollSpeed = 200;
    engine::Ref<engine::SceneObject> BannerArea;
    engine::Ref<engine::SceneObject> Builds;
    int RoadColliderPrefabID = 1;
    int PlayerPointPrefabID = 36;
    int FallTriggerPrefabID = 11;
    int BaseRoadPrefabID = 7;
    int HairPrefabID = 30;
    int FinishPointPrefabID = 29;
    int ItemPointPrefabID = 3;
    int KeyPointPrefabID = 4;
    int MagnetPrefabID = 76;
    int x2PrefabID = 77;
    engine::Ref<engine::Toggle> PlaceItemPointToggle;
    engine::Ref<engine::Toggle> PlaceKeyPointToggle;
    engine::Ref<engine::Toggle> BattlePassCurrencyPointToggle;
    engine::Ref<engine::Toggle> BattlePassRemotePointToggle;
    engine::Ref<engine::Light> MainLight;
    std::vector<engine::Ref<LevelEditorMenuPartBase>> DependentMenuParts;
    engine::Vector3 mCameraEulerAngles;
    bool move = false;
    float CameraRotateSensitivity = 1;
    /// The editor's tool panel on the canvas, shown while the editor is on.
    engine::Ref<engine::SceneObject> EditorPanel;
    /// Puts the finish at the end of the track (SetFinishPlatform).
    engine::Ref<engine::Button> FinishButton;

    /// The level being edited: its id, border and progress values are kept when it is saved.
    LevelScriptable EditedLevel;
    /// Pieces deleted in the editor: they stay listed by the level builder (hidden) but are not saved.
    std::vector<engine::Ref<engine::Transform>> DeletedPieces;
    void MarkDeleted(engine::Transform* piece) { DeletedPieces.emplace_back(piece); }

    bool IsPrefabType(int prefabID, LevelEditorObjectType objectType) const;
    bool GetClosestGridPoint(engine::Vector3& closestGridPoint, engine::Vector3& hitPoint) const;
    /// The closest grid point to a world point (false without a grid).
    bool GetClosestGridPointTo(engine::Vector3 point, engine::Vector3& closestGridPoint) const;
    static engine::Vector3 GetRaycastPointOnRoad(engine::Vector3 point);
    static engine::Vector3 GetClosestPointOnInfiniteLine(engine::Vector3 point, engine::Vector3 lineStart,
                                                         engine::Vector3 lineEnd);
    /// Puts the piece at the point, its height the road's below it plus its placement offset.
    static void PlaceOnRoad(engine::Transform* piece, engine::Vector3 point);
    engine::Transform* AddHair(engine::Vector3 point, float scaleMultiplier);
    engine::Transform* Addx2(engine::Vector3 point);
    engine::Transform* AddMagnet(engine::Vector3 point);
    /// Places the finish (or moves the one there is) onto the end of the track: the forward top point
    /// of the road that reaches furthest. Nothing without a road.
    engine::Transform* SetFinishPlatform();

    void SetSelectedGridObject(DataCapturePrefabInfo* obj);
    void SetUnSelectedGridObject(DataCapturePrefabInfo* obj);
    void UnselectSelectedObjects();
    bool IsSelected(const DataCapturePrefabInfo* obj) const;
    void ResetOtherUIDependencies(LevelEditorMenuPartBase* menuPart,
                                  const std::vector<engine::Toggle*>& excludes = {});
    void SetLevelDependencies();

    void AfterLevelCreated();
    void SetActiveCharacter(bool active);
    void MoveCamera(engine::Vector3 delta);
    void RotateCamera();
    /// The steps of one frame's mouse and keys (split out so a test can drive the frame's input).
    void HandleInput();

    /// Switches the editor on or off (the developer's key and the debug panel's button).
    static void Toggle();

    /// Loads a level of the game into the editor: it is built on the track, ready to edit.
    bool LoadLevel(int levelId);
    /// The level as built now, as the records of the game's level file.
    LevelScriptable CaptureLevel() const;
    /// Writes the captured level as "level_<id>.json" into the folder and lists it in the folder's
    /// "index.json" (kept as it is when it lists the file already). The folder defaults to the game's
    /// level folder. False with a log line when the level is not one the game would build.
    bool SaveLevel(const std::string& folder = "");

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

    Felmora::LevelManager* Levels() const;

private:
    void Initialize();
    engine::DelayedCallHandle initCall_;
    engine::DelayedCallHandle afterCall_;
    bool leftHeld_ = false;
};

} // namespace StudioZorvik
