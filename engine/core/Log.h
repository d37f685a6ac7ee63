#pragma once
// The engine's log sink: info, warning and error channels.
// Thread-safe. Writes to standard error and, once a file is set, to a log file;
// tests capture lines per channel.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogChannel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogChannel channel;
    std::string text;
};

namespace Log {
void Write(LogChannel channel, std::string_view text);
inline void Info(std::string_view text) {
    Write(LogChannel::Info, text);
}
inline void Warning(std::string_view text) {
    Write(LogChannel::Warning, text);
}
inline void Error(std::string_view text) {
    Write(LogChannel::Error, text);
}

template <typename... Args> void Infof(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogChannel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args> void Warningf(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogChannel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args> void Errorf(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogChannel::Error, fmt::format(f, std::forward<Args>(args)...));
}

/// Appends every later line to this file (empty path: stop writing a file). Returns false if it cannot open
/// it.
bool SetFile(const std::string& path);
/// Standard error output on or off (tests turn it off to keep their output readable).
void SetStderr(bool on);
/// An extra listener for every line (the debug console, test observers). Returns an id for RemoveListener.
int AddListener(std::function<void(const LogLine&)> listener);
void RemoveListener(int id);
} // namespace Log

/// Captures the lines written while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines(LogChannel channel) const;
    std::vector<LogLine> All() const;
    /// True when any line of the channel contains the text.
    bool Contains(LogChannel channel, std::string_view text) const;
    void Clear();

private:
    int id_ = -1;
    struct State;
    State* state_;
};

} // namespace engine
