/*
 * Free functions that read and change a scene object through its Transform: walking the hierarchy,
 * switching activity, destroying, reparenting, setting layers, finding components and editing the
 * pose. Most calls go through the helper T and need a live object; the few that accept none test
 * it with IsNone first. Pose edits read a whole vector, change it and write it back, and the
 * per-axis functions are generated by macros from the same private read and write helpers. Layer
 * names are resolved before any object is touched, so an unknown name changes nothing.
 */
#include "game/framework/GameObjectExt.h"

#include "game/framework/ComponentTypeTable.h"
#include "game/framework/IListExt.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"

namespace StudioZorvik::GameObjectExt {

namespace {

// Dereferences the object without a test, so the functions built on it need a non-null object.
Transform* T(const SceneObject* object) {
    return object->GetTransform();
}

/// The subtree's transforms in depth-first order, the root first.
std::vector<Transform*> Subtree(const SceneObject* object, bool includeInactive) {
    return object->GetComponentsInChildren<Transform>(includeInactive);
}

// Sets the given transform's own object too, then goes down by child index. Activity is not looked
// at, so inactive branches get the layer as well.
void SetLayerBelow(Transform* transform, int layer) {
    transform->GetSceneObject()->SetLayer(layer);
    for (int i = 0; i < transform->ChildCount(); ++i)
        SetLayerBelow(transform->GetChild(i), layer);
}

// A negative result has already been logged, so callers just have to stop without touching a
// layer.
int LayerByName(std::string_view layerName) {
    const int layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) engine::Log::Errorf("Layer \"{}\" is not defined; the layers stay as they are", layerName);
    return layer;
}

// Maps none to a null parent transform, which lets the SetParent functions take none as "no
// parent".
Transform* TransformOf(const Component* parent) {
    return IsNone(parent) ? nullptr : parent->GetTransform();
}
Transform* TransformOf(const SceneObject* parent) {
    return IsNone(parent) ? nullptr : parent->GetTransform();
}

} // namespace

// --- Hierarchy ---

std::vector<SceneObject*> GetChildren(const SceneObject* object, bool includeInactive) {
    std::vector<SceneObject*> out;
    // The subtree holds the object itself, so it is left out here. What remains is descendants at
    // every depth, not just direct children.
    for (Transform* t : Subtree(object, includeInactive))
        if (t->GetSceneObject() != object) out.push_back(t->GetSceneObject());
    return out;
}

// The object itself can match, and among equal names the first in depth-first order wins: a match
// below the first child comes before the second child.
SceneObject* FindDeep(const SceneObject* object, std::string_view name, bool includeInactive) {
    for (Transform* t : Subtree(object, includeInactive))
        if (t->GetSceneObject()->Name() == name) return t->GetSceneObject();
    return nullptr;
}

Transform* GetChild(const SceneObject* object, int index) {
    return T(object)->GetChild(index);
}
Transform* GetFirstChild(const SceneObject* object) {
    return T(object)->GetChild(0);
}
// Needs at least one child, since a count of 0 makes the index -1; HasChild tells beforehand.
Transform* GetLastChild(const SceneObject* object) {
    return T(object)->GetChild(T(object)->ChildCount() - 1);
}
bool HasChild(const SceneObject* object) {
    return T(object)->ChildCount() > 0;
}
Transform* GetParent(const SceneObject* object) {
    return T(object)->Parent();
}
bool HasParent(const SceneObject* object) {
    return T(object)->Parent() != nullptr;
}
SceneObject* GetRoot(const SceneObject* object) {
    return T(object)->Root()->GetSceneObject();
}

// Ordered from the direct parent up to the root, without the object itself; empty for an object
// that has no parent.
std::vector<SceneObject*> GetAllParent(const SceneObject* object) {
    std::vector<SceneObject*> out;
    for (Transform* p = T(object)->Parent(); p; p = p->Parent())
        out.push_back(p->GetSceneObject());
    return out;
}

// Names are put in front while climbing, so the root comes first: Hand under Arm under Body gives
// "Body/Arm/Hand". Siblings with equal names give equal paths.
std::string GetRootPath(const SceneObject* object) {
    std::string path = object->Name();
    for (Transform* p = T(object)->Parent(); p; p = p->Parent())
        path = p->GetSceneObject()->Name() + "/" + path;
    return path;
}

// --- Activity and lifetime ---

void SetActiveIfNotNull(SceneObject* object, bool isActive) {
    if (!IsNone(object)) object->SetActive(isActive);
}

