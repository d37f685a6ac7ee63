#include "engine/json/JsonParse.h"

#include "engine/core/Log.h"

namespace engine::json {

bool DepthWithin(std::string_view text, int maxDepth, bool allowComments) {
    int depth = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        } else if (allowComments && c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (allowComments && c == '/' && i + 1 < n && text[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(text[i] == '*' && text[i + 1] == '/'))
                ++i;
            ++i;
        }
    }
    return true;
}

void LogTooDeep(std::string_view source, int maxDepth) {
    Log::Errorf("{}: JSON nested deeper than {} levels; refused", source.empty() ? "JSON text" : source,
                maxDepth);
}

} // namespace engine::json
