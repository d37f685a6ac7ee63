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
            if (o) out.push_back(o.Get());
        return out;
    }

    /// A free instance, activated; grows by one when none is free.
    T* GetInstance() {
        if (T* free = GetAvailableObj()) return free;
        AddCapacity(1);
        return GetAvailableObj();
    }

    /// Makes `count` more (inactive) instances.
    void AddCapacity(int count) {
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
                    break;
                }
            }
        }
    }

    engine::Transform* Parent;

private:
    T* GetAvailableObj() {
        Prune();
        for (auto& o : objects_) {
            if (!o->GetSceneObject()->ActiveSelf()) {
                o->GetSceneObject()->SetActive(true);
                return o.Get();
            }
        }
        return nullptr;
    }
    /// Instances destroyed by their users leave the list.
    void Prune() {
        std::erase_if(objects_, [](const engine::Ref<T>& o) {
            return !o || o->GetSceneObject()->IsDestroyRequested();
        });
    }

    T* prefab_;
    std::vector<engine::Ref<T>> objects_;
};

} // namespace StudioZorvik
