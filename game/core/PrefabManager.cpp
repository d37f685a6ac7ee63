#include "game/core/PrefabManager.h"

#include "engine/assets/TemplateLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Felmora {

namespace {
std::vector<std::string> Names(const nlohmann::json& list) {
    std::vector<std::string> out;
    if (list.is_array())
        for (const auto& e : list)
            if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

bool PrefabManager::FromJson(std::string_view text, std::string_view origin) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Errorf("{}: a template table is a JSON object", origin);
        return false;
    }
    ghostText3D = doc.value("ghostText3D", std::string());
    keyPrefab = doc.value("keyPrefab", std::string());
    accessoryPrefabs = Names(doc.value("accessoryPrefabs", nlohmann::json()));
    for (const std::string& name : Names(doc.value("hairTypePrefabs", nlohmann::json())))
        hairTypePrefabs.push_back({name});
    showroomHairTypePrefabs = Names(doc.value("showroomHairTypePrefabs", nlohmann::json()));
    return true;
}

engine::SceneObject* PrefabManager::Template(std::string_view name) {
    engine::Engine* eng = engine::Engine::Current();
    if (eng == nullptr || name.empty()) return nullptr;
    return eng->System<engine::TemplateLibrary>()->Get(name);
}

engine::SceneObject* PrefabManager::GhostText3D() const {
    return Template(ghostText3D);
}

engine::SceneObject* PrefabManager::KeyPrefab() const {
    return Template(keyPrefab);
}

engine::SceneObject* PrefabManager::GetInGameAccessory(std::string_view accessoryName) const {
    return Contains(accessoryPrefabs, accessoryName) ? Template(accessoryName) : nullptr;
}

const HairPrefabContent* PrefabManager::GetHairTypePrefab(std::string_view hairName) const {
    for (const HairPrefabContent& set : hairTypePrefabs)
        if (set.hairPrefab == hairName) return &set;
    return nullptr;
}

engine::SceneObject* PrefabManager::GetShowroomHairTypePrefab(std::string_view hairName) const {
    return Contains(showroomHairTypePrefabs, hairName) ? Template(hairName) : nullptr;
}

engine::SceneObject* PrefabManager::GetShowroomItem(std::string_view itemName) const {
    if (engine::SceneObject* accessory = GetInGameAccessory(itemName)) return accessory;
    return GetShowroomHairTypePrefab(itemName);
}

} // namespace Felmora
