#pragma once
// The original-to-copy map of one Instantiate call, handed to Component::RemapReferences.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <unordered_map>

namespace engine {

class CloneMap {
public:
    /// The copy of `original` when it was part of the copied tree; otherwise `original` itself.
    Object* MapObject(const Object* original) const {
        auto it = map_.find(original);
        return it != map_.end() ? it->second : const_cast<Object*>(original);
    }
    template <class T> T* Map(T* original) const {
        if (!original) return nullptr;
        return dynamic_cast<T*>(MapObject(static_cast<const Object*>(original)));
    }
    template <class T> void Remap(T*& field) const { field = Map(field); }
    template <class T> void Remap(Ref<T>& field) const { field = Map(field.Get()); }
    template <class T> void Remap(std::vector<T*>& fields) const {
        for (auto& f : fields)
            Remap(f);
    }
    template <class T> void Remap(std::vector<Ref<T>>& fields) const {
        for (auto& f : fields)
            Remap(f);
    }
    bool Contains(const Object* original) const { return map_.count(original) != 0; }
    void Add(const Object* original, Object* copy) { map_[original] = copy; }

private:
    std::unordered_map<const Object*, Object*> map_;
};

} // namespace engine
