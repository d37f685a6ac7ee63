#pragma once
// Component types known by their run-time type: how to find one on an object, how to add one, and the
// members (fields and properties, public or not) that the copy helpers carry from one component to
// another. A type registers its members once, usually next to its definition or at start-up:
//
//   ComponentTypeTable::Register<HairTint>()
//       .Field("color", &HairTint::color)
//       .Field("cache", &HairTint::cache, MemberAccess::NonPublic)
//       .Property("Strength", &HairTint::Strength, &HairTint::SetStrength);
//
// Every registered type also has the writable properties every component has: "name" (its object's
// name) and "enabled".

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace StudioZorvik {

enum class MemberKind { Field, Property };
enum class MemberAccess { Public, NonPublic };

/// One copyable member of a component type.
struct CopyMember {
    std::string name;
    MemberKind kind = MemberKind::Field;
    MemberAccess access = MemberAccess::Public;
    /// Reads the member from the source and writes it into the target (both of the registered type).
    std::function<void(engine::Component& target, const engine::Component& source)> copy;
};

/// What the table knows about one run-time type.
struct ComponentTypeEntry {
    std::type_index type = typeid(void);
    /// The type's full name, namespaces included.
    std::string qualifiedName;
    /// The object's first component of the type (or of a type derived from it); null when none.
    std::function<engine::Component*(const engine::SceneObject&)> find;
    /// Adds a new component of the type; empty for types that cannot be default-constructed.
    std::function<engine::Component*(engine::SceneObject&)> add;
    /// In registration order; the common component properties come last.
    std::vector<CopyMember> members;
};

/// The full name of a run-time type ("Felmora::HairTint").
std::string QualifiedTypeName(std::type_index type);

class ComponentTypeTable {
public:
    template <class T> class Binding {
    public:
        explicit Binding(ComponentTypeEntry& entry) : entry_(&entry) {}

        template <class V>
        Binding& Field(std::string name, V T::*member, MemberAccess access = MemberAccess::Public) {
            Add({std::move(name), MemberKind::Field, access,
                 [member](engine::Component& target, const engine::Component& source) {
                     static_cast<T&>(target).*member = static_cast<const T&>(source).*member;
                 }});
            return *this;
        }
        /// A writable property: the getter reads the source, the setter writes the target.
        template <class G, class S>
        Binding& Property(std::string name, G getter, S setter, MemberAccess access = MemberAccess::Public) {
            Add({std::move(name), MemberKind::Property, access,
                 [getter, setter](engine::Component& target, const engine::Component& source) {
                     std::invoke(setter, static_cast<T&>(target),
                                 std::invoke(getter, static_cast<const T&>(source)));
                 }});
            return *this;
        }
        /// Takes over the members registered so far for a base type.
        template <class Base>
        requires(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>) Binding& Inherits() {
            if (const ComponentTypeEntry* base = ComponentTypeTable::Find(typeid(Base))) {
                for (const CopyMember& m : base->members)
                    if (!IsCommon(m.name)) Add(m);
            }
            return *this;
        }

    private:
        void Add(CopyMember member) {
            auto& members = entry_->members;
            std::size_t at = members.size() - CommonCount();
            for (auto& existing : members)
                if (existing.name == member.name) {
                    existing = std::move(member);
                    return;
                }
            members.insert(members.begin() + static_cast<std::ptrdiff_t>(at), std::move(member));
        }
        ComponentTypeEntry* entry_;
    };

    /// Registers T (again: starting without members of its own). T must be a component type.
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static Binding<T> Register() {
        ComponentTypeEntry& entry = Slot(typeid(T));
        entry.find = [](const engine::SceneObject& o) -> engine::Component* { return o.GetComponent<T>(); };
        if constexpr (std::is_default_constructible_v<T> && !std::is_base_of_v<engine::Transform, T>) {
            entry.add = [](engine::SceneObject& o) -> engine::Component* { return o.AddComponent<T>(); };
        } else {
            entry.add = nullptr;
        }
        AddCommonMembers(entry);
        return Binding<T>(entry);
    }

    /// The entry of a type, or null when it was never registered.
    static const ComponentTypeEntry* Find(std::type_index type);
    /// The entry of the component's run-time type, or null.
    static const ComponentTypeEntry* For(const engine::Component& component);

private:
    template <class T> friend class Binding;
    static bool IsCommon(const std::string& name) { return name == "name" || name == "enabled"; }
    static std::size_t CommonCount() { return 2; }
    static ComponentTypeEntry& Slot(std::type_index type);
    /// Starts the member list afresh with the common component properties.
    static void AddCommonMembers(ComponentTypeEntry& entry);
};

} // namespace StudioZorvik
