#pragma once
// SceneObject: a named thing in a scene with a tag, a layer, its own active flag, a Transform (always
// the first component) and further components in attachment order. The engine owns it; it is
// destroyed with its scene unless marked DontDestroyOnLoad.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;
class Transform;

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    /// A new active object in the active scene (or under `parent`, keeping a zero local pose).
    static SceneObject* Create(std::string name, Transform* parent = nullptr);
    /// Same, with a Transform subclass (e.g. a RectTransform) as its transform.
    template <class TTransform>
    requires std::is_base_of_v<Transform, TTransform>
    static SceneObject* Create(std::string name, Transform* parent = nullptr);
    /// A template (prefab): kept by the engine outside every scene, never active in the hierarchy (no
    /// Awake, no updates, not found by searches), survives scene loads. Instantiate it to use it.
    static SceneObject* CreateTemplate(std::string name);

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    /// 0..31; other values are refused with an error line.
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    /// Grows whenever an object's own active flag or a component's enabled flag changes, or a component
    /// is added, anywhere: with the transforms' pose clock, a view kept of the scene (the UI's layout)
    /// can tell that nothing it reads has changed since.
    static std::uint64_t StateClock() { return stateClock_; }
    static void MarkStateChanged() { ++stateClock_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// OnEnable / OnDisable (and a first Awake) run synchronously inside this call.
    void SetActive(bool active);

    /// Children the scene loader left to build until they are needed (a screen's layout that may never
    /// be shown): `build` makes them under this inactive object. They are built before the object
    /// first becomes active, when it is copied, when a reference of its file points below it, or when
    /// BuildDeferredChildren is called; searches made before that do not see them.
    void DeferChildren(std::function<void(SceneObject&)> build) { deferredChildren_ = std::move(build); }
    bool HasDeferredChildren() const { return static_cast<bool>(deferredChildren_); }
    void BuildDeferredChildren();
    bool IsTemplate() const;

    Transform* GetTransform() const { return transform_; }
    /// The scene this object belongs to (its root's scene).
    engine::Scene* Scene() const { return scene_; }

    /// Adds a component. On an active object its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    requires std::is_base_of_v<Component, T> T* AddComponent(Args&&... args);
    /// Swaps the transform for a subclass, keeping parent, children, sibling index and local pose.
    template <class TTransform>
    requires std::is_base_of_v<Transform, TTransform> TTransform* ReplaceTransform();

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    /// Attachment order; 0 is the transform.
    Component* ComponentAt(int index) const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> bool TryGetComponent(T*& out) const;
    /// Depth-first: this object first, then children in sibling order. Inactive objects are skipped
    /// (with their children) unless includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// This object, then its parent, up to the root. Only active objects.
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

private:
    friend class Object;
    friend class Component;
    friend class Transform;
    friend class Engine;
    friend class SceneManager;

    using Matcher = void* (*)(Component*);
    template <class T> static void* Match(Component* c) { return dynamic_cast<T*>(c); }

    explicit SceneObject(std::string name);
    static SceneObject* CreateWith(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
    void InstallTransform(std::unique_ptr<Transform> transform, bool keepPose);
    /// Takes ownership of a freshly constructed component and runs its lifecycle as needed.
    void Attach(Component* component);
    void Collect(Matcher match, bool firstOnly, std::vector<void*>& out) const;
    void CollectInChildren(Matcher match, bool includeInactive, bool firstOnly,
                           std::vector<void*>& out) const;
    void CollectInParents(Matcher match, bool includeInactive, bool firstOnly, std::vector<void*>& out) const;
    /// The first match of a depth-first search (this object first), or null; nothing allocated.
    void* FirstInChildren(Matcher match, bool includeInactive) const;
    /// The first match on this object or the nearest active parent, or null.
    void* FirstInParents(Matcher match) const;
    /// Recomputes ActiveInHierarchy for this object and its children and runs the hooks of every change.
    void RefreshActive();

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    static inline std::uint64_t stateClock_ = 0;
    bool activeInHierarchy_ = false;
    Transform* transform_ = nullptr;
    engine::Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::function<void(SceneObject&)> deferredChildren_;
};

namespace detail {
/// Set while a component is being constructed for an object, so its constructor can see the object.
void SetPendingOwner(SceneObject* owner);
SceneObject* PendingOwner();
template <class T> Component* CopyComponent(const Component& source) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return new T(static_cast<const T&>(source));
    } else {
        return source.Clone();
    }
}
/// Records what the engine needs to know about a component's concrete type.
template <class T> void InitComponentType(Component* c) {
    c->hasUpdate_ = Component::DeclaresUpdate<T>();
    c->hasFixedUpdate_ = Component::DeclaresFixedUpdate<T>();
    c->hasLateUpdate_ = Component::DeclaresLateUpdate<T>();
    c->cloner_ = &CopyComponent<T>;
}
} // namespace detail

template <class TTransform>
requires std::is_base_of_v<Transform, TTransform> SceneObject* SceneObject::Create(std::string name,
                                                                                   Transform* parent) {
    auto* transform = new TTransform();
    detail::InitComponentType<TTransform>(transform);
    return CreateWith(std::move(name), parent, std::unique_ptr<Transform>(transform));
}

template <class T, class... Args>
requires std::is_base_of_v<Component, T> T* SceneObject::AddComponent(Args&&... args) {
    detail::SetPendingOwner(this);
    T* component = new T(std::forward<Args>(args)...);
    detail::SetPendingOwner(nullptr);
    Component* base = component;
    detail::InitComponentType<T>(base);
    Attach(base);
    return component;
}

template <class TTransform>
requires std::is_base_of_v<Transform, TTransform> TTransform* SceneObject::ReplaceTransform() {
    detail::SetPendingOwner(this);
    auto* transform = new TTransform();
    detail::SetPendingOwner(nullptr);
    detail::InitComponentType<TTransform>(transform);
    InstallTransform(std::unique_ptr<Transform>(transform), true);
    return transform;
}

template <class T> T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> result;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) result.push_back(t);
    }
    return result;
}

template <class T> bool SceneObject::TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    return static_cast<T*>(FirstInChildren(&Match<T>, includeInactive));
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<void*>& out = detail::SearchScratch();
    out.clear();
    CollectInChildren(&Match<T>, includeInactive, false, out);
    std::vector<T*> result;
    result.reserve(out.size());
    for (void* p : out)
        result.push_back(static_cast<T*>(p));
    out.clear();
    return result;
}

template <class T> T* SceneObject::GetComponentInParent() const {
    return static_cast<T*>(FirstInParents(&Match<T>));
}

template <class T> std::vector<T*> SceneObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<void*>& out = detail::SearchScratch();
    out.clear();
    CollectInParents(&Match<T>, includeInactive, false, out);
    std::vector<T*> result;
    result.reserve(out.size());
    for (void* p : out)
        result.push_back(static_cast<T*>(p));
    out.clear();
    return result;
}

// Component shortcuts.
template <class T> T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T> std::vector<T*> Component::GetComponents() const {
    return object_->GetComponents<T>();
}
template <class T> bool Component::TryGetComponent(T*& out) const {
    return object_->TryGetComponent<T>(out);
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return object_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}
template <class T> std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
    return object_->GetComponentsInParent<T>(includeInactive);
}

} // namespace engine

#include "engine/core/Transform.h"
