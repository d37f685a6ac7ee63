#pragma once
// Resumable routines on C++20 coroutines.
//
//   Routine Door::Open(float seconds) {
//       co_await WaitForSeconds(seconds);
//       ...
//   }
//   RoutineHandle h = door->StartRoutine(door->Open(0.5f));
//
// A Routine is only the coroutine's body until it is started: the scheduler (RoutineScheduler)
// then owns it, runs it at once up to its first co_await and resumes it at the phase each wait
// names. A routine belongs to an owner component and dies with it (destroyed, or its object
// deactivated). co_await of another Routine runs it nested, as part of the same routine (an
// exception it throws comes out of the co_await); co_await of a RoutineHandle waits until that
// already running routine has ended. An exception leaving a routine is logged and ends it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;

namespace detail {
struct RoutineTask;
}

/// Names a started routine. Copyable and cheap; stays safe to use after the routine ended
/// (it then reads as not running). An empty handle names no routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}

    /// True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    /// False for an empty handle (a routine that could not be started).
    bool IsValid() const { return slot_ != kNone; }

    std::uint32_t Slot() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::uint32_t slot_ = kNone;
    std::uint32_t generation_ = 0;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // Sends a finished nested routine back to the routine that awaited it.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> parent; // set while running nested inside another routine
        std::exception_ptr error;       // a nested routine's exception, rethrown in its caller

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    // co_await of a Routine: runs it nested and continues once it has finished.
    struct Awaiter {
        Handle child;
        explicit Awaiter(Handle h) noexcept : child(h) {}
        Awaiter(Awaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
        Awaiter& operator=(Awaiter&&) = delete;
        ~Awaiter() {
            if (child) child.destroy();
        }
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// False for a default-constructed or already started (moved-from) routine.
    bool IsValid() const { return static_cast<bool>(handle_); }

    /// Hands the coroutine over (to the scheduler); the Routine is empty afterwards.
    Handle Release() noexcept { return std::exchange(handle_, {}); }

    Awaiter operator co_await() && noexcept { return Awaiter(Release()); }
    Awaiter operator co_await() & noexcept { return Awaiter(Release()); }

private:
    explicit Routine(Handle h) noexcept : handle_(h) {}
    void Reset() noexcept {
        if (handle_) std::exchange(handle_, {}).destroy();
    }

    Handle handle_;
};

/// Starts a routine owned by `owner` (nullptr: owned by the engine, runs until it ends or is
/// stopped). The body runs at once up to its first co_await. Returns an empty handle when the
/// owner is destroyed or inactive, or the routine is empty (logged).
RoutineHandle StartRoutine(Component* owner, Routine routine);
/// Stops a routine; safe for ended or empty handles and for the calling routine itself (it then
/// ends at its next co_await).
void StopRoutine(RoutineHandle handle);
/// Stops every routine of the owner.
void StopAllRoutines(Component* owner);

namespace detail {
// Called by the awaiters from their await_suspend. Each returns false when the routine must
// not suspend after all (then it simply continues).
bool WaitNextFrames(Routine::Handle h, int frames);
bool WaitSeconds(Routine::Handle h, float seconds, bool realtime);
bool WaitCondition(Routine::Handle h, std::function<bool()>&& condition, bool whileTrue);
bool WaitFixedStep(Routine::Handle h);
bool WaitEndOfFrame(Routine::Handle h);
bool WaitRoutine(Routine::Handle h, RoutineHandle other);
} // namespace detail

// ---- awaitables -------------------------------------------------------------------------------

/// Resumes on the next frame, after the components' Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const { return detail::WaitNextFrames(h, 1); }
    void await_resume() const noexcept {}
};

/// Resumes after `frames` frames (0 or less: does not wait).
struct WaitFrames {
    int frames;
    explicit WaitFrames(int n) : frames(n) {}
    bool await_ready() const noexcept { return frames <= 0; }
    bool await_suspend(Routine::Handle h) const { return detail::WaitNextFrames(h, frames); }
    void await_resume() const noexcept {}
};

/// Resumes on the first frame at which `seconds` of scaled time have passed (at least one frame).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const { return detail::WaitSeconds(h, seconds, false); }
    void await_resume() const noexcept {}
};

/// As WaitForSeconds, on unscaled time (runs on while the time scale is 0).
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const { return detail::WaitSeconds(h, seconds, true); }
    void await_resume() const noexcept {}
};

/// Resumes after the next physics step (after its contact callbacks).
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const { return detail::WaitFixedStep(h); }
    void await_resume() const noexcept {}
};

/// Resumes at the end of this frame, after LateUpdate.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const { return detail::WaitEndOfFrame(h); }
    void await_resume() const noexcept {}
};

/// Continues at once if the condition holds, else tests it once per frame (after Update) and
/// resumes on the first frame it holds. An empty condition counts as holding.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition || condition(); }
    bool await_suspend(Routine::Handle h) { return detail::WaitCondition(h, std::move(condition), false); }
    void await_resume() const noexcept {}
};

/// Waits as long as the condition holds (the mirror of WaitUntil).
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition || !condition(); }
    bool await_suspend(Routine::Handle h) { return detail::WaitCondition(h, std::move(condition), true); }
    void await_resume() const noexcept {}
};

/// The hook other systems use to let a routine wait for their work (a web request, a load):
/// resumes on the first frame `done` returns true.
inline WaitUntil WaitFor(std::function<bool()> done) {
    return WaitUntil(std::move(done));
}

/// co_await of a handle: waits until that routine has ended (continues at once if it has).
struct RoutineHandleAwaiter {
    RoutineHandle other;
    bool await_ready() const { return !other.IsRunning(); }
    bool await_suspend(Routine::Handle h) const { return detail::WaitRoutine(h, other); }
    void await_resume() const noexcept {}
};
inline RoutineHandleAwaiter operator co_await(RoutineHandle handle) noexcept {
    return {handle};
}

} // namespace engine
