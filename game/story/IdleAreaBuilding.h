#pragma once
// A building of the idle area: entered to move the story on. Once its interaction has run it is
// unlocked and its open trigger lets the story character walk in and out: the roof lifts and the doors
// swing open while the character is inside.

#include "game/story/IdleAreaInteractable.h"

#include <string>
#include <vector>

namespace StudioZorvik::IdleStory {

class IdleAreaBuilding : public IdleAreaInteractable {
public:
    IdleAreaBuilding() { _interactableType = InteractableType::Building; }

    std::string _buildingName;
    /// The trigger used once the building is unlocked.
    engine::Ref<engine::Collider> _openCollider;
    engine::SceneObject* _roofObject = nullptr;
    engine::SceneObject* _leftDoorObject = nullptr;
    engine::SceneObject* _rightDoorObject = nullptr;
    std::vector<engine::SceneObject*> _additionalObjects;
    /// The building's inside (a box): what stands under it is inside the building.
    engine::Ref<engine::Collider> _checkIfInsideCollider;
    /// Where the story character enters inside the building when no spawn place of a point is free.
    engine::Transform* _defaultSpawnPoint = nullptr;
    /// Stands in the doorway while the building is locked, so nobody walks in before it opens.
    engine::Ref<engine::Collider> _doorBlocker;
    /// The story point that follows this building.
    int NextInteractionId = -1;

    const std::string& BuildingName() const { return _buildingName; }
    bool IsUnlocked() const { return _isUnlocked; }
    bool IsOpened() const { return _isOpened; }

    /// As every story point, and loads the stored story point that follows the next building.
    void Initialize(IdleAreaController* controller) override;
    /// Unlocks the building, switches its open trigger on, then runs the completion.
    void StartInteraction(std::function<void()> onComplete) override;
    void IdleAreaStart(IStoryCharacter* character) override;
    /// The inside's trigger: once unlocked, walking in opens the building and walking out the front
    /// closes it.
    void OpenAreaEntered();
    void OpenAreaExited();

    void OpenBuilding();
    void CloseBuilding();
    /// The point stands inside the building (under its inside box).
    bool CheckIfInside(const IdleAreaInteractable* point) const;
    /// The position lies strictly inside the inside box.
    bool CheckIfPositionInside(engine::Vector3 position) const;
    engine::Vector3 GetDefaultSpawnPoint() const;

private:
    void BlockDoor();

    bool _isUnlocked = false;
    bool _isOpened = false;
    float _initialRoofY = 0;
};

} // namespace StudioZorvik::IdleStory
