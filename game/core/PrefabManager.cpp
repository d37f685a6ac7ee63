/*
 * Loads template names from a JSON table and resolves a requested name to a scene object. The name
 * lists act as gates: a name has to be listed before Template asks the engine's library for it.
 * Library pointers are not kept here, so each lookup asks again, and lookups give null while the
 * name fields are unfilled.
 */
#include "game/core/PrefabManager.h"

#include "game/core/TableFields.h"

#include "engine/assets/TemplateLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Felmora {

namespace {
// An entry that isn't a string is logged with its index and left out, so later names move up:
// ["a", 5, "b"] gives {"a", "b"}.
std::vector<std::string> Names(const nlohmann::json& doc, std::string_view field, std::string_view origin) {
    std::vector<std::string> out;
    const nlohmann::json& list = StudioZorvik::TableFields::List(doc, field, origin);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].is_string())
            out.push_back(list[i].get<std::string>());
        else
            engine::Log::Errorf("{}: {}[{}] must be a template name; skipped", origin, field, i);
    }
    return out;
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

// A document that isn't an object is refused before any field is touched, so earlier contents
// survive. True doesn't mean every entry was accepted, since Names skips bad ones.
bool PrefabManager::FromJson(std::string_view text, std::string_view origin) {
    nlohmann::json doc = engine::json::Parse(text, origin);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Errorf("{}: a template table is a JSON object", origin);
        return false;
    }
    ghostText3D = StudioZorvik::TableFields::Text(doc, "ghostText3D", origin, "");
    keyPrefab = StudioZorvik::TableFields::Text(doc, "keyPrefab", origin, "");
    accessoryPrefabs = Names(doc, "accessoryPrefabs", origin);
    for (const std::string& name : Names(doc, "hairTypePrefabs", origin))
        hairTypePrefabs.push_back({name});
    showroomHairTypePrefabs = Names(doc, "showroomHairTypePrefabs", origin);
    return true;
}

// Gives null without asking the library when no engine is current or the name is empty.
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

// A template the library knows still gives null here unless its name is listed.
engine::SceneObject* PrefabManager::GetInGameAccessory(std::string_view accessoryName) const {
    return Contains(accessoryPrefabs, accessoryName) ? Template(accessoryName) : nullptr;
}

// Returns a pointer into hairTypePrefabs, valid only until that vector is changed. The library
// isn't consulted, so a hit doesn't prove that the template exists.
const HairPrefabContent* PrefabManager::GetHairTypePrefab(std::string_view hairName) const {
    for (const HairPrefabContent& set : hairTypePrefabs)
        if (set.hairPrefab == hairName) return &set;
    return nullptr;
}

engine::SceneObject* PrefabManager::GetShowroomHairTypePrefab(std::string_view hairName) const {
    return Contains(showroomHairTypePrefabs, hairName) ? Template(hairName) : nullptr;
}

// The fallback also runs when the accessory is listed but its template can't be obtained.
engine::SceneObject* PrefabManager::GetShowroomItem(std::string_view itemName) const {
    if (engine::SceneObject* accessory = GetInGameAccessory(itemName)) return accessory;
    return GetShowroomHairTypePrefab(itemName);
}

} // namespace Felmora
