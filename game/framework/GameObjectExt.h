#pragma once
// Shortcuts on a scene object: walking its hierarchy, finding objects by name, activity, parenting,
// layers, destroying children, finding and removing components, and reading or changing its pose.
//
// Searches over a subtree go depth-first, the object itself first, children in index order; objects
// that are not active in the hierarchy are left out unless the caller asks for inactive ones. A
// pointer counts as none when it is null or its object has been destroyed. Collections are new
// vectors owned by the caller.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace StudioZorvik::GameObjectExt {

using engine::Component;
using engine::SceneObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

/// True for null and for an object that is gone (not for one merely requested for destruction).
inline bool IsNone(const engine::Object* o) {
    return o == nullptr || o->IsDestroyed();
}

// --- Hierarchy ---

/// Every descendant in depth-first order, the object itself left out.
std::vector<SceneObject*> GetChildren(const SceneObject* object, bool includeInactive = false);
/// The first object of the subtree, the object itself tested first, whose name equals `name`.
SceneObject* FindDeep(const SceneObject* object, std::string_view name, bool includeInactive = false);
/// The direct child at `index` (null with an error line when out of range).
Transform* GetChild(const SceneObject* object, int index);
Transform* GetFirstChild(const SceneObject* object);
Transform* GetLastChild(const SceneObject* object);
bool HasChild(const SceneObject* object);
Transform* GetParent(const SceneObject* object);
bool HasParent(const SceneObject* object);
/// The topmost ancestor's object; the object itself when it has no parent.
SceneObject* GetRoot(const SceneObject* object);
/// The ancestors from the parent up to the topmost, nearest first.
std::vector<SceneObject*> GetAllParent(const SceneObject* object);
/// The names from the topmost ancestor down to the object, joined by "/".
std::string GetRootPath(const SceneObject* object);

// --- Activity and lifetime ---

void SetActiveIfNotNull(SceneObject* object, bool isActive);
/// Each direct child in index order; grandchildren stay as they are.
void SetActiveChild(SceneObject* object, bool isActive);
/// Flips to !isActive, then to isActive, so both the deactivation and the activation hooks run.
void ToggleActive(SceneObject* object, bool isActive);
void EnableObjs(const std::vector<SceneObject*>& objects, bool doEnable);
/// None, not active in the hierarchy, or its own flag off.
bool IsNullOrInactive(const SceneObject* object);
bool IsNotNullOrInactive(const SceneObject* object);
void DontDestroyOnLoad(SceneObject* object);
/// Destroys the object at once.
void DestroyObject(SceneObject* object);
/// Requests destruction of every direct child: they go at the end of the frame.
void DestroyAllChild(Transform* transform);
/// Destroys every direct child at once.
void DestroyAllChildImmediate(Transform* transform);
/// True when an entry of the object's own component list is empty.
bool HasMissingScript(const SceneObject* object);

// --- Parenting and layers ---

/// Keeps the world pose; a none parent moves the object to the top level.
void SetParent(SceneObject* object, const Component* parent);
void SetParent(SceneObject* object, const SceneObject* parent);
/// worldPositionStays false keeps the local position, rotation and scale values instead.
void SetParent(SceneObject* object, const Component* parent, bool worldPositionStays);
void SetParent(SceneObject* object, const SceneObject* parent, bool worldPositionStays);
/// Parents the object keeping its local pose values and gives it the parent's layer (the object only).
void SafeSetParent(SceneObject* object, const SceneObject* parent);
void SafeSetParent(SceneObject* object, const Component* parent);
/// Parents the child under the parent, keeping the child's world pose.
void AddChild(SceneObject* parent, SceneObject* child);
/// The named layer on the object, or with includeChild on every object of the subtree that is active in
/// the hierarchy. An unknown name changes nothing (with an error line).
void SetLayer(SceneObject* object, std::string_view layerName, bool includeChild = false);
/// The layer on the object and on its whole subtree, inactive objects included.
void SetLayerRecursively(SceneObject* object, int layer);
void SetLayerRecursively(SceneObject* object, std::string_view layerName);

// --- Components (T is a component type or an interface that components implement) ---

