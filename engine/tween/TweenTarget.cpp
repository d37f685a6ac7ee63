/*
 * Logs a warning and returns true for a null target, so a shortcut can stop before binding
 * accessors.
 */
#include "engine/tween/TweenTarget.h"

#include "engine/core/Log.h"

#include <string>

namespace engine {

bool TweenTarget::Missing(const void* target, const char* what) {
    if (target) return false;
    Log::Warning(std::string("Tween: a ") + what + " tween without its " + what + " does nothing");
    return true;
}

} // namespace engine
