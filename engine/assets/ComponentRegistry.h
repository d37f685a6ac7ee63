#pragma once
// Which component types data files may name, and how each binds its fields to the file format. Each
// type registers once, usually next to its definition or at start-up, under the name the files use
// for it (`name` below):
//
//   registry.Register<T>(name)
//       .Field("speed", &T::speed)          // a value: number, vector, colour, enum, curve, list...
//       .Field("target", &T::target)        // a pointer or Ref to an object of the same file, by path
//       .Asset("coin", &T::coinTemplate);   // an asset by name
//
// Reference fields are filled once the whole file is built. A copy made with TemplateLibrary (or a
// component's RemapReferences calling ComponentRegistry::RemapReferences) points them into the copy.

#include "engine/assets/AssetResolver.h"
#include "engine/assets/FieldCodec.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

/// Finds the objects of the file being loaded by path: "Root/Child/Grandchild".
class ObjectLookup {
public:
    virtual ~ObjectLookup() = default;
    virtual SceneObject* Find(std::string_view path) const = 0;
};

struct FieldBinding {
    std::string name;
    /// Values and assets: read while the object is built.
    std::function<bool(Component&, const Json&, std::string& error, const FieldReport&)> read;
    /// References into the file: resolved once every object of the file exists.
    std::function<bool(Component&, const Json&, const ObjectLookup&, std::string& error)> resolve;
    /// References again: points them into a copy.
    std::function<void(Component&, const CloneMap&)> remap;
    bool IsReference() const { return static_cast<bool>(resolve); }
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    /// Adds the component to an object (for a transform type: replaces the object's transform).
    std::function<Component*(SceneObject&)> add;
    bool isTransform = false;
    /// An object of a scene file that carries this component and starts inactive has its children
    /// built only when they are first needed (SceneObject::DeferChildren): a layout that may never show.
    bool childrenBuiltWhenNeeded = false;
    std::vector<FieldBinding> fields;
    const FieldBinding* FindField(std::string_view fieldName) const;
};

namespace detail {

template <class V> struct RefTraits { static constexpr bool isReference = false; };
template <class T>
requires std::is_base_of_v<Object, T>
struct RefTraits<T*> {
    static constexpr bool isReference = true;
    using Target = T;
    static void Set(T*& field, T* value) { field = value; }
};
template <class T> struct RefTraits<Ref<T>> {
    static constexpr bool isReference = true;
    using Target = T;
    static void Set(Ref<T>& field, T* value) { field = value; }
};

template <class V> inline constexpr bool IsReference = RefTraits<V>::isReference;
template <class V> inline constexpr bool IsVector = false;
template <class V> inline constexpr bool IsVector<std::vector<V>> = true;
template <class V> inline constexpr bool IsReferenceList = false;
template <class V> inline constexpr bool IsReferenceList<std::vector<V>> = RefTraits<V>::isReference;

std::string TypeNameForErrors(const std::type_info& type);

/// The object or component a path names, for a reference field of target type T.
template <class T> bool ResolveOne(const Json& j, const ObjectLookup& lookup, T*& out, std::string& error) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        error = "expected a path like \"Root/Child\" or null, got " + DescribeJson(j);
        return false;
    }
    const std::string path = j.get<std::string>();
    SceneObject* object = lookup.Find(path);
    if (object == nullptr) {
        error = "no object at \"" + path + "\" in this file";
        return false;
    }
    if constexpr (std::is_same_v<T, SceneObject>) {
        out = object;
    } else {
        out = object->GetComponent<T>();
        if (out == nullptr) {
            error = "the object at \"" + path + "\" has no " + TypeNameForErrors(typeid(T));
            return false;
        }
    }
    return true;
}

} // namespace detail

