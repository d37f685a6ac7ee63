/*
 * Works out how long a booster lasts by handing a remote base value, the game data's table and the
 * stored upgrade level to one lookup, so both kinds follow the same level rule.
 */
#include "game/core/records/PlayerData.h"

#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/records/GameData.h"

#include <vector>

namespace StudioZorvik::BoosterSystem {

namespace {

float DurationAt(float base, const std::vector<float>& table, int level) {
    if (level <= 0 || table.empty()) return base;
    // Level 1 is the first entry: with a table of {5, 7, 9}, level 2 gives 7. Levels of 0 and
    // below have already returned, so the subtraction cannot wrap.
    const auto index = static_cast<std::size_t>(level - 1);
    return index < table.size() ? table[index] : table.back();
}

} // namespace

float PlayerData::MagnetBoosterDuration() const {
    return DurationAt(RemoteValues::MagnetBoosterDuration(), GameData().MagnetBoosterDurations(),
                      PrefManager::MagnetBoosterLevel());
}

float PlayerData::X2BoosterDuration() const {
    return DurationAt(RemoteValues::X2BoosterDuration(), GameData().X2BoosterDurations(),
                      PrefManager::X2BoosterLevel());
}

float PlayerData::GetBoosterDuration(BoosterType type) const {
    switch (type) {
    case BoosterType::Magnet:
        return MagnetBoosterDuration();
    case BoosterType::x2:
        return X2BoosterDuration();
    default:
        return 0.0f;
    }
}

} // namespace StudioZorvik::BoosterSystem
