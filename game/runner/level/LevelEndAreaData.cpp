/*
 * Reads an end-area layout from text into groups of a diamond number and its steps, and can append
 * further groups. A piece such as "20;5-10" means 20 diamonds with steps 5 and 10. Remote falls
 * back to the built-in text when one piece is rejected, and the piece count it reports is what
 * AddExtraGroups needs.
 */
#include "game/runner/level/LevelEndAreaData.h"

#include "game/core/RemoteValues.h"
#include "game/framework/ZorvikLogger.h"

#include <algorithm>
#include <charconv>

namespace StudioZorvik {

namespace {

// Sane ranges of a remote layout: the diamonds of a group, a step number, how many groups and steps.
constexpr int kMaxDiamond = 1'000'000;
constexpr int kMaxStep = 10'000;
constexpr std::size_t kMaxGroups = 1'000;
constexpr std::size_t kMaxStepsPerGroup = 1'000;

// The whole text must be a number: "12a" stops short of the end and fails, as do empty and
// overflowing texts. On false, out may still have changed.
bool ParseInt(std::string_view text, int& out, int lowest, int highest) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return first != last && ec == std::errc() && ptr == last && out >= lowest && out <= highest;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty parts are kept, so "5--10" yields an empty middle part, which ParseInt then refuses.
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

} // namespace

bool LevelEndLayout::Parse(const std::vector<std::string>& pieces, std::vector<LevelEndAreaData>& out) {
    // Filled locally and moved out at the end, so a failed parse leaves out unchanged.
    std::vector<LevelEndAreaData> groups;
    if (pieces.size() > kMaxGroups) return false;
    for (const std::string& piece : pieces) {
        const std::vector<std::string> fields = Split(piece, ';');
        if (fields.size() != 2) return false;
        LevelEndAreaData group;
        if (!ParseInt(fields[0], group.Diamond, 0, kMaxDiamond)) return false;
        const std::vector<std::string> steps = Split(fields[1], '-');
        if (steps.size() > kMaxStepsPerGroup) return false;
        for (const std::string& value : steps) {
            int v = 0;
            if (!ParseInt(value, v, 0, kMaxStep)) return false;
            group.Areas.push_back(v);
        }
        groups.push_back(std::move(group));
    }
    if (groups.empty()) return false;
    out = std::move(groups);
    return true;
}

std::vector<LevelEndAreaData> LevelEndLayout::Remote(std::size_t& pieceCount) {
    std::vector<std::string> pieces = RemoteValues::LevelEndScoreLayout();
    std::vector<LevelEndAreaData> groups;
    if (!Parse(pieces, groups)) {
        ZorvikLogger::WarningLog(
            "The remote level_end_score_layout does not parse; the built-in layout is used.",
            LogEnvironment::Production);
        // Replacing pieces too keeps pieceCount in step with the layout returned.
        pieces = Split(RemoteValues::Defaults::LevelEndScoreLayout, '_');
        Parse(pieces, groups);
    }
    pieceCount = pieces.size();
    return groups;
}

void LevelEndLayout::AddExtraGroups(std::vector<LevelEndAreaData>& groups, std::size_t pieceCount,
                                    const std::vector<int>& stepValues) {
    if (groups.empty() || groups.back().Areas.empty()) return;
    // Signed, so more pieces than values gives a negative number instead of wrapping.
    const long d = static_cast<long>(stepValues.size()) - static_cast<long>(pieceCount);
    if (d <= 2) return;
    int last = groups.back().Areas.back();
    const int diamond = groups.back().Diamond;
    // Rounds down: 10 values and 3 pieces give 7, hence two rounds, adding 10 and 20 diamonds.
    for (long i = 0; i < d / 3; ++i) {
        LevelEndAreaData group;
        group.Diamond = diamond + 10 * static_cast<int>(i + 1);
        // After 50 this tries 55, 60 and 65; a value missing from stepValues is skipped, yet last
        // still advances.
        for (int c = 0; c < 3; ++c) {
            last += 5;
            if (std::find(stepValues.begin(), stepValues.end(), last) != stepValues.end())
                group.Areas.push_back(last);
        }
        if (!group.Areas.empty()) groups.push_back(std::move(group));
    }
}

} // namespace StudioZorvik
