#pragma once
// The pooled state of one tween, sequence or delayed call. Owned by TweenManager; game code holds Tween
// handles, never these.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenPath.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Transform;

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

/// Which clock moves a tween: the frame loop or the physics step.
enum class TweenClock { Frame = 0, PhysicsStep = 1 };

/// How a rotation tween reaches its Euler target.
enum class RotateMode {
    Fast = 0,          // shortest way to the target orientation
    FastBeyond360 = 1, // each Euler component runs to its target value, whole turns included
    WorldAxisAdd = 2,  // adds the amount about the world axes to the current rotation
    LocalAxisAdd = 3,  // adds the amount about the object's own axes to the current rotation
};

/// An id to look tweens up by: a string, or an integer (object hash codes are integers).
struct TweenKey {
    TweenKey(int number) : isText(false), number(number) {}
    TweenKey(const char* text) : isText(true), text(text ? text : "") {}
    TweenKey(std::string_view text) : isText(true), text(text) {}
    TweenKey(const std::string& text) : isText(true), text(text) {}

    bool isText;
    std::string_view text;
    int64_t number = 0;
};

namespace tween_detail {

template <class T> struct Access {
    std::function<T()> get;
    std::function<void(T)> set;
};

/// A float written in place, no getter or setter call.
struct FloatPointer {
    float* value = nullptr;
};

struct TextAccess {
    std::function<void(std::string_view)> set;
    int decimals = 0; // for counters written as text
};

enum class TransformProperty : uint8_t {
    Position,
    LocalPosition,
    PositionAxis,      // one component of the world position
    LocalPositionAxis, // one component of the local position
    RotationEuler,     // world Euler angles
    LocalRotationEuler,
    Rotation, // world rotation as a quaternion (also for the shortest-way and additive Euler modes)
    LocalRotation,
    LocalScale,
    LocalScaleAxis,
};

struct TransformAccess {
    Transform* transform = nullptr;
    TransformProperty property = TransformProperty::Position;
    int axis = 0;
};

using Accessor =
    std::variant<std::monostate, Access<float>, FloatPointer, Access<int>, Access<Vector2>, Access<Vector3>,
                 Access<Vector4>, Access<Color>, Access<Quaternion>, TextAccess, TransformAccess>;

enum class Kind : uint8_t { Tweener, Sequence };

enum class Model : uint8_t {
    None,          // delayed calls and intervals: time only
    Numeric,       // up to four floats, start + change * progress
    Rotation,      // quaternion, shortest way
    AdditiveEuler, // adds an Euler amount to the current rotation, step by step
    Path,          // along a TweenPath
    Typing,        // reveals a text
};

/// What the frame loop needs to step a plain float tween (one loop, no delay left, no per-step callback,
/// a standard ease) without touching the rest of its slot. One per slot, walked in the order of the
/// active list. While `armed`, the lane's clock is the tween's clock: anything else that looks at the
/// tween first hands the clock back to the slot (TweenManager::Disarm).
struct TweenLane {
    double position = 0.0;
    double loopTime = 0.0;
    double duration = 0.0;
    float inverseDuration = 0.0f;
    float start = 0.0f;
    float change = 0.0f;
    float overshoot = 0.0f;
    float curvePeriod = 0.0f;
    Ease ease = DefaultEase;
    TweenClock clock = TweenClock::Frame;
    bool armed = false;
    bool unscaled = false;
    EaseCurve curve = nullptr;
    float* value = nullptr;                          // written in place when set,
    const std::function<void(float)>* set = nullptr; // else through the setter
    const detail::Liveness* life = nullptr;          // the target object's, when it has one
};

struct SequenceItem {
    float start = 0.0f;
    uint32_t child = 0;             // slot of the nested tween, when not a callback
    std::function<void()> callback; // set for callback items
};

struct TweenCore {
    // Read on every step: kept together at the front.
    bool inUse = false;
    bool killed = false;
    bool playing = true;
    bool started = false;
    bool complete = false;
    bool autoKill = true;
    bool unscaled = false;
    bool checkTarget = false; // a target object or liveness check is set
    bool hasCustomEase = false;
    Kind kind = Kind::Tweener;
    Model model = Model::None;
    TweenClock clock = TweenClock::Frame;
    LoopType loopType = LoopType::Restart;
    Ease ease = DefaultEase;
    int32_t parent = -1; // slot of the owning sequence
    int loops = 1;
    int completedLoops = 0;
    float delay = 0.0f;
    float duration = 0.0f;
    float overshoot = DefaultOvershoot;
    float period = DefaultPeriod;
    double delayElapsed = 0.0;
    double position = 0.0; // time since the delay ended, over all loops
    double loopTime = 0.0; // time within the current loop
    int loopIndex = 0;
    EaseCurve curve = nullptr; // resolved from ease on the first step after a change
    float inverseDuration = 0.0f;
    float curvePeriod = 0.0f;
    Vector4 start, change;
    Accessor access;
    std::function<void()> onUpdate;

    // Identity and lifetime.
    uint32_t slot = 0; // own index in the pool
    uint32_t generation = 1;
    uint64_t completedHistory = 0; // bit (generation % 64) set when that generation ended complete

    EaseFunction customEase;

    // Values.
    RotateMode rotateMode = RotateMode::Fast;
    bool relative = false;
    bool explicitStart = false;
    bool alphaOnly = false;
    bool eulerValue = false; // a quaternion value tweened through its Euler angles
    bool richText = true;
    int dims = 1;
    Vector4 end;
    Quaternion startRotation, endRotation, stepRotation;
    Vector3 lastAdded;
    std::vector<Vector3> pathPoints; // as given; the built path starts at the current position
    TweenPath path;
    PathType pathType = PathType::Linear;
    int pathResolution = 10;
    std::string text;    // typing: the final text
    std::string scratch; // typing and counters: the text last written
    int textLength = 0;
    int lastShown = -1;

    // Lookup.
    const void* target = nullptr;
    Ref<Object> targetObject; // engine objects: the tween dies with them
    bool hasTargetObject = false;
    std::function<bool()> targetAlive; // other targets: empty means no check
    bool hasId = false;
    bool idIsText = false;
    std::string idText;
    int64_t idNumber = 0;

    // The other callbacks.
    std::function<void()> onStart, onStepComplete, onComplete, onKill;

    // Sequences.
    std::vector<SequenceItem> items;
    float lastAppendStart = 0.0f;
    int currentLoop = 0;
    double timelinePosition = -1.0; // -1: before the start of the current loop

    bool MatchesId(const TweenKey& key) const {
        if (!hasId || key.isText != idIsText) return false;
        return idIsText ? std::string_view(idText) == key.text : idNumber == key.number;
    }
    bool TargetDead() const {
        return checkTarget && ((hasTargetObject && !targetObject) || (targetAlive && !targetAlive()));
    }
};

} // namespace tween_detail
} // namespace engine
