/*
 * Moves the run camera through three stages. During play each physics step eases it toward the
 * character plus an offset that hair growth changes. GameEnd then hangs it on an orbit object,
 * swings it half a turn round the finish and lets it follow the steps that the hair reaches.
 * ResetCameraPositionToInitial closes the level with an optional look at the earlier best step, a
 * pull-back and the result. Flags pass control between the stages, and Initialise must clear them
 * before another run.
 */
#include "game/runner/player/CameraMovement.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/UIEvents.h"
#include "game/runner/level/FinishMultiplierIdentity.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/runner/player/RunnerLinks.h"
#include "game/services/AnalyticsManager.h"

#include "engine/core/LayerMask.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace StudioZorvik {

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kFollowEase = 0.2f;
constexpr float kRotateEase = 0.1f;
constexpr float kSideReach = 1.5f; // the camera follows a third less than the character's x
constexpr float kSideClamp = 5.0f;
constexpr float kLadderEase = 0.05f;
constexpr float kZoomLift = 0.025f;
constexpr float kZoomBack = 0.5f;
constexpr float kRunnerHeight = 2.0f; // feet to the top of the head, with the hair on it
constexpr float kFrameMargin = 0.6f;

// Camera tweens advance with the physics step, the same clock as the easing in FixedUpdate.
engine::Tween Physics(engine::Tween t) {
    return t.SetEase(engine::Ease::Linear).SetUpdate(engine::TweenClock::PhysicsStep);
}
} // namespace

void CameraMovement::Awake() {
    orbitPoint = engine::SceneObject::Create("MainCameraParent");
}

void CameraMovement::Start() {
    gameManager = GameManager::instance();
    isDebug = gameManager && gameManager->debugActive;
    finishFollowOffset = Vector3::Zero();
    mainCam = GetComponent<engine::Camera>();
    if (!mainCam) mainCam = engine::Camera::Main();
    Init(false);
    if (RemoteValues::IsNewBoosterLogicActive()) {
        GameManager::OnGameStatusMainPanel += ZORVIK_METHOD(this, &CameraMovement::OnStatusMainPanel);
        GameManager::OnGameStatusInGame += ZORVIK_METHOD(this, &CameraMovement::OnStatusInGame);
        // Records that the handlers were added, so OnDestroy removes exactly what was subscribed
        // even if the remote value has changed by then.
        subscribed_ = true;
    }
}

void CameraMovement::OnDestroy() {
    if (!subscribed_) return;
    GameManager::OnGameStatusMainPanel -= ZORVIK_METHOD(this, &CameraMovement::OnStatusMainPanel);
    GameManager::OnGameStatusInGame -= ZORVIK_METHOD(this, &CameraMovement::OnStatusInGame);
}

void CameraMovement::OnStatusMainPanel() {
    SetBoosterMainPanelPosition();
}

// Lowering the flag lets FixedUpdate follow again. The wait is stopped too, or it could finish
// later and park the camera in the middle of a run.
void CameraMovement::OnStatusInGame() {
    _newBoosterMainPanel = false;
    if (_waitForTarget.IsValid()) StopRoutine(_waitForTarget);
}

// Even without the extra frame's delay the work goes through a delayed call, so the Ref check is
// needed in case the camera is gone when it fires.
void CameraMovement::Init(bool waitOneFrame) {
    engine::Ref<CameraMovement> self = this;
    engine::DelayedCall::Run(waitOneFrame ? 0.02f : 0.0f, [self] {
        if (self) self->Initialise();
    });
}

