#pragma once
// The catalogue file: {"PrefabDatas": [{"PrefabID": 1, "Prefab": "Level/RoadColliders",
// "PoolUsedItem": true, "PoolSize": 1, "LevelEditorObjectType": 2}, ...]}, each Prefab a template
// name (assets/Templates/<name>.json). A row that is malformed, repeats an id or names a missing
// template is left out with an error line naming the file and the row.

#include "game/runner/level/GamePrefabData.h"

#include <string>

namespace StudioZorvik {

class CatalogueFile {
public:
    CatalogueFile() = delete;
    static GamePrefabData Load(const std::string& resource);
    /// The same from JSON text; `fileName` names it in the error lines.
    static GamePrefabData Parse(const std::string& text, const std::string& fileName);
};

} // namespace StudioZorvik
