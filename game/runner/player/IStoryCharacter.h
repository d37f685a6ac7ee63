#pragma once
// The character walked in the idle story area (the runner's movement controller is one), and what it
// knows of the area and of the story points it meets: whether the area runs, and that a point runs its
// own interaction with it. The story's controller and points implement those two.

#include "engine/core/Math.h"

#include <functional>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace StudioZorvik::IdleStory {

class IStoryCharacter;

class IStoryArea {
public:
    virtual ~IStoryArea() = default;
    /// True while the story area runs.
    virtual bool IsRunning() const = 0;
};

class IStoryPoint {
public:
    virtual ~IStoryPoint() = default;
    /// The point's interaction with the character that reached it (a building unlocks and leads the
    /// story on, a story character opens its dialog).
    virtual void InteractWith(IStoryCharacter& character) = 0;
};

/// The dialog poses the story character carries for the area's camera (the player registers them
/// when it has them): the poses' parent, the close-up pose and the choice pose; each may be unset.
struct StoryCameraPoses {
    StoryCameraPoses() = delete;
    static inline std::function<engine::Transform*()> TargetParent;
    static inline std::function<engine::Transform*()> CloseUp;
    static inline std::function<engine::Transform*()> Choice;
};

class IStoryCharacter {
public:
    virtual ~IStoryCharacter() = default;
    virtual void Initialize(IStoryArea* area) = 0;
    virtual void Walk(engine::Vector3 direction) = 0;
    virtual void Stop() = 0;
    virtual void Interact(IStoryPoint* point) = 0;
    virtual engine::SceneObject* GetGameObject() = 0;
};

} // namespace StudioZorvik::IdleStory
