/*
 * Gives engine objects their identity, passes destruction on to the engine, searches scenes for
 * components and deep-copies object trees. A copy runs in two passes: CloneTree builds and links
 * each object while filling a CloneMap from originals to copies, then InstantiateTree remaps
 * references, runs the hooks and refreshes activity. That order matters, since a component may
 * refer to an object that is copied later than itself. The engine's building_ counter spans both
 * passes.
 */
#include "engine/core/Object.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// Ids for objects made without an engine (they cannot live in a scene, but must still be unique).
std::atomic<int> g_looseIds{1 << 30};
} // namespace

Object::Object() : engine_(Engine::Current()) {
    // Loose ids start at 1 << 30 (1073741824), far above where a small engine counter runs;
    // fetch_add returns the old value, so two threads never draw the same one.
    id_ = engine_ ? engine_->NextInstanceId() : g_looseIds.fetch_add(1);
}

Object::Object(std::string name) : Object() {
    name_ = std::move(name);
}

// Delegating to the default constructor leaves the destroy flags and life_ at their defaults, so
// the copy shares no weak handles with the original. Its engine is the current one, not the one of
// `other`.
Object::Object(const Object& other) : Object() {
    name_ = other.name_;
}

Object::~Object() {
    // Handles may outlive the object because they share the token, so it has to be cleared here or
    // they would keep a dangling pointer.
    if (life_) life_->object = nullptr;
}

const std::shared_ptr<detail::Liveness>& Object::LivenessToken() const {
    if (!life_) {
        life_ = std::make_shared<detail::Liveness>();
        // A token first requested after destruction starts out null, so a late handle cannot make
        // a destroyed object look alive.
        life_->object = destroyed_ ? nullptr : const_cast<Object*>(this);
    }
    return life_;
}

void Object::Destroy(Object* object, float delay) {
    if (!object) return;
    Engine* e = object->engine_ ? object->engine_ : Engine::Current();
    if (e) e->RequestDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    Engine* e = object->engine_ ? object->engine_ : Engine::Current();
    if (e) e->DestroyNow(object);
}

void Object::DontDestroyOnLoad(SceneObject* object) {
    if (!object || object->IsDestroyRequested()) return;
    Transform* t = object->transform_;
    if (t->parent_) {
        Log::Warningf("DontDestroyOnLoad only works for root objects; '{}' has a parent", object->Name());
        return;
    }
    Engine* e = object->engine_;
    if (!e || object->IsTemplate() || object->scene_ == e->dontDestroyScene_.get()) return;
    // The scene is switched while the transform is unlinked: it leaves the root list under the old
    // scene and joins under the new one. The descendants carry their own scene_ and are updated
    // last.
    t->Unlink();
    object->scene_ = e->dontDestroyScene_.get();
    t->Link(nullptr, -1);
    Transform::SetSceneBelow(t, object->scene_);
}

namespace {
void FindIn(const SceneObject* o, bool includeInactive, bool firstOnly, void* (*match)(Component*),
            std::vector<void*>& out) {
    // An inactive object ends the descent here, so nothing below it is visited either.
    if (!includeInactive && !o->ActiveInHierarchy()) return;
    for (int i = 0; i < o->ComponentCount(); ++i) {
        if (void* p = match(o->ComponentAt(i))) {
            // The pointer is stored exactly as `match` cast it, so the caller must cast it back to
            // that same type; with multiple inheritance another type could need a different
            // address.
            out.push_back(p);
            if (firstOnly) return;
        }
    }
    const Transform* t = o->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        FindIn(t->GetChild(i)->GetSceneObject(), includeInactive, firstOnly, match, out);
        if (firstOnly && !out.empty()) return;
    }
}
} // namespace

std::vector<void*>& detail::SearchScratch() {
    thread_local std::vector<void*> scratch;
    return scratch;
}

void Object::FindComponents(bool includeInactive, bool firstOnly, void* (*match)(Component*),
                            std::vector<void*>& out) {
    // With firstOnly, `out` must be empty on entry, because any entry in it counts as a hit and
    // stops the walk. Without a current engine it stays as it was. The scene of kept objects is
    // searched last.
    Engine* e = Engine::Current();
    if (!e) return;
    auto searchScene = [&](const Scene& scene) {
        for (Transform* root : scene.roots_) {
            FindIn(root->GetSceneObject(), includeInactive, firstOnly, match, out);
            if (firstOnly && !out.empty()) return;
        }
    };
    for (auto& scene : e->scenes_) {
        searchScene(*scene);
        if (firstOnly && !out.empty()) return;
    }
    searchScene(*e->dontDestroyScene_);
}

Component* Object::CopyComponentFor(const Component* source, SceneObject* owner) {
    // The pending owner is set just for the duration of the clone call, so code that runs while
    // the copy is constructed can find it. It is reset before the null check, so a failed clone
    // leaves no stale owner behind.
    detail::SetPendingOwner(owner);
    Component* copy = source->cloner_ ? source->cloner_(*source) : source->Clone();
    detail::SetPendingOwner(nullptr);
    if (!copy) return nullptr;
    copy->object_ = owner;
    copy->hasUpdate_ = source->hasUpdate_;
    copy->hasFixedUpdate_ = source->hasFixedUpdate_;
    copy->hasLateUpdate_ = source->hasLateUpdate_;
    copy->cloner_ = source->cloner_;
    copy->enabled_ = source->enabled_;
    return copy;
}

