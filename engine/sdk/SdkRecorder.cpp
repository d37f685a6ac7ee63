#include "engine/sdk/SdkRecorder.h"

#include "engine/core/Log.h"

#include <fstream>

namespace engine {

SdkRecorder::SdkRecorder(std::filesystem::path userDataDir) : dir_(std::move(userDataDir)) {
    if (!dir_.empty()) dir_ /= "sdk_events";
}

std::filesystem::path SdkRecorder::EventsFile(std::string_view sdk) const {
    if (dir_.empty()) return {};
    return dir_ / (std::string(sdk) + ".jsonl");
}

void SdkRecorder::Record(std::string_view sdk, std::string_view call, OrderedJson args) {
    SdkCall c{++sequence_, std::string(sdk), std::string(call), std::move(args)};
    if (!dir_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir_, ec);
        std::ofstream out(EventsFile(sdk), std::ios::app);
        OrderedJson line = OrderedJson::object();
        line["seq"] = c.sequence;
        line["call"] = c.call;
        line["args"] = c.args;
        out << line.dump(-1, ' ', false, OrderedJson::error_handler_t::replace) << '\n';
        if (!out && !reportedWriteError_) {
            Log::Errorf("SDK stand-ins: cannot write events to {}", dir_.string());
            reportedWriteError_ = true;
        }
    }
    calls_.push_back(c);
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners)
        fn(calls_.back());
}

std::vector<SdkCall> SdkRecorder::CallsOf(std::string_view sdk, std::string_view call) const {
    std::vector<SdkCall> out;
    for (const SdkCall& c : calls_)
        if (c.sdk == sdk && (call.empty() || c.call == call)) out.push_back(c);
    return out;
}

int SdkRecorder::Count(std::string_view sdk, std::string_view call) const {
    return static_cast<int>(CallsOf(sdk, call).size());
}

int SdkRecorder::AddListener(std::function<void(const SdkCall&)> listener) {
    int id = nextListener_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

} // namespace engine
