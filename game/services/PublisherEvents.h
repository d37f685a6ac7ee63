#pragma once
// Events sent straight through the publisher SDK's event call (without the analytics facade).

#include <map>
#include <string>

namespace StudioZorvik {

class PublisherEvents {
public:
    PublisherEvents() = delete;
    /// Sends the event with the level and its integer parameters; nothing without an SDK.
    static void Send(const std::string& name, int level, const std::map<std::string, int>& ints = {});
};

} // namespace StudioZorvik
