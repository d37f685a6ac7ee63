#pragma once
// Animator: plays a RuntimeAnimatorController's state machine. Each frame (scaled time, or unscaled in
// UnscaledTime mode) the current state's normalised time advances by dt x speed x state speed / clip
// length; then the first transition whose conditions hold (any-state ones first) fires, consuming the
// triggers it tested. Play and CrossFade switch at once, so the state info reads the new state right
// after the call.
//
// Parameters: a bool and a trigger share one flag, so a trigger parameter can be set with SetBool and
// a bool one with SetTrigger; unknown names and type clashes log a warning and change nothing.
//
// Clips with channels pose the object's parts after every step: each part named by a channel of any
// clip takes its rest pose (as it was when first posed) plus the channels of the playing clip, and,
// during a cross-fade, the weighted blend of both clips' channels, so one state eases into the next.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/AnimatorController.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorStateInfo {
    int fullPathHash = 0;  // hash of "Layer.State"
    int shortNameHash = 0; // hash of "State"
    float normalizedTime = 0;
    float length = 0; // seconds of one pass at speed 1
    float speed = 1;
    bool loop = false;
    /// True for the state's short name or its "Layer.State" path.
    bool IsName(std::string_view name) const;
    /// The name hash of the state (the same as shortNameHash).
    int NameHash() const { return shortNameHash; }
};

enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

class Animator : public Component {
public:
    /// Stable 32-bit hash of a state or parameter name.
    static int StringToHash(std::string_view name);
    /// "Keep the time" marker for Play: a different state starts at 0, the same one keeps playing.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator() = default;
    Animator(const Animator&) = default;

    const std::shared_ptr<RuntimeAnimatorController>& Controller() const { return controller_; }
    /// Installs a controller (or an override of it) and rebinds; parameters that exist in both the old
    /// and the new controller keep their values when only the clips change (an override of the same base).
    void SetController(std::shared_ptr<RuntimeAnimatorController> controller);

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    bool ApplyRootMotion() const { return applyRootMotion_; }
    void SetApplyRootMotion(bool on) { applyRootMotion_ = on; }

    // Parameters.
    int ParameterCount() const;
    const std::vector<AnimatorControllerParameter>& Parameters() const;
    bool HasParameter(std::string_view name) const { return FindParameter(StringToHash(name)) >= 0; }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
    void SetBool(int id, bool value) { SetBool(id, value, {}); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
    bool GetBool(int id) const { return GetBool(id, {}); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
    void SetFloat(int id, float value) { SetFloat(id, value, {}); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
    float GetFloat(int id) const { return GetFloat(id, {}); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
    void SetInteger(int id, int value) { SetInteger(id, value, {}); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
    int GetInteger(int id) const { return GetInteger(id, {}); }
    void SetTrigger(std::string_view name) { SetTriggerValue(StringToHash(name), true, name); }
    void SetTrigger(int id) { SetTriggerValue(id, true, {}); }
    void ResetTrigger(std::string_view name) { SetTriggerValue(StringToHash(name), false, name); }
    void ResetTrigger(int id) { SetTriggerValue(id, false, {}); }

    // States.
    int LayerCount() const;
    std::string GetLayerName(int layer) const;
    bool HasState(int layer, int stateHash) const;
    /// layer -1: the first layer that has the state. normalizedTime: where to start (kKeepTime: see
    /// above). An unknown state logs a warning and changes nothing.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    void PlayInFixedTime(std::string_view state, int layer = -1, float fixedTime = kKeepTime);
    /// Fades to a state over a duration given as a fraction of the current state's length.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0);
    /// Same with the duration and offset in seconds.
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              float fixedTimeOffset = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The state being faded to; empty info (hash 0) when not in a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    /// Back to every layer's default state at time 0 and every parameter at its default.
    void Rebind();
    /// Advances by dt seconds (the frame does this in Update).
    void Step(float dt);

    void Update() override;
    void RemapReferences(const CloneMap& map) override;

    /// The weight of the state being faded to (0 outside a fade).
    float TransitionWeight(int layer) const;

private:
    struct Part {
        std::string path;
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 euler;  // this step's summed rotation offsets
        Vector3 offset; // this step's summed position offsets
    };
    /// Finds the parts the controller's clips move and keeps their rest pose.
    void BindParts();
    /// Puts every part back at rest and forgets them (before a controller change).
    void ReleaseParts();
    void ApplyPose();
    void AddClipPose(const AnimatorState& state, float normalizedTime, float weight);

    struct Value {
        float f = 0;
        int i = 0;
        bool b = false; // bools and triggers
    };
    struct LayerState {
        int state = -1; // index into the layer's states
        float time = 0; // normalised
        int next = -1;  // state faded to
        float nextTime = 0;
        float fadeElapsed = 0;
        float fadeDuration = 0;
    };

    int FindParameter(int hash) const;
    /// Index of the parameter, or -1 with a warning.
    int Lookup(int hash, std::string_view name, AnimatorControllerParameterType wanted, bool boolLike) const;
    void SetBool(int id, bool value, std::string_view name);
    bool GetBool(int id, std::string_view name) const;
    void SetFloat(int id, float value, std::string_view name);
    float GetFloat(int id, std::string_view name) const;
    void SetInteger(int id, int value, std::string_view name);
    int GetInteger(int id, std::string_view name) const;
    void SetTriggerValue(int id, bool value, std::string_view name);

    const AnimatorLayer* GetLayer(int layer) const;
    /// Layer and state index for a hash; false when absent.
    bool FindState(int hash, int layer, int& outLayer, int& outState) const;
    float StateLength(const AnimatorState& s) const;
    AnimatorStateInfo Info(int layer, int state, float time) const;
    void Switch(int layer, int state, float time, float fadeSeconds);
    bool ConditionsHold(const std::vector<AnimatorCondition>& conditions) const;
    void ConsumeTriggers(const std::vector<AnimatorCondition>& conditions);
    bool TryTransitions(int layer);
    void Advance(int layer, float dt);

    std::shared_ptr<RuntimeAnimatorController> controller_;
    std::vector<Part> parts_;
    bool partsBound_ = false;
    std::vector<Value> values_;
    std::vector<LayerState> layers_;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool applyRootMotion_ = false;
};

} // namespace engine
