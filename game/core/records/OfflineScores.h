#pragma once
// Scores waiting for the leaderboard service's answer, stored as {"list":[...],"ids":[...]}: each
// won score is queued with an id of its own before it is posted and stays until the service has
// answered it; every post and resend of it carries that id ("Idempotency-Key"), so the service
// counts it once however often it arrives. A stored queue of an older version without ids gets
// fresh ids when read (its entries were never posted with one).

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace StudioZorvik {

struct OfflineScores {
    std::vector<int> list;
    /// The id of each entry of `list`, in the same order.
    std::vector<std::string> ids;
    bool operator==(const OfflineScores&) const = default;
};

inline void to_json(nlohmann::json& j, const OfflineScores& s) {
    j = nlohmann::json{{"list", s.list}};
    if (!s.ids.empty()) j["ids"] = s.ids; // an empty queue reads as it always did: {"list":[]}
}
inline void from_json(const nlohmann::json& j, OfflineScores& s) {
    s.list = j.value("list", std::vector<int>{});
    s.ids = j.value("ids", std::vector<std::string>{});
}

} // namespace StudioZorvik
