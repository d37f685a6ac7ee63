#pragma once
// A story point of the idle area: a building or a story character. Only the point the story waits
// for is enabled (its interaction trigger on, its fill ring shown). Standing in its trigger fills the
// ring: a point with an unlock cost takes the owned hair score into the fill (a part at a time, kept
// when the character walks out), a point without fills in one second; a full ring checks the building
// cut point and then runs the point's interaction through the story character.

#include "game/runner/player/IStoryCharacter.h"
#include "game/story/InteractableType.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace engine {
class Collider;
class Image;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik::IdleStory {

class IdleAreaController;
class IdleAreaBuilding;
class IStoryCharacter;

class IdleAreaInteractable : public engine::Component, public IStoryPoint {
public:
    InteractableType _interactableType = InteractableType::Building;
    int _id = 0;
    /// The trigger the story character walks into.
    engine::Ref<engine::Collider> _interactionCollider;
    /// Hair score the point asks for before its interaction runs; buildings ask for none.
    int _unlockCost = 20;
    /// The fill ring over the point and its label.
    engine::SceneObject* _canvas = nullptr;
    engine::Transform* _fillRoot = nullptr;
    engine::Image* _fillImage = nullptr;
    engine::Text* _unlockCostText = nullptr;
    float _fillCircleUnlockSizeMultiplier = 1.5f;
    /// Where the story character may enter near this point, tried from the lowest z.
    std::vector<engine::Transform*> _playerSpawnPoints;
    float _playerSpawnPointColliderSize = 3.5f;
    /// The layers that block a spawn place (none: every place is free).
    int _playerSpawnPointColliderLayer = 0;

    InteractableType Type() const { return _interactableType; }
    int ID() const { return _id; }
    int UnlockCost() const { return _unlockCost; }
    void SetUnlockCost(int cost) { _unlockCost = cost; }
    bool IsTarget() const { return _isThisTarget; }
    IdleAreaController* Controller() const { return _idleAreaController; }
    /// Hair score paid into the fill so far.
    int CurrentUnlockAmount() const { return _currentUnlockAmount; }
    float FillAmount() const;
    bool IsFilling() const;

    /// Remembers the area's controller and starts disabled.
    virtual void Initialize(IdleAreaController* controller);
    /// The point's interaction; the kinds of story point run the completion after their own steps.
    virtual void StartInteraction(std::function<void()> onComplete);
    /// At every area start: the fill's look comes back from the stored fill.
    virtual void IdleAreaStart(IStoryCharacter* character);

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    /// What the story character's contact does (also called by tests and the headless walk).
    virtual void CharacterEntered();
    virtual void CharacterExited();
    /// The character reached the point: a building unlocks (its fill stored), leads the story to its
    /// next point and is reported; a story character is faced and opens its dialog.
    void InteractWith(IStoryCharacter& character) override;

    /// The point becomes the story's next target: its trigger is switched on.
    void EnableInteract();
    void DisableInteract();
    void SetTarget(bool isTarget);

    void StartInteractionFill(std::function<void()> onComplete);
    void StopInteractionFill();
    void StartUnlockFill();
    void StopUnlockFill();
    /// The building cut point check of this point's id; sets the screen's score.
    bool ControlCutPoint(int id);
    /// A building cut point was paid or skipped: the point it held goes on (the controller relays it).
    void OnCutPointSkipped();
    int CutPointHairScore() const { return _cutPointHairScore; }
    engine::Vector3 GetPlayerSpawnPosition(const IdleAreaBuilding* insideBuilding) const;
    /// Where the story character walks to: the interaction trigger.
    engine::Vector3 InteractionPosition() const;

public:
    bool IsStoryCharacter(engine::Collider* other) const;

protected:
    void FillCompleted();
    void SetFillLook(float fill);

    IdleAreaController* _idleAreaController = nullptr;
    bool _isThisTarget = false;
    int _currentUnlockAmount = 0;
    int _cutPointHairScore = 0;
    float _fill = 0;
    engine::Vector3 _unlockUIScale{1, 1, 1};
    engine::Tween _fillTween;
    engine::Tween _scaleTween;
};

/// Hands the contacts of a trigger on a child object (a building's entrance or its inside) to the
/// story point.
class IdleAreaTriggerRelay : public engine::Component {
public:
    IdleAreaInteractable* _target = nullptr;
    /// The building's inside: walking in and out opens and closes it once it is unlocked.
    bool _isOpenArea = false;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

} // namespace StudioZorvik::IdleStory
