#pragma once
// The level funnel: maps the saved level number to a level id through the remote level order, repeats
// the order's tail once the player has passed its end, decides whether the level is a key level and
// has the builder build it. Initialize builds the first level of the application's run.
//
// Funnel position of level L, with n ids in the order and R = the builder's RepeatLastLevel kept
// within 1..n: L <= n plays index L - 1; past the end R is taken off L until it is below n, so the
// last R entries repeat in a cycle of R.

#include "game/framework/ScriptableBase.h"
#include "game/runner/level/LevelScriptable.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace Felmora {
class LevelManager;
}

namespace Felmora::Managers {

class LevelManager : public StudioZorvik::ScriptableBase {
public:
    StudioZorvik::LevelScriptable* activeLevel = nullptr;
    /// The order string parsed into ids; refilled at every lookup.
    std::vector<int> levelIndexes;
    /// The last remote order refused, so that its warning is logged once, not at every read.
    std::string refusedOrder;
    /// Set once the first level has been built.
    bool init = false;
    /// The level's road colliders and rotation pivot, stored by the level initializer.
    engine::SceneObject* roadColliders = nullptr;
    engine::SceneObject* levelRotationPivot = nullptr;

    void Initialize() override;
    /// Parses the current order string into levelIndexes.
    void RemoteLevelFunnel();
    /// The level for the saved level number, built.
    void SetLevel();
    /// Builds this level (bonus levels, whose assets do not come from the order); none builds nothing.
    void SetLevel(StudioZorvik::LevelScriptable* level);
    /// The asset for the saved level number (1 when it is 0 or less).
    StudioZorvik::LevelScriptable* GetLevel();
    /// The asset for a level number.
    StudioZorvik::LevelScriptable* GetLevel(int levelNumber);
    void CreateLevel();
    /// Writes the key-level flag of the saved level number into the active asset.
    void SetKeyAndItemLevelInfo();
    /// The level id at the funnel position of a level number.
    int GetLevelFunnel(int level);

    /// The ids of an order string; a part that is not a decimal integer refuses the whole string.
    static bool ParseOrder(const std::string& text, std::vector<int>& out);
    /// The index the funnel plays for a level number, given n ids and the repeat length.
    static int FunnelIndex(int level, int count, int repeat);
    /// The key-level rule: (level - 1) a multiple of |interval|; interval 0 makes only level 1 one.
    static bool IsKeyLevel(int level, int interval);

    const StudioZorvik::LevelScriptable* ActiveLevel() const { return activeLevel; }

private:
    static Felmora::LevelManager* Builder();
};

} // namespace Felmora::Managers
