#pragma once
// TrackLinks: what the track objects need from parts of the game that are wired in by their own owners:
// the builder's button binding, the level funnel's rotation pivot and road colliders, and the faders
// and fever renderers of the runner. An empty hook is skipped. Install() also fills the runner's and
// the fever controller's hooks that the track objects answer.

#include "game/runner/level/CapturedData.h"

#include "engine/core/Math.h"

#include <functional>

namespace engine {
class Renderer;
class SceneObject;
} // namespace engine

namespace StudioZorvik {

class ActivaterButton;
class MotionObjectBase;

struct TrackLinks {
    TrackLinks() = delete;

    /// The builder binds a motion object to the button of its block (one button per id).
    static inline std::function<void(const ButtonActivatorData&, MotionObjectBase*)>
        SetMotionObjectsButtonData;
    /// The editor removed the last binding of this button: the builder forgets it (it is destroyed).
    static inline std::function<void(ActivaterButton*)> RemoveButton;
    /// The level's rotation pivot and invisible road colliders, as the level initializer stored them.
    static inline std::function<engine::SceneObject*()> LevelRotationPivot;
    static inline std::function<engine::SceneObject*()> RoadColliders;
    /// The object the level's pieces are built under; the level manager's when unset.
    static inline std::function<engine::SceneObject*()> LevelParent;
    /// Restores the faded look of the fader on that object and re-arms it.
    static inline std::function<void(engine::SceneObject* faderObject)> ResetFade;
    /// The ice look of one part (adding the part's fever renderer where missing); off restores it.
    static inline std::function<void(engine::Renderer*, bool on)> FeverMode;
    /// Throws one part away from the character at that position.
    static inline std::function<void(engine::Renderer*, engine::Vector3 characterPosition)> Tossing;

    /// Fills the runner's hooks for floor buttons, swings and track props, the obstacles' fader reset
    /// and the fever controller's obstacle and cutter switches.
    static void Install();
    /// Empties the hooks above.
    static void Reset();
};

} // namespace StudioZorvik
