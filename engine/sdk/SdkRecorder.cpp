/*
 * Turns each SDK call into a numbered record that goes to a JSON-lines file per SDK, then to the
 * counters, the in-memory list and the listeners. Files are opened on first use and stay open
 * until destruction. Counters are separate from the list, so Count still includes calls that have
 * dropped out of memory, while CallsOf sees just those that remain. A failed write does not hold
 * up the later steps.
 */
#include "engine/sdk/SdkRecorder.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace engine {

namespace {
std::string CountKey(std::string_view sdk, std::string_view call) {
    std::string key;
    key.reserve(sdk.size() + call.size() + 1);
    key.append(sdk).append(1, '/').append(call);
    return key;
}
} // namespace

SdkRecorder::SdkRecorder(std::filesystem::path userDataDir, std::size_t keepCalls)
    : dir_(std::move(userDataDir)), keep_(keepCalls) {
    if (!dir_.empty()) dir_ /= "sdk_events";
}

SdkRecorder::~SdkRecorder() {
    for (auto& [sdk, file] : files_)
        if (file) std::fclose(file);
}

std::filesystem::path SdkRecorder::EventsFile(std::string_view sdk) const {
    if (dir_.empty()) return {};
    return dir_ / (std::string(sdk) + ".jsonl");
}

std::FILE* SdkRecorder::FileOf(std::string_view sdk) {
    if (auto it = files_.find(sdk); it != files_.end() && it->second) return it->second;
    std::error_code ec;
    // An error here is not reported on its own; if the folder is unusable, the fopen below fails
    // and Append logs that.
    std::filesystem::create_directories(dir_, ec);
    std::FILE* file = std::fopen(EventsFile(sdk).c_str(), "a");
    if (file) files_[std::string(sdk)] = file; // a file that cannot be opened is tried again next time
    return file;
}

void SdkRecorder::Append(std::string_view sdk, const std::string& line) {
    std::FILE* file = FileOf(sdk);
    const char* what = "cannot open";
    // Taken right after the open attempt, before other calls can change errno; a failed write
    // reads it afresh below.
    int error = errno;
    if (file) {
        const long before = std::ftell(file);
        const std::size_t written = std::fwrite(line.data(), 1, line.size(), file);
        // Flushing each line hands it to the system at once, and brings a full disk to light on
        // this line instead of a later one.
        if (written == line.size() && std::fflush(file) == 0) {
            if (failing_) Log::Infof("SDK stand-ins: events are written to {} again", dir_.string());
            failing_ = false;
            return;
        }
        error = errno;
        what = "cannot write";
        // Whatever part of the line reached the file goes again, so that it holds only whole lines.
        std::clearerr(file);
        if (before >= 0 && ftruncate(fileno(file), before) == 0) std::fseek(file, before, SEEK_SET);
    }
    // One error is logged per run of failures and one notice on recovery; the flag is shared by
    // the files of all SDKs.
    if (!failing_)
        Log::Errorf("SDK stand-ins: {} events file {} ({}); the event is kept in memory only", what,
                    EventsFile(sdk).string(), error ? std::strerror(error) : "unknown error");
    failing_ = true;
}

void SdkRecorder::Record(std::string_view sdk, std::string_view call, OrderedJson args) {
    // The number runs across all SDKs, so lines from different files can be put back into call
    // order.
    SdkCall c{++sequence_, std::string(sdk), std::string(call), std::move(args)};
    if (!dir_.empty()) {
        OrderedJson line = OrderedJson::object();
        line["seq"] = c.sequence;
        line["call"] = c.call;
        line["args"] = c.args;
        // Invalid UTF-8 in an argument is replaced instead of throwing, and the indent of -1 keeps
        // the record on one line.
        std::string text = line.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
        text += '\n';
        Append(sdk, text);
    }
    const std::string key = CountKey(sdk, call);
    if (auto it = counts_.find(key); it != counts_.end())
        ++it->second;
    else
        counts_.emplace(key, 1);
    if (auto it = sdkCounts_.find(sdk); it != sdkCounts_.end())
        ++it->second;
    else
        sdkCounts_.emplace(std::string(sdk), 1);
    calls_.push_back(std::move(c));
    // With keep_ at 3, a fourth call drops the oldest; 0 turns the limit off.
    if (keep_ > 0 && calls_.size() > keep_) calls_.pop_front();
    if (listeners_.empty()) return;
    const SdkCall recorded = calls_.back(); // a listener may record again
    // Iterating over a copy lets a listener add another one safely; the newcomer first hears the
    // next recorded call.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners)
        fn(recorded);
}

std::vector<SdkCall> SdkRecorder::CallsOf(std::string_view sdk, std::string_view call) const {
    std::vector<SdkCall> out;
    for (const SdkCall& c : calls_)
        if (c.sdk == sdk && (call.empty() || c.call == call)) out.push_back(c);
    return out;
}

int SdkRecorder::Count(std::string_view sdk, std::string_view call) const {
    if (call.empty()) {
        auto it = sdkCounts_.find(sdk);
        return it == sdkCounts_.end() ? 0 : it->second;
    }
    auto it = counts_.find(CountKey(sdk, call));
    return it == counts_.end() ? 0 : it->second;
}

// Only memory is emptied: numbering continues, and the files and listeners stay.
void SdkRecorder::Clear() {
    calls_.clear();
    counts_.clear();
    sdkCounts_.clear();
}

int SdkRecorder::AddListener(std::function<void(const SdkCall&)> listener) {
    int id = nextListener_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

} // namespace engine
