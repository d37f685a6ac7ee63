/*
 * Mirrors recorded SDK calls and log lines into a bounded list between Start and Stop.
 */
#include "engine/sdk/DebugConsole.h"

#include "engine/core/Log.h"

namespace engine {

void DebugConsole::Start() {
    if (IsStarted()) return;
    // Earlier calls are copied before the listener is added, so history comes first and is not
    // listed twice.
    for (const SdkCall& c : context_.recorder.Calls())
        Add(c.sdk + "." + c.call + " " + c.args.dump());
    recorderListener_ = context_.recorder.AddListener(
        [this](const SdkCall& c) { Add(c.sdk + "." + c.call + " " + c.args.dump()); });
    logListener_ = Log::AddListener([this](const LogLine& l) { Add("log: " + l.text); });
    // Recorded after subscribing, so the console lists its own start.
    context_.recorder.Record("debug_console", "start");
}

void DebugConsole::Stop() {
    if (!IsStarted()) return;
    context_.recorder.RemoveListener(recorderListener_);
    Log::RemoveListener(logListener_);
    recorderListener_ = 0;
    logListener_ = 0;
}

void DebugConsole::Add(std::string line) {
    lines_.push_back(std::move(line));
    // A lowered limit takes effect here, at the next added line.
    while (lines_.size() > maxLines_)
        lines_.pop_front();
}

} // namespace engine
