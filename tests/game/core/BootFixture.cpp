/*
 * Reads back what the running boot has sent to the publisher and writes the remote values that
 * steer it. The SDK is looked up afresh on every call because boots come and go between tests.
 * With no SDK, the queries give an empty or -1 answer and the setter does nothing, so a test sees
 * a failed expectation and not a null access.
 */
#include "BootFixture.h"

#include "engine/sdk/Sdk.h"

namespace coretest {

std::vector<std::string> PublisherEventNames() {
    std::vector<std::string> names;
    if (engine::Sdk* sdk = engine::SdkSystem::Find())
        for (const engine::SdkCall& call : sdk->Recorder().CallsOf("publisher", "custom_event"))
            names.push_back(call.args.value("name", std::string()));
    return names;
}

int LastPublisherEventInt(const std::string& name, const std::string& key) {
    int result = -1;
    if (engine::Sdk* sdk = engine::SdkSystem::Find())
        for (const engine::SdkCall& call : sdk->Recorder().CallsOf("publisher", "custom_event")) {
            if (call.args.value("name", std::string()) != name) continue;
            const auto& params = call.args["params"];
            // Every matching event overwrites the result, so a later one without the key puts -1
            // back: 3 followed by a missing key gives -1, not 3.
            result = params.is_object() && params["ints"].contains(key) ? params["ints"][key].get<int>() : -1;
        }
    return result;
}

std::string LastPublisherEventString(const std::string& name, const std::string& key) {
    std::string result;
    if (engine::Sdk* sdk = engine::SdkSystem::Find())
        for (const engine::SdkCall& call : sdk->Recorder().CallsOf("publisher", "custom_event")) {
            if (call.args.value("name", std::string()) != name) continue;
            const auto& params = call.args["params"];
            result = params.is_object() && params["strings"].contains(key)
                         ? params["strings"][key].get<std::string>()
                         : std::string();
        }
    return result;
}

void SetRemote(const std::map<std::string, std::string>& values) {
    if (engine::Sdk* sdk = engine::SdkSystem::Find())
        for (const auto& [key, value] : values)
            sdk->Publisher().RemoteConfig().Set(key, value);
}

bool DebugConsoleStarted() {
    engine::Sdk* sdk = engine::SdkSystem::Find();
    return sdk && sdk->Console().IsStarted();
}

} // namespace coretest
