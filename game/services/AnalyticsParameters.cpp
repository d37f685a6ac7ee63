/*
 * Renders one parameter value as text by visiting the variant, with an overload for each kind it
 * can hold.
 */
#include "game/services/AnalyticsParameters.h"

#include <fmt/format.h>

namespace StudioZorvik::Analytics {

std::string AnalyticsValue::ToText() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const AnalyticsEnumValue& v) const { return v.name; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return fmt::format("{}", v); }
        // Kept apart from double so that the shortest form is found at float precision: 0.1f gives
        // 0.1, where widening it first would give 0.10000000149011612.
        std::string operator()(float v) const { return fmt::format("{}", v); }
    };
    return std::visit(Visitor{}, value_);
}

} // namespace StudioZorvik::Analytics