void CameraMovement::Initialise() {
    // GameEnd leaves the camera under the orbit object; it is detached first so that the position
    // and angles set below are not tied to that parent.
    GetTransform()->SetParent(nullptr);
    mStartHairFollow = finishCameraMovement = gameFinishFollow = firstPosCatched = false;
    pendingStep_ = nullptr;
    finishFollowOffset = firstGlobalPos = Vector3::Zero();
    finishCameraAnim = true;
    if (PlayerController* player = PlayerController::instance; player && player->movementController)
        followObject = player->movementController->GetTransform();
    // The modulo below needs at least one entry.
    if (offsetModes.empty()) return;

    const int remoteMode = RemoteValues::CameraMode();
    // Remote modes count from 1: 1 gives entry 0, 2 gives entry 1, and 3 or more falls back to
    // entry 0. A remote 0 gives -1, which is raised to 0 below, and the modulo brings entry 1 back
    // to 0 when the list has a single entry.
    const int mode = remoteMode >= 3 ? 0 : remoteMode - 1;
    const int entry = std::max(mode, 0) % static_cast<int>(offsetModes.size());
    offsetMode = static_cast<CameraOffsetMode>(entry);
    const CameraMode& m = offsetModes[static_cast<std::size_t>(entry)];
    currentOffset = m.offset;
    GetTransform()->SetEulerAngles(m.rotation);
    initialOffset = targetOffset = currentOffset;
    currentCameraRot_ = m.rotation;
    if (engine::Transform* followed = followObject.Get()) {
        const Vector3 f = followed->Position();
        // Placed at once rather than eased, so a new run does not open with the camera gliding in
        // from its last place. The x starts at the centre.
        GetTransform()->SetPosition(Vector3(0, f.y + currentOffset.y, f.z + currentOffset.z));
    }
    if (RemoteValues::IsNewBoosterLogicActive()) SetBoosterMainPanelPosition();
}

// Sets only the goal values; FixedUpdate turns and moves the camera to them over the following
// steps. An index past the list changes nothing.
void CameraMovement::SetCameraMode(CameraOffsetMode mode) {
    const auto index = static_cast<std::size_t>(mode);
    if (index >= offsetModes.size()) return;
    offsetMode = mode;
    currentOffset = initialOffset = targetOffset = offsetModes[index].offset;
    currentCameraRot_ = offsetModes[index].rotation;
}

// Turns the camera at once but leaves its position to FixedUpdate. With a remote mode of 2,
// offsetMode becomes 1 while the offset and rotation still come from entry 0.
void CameraMovement::CreativeInit() {
    if (offsetModes.empty()) return;
    // The mode follows the remote choice as at initialisation, but the edited first entry is applied.
    const int remoteMode = RemoteValues::CameraMode();
    offsetMode = static_cast<CameraOffsetMode>(std::max(remoteMode >= 3 ? 0 : remoteMode - 1, 0));
    const CameraMode& m = offsetModes.front();
    currentOffset = m.offset;
    GetTransform()->SetEulerAngles(m.rotation);
    initialOffset = targetOffset = currentOffset;
    currentCameraRot_ = m.rotation;
}

void CameraMovement::DebugPanelTargetOffsetChange(Vector3 offset) {
    targetOffset = initialOffset = offset;
}

// Computed from initialOffset, not from the present offset, so repeated calls do not add up. A
// count of 1 gives the initial offset; a count of 11 raises the camera by 0.25 and moves it back
// by 5. In debug mode the call is ignored, which leaves offsets set by hand untouched.
void CameraMovement::UpdateCameraOffset(int count, float lerpTime) {
    if (gameManager ? gameManager->debugActive
                    : (GameManager::instance() && GameManager::instance()->debugActive))
        return;
    const float steps = static_cast<float>(count - 1);
    targetOffset = Vector3(0, initialOffset.y + steps * kZoomLift, initialOffset.z - steps * kZoomBack);
    offsetLerpTime = lerpTime;
}

