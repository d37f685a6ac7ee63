#pragma once
// Whether the level editor (developer tools) is open, as the track and the player read it: while it is,
// every piece is built unpooled and shows its editing colliders. The editor tells it where it stands as it
// wakes and goes, so the runner never names the tools above it.

#include "engine/core/SceneObject.h"

namespace StudioZorvik {

struct EditorMode {
    EditorMode() = delete;

    /// The level editor's object while an editor lives (set by the editor itself), else null.
    static inline engine::SceneObject* editorObject = nullptr;

    /// An editor lives and its object is active.
    static bool IsActive() { return editorObject != nullptr && editorObject->ActiveInHierarchy(); }
};

} // namespace StudioZorvik