namespace detail {
template <class T> const SceneObject* OwnerOf(const T* item) {
    return dynamic_cast<const Component*>(item)->GetSceneObject();
}
} // namespace detail

template <class T>
requires std::is_base_of_v<Component, T> T* GetOrAddComponent(SceneObject* object) {
    if (T* existing = object->GetComponent<T>()) return existing;
    return object->AddComponent<T>();
}
/// The same with a type given at run time; it must be registered in the ComponentTypeTable (null with an
/// error line otherwise).
Component* GetOrAddComponent(SceneObject* object, std::type_index type);

template <class T> bool HasComponent(const SceneObject* object) {
    return object->GetComponent<T>() != nullptr;
}
/// Requests destruction of the object's first T; nothing when it has none.
template <class T> void RemoveComponent(SceneObject* object) {
    if (T* c = object->GetComponent<T>()) engine::Object::Destroy(c);
}
template <class T> void RemoveComponentImmediate(SceneObject* object) {
    if (T* c = object->GetComponent<T>()) engine::Object::DestroyImmediate(c);
}
template <class T> void RemoveComponents(SceneObject* object) {
    for (T* c : object->GetComponents<T>())
        engine::Object::Destroy(c);
}

/// The depth-first listing of T in the subtree without those on the object itself.
template <class T>
std::vector<T*> GetComponentsInChildrenWithoutSelf(const SceneObject* object, bool includeInactive = false) {
    std::vector<T*> out;
    for (T* c : object->GetComponentsInChildren<T>(includeInactive))
        if (detail::OwnerOf(c) != object) out.push_back(c);
    return out;
}
template <class T> T* GetComponentInChildrenWithoutSelf(const SceneObject* object) {
    auto all = GetComponentsInChildrenWithoutSelf<T>(object);
    return all.empty() ? nullptr : all.front();
}