// Reaches direct children alone; deeper objects and the parent keep their own flag.
void SetActiveChild(SceneObject* object, bool isActive) {
    Transform* t = T(object);
    for (int i = 0; i < t->ChildCount(); ++i)
        t->GetChild(i)->GetSceneObject()->SetActive(isActive);
}

// Ends in the given state and does not flip the current one. Passing the opposite first makes the
// second call a real change even when the object was already in that state: an active object given
// true goes off and on again.
void ToggleActive(SceneObject* object, bool isActive) {
    object->SetActive(!isActive);
    object->SetActive(isActive);
}

// Entries are not tested for none, unlike in SetActiveIfNotNull, so the list must hold live
// objects.
void EnableObjs(const std::vector<SceneObject*>& objects, bool doEnable) {
    for (SceneObject* o : objects)
        o->SetActive(doEnable);
}

// The none test has to come first because the others dereference. An object switched on below an
// inactive parent counts as inactive.
bool IsNullOrInactive(const SceneObject* object) {
    return IsNone(object) || !object->ActiveInHierarchy() || !object->ActiveSelf();
}
// True for an object that is present and active, being the plain negation of the test above.
bool IsNotNullOrInactive(const SceneObject* object) {
    return !IsNullOrInactive(object);
}

void DontDestroyOnLoad(SceneObject* object) {
    engine::Object::DontDestroyOnLoad(object);
}
// Destroys within the call, so pointers to the object must not be used afterwards.
void DestroyObject(SceneObject* object) {
    engine::Object::DestroyImmediate(object);
}

// The index moves forward while the children are being destroyed, which relies on Destroy leaving
// the child list as it is during the loop. If children left at once, every second one would be
// skipped.
void DestroyAllChild(Transform* transform) {
    for (int i = 0; i < transform->ChildCount(); ++i)
        engine::Object::Destroy(transform->GetChild(i)->GetSceneObject());
}

void DestroyAllChildImmediate(Transform* transform) {
    // The count is taken up front because it shrinks with each removal. The next child then moves
    // to index 0, so three children are removed by asking for index 0 three times.
    const int count = transform->ChildCount();
    for (int i = 0; i < count; ++i)
        engine::Object::DestroyImmediate(transform->GetChild(0)->GetSceneObject());
}

// A component slot that holds a null pointer is what counts as a missing script.
bool HasMissingScript(const SceneObject* object) {
    std::vector<const Component*> components;
    for (int i = 0; i < object->ComponentCount(); ++i)
        components.push_back(object->ComponentAt(i));
    return IListExt::Any(components, [](const Component* c) { return c == nullptr; });
}

// --- Parenting and layers ---

void SetParent(SceneObject* object, const Component* parent) {
    // World position is kept unless the overload with worldPositionStays says otherwise.
    T(object)->SetParent(TransformOf(parent), true);
}
void SetParent(SceneObject* object, const SceneObject* parent) {
    T(object)->SetParent(TransformOf(parent), true);
}
void SetParent(SceneObject* object, const Component* parent, bool worldPositionStays) {
    T(object)->SetParent(TransformOf(parent), worldPositionStays);
}
void SetParent(SceneObject* object, const SceneObject* parent, bool worldPositionStays) {
    T(object)->SetParent(TransformOf(parent), worldPositionStays);
}

// Keeps the local pose, so the object sits under the new parent as it did under the old one and
// its world pose may change. With local position (1,0,0), moving it to an unrotated, unscaled
// parent at (10,0,0) puts it at (11,0,0) in the world. The parent must not be null, since it is
// dereferenced here.
void SafeSetParent(SceneObject* object, const SceneObject* parent) {
    Transform* t = T(object);
    // The local values are read before the move, because keeping the world pose makes SetParent
    // recompute them.
    const Vector3 position = t->LocalPosition();
    const engine::Quaternion rotation = t->LocalRotation();
    const Vector3 scale = t->LocalScale();
    t->SetParent(parent->GetTransform(), true);
    t->SetLocalPosition(position);
    t->SetLocalRotation(rotation);
    t->SetLocalScale(scale);
    // The object alone takes the parent's layer; its own children keep theirs.
    object->SetLayer(parent->Layer());
}
void SafeSetParent(SceneObject* object, const Component* parent) {
    SafeSetParent(object, parent->GetSceneObject());
}

void AddChild(SceneObject* parent, SceneObject* child) {
    SetParent(child, parent);
}

