#pragma once
// Every JSON text from outside (remote configuration, server replies, level files, scenes, templates,
// tables, settings, credentials) is parsed here. The parser itself refuses a text that nests arrays
// and objects deeper than the limit: its callback stops keeping values at the first one too deep, so
// no later walk of the value can run out of stack and no second scan of the text can disagree with
// the parser about where a string or a comment ends.
//
//     auto doc = engine::json::Parse<nlohmann::json>(text, path);
//     if (doc.is_discarded()) ...   // not JSON, or nested too deep (that case has its own error line)

#include <nlohmann/json.hpp>

#include <string>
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
    /// When set, receives the parser's message for a text that is not JSON.
    std::string* error = nullptr;
};

/// Logs the refusal of a text nested too deep, naming its source.
void LogTooDeep(std::string_view source, int maxDepth);

/// The parsed value, or a discarded one when the text is not JSON or nests deeper than the limit
/// (then with an error line naming the source). Never throws.
template <class Json = nlohmann::json>
Json Parse(std::string_view text, std::string_view source, ParseOptions options = {}) {
    bool tooDeep = false;
    const int maxDepth = options.maxDepth;
    // depth is that of the container holding the event's value: the outermost array opens at 0.
    typename Json::parser_callback_t guard = [&tooDeep, maxDepth](int depth,
                                                                  typename Json::parse_event_t event, Json&) {
        if (tooDeep) return false;
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= maxDepth)
            tooDeep = true;
        return !tooDeep;
    };
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end(), guard, true, options.allowComments);
    } catch (const std::exception& e) {
        if (!tooDeep) {
            if (options.error != nullptr) *options.error = e.what();
            return Json(Json::value_t::discarded);
        }
    }
    if (tooDeep) {
        LogTooDeep(source, maxDepth);
        return Json(Json::value_t::discarded);
    }
    return doc;
}

} // namespace engine::json
