/*
 * Keeps two lists of loop levels, used and usable, in memory and in one JSON file each. Init
 * rebuilds the usable list from the remote order, less the levels already used. WriteJson ends by
 * reloading both lists from disk, so the files are the authority and a change made only in memory
 * is lost at the next write of either list.
 */
#include "game/runner/level/DataManager.h"

#include "game/core/RemoteStore.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/framework/JsonHelper.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/level/LevelFunnel.h"

#include "engine/core/Log.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/Platform.h"
#include "engine/store/PlayerPrefs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Felmora::Managers {

namespace fs = std::filesystem;
using StudioZorvik::RemoteValues;

namespace {
constexpr int kMaxLoopLevelId = 1'000'000;
}

// The key must match the one from_json reads, or saved lists could not be loaded again.
void to_json(nlohmann::json& j, const LoopLevelInfo& info) {
    j = nlohmann::json{{"loopLevelIndex", info.loopLevelIndex}};
}

// A level id of the loop file: an integer of a level's range, else the whole list is refused (the
// file is the game's own; a damaged one is rebuilt from the remote order).
void from_json(const nlohmann::json& j, LoopLevelInfo& info) {
    const nlohmann::json& id = j.at("loopLevelIndex");
    // Compared as long long before narrowing, so 3000000000 is seen as too large instead of
    // wrapping into an int.
    if (!id.is_number_integer() || id.get<long long>() < 0 || id.get<long long>() > kMaxLoopLevelId)
        throw nlohmann::json::type_error::create(302, "loopLevelIndex is not a level id: " + id.dump(), &j);
    info.loopLevelIndex = id.get<int>();
}

std::string DataManager::PathOf(LoopLevelType type) {
    const std::string base = folder.empty() ? engine::Platform::UserDataFolder() : folder;
    // Any type other than Used maps to the usable file. The dataPath member is overwritten by each
    // call and holds the last path asked for.
    dataPath = (fs::path(base) / (type == LoopLevelType::Used ? usedLevelFile : usableLevelFile)).string();
    return dataPath;
}

void DataManager::GetRemoteInfo() {
    loopLevelFrom = StudioZorvik::RemoteStore::GetInt("LoopLevelFrom", 1, 1, kMaxLoopLevelId);
    loopLevelTo = StudioZorvik::RemoteStore::GetInt("LoopLevelTo", MaxLevelCount, 1, kMaxLoopLevelId);
    if (MaxLevelCount < loopLevelTo) loopLevelTo = MaxLevelCount - 20;
    // Uses loopLevelTo after its own correction, so the order of these lines matters. With a
    // MaxLevelCount of 100, remote values 120 and 150 become To 80 and then From 60.
    if (MaxLevelCount < loopLevelFrom) loopLevelFrom = std::max(1, loopLevelTo - 20);
}

bool DataManager::LoopFileExist() {
    std::error_code ec;
    return fs::exists(PathOf(LoopLevelType::Usable), ec);
}

// Appends to the list without clearing it. An order that does not parse is replaced by the
// built-in default of the same kind, curvy or plain.
void DataManager::RemoteLoopLevels(std::vector<LoopLevelInfo>& list) const {
    const bool curvy = RemoteValues::RotatableRoadFunnelActive();
    std::vector<int> ids;
    if (!LevelManager::ParseOrder(
            curvy ? RemoteValues::LevelFunnelRotatableRoad() : RemoteValues::LevelOrder(), ids))
        LevelManager::ParseOrder(curvy ? RemoteValues::Defaults::LevelFunnelRotatableRoad
                                       : RemoteValues::Defaults::LevelOrder,
                                 ids);
    for (int id : ids)
        list.push_back({id});
}

void DataManager::Init() {
    GetRemoteInfo();
    const bool existed = LoopFileExist();
    std::vector<LoopLevelInfo> fresh;
    RemoteLoopLevels(fresh);
    // The old usable file is not read, only its existence counts: it decides whether the used
    // levels are subtracted.
    if (existed) {
        const std::vector<LoopLevelInfo> used =
            ReadJson(LoopLevelType::Used).value_or(std::vector<LoopLevelInfo>{});
        for (const LoopLevelInfo& entry : used) {
            // Order 1, 2, 3, 4 with 2 and 4 used leaves 1, 3. Each used entry removes one match,
            // and ids no longer in the order are ignored.
            auto it = std::find(fresh.begin(), fresh.end(), entry);
            if (it != fresh.end()) fresh.erase(it);
        }
        std::error_code ec;
        fs::remove(PathOf(LoopLevelType::Usable), ec);
        WriteJson(fresh, LoopLevelType::Usable);
        usableLevelIndexes = ReadJson(LoopLevelType::Usable).value_or(std::vector<LoopLevelInfo>{});
        StudioZorvik::ZorvikLogger::SpecialLog("!!!!WRITE JSON!!!!!");
    } else {
        WriteJson(fresh, LoopLevelType::Usable);
        RefreshList();
    }
}

