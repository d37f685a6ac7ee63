#pragma once
// Settings of the idle story: the fixed ids of the new-story continuation and the remote switches.

namespace StudioZorvik::IdleStory {

class IdleAreaValues {
public:
    IdleAreaValues() = delete;

    static constexpr int LastUnlockedBuildingId = 6;
    static constexpr int NewStoryBuildingId = 8;
    static constexpr int NewStoryNextInteractionId = 2;
    static constexpr int NewStoryNextInteractionDialogId = 22;

    static bool IdleLevelEndInterstitialActive();
    static int IdleLevelEndInterstitalFrequency();
    static bool IdleLevelEndInterstitialInteractionPointActive();
    /// Cut-point mode: true hair score, false levels.
    static bool IdleLevelCutPointsHairScoreActive();

    /// True when the building id is listed among the buildings the current story may reach.
    static bool IsBuildingActive(int id);
    /// The building after `lastUnlockedBuildingId` in the list of reachable buildings; false (and -1)
    /// when it is missing or the last one.
    static bool CheckNewStory(int lastUnlockedBuildingId, int& nextBuildingId);
};

} // namespace StudioZorvik::IdleStory
