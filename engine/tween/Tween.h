#pragma once
// Tweens: a value moved from where it is to an end value over time, with an ease, loops, a delay and
// callbacks. Made through the static functions below (they use the current engine's TweenManager) and
// set up by chaining on the returned handle:
//
//     Tween::To([&] { return bar; }, [&](float v) { bar = v; }, 1.0f, 0.5f)
//         .SetEase(Ease::OutBack, 3.0f).SetLoops(-1, LoopType::Yoyo).SetId("FeverBar");
//
// A handle is a small value. Once its tween has ended (completed or killed) the pool may give the slot
// to another tween, but the handle keeps pointing at the old one: it reads as not active and every call
// on it does nothing.

#include "engine/tween/TweenCore.h"

#include <cmath>
#include <span>
#include <type_traits>
#include <utility>

namespace engine {

class TweenManager;
class Sequence;

/// The calls every tween handle has; each returns the handle itself for chaining.
template <class Self> class TweenOps {
public:
    Self& SetEase(Ease ease);
    /// `overshootOrAmplitude`: overshoot of the Back eases, amplitude of the Elastic eases, number of
    /// flashes.
    Self& SetEase(Ease ease, float overshootOrAmplitude);
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period);
    /// A stored ease number (0..35); other numbers give the default ease.
    Self& SetEase(int easeIndex) { return SetEase(EaseFromIndex(easeIndex)); }
    /// A custom curve from normalised time to progress.
    Self& SetEase(EaseFunction curve);
    /// Number of loops, -1 for ever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    Self& SetDelay(float seconds);
    /// The end value is an offset from the start value.
    Self& SetRelative(bool relative = true);
    /// The clock that moves the tween and whether the time scale applies to it.
    Self& SetUpdate(TweenClock clock, bool independentOfTimeScale = false);
    Self& SetUpdate(bool independentOfTimeScale) { return SetUpdate(Clock(), independentOfTimeScale); }
    Self& SetId(TweenKey id);
    /// The object the tween works on, for the by-target calls; `alive`, when given, tells whether it
    /// still exists: a tween whose target is gone is killed without callbacks.
    Self& SetTarget(const void* target, std::function<bool()> alive = {});
    /// An engine object as target: the tween dies silently with it.
    template <class T>
    requires std::is_base_of_v<Object, T> Self& SetTarget(T* object);
    /// Off: the tween stays (complete) after its end until it is killed.
    Self& SetAutoKill(bool autoKill);

    Self& OnStart(std::function<void()> fn);
    Self& OnUpdate(std::function<void()> fn);
    /// After each loop leg, including the last.
    Self& OnStepComplete(std::function<void()> fn);
    Self& OnComplete(std::function<void()> fn);
    /// When the tween is killed or ends (auto kill).
    Self& OnKill(std::function<void()> fn);

    Self& Play();
    Self& Pause();
    Self& TogglePause();
    /// Ends the tween; with `complete` it first jumps to its end (running the completion callbacks).
    void Kill(bool complete = false);
    /// Jumps to the end (of the current loop for endless loops) and completes.
    void Complete();

    /// The handle still points at a live tween.
    bool IsActive() const;
    bool IsPlaying() const;
    /// Stays true after a completed tween has been recycled.
    bool IsComplete() const;
    bool IsDelayComplete() const;
    float Elapsed() const;
    float Duration(bool includeLoops = false) const;
    int CompletedLoops() const;
    int Loops() const;
    TweenClock Clock() const;

    explicit operator bool() const { return IsActive(); }

protected:
    tween_detail::TweenCore* Core() const;
    Self& self() { return static_cast<Self&>(*this); }

    uint32_t manager_ = 0; // serial of the owning manager
    uint32_t index_ = 0;
    uint32_t generation_ = 0;

    template <class> friend class TweenOps;
    friend class TweenManager;
    friend class Sequence;
};

class Tween : public TweenOps<Tween> {
public:
    Tween() = default;