void DataManager::WriteJson(const std::vector<LoopLevelInfo>& list, LoopLevelType type) {
    const std::string path = PathOf(type);
    std::error_code ec;
    std::vector<LoopLevelInfo> toWrite = list;
    // A used list is merged into its file, while a usable list replaces it. With 3, 5 on disk and
    // 5, 8 passed in, the file becomes 3, 5, 8.
    if (fs::exists(path, ec) && type == LoopLevelType::Used) {
        toWrite = ReadJson(type).value_or(std::vector<LoopLevelInfo>{});
        for (const LoopLevelInfo& entry : list)
            if (std::find(toWrite.begin(), toWrite.end(), entry) == toWrite.end()) toWrite.push_back(entry);
    }
    fs::remove(path, ec);
    if (!fs::path(path).parent_path().empty()) fs::create_directories(fs::path(path).parent_path(), ec);
    {
        // The inner scope closes and flushes the stream before RefreshList reads the file back.
        // The stream test after the write also catches a failed open.
        std::ofstream out(path, std::ios::trunc);
        out << StudioZorvik::JsonHelper::ToJson(toWrite, true);
        if (!out) engine::Log::Errorf("loop levels: cannot write {}", path);
    }
    RefreshList();
}

std::optional<std::vector<LoopLevelInfo>> DataManager::ReadJson(LoopLevelType type) {
    const std::string path = PathOf(type);
    engine::FileText file = engine::ReadRegularFile(path, engine::kMaxSettingsFileBytes);
    if (!file.text) {
        // A missing file is normal on a first run and stays silent; other read failures are
        // logged. Both return no list, which the callers here turn into an empty one.
        if (!file.missing) engine::Log::Errorf("loop levels: {}: {}; the list is rebuilt", path, file.error);
        return std::nullopt;
    }
    return StudioZorvik::JsonHelper::FromJson<LoopLevelInfo>(*file.text);
}

void DataManager::ResetLoopLevels() {
    // The files must go first, so that Init finds no usable file and writes the full order.
    ClearExistingFiles();
    Init();
}

void DataManager::ClearExistingFiles() {
    std::error_code ec;
    fs::remove(PathOf(LoopLevelType::Used), ec);
    fs::remove(PathOf(LoopLevelType::Usable), ec);
}

void DataManager::SaveLastPlayed(int levelId) {
    std::erase_if(usedLevelIndexes,
                  [levelId](const LoopLevelInfo& e) { return e.loopLevelIndex == levelId; });
    usableLevelIndexes.push_back({levelId});
    engine::PlayerPrefs::SetInt(FelUtil::LAST_LOOP_PLAYED, levelId);
    // Both lists are copied before the first write, because its RefreshList would reload the
    // usable list from the old file and drop the level just added.
    const std::vector<LoopLevelInfo> used = usedLevelIndexes;
    const std::vector<LoopLevelInfo> usable = usableLevelIndexes;
    if (!used.empty()) WriteJson(used, LoopLevelType::Used);
    WriteJson(usable, LoopLevelType::Usable);
}

// Changes memory only and removes the first match; the file keeps the entry until the list is
// written.
void DataManager::RemoveFromList(LoopLevelType type, int levelId) {
    std::vector<LoopLevelInfo>* list = type == LoopLevelType::Used     ? &usedLevelIndexes
                                       : type == LoopLevelType::Usable ? &usableLevelIndexes
                                                                       : nullptr;
    if (list == nullptr || list->empty()) return;
    auto it = std::find(list->begin(), list->end(), LoopLevelInfo{levelId});
    if (it != list->end()) list->erase(it);
}

void DataManager::RefreshList() {
    usedLevelIndexes = ReadJson(LoopLevelType::Used).value_or(std::vector<LoopLevelInfo>{});
    usableLevelIndexes = ReadJson(LoopLevelType::Usable).value_or(std::vector<LoopLevelInfo>{});
}

// The files stay as they are, so the next RefreshList brings their entries back.
void DataManager::ClearLists() {
    usedLevelIndexes.clear();
    usableLevelIndexes.clear();
}

} // namespace Felmora::Managers