void SetLayer(SceneObject* object, std::string_view layerName, bool includeChild) {
    const int layer = LayerByName(layerName);
    if (layer < 0) return;
    if (!includeChild) {
        object->SetLayer(layer);
        return;
    }
    // This walk leaves inactive children out, while SetLayerRecursively reaches them too.
    for (Transform* t : Subtree(object, false))
        t->GetSceneObject()->SetLayer(layer);
}

void SetLayerRecursively(SceneObject* object, int layer) {
    // The range is tested before the walk starts, so a bad number never leaves the tree half
    // changed.
    if (layer < 0 || layer >= engine::LayerMask::LayerCount) {
        engine::Log::Errorf("Layer {} is out of range 0..31; the layers stay as they are", layer);
        return;
    }
    SetLayerBelow(T(object), layer);
}
void SetLayerRecursively(SceneObject* object, std::string_view layerName) {
    const int layer = LayerByName(layerName);
    if (layer >= 0) SetLayerBelow(T(object), layer);
}

// --- Components ---

Component* GetOrAddComponent(SceneObject* object, std::type_index type) {
    // The lookup works on the runtime type, so a type must be in the table before it can be found
    // or added. Callers have to expect nullptr for an unregistered type and for one that cannot be
    // added.
    const ComponentTypeEntry* entry = ComponentTypeTable::Find(type);
    if (!entry) {
        engine::Log::Errorf("GetOrAddComponent: the type {} is not registered", QualifiedTypeName(type));
        return nullptr;
    }
    // An existing component wins, so repeated calls give back a component already there and do not
    // pile up duplicates.
    if (Component* existing = entry->find(*object)) return existing;
    // An entry may come without an add function; such a component can be found on an object but
    // not created here.
    if (!entry->add) {
        engine::Log::Errorf("GetOrAddComponent: a {} cannot be added", entry->qualifiedName);
        return nullptr;
    }
    return entry->add(*object);
}

// --- Pose ---

namespace {
// These pairs give each quantity the same shape, one whole-vector read and one write, so the
// macros below can take them as arguments. The Vector suffix keeps the writers apart from the
// overloaded public setters.
Vector3 Position(const SceneObject* o) {
    return T(o)->Position();
}
void SetPositionVector(SceneObject* o, Vector3 v) {
    T(o)->SetPosition(v);
}
Vector3 LocalPosition(const SceneObject* o) {
    return T(o)->LocalPosition();
}
void SetLocalPositionVector(SceneObject* o, Vector3 v) {
    T(o)->SetLocalPosition(v);
}
Vector3 LocalScale(const SceneObject* o) {
    return T(o)->LocalScale();
}
void SetLocalScaleVector(SceneObject* o, Vector3 v) {
    T(o)->SetLocalScale(v);
}
Vector3 EulerAngles(const SceneObject* o) {
    return T(o)->EulerAngles();
}
void SetEulerAnglesVector(SceneObject* o, Vector3 v) {
    T(o)->SetEulerAngles(v);
}
Vector3 LocalEulerAngles(const SceneObject* o) {
    return T(o)->LocalEulerAngles();
}
void SetLocalEulerAnglesVector(SceneObject* o, Vector3 v) {
    T(o)->SetLocalEulerAngles(v);
}
} // namespace

// Get, Set (and Add) of one component, built from the quantity's whole-vector read and write.
#define ZORVIK_POSE_AXIS(Single, Read, Write, Axis, Index)                                                   \
    float Get##Single##Axis(const SceneObject* object) {                                                     \
        return Read(object)[Index];                                                                          \
    }                                                                                                        \
    void Set##Single##Axis(SceneObject* object, float value) {                                               \
        Vector3 v = Read(object);                                                                            \
        v[Index] = value;                                                                                    \
        Write(object, v);                                                                                    \
    }
// The two other components are written back as they were read, so one axis moves alone.
#define ZORVIK_POSE_ADD(Single, Read, Write, Axis, Index)                                                    \
    void Add##Single##Axis(SceneObject* object, float value) {                                               \
        Vector3 v = Read(object);                                                                            \
        v[Index] += value;                                                                                   \
        Write(object, v);                                                                                    \
    }
// Runs the given macro for the three axes, pairing each letter in the function name with its
// vector index.
#define ZORVIK_POSE_AXES(Macro, Single, Read, Write)                                                         \
    Macro(Single, Read, Write, X, 0) Macro(Single, Read, Write, Y, 1) Macro(Single, Read, Write, Z, 2)

