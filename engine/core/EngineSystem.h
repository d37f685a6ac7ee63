#pragma once
// A subsystem plugged into the engine's frame loop (physics, tweens, routines, the preference store,
// the UI event system, audio, the web client, the window backend). Core knows none of them: each one
// overrides the hooks it needs. Systems run in ascending Order(); equal orders keep the order in which
// they were added.

namespace engine {

class Engine;
class SceneObject;
class Component;
class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    virtual int Order() const { return 0; }
    /// Called once when the system is added to an engine.
    virtual void OnAdded() {}

    /// First thing in a frame, with the unscaled delta (input is read here).
    virtual void OnBeginFrame(float /*unscaledDeltaTime*/) {}
    /// Each fixed step, before the components' FixedUpdate (the physics step).
    virtual void OnFixedStep(float /*fixedDeltaTime*/) {}
    /// Each fixed step, after the components' FixedUpdate (contact callbacks, then routines waiting
    /// for the physics step).
    virtual void OnAfterFixedStep() {}
    /// After the components' Update (routines, delayed calls, then tweens, by Order()).
    virtual void OnUpdate(float /*deltaTime*/) {}
    /// After the components' LateUpdate.
    virtual void OnLateUpdate(float /*deltaTime*/) {}
    /// End of the frame, before requested destroys (end-of-frame routines, then the store commit).
    virtual void OnEndOfFrame() {}
    /// Very last in a frame, after destroys (drawing, when a backend is attached).
    virtual void OnRender() {}

    /// A scene object became active or inactive in the hierarchy (after its components' OnEnable /
    /// OnDisable ran).
    virtual void OnObjectActiveChanged(SceneObject* /*object*/) {}
    /// A component is being destroyed (after its OnDestroy); the pointer is valid during the call only.
    virtual void OnComponentDestroyed(Component* /*component*/) {}
    /// A scene object is being destroyed (after its components were reported).
    virtual void OnObjectDestroyed(SceneObject* /*object*/) {}
    /// A scene finished loading (its builder ran).
    virtual void OnSceneLoaded(Scene& /*scene*/) {}

    Engine* GetEngine() const { return engine_; }

private:
    friend class Engine;
    Engine* engine_ = nullptr;
};

} // namespace engine
