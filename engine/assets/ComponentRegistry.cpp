/*
 * Keeps the component types that data files can name, findable both by name and by C++ type.
 * Registering goes through Slot, which hands out the entry that a ComponentBinding then fills with
 * fields; loading looks entries up by name, and copying looks them up by type to remap references.
 */
#include "engine/assets/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

const FieldBinding* ComponentType::FindField(std::string_view fieldName) const {
    for (const FieldBinding& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

std::string detail::TypeNameForErrors(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // "engine::Transform" reads better as "Transform".
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    // Plain Object::Instantiate copies of loaded templates get their bound reference fields remapped too.
    static const bool hooked = [] {
        // The static initialiser runs once, so the hook is added once however often Global is
        // called; a second hook would remap each copy twice.
        Object::AddInstantiateHook([](Component& copy, const CloneMap& map) {
            ComponentRegistry::Global().RemapReferences(copy, map);
        });
        return true;
    }();
    (void)hooked;
    return registry;
}

// Registering a name again reuses its ComponentType and empties the fields. The entries are held
// by unique_ptr, so pointers given out by Find or kept in a binding stay valid as the map grows.
ComponentType& ComponentRegistry::Slot(std::string name, std::type_index type) {
    auto it = byName_.find(name);
    if (it == byName_.end()) it = byName_.emplace(name, std::make_unique<ComponentType>()).first;
    ComponentType& slot = *it->second;
    // A new entry still has typeid(void) here, for which the erase finds nothing.
    if (slot.type != type) byType_.erase(slot.type);
    slot.name = std::move(name);
    slot.type = type;
    slot.fields.clear();
    byType_[type] = &slot;
    return slot;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(byName_.size());
    for (const auto& entry : byName_)
        names.push_back(entry.first);
    return names;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::FindType(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// The lookup wants the exact type: a component whose own type is not registered is left as it is,
// even if its base type is registered. Value and asset fields have no remap function and are
// passed over.
void ComponentRegistry::RemapReferences(Component& component, const CloneMap& map) const {
    const ComponentType* type = FindType(typeid(component));
    if (type == nullptr) return;
    for (const FieldBinding& f : type->fields)
        if (f.remap) f.remap(component, map);
}

} // namespace engine