// The first line makes GetPositionX, SetPositionX and their Y and Z forms. The Add macro is not
// used for the angles, whose Add functions are written out further down with Rotate.
ZORVIK_POSE_AXES(ZORVIK_POSE_AXIS, Position, Position, SetPositionVector)
ZORVIK_POSE_AXES(ZORVIK_POSE_AXIS, LocalPosition, LocalPosition, SetLocalPositionVector)
ZORVIK_POSE_AXES(ZORVIK_POSE_AXIS, LocalScale, LocalScale, SetLocalScaleVector)
ZORVIK_POSE_AXES(ZORVIK_POSE_AXIS, EulerAngle, EulerAngles, SetEulerAnglesVector)
ZORVIK_POSE_AXES(ZORVIK_POSE_AXIS, LocalEulerAngle, LocalEulerAngles, SetLocalEulerAnglesVector)
ZORVIK_POSE_AXES(ZORVIK_POSE_ADD, Position, Position, SetPositionVector)
ZORVIK_POSE_AXES(ZORVIK_POSE_ADD, LocalPosition, LocalPosition, SetLocalPositionVector)
ZORVIK_POSE_AXES(ZORVIK_POSE_ADD, LocalScale, LocalScale, SetLocalScaleVector)

#undef ZORVIK_POSE_AXES
#undef ZORVIK_POSE_ADD
#undef ZORVIK_POSE_AXIS

void ResetPosition(SceneObject* object) {
    // This is the world origin: under an unrotated, unscaled parent at (5,0,0) the local position
    // becomes (-5,0,0).
    T(object)->SetPosition(Vector3::Zero());
}
void ResetLocalPosition(SceneObject* object) {
    T(object)->SetLocalPosition(Vector3::Zero());
}
void ResetLocalScale(SceneObject* object) {
    // One is the neutral scale; zero would shrink the object to nothing.
    T(object)->SetLocalScale(Vector3::One());
}
void ResetEulerAngles(SceneObject* object) {
    T(object)->SetEulerAngles(Vector3::Zero());
}
void ResetLocalEulerAngles(SceneObject* object) {
    T(object)->SetLocalEulerAngles(Vector3::Zero());
}

Vector3 GetPosition(const SceneObject* object) {
    return Position(object);
}
Vector3 GetLocalPosition(const SceneObject* object) {
    return LocalPosition(object);
}
Vector3 GetLocalScale(const SceneObject* object) {
    return LocalScale(object);
}
Vector3 GetEulerAngles(const SceneObject* object) {
    return EulerAngles(object);
}
Vector3 GetLocalEulerAngles(const SceneObject* object) {
    return LocalEulerAngles(object);
}

// Turns about the world axis and does not add to the stored angle, so the X angle read afterwards
// need not be the old one plus this amount.
void AddEulerAngleX(SceneObject* object, float angle) {
    T(object)->Rotate(Vector3{angle, 0, 0}, engine::Space::World);
}
void AddEulerAngleY(SceneObject* object, float angle) {
    T(object)->Rotate(Vector3{0, angle, 0}, engine::Space::World);
}
void AddEulerAngleZ(SceneObject* object, float angle) {
    T(object)->Rotate(Vector3{0, 0, angle}, engine::Space::World);
}
// Turns about the object's own axis, which differs from the world axis once the object is rotated.
void AddLocalEulerAngleX(SceneObject* object, float angle) {
    T(object)->Rotate(Vector3{angle, 0, 0}, engine::Space::Self);
}
void AddLocalEulerAngleY(SceneObject* object, float angle) {
    T(object)->Rotate(Vector3{0, angle, 0}, engine::Space::Self);
}
void AddLocalEulerAngleZ(SceneObject* object, float angle) {
    T(object)->Rotate(Vector3{0, 0, angle}, engine::Space::Self);
}

