/*
 * Turns the tier string into LeaderboardTier values, finds the tier of a rank and formats
 * countdowns and ordinals. Parsing cuts the string at ";", then ",", then "-", and builds each
 * tier through the constructor, which asks the active language record for its name. The tiers
 * therefore depend on the language active while parsing, and a later language change needs a new
 * parse. The lookups and the two formatters work from their arguments alone.
 */
#include "game/leaderboard/LeaderboardTier.h"

#include "game/core/RemoteValues.h"
#include "game/framework/LanguageRecord.h"
#include "game/framework/ZorvikLogger.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace StudioZorvik {

namespace {

// Empty pieces are kept: "a;;b" gives three and an empty text gives one. The pieces are views into
// the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<int> ParseInt(std::string_view text) {
    // The cast matters because isspace is undefined for negative char values.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    int value = 0;
    // from_chars skips no whitespace itself, hence the trimming above. It stops at the first
    // non-digit, so the end check is what refuses "12a"; a number too large for int is refused
    // through ec.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

LeaderboardTier::LeaderboardTier(std::string name, int down, int up, int rewardAmount, int index)
    : ind(index), tierName(std::move(name)), downLimit(down), upLimit(up), reward(rewardAmount) {
    // A tier past the fifth, or one built while no language is active, ends up with an empty name
    // whatever the string called it.
    tierName = GiveTierNameByIndex(ind);
}

std::string GiveTierNameByIndex(int ind) {
    static constexpr const char* kKeys[] = {"DIAMOND", "GOLD", "SILVER", "BRONZE", "UNRANKED"};
    // The 5 is the length of kKeys; change both together.
    if (ind < 0 || ind >= 5) return {};
    const Felmora::LanguageRecord* record = Felmora::LanguageRecord::Active();
    if (record == nullptr) return {};
    std::string name = record->Get(kKeys[ind]);
    name.erase(std::remove(name.begin(), name.end(), '\r'), name.end());
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

std::optional<std::vector<LeaderboardTier>> ParseTierInfos(std::string_view tierInfos) {
    std::vector<LeaderboardTier> tiers;
    const std::vector<std::string_view> entries = Split(tierInfos, ';');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::vector<std::string_view> parts = Split(entries[i], ',');
        // One short entry rejects the whole string, and so does a trailing ";", which leaves an
        // empty last entry. Fields after the third are ignored.
        if (parts.size() < 3) return std::nullopt;
        // "4-10" gives 4 and 10. A negative low such as "-1-3" starts with an empty piece, which
        // ParseInt refuses.
        const std::vector<std::string_view> range = Split(parts[1], '-');
        if (range.size() < 2) return std::nullopt;
        const std::optional<int> low = ParseInt(range[0]);
        const std::optional<int> high = ParseInt(range[1]);
        const std::optional<int> reward = ParseInt(parts[2]);
        if (!low || !high || !reward) return std::nullopt;
        // The position decides the index and so the name: in "A,1-3,50;B,4-10,20" the second entry
        // gets index 1 and the GOLD text, not "B". Reordering entries renames them.
        tiers.emplace_back(std::string(parts[0]), *low, *high, *reward, static_cast<int>(i));
    }
    return tiers;
}

std::vector<LeaderboardTier> ParseRemoteTierInfos() {
    // The move is needed because *tiers is an lvalue and would otherwise be copied.
    if (auto tiers = ParseTierInfos(RemoteValues::TierInfos())) return std::move(*tiers);
    ZorvikLogger::ErrorLog("Leaderboard: the remote tier_infos does not parse; the built-in tiers are used",
                           LogEnvironment::Production);
    return ParseTierInfos(RemoteValues::Defaults::TierInfos).value_or(std::vector<LeaderboardTier>{});
}

// Both limits are inclusive. With ranges 1-3 and 4-10, rank 50 gives the last tier here but -1
// from GetTierIndexByPlayerRank. The pointer leads into the caller's vector and dies with it or
// when it is reallocated.
const LeaderboardTier* GetTierByPlayerRank(const std::vector<LeaderboardTier>& tiers, int rank) {
    for (const LeaderboardTier& tier : tiers)
        if (tier.downLimit <= rank && rank <= tier.upLimit) return &tier;
    return tiers.empty() ? nullptr : &tiers.back();
}

int GetTierIndexByPlayerRank(const std::vector<LeaderboardTier>& tiers, int rank) {
    for (const LeaderboardTier& tier : tiers)
        if (tier.downLimit <= rank && rank <= tier.upLimit) return tier.ind;
    return -1;
}

std::string FormatLeaderboardTime(double seconds, const std::string& dayStr, const std::string& hourStr,
                                  bool rightToLeft) {
    // Negative time counts as zero. Rounding to milliseconds comes before cutting to seconds, so
    // 59.9996 shows "01:00" while 59.9 still shows "00:59".
    const long long ms = std::llround(std::max(0.0, seconds) * 1000.0);
    const long long total = ms / 1000;
    const long long days = total / 86400;
    const long long hours = (total % 86400) / 3600;
    const long long minutes = (total % 3600) / 60;
    const long long secs = total % 60;
    char buffer[96];
    if (days >= 1) {
        // With units "d" and "h", 190800 seconds give "2d : 5h", or "h5 : d 2" right to left. A
        // single day keeps the usual order in both cases.
        if (rightToLeft && days > 1)
            return hourStr + std::to_string(hours) + " : " + dayStr + " " + std::to_string(days);
        return std::to_string(days) + dayStr + " : " + std::to_string(hours) + hourStr;
    }
    if (total >= 3600) {
        std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", hours, minutes, secs);
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", minutes, secs);
    return buffer;
}

std::string RankOrdinalText(int rank) {
    const int lastTwo = std::abs(rank) % 100;
    const char* suffix = "th";
    // The teens are ruled out by the last two digits: 111 leaves 11 and keeps "th", 121 leaves 21
    // and gets "st". Zero and negative ranks also keep "th".
    if (rank > 0 && (lastTwo < 11 || lastTwo > 13)) {
        switch (rank % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return std::to_string(rank) + suffix;
}

} // namespace StudioZorvik
