#pragma once
// The player's current booster durations from the stored upgrade levels (recomputed on every read).

#include "game/core/records/BoosterType.h"

namespace StudioZorvik::BoosterSystem {

class PlayerData {
public:
    /// The base duration at level 0, else the duration table's entry for the level (the last entry
    /// for a stored level past the table's end).
    float MagnetBoosterDuration() const;
    float X2BoosterDuration() const;
    /// 0 for a kind without a duration.
    float GetBoosterDuration(BoosterType type) const;
};

} // namespace StudioZorvik::BoosterSystem
