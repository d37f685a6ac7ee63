#pragma once
// Booster durations per upgrade level, recomputed from the remote base durations and upgrade steps
// on every read: entry i is the base plus the steps 0..i.

#include <vector>

namespace StudioZorvik::BoosterSystem {

class GameData {
public:
    std::vector<float> MagnetBoosterDurations() const;
    std::vector<float> X2BoosterDurations() const;
};

} // namespace StudioZorvik::BoosterSystem
