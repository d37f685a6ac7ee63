/*
 * Reads the SDK recorder back for the tests; both helpers look the SDK up anew on each call and
 * answer zero or an empty list when there is none.
 */
#include "ScreensFixture.h"

namespace uitest {

int CallCount(const std::string& sdk, const std::string& call) {
    engine::Sdk* s = engine::SdkSystem::Find();
    return s ? static_cast<int>(s->Recorder().CallsOf(sdk, call).size()) : 0;
}

std::vector<int> TransactionAmounts() {
    std::vector<int> amounts;
    if (engine::Sdk* s = engine::SdkSystem::Find())
        for (const engine::SdkCall& c : s->Recorder().CallsOf("publisher", "transaction"))
            amounts.push_back(c.args.value("amount", 0));
    return amounts;
}

} // namespace uitest
