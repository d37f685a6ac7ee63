#pragma once
// The idle story area's controller: entered with a story character, left with OnIdleAreaFinished.
// The area's buildings, interactions and cameras grow here with the story.

#include "game/framework/ZorvikAction.h"

#include "engine/core/Component.h"

namespace StudioZorvik::IdleStory {

class IStoryCharacter;

enum class IdleCameraState { Normal, CloseUp, Choice };

class IdleAreaController : public engine::Component {
public:
    /// False on entering the idle area, true on leaving: the run camera is switched off meanwhile.
    static inline ZorvikAction<bool> OnGameCameraActivate;
    /// Raised after leaving the idle area.
    static inline ZorvikAction<> OnIdleAreaFinished;
    /// The character that enters the story area.
    static inline ZorvikAction<IStoryCharacter*> OnIdleLevelEndStart;

    /// True while the story area runs.
    bool IsIdleAreaStarted = false;

    void Initialize() { initialized_ = true; }
    bool IsInitialized() const { return initialized_; }

    void IdleAreaStart(IStoryCharacter* character);
    void IdleAreaFinish();
    void NextInteraction(int currentId, int nextId);

    void SetCameraNormalState() { cameraState_ = IdleCameraState::Normal; }
    void SetCameraCloseUpState() { cameraState_ = IdleCameraState::CloseUp; }
    void SetCameraChoiceState() { cameraState_ = IdleCameraState::Choice; }
    IdleCameraState CameraState() const { return cameraState_; }
    IStoryCharacter* Character() const { return character_; }
    int LastInteraction() const { return lastInteraction_; }

private:
    bool initialized_ = false;
    IdleCameraState cameraState_ = IdleCameraState::Normal;
    IStoryCharacter* character_ = nullptr;
    int lastInteraction_ = -1;
};

} // namespace StudioZorvik::IdleStory
