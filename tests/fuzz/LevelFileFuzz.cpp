// Level files: a level that reads is written back, and what was written reads again as the same level.
#include "FuzzSupport.h"

#include "game/runner/level/LevelFile.h"

#include "engine/json/JsonParse.h"

using namespace StudioZorvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const nlohmann::json doc = engine::json::Parse(fuzz::Text(data, size), "fuzz level");
    if (doc.is_discarded()) return 0;
    LevelScriptable level;
    std::string error;
    if (!LevelFile::Read(doc, level, error)) {
        fuzz::Check(!error.empty(), "a refused level says why");
        return 0;
    }
    const nlohmann::ordered_json written = LevelFile::Write(level);
    const std::string text = written.dump();
    const nlohmann::json again = engine::json::Parse(text, "fuzz level written back");
    fuzz::Check(!again.is_discarded(), "a written level is JSON");
    LevelScriptable reread;
    fuzz::Check(LevelFile::Read(again, reread, error), "a written level reads back");
    fuzz::Check(LevelFile::Write(reread).dump() == text, "a level read back is the level written");
    return 0;
}
