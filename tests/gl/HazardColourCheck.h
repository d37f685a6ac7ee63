#pragma once
// The art check of the run's hazards: nothing a run can end or lose hair on may look like a pickup. A
// hazard is a level piece the fever breaks (it carries an "ObstacleFever") or one tagged "Saw" or
// "Fail"; each of its renderers shown when it is placed must keep a clear distance in colour from every
// colour a hair pickup takes (plain, gradient and rainbow pickups of the materials table).

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace layoutcheck {

/// Below this distance (RGB, 0 to 441) a hazard's colour counts as a pickup's.
constexpr double kHazardPickupDistance = 40.0;

/// Problems, one line each: "<template>: <object path>: hazard colour #RRGGBB lies N from pickup <name>
/// #RRGGBB". `templates` maps a template's name to its document; `materials` is the materials table.
std::vector<std::string> HazardColourProblems(const nlohmann::json& materials,
                                              const std::map<std::string, nlohmann::json>& templates,
                                              double distance = kHazardPickupDistance);

/// The same for the shipped assets (the level pieces' templates and the materials table).
std::vector<std::string> HazardColourProblems(const std::string& assetsDir,
                                              double distance = kHazardPickupDistance);

} // namespace layoutcheck
