/*
 * Implements the tween handles: the operations Tween and Sequence share, the static entry points,
 * and the building of sequences. A handle stores a manager serial, a slot index and a generation
 * instead of a pointer, and its operations resolve these to a TweenCore when called, so on a tween
 * that is gone the setters do nothing and the queries return neutral values. Setters write into
 * the core and return the handle for chaining, while the static functions forward to the manager
 * that is current at the time. Sequences keep their items sorted by start time and are meant to be
 * filled before they start.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <limits>

namespace engine {

using Core = tween_detail::TweenCore;

// Looks up the manager by serial first, so a handle that outlives its manager gets null and not a
// dangling pointer. The generation tells this tween from others that have used the same slot.
// Callers must test the result for null.
template <class Self> Core* TweenOps<Self>::Core() const {
    TweenManager* m = TweenManager::FromSerial(manager_);
    return m ? m->Resolve(index_, generation_) : nullptr;
}

template <class Self> Self& TweenOps<Self>::SetEase(Ease ease) {
    if (auto* c = Core()) {
        // Unset is replaced here, so the core stores OutQuad, the default ease, in its place.
        c->ease = ease == Ease::Unset ? DefaultEase : ease;
        // Choosing a standard ease has to switch off a custom function set earlier.
        c->customEase = nullptr;
        c->hasCustomEase = false;
        // The stored curve belongs to the previous ease. Keeping it could pair the new ease with
        // the wrong curve, and ease_curves::Evaluate requires the two to match.
        c->curve = nullptr;
    }
    return self();
}

template <class Self> Self& TweenOps<Self>::SetEase(Ease ease, float overshootOrAmplitude) {
    // Only the overshoot changes; a period set by an earlier call stays in force.
    if (auto* c = Core()) c->overshoot = overshootOrAmplitude;
    return SetEase(ease);
}

template <class Self> Self& TweenOps<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (auto* c = Core()) {
        c->overshoot = overshootOrAmplitude;
        c->period = period;
        c->curve = nullptr;
    }
    return SetEase(ease);
}

template <class Self> Self& TweenOps<Self>::SetEase(EaseFunction curve) {
    if (auto* c = Core()) {
        // Must be read before the move on the next line, which leaves `curve` in an unspecified
        // state. An empty function turns the custom ease off, while `ease` keeps its value.
        c->hasCustomEase = static_cast<bool>(curve);
        c->customEase = std::move(curve);
    }
    return self();
}

template <class Self> Self& TweenOps<Self>::SetLoops(int loops, LoopType type) {
    if (auto* c = Core()) {
        // Once the tween has started, the call leaves the loop settings untouched and only logs a
        // warning; the chain goes on.
        if (c->started) {
            Log::Warning("Tween: loops are set before a tween starts");
            return self();
        }
        // Normalises the count to -1 or at least 1: -5 becomes -1 (endless), 0 becomes 1, and 3
        // stays 3. Duration relies on negative meaning endless.
        c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        c->loopType = type;
    }
    return self();
}

template <class Self> Self& TweenOps<Self>::SetDelay(float seconds) {
    // Written as a test for greater than zero, so NaN ends up as 0 just like a negative delay.
    if (auto* c = Core()) c->delay = seconds > 0.0f ? seconds : 0.0f;
    return self();
}

template <class Self> Self& TweenOps<Self>::SetRelative(bool relative) {
    if (auto* c = Core()) c->relative = relative;
    return self();
}

template <class Self> Self& TweenOps<Self>::SetUpdate(TweenClock clock, bool independentOfTimeScale) {
    if (auto* c = Core()) {
        c->clock = clock;
        c->unscaled = independentOfTimeScale;
    }
    return self();
}

template <class Self> Self& TweenOps<Self>::SetId(TweenKey id) {
    if (auto* c = Core()) {
        c->hasId = true;
        // This flag says which of the two id fields is valid. The other one keeps its old content
        // and must not be read.
        c->idIsText = id.isText;
        if (id.isText)
            c->idText.assign(id.text);
        else
            c->idNumber = id.number;
    }
    return self();
}

template <class Self> Self& TweenOps<Self>::SetTarget(const void* target, std::function<bool()> alive) {
    if (auto* c = Core()) {
        // Replaces the whole target, including any engine object set before, so that the old
        // object's lifetime no longer matters to this tween.
        c->target = target;
        c->targetObject = nullptr;
        c->hasTargetObject = false;
        c->targetAlive = std::move(alive);
        // Tests the stored function, because `alive` has already been moved from. Without a
        // function there is no liveness check, and the pointer is merely a key to find the tween
        // by.
        c->checkTarget = static_cast<bool>(c->targetAlive);
    }
    return self();
}

template <class Self> Self& TweenOps<Self>::SetAutoKill(bool autoKill) {
    if (auto* c = Core()) c->autoKill = autoKill;
    return self();
}

template <class Self> Self& TweenOps<Self>::OnStart(std::function<void()> fn) {
    if (auto* c = Core()) c->onStart = std::move(fn);
    return self();
}
template <class Self> Self& TweenOps<Self>::OnUpdate(std::function<void()> fn) {
    if (auto* c = Core()) c->onUpdate = std::move(fn);
    return self();
}
template <class Self> Self& TweenOps<Self>::OnStepComplete(std::function<void()> fn) {
    if (auto* c = Core()) c->onStepComplete = std::move(fn);
    return self();
}
template <class Self> Self& TweenOps<Self>::OnComplete(std::function<void()> fn) {
    if (auto* c = Core()) c->onComplete = std::move(fn);
    return self();
}
template <class Self> Self& TweenOps<Self>::OnKill(std::function<void()> fn) {
    if (auto* c = Core()) c->onKill = std::move(fn);
    return self();
}

template <class Self> Self& TweenOps<Self>::Play() {
    // A completed tween is left alone, so Play resumes a paused tween but does not restart a
    // finished one.
    if (auto* c = Core(); c && !c->complete) c->playing = true;
    return self();
}

template <class Self> Self& TweenOps<Self>::Pause() {
    if (auto* c = Core()) c->playing = false;
    return self();
}

template <class Self> Self& TweenOps<Self>::TogglePause() {
    if (auto* c = Core()) return c->playing ? Pause() : Play();
    return self();
}

template <class Self> void TweenOps<Self>::Kill(bool complete) {
    auto* c = Core();
    if (!c) return;
    // A parent index of 0 or more means the tween belongs to a sequence, which decides when it
    // ends; killing it alone is refused with a warning.
    if (c->parent >= 0) {
        Log::Warning("Tween: a tween inside a sequence ends with its sequence");
        return;
    }
    // The dereference needs no null check: Core() returned a core, which it can do only if this
    // serial gave a manager.
    TweenManager& m = *TweenManager::FromSerial(manager_);
    TweenManager::Guard guard(m);
    // Completion has to come before the kill, since it works on the core that the kill then ends.
    if (complete) m.CompleteCore(*c);
    m.KillCore(*c, true);
}

template <class Self> void TweenOps<Self>::Complete() {
    auto* c = Core();
    if (!c) return;
    if (c->parent >= 0) {
        Log::Warning("Tween: a tween inside a sequence ends with its sequence");
        return;
    }
    TweenManager& m = *TweenManager::FromSerial(manager_);
    TweenManager::Guard guard(m);
    // Unlike Kill(true), this does not kill the tween itself but leaves the rest to OpComplete.
    m.OpComplete(*c);
}

template <class Self> bool TweenOps<Self>::IsActive() const {
    return Core() != nullptr;
}

template <class Self> bool TweenOps<Self>::IsPlaying() const {
    auto* c = Core();
    return c && c->playing && !c->complete;
}

template <class Self> bool TweenOps<Self>::IsComplete() const {
    // While the tween still exists its own flag answers; the slot's history below is only for
    // tweens that are gone.
    if (auto* c = Core()) return c->complete;
    TweenManager* m = TweenManager::FromSerial(manager_);
    if (!m || index_ >= m->slots_.size() || generation_ == 0) return false;
    const auto& slot = *m->slots_[index_];
    // The history has one bit for each of 64 generations. Generation 70 uses bit 6: with the slot
    // at 75 the distance is 5 and the bit can be read, but at 134 the distance is 64 and bit 6
    // stands for the newer generation, so the answer is false.
    if (slot.generation - generation_ >= 64) return false; // too long ago to remember
    return (slot.completedHistory >> (generation_ % 64)) & 1u;
}

template <class Self> bool TweenOps<Self>::IsDelayComplete() const {
    auto* c = Core();
    // Without a delay this is true from the outset, as 0 >= 0; for a tween that is gone it is
    // false.
    return c && c->delayElapsed >= c->delay;
}

template <class Self> float TweenOps<Self>::Elapsed() const {
    auto* c = Core();
    return c ? static_cast<float>(c->position) : 0.0f;
}

template <class Self> float TweenOps<Self>::Duration(bool includeLoops) const {
    auto* c = Core();
    if (!c) return 0.0f;
    // One pass only. With loops included, 0.5 seconds and 4 loops give 2, and an endless tween
    // gives infinity. The delay is in neither figure.
    if (!includeLoops) return c->duration;
    if (c->loops < 0) return std::numeric_limits<float>::infinity();
    return c->duration * static_cast<float>(c->loops);
}

template <class Self> int TweenOps<Self>::CompletedLoops() const {
    auto* c = Core();
    return c ? c->completedLoops : 0;
}

template <class Self> int TweenOps<Self>::Loops() const {
    auto* c = Core();
    return c ? c->loops : 0;
}

template <class Self> TweenClock TweenOps<Self>::Clock() const {
    auto* c = Core();
    return c ? c->clock : TweenClock::Frame;
}

// The template bodies live in this source file, so other files can link only against the
// instantiations made here. A further handle type would need its own line.
template class TweenOps<Tween>;
template class TweenOps<Sequence>;

// ---------------------------------------------------------------------------------------------------

TweenManager& Tween::Manager() {
    return TweenManager::Current();
}

Tween Tween::To(float* value, float end, float duration) {
    return Manager().To(value, end, duration);
}
Tween Tween::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
                     float duration) {
    return Manager().ToAlpha(std::move(getter), std::move(setter), alpha, duration);
}
Tween Tween::ToRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                        Vector3 euler, float duration, RotateMode mode) {
    return Manager().ToRotation(std::move(getter), std::move(setter), euler, duration, mode);
}
Tween Tween::Counter(int from, int to, float duration, std::function<void(int)> onValue) {
    return Manager().Counter(from, to, duration, std::move(onValue));
}
Tween Tween::Counter(float from, float to, float duration, std::function<void(float)> onValue) {
    return Manager().Counter(from, to, duration, std::move(onValue));
}
Tween Tween::CounterText(int from, int to, float duration, std::function<void(std::string_view)> setText) {
    // The -1 sets whole numbers apart: the float overload below raises negative decimals to 0, so
    // it never sends this value.
    return Manager().CounterText(static_cast<float>(from), static_cast<float>(to), duration,
                                 std::move(setText), -1);
}
Tween Tween::CounterText(float from, float to, float duration, std::function<void(std::string_view)> setText,
                         int decimals) {
    return Manager().CounterText(from, to, duration, std::move(setText), decimals < 0 ? 0 : decimals);
}
Tween Tween::Typing(std::string_view text, float duration, std::function<void(std::string_view)> setText,
                    bool richText) {
    return Manager().Typing(text, duration, std::move(setText), richText);
}
Tween Tween::Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                  std::span<const Vector3> points, float duration, PathType type, int resolution) {
    return Manager().Path(std::move(getter), std::move(setter), points, duration, type, resolution);
}
Tween Tween::DelayedCall(float delay, std::function<void()> fn, bool independentOfTimeScale) {
    return Manager().DelayedCall(delay, std::move(fn), independentOfTimeScale);
}
Sequence Tween::NewSequence() {
    return Manager().NewSequence();
}

int Tween::KillById(TweenKey id, bool complete) {
    return Manager().KillById(id, complete);
}
int Tween::KillTarget(const void* target, bool complete) {
    return Manager().KillTarget(target, complete);
}
int Tween::KillAll(bool complete) {
    return Manager().KillAll(complete);
}
int Tween::CompleteById(TweenKey id) {
    return Manager().CompleteById(id);
}
int Tween::PauseById(TweenKey id) {
    return Manager().PauseById(id);
}
int Tween::PlayById(TweenKey id) {
    return Manager().PlayById(id);
}
int Tween::PauseAll() {
    return Manager().PauseAll();
}
int Tween::PlayAll() {
    return Manager().PlayAll();
}
bool Tween::IsTweeningId(TweenKey id, bool playingOnly) {
    return Manager().IsTweeningId(id, playingOnly);
}
bool Tween::IsTweening(const void* target, bool playingOnly) {
    return Manager().IsTweening(target, playingOnly);
}

// ---------------------------------------------------------------------------------------------------

Sequence& Sequence::Append(const Tween& tween) {
    // The current duration is the start time, so the tween begins where the sequence ends so far.
    // FromSerial cannot give null here, because Core() has just found the same manager.
    if (auto* c = Core()) TweenManager::FromSerial(manager_)->AddToSequence(*c, tween, c->duration, false);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // The final `true` is all that tells a join from Insert at time 0, which passes the same 0.0f.
    if (auto* c = Core()) TweenManager::FromSerial(manager_)->AddToSequence(*c, tween, 0.0f, true);
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    if (auto* c = Core())
        TweenManager::FromSerial(manager_)->AddToSequence(*c, tween, time > 0.0f ? time : 0.0f, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto* c = Core();
    // A gap is no item of its own, only extra length: after 1 second of content, an interval of
    // 0.5 makes the next Append start at 1.5. Calls after the start are ignored without a warning.
    if (c && !c->started && seconds > 0.0f) c->duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto* c = Core();
    if (!c || c->started || seconds <= 0.0f) return *this;
    // Moving all items by the same amount keeps them sorted. With 0.5, starts of 0 and 1 become
    // 0.5 and 1.5, and a duration of 2 becomes 2.5.
    for (auto& item : c->items)
        item.start += seconds;
    // Has to move along with the items, or it would no longer match the start of the tween
    // appended last.
    c->lastAppendStart += seconds;
    c->duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // On a handle whose sequence is gone Duration() gives 0, and InsertCallback then returns
    // without adding anything.
    return InsertCallback(Duration(), std::move(fn));
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
    auto* c = Core();
    // An empty function is dropped here, so a callback item added by this method can be called
    // without a further test.
    if (!c || !fn) return *this;
    if (c->started) {
        Log::Warning("Tween: cannot add to a sequence that has started");
        return *this;
    }
    if (time < 0.0f) time = 0.0f;
    tween_detail::SequenceItem item;
    item.start = time;
    item.callback = std::move(fn);
    // Finds the first item that starts later than `time`, so callbacks at equal times keep the
    // order they were added in: with starts 0, 1, 1, 2 and a time of 1, the new item goes in at
    // index 3. The search depends on the items being sorted.
    auto pos = std::upper_bound(c->items.begin(), c->items.end(), time,
                                [](float v, const tween_detail::SequenceItem& it) { return v < it.start; });
    c->items.insert(pos, std::move(item));
    // A callback past the end stretches the sequence to reach it: one at 3 in a 2-second sequence
    // makes the duration 3.
    if (time > c->duration) c->duration = time;
    return *this;
}

} // namespace engine