void SetPosition(SceneObject* object, Vector3 value) {
    T(object)->SetPosition(value);
}
void SetPosition(SceneObject* object, float x, float y, float z) {
    T(object)->SetPosition({x, y, z});
}
void SetPosition(SceneObject* object, Vector2 value) {
    SetPosition(object, value.x, value.y);
}
// Depth is kept: an object at (1,2,3) given 7 and 8 ends at (7,8,3). The Vector2 overload comes
// through here.
void SetPosition(SceneObject* object, float x, float y) {
    T(object)->SetPosition({x, y, Position(object).z});
}
void SetLocalPosition(SceneObject* object, Vector3 value) {
    T(object)->SetLocalPosition(value);
}
void SetLocalPosition(SceneObject* object, float x, float y, float z) {
    T(object)->SetLocalPosition({x, y, z});
}
void SetLocalPosition(SceneObject* object, Vector2 value) {
    SetLocalPosition(object, value.x, value.y);
}
void SetLocalPosition(SceneObject* object, float x, float y) {
    T(object)->SetLocalPosition({x, y, LocalPosition(object).z});
}
void SetLocalScale(SceneObject* object, Vector3 value) {
    T(object)->SetLocalScale(value);
}
void SetLocalScale(SceneObject* object, float x, float y, float z) {
    T(object)->SetLocalScale({x, y, z});
}
void SetLocalScale(SceneObject* object, Vector2 value) {
    SetLocalScale(object, value.x, value.y);
}
// The Z scale stays as it is, as Z does in the two-component position setters.
void SetLocalScale(SceneObject* object, float x, float y) {
    T(object)->SetLocalScale({x, y, LocalScale(object).z});
}
void SetEulerAngles(SceneObject* object, Vector3 value) {
    T(object)->SetEulerAngles(value);
}
void SetLocalEulerAngle(SceneObject* object, Vector3 value) {
    T(object)->SetLocalEulerAngles(value);
}

// Adds in world space, and the other AddPosition overloads end up here. Those with two components
// pass 0 for Z, so depth does not move.
void AddPosition(SceneObject* object, Vector3 value) {
    T(object)->SetPosition(Position(object) + value);
}
void AddPosition(SceneObject* object, float x, float y, float z) {
    AddPosition(object, Vector3{x, y, z});
}
void AddPosition(SceneObject* object, Vector2 value) {
    AddPosition(object, Vector3{value.x, value.y, 0});
}
void AddPosition(SceneObject* object, float x, float y) {
    AddPosition(object, Vector3{x, y, 0});
}
// The offset is in the parent's space, so a rotated or scaled parent changes how far and which way
// the object moves in the world.
void AddLocalPosition(SceneObject* object, Vector3 value) {
    T(object)->SetLocalPosition(LocalPosition(object) + value);
}
void AddLocalPosition(SceneObject* object, float x, float y, float z) {
    AddLocalPosition(object, Vector3{x, y, z});
}
void AddLocalPosition(SceneObject* object, Vector2 value) {
    AddLocalPosition(object, Vector3{value.x, value.y, 0});
}
void AddLocalPosition(SceneObject* object, float x, float y) {
    AddLocalPosition(object, Vector3{x, y, 0});
}
// The value is added and is not a factor: 0.5 takes a scale of 2 to 2.5, not to 3.
void AddLocalScale(SceneObject* object, Vector3 value) {
    T(object)->SetLocalScale(LocalScale(object) + value);
}
void AddLocalScale(SceneObject* object, float x, float y, float z) {
    AddLocalScale(object, Vector3{x, y, z});
}
void AddLocalScale(SceneObject* object, Vector2 value) {
    AddLocalScale(object, Vector3{value.x, value.y, 0});
}
void AddLocalScale(SceneObject* object, float x, float y) {
    AddLocalScale(object, Vector3{x, y, 0});
}

// --- Facing and scale ---

void LookAt(SceneObject* object, const SceneObject* target, Vector3 worldUp) {
    // The target's position is read once, so the object does not follow it; call again after the
    // target has moved.
    T(object)->LookAt(target->GetTransform()->Position(), worldUp);
}
void LookAt(SceneObject* object, const Transform* target, Vector3 worldUp) {
    T(object)->LookAt(target->Position(), worldUp);
}
void LookAt(SceneObject* object, Vector3 worldPoint, Vector3 worldUp) {
    T(object)->LookAt(worldPoint, worldUp);
}

Vector3 GetGlobalScale(const SceneObject* object) {
    Vector3 product = Vector3::One();
    for (const Transform* t = T(object); t; t = t->Parent())
        product = Vector3::Scale(product, t->LocalScale());
    return product;
}
// Each single-axis call climbs the whole parent chain again, so take GetGlobalScale once when
// several axes are needed.
float GetGlobalScaleX(const SceneObject* object) {
    return GetGlobalScale(object).x;
}
float GetGlobalScaleY(const SceneObject* object) {
    return GetGlobalScale(object).y;
}
float GetGlobalScaleZ(const SceneObject* object) {
    return GetGlobalScale(object).z;
}

} // namespace StudioZorvik::GameObjectExt
