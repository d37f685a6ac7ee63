#pragma once
// After each build, while the remote memory management is on, trims the catalogue pools to what the
// next levels need. Rows of kind None and unpooled rows are left alone.

namespace Felmora::Managers {
class LevelManager;
}

namespace StudioZorvik {

class GamePrefabData;

class PoolMemoryManager {
public:
    PoolMemoryManager() = delete;

    /// The game manager's level funnel, or none.
    static Felmora::Managers::LevelManager* LevelManager();
    /// The most records with the id in any one of the levels numbered L to L + N - 1, N the remote
    /// memory_next_level; 0 when N <= 0 or there is no funnel.
    static int MaxCountOnNextForwardLevels(int prefabId, int level);
    /// Trims every sized row to what the next levels need; free instances only.
    static void CheckClear(GamePrefabData& catalogue, int level);
};

} // namespace StudioZorvik
