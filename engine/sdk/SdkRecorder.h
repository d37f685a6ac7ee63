#pragma once
// What the SDK stand-ins were asked to do. Every call is kept in memory (tests and the debug console
// read it) and appended as one JSON line to "<user data>/sdk_events/<sdk>.jsonl".

#include "engine/net/JsonRecord.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SdkCall {
    int sequence = 0;
    std::string sdk;
    std::string call;
    OrderedJson args;
};

class SdkRecorder {
public:
    /// `userDataDir` empty: memory only.
    explicit SdkRecorder(std::filesystem::path userDataDir = {});

    void Record(std::string_view sdk, std::string_view call, OrderedJson args = OrderedJson::object());
    const std::vector<SdkCall>& Calls() const { return calls_; }
    std::vector<SdkCall> CallsOf(std::string_view sdk, std::string_view call = {}) const;
    int Count(std::string_view sdk, std::string_view call) const;
    void Clear() { calls_.clear(); }
    /// The events file of one SDK (may not exist yet).
    std::filesystem::path EventsFile(std::string_view sdk) const;

    int AddListener(std::function<void(const SdkCall&)> listener);
    void RemoveListener(int id) { listeners_.erase(id); }

private:
    std::filesystem::path dir_;
    std::vector<SdkCall> calls_;
    int sequence_ = 0;
    int nextListener_ = 1;
    std::map<int, std::function<void(const SdkCall&)>> listeners_;
    bool reportedWriteError_ = false;
};

} // namespace engine
