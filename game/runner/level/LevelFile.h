#pragma once
// The level file: one JSON object per level asset, its fields by name in declared order. A record
// holds "PrefabID" and only the data blocks that are present; vectors are [x, y, z], rotations
// [x, y, z, w] quaternions, enumerations their stored integers. Fields left out of a block keep the
// block's defaults; unknown fields are refused, so a misspelt name never goes unnoticed.
//
// A loaded level is checked against the catalogue: exactly one finish (29), one player start (36),
// one item point (3) and one key point (4), and every PrefabID a catalogue row (33, never built,
// needs none). A bad level is refused whole with a log line naming the file and the record.

#include "game/runner/level/GamePrefabData.h"
#include "game/runner/level/LevelScriptable.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace StudioZorvik {

class LevelFile {
public:
    LevelFile() = delete;

    /// Catalogue ids with a fixed role in every level.
    static constexpr int FinishID = 29;
    static constexpr int PlayerStartID = 36;
    static constexpr int ItemPointID = 3;
    static constexpr int KeyPointID = 4;
    static constexpr int NeverBuiltID = 33;
    /// Sane limits of a level: its records, and every number either way of zero (positions, sizes,
    /// ranges). A file past them is refused with the field named, never cut or wrapped.
    static constexpr std::size_t MaxRecords = 4000;
    static constexpr double MaxMagnitude = 100000.0;

    /// The level of a parsed file; false with `error` (naming the field or record) when it is bad.
    static bool Read(const nlohmann::json& json, LevelScriptable& out, std::string& error);
    enum class TextResult { Ok, NotJson, Bad };
    /// The level of a file's text, read in one pass straight into the records (no document of the
    /// whole file); the same checks and error texts as Read. `source` names the text in the line of a
    /// text nested too deep.
    static TextResult ReadText(std::string_view text, const std::string& source, LevelScriptable& out,
                               std::string& error);
    /// The file's JSON, fields in declared order, absent blocks left out.
    static nlohmann::ordered_json Write(const LevelScriptable& level);
    /// Empty when the level may be built with this catalogue; otherwise what is wrong and where.
    static std::string Check(const LevelScriptable& level, const GamePrefabData& catalogue);

    /// Reads, parses and checks one resource file (e.g. "levels/level_43"); none with one error line.
    static std::optional<LevelScriptable> Load(const std::string& resource, const GamePrefabData& catalogue);
    /// Every level the index file lists ({"levels": ["level_2", ...]}, names relative to its folder);
    /// refused files are left out, each with its error line.
    static LevelScriptableArray LoadAll(const std::string& indexResource, const GamePrefabData& catalogue);
};

} // namespace StudioZorvik
