#pragma once
// The idle story area's comings and goings as the rooms below the story hear them: the area's controller
// raises them (IdleAreaController::OnX are these events), the game manager and the player listen without
// naming the story's room.

#include "game/framework/ZorvikAction.h"

namespace StudioZorvik {

namespace IdleStory {
class IStoryCharacter;
}

struct StoryEvents {
    StoryEvents() = delete;

    /// False on entering the idle area, true on leaving: the run camera is switched off meanwhile.
    static inline ZorvikAction<bool> OnGameCameraActivate;
    /// Raised after leaving the idle area.
    static inline ZorvikAction<> OnIdleAreaFinished;
    /// The character that enters the story area.
    static inline ZorvikAction<IdleStory::IStoryCharacter*> OnIdleLevelEndStart;
};

} // namespace StudioZorvik
