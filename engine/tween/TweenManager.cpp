/*
 * Makes, steps, completes and recycles tweens kept in pooled slots, which handles address by
 * manager serial, slot index and generation. The makers fill a slot; its first step reads the
 * start value in Begin, and further steps run through Advance, Goto, Render and Apply to the
 * setter. A plain float tween is copied to a lane that Update steps directly, and Disarm must hand
 * the clock back before the slot's clock is used. Sequences move their children through
 * MoveTimeline. KillCore marks and queues a slot, and Flush later takes it off the active list and
 * resets it for reuse.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/EaseCurves.h"
#include "engine/tween/TextTyping.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

using tween_detail::Access;
using tween_detail::FloatPointer;
using tween_detail::Kind;
using tween_detail::Model;
using tween_detail::TextAccess;
using Core = tween_detail::TweenCore;

namespace {

struct Registration {
    uint32_t serial;
    TweenManager* manager;
};

// Live managers by serial, so a handle that outlives its manager finds nothing instead of freed memory.
std::vector<Registration>& Registry() {
    // Built on first use, so a manager constructed during static initialisation elsewhere still
    // finds the list ready.
    static std::vector<Registration> registry;
    return registry;
}
// Starts at 1, so the serial 0 of a default-made handle matches no manager.
uint32_t g_nextSerial = 1;

// Managers made outside an engine (tools, tests stepping by hand), most recent last.
std::vector<TweenManager*>& StandAlone() {
    static std::vector<TweenManager*> managers;
    return managers;
}

// Does nothing when `m` is not in the list, so OnAdded and the destructor can both call it for the
// same manager.
void Forget(std::vector<TweenManager*>& list, TweenManager* m) {
    list.erase(std::remove(list.begin(), list.end(), m), list.end());
}

constexpr double Endless = std::numeric_limits<double>::infinity();

// Length over all loops, without the delay. A zero-length tween gives 0 even when endless, so its
// first step already counts as the end; other endless tweens give infinity, which leaves the upper
// clamp on the position without effect.
double Total(const Core& t) {
    if (t.duration <= 0.0f) return 0.0;
    if (t.loops < 0) return Endless;
    return static_cast<double>(t.duration) * t.loops;
}

// Finished loops at `position`. With a duration of 2 and 3 loops, position 4 gives 2 and position
// 6 gives 3; the minimum holds the count at `loops`. A zero-length tween has finished its loops at
// once, and an endless one counts as one.
int CompletedAt(const Core& t, double position) {
    if (t.duration <= 0.0f) return t.loops < 0 ? 1 : t.loops;
    int n = static_cast<int>(std::floor(position / t.duration));
    return t.loops < 0 ? n : std::min(n, t.loops);
}

// Loop index and time within that loop at `position`; the very end stays at the end of the last loop.
void LoopPoint(const Core& t, double position, int& loop, double& local) {
    // With a duration of 2 and 3 loops, position 5 gives loop 2 at time 1. Position 4 gives loop 2
    // at time 0, but the end, 6, gives loop 2 at time 2 rather than a fourth loop at time 0, so
    // the final value is the end value and not the start.
    double d = t.duration;
    if (d <= 0.0) {
        loop = 0;
        local = 0.0;
        return;
    }
    if (t.loops > 0 && position >= d * t.loops) {
        loop = t.loops - 1;
        local = d;
        return;
    }
    loop = static_cast<int>(std::floor(position / d));
    local = position - loop * d;
    if (local > d) local = d;
}

Vector4 ToVector4(Vector3 v) {
    return {v.x, v.y, v.z, 0.0f};
}
Vector3 ToVector3(const Vector4& v) {
    return {v.x, v.y, v.z};
}

// `q` raised to a real power: the same turn about the same axis, `s` times as far.
Quaternion Power(Quaternion q, float s) {
    // Rounding can push w slightly past 1, for which acos gives NaN, hence the clamp.
    float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    float sinHalf = std::sqrt(std::max(0.0f, 1.0f - w * w));
    // With almost no turn there is no axis to divide out, so the result is no rotation, whatever
    // the power.
    if (sinHalf < 1e-6f) return Quaternion::Identity();
    // w is the cosine of half the angle. For a quarter turn w is about 0.707, the angle 90
    // degrees, and a power of 0.5 gives 45; powers above 1 or below 0 go past the ends, as
    // overshooting eases and incremental loops need.
    float angle = 2.0f * std::acos(w) * Mathf::Rad2Deg;
    return Quaternion::AngleAxis(angle * s, Vector3{q.x, q.y, q.z} / sinHalf);
}

using tween_detail::TransformAccess;
using tween_detail::TransformProperty;

// Gives the start value of a numeric transform tween; axis properties put their one component in
// x. Both kinds of rotation property come back as Euler angles here, while the quaternion models
// read through ReadRotation instead.
Vector4 ReadTransform(const TransformAccess& a) {
    const Transform& tr = *a.transform;
    switch (a.property) {
    case TransformProperty::Position:
        return ToVector4(tr.Position());
    case TransformProperty::LocalPosition:
        return ToVector4(tr.LocalPosition());
    case TransformProperty::PositionAxis:
        return {tr.Position()[a.axis], 0, 0, 0};
    case TransformProperty::LocalPositionAxis:
        return {tr.LocalPosition()[a.axis], 0, 0, 0};
    case TransformProperty::RotationEuler:
        return ToVector4(tr.EulerAngles());
    case TransformProperty::LocalRotationEuler:
        return ToVector4(tr.LocalEulerAngles());
    case TransformProperty::Rotation:
        return ToVector4(tr.EulerAngles());
    case TransformProperty::LocalRotation:
        return ToVector4(tr.LocalEulerAngles());
    case TransformProperty::LocalScale:
        return ToVector4(tr.LocalScale());
    case TransformProperty::LocalScaleAxis:
        return {tr.LocalScale()[a.axis], 0, 0, 0};
    }
    return {};
}

void WriteTransform(const TransformAccess& a, const Vector4& v) {
    Transform& tr = *a.transform;
    switch (a.property) {
    case TransformProperty::Position:
        tr.SetPosition(ToVector3(v));
        break;
    case TransformProperty::LocalPosition:
        tr.SetLocalPosition(ToVector3(v));
        break;
    // Reads the position afresh and replaces one component, so tweens of the other axes, or code
    // that moves them, keep their effect. The other axis cases do the same.
    case TransformProperty::PositionAxis: {
        Vector3 p = tr.Position();
        p[a.axis] = v.x;
        tr.SetPosition(p);
        break;
    }
    case TransformProperty::LocalPositionAxis: {
        Vector3 p = tr.LocalPosition();
        p[a.axis] = v.x;
        tr.SetLocalPosition(p);
        break;
    }
    case TransformProperty::RotationEuler:
    case TransformProperty::Rotation:
        tr.SetRotation(Quaternion::Euler(ToVector3(v)));
        break;
    case TransformProperty::LocalRotationEuler:
    case TransformProperty::LocalRotation:
        tr.SetLocalRotation(Quaternion::Euler(ToVector3(v)));
        break;
    case TransformProperty::LocalScale:
        tr.SetLocalScale(ToVector3(v));
        break;
    case TransformProperty::LocalScaleAxis: {
        Vector3 s = tr.LocalScale();
        s[a.axis] = v.x;
        tr.SetLocalScale(s);
        break;
    }
    }
}

bool IsLocalRotation(TransformProperty p) {
    return p == TransformProperty::LocalRotation || p == TransformProperty::LocalRotationEuler;
}

// Reads the current value as up to four floats. An empty getter or null pointer reads as zero, and
// text access has nothing to read, so counters supply their own start through `explicitStart`.
Vector4 ReadNumeric(const Core& t) {
    return std::visit(
        [&](const auto& a) -> Vector4 {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, Access<float>>) {
                return a.get ? Vector4{a.get(), 0, 0, 0} : Vector4{};
            } else if constexpr (std::is_same_v<A, FloatPointer>) {
                return a.value ? Vector4{*a.value, 0, 0, 0} : Vector4{};
            } else if constexpr (std::is_same_v<A, Access<int>>) {
                return a.get ? Vector4{static_cast<float>(a.get()), 0, 0, 0} : Vector4{};
            } else if constexpr (std::is_same_v<A, Access<Vector2>>) {
                if (!a.get) return {};
                Vector2 v = a.get();
                return {v.x, v.y, 0, 0};
            } else if constexpr (std::is_same_v<A, Access<Vector3>>) {
                return a.get ? ToVector4(a.get()) : Vector4{};
            } else if constexpr (std::is_same_v<A, Access<Vector4>>) {
                return a.get ? a.get() : Vector4{};
            } else if constexpr (std::is_same_v<A, Access<Color>>) {
                if (!a.get) return {};
                Color c = a.get();
                return {c.r, c.g, c.b, c.a};
            } else if constexpr (std::is_same_v<A, Access<Quaternion>>) {
                // Reached by a quaternion value tweened through its Euler angles (FastBeyond360);
                // WriteNumeric turns the angles back into a quaternion.
                return a.get ? ToVector4(a.get().EulerAngles()) : Vector4{};
            } else if constexpr (std::is_same_v<A, TransformAccess>) {
                return ReadTransform(a);
            } else {
                return {};
            }
        },
        t.access);
}

// The property decides whether local or world rotation is read, and WriteRotation makes the same
// choice; AdditiveEuler depends on the two agreeing, because it changes what it has just read.
Quaternion ReadRotation(const Core& t) {
    if (auto* a = std::get_if<Access<Quaternion>>(&t.access); a && a->get) return a->get();
    if (auto* a = std::get_if<TransformAccess>(&t.access))
        return IsLocalRotation(a->property) ? a->transform->LocalRotation() : a->transform->Rotation();
    return Quaternion::Identity();
}

void WriteRotation(Core& t, Quaternion q) {
    if (auto* a = std::get_if<Access<Quaternion>>(&t.access); a && a->set) a->set(q);
    if (auto* a = std::get_if<TransformAccess>(&t.access)) {
        if (IsLocalRotation(a->property))
            a->transform->SetLocalRotation(q);
        else
            a->transform->SetRotation(q);
    }
}

void WriteNumeric(Core& t, const Vector4& v) {
    std::visit(
        [&](auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, Access<float>>) {
                if (a.set) a.set(v.x);
            } else if constexpr (std::is_same_v<A, FloatPointer>) {
                if (a.value) *a.value = v.x;
            } else if constexpr (std::is_same_v<A, Access<int>>) {
                // Progress passes through fractions, so integers are rounded to the nearest
                // instead of cut off: 9.6 is delivered as 10.
                if (a.set) a.set(Mathf::RoundToInt(v.x));
            } else if constexpr (std::is_same_v<A, Access<Vector2>>) {
                if (a.set) a.set(Vector2{v.x, v.y});
            } else if constexpr (std::is_same_v<A, Access<Vector3>>) {
                if (a.set) a.set(ToVector3(v));
            } else if constexpr (std::is_same_v<A, Access<Vector4>>) {
                if (a.set) a.set(v);
            } else if constexpr (std::is_same_v<A, Access<Color>>) {
                if (a.set) a.set(Color{v.x, v.y, v.z, v.w});
            } else if constexpr (std::is_same_v<A, Access<Quaternion>>) {
                if (a.set) a.set(Quaternion::Euler(ToVector3(v)));
            } else if constexpr (std::is_same_v<A, TextAccess>) {
                char buffer[64];
                // Negative `decimals` selects whole numbers, rounded; zero or more selects that
                // many places, up to 9.
                if (a.decimals < 0) {
                    std::snprintf(buffer, sizeof buffer, "%d", Mathf::RoundToInt(v.x));
                } else {
                    // The largest float has 39 digits before the point. With a sign, the point,
                    // nine places and the terminator that is 51 characters, within the buffer's
                    // 64.
                    std::snprintf(buffer, sizeof buffer, "%.*f", std::min(a.decimals, 9),
                                  static_cast<double>(v.x));
                }
                // The setter is called when the text differs from the last one written, so a slow
                // counter does not rebuild its label on each step. A negative `lastShown` means
                // nothing has been written yet.
                if (t.lastShown < 0 || t.scratch != buffer) {
                    t.scratch.assign(buffer);
                    t.lastShown = 0;
                    if (a.set) a.set(t.scratch);
                }
            } else if constexpr (std::is_same_v<A, TransformAccess>) {
                WriteTransform(a, v);
            }
        },
        t.access);
}

// Puts a slot back to the defaults that the makers rely on: they set just the fields that differ,
// so a field added to the slot needs a reset here too, or its value leaks into the next tween in
// that slot.
void ResetCore(Core& c) {
    // Keeps the generation, the completion history and the buffers' capacity.
    c.inUse = false;
    c.killed = false;
    c.parent = -1;
    c.kind = Kind::Tweener;
    c.playing = true;
    c.started = false;
    c.complete = false;
    c.autoKill = true;
    c.clock = TweenClock::Frame;
    c.unscaled = false;
    c.delay = 0.0f;
    c.delayElapsed = 0.0;
    c.duration = 0.0f;
    c.loops = 1;
    c.loopType = LoopType::Restart;
    c.position = 0.0;
    c.loopIndex = 0;
    c.loopTime = 0.0;
    c.completedLoops = 0;
    c.ease = DefaultEase;
    c.overshoot = DefaultOvershoot;
    c.period = DefaultPeriod;
    c.customEase = nullptr;
    c.hasCustomEase = false;
    // A null curve makes Render work out the curve, `inverseDuration` and `curvePeriod` together,
    // which is why the last two are not reset here.
    c.curve = nullptr;
    c.checkTarget = false;
    c.model = Model::None;
    c.rotateMode = RotateMode::Fast;
    c.relative = false;
    c.explicitStart = false;
    c.alphaOnly = false;
    c.eulerValue = false;
    c.richText = true;
    c.dims = 1;
    c.start = c.end = c.change = Vector4{};
    c.startRotation = c.endRotation = c.stepRotation = Quaternion::Identity();
    c.lastAdded = Vector3::Zero();
    c.access = std::monostate{};
    c.pathPoints.clear();
    c.pathType = PathType::Linear;
    c.pathResolution = 10;
    c.text.clear();
    c.scratch.clear();
    c.textLength = 0;
    c.lastShown = -1;
    c.target = nullptr;
    c.targetObject = nullptr;
    c.hasTargetObject = false;
    c.targetAlive = nullptr;
    c.hasId = false;
    c.idIsText = false;
    c.idText.clear();
    c.idNumber = 0;
    // Dropping the callbacks, like the accessor above, destroys what they captured. Those
    // destructors can call back into the manager, a case that Flush is built for.
    c.onStart = c.onUpdate = c.onStepComplete = c.onComplete = c.onKill = nullptr;
    c.items.clear();
    c.lastAppendStart = 0.0f;
    c.currentLoop = 0;
    c.timelinePosition = -1.0;
}

} // namespace

// A new manager counts as stand-alone until OnAdded takes it off that list.
TweenManager::TweenManager() : serial_(g_nextSerial++) {
    Registry().push_back({serial_, this});
    StandAlone().push_back(this);
}

// After this, FromSerial returns null for handles that still carry this manager's serial.
TweenManager::~TweenManager() {
    auto& registry = Registry();
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [this](const Registration& r) { return r.manager == this; }),
                   registry.end());
    Forget(StandAlone(), this);
}

// The current engine's manager wins; without an engine, the stand-alone manager made last is used.
TweenManager& TweenManager::Current() {
    if (Engine* engine = Engine::Current()) return *engine->System<TweenManager>();
    auto& managers = StandAlone();
    if (managers.empty()) {
        // No engine and no manager: keep one for the life of the program.
        static TweenManager* fallback = new TweenManager();
        (void)fallback;
    }
    return *managers.back();
}

void TweenManager::OnAdded() {
    Forget(StandAlone(), this);
}

void TweenManager::OnUpdate(float deltaTime) {
    Update(TweenClock::Frame, deltaTime, Time::UnscaledDeltaTime());
}

void TweenManager::OnFixedStep(float fixedDeltaTime) {
    // Physics steps come at scaled time; a tween that ignores the time scale moves by the real time
    // each step stands for.
    float scale = Time::TimeScale();
    // With a time scale of 0.5, a step of 0.02 stands for 0.04 real seconds. At scale 0 the
    // division is skipped and the step is used as it is.
    Update(TweenClock::PhysicsStep, fixedDeltaTime, scale > 0.0f ? fixedDeltaTime / scale : fixedDeltaTime);
}

TweenManager* TweenManager::FromSerial(uint32_t serial) {
    for (const Registration& r : Registry())
        if (r.serial == serial) return r.manager;
    return nullptr;
}

// Turns a handle's index and generation into its slot, or null when the tween was killed or the
// slot has moved on to another generation. Disarming first gives the caller the true clock and
// lets it change settings the lane had copied; the next Update can arm the tween again.
Core* TweenManager::Resolve(uint32_t index, uint32_t generation) {
    if (index >= slots_.size()) return nullptr;
    Core& c = *slots_[index];
    if (!c.inUse || c.killed || c.generation != generation) return nullptr;
    Disarm(c);
    return &c;
}

// Copies the slot's present generation. KillCore raises that number, so a handle to a tween about
// to be killed has to be taken before the kill.
Tween TweenManager::HandleOf(const Core& core, uint32_t index) const {
    Tween t;
    t.manager_ = serial_;
    t.index_ = index;
    t.generation_ = core.generation;
    return t;
}

// Takes the slot freed longest ago, or a new one when none is free, and appends it to the active
// list. The rest of the slot holds the defaults, either as constructed or from ResetCore.
Core& TweenManager::Allocate(Kind kind) {
    uint32_t index;
    if (freeHead_ < free_.size()) {
        index = free_[freeHead_++];
        if (freeHead_ == free_.size()) {
            free_.clear();
            freeHead_ = 0;
        } else if (freeHead_ >= 256 && freeHead_ * 2 >= free_.size()) {
            // `freeHead_` walks along the list instead of erasing at each take. The used front is
            // cut off once it is at least 256 entries and half of the list: with 600 entries and
            // the head at 300, 300 are dropped.
            free_.erase(free_.begin(), free_.begin() + static_cast<std::ptrdiff_t>(freeHead_));
            freeHead_ = 0;
        }
    } else {
        index = static_cast<uint32_t>(slots_.size());
        // Slots come in blocks, so tweens made together sit together in memory.
        if (chunkUsed_ == kChunk || chunks_.empty()) {
            // Each block is its own array, so references to existing slots stay valid when a
            // callback makes more tweens during a step.
            chunks_.push_back(std::make_unique<Core[]>(kChunk));
            chunkUsed_ = 0;
        }
        Core* core = &chunks_.back()[chunkUsed_++];
        core->slot = index;
        slots_.push_back(core);
        // Lanes share their index with slots, so the two lists must grow together.
        lanes_.emplace_back();
    }
    Core& c = *slots_[index];
    c.inUse = true;
    c.kind = kind;
    // History bits are shared by generations 64 apart: generation 65 uses the bit of generation 1.
    // Clearing it keeps an old completion from being reported for the new tween.
    c.completedHistory &= ~(uint64_t{1} << (c.generation % 64));
    // The makers below rely on the new slot being last in the active list when they use
    // `active_.back()`.
    active_.push_back(index);
    return c;
}

// ---------------------------------------------------------------------------------------------------
// Making tweens

namespace {
template <class T> Access<T> MakeAccess(std::function<T()> getter, std::function<void(T)> setter) {
    return Access<T>{std::move(getter), std::move(setter)};
}
} // namespace

// Defines one To overload per value type, all widened to a Vector4 with unused components at zero.
// The getter is not called here but in Begin, so the tween starts from the value found when its
// delay has run out.
#define HR_TWEEN_NUMERIC(Type, dimsValue, toVector)                                                          \
    Tween TweenManager::To(std::function<Type()> getter, std::function<void(Type)> setter, Type end,         \
                           float duration) {                                                                 \
        Core& c = Allocate(Kind::Tweener);                                                                   \
        c.model = Model::Numeric;                                                                            \
        c.dims = dimsValue;                                                                                  \
        c.duration = duration;                                                                               \
        c.end = toVector;                                                                                    \
        c.access = MakeAccess<Type>(std::move(getter), std::move(setter));                                   \
        return HandleOf(c, active_.back());                                                                  \
    }

HR_TWEEN_NUMERIC(float, 1, (Vector4{end, 0, 0, 0}))
HR_TWEEN_NUMERIC(int, 1, (Vector4{static_cast<float>(end), 0, 0, 0}))
HR_TWEEN_NUMERIC(Vector2, 2, (Vector4{end.x, end.y, 0, 0}))
HR_TWEEN_NUMERIC(Vector3, 3, (Vector4{end.x, end.y, end.z, 0}))
HR_TWEEN_NUMERIC(Vector4, 4, end)
HR_TWEEN_NUMERIC(Color, 4, (Vector4{end.r, end.g, end.b, end.a}))
#undef HR_TWEEN_NUMERIC

Tween TweenManager::To(float* value, float end, float duration) {
    Core& c = Allocate(Kind::Tweener);
    c.model = Model::Numeric;
    c.duration = duration;
    c.end = Vector4{end, 0, 0, 0};
    c.access = FloatPointer{value};
    // Taken before the possible kill below, so that the caller gets a handle to the generation
    // that has just ended, and it reads as not active.
    Tween handle = HandleOf(c, c.slot);
    if (!value) {
        Log::Warning("Tween: a tween of a float without the float does nothing");
        Guard guard(*this);
        KillCore(c, false);
    }
    return handle;
}

Tween TweenManager::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                       Quaternion end, float duration) {
    Core& c = Allocate(Kind::Tweener);
    c.model = Model::Rotation;
    c.duration = duration;
    c.endRotation = end;
    c.access = MakeAccess<Quaternion>(std::move(getter), std::move(setter));
    return HandleOf(c, active_.back());
}

Tween TweenManager::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
                            float duration) {
    // The zero red, green and blue are placeholders. Begin replaces them with the colour read at
    // the start, so their change is zero and that colour is written back with each new alpha.
    Tween t = To(std::move(getter), std::move(setter), Color{0, 0, 0, alpha}, duration);
    slots_[active_.back()]->alphaOnly = true;
    return t;
}

Tween TweenManager::ToRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                               Vector3 euler, float duration, RotateMode mode) {
    Core& c = Allocate(Kind::Tweener);
    c.duration = duration;
    c.rotateMode = mode;
    c.access = MakeAccess<Quaternion>(std::move(getter), std::move(setter));
    // Picks the model by how the target is to be reached: a quaternion turn, three separate
    // angles, or an amount added to whatever rotation is there.
    switch (mode) {
    case RotateMode::Fast:
        c.model = Model::Rotation;
        c.end = ToVector4(euler);
        c.endRotation = Quaternion::Euler(euler);
        break;
    case RotateMode::FastBeyond360:
        // The angles are tweened as plain numbers, because a quaternion cannot tell 360 degrees
        // from 0: from 0 to 720 this makes two full turns.
        c.model = Model::Numeric;
        c.dims = 3;
        c.eulerValue = true;
        c.end = ToVector4(euler);
        break;
    case RotateMode::WorldAxisAdd:
    case RotateMode::LocalAxisAdd:
        c.model = Model::AdditiveEuler;
        c.end = ToVector4(euler);
        break;
    }
    return HandleOf(c, active_.back());
}

Tween TweenManager::Counter(int from, int to, float duration, std::function<void(int)> onValue) {
    // There is no getter, so without `explicitStart` Begin would read zero and the count would
    // ignore `from`.
    Tween t = To(std::function<int()>{}, std::move(onValue), to, duration);
    Core& c = *slots_[active_.back()];
    c.explicitStart = true;
    c.start = Vector4{static_cast<float>(from), 0, 0, 0};
    return t;
}

Tween TweenManager::Counter(float from, float to, float duration, std::function<void(float)> onValue) {
    Tween t = To(std::function<float()>{}, std::move(onValue), to, duration);
    Core& c = *slots_[active_.back()];
    c.explicitStart = true;
    c.start = Vector4{from, 0, 0, 0};
    return t;
}

Tween TweenManager::CounterText(float from, float to, float duration,
                                std::function<void(std::string_view)> setText, int decimals) {
    Core& c = Allocate(Kind::Tweener);
    c.model = Model::Numeric;
    c.duration = duration;
    c.explicitStart = true;
    c.start = Vector4{from, 0, 0, 0};
    c.end = Vector4{to, 0, 0, 0};
    // WriteNumeric formats the number; `decimals` passes through unchanged, so a negative value
    // means whole numbers.
    c.access = TextAccess{std::move(setText), decimals};
    return HandleOf(c, active_.back());
}

Tween TweenManager::Typing(std::string_view text, float duration,
                           std::function<void(std::string_view)> setText, bool richText) {
    Core& c = Allocate(Kind::Tweener);
    c.model = Model::Typing;
    c.duration = duration;
    c.text.assign(text);
    c.richText = richText;
    c.access = TextAccess{std::move(setText), 0};
    return HandleOf(c, active_.back());
}

Tween TweenManager::Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                         std::span<const Vector3> points, float duration, PathType type, int resolution) {
    Core& c = Allocate(Kind::Tweener);
    c.model = Model::Path;
    c.dims = 3;
    c.duration = duration;
    c.pathType = type;
    c.pathResolution = std::max(1, resolution);
    // One place more than the points given, because Begin may put the current position in front.
    c.pathPoints.reserve(points.size() + 1);
    c.pathPoints.assign(points.begin(), points.end());
    c.access = MakeAccess<Vector3>(std::move(getter), std::move(setter));
    if (points.empty()) Log::Warning("Tween: a path tween needs at least one point; it will stay in place");
    return HandleOf(c, active_.back());
}

// The wait is stored as the duration, not as a delay, and `fn` as the completion callback.
// Completing the tween early therefore runs `fn` at once, while a plain kill drops it. A zero or
// negative delay fires on the first step.
Tween TweenManager::DelayedCall(float delay, std::function<void()> fn, bool independentOfTimeScale) {
    Core& c = Allocate(Kind::Tweener);
    c.model = Model::None;
    c.duration = std::max(0.0f, delay);
    c.ease = Ease::Linear;
    c.unscaled = independentOfTimeScale;
    c.onComplete = std::move(fn);
    return HandleOf(c, active_.back());
}

Sequence TweenManager::NewSequence() {
    // A new sequence has no items and zero duration; AddToSequence stretches the duration as
    // tweens are added.
    Core& c = Allocate(Kind::Sequence);
    c.ease = Ease::Linear;
    Sequence s;
    s.manager_ = serial_;
    s.index_ = active_.back();
    s.generation_ = c.generation;
    return s;
}

Tween TweenManager::ToTransform(Transform* transform, tween_detail::TransformProperty property, int axis,
                                Vector4 end, float duration, RotateMode mode) {
    Core& c = Allocate(Kind::Tweener);
    c.duration = duration;
    c.end = end;
    c.rotateMode = mode;
    // The axis is used as an index into a vector, so it is held to 0..2.
    TransformAccess access{transform, property, std::clamp(axis, 0, 2)};
    switch (property) {
    case TransformProperty::PositionAxis:
    case TransformProperty::LocalPositionAxis:
    case TransformProperty::LocalScaleAxis:
        c.model = Model::Numeric;
        c.dims = 1;
        break;
    case TransformProperty::RotationEuler:
    case TransformProperty::LocalRotationEuler:
    case TransformProperty::Rotation:
    case TransformProperty::LocalRotation:
        // FastBeyond360 stays with Euler numbers. Fast turns towards `endRotation`, and the
        // additive modes work from the angles in `end`.
        if (mode == RotateMode::FastBeyond360) {
            c.model = Model::Numeric;
            c.dims = 3;
        } else {
            c.model = mode == RotateMode::Fast ? Model::Rotation : Model::AdditiveEuler;
            c.endRotation = Quaternion::Euler(ToVector3(end));
        }
        break;
    default:
        c.model = Model::Numeric;
        c.dims = 3;
        break;
    }
    c.access = access;
    Tween handle = HandleOf(c, c.slot);
    if (!transform) {
        Log::Warning("Tween: a transform tween without a transform does nothing");
        Guard guard(*this);
        KillCore(c, false);
    } else {
        // The transform becomes the target, so KillTarget finds the tween and the tween ends
        // silently when the transform is gone; TargetDead is tested before the pointer is used in
        // a step.
        c.target = transform;
        c.targetObject = transform;
        c.hasTargetObject = true;
        c.checkTarget = true;
    }
    return handle;
}

Tween TweenManager::ToTransformRotation(Transform* transform, bool local, Quaternion end, float duration) {
    // Uses ToTransform for the target set-up. The end rotation made there from zero angles is then
    // replaced by the quaternion itself, without a detour through Euler angles.
    Tween t = ToTransform(transform, local ? TransformProperty::LocalRotation : TransformProperty::Rotation,
                          0, Vector4{}, duration, RotateMode::Fast);
    slots_[t.index_]->endRotation = end;
    return t;
}

Tween TweenManager::TransformPath(Transform* transform, bool local, std::span<const Vector3> points,
                                  float duration, PathType type, int resolution) {
    Tween t = ToTransform(transform, local ? TransformProperty::LocalPosition : TransformProperty::Position,
                          0, Vector4{}, duration);
    Core& c = *slots_[t.index_];
    // ToTransform chose the numeric model for a position; switching it to Path keeps the accessor,
    // through which Begin reads the starting point and Apply writes.
    c.model = Model::Path;
    c.pathType = type;
    c.pathResolution = std::max(1, resolution);
    c.pathPoints.reserve(points.size() + 1);
    c.pathPoints.assign(points.begin(), points.end());
    return t;
}

// ---------------------------------------------------------------------------------------------------
// Stepping

void TweenManager::Update(TweenClock clock, float deltaTime, float unscaledDeltaTime) {
    Guard guard(*this);
    // Tweens made by callbacks during this step wait for the next one.
    const size_t count = active_.size();
    // Goes by index up to a fixed count, because callbacks may append to the active list while it
    // is walked.
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = active_[i];
        tween_detail::TweenLane& lane = lanes_[index];
        if (lane.armed) {
            // Each clock passes over the tweens of the other, so frame and physics updates can
            // share one list.
            if (lane.clock != clock) continue;
            // The same steps as Advance and Goto take for a plain float tween that stays inside its one
            // loop; anything else (the end, a gone target, a step back) goes the long way below.
            const double dt = lane.unscaled ? unscaledDeltaTime : deltaTime;
            const double position = lane.position + dt;
            const double loopTime = lane.loopTime + (position - lane.position);
            if (dt >= 0.0 && position < lane.duration && loopTime < lane.duration &&
                (!lane.life || lane.life->object)) {
                lane.position = position;
                lane.loopTime = loopTime;
                const float progress =
                    ease_curves::Evaluate(lane.ease, lane.curve,
                                          static_cast<float>(loopTime) * lane.inverseDuration, lane.overshoot,
                                          lane.curvePeriod) +
                    0.0f;
                const float value = lane.start + lane.change * progress;
                // The setter may make tweens (and so move the lanes): the lane is not touched after it.
                if (lane.value)
                    *lane.value = value;
                else
                    (*lane.set)(value);
                continue;
            }
            // The lane has not yet taken this step's time, so Advance adds it exactly once to the
            // clock handed back here.
            Disarm(*slots_[index]);
        }
        Core& t = *slots_[index];
        // Children are moved by their sequence. A completed tween can still be listed when auto
        // kill is off, and it stays put.
        if (t.killed || t.parent >= 0 || !t.playing || t.complete || t.clock != clock) continue;
        Advance(t, t.unscaled ? unscaledDeltaTime : deltaTime);
        // After an ordinary step the tween may qualify for the lane, so a plain float tween
        // usually takes the long way just for its first step and its last.
        Arm(t);
    }
}

// Copies a tween to its lane when nothing in its middle steps needs the slot. Start, completion
// and kill callbacks do not rule it out, since they belong to the ends, which take the long way.
void TweenManager::Arm(Core& t) {
    if (t.killed || !t.started || t.complete || !t.playing || t.parent >= 0 || t.kind != Kind::Tweener ||
        t.model != Model::Numeric)
        return;
    // Each of these needs work the lane does not do: loop changes, remaining delay, a custom
    // curve, a callback per step or a liveness function. A null `curve` means Render has not
    // resolved the ease yet.
    if (t.loops != 1 || t.duration <= 0.0f || t.delayElapsed < t.delay || t.hasCustomEase || t.onUpdate ||
        t.targetAlive || !t.curve || t.loopIndex != 0 || t.completedLoops != 0)
        return;
    float* value = nullptr;
    const std::function<void(float)>* set = nullptr;
    if (auto* f = std::get_if<Access<float>>(&t.access); f && f->set)
        set = &f->set;
    else if (auto* ptr = std::get_if<FloatPointer>(&t.access); ptr && ptr->value)
        value = ptr->value;
    else
        return;
    const detail::Liveness* life = nullptr;
    if (t.hasTargetObject) {
        Object* object = t.targetObject.Get();
        if (!object) return;
        // The lane tests the object through this pointer, which spares it a look at the slot on
        // each step.
        life = object->LivenessToken().get();
    }
    tween_detail::TweenLane& lane = lanes_[t.slot];
    lane.position = t.position;
    lane.loopTime = t.loopTime;
    lane.duration = t.duration;
    lane.inverseDuration = t.inverseDuration;
    lane.start = t.start.x;
    lane.change = t.change.x;
    lane.overshoot = t.overshoot;
    lane.curvePeriod = t.curvePeriod;
    lane.ease = t.ease;
    lane.curve = t.curve;
    lane.clock = t.clock;
    lane.unscaled = t.unscaled;
    lane.value = value;
    // Points into the slot's own accessor, so the lane must be disarmed or reset before that
    // accessor is replaced.
    lane.set = set;
    lane.life = life;
    lane.armed = true;
}

// Copies back just the two clock fields, as the lane changes nothing else; loop index and
// completed count are still zero, because an armed tween stays inside its one loop. Does nothing
// when the lane is not armed.
void TweenManager::Disarm(Core& t) {
    tween_detail::TweenLane& lane = lanes_[t.slot];
    if (!lane.armed) return;
    lane.armed = false;
    t.position = lane.position;
    t.loopTime = lane.loopTime;
}

void TweenManager::Advance(Core& t, double dt) {
    // Tested before anything is read or written. The kill runs no callbacks, since they may refer
    // to the object that has gone.
    if (t.TargetDead()) {
        KillCore(t, false);
        return;
    }
    if (t.delayElapsed < t.delay) {
        t.delayElapsed += dt;
        if (t.delayElapsed < t.delay) return;
        // Time beyond the delay goes into the tween: with a delay of 0.5, 0.45 elapsed and a step
        // of 0.1, the tween starts 0.05 in.
        dt = t.delayElapsed - t.delay;
        t.delayElapsed = t.delay;
    }
    Goto(t, t.position + dt, false);
    // Goto has already run the completion callbacks; the kill adds `onKill`. With auto kill off
    // the tween remains, complete, and can still be moved through its handle.
    if (!t.killed && t.complete && t.autoKill && t.parent < 0) KillCore(t, true);
}

// Fixes the start value and all that derives from it, once, just before the first render. Until
// then the value may change and the end or relative setting may still be set.
void TweenManager::Begin(Core& t) {
    t.started = true;
    // A zero-length tween cannot loop for ever, so it becomes a single loop that ends on its first
    // step.
    if (t.duration <= 0.0f && t.loops < 0) t.loops = 1;
    switch (t.model) {
    case Model::None:
        break;
    case Model::Numeric: {
        if (!t.explicitStart) t.start = ReadNumeric(t);
        Vector4 end = t.end;
        // Colour channels other than alpha are given no change: a zero offset when relative,
        // otherwise the start's own values as the end.
        if (t.alphaOnly)
            end = t.relative ? Vector4{0, 0, 0, end.w} : Vector4{t.start.x, t.start.y, t.start.z, end.w};
        // A start of 5 with a relative end of 10 gives an end of 15 and a change of 10.
        if (t.relative) end = t.start + end;
        t.end = end;
        t.change = end - t.start;
        break;
    }
    case Model::Rotation: {
        t.startRotation = ReadRotation(t);
        // A relative rotation is multiplied on the right, so it turns about the object's own axes
        // as they are at the start.
        Quaternion target = t.relative ? t.startRotation * t.endRotation : t.endRotation;
        Quaternion step = Quaternion::Inverse(t.startRotation) * target;
        // A quaternion and its negative are the same orientation, but a negative w means a turn of
        // more than 180 degrees. Flipping the signs turns 270 degrees one way into 90 the other.
        if (step.w < 0.0f) step = Quaternion{-step.x, -step.y, -step.z, -step.w};
        t.stepRotation = step;
        break;
    }
    case Model::AdditiveEuler:
        t.change = t.end;
        // Nothing has been added yet, so the first undo in Apply is no rotation.
        t.lastAdded = Vector3::Zero();
        break;
    case Model::Path: {
        Vector3 current = ToVector3(ReadNumeric(t));
        // Relative points are offsets from the position at the start, so they are shifted before
        // the path is built.
        if (t.relative)
            for (Vector3& p : t.pathPoints)
                p += current;
        // Puts the current position in front unless the first point is already there, which would
        // give a first segment of no length. With no points given, the path is this one position.
        if (t.pathPoints.empty() || Vector3::Distance(t.pathPoints.front(), current) > 1e-4f)
            t.pathPoints.insert(t.pathPoints.begin(), current);
        t.path.Build(t.pathPoints, t.pathType, t.pathResolution);
        break;
    }
    case Model::Typing:
        t.textLength = TextTyping::VisibleLength(t.text, t.richText);
        // -1 differs from any count of shown characters, so the first step writes the text even
        // when it shows none, clearing what stood there.
        t.lastShown = -1;
        break;
    }
}

void TweenManager::Apply(Core& t, float progress, int loopOffset) {
    // The loop offset adds whole changes for incremental loops: with start 0 and change 10,
    // half-way through loop 2, `p` is 2.5 and the value 25.
    const float p = progress + static_cast<float>(loopOffset);
    switch (t.model) {
    case Model::None:
        break;
    case Model::Numeric:
        if (auto* f = std::get_if<Access<float>>(&t.access)) {
            if (f->set) f->set(t.start.x + t.change.x * p);
        } else if (auto* ptr = std::get_if<FloatPointer>(&t.access)) {
            if (ptr->value) *ptr->value = t.start.x + t.change.x * p;
        } else {
            WriteNumeric(t, t.start + t.change * p);
        }
        break;
    case Model::Rotation:
        // Worked out from the start rotation each time rather than from the current one, so
        // rounding does not build up over the steps.
        WriteRotation(t, t.startRotation * Power(t.stepRotation, p));
        break;
    case Model::AdditiveEuler: {
        // Takes back the amount added on the last step and adds the new total, so rotation applied
        // by others in between is kept. This works as long as `lastAdded` matches what was last
        // written.
        Vector3 now = ToVector3(t.change * p);
        Quaternion undo = Quaternion::Inverse(Quaternion::Euler(t.lastAdded));
        Quaternion add = Quaternion::Euler(now);
        Quaternion q = ReadRotation(t);
        // Multiplying on the left turns about the world axes, on the right about the object's own;
        // the undo has to sit next to the rotation it cancels.
        q = t.rotateMode == RotateMode::WorldAxisAdd ? add * undo * q : q * undo * add;
        t.lastAdded = now;
        // This model feeds its own output back in on each step, so it is normalised to keep
        // rounding from changing its length.
        WriteRotation(t, q.Normalized());
        break;
    }
    case Model::Path: {
        // Takes the bare progress, not `p`: the path covers one loop, and later incremental loops
        // are shifted by the distance from its start to its end.
        Vector3 pos = t.path.Evaluate(progress);
        if (loopOffset != 0) pos += (t.path.End() - t.path.Start()) * static_cast<float>(loopOffset);
        WriteNumeric(t, ToVector4(pos));
        break;
    }
    case Model::Typing: {
        // With 9 visible characters, progress 0.5 gives 4.5 and shows 4. The small addition keeps
        // a product just below a whole number from losing a character, and the clamp holds eases
        // that overshoot.
        int shown = progress >= 1.0f ? t.textLength
                                     : std::clamp(static_cast<int>(std::floor(
                                                      progress * static_cast<float>(t.textLength) + 1e-4f)),
                                                  0, t.textLength);
        if (shown == t.lastShown) break;
        t.lastShown = shown;
        TextTyping::Reveal(t.text, shown, t.scratch, t.richText);
        if (auto* a = std::get_if<TextAccess>(&t.access); a && a->set) a->set(t.scratch);
        break;
    }
    }
}

void TweenManager::Render(Core& t) {
    // A zero-length tween goes straight to its end value; dividing by the duration below would not
    // work for it.
    if (t.duration <= 0.0f) {
        Apply(t, 1.0f, 0);
        return;
    }
    const int loop = t.loopIndex;
    double local = t.loopTime;
    // Odd yoyo loops run backwards: with a duration of 2, time 0.5 in loop 1 is rendered as 1.5.
    // After two loops the value is therefore back at the start.
    if (t.loopType == LoopType::Yoyo && (loop & 1)) local = t.duration - local;
    // Done once and kept until `curve` is cleared, so steps need neither the lookup nor the
    // division.
    if (!t.curve) {
        t.curve = CurveOf(t.ease);
        t.inverseDuration = 1.0f / t.duration;
        t.curvePeriod = CurvePeriod(t.ease, t.period, t.duration);
    }
    float normalised = static_cast<float>(local) * t.inverseDuration;
    float progress =
        t.hasCustomEase ? t.customEase(normalised) : t.curve(normalised, t.overshoot, t.curvePeriod);
    Apply(t, progress, t.loopType == LoopType::Incremental ? loop : 0);
}

// Moves a tween to an absolute position, forwards or back. `silent` holds back the callbacks but
// not the setter, which sequences use to rewind. A callback may kill the tween, hence the `killed`
// tests after them.
void TweenManager::Goto(Core& t, double position, bool silent) {
    if (t.kind == Kind::Sequence) {
        GotoSequence(t, position, silent);
        return;
    }
    if (t.TargetDead()) return; // nothing left to read or write
    if (!t.started) {
        Begin(t);
        if (!silent) Fire(t.onStart);
        if (t.killed) return;
    }
    const double total = Total(t);
    position = std::clamp(position, 0.0, total);
    // Forward steps move the loop clock on without a division; jumps work it out from the position.
    const double d = t.duration;
    const double delta = position - t.position;
    if (d > 0.0 && delta >= 0.0 && delta < d) {
        t.loopTime += delta;
        // In a loop of length 1, time 0.9 plus a step of 0.3 becomes 0.2 in the next loop. In the
        // last loop the time is not carried over but held at the duration, so the end value is
        // what gets rendered.
        if (t.loopTime >= d && (t.loops < 0 || t.loopIndex < t.loops - 1)) {
            t.loopTime -= d;
            ++t.loopIndex;
        }
        if (t.loopTime > d) t.loopTime = d;
    } else {
        LoopPoint(t, position, t.loopIndex, t.loopTime);
    }
    t.position = position;
    Render(t);
    if (t.killed) return;
    // With three loops of length 1, position 2.4 is loop 2 and gives 2 completed; at the end the
    // loop is still 2 but its time has reached the duration, which gives 3.
    const int completed = d <= 0.0 ? (t.loops < 0 ? 1 : t.loops) : t.loopIndex + (t.loopTime >= d ? 1 : 0);
    if (!silent) {
        Fire(t.onUpdate);
        // A jump over several loops fires once for each: from 1 completed loop to 4 gives three
        // calls. A step back gives none and lowers the count, so loops played again fire again.
        for (int i = t.completedLoops; i < completed && !t.killed; ++i)
            Fire(t.onStepComplete);
        if (t.killed) return;
    }
    t.completedLoops = completed;
    bool done = position >= total;
    // `complete` is set before the callback, so a kill from inside it is recorded as a completed
    // end, and a later Goto to the end does not fire again. Moving back clears it.
    if (done && !t.complete) {
        t.complete = true;
        if (!silent) Fire(t.onComplete);
    } else if (!done) {
        t.complete = false;
    }
}

void TweenManager::GotoSequence(Core& s, double position, bool silent) {
    if (!s.started) {
        s.started = true;
        if (s.duration <= 0.0f && s.loops < 0) s.loops = 1;
        s.currentLoop = 0;
        // Before time 0, so that callbacks placed at 0 count as crossed by the first move.
        s.timelinePosition = -1.0;
        if (!silent) Fire(s.onStart);
        if (s.killed) return;
    }
    const double total = Total(s);
    position = std::clamp(position, 0.0, total);
    s.position = position;
    const double d = s.duration;
    int loop;
    double local;
    LoopPoint(s, position, loop, local);
    // Maps loop `k` and the time in it to a place on the timeline. With yoyo, odd loops run from
    // `d` back to 0.
    auto timeline = [&](int k, double l) { return (s.loopType == LoopType::Yoyo && k % 2 == 1) ? d - l : l; };
    if (loop > s.currentLoop) {
        // Finish the current loop, then begin the new one: yoyo loops turn round where they are, the
        // others rewind every nested tween (last first, so earlier tweens of the same value win).
        double end = timeline(s.currentLoop, d);
        MoveTimeline(s, s.timelinePosition, end, silent);
        if (s.killed) return;
        if (s.loopType == LoopType::Yoyo) {
            double begin = timeline(loop, 0.0);
            // Loop 0 ends at `d` and loop 1 begins there, so between neighbouring yoyo loops
            // nothing moves; the silent move matters when the two places differ.
            MoveTimeline(s, end, begin, true);
            s.timelinePosition = begin;
        } else {
            for (size_t i = s.items.size(); i-- > 0;) {
                const auto& item = s.items[i];
                if (item.callback) continue;
                Core& child = *slots_[item.child];
                // Children that have not started are left alone, since a Goto would make them read
                // their start value too early.
                if (child.started) Goto(child, 0.0, true);
            }
            // Lets callbacks at time 0 fire again in the new loop.
            s.timelinePosition = -1.0;
        }
        s.currentLoop = loop;
    } else if (loop < s.currentLoop) {
        s.currentLoop = loop;
    }
    double to = timeline(loop, local);
    MoveTimeline(s, s.timelinePosition, to, silent);
    if (s.killed) return;
    // Kept for the next step, which decides by the span between old and new place which callbacks
    // were crossed.
    s.timelinePosition = to;
    int completed = CompletedAt(s, position);
    if (!silent) {
        Fire(s.onUpdate);
        for (int i = s.completedLoops; i < completed && !s.killed; ++i)
            Fire(s.onStepComplete);
        if (s.killed) return;
    }
    s.completedLoops = completed;
    bool done = position >= total;
    if (done && !s.complete) {
        s.complete = true;
        if (!silent) Fire(s.onComplete);
    } else if (!done) {
        s.complete = false;
    }
}

// Moves the children and fires the callbacks between two places on the timeline. Items are sorted
// by start, so they run in time order going forwards and in reverse going back, and later values
// are undone before earlier ones.
void TweenManager::MoveTimeline(Core& s, double from, double to, bool silent) {
    auto moveChild = [&](const tween_detail::SequenceItem& item) {
        Core& child = *slots_[item.child];
        double local = to - item.start;
        // A child whose time has not come is not begun, so its start value is read when it is
        // reached and can follow on from an earlier child of the same value.
        if (local < 0.0 && !child.started) return;
        local = std::clamp(local, 0.0, Total(child));
        // A finished child is not written again, which leaves the value free for later children
        // and other code.
        if (child.started && local == child.position) return;
        Goto(child, local, silent);
    };
    if (to >= from) {
        for (size_t i = 0; i < s.items.size() && !s.killed; ++i) {
            const auto& item = s.items[i];
            if (item.callback) {
                // The span leaves out its start and takes in its end, so a callback exactly where
                // one step stops fires once, not again on the next. Going back uses the mirrored
                // rule.
                if (!silent && from < item.start && to >= item.start) Fire(item.callback);
            } else {
                moveChild(item);
            }
        }
    } else {
        for (size_t i = s.items.size(); i-- > 0 && !s.killed;) {
            const auto& item = s.items[i];
            if (item.callback) {
                if (!silent && from > item.start && to <= item.start) Fire(item.callback);
            } else {
                moveChild(item);
            }
        }
    }
}

void TweenManager::Fire(const std::function<void()>& fn) {
    if (fn) fn();
}

// ---------------------------------------------------------------------------------------------------
// Ending

void TweenManager::CompleteCore(Core& t) {
    // A tween that is already complete does not run its completion callbacks a second time.
    if (t.killed || t.complete || t.TargetDead()) return;
    t.delayElapsed = t.delay;
    // Begun here because it may change `loops`, which the lines below depend on. Goto then finds
    // the tween started and does not repeat `onStart`; sequences begin inside GotoSequence.
    if (!t.started && t.kind == Kind::Tweener) {
        Begin(t);
        Fire(t.onStart);
        if (t.killed) return;
    }
    if (t.loops < 0) {
        // Endless: complete at the end of the loop it is in.
        int loop = t.duration > 0.0f ? static_cast<int>(std::floor(t.position / t.duration)) : 0;
        // Gives the endless tween an end: at position 4.5 with a duration of 2 it is in loop 2, so
        // `loops` becomes 3 and it finishes at 6.
        t.loops = loop + 1;
    }
    Goto(t, Total(t), false);
}

void TweenManager::KillCore(Core& t, bool runCallbacks) {
    // A second kill does nothing, so callers need not check whether a callback has already killed
    // the tween.
    if (t.killed || !t.inUse) return;
    Disarm(t);
    t.killed = true;
    // Recorded under the old generation, before it is raised, so a handle to this tween can still
    // learn whether it completed.
    if (t.complete)
        t.completedHistory |= uint64_t{1} << (t.generation % 64);
    else
        t.completedHistory &= ~(uint64_t{1} << (t.generation % 64));
    // From here on existing handles no longer match, even before Flush has reset the slot.
    ++t.generation;
    pending_.push_back(t.slot);
    needsCompact_ = true;
    // Children live and die with their sequence, and their `onKill` callbacks do not run.
    for (const auto& item : t.items)
        if (!item.callback) KillCore(*slots_[item.child], false);
    // Comes last, when the slot is fully marked, so a callback that kills it again or looks it up
    // finds it already ended.
    if (runCallbacks) Fire(t.onKill);
}

void TweenManager::Flush() {
    if (flushing_) return;
    flushing_ = true;
    // Resetting a slot may run destructors of captured state that kill more tweens; those wait for the
    // next round, after the active list no longer holds them.
    while (needsCompact_) {
        needsCompact_ = false;
        // Also drops tweens that have joined a sequence: they keep their slot but are no longer
        // stepped on their own.
        active_.erase(std::remove_if(active_.begin(), active_.end(),
                                     [this](uint32_t i) {
                                         const Core& c = *slots_[i];
                                         return c.killed || c.parent >= 0;
                                     }),
                      active_.end());
        // Kills made by destructors during the resets go into the emptied `pending_`, not into the
        // list being walked, and set `needsCompact_` for another round.
        std::swap(pending_, releasing_);
        for (uint32_t index : releasing_) {
            lanes_[index] = tween_detail::TweenLane{};
            ResetCore(*slots_[index]);
            free_.push_back(index);
        }
        releasing_.clear();
    }
    flushing_ = false;
}

// ---------------------------------------------------------------------------------------------------
// Sequences

void TweenManager::AddToSequence(Core& s, const Tween& handle, float at, bool join) {
    Guard guard(*this);
    Core* child = Resolve(handle.index_, handle.generation_);
    // Index and generation mean something only inside one manager; a handle from another could
    // match a slot here by chance.
    if (handle.manager_ != serial_) child = nullptr;
    if (!child) {
        Log::Warning("Tween: cannot add a tween that has ended to a sequence");
        return;
    }
    if (s.started) {
        Log::Warning("Tween: cannot add to a sequence that has started");
        return;
    }
    // Also refuses a sequence added to itself. A started tween has already fixed its start value,
    // so it cannot be placed later in time.
    if (child == &s || child->parent >= 0 || child->started) {
        Log::Warning("Tween: a tween can join one sequence, before it starts");
        return;
    }
    if (child->loops < 0) {
        Log::Warning("Tween: endless loops inside a sequence play once");
        // An endless child would have an infinite total and make the sequence's duration infinite
        // too.
        child->loops = 1;
    }
    // The child's delay becomes part of its place: added at 2 with a delay of 0.5, it starts at
    // 2.5 and its own delay is cleared so that it does not count twice.
    float start = (join ? s.lastAppendStart : at) + child->delay;
    child->delay = 0.0f;
    child->delayElapsed = 0.0;
    child->parent = static_cast<int32_t>(s.slot);
    needsCompact_ = true;
    // Kept without the delay, so a tween joined to that one starts from 2, not 2.5.
    s.lastAppendStart = join ? s.lastAppendStart : at;
    s.duration = std::max(s.duration, start + static_cast<float>(Total(*child)));
    tween_detail::SequenceItem item;
    item.start = start;
    item.child = handle.index_;
    // Keeps the items sorted by start, which MoveTimeline needs; among equal starts the one added
    // last goes last and so writes last.
    auto pos = std::upper_bound(s.items.begin(), s.items.end(), start,
                                [](float v, const tween_detail::SequenceItem& it) { return v < it.start; });
    s.items.insert(pos, std::move(item));
}

// ---------------------------------------------------------------------------------------------------
// Calls by id and target

template <class Pred> int TweenManager::ForEachTop(Pred pred, bool (TweenManager::*op)(Core&)) {
    // Runs `op` on each live top-level tween that `pred` accepts and counts those where it returns
    // true. Tweens added by callbacks on the way lie beyond the fixed count and are not visited.
    Guard guard(*this);
    int touched = 0;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Core& t = *slots_[active_[i]];
        if (t.killed || t.parent >= 0 || !pred(t)) continue;
        // The operations may read the position or stop the tween, so the clock has to be back in
        // the slot first.
        Disarm(t);
        if ((this->*op)(t)) ++touched;
    }
    return touched;
}

bool TweenManager::OpKill(Core& t) {
    KillCore(t, true);
    return true;
}
bool TweenManager::OpKillComplete(Core& t) {
    CompleteCore(t);
    // Does nothing when a completion callback has already killed the tween.
    KillCore(t, true);
    return true;
}
// An already complete tween is not counted. With auto kill off it stays in the pool after
// completing.
bool TweenManager::OpComplete(Core& t) {
    if (t.complete) return false;
    CompleteCore(t);
    if (!t.killed && t.autoKill) KillCore(t, true);
    return true;
}
bool TweenManager::OpPause(Core& t) {
    if (!t.playing) return false;
    t.playing = false;
    return true;
}
bool TweenManager::OpPlay(Core& t) {
    // A completed tween cannot be resumed this way, and one already playing is not counted as
    // touched.
    if (t.playing || t.complete) return false;
    t.playing = true;
    return true;
}

// Tweens inside a sequence are not found by their own id; the sequence's id is the one that
// counts.
int TweenManager::KillById(TweenKey id, bool complete) {
    return ForEachTop([&](const Core& t) { return t.MatchesId(id); },
                      complete ? &TweenManager::OpKillComplete : &TweenManager::OpKill);
}
int TweenManager::KillTarget(const void* target, bool complete) {
    // Tweens without a target hold null, so a null argument would otherwise match all of them.
    if (!target) return 0;
    return ForEachTop([&](const Core& t) { return t.target == target; },
                      complete ? &TweenManager::OpKillComplete : &TweenManager::OpKill);
}
int TweenManager::KillAll(bool complete) {
    return ForEachTop([](const Core&) { return true; },
                      complete ? &TweenManager::OpKillComplete : &TweenManager::OpKill);
}
int TweenManager::CompleteById(TweenKey id) {
    return ForEachTop([&](const Core& t) { return t.MatchesId(id); }, &TweenManager::OpComplete);
}
int TweenManager::PauseById(TweenKey id) {
    return ForEachTop([&](const Core& t) { return t.MatchesId(id); }, &TweenManager::OpPause);
}
int TweenManager::PlayById(TweenKey id) {
    return ForEachTop([&](const Core& t) { return t.MatchesId(id); }, &TweenManager::OpPlay);
}
int TweenManager::PauseAll() {
    return ForEachTop([](const Core&) { return true; }, &TweenManager::OpPause);
}
int TweenManager::PlayAll() {
    return ForEachTop([](const Core&) { return true; }, &TweenManager::OpPlay);
}

// Reads the slots without disarming, because the flags and id tested here are not kept in the
// lane. A paused tween counts unless `playingOnly` is set.
bool TweenManager::IsTweeningId(TweenKey id, bool playingOnly) const {
    for (uint32_t i : active_) {
        const Core& t = *slots_[i];
        if (t.killed || t.parent >= 0 || !t.MatchesId(id)) continue;
        if (!playingOnly || (t.playing && !t.complete)) return true;
    }
    return false;
}

bool TweenManager::IsTweening(const void* target, bool playingOnly) const {
    if (!target) return false;
    for (uint32_t i : active_) {
        const Core& t = *slots_[i];
        if (t.killed || t.parent >= 0 || t.target != target) continue;
        if (!playingOnly || (t.playing && !t.complete)) return true;
    }
    return false;
}

// The list can still hold killed tweens and new sequence children until Flush runs, so its size
// would be too high.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (uint32_t i : active_) {
        const Core& t = *slots_[i];
        if (!t.killed && t.parent < 0) ++n;
    }
    return n;
}

} // namespace engine
