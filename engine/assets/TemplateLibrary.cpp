/*
 * Keeps template objects by name, loads them from asset files on first request and makes copies
 * whose inner references point into the copy. Requests from asset fields arrive through resolvers
 * and end in Load, which answers from templates_ or runs TemplateLoader. While a template or its
 * postponed children are being built, its name stands in loading_ or completing_, so that a file
 * naming itself ends in an error and not in endless recursion. Copying is done in two passes,
 * pairing the whole tree before remapping any reference.
 */
#include "engine/assets/TemplateLibrary.h"

#include "engine/assets/TemplateLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Resources.h"

#include <typeinfo>

namespace engine {

namespace {

// Asset fields that name a template resolve through the current engine's library.
void InstallTemplateResolvers() {
    // Looks the engine up at each call and captures no library, so the installed resolvers hold no
    // pointer to the instance that installed them. Without a current engine a name resolves to
    // null.
    auto lookup = [](std::string_view name) -> SceneObject* {
        Engine* engine = Engine::Current();
        return engine ? engine->System<TemplateLibrary>()->ForField(name) : nullptr;
    };
    AssetResolver<SceneObject*>::Set([lookup](std::string_view name, SceneObject*& out) {
        out = lookup(name);
        return out != nullptr;
    });
    AssetResolver<Ref<SceneObject>>::Set([lookup](std::string_view name, Ref<SceneObject>& out) {
        out = lookup(name);
        return out.Get() != nullptr;
    });
}

// Pairs each object and component of the original with its copy. The copy has the same shape; a
// component that could not be copied is missing there, so components pair up by type in order.
void PairUp(const SceneObject& original, SceneObject& copy, CloneMap& map) {
    // Example: the original has components A, B, A and the copy has A, A because B was not copied.
    // The first A takes slot 0, B finds no match and leaves next at 1, and the second A takes slot
    // 1.
    map.Add(&original, &copy);
    int next = 0;
    for (int i = 0; i < original.ComponentCount(); ++i) {
        const Component* c = original.ComponentAt(i);
        for (int k = next; k < copy.ComponentCount(); ++k) {
            Component* candidate = copy.ComponentAt(k);
            if (typeid(*candidate) == typeid(*c)) {
                map.Add(c, candidate);
                // Moving past the match keeps two components of one type from pairing with the
                // same copy.
                next = k + 1;
                break;
            }
        }
    }
    const Transform* from = original.GetTransform();
    Transform* to = copy.GetTransform();
    // Children pair by position alone, so the copy has to keep the original's child order.
    for (int i = 0; i < from->ChildCount() && i < to->ChildCount(); ++i)
        PairUp(*from->GetChild(i)->GetSceneObject(), *to->GetChild(i)->GetSceneObject(), map);
}

// Needs the finished map of the whole tree: a component may refer to a parent or to a later
// sibling, which a combined walk would not have paired yet.
void RemapTree(SceneObject& copy, const CloneMap& map, const ComponentRegistry& registry) {
    for (int i = 0; i < copy.ComponentCount(); ++i)
        registry.RemapReferences(*copy.ComponentAt(i), map);
    Transform* t = copy.GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i)
        RemapTree(*t->GetChild(i)->GetSceneObject(), map, registry);
}

} // namespace

TemplateLibrary::TemplateLibrary() : TemplateLibrary(ComponentRegistry::Global()) {}

// Only the registry's address is kept, so the registry has to outlive the library.
TemplateLibrary::TemplateLibrary(const ComponentRegistry& registry) : registry_(&registry) {
    InstallTemplateResolvers();
}

// Builds the children that a WhenNeeded load put off. Null and already complete prototypes pass
// through unchanged.
SceneObject* TemplateLibrary::Complete(SceneObject* prototype) {
    if (prototype != nullptr && prototype->HasDeferredChildren()) prototype->BuildDeferredChildren();
    return prototype;
}

// Consults templates_ alone and never reads a file, so a name not yet loaded gives null. A hit
// comes back with its children built.
SceneObject* TemplateLibrary::Find(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : Complete(it->second.Get());
}

SceneObject* TemplateLibrary::ForField(std::string_view name) {
    // A missing name is left for the resolver to report as false, without a log line here.
    // Children stay postponed, so filling one field does not build the whole tree behind it.
    return Load(name, false, true);
}