void CameraMovement::FixedUpdate() {
    if (_newBoosterMainPanel) return;
    engine::Transform* self = GetTransform();
    if (engine::Transform* followed = followObject.Get(); followed && !gameFinishFollow) {
        const Vector3 f = followed->Position();
        // With no side offset, a character at x = 3 puts the goal at 2, and the clamp takes effect
        // once the character is beyond 7.5 to either side. Debug mode lifts the clamp.
        float x = currentOffset.x + f.x / kSideReach;
        if (!isDebug) x = std::clamp(x, -kSideClamp, kSideClamp);
        const Vector3 target(x, f.y + currentOffset.y, f.z + currentOffset.z);
        const Vector3 p = self->Position();
        // Closes a fifth of the gap per physics step, so about a third of it is left after five
        // steps.
        self->SetPosition(p + (target - p) * kFollowEase);
        self->SetRotation(
            Quaternion::Lerp(self->Rotation(), Quaternion::Euler(currentCameraRot_), kRotateEase));
        // The offset itself is eased after it has been used, so a change from UpdateCameraOffset
        // shows from the next step on. The clamp keeps a large lerp time from overshooting the
        // goal.
        currentOffset =
            currentOffset + (targetOffset - currentOffset) * std::clamp(offsetLerpTime, 0.0f, 1.0f);
    } else if (finishCameraMovement && mStartHairFollow) {
        const Vector3 p = self->Position();
        self->SetPosition(p + (finishFollowOffset - p) * kLadderEase);
    }
}

// A wait already under way is replaced, so only one routine can park the camera.
void CameraMovement::SetBoosterMainPanelPosition() {
    if (_waitForTarget.IsValid()) StopRoutine(_waitForTarget);
    _waitForTarget = StartRoutine(WaitForTargetAndPark());
}

// The followed object may not exist yet when the panel opens, hence the wait. Raising the flag
// makes FixedUpdate return early; otherwise it would ease the camera away from the parked pose,
// which comes from the last offset entry.
engine::Routine CameraMovement::WaitForTargetAndPark() {
    co_await engine::WaitUntil([this] { return followObject.Get() != nullptr; });
    if (offsetModes.empty()) co_return;
    _newBoosterMainPanel = true;
    const CameraMode& last = offsetModes.back();
    const Vector3 f = followObject->Position();
    GetTransform()->SetPosition(
        Vector3(f.x / kSideReach + last.offset.x, f.y + last.offset.y, f.z + last.offset.z));
    GetTransform()->SetEulerAngles(last.rotation);
}

// Stops the runner follow and starts the turn. The orbit object is straightened and set 15 units
// ahead in z before the camera becomes its child, so turning it by 180 degrees carries the camera
// round to the other side. The local move and tilt last the same 0.75 seconds, so all three end
// together.
void CameraMovement::GameEnd() {
    gameFinishFollow = true;
    followObject = finishFollowTransform;
    engine::Transform* self = GetTransform();
    engine::Transform* orbit = orbitPoint->GetTransform();
    orbit->SetLocalEulerAngles(Vector3::Zero());
    orbit->SetPosition(self->Position() + Vector3(0, 0, 15));
    self->SetParent(orbit);
    mStartHairFollow = false;
    // Older tweens on the camera must be gone before the new move and tilt take over the same
    // transform.
    engine::Tween::KillTarget(self, true);
    // Framed from the scene's finish offset: close enough that the steps the hair can reach read.
    Physics(engine::TransformTweens::LocalMove(self, firstLocalPos, 0.75f));
    Physics(engine::TransformTweens::LocalRotate(self, Vector3(32, 0, 0), 0.75f));
    // 0.375 seconds is half of the turn.
    engine::DelayedCall::Run(0.375f, [] {
        if (RunnerLinks::SetActiveFinishMultipliers) RunnerLinks::SetActiveFinishMultipliers(true);
    });
    engine::Ref<CameraMovement> cam = this;
    Physics(
        engine::TransformTweens::Rotate(orbit, Vector3(0, 180, 0), 0.75f, engine::RotateMode::FastBeyond360))
        .SetRelative()
        .OnStart([] {
            if (RunnerLinks::ActivatePodyumLight) RunnerLinks::ActivatePodyumLight(0.75f);
        })
        .OnComplete([cam] {
            if (!cam) return;
            if (PlayerController* player = PlayerController::instance) {
                if (HairBaseController* hair = player->GetHairBaseController())
                    hair->ActivateTapAndOpenHair();
            }
            if (UIEvents* ui = UIEvents::bus) ui->OnTapAndHoldTutorial.Invoke(true);
            // Must be raised before the pending step is handed over: with it still false,
            // CurrentOffset would only store the step again.
            cam->mStartHairFollow = true;
            if (engine::Component* pending = cam->pendingStep_.Get()) {
                cam->pendingStep_ = nullptr;
                cam->CurrentOffset(static_cast<FinishMultiplierIdentity*>(pending));
            }
        });
}

