/*
 * Drives frames, scene loads and destruction for one engine. Step sets the clock, then runs system
 * hooks, queued Starts, fixed steps, Update and LateUpdate, deferred loads and destroys in a fixed
 * order. Components sit in PhaseLists and remember their own index there, so they can leave in the
 * middle of a walk. Destroying clears an object's liveness token at once but keeps its memory in
 * graveyard_ until FlushGraveyard, so a hook still running on it has valid memory. Step and the
 * destructor make their engine the current one while they run.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace engine {

namespace {
Engine* g_current = nullptr;
}

// slot points to the index field this list uses inside the component; -1 there means not listed,
// so adding twice does nothing and removal needs no search.
void PhaseList::Add(Component* c) {
    if (c->*slot >= 0) return;
    c->*slot = static_cast<int>(items.size());
    items.push_back(c);
}

void PhaseList::Remove(Component* c) {
    int s = c->*slot;
    if (s < 0) return;
    // Leaving a hole keeps the other indices valid for a walk in progress; Compact closes it
    // afterwards.
    items[static_cast<size_t>(s)] = nullptr;
    c->*slot = -1;
    holes = true;
}

// Keeps the order: [A, null, C] becomes [A, C] and C's index drops from 2 to 1. Entries move, so
// it must not run during a walk of the same list.
void PhaseList::Compact() {
    if (!holes) return;
    size_t w = 0;
    for (size_t r = 0; r < items.size(); ++r) {
        if (Component* c = items[r]) {
            c->*slot = static_cast<int>(w);
            items[w++] = c;
        }
    }
    items.resize(w);
    holes = false;
}

Engine::Engine()
    : updates_(&Component::updateSlot_), fixedUpdates_(&Component::fixedSlot_),
      lateUpdates_(&Component::lateSlot_), starts_(&Component::startSlot_) {
    previous_ = g_current;
    g_current = this;
    random_.InitState(0);
    std::random_device device;
    idRandom_.InitState(static_cast<int>(device()));
    layerNames_[0] = "Default";
    layerNames_[1] = "TransparentFX";
    layerNames_[2] = "Ignore Raycast";
    layerNames_[4] = "Water";
    layerNames_[5] = "UI";
    activeScene_ = &NewScene("Untitled");
    // These two scenes stay out of scenes_, so a Single load, which unloads what scenes_ holds,
    // leaves their objects alone.
    dontDestroyScene_ = std::make_unique<Scene>("DontDestroyOnLoad", ++lastSceneHandle_);
    templateScene_ = std::make_unique<Scene>("Templates", ++lastSceneHandle_);
    templateScene_->holdsTemplates_ = true;
}

Engine::~Engine() {
    Engine* outer = g_current;
    g_current = this;
    // Objects first (their OnDestroy may still talk to systems), then the systems.
    auto destroyRoots = [this](Scene& scene) {
        // A copy, because DestroyTree unlinks each root while this loop runs.
        std::vector<Transform*> roots = scene.roots_;
        for (Transform* t : roots)
            DestroyNow(t->GetSceneObject());
    };
    // An OnDestroy may create objects; a few rounds catch those too.
    for (int round = 0; round < 8 && !objects_.empty(); ++round) {
        for (size_t i = 0; i < scenes_.size(); ++i)
            destroyRoots(*scenes_[i]);
        destroyRoots(*dontDestroyScene_);
        destroyRoots(*templateScene_);
    }
    // Objects are freed before the systems, so component destructors can still reach them.
    FlushGraveyard();
    objects_.clear();
    orderedSystems_.clear();
    // Systems go in the reverse of the order they were added, so a later one can still use an
    // earlier one in its destructor.
    while (!systems_.empty()) {
        systemSlots_.clear(); // a system's destructor may still look another up
        systems_.pop_back();
    }
    systemSlots_.clear();
    // Another engine that was current when this destructor began stays current; if it was this
    // one, the engine before it returns.
    g_current = outer == this ? previous_ : outer;
}

int Engine::NextSystemSlot() {
    static int next = 0;
    return next++;
}

Engine* Engine::Current() {
    return g_current;
}

EngineSystem* Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    if (!system) return nullptr;
    EngineSystem* raw = system.get();
    raw->engine_ = this;
    systems_.push_back(std::move(system));
    systemSlots_.clear(); // a look-up that found nothing may find this one now
    // Sorting would move entries under a running walk, so it waits for the outermost walk to end;
    // until then the new system gets OnAdded but no walked hooks.
    if (systemWalks_ == 0) {
        SortSystems();
    } else {
        systemsDirty_ = true;
    }
    raw->OnAdded();
    return raw;
}

void Engine::SortSystems() {
    orderedSystems_.clear();
    for (auto& s : systems_)
        orderedSystems_.push_back(s.get());
    std::stable_sort(orderedSystems_.begin(), orderedSystems_.end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
    systemsDirty_ = false;
}

template <class F> void Engine::ForSystems(F&& f) {
    ++systemWalks_;
    for (size_t i = 0; i < orderedSystems_.size(); ++i)
        f(orderedSystems_[i]);
    if (--systemWalks_ == 0 && systemsDirty_) SortSystems();
}

// Runs one hook over a list. The flags are tested right before each call, so a component disabled
// or destroyed earlier in the phase is skipped.
template <class Hook> void Engine::RunPhase(PhaseList& list, Hook hook) {
    // Components added during the phase wait for the next frame (and their Start).
    const size_t count = list.items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list.items[i];
        if (c && c->started_ && c->enableCalled_) hook(c);
    }
    list.Compact();
}

void Engine::RunStarts() {
    // Components queued while this runs (added from a Start) get their Start in the same pass.
    for (size_t i = 0; i < starts_.items.size(); ++i) {
        Component* c = starts_.items[i];
        if (!c) continue;
        // Removed even when Start won't run now: with its index still set, a later PhaseList::Add
        // would ignore it.
        starts_.Remove(c);
        // A component disabled before its Start is queued again by its next OnEnable.
        if (c->started_ || !c->enableCalled_) continue;
        // Set before the call, so a component that switches itself off and on inside Start is not
        // queued again.
        c->started_ = true;
        c->Start();
    }
    starts_.Compact();
}

void Engine::FixedStep() {
    clock_.inFixedStep = true;
    const float dt = clock_.fixedDeltaTime;
    ForSystems([dt](EngineSystem* s) { s->OnFixedStep(dt); });
    RunPhase(fixedUpdates_, [](Component* c) { c->FixedUpdate(); });
    ForSystems([](EngineSystem* s) { s->OnAfterFixedStep(); });
    clock_.inFixedStep = false;
}

void Engine::Step(float deltaTime) {
    // A nested frame would walk and compact the lists the outer frame is still walking.
    if (inFrame_) {
        Log::Error("Engine::Step called from inside a frame; ignored");
        return;
    }
    if (!std::isfinite(deltaTime) || deltaTime < 0.0f) {
        Log::Warningf("Engine::Step: bad delta time {}; using 0", deltaTime);
        deltaTime = 0.0f;
    }
    Engine* outer = g_current;
    g_current = this;
    inFrame_ = true;

    clock_.unscaledDeltaTime = deltaTime;
    // With timeScale 0.5 a delta of 0.02 adds 0.01 to time and 0.02 to unscaledTime.
    clock_.deltaTime = deltaTime * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    clock_.unscaledTime += deltaTime;
    if (!realtimeDriven_) clock_.realtime += deltaTime;

    ForSystems([deltaTime](EngineSystem* s) { s->OnBeginFrame(deltaTime); });
    // Before RunStarts, so components of a scene built here can get their Start in this same
    // frame.
    AdvanceAsyncLoads();
    RunStarts();

    if (clock_.fixedDeltaTime > 0.0f) {
        // Whole fixed steps are taken and the rest carries over: with a step of 0.02 and a scaled
        // delta of 0.05, two steps run and 0.01 stays for the next frame.
        clock_.accumulator += clock_.deltaTime;
        const double step = clock_.fixedDeltaTime;
        // A small tolerance so that a delta equal to the fixed step always yields one step.
        while (clock_.accumulator + step * 1e-6 >= step) {
            clock_.accumulator -= step;
            clock_.fixedTime += step;
            FixedStep();
        }
        if (clock_.accumulator < 0) clock_.accumulator = 0;
        // Gives components added during the fixed steps their Start before Update.
        RunStarts();
    }

    RunPhase(updates_, [](Component* c) { c->Update(); });
    const float dt = clock_.deltaTime;
    ForSystems([dt](EngineSystem* s) { s->OnUpdate(dt); });
    RunPhase(lateUpdates_, [](Component* c) { c->LateUpdate(); });
    ForSystems([dt](EngineSystem* s) { s->OnLateUpdate(dt); });
    ForSystems([](EngineSystem* s) { s->OnEndOfFrame(); });

    while (!deferredLoads_.empty()) {
        auto loads = std::move(deferredLoads_);
        deferredLoads_.clear();
        for (auto& [name, mode] : loads)
            PerformLoad(name, mode);
    }
    EndOfFrameDestroys();
    ForSystems([](EngineSystem* s) { s->OnRender(); });

    ++clock_.frameCount;
    inFrame_ = false;
    FlushGraveyard();
    g_current = outer;
}

void Engine::RunRealtime(const std::function<bool()>& keepRunning, float maxDeltaTime) {
    using clock = std::chrono::steady_clock;
    realtimeDriven_ = true;
    const auto start = clock::now();
    const double realtimeAtStart = clock_.realtime;
    auto last = start;
    while (keepRunning()) {
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // Measured from the start, not summed from the capped deltas: after a 2 second stall with
        // maxDeltaTime 0.1, realtime moves by 2 while Step gets 0.1.
        clock_.realtime = realtimeAtStart + std::chrono::duration<double>(now - start).count();
        Step(std::min(dt, maxDeltaTime));
    }
    realtimeDriven_ = false;
}

void Engine::EndOfFrameDestroys() {
    for (size_t i = 0; i < timedDestroys_.size();) {
        TimedDestroy& t = timedDestroys_[i];
        if (!t.target->object) {
            timedDestroys_.erase(timedDestroys_.begin() + static_cast<long>(i));
        } else if (t.due <= clock_.time + 1e-9) {
            // Read before the erase, which invalidates t. RequestDestroy with no delay puts the
            // object in pendingDestroys_, so it goes in the loop below.
            Object* o = t.target->object;
            timedDestroys_.erase(timedDestroys_.begin() + static_cast<long>(i));
            RequestDestroy(o, 0.0f);
        } else {
            ++i;
        }
    }
    // An OnDestroy may request more destroys; those are done in this frame too.
    for (int round = 0; round < 16 && !pendingDestroys_.empty(); ++round) {
        // At most 16 batches run; what is still requested then waits for the next frame, so a
        // chain of requests cannot hang this one.
        auto batch = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (auto& token : batch) {
            if (token->object) DestroyNow(token->object);
        }
    }
}

void Engine::FlushGraveyard() {
    // Releasing an object may not destroy further objects, so one pass is enough; keep it robust anyway.
    while (!graveyard_.empty()) {
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
    deadScenes_.clear();
}

void Engine::RegisterComponent(Component* c) {
    if (c->hasUpdate_) updates_.Add(c);
    if (c->hasFixedUpdate_) fixedUpdates_.Add(c);
    if (c->hasLateUpdate_) lateUpdates_.Add(c);
}

void Engine::UnregisterComponent(Component* c) {
    updates_.Remove(c);
    fixedUpdates_.Remove(c);
    lateUpdates_.Remove(c);
    starts_.Remove(c);
}

void Engine::QueueStart(Component* c) {
    if (!c->started_) starts_.Add(c);
}

void Engine::NotifyActiveChanged(SceneObject* object) {
    ForSystems([object](EngineSystem* s) { s->OnObjectActiveChanged(object); });
}

void Engine::NotifyComponentDestroyed(Component* c) {
    ForSystems([c](EngineSystem* s) { s->OnComponentDestroyed(c); });
}

void Engine::NotifyObjectDestroyed(SceneObject* object) {
    ForSystems([object](EngineSystem* s) { s->OnObjectDestroyed(object); });
}

void Engine::RequestDestroy(Object* object, float delay) {
    if (!object || object->destroyed_ || object->destroying_) return;
    if (delay > 0.0f) {
        // Due in scaled game time, so a time scale of 0 holds it back. The token reads null if the
        // object dies earlier, and the entry is then dropped.
        timedDestroys_.push_back({clock_.time + delay, object->LivenessToken()});
        return;
    }
    if (object->destroyRequested_) return;
    object->destroyRequested_ = true;
    pendingDestroys_.push_back(object->LivenessToken());
}

void Engine::DestroyNow(Object* object) {
    if (!object || object->destroyed_ || object->destroying_) return;
    if (auto* so = dynamic_cast<SceneObject*>(object)) {
        DestroyTree(so);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponent(c);
    }
}

void Engine::Retire(Object* object) {
    object->destroying_ = true;
    object->destroyed_ = true;
    // Holders of the token see null from here on, while the memory lives on in graveyard_.
    if (object->life_) object->life_->object = nullptr;
}

void Engine::DestroyComponent(Component* c) {
    SceneObject* owner = c->object_;
    if (owner && c == owner->transform_) {
        Log::Errorf("Cannot destroy the Transform of '{}'; destroy the object instead", owner->Name());
        return;
    }
    if (owner && owner->destroying_) return; // goes with its object
    c->destroying_ = true;
    c->CallDisable();
    if (c->awoken_) c->OnDestroy();
    SceneObject::MarkStateChanged(); // a component gone from its object, as one added
    NotifyComponentDestroyed(c);
    UnregisterComponent(c);
    Retire(c);
    if (!owner) return;
    auto& list = owner->components_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == c) {
            // Moved, not freed, since one of the component's own hooks may still be on the call
            // stack.
            graveyard_.push_back(std::move(list[i]));
            list.erase(list.begin() + static_cast<long>(i));
            break;
        }
    }
}

namespace {
void CollectTree(SceneObject* object, std::vector<SceneObject*>& out) {
    out.push_back(object);
    Transform* t = object->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i)
        CollectTree(t->GetChild(i)->GetSceneObject(), out);
}
} // namespace

void Engine::DestroyTree(SceneObject* root) {
    std::vector<SceneObject*> tree;
    CollectTree(root, tree);
    // Marking the whole tree first means that destroy requests for its objects or components from
    // the hooks below have no effect.
    for (SceneObject* o : tree)
        o->destroying_ = true;

    // Disable everything first (parents before children), then destroy.
    for (SceneObject* o : tree) {
        for (size_t i = 0; i < o->components_.size(); ++i)
            o->components_[i]->CallDisable();
        o->activeInHierarchy_ = false;
    }
    for (SceneObject* o : tree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->destroying_ = true;
            if (c->awoken_) c->OnDestroy();
            NotifyComponentDestroyed(c);
            UnregisterComponent(c);
            Retire(c);
        }
    }
    for (SceneObject* o : tree)
        NotifyObjectDestroyed(o);

    root->transform_->Unlink();
    for (SceneObject* o : tree) {
        Retire(o);
        auto it = objects_.find(o);
        if (it != objects_.end()) {
            graveyard_.push_back(std::move(it->second));
            objects_.erase(it);
        }
    }
}

Scene& Engine::NewScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(name, ++lastSceneHandle_));
    return *scenes_.back();
}

Scene& Engine::CreationScene() {
    return creationScene_ ? *creationScene_ : *activeScene_;
}

void Engine::UnloadScene(Scene& scene) {
    std::vector<Transform*> roots = scene.roots_;
    for (Transform* t : roots)
        DestroyNow(t->GetSceneObject());
    scene.loaded_ = false;
    for (size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].get() == &scene) {
            // The Scene outlives the unload until FlushGraveyard, so references held during this
            // frame stay valid.
            deadScenes_.push_back(std::move(scenes_[i]));
            scenes_.erase(scenes_.begin() + static_cast<long>(i));
            break;
        }
    }
}

bool Engine::PerformLoad(const std::string& name, LoadSceneMode mode) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Errorf("Scene '{}' couldn't be loaded: no scene of that name is registered", name);
        return false;
    }
    auto builder = it->second; // the builder may register scenes itself
    // Listed before NewScene adds the new one, so a Single load doesn't unload the scene it is
    // building.
    std::vector<Scene*> old;
    for (auto& s : scenes_)
        old.push_back(s.get());
    Scene& scene = NewScene(name);
    Scene* outerCreation = creationScene_;
    creationScene_ = &scene;
    if (mode == LoadSceneMode::Single) {
        // Switched before the old scenes go, so activeScene_ does not point at an unloaded one;
        // creationScene_ is set by now too, so CreationScene() gives their OnDestroy hooks the new
        // scene.
        activeScene_ = &scene;
        for (Scene* s : old)
            UnloadScene(*s);
    }
    builder(scene);
    // Restored rather than cleared, so a load inside another builder hands creation back to the
    // outer scene.
    creationScene_ = outerCreation;
    ForSystems([&scene](EngineSystem* s) { s->OnSceneLoaded(scene); });
    return true;
}

void Engine::AdvanceAsyncLoads() {
    for (auto& op : asyncOps_) {
        if (op->done_) continue;
        // One load at a time, in request order: 0.3, 0.6, 0.9 over three frames, then the scene is built.
        if (op->framesLoading_ < 3) {
            ++op->framesLoading_;
            op->progress_ = 0.3f * static_cast<float>(op->framesLoading_);
            return;
        }
        // A finished load that may not activate yet also holds up the ones queued behind it.
        if (!op->allowSceneActivation_) return;
        op->succeeded_ = PerformLoad(op->sceneName_, op->mode_);
        op->Finish();
        return;
    }
}

} // namespace engine