/// Copies one object and (recursively) its children under `parent`; lifecycle is held back by the
/// caller until the whole tree is in place.
SceneObject* Object::CloneTree(Engine& e, const SceneObject* source, Transform* parent, CloneMap& map,
                               std::vector<Component*>& copies) {
    // A copy has every child of its original, also those the loader has not built yet.
    if (source->HasDeferredChildren()) const_cast<SceneObject*>(source)->BuildDeferredChildren();
    auto object = std::unique_ptr<SceneObject>(new SceneObject(source->name_));
    SceneObject* raw = object.get();
    raw->tag_ = source->tag_;
    raw->layer_ = source->layer_;
    raw->activeSelf_ = source->activeSelf_;
    raw->scene_ = parent ? parent->object_->scene_ : &e.CreationScene();
    // The engine's map takes ownership here; `raw` stays valid because moving the unique_ptr does
    // not move the object.
    e.objects_[raw] = std::move(object);

    Component* transformCopy = CopyComponentFor(source->transform_, raw);
    auto* t = dynamic_cast<Transform*>(transformCopy);
    // Reached when cloning gave null or something that is not a Transform. An object cannot do
    // without one, so it is copy-constructed directly and given the owner and type setup by hand.
    if (!t) {
        delete transformCopy;
        t = new Transform(*source->transform_);
        t->object_ = raw;
        detail::InitComponentType<Transform>(t);
    }
    raw->transform_ = t;
    raw->components_.emplace_back(t);
    t->Link(parent, -1);
    map.Add(source, raw);
    map.Add(source->transform_, t);
    copies.push_back(t);

    // Slot 0 holds the transform, which was copied above, so the loop starts at 1.
    for (size_t i = 1; i < source->components_.size(); ++i) {
        const Component* c = source->components_[i].get();
        Component* copy = CopyComponentFor(c, raw);
        if (!copy) {
            Log::Warningf("Instantiate: a component of '{}' cannot be copied and is left out", source->name_);
            continue;
        }
        raw->Attach(copy);
        map.Add(c, copy);
        copies.push_back(copy);
    }
    const Transform* st = source->transform_;
    for (Transform* child : st->children_)
        CloneTree(e, child->object_, t, map, copies);
    return raw;
}

namespace {
std::vector<Object::InstantiateHook>& InstantiateHooks() {
    // A function-local static is built on first use, so hooks can be added during static
    // initialization of other source files.
    static std::vector<Object::InstantiateHook> hooks;
    return hooks;
}
} // namespace

void Object::AddInstantiateHook(InstantiateHook hook) {
    auto& hooks = InstantiateHooks();
    if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

SceneObject* Object::InstantiateTree(const SceneObject* original, Transform* parent, CloneMap& map) {
    if (!original || original->destroyed_) {
        Log::Error("Instantiate: the object to copy is null or destroyed");
        return nullptr;
    }
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("Instantiate called without an engine");
        return nullptr;
    }
    if (parent && (parent->IsDestroyRequested() || parent->object_->destroying_)) {
        Log::Warningf("Instantiate: parent of the copy of '{}' is destroyed; the copy is a root",
                      original->name_);
        parent = nullptr;
    }
    // A counter rather than a flag, so that a copy made while another is being built does not end
    // the outer build early.
    ++e->building_;
    std::vector<Component*> copies;
    SceneObject* root = CloneTree(*e, original, parent, map, copies);
    root->name_ = original->name_ + "(Clone)";
    // CloneTree copied a pose relative to the original's parent, which a root lacks, so the world
    // pose becomes the local one. With an unrotated, unscaled parent at x = 10 and the original at
    // local x = 2, the copy gets 12. The fields are written directly, hence the new stamp.
    if (!parent) {
        const Transform* ot = original->transform_;
        root->transform_->localPosition_ = ot->Position();
        root->transform_->localRotation_ = ot->Rotation();
        root->transform_->localScale_ = ot->LossyScale();
        root->transform_->stamp_ = Transform::NextStamp();
    }
    for (Component* c : copies) {
        c->RemapReferences(map);
        for (InstantiateHook hook : InstantiateHooks())
            hook(*c, map);
    }
    --e->building_;
    // Activity is refreshed after remapping, so components that wake now already refer to objects
    // inside the copy.
    if (e->building_ == 0) root->RefreshActive();
    return root;
}

SceneObject* Object::Instantiate(const SceneObject* original, Transform* parent) {
    CloneMap map;
    return InstantiateTree(original, parent, map);
}

SceneObject* Object::Instantiate(const SceneObject* original, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
    CloneMap map;
    SceneObject* root = InstantiateTree(original, parent, map);
    if (root) root->GetTransform()->SetPositionAndRotation(position, rotation);
    return root;
}

Component* Object::InstantiateComponent(const Component* original, Transform* parent) {
    if (!original || !original->object_) return nullptr;
    CloneMap map;
    if (!InstantiateTree(original->object_, parent, map)) return nullptr;
    Object* copy = map.MapObject(original);
    // Getting the original back from the map means no copy of it was recorded, as for a component
    // CloneTree left out; null is returned so the caller does not mistake the original for its
    // copy.
    return copy == original ? nullptr : static_cast<Component*>(copy);
}

} // namespace engine
