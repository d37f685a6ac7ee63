#pragma once
// Owns and steps every tween of one engine: a pool of tween slots (no allocation per tween once the pool
// is warm), stepped on the frame clock and on the physics-step clock.

#include "engine/core/EngineSystem.h"
#include "engine/tween/TweenCore.h"

#include <memory>
#include <vector>

namespace engine {

class Tween;
class Sequence;
template <class> class TweenOps;

class TweenManager : public EngineSystem {
public:
    /// After routines and delayed calls in the frame; before physics in the physics step, so tweened
    /// bodies are in place when the step simulates.
    static constexpr int kOrder = -50;

    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The manager the static Tween calls use: the current engine's (made on first use), or without an
    /// engine the most recent stand-alone one.
    static TweenManager& Current();

    int Order() const override { return kOrder; }
    void OnAdded() override;
    void OnUpdate(float deltaTime) override;
    void OnFixedStep(float fixedDeltaTime) override;

    /// Steps every playing tween on `clock`: `deltaTime` for scaled tweens, `unscaledDeltaTime` for
    /// tweens independent of the time scale.
    void Update(TweenClock clock, float deltaTime, float unscaledDeltaTime);

    Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    Tween To(float* value, float end, float duration);
    Tween To(std::function<int()> getter, std::function<void(int)> setter, int end, float duration);
    Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
             float duration);
    Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
             float duration);
    Tween To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end,
             float duration);
    Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
    Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
             float duration);
    Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
                  float duration);
    Tween ToRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                     Vector3 euler, float duration, RotateMode mode);
    Tween Counter(int from, int to, float duration, std::function<void(int)> onValue);
    Tween Counter(float from, float to, float duration, std::function<void(float)> onValue);
    Tween CounterText(float from, float to, float duration, std::function<void(std::string_view)> setText,
                      int decimals);
    Tween Typing(std::string_view text, float duration, std::function<void(std::string_view)> setText,
                 bool richText);
    Tween Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
               std::span<const Vector3> points, float duration, PathType type, int resolution);
    Tween DelayedCall(float delay, std::function<void()> fn, bool independentOfTimeScale);
    Sequence NewSequence();
    /// A tween of a transform property; `end` holds the property's components (Euler angles for the
    /// Euler rotation properties).
    Tween ToTransform(Transform* transform, tween_detail::TransformProperty property, int axis, Vector4 end,
                      float duration, RotateMode mode = RotateMode::Fast);
    Tween ToTransformRotation(Transform* transform, bool local, Quaternion end, float duration);
    Tween TransformPath(Transform* transform, bool local, std::span<const Vector3> points, float duration,
                        PathType type, int resolution);

    int KillById(TweenKey id, bool complete);
    int KillTarget(const void* target, bool complete);
    int KillAll(bool complete);
    int CompleteById(TweenKey id);
    int PauseById(TweenKey id);
    int PlayById(TweenKey id);
    int PauseAll();
    int PlayAll();
    bool IsTweeningId(TweenKey id, bool playingOnly) const;
    bool IsTweening(const void* target, bool playingOnly) const;

    /// Live tweens and sequences that are not nested in a sequence.
    int ActiveCount() const;
    /// Slots made so far (live and free).
    int PoolSize() const { return static_cast<int>(slots_.size()); }

private:
    using Core = tween_detail::TweenCore;
    // Holds off recycling while callbacks may still run; recycles when the outermost call returns.
    struct Guard {
        explicit Guard(TweenManager& m) : manager(m) { ++manager.depth_; }
        ~Guard() {
            if (--manager.depth_ == 0) manager.Flush();
        }
        TweenManager& manager;
    };

    Core& Allocate(tween_detail::Kind kind);
    Tween HandleOf(const Core& core, uint32_t index) const;
    Core* Resolve(uint32_t index, uint32_t generation);
    static TweenManager* FromSerial(uint32_t serial);

    void Advance(Core& t, double dt);
    // A plain float tween goes onto its lane after a step; anything that reads or changes the tween
    // takes it off again first.
    void Arm(Core& t);
    void Disarm(Core& t);
    void Begin(Core& t);
    void Goto(Core& t, double position, bool silent);
    void GotoSequence(Core& s, double position, bool silent);
    void MoveTimeline(Core& s, double from, double to, bool silent);
    void Render(Core& t);
    void Apply(Core& t, float progress, int loopOffset);
    void CompleteCore(Core& t);
    void KillCore(Core& t, bool runCallbacks);
    void Fire(const std::function<void()>& fn);
    void Flush();

    // Handle operations.
    void AddToSequence(Core& sequence, const Tween& child, float at, bool join);

    template <class Pred> int ForEachTop(Pred pred, bool (TweenManager::*op)(Core&));
    bool OpKill(Core& t);
    bool OpKillComplete(Core& t);
    bool OpComplete(Core& t);
    bool OpPause(Core& t);
    bool OpPlay(Core& t);

    uint32_t serial_ = 0;
    static constexpr size_t kChunk = 64;
    std::vector<std::unique_ptr<Core[]>> chunks_;
    size_t chunkUsed_ = 0;
    std::vector<Core*> slots_;
    std::vector<tween_detail::TweenLane> lanes_; // one per slot
    std::vector<uint32_t> active_;               // top-level tweens in creation order
    std::vector<uint32_t> free_;                 // released slots, oldest first from freeHead_
    size_t freeHead_ = 0;
    std::vector<uint32_t> pending_; // killed slots waiting for the next flush
    std::vector<uint32_t> releasing_;
    int depth_ = 0;
    bool flushing_ = false;
    bool needsCompact_ = false;

    template <class> friend class TweenOps;
    friend class Sequence;
};

} // namespace engine
