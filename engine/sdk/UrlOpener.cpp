/*
 * Checks a link by its exact, case-sensitive prefix and its characters, records it whether allowed
 * or refused, then passes an allowed one to the handler.
 */
#include "engine/sdk/UrlOpener.h"

#include "engine/core/Log.h"

namespace engine {

bool UrlOpener::Open(const std::string& url) {
    bool allowed =
        url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("market://", 0) == 0;
    // One space, quote or line break anywhere refuses the whole link.
    allowed = allowed && url.find_first_of(" \r\n\t\"'`") == std::string::npos;
    context_.recorder.Record("url", "open", {{"url", url}, {"allowed", allowed}});
    if (!allowed) {
        Log::Warning("Open URL: only web and store links are opened");
        return false;
    }
    if (handler_) handler_(url);
    return true;
}

} // namespace engine