// Picks the camera's next goal for a step and leaves the motion to FixedUpdate. Does nothing once
// the closing sequence has begun.
void CameraMovement::CurrentOffset(FinishMultiplierIdentity* step) {
    if (!finishCameraAnim) return;
    // A step the hair touches while the camera still turns round the finish is followed once the turn
    // is over: taken mid-turn, the camera's place would be half way round.
    if (gameFinishFollow && !mStartHairFollow) {
        // One step is held, so a later touch during the turn replaces an earlier one.
        pendingStep_ = static_cast<engine::Component*>(step);
        return;
    }
    engine::Transform* self = GetTransform();
    firstGlobalPos = self->Position();
    // Done once per run: the downward tilt from the turn is levelled out over a second, on the
    // first step followed.
    if (!firstPosCatched && self->Parent()) {
        firstPosCatched = true;
        Physics(engine::TransformTweens::LocalRotate(self, Vector3::Zero(), 1.0f));
    }
    finishCameraMovement = true;
    const float height = RunnerLinks::StepHeight ? RunnerLinks::StepHeight(step) : 0.0f;
    // Only the height is taken from the step; x and z stay where the camera is now. With
    // firstLocalPos.y at 4 and a step at height 6, the goal is y = 10.
    finishFollowOffset = Vector3(firstGlobalPos.x, firstLocalPos.y + height, firstGlobalPos.z);
    KeepRunnerInFrame(height);
}

// The camera goes down the wall with the hair, but never so far that the runner on the ledge leaves the
// picture: it rises until her head shows and, when the step and the head do not both fit, backs away
// until they do.
void CameraMovement::KeepRunnerInFrame(float stepHeight) {
    // Treats the view as level, reaching distance times slope above and below the camera. Take a
    // 60 degree field of view (slope 0.577), feet at y = 10, a step at 0, and the camera at y = 4
    // and 10 units away. The top needed is 12.6 and the bottom -0.6, but the view ends at 9.77, so
    // the camera rises to 6.83. Its lower edge is then 1.06, too high for the step, so it goes to
    // y = 6 and 11.43 units away, where both just fit.
    const PlayerController* runner = PlayerController::instance;
    const engine::Camera* camera = mainCam ? mainCam.Get() : engine::Camera::Main();
    if (runner == nullptr || camera == nullptr) return;
    const Vector3 feet = runner->GetTransform()->Position();
    const float top = feet.y + kRunnerHeight + kFrameMargin;
    const float bottom = std::min(stepHeight, feet.y) - kFrameMargin;
    const float slope = std::tan(camera->FieldOfView() * 0.5f * 3.14159265f / 180.0f);
    const float distance = std::abs(finishFollowOffset.z - feet.z);
    // The slope is a divisor below, and at zero distance there is no side on which to back away.
    if (slope <= 0 || distance <= 0) return;
    if (top <= finishFollowOffset.y + distance * slope) return;
    finishFollowOffset.y = top - distance * slope;
    if (bottom >= finishFollowOffset.y - distance * slope) return;
    const float needed = (top - bottom) * 0.5f / slope;
    // Keeps the camera on the side of the runner where it already is.
    const float away = finishFollowOffset.z >= feet.z ? 1.0f : -1.0f;
    finishFollowOffset.y = (top + bottom) * 0.5f;
    finishFollowOffset.z = feet.z + away * needed;
}

void CameraMovement::GoToTarget() {
    Physics(engine::TransformTweens::Move(GetTransform(), finishFollowOffset, 0.35f));
}

