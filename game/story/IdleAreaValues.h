#pragma once
// Settings of the idle story read from the remote values.

namespace StudioZorvik::IdleStory {

class IdleAreaValues {
public:
    IdleAreaValues() = delete;

    /// True when the building id is listed among the buildings the current story may reach.
    static bool IsBuildingActive(int id);
};

} // namespace StudioZorvik::IdleStory
