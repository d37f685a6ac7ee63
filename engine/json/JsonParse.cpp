/*
 * Writes the error line for JSON refused for its nesting, labelling an unnamed source "JSON text".
 */
#include "engine/json/JsonParse.h"

#include "engine/core/Log.h"

namespace engine::json {

void LogTooDeep(std::string_view source, int maxDepth) {
    Log::Errorf("{}: JSON nested deeper than {} levels; refused", source.empty() ? "JSON text" : source,
                maxDepth);
}

} // namespace engine::json
