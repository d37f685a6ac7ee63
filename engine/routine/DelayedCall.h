#pragma once
// Delayed calls: run a function after a delay, once or repeatedly.
//
//   DelayedCallHandle h = DelayedCall::Run(0.5f, [] { ... });
//   DelayedCall::Repeat(1.0f, 1.0f, [] { tick(); }, false, "countdown");
//   DelayedCall::KillById("countdown");
//
// A call never runs in the frame it was scheduled in, not even with a delay of 0: it runs on the first
// later frame at which the delay has passed (scaled time, or unscaled time on request), after the
// components' Update. Delayed calls belong to the current engine and are separate from tweens.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
struct DelayedCallState {
    bool killed = false;
    bool done = false; // ran (one-shot) or ended by an exception
    int runs = 0;
};
} // namespace detail

/// Names a scheduled call; cheap to copy, safe to use at any time (also once the call is over).
class DelayedCallHandle {
public:
    DelayedCallHandle() = default;
    explicit DelayedCallHandle(std::shared_ptr<detail::DelayedCallState> state) : state_(std::move(state)) {}

    /// Cancels the call if it is still pending (a repeating call stops repeating).
    void Kill();
    /// True once the call has run at least once.
    bool HasRun() const { return state_ && state_->runs > 0; }
    /// How often it has run.
    int RunCount() const { return state_ ? state_->runs : 0; }
    /// True while it is still going to run: neither killed nor (one-shot) run already.
    bool IsAlive() const { return state_ && !state_->killed && !state_->done; }

private:
    std::shared_ptr<detail::DelayedCallState> state_;
};

namespace DelayedCall {
/// Runs `call` once after `delay` seconds (on a later frame, also for 0).
DelayedCallHandle Run(float delay, std::function<void()> call, bool realtime = false, std::string id = "");
/// Runs `call` after `firstDelay`, then every `period` seconds (at most once a frame) until killed.
DelayedCallHandle Repeat(float firstDelay, float period, std::function<void()> call, bool realtime = false,
                         std::string id = "");
/// Kills every pending call with this id; returns how many. An empty id matches nothing.
int KillById(std::string_view id);
/// Kills every pending call; returns how many.
int KillAll();
} // namespace DelayedCall

} // namespace engine
