#pragma once
// The loop-level store: two lists of level ids of the level order kept as small JSON files in the
// user data folder, the ids already played in the repeating part ("used") and those still to play
// ("usable"). Nothing in the game calls it (the funnel repeats the order's tail by arithmetic); it is
// kept as a self-contained store. File format: {"name": [{"loopLevelIndex": 43}, ...]}, indented.

#include "game/framework/ScriptableBase.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Felmora::Managers {

enum class LoopLevelType { Used = 0, Usable = 1 };

struct LoopLevelInfo {
    int loopLevelIndex = 0;
    bool operator==(const LoopLevelInfo&) const = default;
};
void to_json(nlohmann::json& j, const LoopLevelInfo& info);
void from_json(const nlohmann::json& j, LoopLevelInfo& info);

class DataManager : public StudioZorvik::ScriptableBase {
public:
    std::string usedLevelFile = "LoadedLoopLevels.txt";
    std::string usableLevelFile = "LoadableLoopLevels.txt";
    std::string dataPath;
    std::vector<LoopLevelInfo> usedLevelIndexes;
    std::vector<LoopLevelInfo> usableLevelIndexes;
    int loopLevelFrom = 1;
    int loopLevelTo = 0;
    int MaxLevelCount = 0;
    /// The folder the files live in; empty means the user data folder.
    std::string folder;

    void Initialize() override { Init(); }
    void Init();
    void GetRemoteInfo();
    bool LoopFileExist();
    /// One entry per id of the current level order.
    void RemoteLoopLevels(std::vector<LoopLevelInfo>& list) const;
    void WriteJson(const std::vector<LoopLevelInfo>& list, LoopLevelType type);
    std::optional<std::vector<LoopLevelInfo>> ReadJson(LoopLevelType type);
    void ResetLoopLevels();
    void ClearExistingFiles();
    void SaveLastPlayed(int levelId);
    void RemoveFromList(LoopLevelType type, int levelId);
    void RefreshList();
    void ClearLists();

private:
    std::string PathOf(LoopLevelType type);
};

} // namespace Felmora::Managers
