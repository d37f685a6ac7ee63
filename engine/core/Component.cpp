/*
 * Ties a component's enabled flag to its OnEnable and OnDisable hooks and takes name, tag and
 * transform from the owning object. SetEnabled goes through CallEnable and CallDisable, where
 * enableCalled_ keeps the two hooks paired.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

Component::Component() : object_(detail::PendingOwner()) {}

Component::Component(const Component& other) : Object(other), object_(detail::PendingOwner()) {
    enabled_ = other.enabled_;
}

Component::~Component() = default;

Transform* Component::GetTransform() const {
    return object_ ? object_->GetTransform() : nullptr;
}

const std::string& Component::Name() const {
    return object_ ? object_->Name() : Object::Name();
}

void Component::SetName(std::string name) {
    if (object_) {
        object_->SetName(std::move(name));
    } else {
        Object::SetName(std::move(name));
    }
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    SceneObject::MarkStateChanged();
    if (!object_ || destroying_) return;
    if (enabled) {
        // Before Awake only the flag changes; no OnEnable runs from here.
        if (object_->activeInHierarchy_ && awoken_) CallEnable();
    } else {
        CallDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy_;
}

const std::string& Component::Tag() const {
    static const std::string untagged = "Untagged";
    return object_ ? object_->Tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const {
    return Tag() == tag;
}

void Component::CallEnable() {
    if (enableCalled_ || destroying_) return;
    enableCalled_ = true;
    // PhaseList::Add ignores a component already queued, so switching off and on before Start
    // still queues it once.
    if (!started_ && engine_) engine_->QueueStart(this);
    OnEnable();
}

void Component::CallDisable() {
    // Engine calls this on destroy without asking first; a component with no open OnEnable gets no
    // OnDisable.
    if (!enableCalled_) return;
    enableCalled_ = false;
    OnDisable();
}

} // namespace engine
