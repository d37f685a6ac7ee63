#pragma once
// CameraMovement: the run camera. During a run it follows the character from behind at the offset of
// the current mode, eases sideways with the character and pulls back and up as the hair grows. At a won
// level's end it orbits to face the character, follows the hair up the finish ladder and ends the level
// with a move to the reached step, after which the level-end screens (or the chest room) open.

#include "game/framework/EnumNames.h"
#include "game/framework/Singleton.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

#include <vector>

namespace engine {
class Camera;
class Collider;
class SceneObject;
class Transform;
} // namespace engine

namespace StudioZorvik {

class GameManager;
class FinishController;
class FinishMultiplierIdentity;

ZORVIK_ENUM(CameraOffsetMode, int, CAMERA_OFFSET_1 = 0, CAMERA_OFFSET_2 = 1, SWING_CAMERA_OFFSET = 2,
            FEVER_CAMERA_OFFSET = 3, NEW_BOOSTER_TAPTOSTART = 4);

/// One camera mode: position relative to the followed object and the camera's Euler angles.
struct CameraMode {
    engine::Vector3 offset;
    engine::Vector3 rotation;
};

class CameraMovement : public ::Singleton<CameraMovement> {
public:
    /// What the camera follows: the player's movement object in a run, the finish camera point at level
    /// end, nothing after a fatal fall.
    engine::Ref<engine::Transform> followObject;
    engine::Ref<engine::Transform> finishFollowTransform;
    engine::Ref<engine::Transform> finishLookAtPoint;
    CameraOffsetMode offsetMode = CameraOffsetMode::CAMERA_OFFSET_1;
    /// One entry per mode, in mode order; the last entry is the menu view of the new booster layout.
    std::vector<CameraMode> offsetModes;
    engine::Vector3 currentOffset;
    /// The mode's offset, base of the hair zoom.
    engine::Vector3 initialOffset;
    /// Level end: run following stops.
    bool gameFinishFollow = false;
    engine::Vector3 targetOffset;
    float offsetY = 0;
    bool firstPosCatched = false;
    /// Camera position relative to the orbit point; the end-of-level moves are relative to it.
    engine::Vector3 firstLocalPos;
    engine::Vector3 firstGlobalPos;
    /// Easing factor of currentOffset per physics step.
    float offsetLerpTime = 0.1f;
    bool finishCameraAnim = true;
    FinishController* finishController = nullptr;
    GameManager* gameManager = nullptr;
    bool isDebug = false;
    bool finishCameraMovement = false;
    bool mStartHairFollow = false;
    /// A step reached during the finish turn, followed once the turn is over.
    engine::Ref<engine::Component> pendingStep_;
    /// Raises and, when it must, backs the ladder follow point away so the runner stays whole in view.
    void KeepRunnerInFrame(float stepHeight);
    engine::Vector3 finishFollowOffset;
    /// "MainCameraParent": the camera orbits around it at level end.
    engine::Ref<engine::SceneObject> orbitPoint;
    engine::Ref<engine::Camera> mainCam;
    bool _newBoosterMainPanel = false;
    engine::RoutineHandle _waitForTarget;

    engine::Vector3 TargetOffset() const { return targetOffset; }
    void SetTargetOffset(engine::Vector3 v) { targetOffset = v; }
    engine::Vector3 CurrentCameraRot() const { return currentCameraRot_; }
    void SetCurrentCameraRot(engine::Vector3 v) { currentCameraRot_ = v; }
    /// Switches mode: current, initial and target offset = the entry's offset; the rotation to ease to =
    /// the entry's rotation.
    void SetCameraMode(CameraOffsetMode mode);
    CameraOffsetMode GetCameraMode() const { return offsetMode; }

    /// Re-initialises the camera 0.02 s later, or with a zero delay.
    void Init(bool waitOneFrame);
    /// Zoom target for a longest shown-bone index.
    void UpdateCameraOffset(int count, float lerpTime);
    /// The level-end orbit.
    void GameEnd();
    /// Follows the hair to a ladder step.
    void CurrentOffset(FinishMultiplierIdentity* step);
    /// Once per finish: the final move to the reached step.
    void ResetCameraPositionToInitial(bool isWin, FinishMultiplierIdentity* step);
    /// World move to finishFollowOffset in 0.35 s.
    void GoToTarget();
    /// Re-applies mode entry 0 at once.
    void CreativeInit();
    void DebugPanelTargetOffsetChange(engine::Vector3 offset);
    /// Parks the camera at the menu view.
    void SetBoosterMainPanelPosition();

    /// The initialisation that Init schedules (also callable directly by tests and the level set-up).
    void Initialise();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void OnStatusMainPanel();
    void OnStatusInGame();
    void LevelEnd(bool isWin);
    engine::Routine WaitForTargetAndPark();

    engine::Vector3 currentCameraRot_;
    bool subscribed_ = false;
};

/// Culling-mask helpers of a camera.
struct CameraExt {
    static void LayerCullingShow(engine::Camera* cam, int mask);
    static void LayerCullingShow(engine::Camera* cam, std::string_view layer);
    static void LayerCullingHide(engine::Camera* cam, int mask);
    static void LayerCullingHide(engine::Camera* cam, std::string_view layer);
    static void LayerCullingToggle(engine::Camera* cam, int mask);
    static void LayerCullingToggle(engine::Camera* cam, std::string_view layer);
    static bool LayerCullingIncludes(const engine::Camera* cam, int mask);
    static bool LayerCullingIncludes(const engine::Camera* cam, std::string_view layer);
    static void LayerCullingToggle(engine::Camera* cam, int mask, bool isOn);
    static void LayerCullingToggle(engine::Camera* cam, std::string_view layer, bool isOn);
};

} // namespace StudioZorvik
