#pragma once
// The scene's canvas root. ResetUI ends every level build: it closes the level-end screens
// (UIEvents::OnResetUI) and returns the screens to the menu.

#include "game/framework/Singleton.h"

namespace StudioZorvik {

class CanvasManager : public ::Singleton<CanvasManager> {
public:
    /// Assigns the MainPanel status (its events are raised).
    void ResetUI();
};

} // namespace StudioZorvik
