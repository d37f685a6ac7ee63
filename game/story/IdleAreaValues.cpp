/*
 * Answers the idle story's questions from remote settings: four calls pass a value straight
 * through, while the two building checks split the remote comma-separated list afresh on each call
 * and compare its entries as text.
 */
#include "game/story/IdleAreaValues.h"

#include "game/core/RemoteValues.h"

#include <string>
#include <string_view>
#include <vector>

namespace StudioZorvik::IdleStory {

namespace {

// Nothing is trimmed or dropped: "6,8" gives "6" and "8", "6, 8" gives "6" and " 8", and an empty
// setting gives one empty entry.
std::vector<std::string> ActiveBuildings() {
    std::vector<std::string> out;
    const std::string list = RemoteValues::IdleLevelActiveBuildingId();
    std::string_view rest = list;
    while (true) {
        const std::size_t comma = rest.find(',');
        out.emplace_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return out;
}

} // namespace

bool IdleAreaValues::IdleLevelEndInterstitialActive() {
    return RemoteValues::IdleLevelEndInterstitialActive();
}
int IdleAreaValues::IdleLevelEndInterstitalFrequency() {
    return RemoteValues::IdleLevelEndInterstitalFrequency();
}
bool IdleAreaValues::IdleLevelEndInterstitialInteractionPointActive() {
    return RemoteValues::IdleLevelEndInterstitialInteractionPointActive();
}
bool IdleAreaValues::IdleLevelCutPointsHairScoreActive() {
    return RemoteValues::IdleLevelCutPointsHairScoreActive();
}

bool IdleAreaValues::IsBuildingActive(int id) {
    const std::string wanted = std::to_string(id);
    for (const std::string& entry : ActiveBuildings())
        if (entry == wanted) return true;
    return false;
}

bool IdleAreaValues::CheckNewStory(int lastUnlockedBuildingId, int& nextBuildingId) {
    nextBuildingId = -1;
    const std::vector<std::string> list = ActiveBuildings();
    const std::string wanted = std::to_string(lastUnlockedBuildingId);
    // With "6,8", 6 leads to 8, while 8 itself is never compared because nothing follows it.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i] != wanted) continue;
        // An entry with no leading number, or one too large for int, makes stoi throw before the
        // assignment, so nextBuildingId keeps its -1.
        try {
            nextBuildingId = std::stoi(list[i + 1]);
            return true;
        } catch (...) {
            return false;
        }
    }
    return false;
}

} // namespace StudioZorvik::IdleStory
