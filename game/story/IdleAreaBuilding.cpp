/*
 * Opens and closes a building around the story character and keeps its roof, doors, extra objects
 * and door blocker in step. StartInteraction unlocks the building, and nothing here locks it
 * again. From then on the two trigger handlers choose between OpenBuilding and CloseBuilding,
 * which also tell the controller whether the character is inside. Initialize has to run first,
 * because it records the roof height that closing returns to.
 */
#include "game/story/IdleAreaBuilding.h"

#include "game/core/PrefManager.h"
#include "game/runner/player/IStoryCharacter.h"
#include "game/services/AnalyticsManager.h"
#include "game/story/IdleAreaController.h"
#include "game/story/IdleAreaPrefManager.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"

namespace StudioZorvik::IdleStory {

namespace {
// Drawn anew for each moving part, between 0.5 and 1.5 seconds, so the roof and the doors move at
// different paces.
float DoorTime() {
    return 1.0f + engine::Random::Range(-0.5f, 0.5f);
}
} // namespace

void IdleAreaBuilding::Initialize(IdleAreaController* controller) {
    IdleAreaInteractable::Initialize(controller);
    // Taken while the roof is still at rest: IdleAreaStart and CloseBuilding both put the roof
    // back to this local height.
    if (_roofObject != nullptr) _initialRoofY = _roofObject->GetTransform()->LocalPosition().y;
    NextInteractionId = IdleAreaPrefManager::GetNextBuildingInteractionId();
}

// The lock state and both colliders are set before the completion call below, so that call finds a
// building that can be walked into. The callback may be empty: the controller passes an empty one
// when it restores an unlocked building at area start.
void IdleAreaBuilding::StartInteraction(std::function<void()> onComplete) {
    IdleAreaInteractable::StartInteraction(onComplete);
    _isUnlocked = true;
    if (engine::Collider* open = _openCollider.Get()) open->SetEnabled(true);
    BlockDoor();
    if (onComplete) onComplete();
}

// Depends on the lock alone, not on whether the building is open. OpenBuilding therefore switches
// the blocker off itself after a locked building was opened, and CloseBuilding calls this to bring
// it back.
void IdleAreaBuilding::BlockDoor() {
    if (engine::Collider* blocker = _doorBlocker.Get()) blocker->SetEnabled(!_isUnlocked);
}

// Puts the building back to its closed look at once, without tweens, for a new visit. The unlock
// flag is kept, so a building unlocked earlier starts closed but with its doorway free.
void IdleAreaBuilding::IdleAreaStart(IStoryCharacter* character) {
    IdleAreaInteractable::IdleAreaStart(character);
    if (_roofObject != nullptr) {
        _roofObject->SetActive(true);
        engine::Vector3 p = _roofObject->GetTransform()->LocalPosition();
        _roofObject->GetTransform()->SetLocalPosition({p.x, _initialRoofY, p.z});
    }
    for (engine::SceneObject* door : {_leftDoorObject, _rightDoorObject})
        if (door != nullptr) door->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
    for (engine::SceneObject* o : _additionalObjects)
        if (o != nullptr) o->SetActive(true);
    _isOpened = false;
    BlockDoor();
}

// Entering the trigger toggles the building: from the street it is closed and opens, from the
// inside it is open and closes. OpenAreaExited then corrects the state if the character turned
// back within the trigger.
void IdleAreaBuilding::OpenAreaEntered() {
    if (!_isUnlocked) return;
    if (_isOpened)
        CloseBuilding();
    else
        OpenBuilding();
}

void IdleAreaBuilding::OpenAreaExited() {
    if (!_isUnlocked) return;
    // Leaving through the front closes the building; walking in through it opens it.
    if (_idleAreaController == nullptr || _idleAreaController->StoryCharacter == nullptr) return;
    engine::SceneObject* character = _idleAreaController->StoryCharacter->GetGameObject();
    if (character == nullptr) return;
    // The sign tells on which side of the building the character left the trigger. With the
    // building at z 0 and its forward along +z, leaving at z 2 gives d = 2 and the building must
    // be open; leaving at z -2 gives d = -2 and it must be closed. A state that already fits, or a
    // d of exactly 0, changes nothing.
    const float d = engine::Vector3::Dot(GetTransform()->Forward(),
                                         character->GetTransform()->Position() - GetTransform()->Position());
    if (_isOpened && d < 0)
        CloseBuilding();
    else if (!_isOpened && d > 0)
        OpenBuilding();
}

void IdleAreaBuilding::OpenBuilding() {
    // Movements still running under these ids are stopped first, otherwise a closing tween and an
    // opening one would pull at the same part.
    engine::Tween::KillById("RoofTween");
    engine::Tween::KillById("LeftDoorTween");
    engine::Tween::KillById("RightDoorTween");
    if (_idleAreaController != nullptr) _idleAreaController->SetNpcActivate(_buildingName, false);
    for (engine::SceneObject* o : _additionalObjects)
        if (o != nullptr) o->SetActive(false);
    if (_roofObject != nullptr)
        engine::TransformTweens::MoveY(_roofObject->GetTransform(), 100.0f, DoorTime())
            .SetEase(engine::Ease::InExpo)
            .SetId("RoofTween")
            .SetTarget(_roofObject);
    if (_leftDoorObject != nullptr)
        engine::TransformTweens::LocalRotate(_leftDoorObject->GetTransform(), {0, 90, 0}, DoorTime())
            .SetEase(engine::Ease::InExpo)
            .SetId("LeftDoorTween")
            .SetTarget(_leftDoorObject);
    if (_rightDoorObject != nullptr)
        engine::TransformTweens::LocalRotate(_rightDoorObject->GetTransform(), {0, -90, 0}, DoorTime())
            .SetEase(engine::Ease::InExpo)
            .SetId("RightDoorTween")
            .SetTarget(_rightDoorObject);
    // Set at once, not when the tweens end, so a trigger event during the movement already sees
    // the new state.
    _isOpened = true;
    if (engine::Collider* blocker = _doorBlocker.Get())
        blocker->SetEnabled(false); // an open door lets through
    Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(PrefManager::GetLevel(), "building_entered",
                                                                {{"building_type", _buildingName}});
    if (_idleAreaController != nullptr) _idleAreaController->SetPlayerInsideBuilding(true, this);
}

// The reverse of OpenBuilding. It may also run on a building that is already closed: the parts are
// then sent to their rest places again, but no exit event is sent because _isOpened is false.
void IdleAreaBuilding::CloseBuilding() {
    engine::Tween::KillById("RoofTween");
    engine::Tween::KillById("LeftDoorTween");
    engine::Tween::KillById("RightDoorTween");
    if (_idleAreaController != nullptr) _idleAreaController->SetNpcActivate(_buildingName, true);
    for (engine::SceneObject* o : _additionalObjects)
        if (o != nullptr) o->SetActive(true);
    if (_roofObject != nullptr)
        engine::TransformTweens::LocalMoveY(_roofObject->GetTransform(), _initialRoofY, DoorTime())
            .SetEase(engine::Ease::OutExpo)
            .SetId("RoofTween")
            .SetTarget(_roofObject);
    for (engine::SceneObject* door : {_leftDoorObject, _rightDoorObject})
        if (door != nullptr)
            engine::TransformTweens::LocalRotate(door->GetTransform(), {0, 0, 0}, DoorTime())
                .SetEase(engine::Ease::InExpo)
                .SetId(door == _leftDoorObject ? "LeftDoorTween" : "RightDoorTween")
                .SetTarget(door);
    if (_isOpened)
        Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(
            PrefManager::GetLevel(), "building_exited", {{"building_type", _buildingName}});
    _isOpened = false;
    BlockDoor();
    if (_idleAreaController != nullptr) _idleAreaController->SetPlayerInsideBuilding(false, nullptr);
}

bool IdleAreaBuilding::CheckIfInside(const IdleAreaInteractable* point) const {
    engine::Collider* box = _checkIfInsideCollider.Get();
    if (box == nullptr || point == nullptr) return false;
    // What a box cast straight down from the inside box meets: the point's position lies under the
    // box's footprint, no lower than 100 below its centre.
    const engine::Bounds bounds = box->GetBounds();
    const engine::Vector3 p = point->GetTransform()->Position();
    const engine::Vector3 lo = bounds.min(), hi = bounds.max();
    // The edges count as inside. With a box centre at y 2 and a half height of 3, heights from
    // -101 (2 - 100 - 3) up to 5 pass, so a point on the ground below a raised box still belongs
    // to the building.
    return p.x >= lo.x && p.x <= hi.x && p.z >= lo.z && p.z <= hi.z && p.y <= hi.y &&
           p.y >= bounds.center.y - 100.0f - bounds.extents.y;
}

// Stricter than CheckIfInside: the height must lie within the box too, and a position exactly on a
// face is outside. Without an inside box no position counts as inside.
bool IdleAreaBuilding::CheckIfPositionInside(engine::Vector3 p) const {
    engine::Collider* box = _checkIfInsideCollider.Get();
    if (box == nullptr) return false;
    const engine::Bounds bounds = box->GetBounds();
    const engine::Vector3 lo = bounds.min(), hi = bounds.max();
    return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y && p.z > lo.z && p.z < hi.z;
}

engine::Vector3 IdleAreaBuilding::GetDefaultSpawnPoint() const {
    return _defaultSpawnPoint != nullptr ? _defaultSpawnPoint->Position() : GetTransform()->Position();
}

} // namespace StudioZorvik::IdleStory
