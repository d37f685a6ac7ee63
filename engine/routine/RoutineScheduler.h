#pragma once
// Runs the engine's routines. One per engine (Engine::System<RoutineScheduler>()), plugged into the
// frame loop as a system:
//   after each fixed step      routines waiting for the physics step
//   after the Update phase     routines waiting for frames, seconds, conditions or other routines
//   at the end of the frame    routines waiting for the end of the frame
// A routine suspended while a phase is being run is looked at from the next run of that phase on, so
// a routine started (or resumed) inside a pass never runs twice in it. Routines die with their owner
// component, and when the owner's object stops being active in the hierarchy.

#include "engine/core/EngineSystem.h"
#include "engine/routine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;
class RoutineScheduler;

namespace detail {

enum class RoutinePhase : std::uint8_t { Update, FixedStep, EndOfFrame };

enum class RoutineWait : std::uint8_t {
    None,
    Frames,
    ScaledTime,
    RealTime,
    Condition,
    Routine,
    FixedStep,
    EndOfFrame
};

// One started routine: the root coroutine, the innermost nested one it is suspended in, and what it
// waits for.
struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    Component* owner = nullptr;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool alive = false;    // started and neither finished nor stopped
    bool running = false;  // its body is executing right now
    bool finished = false; // the root body returned (or threw)
    bool queued = false;   // sits in one of the phase lists
    RoutineWait wait = RoutineWait::None;
    bool whileTrue = false; // Condition: wait while it holds, instead of until
    std::int64_t frame = 0; // frame count at suspension (Frames: the frame to resume on)
    double until = 0;       // ScaledTime / RealTime: clock value to resume at
    std::function<bool()> condition;
    RoutineHandle other; // Routine: the routine waited for
};

} // namespace detail

class RoutineScheduler : public EngineSystem {
public:
    RoutineScheduler();
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs before the other update-phase systems (delayed calls, tweens).
    static constexpr int kOrder = -200;
    int Order() const override { return kOrder; }

    /// The scheduler of the current engine (created on first use), or null without an engine.
    static RoutineScheduler* Current();

    /// See engine::StartRoutine.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    /// Routines started and not ended yet.
    int Count() const { return aliveCount_; }

    void OnBeginFrame(float unscaledDeltaTime) override;
    void OnAfterFixedStep() override;
    void OnUpdate(float deltaTime) override;
    void OnEndOfFrame() override;
    void OnObjectActiveChanged(SceneObject* object) override;
    void OnComponentDestroyed(Component* component) override;

    // Used by the awaiters (through engine::detail::Wait*).
    bool SuspendFrames(detail::RoutineTask& task, int frames);
    bool SuspendSeconds(detail::RoutineTask& task, float seconds, bool realtime);
    bool SuspendCondition(detail::RoutineTask& task, std::function<bool()>&& condition, bool whileTrue);
    bool SuspendFixedStep(detail::RoutineTask& task);
    bool SuspendEndOfFrame(detail::RoutineTask& task);
    bool SuspendRoutine(detail::RoutineTask& task, RoutineHandle other);

private:
    using Task = detail::RoutineTask;
    using Phase = detail::RoutinePhase;

    Task* Find(RoutineHandle handle) const;
    Task& NewTask();
    void RunPhase(Phase phase);
    bool IsDue(Task& task);
    void Resume(Task& task);
    void AfterRun(Task& task);
    void End(Task& task);
    void Enqueue(Task& task);
    void Kill(Task& task);
    void DestroyFrames(Task& task);
    void FreeSlot(Task& task);
    void Sweep();
    void DetachOwner(Task& task);

    std::vector<std::unique_ptr<Task>> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Task*> lists_[3];
    std::vector<Task*> scratch_;
    std::unordered_map<const Component*, std::vector<Task*>> byOwner_;
    std::int64_t frame_ = 0; // frames begun
    int aliveCount_ = 0;
    int deadQueued_ = 0; // killed tasks still sitting in a phase list
    bool shuttingDown_ = false;
};

} // namespace engine
