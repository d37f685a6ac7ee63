/*
 * Turns the remote order string into a list of ids and asks the builder for the asset that a level
 * number lands on. Lookups run through GetLevelFunnel, which parses the order again, computes an
 * index with FunnelIndex and reads the id from levelIndexes. The chosen asset is kept in
 * activeLevel, which CreateLevel flags and then passes to the builder, so activeLevel must be set
 * before CreateLevel runs.
 */
#include "game/runner/level/LevelFunnel.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/level/LevelManager.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace Felmora::Managers {

using StudioZorvik::LevelScriptable;
using StudioZorvik::RemoteValues;
using StudioZorvik::ZorvikLogger;

// The game manager's builder takes precedence over the static instance. Both can be null, so
// callers test the result.
Felmora::LevelManager* LevelManager::Builder() {
    StudioZorvik::GameManager* gm = StudioZorvik::GameManager::instance();
    if (gm && gm->QZLevelManager) return gm->QZLevelManager;
    return Felmora::LevelManager::Instance;
}

void LevelManager::Initialize() {
    ScriptableBase::Initialize();
    RemoteLevelFunnel();
    activeLevel = GetLevel();
    CreateLevel();
    init = true;
}

namespace {
constexpr int kMaxLevelId = 100000;
constexpr std::size_t kMaxOrderLength = 100000;
} // namespace

// Splits at dashes: "12-7-30" gives 12, 7, 30. Since the dash is the separator, a negative id
// cannot be written. The caller's list is replaced only on success.
bool LevelManager::ParseOrder(const std::string& text, std::vector<int>& out) {
    std::vector<int> ids;
    std::size_t start = 0;
    // The <= gives an empty text or a trailing dash one more, empty part, which is then refused.
    while (start <= text.size()) {
        std::size_t end = text.find('-', start);
        if (end == std::string::npos) end = text.size();
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        int id = 0;
        auto [ptr, ec] = std::from_chars(first, last, id);
        if (first == last || ec != std::errc() || ptr != last) return false;
        // Level ids are file numbers: an id beyond them, or a list longer than any order, is refused.
        if (id > kMaxLevelId || ids.size() >= kMaxOrderLength) return false;
        ids.push_back(id);
        start = end + 1;
    }
    out = std::move(ids);
    return true;
}

void LevelManager::RemoteLevelFunnel() {
    const bool curvy = RemoteValues::RotatableRoadFunnelActive();
    const std::string order = curvy ? RemoteValues::LevelFunnelRotatableRoad() : RemoteValues::LevelOrder();
    // A refused order leaves levelIndexes untouched, so the built-in order can be parsed into it
    // below.
    if (ParseOrder(order, levelIndexes)) return;
    const std::string fallback =
        curvy ? RemoteValues::Defaults::LevelFunnelRotatableRoad : RemoteValues::Defaults::LevelOrder;
    if (order != refusedOrder) {
        refusedOrder = order;
        ZorvikLogger::WarningLog(std::string("The remote level order \"") + order +
                                     "\" is not a list of level ids; the built-in order is played.",
                                 StudioZorvik::LogEnvironment::Production);
    }
    ParseOrder(fallback, levelIndexes);
}

int LevelManager::FunnelIndex(int level, int count, int repeat) {
    if (count <= 0) return -1;
    if (level < 1) level = 1;
    if (level <= count) return level - 1;
    // The repeating tail can be no longer than the order; past the end R is taken off until the
    // result lies below n, which is the first value below n in L, L - R, L - 2R, ...
    const int r = std::clamp(repeat, 1, count);
    const long long over = static_cast<long long>(level) - (count - 1);
    // Division rounded up. With 10 ids and a repeat of 3, level 13 gives over = 4, steps = 2 and
    // index 7; level 14 gives index 8.
    const long long steps = (over + r - 1) / r;
    return static_cast<int>(level - steps * r);
}

int LevelManager::GetLevelFunnel(int level) {
    RemoteLevelFunnel();
    const Felmora::LevelManager* builder = Builder();
    // Without a builder the repeat length is the remote value plus one.
    const int repeat = builder ? builder->RepeatLastLevel : RemoteValues::RepeatLastLevel() + 1;
    const int index = FunnelIndex(level, static_cast<int>(levelIndexes.size()), repeat);
    // A negative index means the list is empty, so the recovery level is played instead.
    return index < 0 ? Felmora::LevelManager::RecoveryLevelID : levelIndexes[static_cast<std::size_t>(index)];
}

LevelScriptable* LevelManager::GetLevel() {
    int level = StudioZorvik::PrefManager::GetLevel();
    if (level <= 0) level = 1;
    Felmora::LevelManager* builder = Builder();
    LevelScriptable* asset = builder ? builder->GetLevel(GetLevelFunnel(level)) : nullptr;
    if (asset) ZorvikLogger::SpecialLog("LEVEL: " + std::to_string(asset->LevelID));
    return asset;
}

LevelScriptable* LevelManager::GetLevel(int levelNumber) {
    if (!init) RemoteLevelFunnel();
    Felmora::LevelManager* builder = Builder();
    return builder ? builder->GetLevel(GetLevelFunnel(levelNumber)) : nullptr;
}

void LevelManager::SetLevel() {
    activeLevel = GetLevel();
    CreateLevel();
}

void LevelManager::SetLevel(LevelScriptable* level) {
    activeLevel = level;
    CreateLevel();
}

// The key flag is written into the asset before the builder receives it.
void LevelManager::CreateLevel() {
    SetKeyAndItemLevelInfo();
    if (Felmora::LevelManager* builder = Builder()) builder->CreateLevel(activeLevel);
}

bool LevelManager::IsKeyLevel(int level, int interval) {
    // An interval of 0 makes only the first level a key level. Wide arithmetic: neither a level at the
    // bottom of int nor an interval of INT_MIN may overflow.
    if (interval == 0) return level == 1;
    const long long step = std::llabs(static_cast<long long>(interval));
    // With an interval of 5, levels 1, 6 and 11 are key levels; level 0 leaves -1 and is not.
    return (static_cast<long long>(level) - 1) % step == 0;
}

void LevelManager::SetKeyAndItemLevelInfo() {
    if (activeLevel == nullptr) return;
    // The saved level number decides, not the asset's own id, so a level passed to SetLevel is
    // flagged by it too.
    activeLevel->isKeyLevel = IsKeyLevel(StudioZorvik::PrefManager::GetLevel(), RemoteValues::KeyLevelMod());
}

} // namespace Felmora::Managers
