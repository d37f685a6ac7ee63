#pragma once
// Opens a web or store link. Only http, https and market links are passed on, to the handler the window
// installs (its system browser); headless, the link is only recorded.

#include "engine/sdk/SdkContext.h"

#include <functional>
#include <string>

namespace engine {

class UrlOpener {
public:
    explicit UrlOpener(SdkContext& context) : context_(context) {}
    /// False when the link was refused.
    bool Open(const std::string& url);
    void SetHandler(std::function<void(const std::string&)> handler) { handler_ = std::move(handler); }

private:
    SdkContext& context_;
    std::function<void(const std::string&)> handler_;
};

} // namespace engine