/// The first of the object's own components that implements T, in attachment order.
template <class T> T* GetComponentInterface(const SceneObject* object) {
    return object->GetComponent<T>();
}
template <class T> std::vector<T*> GetComponentInterfaces(const SceneObject* object) {
    return object->GetComponents<T>();
}
/// The first component of the subtree's depth-first listing that implements T.
template <class T>
T* GetComponentInterfaceInChildren(const SceneObject* object, bool includeInactive = false) {
    return object->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> GetComponentInterfacesInChildren(const SceneObject* object, bool includeInactive = false) {
    return object->GetComponentsInChildren<T>(includeInactive);
}

// --- Pose ---
// Position is the world position; angles are Euler angles in degrees (world or local); scale is the
// local scale. A single-component setter reads the current value just before it writes.

void ResetPosition(SceneObject* object);
void ResetLocalPosition(SceneObject* object);
/// Back to (1, 1, 1).
void ResetLocalScale(SceneObject* object);
void ResetEulerAngles(SceneObject* object);
void ResetLocalEulerAngles(SceneObject* object);

Vector3 GetPosition(const SceneObject* object);
Vector3 GetLocalPosition(const SceneObject* object);
Vector3 GetLocalScale(const SceneObject* object);
Vector3 GetEulerAngles(const SceneObject* object);
Vector3 GetLocalEulerAngles(const SceneObject* object);

float GetPositionX(const SceneObject* object);
float GetPositionY(const SceneObject* object);
float GetPositionZ(const SceneObject* object);
float GetLocalPositionX(const SceneObject* object);
float GetLocalPositionY(const SceneObject* object);
float GetLocalPositionZ(const SceneObject* object);
float GetLocalScaleX(const SceneObject* object);
float GetLocalScaleY(const SceneObject* object);
float GetLocalScaleZ(const SceneObject* object);
float GetEulerAngleX(const SceneObject* object);
float GetEulerAngleY(const SceneObject* object);
float GetEulerAngleZ(const SceneObject* object);
float GetLocalEulerAngleX(const SceneObject* object);
float GetLocalEulerAngleY(const SceneObject* object);
float GetLocalEulerAngleZ(const SceneObject* object);

void SetPositionX(SceneObject* object, float value);
void SetPositionY(SceneObject* object, float value);
void SetPositionZ(SceneObject* object, float value);
void SetLocalPositionX(SceneObject* object, float value);
void SetLocalPositionY(SceneObject* object, float value);
void SetLocalPositionZ(SceneObject* object, float value);
void SetLocalScaleX(SceneObject* object, float value);
void SetLocalScaleY(SceneObject* object, float value);
void SetLocalScaleZ(SceneObject* object, float value);
void SetEulerAngleX(SceneObject* object, float value);
void SetEulerAngleY(SceneObject* object, float value);
void SetEulerAngleZ(SceneObject* object, float value);
void SetLocalEulerAngleX(SceneObject* object, float value);
void SetLocalEulerAngleY(SceneObject* object, float value);
void SetLocalEulerAngleZ(SceneObject* object, float value);

void AddPositionX(SceneObject* object, float value);
void AddPositionY(SceneObject* object, float value);
void AddPositionZ(SceneObject* object, float value);
void AddLocalPositionX(SceneObject* object, float value);
void AddLocalPositionY(SceneObject* object, float value);
void AddLocalPositionZ(SceneObject* object, float value);
void AddLocalScaleX(SceneObject* object, float value);
void AddLocalScaleY(SceneObject* object, float value);
void AddLocalScaleZ(SceneObject* object, float value);
/// Rotates about that axis of the world.
void AddEulerAngleX(SceneObject* object, float angle);
void AddEulerAngleY(SceneObject* object, float angle);
void AddEulerAngleZ(SceneObject* object, float angle);
/// Rotates about the object's own axis.
void AddLocalEulerAngleX(SceneObject* object, float angle);
void AddLocalEulerAngleY(SceneObject* object, float angle);
void AddLocalEulerAngleZ(SceneObject* object, float angle);

void SetPosition(SceneObject* object, Vector3 value);
void SetPosition(SceneObject* object, float x, float y, float z);
/// Replaces x and y, keeps z.
void SetPosition(SceneObject* object, Vector2 value);
void SetPosition(SceneObject* object, float x, float y);
void SetLocalPosition(SceneObject* object, Vector3 value);
void SetLocalPosition(SceneObject* object, float x, float y, float z);
void SetLocalPosition(SceneObject* object, Vector2 value);
void SetLocalPosition(SceneObject* object, float x, float y);
void SetLocalScale(SceneObject* object, Vector3 value);
void SetLocalScale(SceneObject* object, float x, float y, float z);
void SetLocalScale(SceneObject* object, Vector2 value);
void SetLocalScale(SceneObject* object, float x, float y);
void SetEulerAngles(SceneObject* object, Vector3 value);
/// Replaces the local angles.
void SetLocalEulerAngle(SceneObject* object, Vector3 value);

void AddPosition(SceneObject* object, Vector3 value);
void AddPosition(SceneObject* object, float x, float y, float z);
/// Adds to x and y, keeps z.
void AddPosition(SceneObject* object, Vector2 value);
void AddPosition(SceneObject* object, float x, float y);
void AddLocalPosition(SceneObject* object, Vector3 value);
void AddLocalPosition(SceneObject* object, float x, float y, float z);
void AddLocalPosition(SceneObject* object, Vector2 value);
void AddLocalPosition(SceneObject* object, float x, float y);
void AddLocalScale(SceneObject* object, Vector3 value);
void AddLocalScale(SceneObject* object, float x, float y, float z);
void AddLocalScale(SceneObject* object, Vector2 value);
void AddLocalScale(SceneObject* object, float x, float y);

// --- Facing and scale ---

/// Turns the forward axis towards the target's position or the point.
void LookAt(SceneObject* object, const SceneObject* target, Vector3 worldUp = Vector3::Up());
void LookAt(SceneObject* object, const Transform* target, Vector3 worldUp = Vector3::Up());
void LookAt(SceneObject* object, Vector3 worldPoint, Vector3 worldUp = Vector3::Up());

/// The product of the local scale component over the object and all its ancestors (rotations ignored).
float GetGlobalScaleX(const SceneObject* object);
float GetGlobalScaleY(const SceneObject* object);
float GetGlobalScaleZ(const SceneObject* object);
Vector3 GetGlobalScale(const SceneObject* object);

} // namespace StudioZorvik::GameObjectExt
