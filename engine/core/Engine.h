#pragma once
// Engine: owns all engine state (objects, scenes, clock, random generators, layer names, systems). It
// becomes the current engine for its lifetime; nested engines restore the previous one when they end.
//
// One frame, Step(dt):
//   systems OnBeginFrame (input) -> a pending asynchronous scene load advances
//   -> Start for new components
//   -> each fixed step due (accumulator of scaled time, FixedDeltaTime() = 0.02):
//        systems OnFixedStep (physics), FixedUpdate, systems OnAfterFixedStep (contacts, routines)
//   -> Start for components created during the fixed steps
//   -> Update -> systems OnUpdate (routines, delayed calls, tweens) -> LateUpdate -> systems OnLateUpdate
//   -> systems OnEndOfFrame (end-of-frame routines, store commit) -> a scene load requested this frame
//   -> requested and due delayed destroys -> systems OnRender -> frame count + 1

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;
class SceneObject;
class Component;
class Scene;
class AsyncOperation;
enum class LoadSceneMode;

/// Components registered for one phase, in registration order. Removal leaves a hole that is closed
/// after the phase, so destroying from inside a callback never invalidates the walk.
struct PhaseList {
    explicit PhaseList(int Component::*slot) : slot(slot) {}
    std::vector<Component*> items;
    int Component::*slot;
    bool holes = false;
    void Add(Component* c);
    void Remove(Component* c);
    void Compact();
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The innermost living engine, or null.
    static Engine* Current();

    /// Adds a system (the engine owns it) and calls its OnAdded. Returns it.
    EngineSystem* AddSystem(std::unique_ptr<EngineSystem> system);
    /// The first system of type T, or null.
    template <class T> T* GetSystem() const;
    /// The system of type T, created and added on first use.
    template <class T> T* System();

    /// One frame with the given delta in seconds (headless, deterministic).
    void Step(float deltaTime);
    /// Steps with real elapsed time until keepRunning returns false. A frame's delta is capped at
    /// maxDeltaTime so a stall does not run a burst of fixed steps.
    void RunRealtime(const std::function<bool()>& keepRunning, float maxDeltaTime = 0.25f);
    /// True while Step runs.
    bool InFrame() const { return inFrame_; }

    FrameClock& Clock() { return clock_; }
    const FrameClock& Clock() const { return clock_; }
    Rng& Random() { return random_; }
    Rng& IdGenerator() { return idRandom_; }

    /// Living scene objects, all scenes and templates included.
    int ObjectCount() const { return static_cast<int>(objects_.size()); }
    /// The last instance id handed out: it moves whenever an object or component is made, so a caller
    /// holding what a search found can tell that nothing new has appeared since.
    int LastInstanceId() const { return lastInstanceId_; }
    /// Components registered for Update (holes included until the next compaction); for tests and the
    /// debug console.
    int UpdateListSize() const { return static_cast<int>(updates_.items.size()); }

private:
    friend class Object;
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend struct LayerMask;

    template <class F> void ForSystems(F&& f);
    void SortSystems();
    void RunStarts();
    template <class Hook> void RunPhase(PhaseList& list, Hook hook);
    void FixedStep();
    void EndOfFrameDestroys();
    void FlushGraveyard();
    int NextInstanceId() { return ++lastInstanceId_; }

    // Lifecycle helpers used by objects and components.
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void QueueStart(Component* c);
    void NotifyActiveChanged(SceneObject* object);
    void NotifyComponentDestroyed(Component* c);
    void NotifyObjectDestroyed(SceneObject* object);
    void RequestDestroy(Object* object, float delay);
    void DestroyNow(Object* object);
    void DestroyTree(SceneObject* root);
    void DestroyComponent(Component* c);
    /// Marks an object gone: weak handles read null from here on.
    void Retire(Object* object);

    // Scenes.
    Scene& NewScene(const std::string& name);
    Scene& CreationScene();
    void UnloadScene(Scene& scene);
    bool PerformLoad(const std::string& name, LoadSceneMode mode);
    void AdvanceAsyncLoads();

    Engine* previous_ = nullptr;
    FrameClock clock_;
    Rng random_;
    Rng idRandom_;
    bool inFrame_ = false;
    bool realtimeDriven_ = false;
    int systemWalks_ = 0;
    int building_ = 0; // > 0 while Instantiate copies a tree: lifecycle waits until it is complete
    bool systemsDirty_ = false;
    int lastInstanceId_ = 0;
    int lastSceneHandle_ = 0;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> orderedSystems_;
    /// GetSystem<T>'s answers by a slot per type, forgotten whenever a system is added or goes.
    struct SystemSlot {
        void* system = nullptr;
        bool known = false;
    };
    mutable std::vector<SystemSlot> systemSlots_;
    static int NextSystemSlot();

    std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<Object>> graveyard_;

    PhaseList updates_;
    PhaseList fixedUpdates_;
    PhaseList lateUpdates_;
    PhaseList starts_;

    std::vector<std::shared_ptr<detail::Liveness>> pendingDestroys_;
    struct TimedDestroy {
        double due;
        std::shared_ptr<detail::Liveness> target;
    };
    std::vector<TimedDestroy> timedDestroys_;

    std::vector<std::unique_ptr<Scene>> scenes_;     // loaded, in load order
    std::vector<std::unique_ptr<Scene>> deadScenes_; // unloaded this frame; released with the objects
    std::unique_ptr<Scene> dontDestroyScene_;
    std::unique_ptr<Scene> templateScene_;
    Scene* activeScene_ = nullptr;
    Scene* creationScene_ = nullptr; // set while a builder runs
    std::map<std::string, std::function<void(Scene&)>> builders_;
    std::vector<std::unique_ptr<AsyncOperation>> asyncOps_;
    AsyncOperation* runningAsync_ = nullptr;
    std::vector<std::pair<std::string, LoadSceneMode>> deferredLoads_;

    std::array<std::string, 32> layerNames_;
};

template <class T> T* Engine::GetSystem() const {
    static const int slot = NextSystemSlot();
    const auto index = static_cast<std::size_t>(slot);
    if (index < systemSlots_.size() && systemSlots_[index].known)
        return static_cast<T*>(systemSlots_[index].system);
    T* found = nullptr;
    for (const auto& s : systems_) {
        if (auto* t = dynamic_cast<T*>(s.get())) {
            found = t;
            break;
        }
    }
    if (index >= systemSlots_.size()) systemSlots_.resize(index + 1);
    systemSlots_[index] = {found, true};
    return found;
}

template <class T> T* Engine::System() {
    if (T* existing = GetSystem<T>()) return existing;
    auto created = std::make_unique<T>();
    T* raw = created.get();
    AddSystem(std::move(created));
    return raw;
}

} // namespace engine
