/*
 * Shrinks object pools after comparing their size with the demand of a window of levels.
 * CheckClear walks the catalogue and asks MaxCountOnNextForwardLevels for each eligible row, which
 * counts matching records level by level.
 */
#include "game/runner/level/PoolMemoryManager.h"

#include "game/core/GameManager.h"
#include "game/core/RemoteValues.h"
#include "game/runner/level/EditorMode.h"
#include "game/runner/level/GamePrefabData.h"
#include "game/runner/level/LevelFunnel.h"

#include <algorithm>

namespace StudioZorvik {

Felmora::Managers::LevelManager* PoolMemoryManager::LevelManager() {
    GameManager* gm = GameManager::instance();
    return gm ? gm->LevelManager() : nullptr;
}

// The window starts at the given level itself: level 10 with n = 3 looks at 10, 11 and 12. Counts
// of 4, 7 and 2 there give 7, the peak and not the sum. A level without an asset is skipped.
int PoolMemoryManager::MaxCountOnNextForwardLevels(int prefabId, int level) {
    Felmora::Managers::LevelManager* funnel = LevelManager();
    const int n = RemoteValues::memory_next_level();
    if (funnel == nullptr || n <= 0) return 0;
    int most = 0;
    for (int i = 0; i < n; ++i) {
        const LevelScriptable* asset = funnel->GetLevel(level + i);
        if (asset == nullptr) continue;
        const auto count =
            std::count_if(asset->CapturedDatas.begin(), asset->CapturedDatas.end(),
                          [prefabId](const CapturedData& d) { return d.PrefabID == prefabId; });
        most = std::max(most, static_cast<int>(count));
    }
    return most;
}

void PoolMemoryManager::CheckClear(GamePrefabData& catalogue, int level) {
    // Editing keeps every pool whole: the editor places copies and may bring any object in.
    if (!RemoteValues::memory_management() || EditorMode::IsActive()) return;
    for (PrefabData& row : catalogue.PrefabDatas) {
        if (!row.PoolUsedItem || row.levelEditorObjectType == LevelEditorObjectType::None) continue;
        const int need = MaxCountOnNextForwardLevels(row.PrefabID, level);
        const int have = row.CurrentPoolItemCount();
        // With 12 pooled and 7 needed, 5 are asked to go; a pool at or below the need is never
        // grown here.
        if (need < have) row.RemoveCapacity(have - need);
    }
}

} // namespace StudioZorvik
