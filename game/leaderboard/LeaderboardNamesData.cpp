/*
 * Loads the name sheet from a JSON resource and draws random names from its flat list. Load
 * replaces the whole record and, if the asset brings no flat list, has SetNamesEntity build one
 * from the country columns. GetRandomName then reads that list, so it yields an empty string until
 * a load has filled it.
 */
#include "game/leaderboard/LeaderboardNamesData.h"

#include "game/framework/ZorvikLogger.h"

#include "engine/core/Random.h"
#include "engine/platform/Resources.h"

#include <algorithm>
#include <cctype>

namespace StudioZorvik {

bool LeaderboardNamesData::Load(std::string_view resourcePath) {
    std::optional<std::string> text = engine::Resources::LoadText(resourcePath);
    if (!text) {
        ZorvikLogger::ErrorLog("Leaderboard: no name sheet at " + std::string(resourcePath),
                               LogEnvironment::Production);
        return false;
    }
    engine::JsonReadResult<LeaderboardNamesData> read = engine::ReadJson<LeaderboardNamesData>(*text);
    if (!read.HasRecord()) {
        ZorvikLogger::ErrorLog("Leaderboard: the name sheet " + std::string(resourcePath) +
                                   " does not read: " + read.error,
                               LogEnvironment::Production);
        return false;
    }
    *this = std::move(read.value);
    // A list already present in the asset is kept as it is, even if sheet1 differs from it.
    if (wholeNames.empty()) SetNamesEntity();
    return true;
}

std::string LeaderboardNamesData::GetRandomName() const {
    if (wholeNames.empty()) return {};
    // Relies on Range leaving out its upper bound: with 3 names it must give 0 to 2.
    return wholeNames[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(wholeNames.size())))];
}

void LeaderboardNamesData::SetNamesEntity() {
    wholeNames.clear();
    for (const MstItemEntity& row : sheet1)
        for (const std::string* name :
             {&row.English, &row.Turkish, &row.French, &row.German, &row.Spanish, &row.Polish, &row.Brazil,
              &row.Portuguese, &row.Italian, &row.Argentina})
            CheckCountryNameVal(*name);
}

void LeaderboardNamesData::CheckCountryNameVal(const std::string& name) {
    // An empty string counts as blank too, since all_of is true for an empty range. The unsigned
    // char parameter keeps non-ASCII bytes valid for isspace.
    const bool blank =
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (!blank) wholeNames.push_back(name);
}

} // namespace StudioZorvik