// With a full set of keys and the chest key taken, the chest panel is shown and the game-end
// callback is not called from here. An unset ChestKeyTaken counts as not taken.
void CameraMovement::LevelEnd(bool isWin) {
    const bool fullKeys =
        PrefManager::IsCurrentFullKey() && RunnerLinks::ChestKeyTaken && RunnerLinks::ChestKeyTaken();
    if (fullKeys) {
        if (RunnerLinks::ShowChestPanel) RunnerLinks::ShowChestPanel();
        if (GameManager* game = GameManager::instance())
            game->SetAppClosedLocation(Analytics::AppClosedLocation::chest_screen);
        return;
    }
    if (RunnerLinks::OnGameEnd)
        RunnerLinks::OnGameEnd(isWin ? GameResult::Win : GameResult::LevelEndFail, 0.0f);
}

void CameraMovement::ResetCameraPositionToInitial(bool isWin, FinishMultiplierIdentity* step) {
    if (!finishCameraAnim) return;
    // Makes the closing sequence run once per run and also shuts CurrentOffset, so a late hair
    // touch cannot pull the camera away from these tweens.
    finishCameraAnim = false;
    if (RunnerLinks::ConfettiShow) RunnerLinks::ConfettiShow();
    finishCameraMovement = false;
    if (FinishMultiplierIdentity* best =
            RunnerLinks::LastHighScoreStep ? RunnerLinks::LastHighScoreStep() : nullptr)
        offsetY = firstLocalPos.y + (RunnerLinks::StepHeight ? RunnerLinks::StepHeight(best) : 0.0f);
    const int id = GetSceneObject()->GetHashCode();
    engine::Tween::KillById(id);
    if (RunnerLinks::UpdateFinishMultiplierText) RunnerLinks::UpdateFinishMultiplierText();

    // Read before the new step is stored on the next line, since the comparison below needs the
    // earlier best.
    FinishMultiplierIdentity* prev =
        RunnerLinks::GetLastHighScoreMultiplier ? RunnerLinks::GetLastHighScoreMultiplier() : nullptr;
    if (RunnerLinks::SetLastHighScoreMultiplier) RunnerLinks::SetLastHighScoreMultiplier(step);
    GameManager* game = GameManager::instance();
    const bool bonus = game && game->IsBonusLevel;
    auto index = [](const FinishMultiplierIdentity* s) {
        return RunnerLinks::MultiplierIndex ? RunnerLinks::MultiplierIndex(s) : 0;
    };
    // Going from index 3 to index 5 counts as a new high score. With no earlier best nothing is
    // announced, and bonus levels are left out.
    if (prev && step && index(prev) < index(step) && !bonus) {
        if (PlayerController::OnPlayerMadeNewHighScore) PlayerController::OnPlayerMadeNewHighScore.Invoke();
        Analytics::AnalyticsManager::Instance()->SendHighScore(PrefManager::GetLevel());
        if (ObjectManager* registry = ObjectManager::instance()) registry->ShowNewHighScore();
    }

    engine::Ref<CameraMovement> cam = this;
    engine::Transform* self = GetTransform();
    auto pullBack = [cam, isWin, id] {
        if (!cam) return;
        engine::Transform* t = cam->GetTransform();
        // Measured in the orbit object's space: the place where the turn ended, 6 units further
        // back.
        const Vector3 back(cam->firstLocalPos.x, cam->firstLocalPos.y, cam->firstLocalPos.z - 6);
        engine::TransformTweens::LocalRotate(t, Vector3(32, 0, 0), 2.0f)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::TweenClock::PhysicsStep);
        engine::TransformTweens::LocalMove(t, back, 2.0f)
            .SetEase(engine::Ease::OutSine)
            .SetUpdate(engine::TweenClock::PhysicsStep)
            .SetId(id)
            .OnComplete([cam, isWin] {
                if (cam) cam->LevelEnd(isWin);
            });
    };
    const bool isHighScoreStep =
        RunnerLinks::IsHighScoreMultiplier && RunnerLinks::IsHighScoreMultiplier(step);
    const bool shortEnd = RemoteValues::is_short_levelend_animation_active();
    // The look at the earlier best step is taken only if there is one and the run ended on a
    // different, non-record step. It waits 2.5 seconds, moves for 1 and rests for 1, so the result
    // comes after 4.5 seconds with the short ending, or 6.5 with the 2-second pull-back.
    if (RemoteValues::HighScoreCameraZoom() && prev && prev != step && !isHighScoreStep && !bonus) {
        const float side = RemoteValues::LeaderboardActive() ? -2.0f : 2.0f;
        const Vector3 zoom(firstGlobalPos.x + side, offsetY, firstGlobalPos.z - 7);
        engine::TransformTweens::Move(self, zoom, 1.0f)
            .SetDelay(2.5f)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::TweenClock::PhysicsStep)
            .SetId(id)
            .OnComplete([cam, isWin, shortEnd, pullBack] {
                if (!cam) return;
                engine::DelayedCall::Run(1.0f, [cam, isWin, shortEnd, pullBack] {
                    if (!cam) return;
                    if (shortEnd) {
                        cam->LevelEnd(isWin);
                    } else {
                        pullBack();
                    }
                });
            });
    } else if (shortEnd) {
        // Without the zoom the result comes after 1 second here, or after 4.5 in the branch below:
        // 2.5 of waiting and 2 of pull-back.
        engine::DelayedCall::Run(1.0f, [cam, isWin] {
            if (cam) cam->LevelEnd(isWin);
        });
    } else {
        engine::DelayedCall::Run(2.5f, pullBack);
    }
}

