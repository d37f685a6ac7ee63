/*
 * Moves the area's camera, the direction arrow and the billboards. The camera either glides after
 * the target in FixedUpdate or holds a dialog pose, and _canFollow decides which. The arrow
 * receives its target through the controller's OnArrowIndicatorFollow event and recomputes its
 * place around the character at each fixed step while it has one. Both are initialised again at
 * each area start, so their setup has to bear repetition.
 */
#include "game/story/IdleAreaCamera.h"

#include "game/runner/player/IStoryCharacter.h"
#include "game/story/IdleAreaController.h"
#include "game/story/IdleAreaInteractable.h"

#include "game/core/DeviceQualityManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace StudioZorvik::IdleStory {

void IdleAreaCameraController::Initialize(IdleAreaController* controller, engine::Transform* target) {
    _idleAreaController = controller;
    _target = target;
    // Where the camera lives between dialogs (taken once: a visit that ended mid-dialog leaves it
    // under the poses).
    if (!startParentTaken_) {
        _startParent = GetTransform()->Parent();
        startParentTaken_ = true;
    }
    GetSceneObject()->SetActive(true);
    // Comes before the placing below because it sets the parent and the active offset. With the
    // default offset (0, -14, 12) and a target at the origin the camera starts at (0, 14, -12),
    // directly in place instead of gliding there.
    SetNormalState();
    if (_target != nullptr) GetTransform()->SetPosition(_target->Position() - _activePositionOffset);
    // Calling an empty std::function throws, so a provider that was not registered yields null,
    // and the dialog states then fall back to the offsets.
    auto take = [](const std::function<engine::Transform*()>& provider) -> engine::Transform* {
        return provider ? provider() : nullptr;
    };
    _idleCameraTransformsParent = take(OnGetTargetParent);
    _closeUpTransform = take(OnGetCloseUpTransform);
    _choiceTransform = take(OnGetChoiceTransform);
    // A slow device draws the town only to the end of the streets.
    if (DeviceQualityManager::IsLowQuality)
        if (auto* camera = GetSceneObject()->GetComponent<engine::Camera>()) camera->SetFarClipPlane(77.0f);
}

// Only the rotation snaps back. The position is left to FixedUpdate, which glides the camera from
// the dialog pose to its following place.
void IdleAreaCameraController::SetNormalState() {
    if (GetTransform()->Parent() != _startParent.Get()) GetTransform()->SetParent(_startParent.Get(), true);
    _canFollow = true;
    _activePositionOffset = _positionOffset;
    _activeRotation = _normalRotation;
    GetTransform()->SetRotation(engine::Quaternion::Euler(_activeRotation));
}

void IdleAreaCameraController::Place(engine::Vector3 offset, engine::Vector3 rotation) {
    _canFollow = false;
    if (_target == nullptr) return;
    // The poses sit behind the character as it faces the one it talks to.
    const engine::Quaternion facing = _target->Rotation();
    // The offset turns with the character. For the close-up offset (0, -6, 9) and an unrotated
    // target the camera stands at (0, 6, -9) from it; with the target turned half round it stands
    // at (0, 6, 9). This is worked out once and does not track later movement.
    GetTransform()->SetPosition(_target->Position() - facing * offset);
    GetTransform()->SetRotation(facing * engine::Quaternion::Euler(rotation));
}

// The pose must not be null; both callers check it. The parent is changed first, so the position
// and rotation set afterwards are the ones that hold.
void IdleAreaCameraController::TakePose(engine::Transform* pose) {
    _canFollow = false;
    engine::Transform* self = GetTransform();
    self->SetParent(_idleCameraTransformsParent ? _idleCameraTransformsParent.Get() : pose->Parent(), true);
    self->SetPosition(pose->Position());
    self->SetRotation(pose->Rotation());
    self->SetLocalScale(pose->LocalScale());
}

void IdleAreaCameraController::SetCloseUpState() {
    if (engine::Transform* pose = _closeUpTransform.Get())
        TakePose(pose);
    else
        Place(_closeUpOffset, _closeUpRotation);
}

void IdleAreaCameraController::SetChoiceState() {
    if (engine::Transform* pose = _choiceTransform.Get())
        TakePose(pose);
    else
        Place(_choiceOffset, _choiceRotation);
}

