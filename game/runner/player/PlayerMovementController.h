#pragma once
// PlayerMovementController: during a run it reads the first touch each frame, drives the player's
// rigid body forward while the finger is down, steers it sideways by how far the finger has moved from a
// lagging anchor, clamps it to the level's border and slows it to a stop when the finger lifts (unless
// automatic movement keeps it running). It reverses steering inside reverse areas and swaps to the fever
// speed. In the idle story area the same component is the walked character.

#include "game/runner/player/IStoryCharacter.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/InputState.h"

#include <vector>

namespace engine {
class Camera;
class Collider;
class Rigidbody;
class SceneObject;
class Transform;
enum class RigidbodyConstraints : int;
} // namespace engine

namespace StudioZorvik {

class HairBaseController;
class SwingController;

class PlayerMovementController : public engine::Component, public IdleStory::IStoryCharacter {
public:
    /// Editor-set steering factor.
    float sensitivity = 1.0f;
    float forwardSpeed = 0;
    engine::Ref<engine::Transform> spine2;
    float spineY = 0;
    /// Allowed x range of the player: x the smallest, y the largest.
    engine::Vector2 positionBorder{-5, 5};
    std::vector<SwingController*> swings;
    /// Hair strands for the idle hair pose of the special skin; cleared on a hair-style change.
    std::vector<engine::Ref<engine::SceneObject>> hairBones;
    std::vector<engine::Vector3> hairRots;
    engine::Rigidbody* rb = nullptr;
    bool AutoMovement = false;
    /// The run has been started by a tap.
    bool FirstClick = false;
    /// The finger has steered at least once since the run started.
    bool FirstMoveInLevelSession = false;
    /// The first-frame step of the run is still due.
    bool callOne = true;
    bool eventSended = false;
    bool canMove_ = true;
    bool canSteer_ = true;
    engine::Touch touch;
    bool sendStartEvent = false;
    /// A moved touch already produced its missing touch-down.
    bool startClick = false;
    /// The held press was seen going down, and whether it went down on the UI.
    bool pressSeen_ = false;
    bool pressOnUi_ = false;
    engine::Ref<engine::Camera> ortho;
    engine::Vector3 diff;
    /// The lagging anchor point in world space.
    engine::Vector3 firstPos;
    /// The finger's point in world space.
    engine::Vector3 mousePos;
    engine::Vector3 spinePos;
    bool moving = false;
    /// Reversed steering (inside a reverse area).
    bool IsReserveInputActive = false;
    float defaultSpeed = 0;
    bool _isFeverMode = false;
    /// Set when the story area takes the character over.
    IdleStory::IStoryArea* _idleAreaController = nullptr;

    engine::Rigidbody* Rigidbody();
    bool Moving() const { return moving; }
    float ForwardSpeed() const { return forwardSpeed; }
    void SetForwardSpeed(float v) { forwardSpeed = v; }
    bool CanMove() const { return canMove_; }
    void SetCanMove(bool v) { canMove_ = v; }
    bool CanSteer() const { return canSteer_; }
    void SetCanSteer(bool v) { canSteer_ = v; }

    /// Run start; called by the hub's Init.
    void Initialize();

    // The walked character of the idle story area. While the area runs the run's frame step is off.
    void Initialize(IdleStory::IStoryArea* controller) override;
    /// Walks along the direction (y ignored) at the forward speed, facing it.
    void Walk(engine::Vector3 direction) override;
    void Stop() override;
    /// Runs the story point's interaction by its kind; its completion moves the story on.
    void Interact(IdleStory::IStoryPoint* interactable) override;
    engine::SceneObject* GetGameObject() override;
    /// Fever speed on or off.
    void FeverMode(bool on);
    /// Restores the special skin's hair rest pose (fever start).
    void SetFeverWalkHair();
    /// Revive: movement on, the given constraints, velocity zero, waits for a new tap.
    void PlayerGivenSecondChance(engine::RigidbodyConstraints constraints);
    void MouseDown(engine::Vector2 screenPosition);
    void MouseHold(engine::Vector2 screenPosition);
    void MouseUp();
    void SetWalkHair(engine::Collider* other = nullptr);
    void SetCharacterHairIdle();
    void ClearHairBones();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// The character walks the story area (started with it) instead of running a level.
    bool IsIdleAreaRunning() const;

private:
    void OnGameStatusInGame();
    void OnTouchedReverseArea(engine::Collider* other);
    void OnHairStyleChanged();
    engine::Vector3 ScreenToWorld(engine::Vector2 screen) const;
    bool IsSpecialSkin() const;
    /// The hair set the player on this object wears, or none.
    HairBaseController* HairSet() const;
};

} // namespace StudioZorvik
