#pragma once
// Typed reads of the fields of our JSON data files (sounds, sprites, particles, templates, the level
// catalogue, booster data, the developer's Debug.txt). A field of
// the wrong type, or a number outside its sane range, is logged with the file and the field and reads
// as the default; nothing here throws.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace StudioZorvik::TableFields {

/// The text at obj[field]; absent: the default silently; another type: the default with a line.
std::string Text(const nlohmann::json& obj, std::string_view field, std::string_view origin,
                 std::string_view where, std::string fallback = {});
/// The finite number at obj[field] within [lowest, highest]; absent: the default silently; another
/// type or outside the range: the default with a line.
float Number(const nlohmann::json& obj, std::string_view field, std::string_view origin,
             std::string_view where, float fallback, float lowest, float highest);
/// The integer at obj[field] within [lowest, highest]; absent: the default silently; another type (a
/// fraction too) or outside the range: the default with a line.
int Integer(const nlohmann::json& obj, std::string_view field, std::string_view origin,
            std::string_view where, int fallback, int lowest, int highest);
/// true or false at obj[field]; absent: the default silently; another type: the default with a line.
bool Flag(const nlohmann::json& obj, std::string_view field, std::string_view origin, std::string_view where,
          bool fallback);
/// The list at doc[field]; absent: an empty list silently; another type: an empty list with a line.
const nlohmann::json& List(const nlohmann::json& doc, std::string_view field, std::string_view origin);

} // namespace StudioZorvik::TableFields