template <class T> class ComponentBinding {
public:
    explicit ComponentBinding(ComponentType& type) : type_(&type) {}

    /// A value field, or a reference to an object or component of the same file when the member is a
    /// pointer, a Ref or a list of them.
    template <class V> ComponentBinding& Field(std::string name, V T::*member) {
        FieldBinding binding;
        binding.name = std::move(name);
        if constexpr (detail::IsReference<V>) {
            using Target = typename detail::RefTraits<V>::Target;
            binding.resolve = [member](Component& c, const Json& j, const ObjectLookup& lookup,
                                       std::string& error) {
                Target* target = nullptr;
                if (!detail::ResolveOne<Target>(j, lookup, target, error)) return false;
                detail::RefTraits<V>::Set(static_cast<T&>(c).*member, target);
                return true;
            };
            binding.remap = [member](Component& c, const CloneMap& map) {
                map.Remap(static_cast<T&>(c).*member);
            };
        } else if constexpr (detail::IsReferenceList<V>) {
            using Item = typename V::value_type;
            using Target = typename detail::RefTraits<Item>::Target;
            binding.resolve = [member](Component& c, const Json& j, const ObjectLookup& lookup,
                                       std::string& error) {
                if (!j.is_array()) {
                    error = "expected a list of paths, got " + DescribeJson(j);
                    return false;
                }
                V items(j.size());
                for (std::size_t i = 0; i < j.size(); ++i) {
                    Target* target = nullptr;
                    std::string itemError;
                    if (!detail::ResolveOne<Target>(j[i], lookup, target, itemError)) {
                        error = "[" + std::to_string(i) + "]: " + itemError;
                        return false;
                    }
                    detail::RefTraits<Item>::Set(items[i], target);
                }
                static_cast<T&>(c).*member = std::move(items);
                return true;
            };
            binding.remap = [member](Component& c, const CloneMap& map) {
                map.Remap(static_cast<T&>(c).*member);
            };
        } else {
            static_assert(ReadableField<V>, "no FieldCodec for this field's type");
            binding.read = [member](Component& c, const Json& j, std::string& error,
                                    const FieldReport& report) {
                V value = static_cast<T&>(c).*member;
                if (!FieldCodec<V>::Read(j, value, error, report)) return false;
                static_cast<T&>(c).*member = std::move(value);
                return true;
            };
        }
        Add(std::move(binding));
        return *this;
    }

    /// A value field written through a setter (for types that keep their state private).
    /// See ComponentType::childrenBuiltWhenNeeded.
    ComponentBinding& ChildrenBuiltWhenNeeded() {
        type_->childrenBuiltWhenNeeded = true;
        return *this;
    }

    template <class V, class R> ComponentBinding& Setter(std::string name, R (T::*setter)(V)) {
        using Value = std::remove_cvref_t<V>;
        static_assert(ReadableField<Value>, "no FieldCodec for this setter's type");
        FieldBinding binding;
        binding.name = std::move(name);
        binding.read = [setter](Component& c, const Json& j, std::string& error, const FieldReport& report) {
            Value value{};
            if (!FieldCodec<Value>::Read(j, value, error, report)) return false;
            (static_cast<T&>(c).*setter)(std::move(value));
            return true;
        };
        Add(std::move(binding));
        return *this;
    }

    /// An asset by name (or a list of names), turned into the member's type by AssetResolver<V>.
    template <class V> ComponentBinding& Asset(std::string name, V T::*member) {
        FieldBinding binding;
        binding.name = std::move(name);
        binding.read = [member](Component& c, const Json& j, std::string& error, const FieldReport&) {
            return ReadAsset(j, static_cast<T&>(c).*member, error);
        };
        Add(std::move(binding));
        return *this;
    }

    /// A field read by the caller's own function (for values that reach the component through a call
    /// that takes something other than the stored value, e.g. a mesh built from a shape name). The
    /// function returns false with `error` set when the value is refused.
    ComponentBinding& Read(std::string name,
                           std::function<bool(T& component, const Json& value, std::string& error)> fn) {
        FieldBinding binding;
        binding.name = std::move(name);
        binding.read = [fn = std::move(fn)](Component& c, const Json& j, std::string& error,
                                            const FieldReport&) { return fn(static_cast<T&>(c), j, error); };
        Add(std::move(binding));
        return *this;
    }

    /// Takes over the fields bound so far for a base type.
    template <class Base>
    requires(std::is_base_of_v<Base, T> &&
             !std::is_same_v<Base, T>) ComponentBinding& Inherits(const ComponentBinding<Base>& base) {
        for (const FieldBinding& f : base.Type().fields)
            Add(f);
        return *this;
    }

    const ComponentType& Type() const { return *type_; }

private:
    template <class V> static bool ReadAsset(const Json& j, V& out, std::string& error) {
        if constexpr (detail::IsVector<V>) {
            if (!j.is_array()) {
                error = "expected a list of asset names, got " + DescribeJson(j);
                return false;
            }
            V items(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                std::string itemError;
                if (!ReadAsset(j[i], items[i], itemError)) {
                    error = "[" + std::to_string(i) + "]: " + itemError;
                    return false;
                }
            }
            out = std::move(items);
            return true;
        } else {
            if (j.is_null()) {
                out = V{};
                return true;
            }
            if (!j.is_string()) {
                error = "expected an asset name, got " + DescribeJson(j);
                return false;
            }
            V value{};
            if (!AssetResolver<V>::Resolve(j.get<std::string>(), value)) {
                error = "no asset named " + j.dump();
                return false;
            }
            out = std::move(value);
            return true;
        }
    }

    void Add(FieldBinding binding) {
        for (FieldBinding& existing : type_->fields)
            if (existing.name == binding.name) {
                existing = std::move(binding);
                return;
            }
        type_->fields.push_back(std::move(binding));
    }

    ComponentType* type_;
};

class ComponentRegistry {
public:
    /// The registry the game's types bind to.
    static ComponentRegistry& Global();

    /// Registers (or registers again, starting without fields) a component type under a name.
    template <class T>
    requires std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> ComponentBinding<T>
    Register(std::string name) {
        ComponentType& type = Slot(std::move(name), typeid(T));
        type.add = [](SceneObject& object) -> Component* { return object.AddComponent<T>(); };
        type.isTransform = false;
        return ComponentBinding<T>(type);
    }
    /// A transform type (the UI's rect transform): naming it in a file replaces the object's transform.
    template <class T>
    requires std::is_base_of_v<Transform, T> ComponentBinding<T> RegisterTransform(std::string name) {
        ComponentType& type = Slot(std::move(name), typeid(T));
        type.add = [](SceneObject& object) -> Component* { return object.ReplaceTransform<T>(); };
        type.isTransform = true;
        return ComponentBinding<T>(type);
    }
    template <class E>
    requires std::is_enum_v<E>
    void Enum(std::vector<std::pair<std::string, E>> names) { EnumNames<E>::Set(std::move(names)); }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* FindType(std::type_index type) const;
    /// Every registered name, in name order.
    std::vector<std::string> Names() const;
    /// Points the registered reference fields of a copied component into the copy.
    void RemapReferences(Component& component, const CloneMap& map) const;

private:
    ComponentType& Slot(std::string name, std::type_index type);
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::map<std::type_index, ComponentType*> byType_;
};

} // namespace engine
