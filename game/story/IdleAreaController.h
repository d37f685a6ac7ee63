#pragma once
// The idle story area's controller: entered with a story character, left with OnIdleAreaFinished.
// It enables the one story point the story waits for and moves the story on when a point's
// interaction completes or a dialog ends.

#include "game/framework/ZorvikAction.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Joystick;
class SceneObject;
} // namespace engine

namespace StudioZorvik::IdleStory {

class IStoryCharacter;
class IdleAreaInteractable;

enum class IdleCameraState { Normal, CloseUp, Choice };

class IdleAreaController : public engine::Component {
public:
    /// False on entering the idle area, true on leaving: the run camera is switched off meanwhile.
    static inline ZorvikAction<bool> OnGameCameraActivate;
    /// Raised after leaving the idle area.
    static inline ZorvikAction<> OnIdleAreaFinished;
    /// The character that enters the story area.
    static inline ZorvikAction<IStoryCharacter*> OnIdleLevelEndStart;
    /// The story has reached its end.
    static inline ZorvikAction<> OnIdleAreaStoryFinished;

    /// The on-screen joystick that walks the story character.
    engine::Ref<engine::Joystick> _joystick;
    /// All story points of the area.
    std::vector<engine::Ref<IdleAreaInteractable>> _idleAreaInteractables;

    /// True while the story area runs.
    bool IsIdleAreaStarted = false;
    /// The character walked in the area while it runs.
    IStoryCharacter* StoryCharacter = nullptr;

    /// Once at start-up: buildings take no hair score; every story point is set up, disabled.
    void Initialize();
    bool IsInitialized() const { return initialized_; }

    /// Enters the area with the character: it is set up for walking and the story point the story
    /// waits for is enabled. A missing character still marks the area as started.
    void IdleAreaStart(IStoryCharacter* character);
    /// Leaves the area: the story character is put back where it entered.
    void IdleAreaFinish();
    /// Moves the story from one story point to the next; -2, or a building the current story does
    /// not reach, ends the story.
    void NextInteraction(int currentId, int nextId);

    /// The first story point with the id, or none.
    IdleAreaInteractable* FindInteractableById(int id) const;

    /// While the area runs the joystick walks the story character; a released joystick stops it.
    void Update() override;

    void SetCameraNormalState() { cameraState_ = IdleCameraState::Normal; }
    void SetCameraCloseUpState() { cameraState_ = IdleCameraState::CloseUp; }
    void SetCameraChoiceState() { cameraState_ = IdleCameraState::Choice; }
    IdleCameraState CameraState() const { return cameraState_; }
    int LastInteraction() const { return lastInteraction_; }

private:
    void FinishStory();

    bool initialized_ = false;
    IdleCameraState cameraState_ = IdleCameraState::Normal;
    int lastInteraction_ = -1;
    /// The story character's object: once it is gone the area no longer drives the character.
    engine::Ref<engine::SceneObject> storyObject_;
    /// The story character's pose when it entered.
    engine::Vector3 startPosition_;
    engine::Quaternion startRotation_;
};

} // namespace StudioZorvik::IdleStory
