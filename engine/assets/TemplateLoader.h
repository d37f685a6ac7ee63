#pragma once
// Builds scene objects from the data files an editor would have made. A file holds one object, or
// several under "objects":
//
//   {"name": "Coin", "tag": "Collectable", "layer": "Pickup", "active": true,
//    "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Spinner", "enabled": true, "fields": {"speed": 90, "model": "Coin/Model"}}],
//    "children": [{"name": "Model"}]}
//
// Paths in reference fields start at a root of the same file ("Coin/Model"). A broken file (not JSON,
// no object, an object without a name, "children" or "components" that are not lists) gives nullptr
// and an error line naming the file and what is wrong. A bad field gets an error line naming the file,
// the object, the component and the field, keeps its default, and the rest of the file still loads.
// Files read by resource path are parsed once: later loads read the parsed copy ParsedFileCache keeps
// in the data folder while the file is unchanged.

#include "engine/assets/ComponentRegistry.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

class TemplateLoader {
public:
    explicit TemplateLoader(const ComponentRegistry& registry = ComponentRegistry::Global());

    /// When a template's children are made: at once, or (WhenNeeded) the first time the template is
    /// copied, switched on or asked with SceneObject::BuildDeferredChildren; the root and its components
    /// are made at once, the root components' references wait with the children.
    enum class Children { Now, WhenNeeded };

    /// Runs a later build of a template's children (`build`) with what must hold around it.
    using AroundLaterBuild = std::function<void(const std::function<void()>& build)>;

    /// The file's one root object as a template (an inactive prototype kept outside the scenes).
    SceneObject* LoadTemplate(std::string_view resourcePath, Children children = Children::Now,
                              AroundLaterBuild around = {}) const;
    SceneObject* TemplateFromString(std::string_view json, std::string_view fileName) const;

    /// Every root object of the file, built into the active scene. Each object's Awake runs after all
    /// fields and references of the file are set.
    std::vector<SceneObject*> LoadIntoScene(std::string_view resourcePath) const;
    std::vector<SceneObject*> SceneFromString(std::string_view json, std::string_view fileName) const;

private:
    enum class Target { Template, Scene };
    std::vector<SceneObject*> Build(std::string_view json, std::string_view fileName, Target target) const;
    std::vector<SceneObject*> BuildResource(std::string_view resourcePath, Target target,
                                            Children children = Children::Now,
                                            const AroundLaterBuild& around = {}) const;

    const ComponentRegistry* registry_;
};

} // namespace engine
