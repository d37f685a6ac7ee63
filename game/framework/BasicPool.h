#pragma once
// A list pool of copies of one component template under one parent. An instance is free while its
// scene object's own active flag is off; a user gives it back by deactivating it.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <vector>

namespace StudioZorvik {

template <class T> class BasicPool {
public:
    BasicPool(T* prefab, engine::Transform* parent, int capacity) : Parent(parent), prefab_(prefab) {
        AddCapacity(capacity);
    }

    T* Prefab() const { return prefab_; }
    /// Every live instance, in order of creation.
    std::vector<T*> Objects() const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (o && !o->GetSceneObject()->IsDestroyRequested()) out.push_back(o.Get());
        return out;
    }

    /// The first free instance in order of creation, activated; grows by one when none is free.
    T* GetInstance() { return Take(0); }
    /// The same, but looks from the instance after the one handed out last, wrapping round: the same
    /// instance as GetInstance while every instance handed out since Rewind is still in use, found
    /// without walking past them again (a level build takes hundreds in a row).
    T* GetNextInstance() { return Take(next_); }
    void Rewind() { next_ = 0; }

    /// Makes `count` more (inactive) instances.
    void AddCapacity(int count) {
        Prune();
        for (int i = 0; i < count; ++i) {
            T* copy = engine::Object::Instantiate(prefab_, Parent);
            objects_.emplace_back(copy);
            copy->GetSceneObject()->SetActive(false);
        }
    }

    /// Destroys up to `count` free instances, from the front.
    void RemoveCapacity(int count) {
        for (int i = 0; i < count; ++i) {
            for (auto it = objects_.begin(); it != objects_.end(); ++it) {
                if (*it && !(*it)->GetSceneObject()->ActiveSelf()) {
                    engine::Object::Destroy((*it)->GetSceneObject());
                    objects_.erase(it);
                    next_ = 0;
                    break;
                }
            }
        }
    }

    engine::Transform* Parent;

private:
    T* Take(std::size_t from) {
        if (T* free = FindFree(from)) return free;
        AddCapacity(1);
        return FindFree(objects_.size() - 1);
    }
    /// Instances destroyed by their users are passed over here and leave the list when it grows.
    T* FindFree(std::size_t from) {
        const std::size_t n = objects_.size();
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = from + k < n ? from + k : from + k - n;
            T* instance = objects_[i].Get();
            if (instance == nullptr) continue;
            engine::SceneObject* object = instance->GetSceneObject();
            if (object->IsDestroyRequested() || object->ActiveSelf()) continue;
            object->SetActive(true);
            next_ = i + 1;
            return instance;
        }
        return nullptr;
    }
    void Prune() {
        std::erase_if(objects_, [](const engine::Ref<T>& o) {
            return !o || o->GetSceneObject()->IsDestroyRequested();
        });
        next_ = 0;
    }

    T* prefab_;
    std::vector<engine::Ref<T>> objects_;
    std::size_t next_ = 0;
};

} // namespace StudioZorvik