void CameraMovement::OnTriggerExit(engine::Collider*) {}

// These overloads edit the camera's layer bits and leave the bits outside the mask alone. The
// versions that take a name turn it into a one-bit mask, so layer 5 becomes 32.
void CameraExt::LayerCullingShow(engine::Camera* cam, int mask) {
    cam->SetCullingMask(cam->CullingMask() | mask);
}
void CameraExt::LayerCullingShow(engine::Camera* cam, std::string_view layer) {
    LayerCullingShow(cam, 1 << engine::LayerMask::NameToLayer(layer));
}
void CameraExt::LayerCullingHide(engine::Camera* cam, int mask) {
    cam->SetCullingMask(cam->CullingMask() & ~mask);
}
void CameraExt::LayerCullingHide(engine::Camera* cam, std::string_view layer) {
    LayerCullingHide(cam, 1 << engine::LayerMask::NameToLayer(layer));
}
// Flips each layer of the mask on its own: with layers 1 and 2 shown (6), toggling layers 0 and 1
// (3) leaves 0 and 2 (5).
void CameraExt::LayerCullingToggle(engine::Camera* cam, int mask) {
    cam->SetCullingMask(cam->CullingMask() ^ mask);
}
void CameraExt::LayerCullingToggle(engine::Camera* cam, std::string_view layer) {
    LayerCullingToggle(cam, 1 << engine::LayerMask::NameToLayer(layer));
}
bool CameraExt::LayerCullingIncludes(const engine::Camera* cam, int mask) {
    return static_cast<std::int32_t>(cam->CullingMask() & mask) > 0;
}
bool CameraExt::LayerCullingIncludes(const engine::Camera* cam, std::string_view layer) {
    return LayerCullingIncludes(cam, 1 << engine::LayerMask::NameToLayer(layer));
}
// Sets a state instead of flipping it, and writes the mask only when the present state differs, so
// repeating a call changes nothing.
void CameraExt::LayerCullingToggle(engine::Camera* cam, int mask, bool isOn) {
    const bool included = LayerCullingIncludes(cam, mask);
    if (isOn && !included)
        LayerCullingShow(cam, mask);
    else if (!isOn && included)
        LayerCullingHide(cam, mask);
}
void CameraExt::LayerCullingToggle(engine::Camera* cam, std::string_view layer, bool isOn) {
    LayerCullingToggle(cam, 1 << engine::LayerMask::NameToLayer(layer), isOn);
}

} // namespace StudioZorvik
