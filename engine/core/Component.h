#pragma once
// Component: behaviour attached to a SceneObject. Every component has an enabled flag and the
// lifecycle hooks below (all no-ops by default). Order of calls:
//   Awake       once, when the object is first active in the hierarchy (at once when added to an
//               active object)
//   OnEnable    each time it becomes active and enabled (synchronously inside SetActive / SetEnabled)
//   Start       once, before its first Update or FixedUpdate
//   FixedUpdate / Update / LateUpdate   each frame while active and enabled
//   OnDisable   each time it stops being active and enabled
//   OnDestroy   once, when destroyed (only if Awake ran)
// Components of one object are called in attachment order. A component only costs frame time in the
// phases its type declares: AddComponent<T> finds out at compile time whether T declares Update,
// FixedUpdate or LateUpdate.

#include "engine/core/Object.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class SceneObject;
class Transform;
class CloneMap;
class Collider;      // engine/physics
class Collision;     // engine/physics
class Routine;       // engine/routine
class RoutineHandle; // engine/routine

namespace detail {
template <class T> void InitComponentType(Component* c);
}

class Component : public Object {
public:
    ~Component() override;

    SceneObject* GetSceneObject() const { return object_; }
    Transform* GetTransform() const;

    const std::string& Name() const override;
    void SetName(std::string name) override;

    bool Enabled() const { return enabled_; }
    /// OnEnable / OnDisable run inside this call when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> bool TryGetComponent(T*& out) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // Routines run on this component and die with it (or when its object is deactivated).
    // Defined by engine/routine; include engine/routine/Routine.h to use them.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    /// Copying for Instantiate: components are copied with their copy constructor when they have one.
    /// A type that cannot be copy-constructed overrides Clone() instead (null: left out of the copy,
    /// with a warning).
    virtual Component* Clone() const { return nullptr; }
    /// After Instantiate copied a tree: point fields that referred into the original tree at the
    /// matching objects of the copy (map.Remap(field) for each such field).
    virtual void RemapReferences(const CloneMap& /*map*/) {}

    /// True when T (or a base between Component and T) declares the phase hook.
    template <class T> static constexpr bool DeclaresUpdate();
    template <class T> static constexpr bool DeclaresFixedUpdate();
    template <class T> static constexpr bool DeclaresLateUpdate();

protected:
    Component();
    /// Copies the enabled flag and the name; the copy is not attached anywhere yet.
    Component(const Component& other);

private:
    friend class SceneObject;
    friend class Engine;
    friend class Transform;
    friend class Object;
    friend struct PhaseList;
    template <class T> friend void detail::InitComponentType(Component* c);

    void CallEnable();
    void CallDisable();

    using Cloner = Component* (*)(const Component& source);

    SceneObject* object_ = nullptr;
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false; // OnEnable ran without a matching OnDisable yet
    bool started_ = false;
    bool hasUpdate_ = false;
    bool hasFixedUpdate_ = false;
    bool hasLateUpdate_ = false;
    int updateSlot_ = -1;
    int fixedSlot_ = -1;
    int lateSlot_ = -1;
    int startSlot_ = -1;
};

// A hook counts as declared when &T::Hook names something other than Component's own. A hook declared
// private (so &T::Hook is not accessible here) counts as declared too.
#define HR_DECLARES_HOOK(Hook)                                                                               \
    if constexpr (requires { &T::Hook; }) {                                                                  \
        return !std::is_same_v<decltype(&T::Hook), void (Component::*)()>;                                   \
    } else {                                                                                                 \
        return true;                                                                                         \
    }
template <class T> constexpr bool Component::DeclaresUpdate() {
    HR_DECLARES_HOOK(Update)
}
template <class T> constexpr bool Component::DeclaresFixedUpdate() {
    HR_DECLARES_HOOK(FixedUpdate)
}
template <class T> constexpr bool Component::DeclaresLateUpdate() {
    HR_DECLARES_HOOK(LateUpdate)
}
#undef HR_DECLARES_HOOK

} // namespace engine

// The template bodies above need SceneObject.
#include "engine/core/SceneObject.h"
