#pragma once
// The level builder: turns a level asset into the track. It owns the catalogue pools, clears the
// previous level back into them, builds the new level record by record (each record applied through
// the data capture), wires the objects with fixed catalogue ids to their roles, resets the run values,
// and schedules the level set-up: after 0.02 s, in this order, the player placement, the level
// initializer with the pool trim and the level controller's values; after 0.5 s the reverse areas.
// It is also the game-wide source of pooled instances (GetPrefabInstanceWithID).

#include "game/framework/Singleton.h"
#include "game/framework/ZorvikAction.h"
#include "game/runner/level/GamePrefabData.h"
#include "game/runner/level/LevelScriptable.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace StudioZorvik {
class LevelController;
class FinishController;
class ActivaterButton;
class MotionObjectBase;
} // namespace StudioZorvik

namespace Felmora {

class LevelManager : public ::Singleton<LevelManager> {
public:
    static constexpr int RecoveryLevelID = 2;
    static constexpr int HairPickupID = 30;
    static constexpr float SetUpDelay = 0.02f;
    static constexpr float ReverseAreasDelay = 0.5f;
    /// Levels read from their files that stay in memory besides the one being played.
    static constexpr std::size_t KeptLevels = 8;

    static inline LevelManager* Instance = nullptr;
    /// Raised at the end of every build with the level's id.
    static inline StudioZorvik::ZorvikAction<int> OnLevelCreated;

    // Scene data.
    /// The level files' index and the catalogue file, read by Initialize when the arrays are empty.
    /// Only the index is read then; a level file is read the first time its level is asked for.
    std::string levelIndexFile = "levels/index";
    std::string catalogueFile = "levels/catalogue";
    StudioZorvik::LevelScriptableArray LevelArray;
    StudioZorvik::GamePrefabData GamePrefabDatas;
    int _recoveryLevelId = RecoveryLevelID;
    engine::SceneObject* LevelParent = nullptr;
    engine::SceneObject* PoolParent = nullptr;
    engine::SceneObject* BuildingParent = nullptr;
    /// The sponsor logo, hidden at every build.
    engine::SceneObject* _ombrelLogoObject = nullptr;
    int EnvironmentBuildingPrefabID = -1;
    int ActivatorButtonPrefabID = 64; // the catalogue's "Level/ActivatorButton"

    // Run state.
    StudioZorvik::LevelScriptable* LastCreatedLevel = nullptr;
    /// Remote repeat_last_level + 1, read by the funnel.
    int RepeatLastLevel = 76;
    std::vector<engine::Ref<engine::Transform>> CurrentObjects;
    std::vector<engine::Ref<engine::Transform>> NotPooledObjects;
    std::vector<engine::Ref<engine::Transform>> Roads;
    std::vector<engine::Ref<engine::Transform>> ReverseAreas;
    /// The activator buttons of the level, one per button id; emptied with the level.
    std::vector<engine::Ref<StudioZorvik::ActivaterButton>> CurrentButtons;
    StudioZorvik::LevelController* LevelController = nullptr;
    /// Builds since start-up minus one (-1 before the first build); a restart takes one off first.
    int PassedLevelCount = -1;
    engine::Vector3 _playerStartPos;

    ~LevelManager() override;

    void Initialize();
    /// The level with the id (first in the array, else read from its file on first use), else the
    /// recovery level (logged and reported), else none.
    StudioZorvik::LevelScriptable* GetLevel(int levelId);
    /// The ids the level index lists, in its order, and those of the array.
    std::vector<int> LevelIds() const;
    /// Clears the current level and builds the asset, when there is one.
    void CreateLevel(StudioZorvik::LevelScriptable* level);
    /// Clears the current level and builds the level with that id (the debug panel's loader).
    void CreateLevel(int levelId);
    /// Builds a level onto a cleared track.
    void SetLevel(StudioZorvik::LevelScriptable& current);
    /// Returns the current level to the pools; unpooled copies are destroyed.
    void ClearLevel();
    /// A pooled instance (or fresh copy) of the catalogue row with the id, or none (logged).
    engine::Transform* GetPrefabInstanceWithID(int prefabId);
    /// The pool row of a prefab id; an unknown id is logged.
    StudioZorvik::PrefabData* FindPrefabRow(int prefabId);
    /// Cleared with the level.
    void AddToCurrentObjects(engine::Transform* object);
    void DeleteMe(engine::Transform* object);
    /// Binds the motion object to the level's button of the block's id, placing that button from the
    /// block when the level has none yet.
    void SetMotionObjectsButtonData(const StudioZorvik::ButtonActivatorData& block,
                                    StudioZorvik::MotionObjectBase* motionObject);
    void DeleteMeButton(StudioZorvik::ActivaterButton* button);
    /// Colours the road pieces between paired reverse areas.
    void SetReverseAreas();
    /// The in-run restart.
    void Restart();
    /// The z of the level's player start point, then the player's current z.
    std::vector<float> GetPlayerZPositions() const;

    // The role objects of the last build.
    StudioZorvik::FinishController* Finish() const { return finish_; }
    engine::Transform* PlayerPoint() const { return playerPoint_.Get(); }
    const StudioZorvik::LevelScriptable* CurrentLevel() const { return LastCreatedLevel; }
    int BuildCount() const { return builds_; }

private:
    void LoadData();
    void ReadLevelIndex();
    /// A listed level, read from its file the first time; null when it is not listed or refused.
    StudioZorvik::LevelScriptable* ListedLevel(int levelId);
    /// Reads the file; keeps and returns its level when it is `levelId`.
    StudioZorvik::LevelScriptable* ReadListed(std::size_t entry, int levelId);
    StudioZorvik::LevelScriptable* ReadLevelOf(int levelId);
    void MoveOutOfLevelParent(engine::Transform* instance);

    struct ListedFile {
        static constexpr int Unread = -1;
        static constexpr int Refused = -2;
        std::string resource;
        /// The id its name gives ("level_43" -> 43); -1 when the name says none.
        int nameId = -1;
        /// The level id the file holds, once read; Unread or Refused.
        int contentId = Unread;
    };
    /// The level index's files, in its order; each is read once, when first needed.
    std::vector<ListedFile> listed_;
    /// The levels read from them by id. Shared, so a copy of the builder stays cheap.
    std::map<int, std::shared_ptr<StudioZorvik::LevelScriptable>> readLevels_;
    /// Ids of the levels read, most recently asked for last. Only the last KeptLevels stay in memory
    /// (and the level being played, whatever its age), so a long session's memory stays flat.
    std::vector<int> recentLevels_;
    void KeepRecent(int levelId);

    StudioZorvik::FinishController* finish_ = nullptr;
    engine::Ref<engine::Transform> playerPoint_;
    int builds_ = 0;
};

} // namespace Felmora
