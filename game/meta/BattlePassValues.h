#pragma once
// The season pass's fixed values.

#include <string>

namespace StudioZorvik {

struct BattlePassValues {
    /// The theme word every season-pass analytics event carries as "event_theme".
    static inline const std::string EventTheme = "summer_break";
};

} // namespace StudioZorvik
