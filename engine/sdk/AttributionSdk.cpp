/*
 * Records attribution events, with callback parameters as an array of [key, value] pairs so that
 * order and repeated keys survive.
 */
#include "engine/sdk/AttributionSdk.h"

namespace engine {

void AttributionSdk::TrackEvent(const AttributionEvent& event) {
    OrderedJson params = OrderedJson::array();
    for (auto& [k, v] : event.callbackParameters)
        params.push_back({k, v});
    context_.recorder.Record("attribution", "track_event",
                             {{"token", event.token}, {"callback_parameters", params}});
}

} // namespace engine
