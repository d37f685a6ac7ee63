#pragma once
// Scenes by name. A scene is made by a registered builder function that creates its objects. Loading a
// scene (mode Single) destroys the objects of the loaded scenes except those marked DontDestroyOnLoad;
// Additive keeps them and leaves the active scene as it is.
// LoadScene called during a frame takes effect at the end of that frame; outside a frame at once.
// LoadSceneAsync reports progress over a few frames and builds the scene at the start of a later frame.

#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    /// 0..0.9 while loading, 1 once done.
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    /// False: loading stops at 0.9 until it is set again.
    bool AllowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    /// Runs when done (at once if already done).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);
    /// False when the scene name was unknown (the operation is done at once).
    bool Succeeded() const { return succeeded_; }
    const std::string& SceneName() const { return sceneName_; }

private:
    friend class SceneManager;
    friend class Engine;
    std::string sceneName_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    float progress_ = 0;
    bool done_ = false;
    bool succeeded_ = true;
    bool allowSceneActivation_ = true;
    int framesLoading_ = 0;
    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
    void Finish();
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    /// Registers (or replaces) the builder of a scene in the current engine.
    static void Register(std::string name, Builder builder);
    template <class F>
    requires(!std::is_convertible_v<F, Builder> &&
             std::is_invocable_v<F>) static void Register(std::string name, F builder) {
        Register(std::move(name), Builder([fn = std::move(builder)](Scene&) mutable { fn(); }));
    }
    static bool IsRegistered(const std::string& name);

    /// False (with an error line) when no builder has that name.
    static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Never null; owned by the engine.
    static AsyncOperation* LoadSceneAsync(const std::string& name,
                                          LoadSceneMode mode = LoadSceneMode::Single);
    static Scene& GetActiveScene();
    static void SetActiveScene(Scene& scene);
    /// Loaded scenes in load order (not counting the DontDestroyOnLoad one).
    static std::vector<Scene*> LoadedScenes();
    static Scene* GetSceneByName(const std::string& name);
};

} // namespace engine
