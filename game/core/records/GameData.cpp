/*
 * Turns the remote upgrade steps into running totals; both boosters share the steps and differ
 * only in their base.
 */
#include "game/core/records/GameData.h"

#include "game/core/RemoteValues.h"

namespace StudioZorvik::BoosterSystem {

namespace {

std::vector<float> Cumulative(float base) {
    std::vector<float> durations = RemoteValues::GetBoosterUpgradeSteps();
    float sum = base;
    // Base 5 with steps 1, 2 gives 6, 8; without steps the result is empty.
    for (float& d : durations) {
        sum += d;
        d = sum;
    }
    return durations;
}

} // namespace

std::vector<float> GameData::MagnetBoosterDurations() const {
    return Cumulative(RemoteValues::MagnetBoosterDuration());
}

std::vector<float> GameData::X2BoosterDurations() const {
    return Cumulative(RemoteValues::X2BoosterDuration());
}

} // namespace StudioZorvik::BoosterSystem
