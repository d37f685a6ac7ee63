#pragma once
// What the SDK stand-ins were asked to do. Calls are kept in memory (tests and the debug console read
// them) and appended as one JSON line to "<user data>/sdk_events/<sdk>.jsonl".
//
// In memory: every call, or with `keepCalls` only the most recent ones (the game keeps a ring so a long
// session's memory stays flat); the per-call counts stay exact either way. Each events file is opened
// once and kept open; every line is written whole and flushed. A write or flush that fails (a full
// disk) is cut back to the last whole line and reported once per run of failures with the file's name.

#include "engine/net/JsonRecord.h"

#include <cstddef>
#include <cstdio>
#include <deque>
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
    /// `userDataDir` empty: memory only. `keepCalls` 0: every call stays in memory.
    explicit SdkRecorder(std::filesystem::path userDataDir = {}, std::size_t keepCalls = 0);
    ~SdkRecorder();
    SdkRecorder(const SdkRecorder&) = delete;
    SdkRecorder& operator=(const SdkRecorder&) = delete;

    void Record(std::string_view sdk, std::string_view call, OrderedJson args = OrderedJson::object());
    /// The calls kept, oldest first.
    const std::deque<SdkCall>& Calls() const { return calls_; }
    std::vector<SdkCall> CallsOf(std::string_view sdk, std::string_view call = {}) const;
    /// Every call of this name since the start or the last Clear, also those the ring let go.
    int Count(std::string_view sdk, std::string_view call) const;
    void Clear();
    std::size_t KeepCalls() const { return keep_; }
    /// The events file of one SDK (may not exist yet).
    std::filesystem::path EventsFile(std::string_view sdk) const;

    int AddListener(std::function<void(const SdkCall&)> listener);
    void RemoveListener(int id) { listeners_.erase(id); }

private:
    void Append(std::string_view sdk, const std::string& line);
    std::FILE* FileOf(std::string_view sdk);

    std::filesystem::path dir_;
    std::size_t keep_ = 0;
    std::deque<SdkCall> calls_;
    /// Calls by "sdk/call" and by sdk.
    std::map<std::string, int, std::less<>> counts_;
    std::map<std::string, int, std::less<>> sdkCounts_;
    std::map<std::string, std::FILE*, std::less<>> files_;
    int sequence_ = 0;
    int nextListener_ = 1;
    std::map<int, std::function<void(const SdkCall&)>> listeners_;
    bool failing_ = false;
};

} // namespace engine
