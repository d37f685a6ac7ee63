/*
 * Registers scene builders by name and starts loads of them. The builders, queued loads, loaded
 * scenes and active scene live in the current engine, so the static calls fetch it first. A
 * synchronous load runs at once or is queued while a frame is in progress; an asynchronous one is
 * handed to the engine as an operation, which gathers callbacks until Finish runs them.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (done_) {
        callback(*this);
    } else {
        callbacks_.push_back(std::move(callback));
    }
}

void AsyncOperation::Finish() {
    done_ = true;
    // A failed operation keeps the progress it had, so done does not imply 1.
    if (succeeded_) progress_ = 1.0f;
    // The list is moved out before the loop, so a callback may call OnCompleted without disturbing
    // it; done_ is already true, so the new callback runs at once.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : callbacks)
        cb(*this);
}

namespace {
Engine* Require(const char* what) {
    Engine* e = Engine::Current();
    if (!e) Log::Errorf("SceneManager::{} called without an engine", what);
    return e;
}
} // namespace

void SceneManager::Register(std::string name, Builder builder) {
    Engine* e = Require("Register");
    if (!e) return;
    if (!builder) {
        Log::Errorf("SceneManager::Register('{}'): empty builder ignored", name);
        return;
    }
    e->builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
    Engine* e = Engine::Current();
    return e && e->builders_.count(name) != 0;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Engine* e = Require("LoadScene");
    if (!e) return false;
    if (!IsRegistered(name)) {
        Log::Errorf("Scene '{}' couldn't be loaded: no scene of that name is registered", name);
        return false;
    }
    if (e->InFrame()) {
        // True here means only that the load is queued; the builder has not run yet.
        e->deferredLoads_.emplace_back(name, mode);
        return true;
    }
    return e->PerformLoad(name, mode);
}

AsyncOperation* SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    Engine* e = Require("LoadSceneAsync");
    static AsyncOperation failedWithoutEngine;
    if (!e) return &failedWithoutEngine;
    auto op = std::make_unique<AsyncOperation>();
    op->sceneName_ = name;
    op->mode_ = mode;
    AsyncOperation* raw = op.get();
    e->asyncOps_.push_back(std::move(op));
    if (!IsRegistered(name)) {
        Log::Errorf("Scene '{}' couldn't be loaded: no scene of that name is registered", name);
        raw->succeeded_ = false;
        // Finishing before the caller gets the pointer means a later OnCompleted fires
        // immediately, with Succeeded reading false.
        raw->Finish();
    }
    return raw;
}

Scene& SceneManager::GetActiveScene() {
    Engine* e = Require("GetActiveScene");
    if (!e) {
        static Scene none("", 0);
        return none;
    }
    return *e->activeScene_;
}

void SceneManager::SetActiveScene(Scene& scene) {
    Engine* e = Require("SetActiveScene");
    if (!e) return;
    // Scenes are matched by address, not by name; one that is not in the list leaves the active
    // scene unchanged.
    for (auto& s : e->scenes_) {
        if (s.get() == &scene) {
            e->activeScene_ = &scene;
            return;
        }
    }
    Log::Errorf("SceneManager::SetActiveScene: scene '{}' is not loaded", scene.Name());
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> result;
    if (Engine* e = Engine::Current()) {
        for (auto& s : e->scenes_)
            result.push_back(s.get());
    }
    return result;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    if (Engine* e = Engine::Current()) {
        for (auto& s : e->scenes_) {
            // If several loaded scenes share a name, the earliest in the list wins.
            if (s->Name() == name) return s.get();
        }
    }
    return nullptr;
}

} // namespace engine
