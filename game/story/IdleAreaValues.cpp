#include "game/story/IdleAreaValues.h"

#include "game/core/RemoteValues.h"

#include <string_view>

namespace StudioZorvik::IdleStory {

bool IdleAreaValues::IsBuildingActive(int id) {
    const std::string list = RemoteValues::IdleLevelActiveBuildingId();
    const std::string wanted = std::to_string(id);
    std::string_view rest = list;
    while (true) {
        const std::size_t comma = rest.find(',');
        if (rest.substr(0, comma) == wanted) return true;
        if (comma == std::string_view::npos) return false;
        rest.remove_prefix(comma + 1);
    }
}

} // namespace StudioZorvik::IdleStory
