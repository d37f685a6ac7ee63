/*
 * Sends log lines to standard error, an optional file and registered listeners, through one
 * process-wide sink guarded by a mutex. Write prints under the lock, copies the listener map, then
 * calls the copies after unlocking. LogCapture is one such listener: it registers on construction
 * and gathers lines in a State that has its own lock.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace engine {

namespace {
struct Sink {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool toStderr = true;
    // Ids count up from 1, so LogCapture's initial -1 matches no listener.
    int nextId = 1;
    std::map<int, std::function<void(const LogLine&)>> listeners;
};
Sink& TheSink() {
    // Built on first use, so logging from another file's static initialiser finds a ready sink.
    static Sink sink;
    return sink;
}
const char* Prefix(LogChannel c) {
    switch (c) {
    case LogChannel::Warning:
        return "[warning] ";
    case LogChannel::Error:
        return "[error] ";
    default:
        return "[info] ";
    }
}
} // namespace

void Log::Write(LogChannel channel, std::string_view text) {
    Sink& s = TheSink();
    std::map<int, std::function<void(const LogLine&)>> listeners;
    {
        std::lock_guard lock(s.mutex);
        // A string_view may lack a terminating zero, so its length is passed as the precision.
        if (s.toStderr)
            std::fprintf(stderr, "%s%.*s\n", Prefix(channel), static_cast<int>(text.size()), text.data());
        if (s.file) {
            std::fprintf(s.file, "%s%.*s\n", Prefix(channel), static_cast<int>(text.size()), text.data());
            // Flushing after the line keeps it in the file if the program dies soon after.
            std::fflush(s.file);
        }
        listeners = s.listeners;
    }
    // Listeners run outside the lock so that they may log themselves.
    LogLine line{channel, std::string(text)};
    // The map walks in id order, so listeners run in the order they were added. One that adds or
    // removes a listener here changes the sink's map, not this copy, so the change shows from the
    // next Write.
    for (auto& [id, fn] : listeners)
        fn(line);
}

bool Log::SetFile(const std::string& path) {
    Sink& s = TheSink();
    std::lock_guard lock(s.mutex);
    // The old file is closed before the new one opens, so a failed open leaves file logging off.
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::SetStderr(bool on) {
    Sink& s = TheSink();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
}

int Log::AddListener(std::function<void(const LogLine&)> listener) {
    Sink& s = TheSink();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    Sink& s = TheSink();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() : state_(new State) {
    State* st = state_;
    id_ = Log::AddListener([st](const LogLine& line) {
        std::lock_guard lock(st->mutex);
        st->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(id_);
    delete state_;
}

std::vector<std::string> LogCapture::Lines(LogChannel channel) const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> out;
    for (auto& l : state_->lines)
        if (l.channel == channel) out.push_back(l.text);
    return out;
}

std::vector<LogLine> LogCapture::All() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

bool LogCapture::Contains(LogChannel channel, std::string_view text) const {
    std::lock_guard lock(state_->mutex);
    for (auto& l : state_->lines)
        if (l.channel == channel && l.text.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

} // namespace engine
