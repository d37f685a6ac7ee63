/*
 * Runs coroutines as tasks in reusable slots and resumes them in the frame phase their wait asks
 * for. Start takes over the root frame and runs the body at once. An awaiter stores its wait in
 * the task through a Suspend method, control falls back to Resume, and AfterRun either queues the
 * task in a phase list or ends it. RunPhase later tests the queued tasks and resumes those that
 * are due. Nested routines share one task, whose leaf is the frame to resume. Callers hold a slot
 * and generation instead of a pointer, so slots can be reused.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <exception>
#include <string>

namespace engine {

namespace {

// The owner's own engine comes first; the current one serves routines without an owner and owners
// without an engine.
RoutineScheduler* SchedulerOf(const Component* owner) {
    Engine* engine = owner && owner->GetEngine() ? owner->GetEngine() : Engine::Current();
    return engine ? engine->System<RoutineScheduler>() : nullptr;
}

RoutineScheduler* ExistingScheduler() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<RoutineScheduler>() : nullptr;
}

std::string OwnerText(const Component* owner) {
    return owner ? "'" + owner->Name() + "'" : std::string("the engine");
}

// Rethrowing is how the type behind the pointer is recovered. The pointer must not be null, which
// holds for current_exception() inside a handler.
std::string ExceptionText(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace

// ---- the coroutine glue -----------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() noexcept {
    // Nested: the caller gets it out of its co_await and may catch it.
    if (parent) {
        // The child still reaches its final suspend, which resumes the parent; the parent's
        // await_resume then rethrows this error.
        error = std::current_exception();
        return;
    }
    const Component* owner = task ? task->owner : nullptr;
    Log::Errorf("Routine on {} ended by an exception: {}", OwnerText(owner),
                ExceptionText(std::current_exception()));
    // The exception stops here instead of leaving resume(), so this flag is what makes AfterRun
    // end the task.
    if (task) task->finished = true;
}

// Decides where control goes when a body is over. A nested routine makes its parent the leaf and
// transfers straight to it. A root, or a child whose task was stopped meanwhile, yields the no-op
// handle, which returns control to Resume for cleanup.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    detail::RoutineTask* task = p.task;
    if (p.parent && task && task->alive && !task->finished) {
        task->leaf = p.parent;
        return p.parent;
    }
    if (task && !p.parent) task->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    detail::RoutineTask* task = parent.promise().task;
    // A routine stopped in the middle of its body does not start nested work any more.
    if (!task || !task->alive) return std::noop_coroutine();
    // The child joins the parent's task, so a wait inside it suspends the whole chain. If A awaits
    // B and B awaits C, leaf is C; when C finishes it becomes B again.
    child.promise().task = task;
    child.promise().parent = parent;
    task->leaf = child;
    return child;
}

bool RoutineHandle::IsRunning() const {
    RoutineScheduler* s = ExistingScheduler();
    return s && s->IsRunning(*this);
}

RoutineHandle StartRoutine(Component* owner, Routine routine) {
    RoutineScheduler* s = SchedulerOf(owner);
    if (!s) {
        Log::Error("StartRoutine: there is no engine");
        return {};
    }
    return s->Start(owner, std::move(routine));
}

void StopRoutine(RoutineHandle handle) {
    if (RoutineScheduler* s = ExistingScheduler()) s->Stop(handle);
}

void StopAllRoutines(Component* owner) {
    // A null owner does not mean the engine's own routines; those are stopped through their
    // handles.
    if (!owner) return;
    Engine* engine = owner->GetEngine() ? owner->GetEngine() : Engine::Current();
    if (RoutineScheduler* s = engine ? engine->GetSystem<RoutineScheduler>() : nullptr) s->StopAll(owner);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return engine::StartRoutine(this, std::move(routine));
}
// A handle does not record its engine, so the lookup follows the same order as SchedulerOf, which
// picked the engine at the start.
void Component::StopRoutine(RoutineHandle handle) {
    Engine* engine = GetEngine() ? GetEngine() : Engine::Current();
    if (RoutineScheduler* s = engine ? engine->GetSystem<RoutineScheduler>() : nullptr) s->Stop(handle);
}
void Component::StopAllRoutines() {
    engine::StopAllRoutines(this);
}

namespace detail {
// The handle may be a nested frame; its promise leads to the shared task, where the wait is
// stored. Without a task the result is false and the coroutine goes on without waiting. The other
// Wait functions work the same way.
bool WaitNextFrames(Routine::Handle h, int frames) {
    RoutineTask* t = h.promise().task;
    return t && t->scheduler->SuspendFrames(*t, frames);
}
bool WaitSeconds(Routine::Handle h, float seconds, bool realtime) {
    RoutineTask* t = h.promise().task;
    return t && t->scheduler->SuspendSeconds(*t, seconds, realtime);
}
bool WaitCondition(Routine::Handle h, std::function<bool()>&& condition, bool whileTrue) {
    RoutineTask* t = h.promise().task;
    return t && t->scheduler->SuspendCondition(*t, std::move(condition), whileTrue);
}
bool WaitFixedStep(Routine::Handle h) {
    RoutineTask* t = h.promise().task;
    return t && t->scheduler->SuspendFixedStep(*t);
}
bool WaitEndOfFrame(Routine::Handle h) {
    RoutineTask* t = h.promise().task;
    return t && t->scheduler->SuspendEndOfFrame(*t);
}
bool WaitRoutine(Routine::Handle h, RoutineHandle other) {
    RoutineTask* t = h.promise().task;
    return t && t->scheduler->SuspendRoutine(*t, other);
}
} // namespace detail

// ---- the scheduler ----------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    // Makes Start refuse routines launched by the destructors below, which would otherwise grow
    // slots_ during the loop.
    shuttingDown_ = true;
    // Destroying a frame runs the destructors of its locals, which may stop other routines.
    for (auto& slot : slots_) {
        Task& t = *slot;
        if (t.alive) {
            // Cleared before the frames go, so a Stop on this task from one of its locals finds
            // nothing left to do.
            t.alive = false;
            --aliveCount_;
        }
        DestroyFrames(t);
    }
}

RoutineScheduler* RoutineScheduler::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->System<RoutineScheduler>() : nullptr;
}

// A slot's generation rises when it is freed: a handle to slot 4, generation 2 finds nothing once
// the slot is at generation 3, even if a new routine runs there.
RoutineScheduler::Task* RoutineScheduler::Find(RoutineHandle handle) const {
    if (!handle.IsValid() || handle.Slot() >= slots_.size()) return nullptr;
    Task* t = slots_[handle.Slot()].get();
    return t->generation == handle.Generation() ? t : nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Task* t = Find(handle);
    return t && t->alive;
}

RoutineScheduler::Task& RoutineScheduler::NewTask() {
    if (freeSlots_.empty()) {
        // Tasks are allocated one by one because the promises, phase lists and owner lists keep
        // raw pointers to them, which must survive growth of slots_.
        auto t = std::make_unique<Task>();
        t->slot = static_cast<std::uint32_t>(slots_.size());
        t->scheduler = this;
        slots_.push_back(std::move(t));
        return *slots_.back();
    }
    Task& t = *slots_[freeSlots_.back()];
    freeSlots_.pop_back();
    return t;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.IsValid()) {
        Log::Errorf("StartRoutine on {}: the routine is empty (already started or moved from)",
                    OwnerText(owner));
        return {};
    }
    // The routine parameter still owns the frame on these early returns and destroys it without
    // running the body.
    if (shuttingDown_) return {};
    if (owner) {
        if (owner->IsDestroyed()) {
            Log::Warningf("StartRoutine: {} is destroyed; the routine does not run", OwnerText(owner));
            return {};
        }
        const SceneObject* object = owner->GetSceneObject();
        if (!object || !object->ActiveInHierarchy()) {
            Log::Warningf("StartRoutine: {} is inactive; the routine does not run", OwnerText(owner));
            return {};
        }
    }
    Task& t = NewTask();
    t.root = routine.Release();
    // The promise needs its task before the first resume, since the body may reach a co_await
    // during that run.
    t.root.promise().task = &t;
    t.leaf = t.root;
    t.owner = owner;
    t.alive = true;
    t.finished = false;
    ++aliveCount_;
    if (owner) byOwner_[owner].push_back(&t);
    // Taken before Resume: a body without a wait ends in there and frees the slot, which raises
    // the generation. The caller's handle then reads as not running.
    const RoutineHandle handle(t.slot, t.generation);
    Resume(t);
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Task* t = Find(handle)) Kill(*t);
}

void RoutineScheduler::StopAll(Component* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    // Killing edits the owner's list, and the destructors of a routine's locals may start or stop
    // others (reusing slots): work on handles.
    std::vector<RoutineHandle> handles;
    for (const Task* t : it->second)
        handles.emplace_back(t->slot, t->generation);
    for (RoutineHandle h : handles)
        Stop(h);
}

void RoutineScheduler::Resume(Task& t) {
    // While this is set, Kill leaves the frame alone, as destroying a coroutine that is executing
    // is undefined behaviour.
    t.running = true;
    t.wait = detail::RoutineWait::None;
    // Returns when the chain suspends or the root finishes; leaf may be another frame by then.
    t.leaf.resume();
    t.running = false;
    AfterRun(t);
}

void RoutineScheduler::AfterRun(Task& t) {
    // A routine that stopped itself gets here with alive already false; the wait it stored last is
    // ignored.
    if (t.finished || !t.alive) {
        End(t);
        return;
    }
    Enqueue(t);
}

// The order matters. Marking the task dead first makes a Stop from its locals' destructors
// harmless, and freeing the slot last keeps routines started by those destructors from reusing it
// too early.
void RoutineScheduler::End(Task& t) {
    if (t.alive) {
        t.alive = false;
        --aliveCount_;
        DetachOwner(t);
    }
    DestroyFrames(t);
    FreeSlot(t);
}

void RoutineScheduler::Enqueue(Task& t) {
    // Frame, time, condition and routine waits are all polled in the update phase; the other two
    // kinds have lists of their own.
    Phase phase = Phase::Update;
    if (t.wait == detail::RoutineWait::FixedStep) phase = Phase::FixedStep;
    if (t.wait == detail::RoutineWait::EndOfFrame) phase = Phase::EndOfFrame;
    t.queued = true;
    lists_[static_cast<int>(phase)].push_back(&t);
}

void RoutineScheduler::Kill(Task& t) {
    if (!t.alive) return;
    t.alive = false;
    --aliveCount_;
    DetachOwner(t);
    if (t.running) return; // the routine stopped itself: cleaned up once its body suspends
    // A phase list still points to this task. Its frames go now, but the slot stays taken until
    // that list drops the pointer; reused earlier, the task could stand in the lists twice.
    if (t.queued) ++deadQueued_;
    DestroyFrames(t);
    if (!t.queued) FreeSlot(t);
}

void RoutineScheduler::DestroyFrames(Task& t) {
    t.condition = nullptr;
    t.leaf = {};
    // The root frame owns the nested routines it awaits; destroying it destroys them.
    if (t.root) std::exchange(t.root, {}).destroy();
}

void RoutineScheduler::FreeSlot(Task& t) {
    ++t.generation;
    t.owner = nullptr;
    t.running = false;
    t.finished = false;
    t.queued = false;
    t.wait = detail::RoutineWait::None;
    t.condition = nullptr;
    t.other = {};
    freeSlots_.push_back(t.slot);
}

void RoutineScheduler::DetachOwner(Task& t) {
    if (!t.owner) return;
    auto it = byOwner_.find(t.owner);
    if (it != byOwner_.end()) {
        auto& tasks = it->second;
        tasks.erase(std::remove(tasks.begin(), tasks.end(), &t), tasks.end());
        // Dropping empty lists leaves no key for a component without routines and lets
        // OnObjectActiveChanged return early when nothing is owned.
        if (tasks.empty()) byOwner_.erase(it);
    }
    t.owner = nullptr;
}

// Frees dead tasks in the lists of all phases, including one that may not run for some time. It
// must run before a walk starts, because tasks in a walk's snapshot are not in lists_; that is
// also why the count can be reset to 0.
void RoutineScheduler::Sweep() {
    for (auto& list : lists_) {
        auto keep = std::remove_if(list.begin(), list.end(), [this](Task* t) {
            if (t->alive) return false;
            FreeSlot(*t);
            return true;
        });
        list.erase(keep, list.end());
    }
    deadQueued_ = 0;
}

// The time, condition and routine waits need a later frame as well, so even a wait of 0 seconds
// lasts until the next one. Fixed-step and end-of-frame waits fall to the default: being in that
// phase's list is their whole condition.
bool RoutineScheduler::IsDue(Task& t) {
    const FrameClock& clock = GetEngine()->Clock();
    switch (t.wait) {
    case detail::RoutineWait::Frames:
        return frame_ >= t.frame;
    case detail::RoutineWait::ScaledTime:
        return frame_ > t.frame && clock.time >= t.until;
    case detail::RoutineWait::RealTime:
        return frame_ > t.frame && clock.realtime >= t.until;
    case detail::RoutineWait::Condition:
        // WaitUntil stores whileTrue as false and is due when the condition returns true;
        // WaitWhile stores true and is due when it returns false.
        return frame_ > t.frame && t.condition() != t.whileTrue;
    case detail::RoutineWait::Routine:
        // An ended routine's handle still reads as not running after its slot is reused, so a
        // newcomer there does not prolong the wait.
        return frame_ > t.frame && !IsRunning(t.other);
    default:
        return true;
    }
}

void RoutineScheduler::RunPhase(Phase phase) {
    if (phase == Phase::Update && deadQueued_ > 0) Sweep();
    std::vector<Task*>& list = lists_[static_cast<int>(phase)];
    if (list.empty()) return;
    // Walk a snapshot: what suspends during the walk goes to the fresh list, for the next pass.
    std::vector<Task*> current;
    // The two swaps give the list the empty spare buffer and the snapshot the queued tasks. The
    // buffer returns to scratch_ at the end, so its capacity is reused.
    current.swap(scratch_);
    current.swap(list);
    for (Task* t : current) {
        t->queued = false;
        // Killed after it was queued, perhaps by a routine resumed earlier in this walk. Kill has
        // destroyed its frames, so only the slot is left to release.
        if (!t->alive) {
            --deadQueued_;
            FreeSlot(*t);
            continue;
        }
        // The condition is user code: it may stop this very routine, so it counts as running.
        bool due = false;
        bool threw = false;
        t->running = true;
        try {
            due = IsDue(*t);
        } catch (...) {
            Log::Errorf("Routine on {} ended: its wait condition threw: {}", OwnerText(t->owner),
                        ExceptionText(std::current_exception()));
            threw = true;
        }
        t->running = false;
        // A routine stopped by its own condition was only marked dead, because running was set;
        // End does the cleanup now that the condition has returned.
        if (threw || !t->alive) {
            End(*t);
            continue;
        }
        if (!due) {
            // Its wait data stays as it was, so a time limit is not restarted by being queued
            // again.
            t->queued = true;
            list.push_back(t);
            continue;
        }
        // Releases what the condition captured before the body goes on.
        t->condition = nullptr;
        Resume(*t);
    }
    current.clear();
    scratch_.swap(current);
}

void RoutineScheduler::OnBeginFrame(float) {
    ++frame_;
}
void RoutineScheduler::OnAfterFixedStep() {
    RunPhase(Phase::FixedStep);
}
void RoutineScheduler::OnUpdate(float) {
    RunPhase(Phase::Update);
}
void RoutineScheduler::OnEndOfFrame() {
    RunPhase(Phase::EndOfFrame);
}

void RoutineScheduler::OnObjectActiveChanged(SceneObject* object) {
    // The object serves only as a trigger. Every owner is checked below, since deactivating a
    // parent also makes the components on its children inactive.
    if (!object || object->ActiveInHierarchy() || byOwner_.empty()) return;
    // Collected first, because Stop edits byOwner_ and may not run while the map is being walked.
    std::vector<RoutineHandle> doomed;
    for (const auto& [owner, tasks] : byOwner_) {
        const SceneObject* o = owner->GetSceneObject();
        if (o && o->ActiveInHierarchy()) continue;
        for (const Task* t : tasks)
            doomed.emplace_back(t->slot, t->generation);
    }
    for (RoutineHandle h : doomed)
        Stop(h);
}

// byOwner_ is keyed by the component's address, so its entry has to go before that address can be
// reused.
void RoutineScheduler::OnComponentDestroyed(Component* component) {
    StopAll(component);
}

// ---- suspending -------------------------------------------------------------------------------

bool RoutineScheduler::SuspendFrames(Task& t, int frames) {
    t.wait = detail::RoutineWait::Frames;
    // Suspended in frame 10, a wait of 3 is due in frame 13; counts below 1 are raised to 1.
    t.frame = frame_ + std::max(frames, 1);
    return true;
}

bool RoutineScheduler::SuspendSeconds(Task& t, float seconds, bool realtime) {
    const FrameClock& clock = GetEngine()->Clock();
    t.wait = realtime ? detail::RoutineWait::RealTime : detail::RoutineWait::ScaledTime;
    t.frame = frame_;
    // The end time is fixed here on the chosen clock, and IsDue must read that same clock.
    // Negative seconds count as 0.
    t.until = (realtime ? clock.realtime : clock.time) + std::max(seconds, 0.0f);
    return true;
}

bool RoutineScheduler::SuspendCondition(Task& t, std::function<bool()>&& condition, bool whileTrue) {
    t.wait = detail::RoutineWait::Condition;
    t.frame = frame_;
    // The condition moves from the awaiter into the task, where RunPhase can call it while the
    // coroutine is suspended.
    t.condition = std::move(condition);
    t.whileTrue = whileTrue;
    return true;
}

bool RoutineScheduler::SuspendFixedStep(Task& t) {
    t.wait = detail::RoutineWait::FixedStep;
    return true;
}

bool RoutineScheduler::SuspendEndOfFrame(Task& t) {
    t.wait = detail::RoutineWait::EndOfFrame;
    return true;
}

bool RoutineScheduler::SuspendRoutine(Task& t, RoutineHandle other) {
    // Waiting for its own end would never finish. Nested routines share the task, so this also
    // catches a child that waits for the handle of the routine it runs in.
    if (Find(other) == &t) {
        Log::Errorf("Routine on {} waits for itself; it goes on instead", OwnerText(t.owner));
        return false;
    }
    t.wait = detail::RoutineWait::Routine;
    t.frame = frame_;
    t.other = other;
    return true;
}

} // namespace engine
