#pragma once
// Shortcuts on a component and its object: children, adding, finding and removing components, the
// components of the whole hierarchy an object belongs to, and copying a component's values onto
// another (through the members registered in the ComponentTypeTable).

#include "game/framework/ComponentTypeTable.h"
#include "game/framework/GameObjectExt.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <string>
#include <type_traits>
#include <vector>

namespace StudioZorvik::ComponentExt {

using engine::Component;
using engine::SceneObject;
using engine::Transform;

/// True when the component is none or its object is none.
bool HasBeenDestroyed(const Component* component);
/// The objects of the direct children of its object, active or not.
std::vector<SceneObject*> GetChildren(const Component* component);
/// Every descendant of its object in depth-first order, its own object left out.
std::vector<SceneObject*> GetAllChildren(const Component* component, bool includeInactive = false);
std::vector<Transform*> GetChildrenTransforms(const Component* component, bool includeInactive = false);

template <class T>
requires std::is_base_of_v<Component, T> T* AddComponent(const Component* component) {
    return component->GetSceneObject()->AddComponent<T>();
}

/// The text form of a component in log lines: "Object (Type)".
std::string Describe(const Component* component);

/// Copies the source's members into the target, both of one run-time type: every writable property,
/// public or not, then every field. A member that fails is skipped. Different types: an error line
/// and null, the target unchanged.
Component* CopyInto(Component* target, const Component* source);

template <class T> T* GetCopyOf(T* target, const T* source) {
    return dynamic_cast<T*>(CopyInto(target, source));
}

/// Adds a new T to the object and fills it from the source with GetCopyOf; null when the source's
/// run-time type is not T (the new component stays attached, unfilled).
template <class T>
requires std::is_base_of_v<Component, T> T* AddComponent(SceneObject* object, const T* source) {
    T* added = object->AddComponent<T>();
    return GetCopyOf(added, source);
}

template <class T>
requires std::is_base_of_v<Component, T> T* GetOrAddComponent(const Component* component) {
    return GameObjectExt::GetOrAddComponent<T>(component->GetSceneObject());
}
template <class T>
requires std::is_base_of_v<Component, T> T* GetOrAddComponent(SceneObject* object) {
    return GameObjectExt::GetOrAddComponent<T>(object);
}

template <class T> bool HasComponent(const Component* component) {
    return component->GetSceneObject()->GetComponent<T>() != nullptr;
}
template <class T> void RemoveComponent(const Component* component) {
    GameObjectExt::RemoveComponent<T>(component->GetSceneObject());
}
template <class T> void RemoveComponentImmediate(const Component* component) {
    GameObjectExt::RemoveComponentImmediate<T>(component->GetSceneObject());
}
template <class T> void RemoveComponents(const Component* component) {
    GameObjectExt::RemoveComponents<T>(component->GetSceneObject());
}
/// Destroys every T on its object at once, in attachment order.
template <class T> void RemoveComponentsImmediate(const Component* component) {
    for (T* c : component->GetSceneObject()->GetComponents<T>())
        engine::Object::DestroyImmediate(c);
}
template <class T> std::vector<T*> GetComponentsInChildrenWithoutSelf(const Component* component) {
    return GameObjectExt::GetComponentsInChildrenWithoutSelf<T>(component->GetSceneObject());
}

/// Every T of the whole hierarchy the object belongs to: from its topmost ancestor down, depth-first,
/// active objects only. T may be an interface.
template <class T> std::vector<T*> GetAllComponents(const SceneObject* object) {
    return GameObjectExt::GetRoot(object)->GetComponentsInChildren<T>(false);
}
template <class T> T* GetFirstComponent(const SceneObject* object) {
    return GameObjectExt::GetRoot(object)->GetComponentInChildren<T>(false);
}

/// Copies the source onto the destination's component of the source's run-time type (added when
/// missing): its public fields, then its public writable properties except "name" and "hideFlags".
/// Null with an error line when that type is not registered or cannot be added.
Component* CopyComponentOnto(const Component* source, SceneObject* destination);

template <class T> T* CopyComponent(const T* source, SceneObject* destination) {
    return dynamic_cast<T*>(CopyComponentOnto(source, destination));
}

} // namespace StudioZorvik::ComponentExt