SceneObject* TemplateLibrary::Load(std::string_view name, bool reportMissing, bool childrenWhenNeeded) {
    // Tested ahead of the stored entry: when postponed children are built, their template is
    // already in templates_ and would otherwise be handed out half built.
    const bool selfReference = completing_.count(name) != 0;
    if (auto it = templates_.find(name);
        !selfReference && it != templates_.end() && it->second.Get() != nullptr)
        return childrenWhenNeeded ? it->second.Get() : Complete(it->second.Get());
    if (selfReference || loading_.count(name) != 0) {
        Log::Errorf("Templates: the template \"{}\" refers to itself", name);
        return nullptr;
    }
    // The name enters the path unchanged, so a file extension is part of the template's name.
    const std::string path = std::string(Folder) + "/" + std::string(name);
    if (!Resources::IsSafeRelativePath(path) || !Resources::Exists(path)) {
        if (reportMissing)
            Log::Errorf("Templates: no template named \"{}\" (looked for {}/{})", name,
                        Resources::AssetsFolder(), path);
        return nullptr;
    }
    loading_.insert(std::string(name));
    // The children's own fields may name this template when they are built later: the same loop as
    // one found at once.
    auto around = [this, kept = std::string(name)](const std::function<void()>& build) {
        // The name is an owned copy because this can run after Load has returned and the caller's
        // view is gone. It also uses this, so the library has to be alive whenever the children
        // are built.
        completing_.insert(kept);
        build();
        completing_.erase(kept);
    };
    SceneObject* prototype = TemplateLoader(*registry_)
                                 .LoadTemplate(path,
                                               childrenWhenNeeded ? TemplateLoader::Children::WhenNeeded
                                                                  : TemplateLoader::Children::Now,
                                               around);
    // Cleared on success and failure alike. A failed load is not remembered, so the next request
    // tries the file again.
    loading_.erase(loading_.find(name));
    if (prototype == nullptr) return nullptr;
    prototype->SetName(std::string(name));
    templates_[std::string(name)] = prototype;
    return prototype;
}

SceneObject* TemplateLibrary::AddFromString(std::string name, std::string_view json,
                                            std::string_view fileName) {
    loading_.insert(name);
    SceneObject* prototype =
        TemplateLoader(*registry_).TemplateFromString(json, fileName.empty() ? name : fileName);
    loading_.erase(name);
    if (prototype == nullptr) return nullptr;
    // The old prototype is destroyed only after the new one has loaded, so JSON that fails leaves
    // the registered template in place.
    if (auto it = templates_.find(name); it != templates_.end() && it->second.Get() != nullptr)
        Object::DestroyImmediate(it->second.Get());
    prototype->SetName(name);
    templates_[std::move(name)] = prototype;
    return prototype;
}

bool TemplateLibrary::Add(std::string name, SceneObject* prototype) {
    if (prototype == nullptr || !prototype->IsTemplate()) {
        Log::Errorf("Templates: \"{}\" is not a template object; not added", name);
        return false;
    }
    // Replaces an entry of the same name without destroying its object, unlike AddFromString.
    templates_[std::move(name)] = prototype;
    return true;
}

std::vector<std::string> TemplateLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, prototype] : templates_)
        if (prototype) names.push_back(name);
    return names;
}

SceneObject* TemplateLibrary::Instantiate(std::string_view name, Transform* parent) {
    SceneObject* prototype = Get(name);
    if (prototype == nullptr) return nullptr;
    return InstantiateCopy(prototype, parent, *registry_);
}

SceneObject* TemplateLibrary::InstantiateCopy(SceneObject* original, Transform* parent,
                                              const ComponentRegistry& registry) {
    if (original == nullptr) return nullptr;
    // The copy is made inactive, its references are pointed into it, then it takes the original's
    // active flag: so Awake and OnEnable already see the remapped references.
    const bool active = original->ActiveSelf();
    // Take an original flagged active under an inactive parent: it is switched off, copied,
    // switched back on, and the copy is switched on after the remap. An original that is active in
    // the hierarchy is not toggled; its copy is remapped once Instantiate has returned.
    const bool quiet = !original->ActiveInHierarchy();
    if (quiet) original->SetActive(false);
    SceneObject* copy = Object::Instantiate(original, parent);
    // Restored before the null test, so a failed copy does not leave the original switched off.
    if (quiet) original->SetActive(active);
    if (copy == nullptr) return nullptr;
    CloneMap map;
    PairUp(*original, *copy, map);
    RemapTree(*copy, map, registry);
    if (quiet) copy->SetActive(active);
    return copy;
}

} // namespace engine
