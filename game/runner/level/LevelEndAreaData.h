#pragma once
// The diamond groups of the leaderboard finish ladder: each group gives its diamonds for the ladder
// steps whose values it lists. The layout string is "diamond;value-value_diamond;value...", e.g.
// "10;10-15_20;20-25-30".

#include <string>
#include <vector>

namespace StudioZorvik {

struct LevelEndAreaData {
    int Diamond = 0;
    std::vector<int> Areas;
    bool operator==(const LevelEndAreaData&) const = default;
};

class LevelEndLayout {
public:
    LevelEndLayout() = delete;
    /// The groups of the pieces in order; false when a piece lacks ";", holds a non-integer or a number
    /// out of its range (diamonds 0 to 1,000,000, steps 0 to 10,000), or there are too many pieces.
    static bool Parse(const std::vector<std::string>& pieces, std::vector<LevelEndAreaData>& out);
    /// The remote layout, or the built-in one (with a log line) when the remote one does not parse.
    static std::vector<LevelEndAreaData> Remote(std::size_t& pieceCount);
    /// The groups that continue the layout past its end: for i < d / 3 (d = steps - pieces, only when
    /// d > 2), diamonds last + 10 (i + 1) for the next three values 5 apart that some step carries.
    static void AddExtraGroups(std::vector<LevelEndAreaData>& groups, std::size_t pieceCount,
                               const std::vector<int>& stepValues);
};

} // namespace StudioZorvik
