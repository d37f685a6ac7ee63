#pragma once
// The two singleton bases.
//
// Singleton<T> (scene singleton): the one active T placed in the loaded scenes, found on first
// access and cached while it lives; never created. More than one active T is an error: every one
// of them is destroyed and the access yields none.
//
// StudioZorvik::Singleton<T> (service facade): made on first access on a new object named
// "<T> (Singleton)" that survives scene loads.
//
// Inside namespace StudioZorvik the plain name means the facade base; scene singletons there derive
// from ::Singleton<T>.

#include "game/framework/TypeName.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <mutex>
#include <string>

template <class T> class Singleton : public engine::Component {
public:
    /// The scene's T, or none.
    static T* instance() {
        if (T* cached = _mInstance.Get()) return cached;
        return mInstance();
    }
    /// Stores the object as the cached instance when it is a T; anything else clears the cache.
    static void instance(engine::Object* value) { _mInstance = dynamic_cast<T*>(value); }
    /// Takes a placed T as the instance before the lookup could see it (its object not active yet,
    /// as while a scene file is still being woken): the lookup's duplicate rule holds, counting the
    /// inactive ones too. None when there is more than one.
    static T* Adopt(T* placed) {
        if (placed == nullptr) return instance();
        if (_mInstance.Get() == placed) return placed;
        if (RejectDuplicates(engine::Object::FindObjectsOfType<T>(true))) return nullptr;
        _mInstance = placed;
        return placed;
    }

private:
    static T* mInstance() {
        std::vector<T*> found = engine::Object::FindObjectsOfType<T>();
        if (found.size() == 1) {
            _mInstance = found.front();
            return found.front();
        }
        RejectDuplicates(found);
        _mInstance = nullptr;
        return nullptr;
    }
    /// More than one: the error line, every one of them destroyed, no instance.
    static bool RejectDuplicates(const std::vector<T*>& found) {
        if (found.size() <= 1) return false;
        engine::Log::Error("You have more than one " + std::string(StudioZorvik::TypeName<T>()) +
                           " in the scene. You only need 1, it's a singleton!");
        for (T* t : found)
            engine::Object::Destroy(t->GetSceneObject());
        _mInstance = nullptr;
        return true;
    }

    static inline engine::Ref<T> _mInstance;
};

namespace StudioZorvik {

template <class T> class Singleton : public engine::Component {
public:
    /// The facade; made on the first read. (Made again only if the engine that held it has gone,
    /// which happens between tests.)
    static T* Instance() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (T* existing = LazyInstance.Get()) return existing;
        LazyInstance = CreateSingleton();
        return LazyInstance.Get();
    }

private:
    static T* CreateSingleton() {
        engine::SceneObject* object =
            engine::SceneObject::Create(std::string(TypeName<T>()) + " (Singleton)");
        T* component = object->AddComponent<T>();
        engine::Object::DontDestroyOnLoad(object);
        return component;
    }

    static inline engine::Ref<T> LazyInstance;
    static inline std::mutex mutex_;
};

} // namespace StudioZorvik
