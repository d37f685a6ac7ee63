/*
 * Keeps the pending calls in one vector and runs those that are due in the update phase.
 * OnBeginFrame counts frames; OnUpdate fires an entry once a later frame has begun and its due
 * time is reached, then erases what is over. Killing only sets a flag in the shared state, so
 * indices stay valid while a call is running.
 */
#include "engine/routine/DelayedCallQueue.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

DelayedCallQueue* DelayedCallQueue::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->System<DelayedCallQueue>() : nullptr;
}

DelayedCallHandle DelayedCallQueue::Schedule(float delay, float period, std::function<void()> call,
                                             bool realtime, std::string id) {
    if (!call) {
        Log::Warning("DelayedCall: empty function, nothing scheduled");
        return {};
    }
    const FrameClock& clock = GetEngine()->Clock();
    Entry e;
    e.call = std::move(call);
    e.state = std::make_shared<detail::DelayedCallState>();
    e.id = std::move(id);
    // A negative delay counts as 0. The due time is taken from the clock that OnUpdate will
    // compare it with, chosen by the same flag.
    e.due = (realtime ? clock.unscaledTime : clock.time) + (delay > 0 ? delay : 0.0f);
    e.period = period;
    e.frame = frame_;
    e.realtime = realtime;
    DelayedCallHandle handle(e.state);
    entries_.push_back(std::move(e));
    return handle;
}

int DelayedCallQueue::KillById(std::string_view id) {
    if (id.empty()) return 0;
    int killed = 0;
    for (Entry& e : entries_) {
        // A killed or finished entry stays in the vector until the pass erases it; the flags keep
        // it from being counted twice.
        if (e.id == id && !e.state->killed && !e.state->done) {
            e.state->killed = true;
            ++killed;
        }
    }
    return killed;
}

int DelayedCallQueue::KillAll() {
    int killed = 0;
    for (Entry& e : entries_) {
        if (!e.state->killed && !e.state->done) {
            e.state->killed = true;
            ++killed;
        }
    }
    return killed;
}

int DelayedCallQueue::Count() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const Entry& e) { return !e.state->killed && !e.state->done; }));
}

void DelayedCallQueue::OnBeginFrame(float) {
    ++frame_;
}

void DelayedCallQueue::OnUpdate(float) {
    const FrameClock& clock = GetEngine()->Clock();
    // Calls scheduled by the calls run here are appended; they wait for a later frame anyway.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        // The flags are read at the entry's own turn, so a call that ran earlier in this pass can
        // still cancel a later one.
        if (e.state->killed || e.state->done || e.frame >= frame_) continue;
        const double now = e.realtime ? clock.unscaledTime : clock.time;
        if (now >= e.due) Fire(i, now);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.state->killed || e.state->done; });
}

void DelayedCallQueue::Fire(std::size_t index, double now) {
    Entry& e = entries_[index];
    const bool repeating = e.period >= 0;
    // Counted before the call, so RunCount read inside the function already includes this run.
    ++e.state->runs;
    if (repeating) {
        // Keep the rhythm; periods missed by a long frame are dropped, not made up in a burst.
        double next = e.due + e.period;
        // With due 10, period 2 and now 15, next is 12 and grows by 2 * (1 + 1) to 16, the first
        // beat after now. A period of 0 skips this division and is held to one run a frame by the
        // frame stamp.
        if (e.period > 0 && next <= now) next += e.period * (std::floor((now - next) / e.period) + 1);
        e.due = next;
        e.frame = frame_;
    } else {
        // Set before the call: inside its own function a one-shot no longer counts as alive or
        // pending.
        e.state->done = true;
    }
    // The call may schedule more calls (growing entries_), so it must not run from inside the vector.
    std::function<void()> call = std::move(e.call);
    // After the call e may dangle, so the state is held separately and the entry is found again by
    // index.
    const std::shared_ptr<detail::DelayedCallState> state = e.state;
    try {
        call();
    } catch (...) {
        std::string what = "unknown exception";
        try {
            throw;
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {
        }
        const std::string& id = entries_[index].id;
        Log::Errorf("Delayed call{} failed: {}", id.empty() ? "" : " '" + id + "'", what);
        state->done = true; // a failing repeating call stops repeating
    }
    // The function goes back only if the entry will run again; otherwise it is destroyed with its
    // captures on return.
    if (repeating && !state->done && !state->killed) entries_[index].call = std::move(call);
}

} // namespace engine
