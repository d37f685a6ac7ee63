/*
 * Turns catalogue JSON into a list of rows with resolved templates. Load fetches the text and
 * hands it to Parse, which checks the outer shape first and then each row alone, so one refused
 * row does not cost the others. Rows that pass keep their file order.
 */
#include "game/runner/level/CatalogueFile.h"

#include "game/core/TableFields.h"

#include "engine/assets/TemplateLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/Resources.h"

#include <nlohmann/json.hpp>

#include <set>

namespace StudioZorvik {

namespace {
// A pool is made whole at boot: more copies than this of one object is a fault of the file.
constexpr int kMaxPoolSize = 1000;
constexpr int kMaxPrefabId = 1'000'000;
} // namespace

GamePrefabData CatalogueFile::Load(const std::string& resource) {
    std::optional<std::string> text = engine::Resources::LoadText(resource);
    // An unreadable resource gives an empty catalogue, the same result as a wrong outer shape;
    // only the log tells them apart.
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
    // The order of the tests matters: operator[] on a const json object must not be used with an
    // absent key, so contains comes first.
    if (!json.is_object() || !json.contains("PrefabDatas") || !json["PrefabDatas"].is_array()) {
        engine::Log::Errorf("catalogue {}: expected {{\"PrefabDatas\": [rows]}}; no level objects", fileName);
        return catalogue;
    }
    engine::Engine* eng = engine::Engine::Current();
    // Without a running engine there is no library, so every row that gets as far as the lookup is
    // refused for its template.
    engine::TemplateLibrary* templates = eng ? eng->System<engine::TemplateLibrary>() : nullptr;
    std::set<int> seen;
    namespace F = TableFields;
    const std::string origin = "catalogue " + fileName;
    const Json& rows = json["PrefabDatas"];
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Json& r = rows[i];
        auto bad = [&](const std::string& what) {
            engine::Log::Errorf("catalogue {}: row {}: {}; the row is left out", fileName, i, what);
        };
        // The fallback -1 lies outside 0 to kMaxPrefabId, so the test below zero tells a refused
        // id from a valid 0.
        if (!r.is_object() || !r.contains("PrefabID") || !r["PrefabID"].is_number_integer() ||
            F::Integer(r, "PrefabID", origin, "row " + std::to_string(i) + ": ", -1, 0, kMaxPrefabId) < 0 ||
            !r.contains("Prefab") || !r["Prefab"].is_string()) {
            bad("needs an integer PrefabID from 0 to " + std::to_string(kMaxPrefabId) +
                " and a Prefab template name");
            continue;
        }
        PrefabData row;
        const std::string where = "row " + std::to_string(i) + ": ";
        row.PoolUsedItem = F::Flag(r, "PoolUsedItem", origin, where, true);
        row.PoolSize = F::Integer(r, "PoolSize", origin, where, 0, 0, kMaxPoolSize);
        row.levelEditorObjectType = static_cast<LevelEditorObjectType>(
            F::Integer(r, "LevelEditorObjectType", origin, where, 0, 0, 4));
        row.PrefabID = r["PrefabID"].get<int>();
        const std::string name = r["Prefab"].get<std::string>();
        // The id is claimed before the template lookup. If row 3 has id 7 and a missing template,
        // a later row with id 7 is still refused as a repeat.
        if (!seen.insert(row.PrefabID).second) {
            bad("PrefabID " + std::to_string(row.PrefabID) + " is listed twice");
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
