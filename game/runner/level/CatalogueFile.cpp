#include "game/runner/level/CatalogueFile.h"

#include "engine/assets/TemplateLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/Resources.h"

#include <nlohmann/json.hpp>

#include <set>

namespace StudioZorvik {

GamePrefabData CatalogueFile::Load(const std::string& resource) {
    std::optional<std::string> text = engine::Resources::LoadText(resource);
    if (!text) {
        engine::Log::Errorf("catalogue {}: cannot be read; no level objects", resource);
        return {};
    }
    return Parse(*text, resource);
}

GamePrefabData CatalogueFile::Parse(const std::string& text, const std::string& fileName) {
    using Json = nlohmann::json;
    GamePrefabData catalogue;
    const Json json = engine::json::Parse<Json>(text, fileName);
    if (!json.is_object() || !json.contains("PrefabDatas") || !json["PrefabDatas"].is_array()) {
        engine::Log::Errorf("catalogue {}: expected {{\"PrefabDatas\": [rows]}}; no level objects", fileName);
        return catalogue;
    }
    engine::Engine* eng = engine::Engine::Current();
    engine::TemplateLibrary* templates = eng ? eng->System<engine::TemplateLibrary>() : nullptr;
    std::set<int> seen;
    const Json& rows = json["PrefabDatas"];
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Json& r = rows[i];
        auto bad = [&](const std::string& what) {
            engine::Log::Errorf("catalogue {}: row {}: {}; the row is left out", fileName, i, what);
        };
        if (!r.is_object() || !r.contains("PrefabID") || !r["PrefabID"].is_number_integer() ||
            !r.contains("Prefab") || !r["Prefab"].is_string()) {
            bad("needs an integer PrefabID and a Prefab template name");
            continue;
        }
        PrefabData row;
        try {
            row.PoolUsedItem = r.value("PoolUsedItem", true);
            row.PoolSize = r.value("PoolSize", 0);
            row.levelEditorObjectType =
                static_cast<LevelEditorObjectType>(r.value("LevelEditorObjectType", 0));
        } catch (const nlohmann::json::exception&) {
            bad("PoolUsedItem must be true or false, PoolSize and LevelEditorObjectType integers");
            continue;
        }
        row.PrefabID = r["PrefabID"].get<int>();
        const std::string name = r["Prefab"].get<std::string>();
        if (!seen.insert(row.PrefabID).second) {
            bad("PrefabID " + std::to_string(row.PrefabID) + " is listed twice");
            continue;
        }
        const int kind = static_cast<int>(row.levelEditorObjectType);
        if (kind < 0 || kind > 4 || row.PoolSize < 0) {
            bad("LevelEditorObjectType must be 0 to 4 and PoolSize not negative");
            continue;
        }
        row.Prefab = templates ? templates->TryGet(name) : nullptr;
        if (row.Prefab == nullptr) {
            bad("no template \"" + name + "\"");
            continue;
        }
        catalogue.PrefabDatas.push_back(row);
    }
    return catalogue;
}

} // namespace StudioZorvik
