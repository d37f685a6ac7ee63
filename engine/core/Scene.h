#pragma once
// A loaded scene: a name and its root objects in order. The engine owns scenes; SceneManager loads them.

#include <string>
#include <vector>

namespace engine {

class SceneObject;
class Transform;

class Scene {
public:
    explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int Handle() const { return handle_; }
    bool IsLoaded() const { return loaded_; }
    int RootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<SceneObject*> GetRootObjects() const;

private:
    friend class Engine;
    friend class Transform;
    friend class SceneObject;
    friend class Object;
    friend class SceneManager;

    std::string name_;
    int handle_ = 0;
    bool loaded_ = true;
    bool holdsTemplates_ = false; // objects here are never active in the hierarchy
    std::vector<Transform*> roots_;
};

} // namespace engine
