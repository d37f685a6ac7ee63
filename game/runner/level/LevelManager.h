#pragma once
// The level builder: the level assets, the builds, and the pooled catalogue pieces a level is made of.
// Each build clears the previous level, places the new one under LevelParent and raises OnLevelCreated.

#include "game/framework/Singleton.h"
#include "game/framework/ZorvikAction.h"
#include "game/runner/level/LevelScriptable.h"

#include "engine/core/Transform.h"

#include <string>
#include <vector>

namespace Felmora {

/// One entry of the level-object catalogue: an id and the template it is made from.
struct PrefabData {
    int PrefabID = 0;
    std::string templateName;
};

class LevelManager : public ::Singleton<LevelManager> {
public:
    static inline LevelManager* Instance = nullptr;
    static inline StudioZorvik::ZorvikAction<> OnLevelCreated;

    // Scene data.
    std::vector<StudioZorvik::LevelScriptable> Levels;
    /// Built when a level id is not in the list.
    StudioZorvik::LevelScriptable recoveryLevel;
    std::vector<PrefabData> catalogue;
    engine::SceneObject* LevelParent = nullptr;

    /// Levels built since start-up; -1 after Initialize.
    int PassedLevelCount = -1;

    ~LevelManager() override;

    void Initialize();
    /// The level with that id, or the recovery level (logged, and reported to the publisher).
    const StudioZorvik::LevelScriptable& GetLevel(int levelId);
    /// Clears the current level and builds this one.
    void BuildLevel(const StudioZorvik::LevelScriptable& level);
    void ClearLevel();
    /// A piece of the catalogue entry with that id under the level parent, or none (logged).
    engine::Transform* GetPrefabInstanceWithID(int prefabID);
    /// The in-run restart.
    void Restart();

    const StudioZorvik::LevelScriptable* CurrentLevel() const { return current_; }
    int BuildCount() const { return builds_; }

private:
    const StudioZorvik::LevelScriptable* current_ = nullptr;
    StudioZorvik::LevelScriptable currentCopy_;
    int builds_ = 0;
};

} // namespace Felmora
