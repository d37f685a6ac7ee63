#pragma once
// Ref<T>: a weak handle to an engine object. It reads as null once the object is destroyed, so it is
// safe to keep in routines, lambdas and event subscribers.
//
//   Ref<Enemy> target = enemy;
//   if (target) target->Hit();

#include "engine/core/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { Reset(other.Get()); }

    Ref& operator=(T* object) {
        Reset(object);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset(nullptr);
        return *this;
    }

    /// The object, or nullptr once it is destroyed.
    T* Get() const { return life_ && life_->object ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    /// Reads as the pointer, so `if (ref)` and passing a Ref where a T* is wanted both work.
    operator T*() const { return Get(); }

    /// True when the handle was set to an object that is gone now.
    bool IsExpired() const { return life_ && !life_->object; }
    void Reset(T* object = nullptr) {
        ptr_ = object;
        if (object) {
            life_ = static_cast<const Object*>(object)->LivenessToken();
        } else {
            life_.reset();
        }
    }

    template <class U> bool operator==(const Ref<U>& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    std::shared_ptr<detail::Liveness> life_;
    T* ptr_ = nullptr;
};

} // namespace engine