    /// Tweens the value behind `getter`/`setter` to `end`. The value type follows `end`: float, int,
    /// Vector2, Vector3, Vector4, Color or Quaternion (the shortest way).
    template <class T, class Getter, class Setter>
    static Tween To(Getter&& getter, Setter&& setter, T end, float duration);
    /// Tweens the float at `value` to `end`, written in place each step. The float must outlive the tween
    /// (give it an owner object with SetTarget to have it die with that object).
    static Tween To(float* value, float end, float duration);
    /// Tweens only the alpha of a colour.
    static Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
                         float duration);
    /// Euler rotation of a quaternion value behind a getter and setter, in one of the rotate modes.
    static Tween ToRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                            Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
    /// Counts from `from` to `to`, calling `onValue` on each step.
    static Tween Counter(int from, int to, float duration, std::function<void(int)> onValue);
    static Tween Counter(float from, float to, float duration, std::function<void(float)> onValue);
    /// Counts into a text: plain digits, no thousands separators; floats with `decimals` places.
    static Tween CounterText(int from, int to, float duration, std::function<void(std::string_view)> setText);
    static Tween CounterText(float from, float to, float duration,
                             std::function<void(std::string_view)> setText, int decimals);
    /// Types `text` from empty, rich-text tags kept whole and not counted.
    static Tween Typing(std::string_view text, float duration, std::function<void(std::string_view)> setText,
                        bool richText = true);
    /// Moves along a path through `points`, starting where the value is now.
    static Tween Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                      std::span<const Vector3> points, float duration, PathType type = PathType::Linear,
                      int resolution = 10);
    /// Calls `fn` once after `delay` seconds.
    static Tween DelayedCall(float delay, std::function<void()> fn, bool independentOfTimeScale = false);
    static Sequence NewSequence();

    // Calls on every tween with an id or target (top-level tweens and sequences). Each returns how many
    // tweens it touched.
    static int KillById(TweenKey id, bool complete = false);
    static int KillTarget(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int CompleteById(TweenKey id);
    static int PauseById(TweenKey id);
    static int PlayById(TweenKey id);
    static int PauseAll();
    static int PlayAll();
    /// A live tween with this id exists (and, with `playingOnly`, is playing).
    static bool IsTweeningId(TweenKey id, bool playingOnly = false);
    /// A tween with this id is playing.
    static bool IsPlayingId(TweenKey id) { return IsTweeningId(id, true); }
    /// The target has a live tween (and, with `playingOnly`, a playing one).
    static bool IsTweening(const void* target, bool playingOnly = false);

private:
    static TweenManager& Manager();
};

/// A timeline of tweens, intervals and callbacks, played as one tween. Add to it before it starts;
/// nested tweens then belong to it (their own ids and clocks no longer matter).
class Sequence : public TweenOps<Sequence> {
public:
    Sequence() = default;

    /// After everything added so far.
    Sequence& Append(const Tween& tween);
    /// At the same time as the last appended or joined item.
    Sequence& Join(const Tween& tween);
    /// At `time` seconds from the sequence's start.
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    /// Shifts everything added so far later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float time, std::function<void()> fn);

    operator Tween() const {
        Tween t;
        t.manager_ = manager_;
        t.index_ = index_;
        t.generation_ = generation_;
        return t;
    }
};

template <class Self> template <class T>
requires std::is_base_of_v<Object, T> Self& TweenOps<Self>::SetTarget(T* object) {
    if (auto* c = Core()) {
        c->target = object;
        c->targetObject = object;
        c->hasTargetObject = object != nullptr;
        c->targetAlive = nullptr;
        c->checkTarget = c->hasTargetObject;
    }
    return self();
}

namespace tween_detail {
template <class T> struct ValueType { using type = T; };
template <> struct ValueType<double> { using type = float; };
} // namespace tween_detail

} // namespace engine

#include "engine/tween/TweenManager.h"

namespace engine {

template <class T, class Getter, class Setter>
Tween Tween::To(Getter&& getter, Setter&& setter, T end, float duration) {
    using V = typename tween_detail::ValueType<std::decay_t<T>>::type;
    return Manager().To(std::function<V()>(std::forward<Getter>(getter)),
                        std::function<void(V)>(std::forward<Setter>(setter)), static_cast<V>(end), duration);
}

} // namespace engine
