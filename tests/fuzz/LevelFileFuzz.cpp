// Level files: a level that reads is written back, and what was written reads again as the same level;
// the one-pass reader of the text agrees with the document reader on every input.
#include "FuzzSupport.h"

#include "game/runner/level/LevelFile.h"

#include "engine/json/JsonParse.h"

using namespace StudioZorvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view input = fuzz::Text(data, size);
    const nlohmann::json doc = engine::json::Parse(input, "fuzz level");
    // The one-pass reader runs before the document is judged, so its result is at hand for all
    // three outcomes below: NotJson, Bad and Ok.
    LevelScriptable streamed;
    std::string streamError;
    const LevelFile::TextResult result = LevelFile::ReadText(input, "fuzz level", streamed, streamError);
    if (doc.is_discarded()) {
        fuzz::Check(result == LevelFile::TextResult::NotJson, "the one-pass reader refuses what is not JSON");
        return 0;
    }
    LevelScriptable level;
    std::string error;
    if (!LevelFile::Read(doc, level, error)) {
        fuzz::Check(!error.empty(), "a refused level says why");
        // The verdict alone is not enough. Both readers must give the identical error text, so a
        // message changed in one has to change in the other.
        fuzz::Check(result == LevelFile::TextResult::Bad && streamError == error,
                    "the one-pass reader refuses a bad level with the same words");
        return 0;
    }
    const nlohmann::ordered_json written = LevelFile::Write(level);
    const std::string text = written.dump();
    // Levels are compared through their written text, which stands in for a field by field
    // comparison. The ordered JSON keeps keys in the order they were inserted, so equal levels
    // written by the same code give equal texts.
    fuzz::Check(result == LevelFile::TextResult::Ok && LevelFile::Write(streamed).dump() == text,
                "the one-pass reader reads the same level");
    const nlohmann::json again = engine::json::Parse(text, "fuzz level written back");
    fuzz::Check(!again.is_discarded(), "a written level is JSON");
    LevelScriptable reread;
    fuzz::Check(LevelFile::Read(again, reread, error), "a written level reads back");
    fuzz::Check(LevelFile::Write(reread).dump() == text, "a level read back is the level written");
    return 0;
}
