#include "game/story/IdleAreaController.h"

#include "game/story/IdleAreaPrefManager.h"

namespace StudioZorvik::IdleStory {

void IdleAreaController::IdleAreaStart(IStoryCharacter* character) {
    character_ = character;
    IsIdleAreaStarted = true;
    if (OnGameCameraActivate.Count() > 0) OnGameCameraActivate.Invoke(false);
    if (OnIdleLevelEndStart.Count() > 0) OnIdleLevelEndStart.Invoke(character);
}

void IdleAreaController::IdleAreaFinish() {
    character_ = nullptr;
    if (OnGameCameraActivate.Count() > 0) OnGameCameraActivate.Invoke(true);
    if (OnIdleAreaFinished.Count() > 0) OnIdleAreaFinished.Invoke();
}

void IdleAreaController::NextInteraction(int currentId, int nextId) {
    lastInteraction_ = currentId;
    IdleAreaPrefManager::SetNextInteractionId(nextId);
}

} // namespace StudioZorvik::IdleStory
