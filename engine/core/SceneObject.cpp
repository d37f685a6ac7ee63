/*
 * Creates scene objects, attaches their components and keeps the active state of the hierarchy in
 * step with the Awake, enable and disable hooks. New objects pass through CreateWith, which hands
 * ownership to the engine, installs the transform, links it to its parent and calls RefreshActive.
 * While the engine's building_ count is above zero, creation, Attach and SetActive record state
 * without starting those hooks. Hooks run synchronously and may change the object, so flags and
 * list sizes are read again after them. The searches walk the same tree with a matcher function.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {
namespace {
// A component's object_ is assigned only after construction, by Attach or InstallTransform, so
// this carries the owner until then.
thread_local SceneObject* g_pendingOwner = nullptr;
}
void SetPendingOwner(SceneObject* owner) {
    g_pendingOwner = owner;
}
SceneObject* PendingOwner() {
    return g_pendingOwner;
}
} // namespace detail

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {}

// Popping from the back destroys components in reverse attachment order, so those attached earlier
// still exist while a later one is torn down.
SceneObject::~SceneObject() {
    // Components go first (the transform last), while the object is still whole.
    while (components_.size() > 1)
        components_.pop_back();
    components_.clear();
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    auto* transform = new Transform();
    detail::InitComponentType<Transform>(transform);
    return CreateWith(std::move(name), parent, std::unique_ptr<Transform>(transform));
}

SceneObject* SceneObject::CreateWith(std::string name, Transform* parent,
                                     std::unique_ptr<Transform> transform) {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Errorf("SceneObject::Create('{}') called without an engine", name);
        return nullptr;
    }
    if (parent && (parent->IsDestroyRequested() || parent->object_->destroying_)) {
        Log::Warningf("SceneObject::Create('{}'): the parent is destroyed; created as a root", name);
        parent = nullptr;
    }
    auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    SceneObject* raw = object.get();
    raw->scene_ = parent ? parent->object_->scene_ : &e->CreationScene();
    // The engine's map owns the object from here on; raw stays valid because only the owning
    // pointer moves.
    e->objects_[raw] = std::move(object);
    Transform* t = transform.release();
    t->object_ = raw;
    raw->transform_ = t;
    // The transform has to be element 0: the destructor leaves it for last and InstallTransform
    // replaces that slot.
    raw->components_.emplace_back(t);
    e->RegisterComponent(t);
    t->Link(parent, -1);
    // A new object starts with activeInHierarchy_ false, so under an active parent this call sees
    // a change and runs the first Awake.
    if (e->building_ == 0) raw->RefreshActive();
    return raw;
}

SceneObject* SceneObject::CreateTemplate(std::string name) {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Errorf("SceneObject::CreateTemplate('{}') called without an engine", name);
        return nullptr;
    }
    // The creation scene is swapped only around Create and then restored, so objects created
    // afterwards go where they would have gone before.
    engine::Scene* outer = e->creationScene_;
    e->creationScene_ = e->templateScene_.get();
    SceneObject* object = Create(std::move(name));
    e->creationScene_ = outer;
    return object;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Errorf("Layer {} of '{}' is out of range 0..31; kept {}", layer, Name(), layer_);
        return;
    }
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    // Built before the flag changes, so the new children are in place when RefreshActive walks
    // down to them.
    if (active && deferredChildren_) BuildDeferredChildren();
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    MarkStateChanged();
    if (destroying_ || destroyed_) return;
    if (engine_ && engine_->building_ > 0) return;
    RefreshActive();
}

void SceneObject::BuildDeferredChildren() {
    if (!deferredChildren_ || destroying_ || destroyed_) return;
    // Taken first: the build may look below this object again.
    std::function<void(SceneObject&)> build = std::move(deferredChildren_);
    // A moved-from std::function may hold anything, so it is cleared explicitly;
    // HasDeferredChildren then reads false during the build and a nested call returns at once.
    deferredChildren_ = nullptr;
    build(*this);
}

bool SceneObject::IsTemplate() const {
    return scene_ && scene_->holdsTemplates_;
}

Component* SceneObject::ComponentAt(int index) const {
    if (index < 0 || index >= ComponentCount()) return nullptr;
    return components_[static_cast<size_t>(index)].get();
}

void SceneObject::Attach(Component* component) {
    component->object_ = this;
    components_.emplace_back(component);
    MarkStateChanged();
    if (!engine_) return;
    engine_->RegisterComponent(component);
    // On an inactive object the component just waits; RefreshActive awakens it when the object
    // first becomes active.
    if (engine_->building_ > 0 || !activeInHierarchy_) return;
    // Set before the call: if Awake switches the object off and on again, RefreshActive must not
    // awaken this component a second time.
    component->awoken_ = true;
    component->Awake();
    // Awake may have disabled or destroyed the component or deactivated the object, so the
    // conditions are checked afresh.
    if (component->enabled_ && activeInHierarchy_ && !component->destroying_) component->CallEnable();
}

void SceneObject::InstallTransform(std::unique_ptr<Transform> transform, bool keepPose) {
    Transform* old = transform_;
    Transform* t = transform.get();
    t->object_ = this;
    if (keepPose && old) {
        t->localPosition_ = old->localPosition_;
        t->localRotation_ = old->localRotation_;
        t->localScale_ = old->localScale_;
    }
    t->stamp_ = Transform::NextStamp();
    ++Transform::parentClock_;
    if (old) {
        // Take the old transform's place among its siblings and adopt its children.
        t->parent_ = old->parent_;
        std::vector<Transform*>& siblings = old->SiblingList();
        // Overwriting the pointer in place keeps the sibling index; removing and adding would move
        // the object to the end.
        for (auto& s : siblings) {
            if (s == old) s = t;
        }
        t->children_ = std::move(old->children_);
        old->children_.clear();
        // The children must point at the new transform before the old one is disabled and retired,
        // or their parent links would lead to a discarded component.
        for (Transform* child : t->children_)
            child->parent_ = t;
        old->parent_ = nullptr;
        old->destroying_ = true;
        old->CallDisable();
        if (engine_) {
            engine_->NotifyComponentDestroyed(old);
            engine_->UnregisterComponent(old);
            engine_->Retire(old);
            // Moving the old transform out keeps it allocated past this call; otherwise the
            // assignment to slot 0 below would delete it at once.
            engine_->graveyard_.push_back(std::move(components_[0]));
        }
        components_[0] = std::move(transform);
    } else {
        components_.insert(components_.begin(), std::move(transform));
    }
    transform_ = t;
    if (!engine_) return;
    engine_->RegisterComponent(t);
    if (activeInHierarchy_ && engine_->building_ == 0) {
        t->awoken_ = true;
        t->Awake();
        if (t->enabled_ && activeInHierarchy_) t->CallEnable();
    }
    t->PoseChanged();
}

void SceneObject::RefreshActive() {
    if (destroying_ || destroyed_) return;
    const Transform* parent = transform_->parent_;
    // A root takes its parent state from its scene. A template scene counts as inactive, which
    // keeps templates and everything below them from waking even though their own flag is true.
    bool parentActive = parent ? parent->object_->activeInHierarchy_ : (scene_ && !scene_->holdsTemplates_);
    bool now = activeSelf_ && parentActive;
    // Children depend on this object only through activeInHierarchy_, so an unchanged value ends
    // the walk. Switching off a child whose parent is already inactive, for example, stops here
    // without running a hook.
    if (now == activeInHierarchy_) return;
    // Stored before the hooks run, so a hook that calls SetActive compares against the new value
    // and its nested call makes the complete opposite switch.
    activeInHierarchy_ = now;
    // Index loops: a hook may add components or children.
    if (now) {
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
            Component* c = components_[i].get();
            if (c->destroying_) continue;
            // Awake runs once per component; later activations go straight to CallEnable.
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && activeInHierarchy_ && !c->destroying_) c->CallEnable();
        }
    } else {
        for (size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i)
            components_[i]->CallDisable();
    }
    if (activeInHierarchy_ != now) return; // a hook flipped it back; that call did the rest
    for (size_t i = 0; i < transform_->children_.size(); ++i)
        transform_->children_[i]->object_->RefreshActive();
    // Reached after the whole subtree is done, so the engine hears of changed descendants before
    // this object.
    if (engine_) engine_->NotifyActiveChanged(this);
}

// The pointers in out come from a cast to the matcher's own type, so they must be cast back to
// exactly that type.
void SceneObject::Collect(Matcher match, bool firstOnly, std::vector<void*>& out) const {
    for (const auto& c : components_) {
        if (void* p = match(c.get())) {
            out.push_back(p);
            if (firstOnly) return;
        }
    }
}

void SceneObject::CollectInChildren(Matcher match, bool includeInactive, bool firstOnly,
                                    std::vector<void*>& out) const {
    if (!includeInactive && !activeInHierarchy_) return;
    Collect(match, firstOnly, out);
    // The recursion shares one out list and takes a non-empty list as found, so a firstOnly search
    // must start with it empty.
    if (firstOnly && !out.empty()) return;
    for (const Transform* child : transform_->children_) {
        child->object_->CollectInChildren(match, includeInactive, firstOnly, out);
        if (firstOnly && !out.empty()) return;
    }
}

// Visits objects in the order of CollectInChildren, but returns the hit straight up through the
// recursion.
void* SceneObject::FirstInChildren(Matcher match, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (const auto& c : components_)
        if (void* p = match(c.get())) return p;
    for (const Transform* child : transform_->children_)
        if (void* p = child->object_->FirstInChildren(match, includeInactive)) return p;
    return nullptr;
}

void* SceneObject::FirstInParents(Matcher match) const {
    for (const Transform* t = transform_; t; t = t->parent_) {
        const SceneObject* o = t->object_;
        // An inactive object is passed over without ending the climb: starting from an inactive
        // child of an active parent, the parent's components are still searched.
        if (!o->activeInHierarchy_) continue;
        for (const auto& c : o->components_)
            if (void* p = match(c.get())) return p;
    }
    return nullptr;
}

void SceneObject::CollectInParents(Matcher match, bool includeInactive, bool firstOnly,
                                   std::vector<void*>& out) const {
    for (const Transform* t = transform_; t; t = t->parent_) {
        const SceneObject* o = t->object_;
        // With includeInactive false, the starting object is skipped too when it is inactive, so
        // the results begin at its nearest active ancestor.
        if (!includeInactive && !o->activeInHierarchy_) continue;
        o->Collect(match, firstOnly, out);
        if (firstOnly && !out.empty()) return;
    }
}

} // namespace engine
