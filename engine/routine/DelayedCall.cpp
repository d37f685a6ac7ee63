/*
 * Passes scheduling and bulk kills on to the current engine's queue, which is looked up anew at
 * every call. Without an engine, scheduling logs an error and returns an empty handle, while the
 * kills just return 0. A handle's Kill bypasses the queue and sets a flag in the state shared with
 * the entry.
 */
#include "engine/routine/DelayedCall.h"

#include "engine/core/Log.h"
#include "engine/routine/DelayedCallQueue.h"

namespace engine {

void DelayedCallHandle::Kill() {
    // The queue drops killed entries on its next pass.
    if (state_ && !state_->done) state_->killed = true;
}

DelayedCallHandle DelayedCall::Run(float delay, std::function<void()> call, bool realtime, std::string id) {
    DelayedCallQueue* queue = DelayedCallQueue::Current();
    if (!queue) {
        Log::Error("DelayedCall::Run: there is no engine");
        return {};
    }
    return queue->Schedule(delay, -1.0f, std::move(call), realtime, std::move(id));
}

DelayedCallHandle DelayedCall::Repeat(float firstDelay, float period, std::function<void()> call,
                                      bool realtime, std::string id) {
    DelayedCallQueue* queue = DelayedCallQueue::Current();
    if (!queue) {
        Log::Error("DelayedCall::Repeat: there is no engine");
        return {};
    }
    // Schedule reads a negative period as one-shot, so a period of -2 is raised to 0 here and
    // repeats once a frame.
    return queue->Schedule(firstDelay, period > 0 ? period : 0.0f, std::move(call), realtime, std::move(id));
}

int DelayedCall::KillById(std::string_view id) {
    DelayedCallQueue* queue = DelayedCallQueue::Current();
    return queue ? queue->KillById(id) : 0;
}

int DelayedCall::KillAll() {
    DelayedCallQueue* queue = DelayedCallQueue::Current();
    return queue ? queue->KillAll() : 0;
}

} // namespace engine
