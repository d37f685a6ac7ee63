#pragma once
// Scores kept while the leaderboard service could not be reached; stored as {"list":[...]}.

#include <nlohmann/json.hpp>

#include <vector>

namespace StudioZorvik {

struct OfflineScores {
    std::vector<int> list;
    bool operator==(const OfflineScores&) const = default;
};

inline void to_json(nlohmann::json& j, const OfflineScores& s) {
    j = nlohmann::json{{"list", s.list}};
}
inline void from_json(const nlohmann::json& j, OfflineScores& s) {
    s.list = j.value("list", std::vector<int>{});
}

} // namespace StudioZorvik
