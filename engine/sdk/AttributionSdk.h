#pragma once
// Stand-in for the attribution SDK: events identified by a token, with text callback parameters.

#include "engine/sdk/SdkContext.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

struct AttributionEvent {
    std::string token;
    std::vector<std::pair<std::string, std::string>> callbackParameters;

    explicit AttributionEvent(std::string t) : token(std::move(t)) {}
    void AddCallbackParameter(std::string key, std::string value) {
        callbackParameters.emplace_back(std::move(key), std::move(value));
    }
};

class AttributionSdk {
public:
    explicit AttributionSdk(SdkContext& context) : context_(context) {}
    void TrackEvent(const AttributionEvent& event);

private:
    SdkContext& context_;
};

} // namespace engine
