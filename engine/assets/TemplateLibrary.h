#pragma once
// The engine's templates ("prefabs") by name: inactive prototypes loaded from the data files under
// assets/Templates/ on first use (or added from code), and copies of them.
//
//   SceneObject* coin = eng.System<TemplateLibrary>()->Instantiate("Coin", parent->GetTransform());
//   // coin->Name() == "Coin(Clone)"
//
// A field bound with ComponentBinding::Asset to a SceneObject* (or Ref<SceneObject>) names a template
// of this library.

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class Transform;

class TemplateLibrary final : public EngineSystem {
public:
    /// The resources folder template files are looked up in: "Templates/<name>.json".
    static constexpr const char* Folder = "Templates";

    TemplateLibrary();
    explicit TemplateLibrary(const ComponentRegistry& registry);

    /// The template, loaded from its file on first use; nullptr with an error line when there is none.
    SceneObject* Get(std::string_view name) { return Load(name, true); }
    /// Like Get, but without the error line when there is no such template (the caller reports it).
    SceneObject* TryGet(std::string_view name) { return Load(name, false); }
    /// Only what is already loaded or added.
    SceneObject* Find(std::string_view name) const;
    /// For an asset field that names a template: like TryGet, but a template loaded by this call has
    /// only its root made; its children follow the first time it is copied, switched on, or asked for by
    /// name through Get, TryGet, Find or Instantiate (most templates named by fields are copied, if
    /// ever, long after the scene that names them is built).
    SceneObject* ForField(std::string_view name);
    /// Builds a template from JSON text and keeps it under the name (the root takes that name).
    SceneObject* AddFromString(std::string name, std::string_view json, std::string_view fileName = {});
    /// Keeps a template made in code. False (with an error line) when it is not a template.
    bool Add(std::string name, SceneObject* prototype);
    std::vector<std::string> Names() const;

    /// A copy of the named template under parent, named name + "(Clone)"; nullptr when there is none.
    SceneObject* Instantiate(std::string_view name, Transform* parent = nullptr);
    /// A copy of any object whose registered reference fields point into the copy; the copy's Awake
    /// calls already see them.
    static SceneObject* InstantiateCopy(SceneObject* original, Transform* parent,
                                        const ComponentRegistry& registry = ComponentRegistry::Global());

private:
    SceneObject* Load(std::string_view name, bool reportMissing, bool childrenWhenNeeded = false);
    static SceneObject* Complete(SceneObject* prototype);

    const ComponentRegistry* registry_;
    std::map<std::string, Ref<SceneObject>, std::less<>> templates_;
    std::set<std::string, std::less<>> loading_;
    std::set<std::string, std::less<>> completing_; // templates whose children are being built later
};

} // namespace engine
