#pragma once
// What kind of story point an interactable is; the story character runs a different interaction
// for each.

#include "game/framework/EnumNames.h"

namespace StudioZorvik::IdleStory {

ZORVIK_ENUM(InteractableType, int, Building = 1, Character = 2);

} // namespace StudioZorvik::IdleStory
