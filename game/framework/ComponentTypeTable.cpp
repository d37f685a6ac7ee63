/*
 * Holds the process-wide map from run-time type to entry. Registration creates or reuses an entry
 * through Slot and resets its members, while Find and For only read.
 */
#include "game/framework/ComponentTypeTable.h"

#include <cstdlib>
#include <cxxabi.h>

namespace StudioZorvik {

namespace {
std::map<std::type_index, std::unique_ptr<ComponentTypeEntry>>& Entries() {
    // Built on first use, so registrations made during static initialisation find a live map.
    static std::map<std::type_index, std::unique_ptr<ComponentTypeEntry>> entries;
    return entries;
}
} // namespace

std::string QualifiedTypeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, so it is freed after being copied;
    // "N7Felmora8HairTintE" becomes "Felmora::HairTint".
    std::free(demangled);
    return name;
}

ComponentTypeEntry& ComponentTypeTable::Slot(std::type_index type) {
    auto& slot = Entries()[type];
    if (!slot) {
        slot = std::make_unique<ComponentTypeEntry>();
        slot->type = type;
        slot->qualifiedName = QualifiedTypeName(type);
    }
    return *slot;
}

void ComponentTypeTable::AddCommonMembers(ComponentTypeEntry& entry) {
    // Binding::Add inserts before the last CommonCount() members, so exactly two must be pushed
    // here: the first field goes to index 2 - 2 = 0.
    entry.members.clear();
    entry.members.push_back(
        {"name", MemberKind::Property, MemberAccess::Public,
         [](engine::Component& target, const engine::Component& source) { target.SetName(source.Name()); }});
    entry.members.push_back({"enabled", MemberKind::Property, MemberAccess::Public,
                             [](engine::Component& target, const engine::Component& source) {
                                 target.SetEnabled(source.Enabled());
                             }});
}

const ComponentTypeEntry* ComponentTypeTable::Find(std::type_index type) {
    // Indexing with [] would insert a null entry for an unknown type.
    auto it = Entries().find(type);
    return it != Entries().end() ? it->second.get() : nullptr;
}

const ComponentTypeEntry* ComponentTypeTable::For(const engine::Component& component) {
    return Find(typeid(component));
}

} // namespace StudioZorvik
