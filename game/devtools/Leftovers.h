#pragma once
// Authoring helpers a developer may put in a scene: chaining children into a nested line and back, and
// shifting a set of objects by one vector; and the typed preference pair a preference viewer shows.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <string>
#include <variant>
#include <vector>

namespace StudioZorvik {

class NestedMaker : public engine::Component {
public:
    /// Whether the game runs (both operations act only outside play).
    static inline bool Playing = true;
    /// The direct children, in reverse order, each parented under the one before it.
    void MakeNested();
    /// Every active descendant straight under this object.
    void MakeDistinct();
};

class Vector3Helper : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> Objects;
    void AddLocalVectorToObjects(engine::Vector3 v);
    void AddVectorToObjects(engine::Vector3 v) { AddLocalVectorToObjects(v); }
    void RemapReferences(const engine::CloneMap& map) override;
};

struct PrefsPair {
    std::string Key;
    std::variant<std::monostate, int, std::string, float, bool> Value;
    /// "int", "string", "float", "bool", or empty.
    std::string SimpleTypeString() const;
    engine::Color TypeColor() const;
};

} // namespace StudioZorvik
