#pragma once
// Base of everything that lives in the engine's object world: scene objects and their components.
// An object has a name, an instance id that is stable for its lifetime, and can be destroyed at the
// end of the frame (Destroy) or at once (DestroyImmediate). Weak handles (Ref<T>) read as null once
// the object is gone.

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Engine;
class Object;
class SceneObject;
class Component;
class Transform;
class CloneMap;

namespace detail {
/// Shared between an object and its weak handles; cleared when the object is destroyed.
struct Liveness {
    Object* object = nullptr;
};
/// The searches' list of matches, kept between searches so that they allocate only their answer. A
/// search runs no code of the components it looks at (only casts), so no search starts inside another.
std::vector<void*>& SearchScratch();
} // namespace detail

class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    /// A component's name is its scene object's name.
    virtual const std::string& Name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return id_; }
    /// Stable for the object's lifetime.
    int GetHashCode() const { return id_; }
    /// True once the object is really gone (not merely requested for the end of the frame).
    bool IsDestroyed() const { return destroyed_; }
    /// True from Destroy() until the object is gone.
    bool IsDestroyRequested() const { return destroyRequested_ || destroyed_; }
    Engine* GetEngine() const { return engine_; }
    /// The token weak handles share; created on first use.
    const std::shared_ptr<detail::Liveness>& LivenessToken() const;

    /// Requests destruction at the end of the frame (or after `delay` seconds of scaled time).
    /// Destroying a scene object destroys its children and components.
    static void Destroy(Object* object, float delay = 0.0f);
    /// Destroys at once: OnDisable and OnDestroy run inside this call. Memory is released at the end of
    /// the frame, so destroying from inside a callback is safe.
    static void DestroyImmediate(Object* object);
    /// Keeps a root object (and its children) alive across scene loads.
    static void DontDestroyOnLoad(SceneObject* object);
    /// Deep copy of an object tree with its components, named name + "(Clone)". References held by the
    /// copied components to objects inside the original tree are remapped into the copy (see
    /// Component::RemapReferences). With a parent the copy keeps the original's local pose under it;
    /// without one it is a root at the original's world pose.
    static SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr);
    static SceneObject* Instantiate(const SceneObject* original, Vector3 position, Quaternion rotation,
                                    Transform* parent = nullptr);
    /// Copies the component's object tree and returns the matching component of the copy.
    template <class T>
    requires std::is_base_of_v<Component, T>
    static T* Instantiate(const T* original, Transform* parent = nullptr);
    /// A function run for every copied component after its own RemapReferences, before the copy wakes
    /// (the data layer uses it to remap the reference fields it bound). Process-wide, like the
    /// component registry; adding the same function twice keeps one.
    using InstantiateHook = void (*)(Component& copy, const CloneMap& map);
    static void AddInstantiateHook(InstantiateHook hook);

    /// The first component of type T (class or interface) on an active object, searching the loaded
    /// scenes in order, each depth-first (an object before its children, children in sibling order),
    /// components in attachment order. Objects requested for destruction are still found.
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

protected:
    Object();
    explicit Object(std::string name);
    /// A copy is a new object: same name, fresh identity.
    Object(const Object& other);

private:
    friend class Engine;
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    /// Walks the loaded scenes; `match` returns the object cast to the wanted type or null.
    static void FindComponents(bool includeInactive, bool firstOnly, void* (*match)(Component*),
                               std::vector<void*>& out);
    static Component* InstantiateComponent(const Component* original, Transform* parent);
    static Component* CopyComponentFor(const Component* source, SceneObject* owner);
    static SceneObject* InstantiateTree(const SceneObject* original, Transform* parent, CloneMap& map);
    static SceneObject* CloneTree(Engine& e, const SceneObject* source, Transform* parent, CloneMap& map,
                                  std::vector<Component*>& copies);

    Engine* engine_ = nullptr;
    int id_ = 0;
    std::string name_;
    bool destroyRequested_ = false;
    bool destroying_ = false;
    bool destroyed_ = false;
    mutable std::shared_ptr<detail::Liveness> life_;
};

template <class T>
requires std::is_base_of_v<Component, T> T* Object::Instantiate(const T* original, Transform* parent) {
    return static_cast<T*>(InstantiateComponent(original, parent));
}

template <class T> T* Object::FindObjectOfType(bool includeInactive) {
    std::vector<void*>& out = detail::SearchScratch();
    out.clear();
    FindComponents(
        includeInactive, true, [](Component* c) -> void* { return dynamic_cast<T*>(c); }, out);
    T* found = out.empty() ? nullptr : static_cast<T*>(out.front());
    out.clear();
    return found;
}

template <class T> std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<void*>& out = detail::SearchScratch();
    out.clear();
    FindComponents(
        includeInactive, false, [](Component* c) -> void* { return dynamic_cast<T*>(c); }, out);
    std::vector<T*> result;
    result.reserve(out.size());
    for (void* p : out)
        result.push_back(static_cast<T*>(p));
    out.clear();
    return result;
}

} // namespace engine
