#pragma once
// Every JSON text from outside (remote configuration, server replies, level files, scenes, templates,
// tables, settings, credentials) is parsed here: a text that nests arrays and objects deeper than the
// limit is refused before the parser sees it, so no later walk of the value can run out of stack.
//
//     auto doc = engine::json::Parse<nlohmann::json>(text, path);
//     if (doc.is_discarded()) ...   // not JSON, or nested too deep (that case has its own error line)

#include <nlohmann/json.hpp>

#include <string_view>

namespace engine::json {

/// The deepest nesting of arrays and objects any JSON input may have.
inline constexpr int kMaxDepth = 64;
/// Scenes and templates are trees of objects, and each level of children costs two (the object and its
/// "children" list): they may hold 64 levels of objects (a hair's bone chain is about 32).
inline constexpr int kMaxObjectTreeDepth = 2 * kMaxDepth;

struct ParseOptions {
    bool allowComments = false; // "//" and "/* */" between values, as our hand-edited assets allow
    int maxDepth = kMaxDepth;
};

/// True when no array or object of the text lies deeper than maxDepth (strings, and comments when
/// allowed, are skipped). One pass, no recursion; an unbalanced text is left to the parser.
bool DepthWithin(std::string_view text, int maxDepth = kMaxDepth, bool allowComments = false);

/// Logs the refusal of a text nested too deep, naming its source.
void LogTooDeep(std::string_view source, int maxDepth);

/// The parsed value, or a discarded one when the text is not JSON or nests deeper than the limit
/// (then with an error line naming the source). Never throws.
template <class Json = nlohmann::json>
Json Parse(std::string_view text, std::string_view source, ParseOptions options = {}) {
    if (!DepthWithin(text, options.maxDepth, options.allowComments)) {
        LogTooDeep(source, options.maxDepth);
        return Json(Json::value_t::discarded);
    }
    try {
        return Json::parse(text.begin(), text.end(), nullptr, false, options.allowComments);
    } catch (const std::exception&) {
        return Json(Json::value_t::discarded);
    }
}

} // namespace engine::json
