#pragma once
// The developer's debug console: started only when asked; while it runs it lists every recorded SDK call
// and every log line, newest last, up to a limit.

#include "engine/sdk/SdkContext.h"

#include <deque>
#include <string>

namespace engine {

class DebugConsole {
public:
    explicit DebugConsole(SdkContext& context) : context_(context) {}
    ~DebugConsole() { Stop(); }
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    void Start();
    void Stop();
    bool IsStarted() const { return recorderListener_ != 0; }
    const std::deque<std::string>& Lines() const { return lines_; }
    void SetMaxLines(size_t n) { maxLines_ = n; }

private:
    void Add(std::string line);
    SdkContext& context_;
    int recorderListener_ = 0;
    int logListener_ = 0;
    size_t maxLines_ = 500;
    std::deque<std::string> lines_;
};

} // namespace engine
