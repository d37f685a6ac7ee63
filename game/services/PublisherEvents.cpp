/*
 * Looks up the SDK at each send and passes the event on, adding a parameter record only when there
 * are integers to carry.
 */
#include "game/services/PublisherEvents.h"

#include "engine/sdk/Sdk.h"

namespace StudioZorvik {

void PublisherEvents::Send(const std::string& name, int level, const std::map<std::string, int>& ints) {
    engine::Sdk* sdk = engine::SdkSystem::Find();
    if (sdk == nullptr) return;
    // An empty map takes the call without a record instead of passing an empty one.
    if (ints.empty()) {
        sdk->Publisher().CustomEvent(name, level);
        return;
    }
    engine::PublisherParams params;
    for (const auto& [key, value] : ints)
        params.ints.Set(key, value);
    sdk->Publisher().CustomEvent(name, level, params);
}

} // namespace StudioZorvik