void IdleAreaCameraController::FixedUpdate() {
    if (!_canFollow || _target == nullptr) return;
    const engine::Vector3 wanted = _target->Position() - _activePositionOffset;
    // The share of the remaining gap covered in this step: speed 6 with a step of 0.02 s gives
    // 0.12, or 12 percent. The cap at 1 keeps a long step from overshooting the target.
    const float t = std::clamp(_speed * engine::Time::FixedDeltaTime(), 0.0f, 1.0f);
    GetTransform()->SetPosition(engine::Vector3::Lerp(GetTransform()->Position(), wanted, t));
    GetTransform()->SetRotation(engine::Quaternion::Euler(_activeRotation));
}

void IdleAreaArrowIndicator::Initialize(IdleAreaController* controller, IStoryCharacter* character) {
    _idleAreaController = controller;
    engine::SceneObject* body = character ? character->GetGameObject() : nullptr;
    _storyCharacterTransform = body ? body->GetTransform() : nullptr;
    // Initialize runs at each area start, but the handler is added once; a second one would make
    // SetTarget run twice for each event.
    if (!_subscribed && controller != nullptr) {
        controller->OnArrowIndicatorFollow += ZORVIK_METHOD(this, &IdleAreaArrowIndicator::SetTarget);
        _subscribed = true;
    }
    _currentTarget = nullptr;
    GetSceneObject()->SetActive(false);
}

void IdleAreaArrowIndicator::SetTarget(IdleAreaInteractable* point) {
    // The controller sets IsIdleAreaStarted before it enables the first story point; a target
    // raised earlier would be dropped here.
    if (_idleAreaController == nullptr || !_idleAreaController->IsIdleAreaStarted) return;
    // Only a point that became the target takes the arrow; one that stopped being it lets it go.
    if (point != nullptr && !point->IsTarget() && point != _idleAreaController->LeadingOutOf()) {
        if (point == _currentTarget) {
            _currentTarget = nullptr;
            _canFollow = false;
            GetSceneObject()->SetActive(false);
        }
        return;
    }
    _currentTarget = point;
    if (point == nullptr) {
        _canFollow = false;
        GetSceneObject()->SetActive(false);
        return;
    }
    _canFollow = true;
    GetSceneObject()->SetActive(true);
    CalculatePositionAndRotation();
}

void IdleAreaArrowIndicator::CalculatePositionAndRotation() {
    if (_currentTarget == nullptr || _storyCharacterTransform == nullptr) return;
    const engine::Vector3 from = _storyCharacterTransform->Position();
    engine::Vector3 offset = _currentTarget->GetTransform()->Position() - from;
    offset.y = 0;
    // A far target puts the arrow _distance away in its direction: 10 units off becomes 2.5 by
    // default. A target closer than that gets the arrow right above it.
    if (offset.Magnitude() > _distance) offset = offset.Normalized() * _distance;
    GetTransform()->SetPosition({from.x + offset.x, from.y + _height, from.z + offset.z});
    engine::Vector3 look = _currentTarget->GetTransform()->Position();
    // Looking at the arrow's own height keeps it level. When it hovers right over the target there
    // is no direction left to look in, so the old rotation stays.
    look.y = GetTransform()->Position().y;
    if ((look - GetTransform()->Position()).SqrMagnitude() > 1e-6f) GetTransform()->LookAt(look);
}

void IdleAreaArrowIndicator::FixedUpdate() {
    if (_canFollow) CalculatePositionAndRotation();
}

void IdleAreaArrowIndicator::IdleAreaFinish() {
    _currentTarget = nullptr;
    _canFollow = false;
    GetSceneObject()->SetActive(false);
}

// The flag lets this run more than once, as the controller also calls OnDestroy on the arrow
// directly.
void IdleAreaArrowIndicator::Unsubscribe() {
    if (!_subscribed) return;
    if (_idleAreaController != nullptr)
        _idleAreaController->OnArrowIndicatorFollow -=
            ZORVIK_METHOD(this, &IdleAreaArrowIndicator::SetTarget);
    _subscribed = false;
}

void IdleAreaArrowIndicator::OnDestroy() {
    Unsubscribe();
}

void IdleAreaBillboard::LateUpdate() {
    if (_camera == nullptr) return;
    // Copies the camera's rotation instead of looking at its position, so billboards stay parallel
    // to the view wherever they stand.
    GetTransform()->SetRotation(_camera->Rotation());
}

} // namespace StudioZorvik::IdleStory
