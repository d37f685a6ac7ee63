#pragma once
// What the developer tools have switched on, as the track and the player read it: the level editor open
// (every piece is built unpooled and shows its editing colliders) and creative mode (the plain look for
// filming, without the UI camera). The tools tell it where they stand as they wake and go, so the runner
// never names the tools above it.

#include "engine/core/SceneObject.h"

namespace StudioZorvik {

struct EditorMode {
    EditorMode() = delete;

    /// The level editor's object while an editor lives (set by the editor itself), else null.
    static inline engine::SceneObject* editorObject = nullptr;

    /// An editor lives and its object is active.
    static bool IsActive() { return editorObject != nullptr && editorObject->ActiveInHierarchy(); }

    /// Creative mode's switch while its component lives (set by it), else null.
    static inline const bool* creativeModeSwitch = nullptr;

    /// Creative mode lives and is on.
    static bool CreativeModeOn() { return creativeModeSwitch != nullptr && *creativeModeSwitch; }
};

} // namespace StudioZorvik
