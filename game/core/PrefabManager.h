#pragma once
// The model templates: the floating 3D text, the chest key, the accessories (named by item id), the
// in-run hair style sets and the hair styles of preview characters. The lists hold template names;
// a lookup compares them exactly and hands out the engine's template of the first match.

#include "game/framework/ScriptableBase.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}

namespace Felmora {

/// One in-run hair style set; its hair template's name is its key.
struct HairPrefabContent {
    std::string hairPrefab;
};

class PrefabManager : public StudioZorvik::ScriptableBase {
public:
    std::string ghostText3D;
    std::string keyPrefab;
    std::vector<std::string> accessoryPrefabs;
    std::vector<HairPrefabContent> hairTypePrefabs;
    std::vector<std::string> showroomHairTypePrefabs;

    bool FromJson(std::string_view text, std::string_view origin);

    engine::SceneObject* GhostText3D() const;
    engine::SceneObject* KeyPrefab() const;
    engine::SceneObject* GetInGameAccessory(std::string_view accessoryName) const;
    const HairPrefabContent* GetHairTypePrefab(std::string_view hairName) const;
    engine::SceneObject* GetShowroomHairTypePrefab(std::string_view hairName) const;
    /// An accessory first, else a showroom hair style.
    engine::SceneObject* GetShowroomItem(std::string_view itemName) const;

    /// The template of that name, or none (logged by the library).
    static engine::SceneObject* Template(std::string_view name);
};

} // namespace Felmora
