#pragma once
// Animator data: clips (a name and a length), parameters with defaults, and per layer a small state
// machine: states that play a clip, and transitions that fire on parameter conditions and/or when the
// state reaches an exit time. A RuntimeAnimatorController holds that data; an AnimatorOverrideController
// reuses another controller's machine with some clips replaced.
//
// A clip may move the animated object's parts on its own: each channel swings one child's local
// rotation (or shifts its local position) along an axis as a sine of the clip's time, so a body made of
// a few pieces walks, breathes or sits without authored key frames.

#include "engine/core/Math.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One moving part of a clip. Over the clip's normalised time t the value is
/// offset + amplitude x sin(2 pi (cycles x t + phase)): degrees about `axis` added to the part's rest
/// rotation, or units along `axis` added to its rest position.
struct AnimationChannel {
    enum class Property { Rotation, Position };
    /// The part, as a child path below the animator's object ("Hips/LegL"); empty: the object itself.
    std::string path;
    Property property = Property::Rotation;
    Vector3 axis{1, 0, 0};
    float offset = 0;
    float amplitude = 0;
    float cycles = 1;
    float phase = 0;

    float Sample(float t) const;
};

struct AnimationClip {
    std::string name;
    float length = 1; // seconds
    bool loop = false;
    std::vector<AnimationChannel> channels;
};

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorStateTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    /// Normalised time of the source state from which the transition may fire.
    float exitTime = 1;
    /// Cross-fade length in seconds (0: an instant switch).
    float duration = 0;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    /// Name of the clip the state plays (looked up in the controller, overrides applied); empty: a state
    /// without motion, 1 s long.
    std::string clip;
    float speed = 1;
    /// A float parameter the state's speed is multiplied by (empty: none).
    std::string speedParameter;
    std::vector<AnimatorStateTransition> transitions;
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    std::vector<AnimatorState> states;
    std::string defaultState; // empty: the first state
    /// Transitions that may fire from whatever state plays.
    std::vector<AnimatorStateTransition> anyStateTransitions;
};

class RuntimeAnimatorController {
public:
    RuntimeAnimatorController() = default;
    explicit RuntimeAnimatorController(std::string name) : name_(std::move(name)) {}
    virtual ~RuntimeAnimatorController() = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Building (fluent, for code-made controllers and loaders).
    RuntimeAnimatorController& AddClip(AnimationClip clip);
    RuntimeAnimatorController& AddFloat(std::string name, float defaultValue = 0);
    RuntimeAnimatorController& AddInt(std::string name, int defaultValue = 0);
    RuntimeAnimatorController& AddBool(std::string name, bool defaultValue = false);
    RuntimeAnimatorController& AddTrigger(std::string name);
    /// Adds a state to a layer (layers are made as needed; a clip name that is not yet known is added
    /// as a 1 s clip).
    RuntimeAnimatorController& AddState(std::string name, std::string clip = "", int layer = 0,
                                        float speed = 1);
    RuntimeAnimatorController& AddTransition(std::string_view from, AnimatorStateTransition transition,
                                             int layer = 0);
    RuntimeAnimatorController& AddAnyStateTransition(AnimatorStateTransition transition, int layer = 0);
    RuntimeAnimatorController& SetDefaultState(std::string name, int layer = 0);
    /// Multiplies the state's speed by a float parameter.
    RuntimeAnimatorController& SetStateSpeedParameter(std::string_view state, std::string parameter,
                                                      int layer = 0);

    virtual const std::vector<AnimatorLayer>& Layers() const { return layers_; }
    virtual const std::vector<AnimatorControllerParameter>& Parameters() const { return parameters_; }
    /// Clips as the animator plays them (overrides applied).
    virtual std::vector<AnimationClip> AnimationClips() const { return clips_; }
    /// The clip a state's clip name resolves to; null when unknown.
    virtual const AnimationClip* ResolveClip(std::string_view name) const;

protected:
    const AnimationClip* FindOwnClip(std::string_view name) const;

private:
    AnimatorLayer& Layer(int index);

    std::string name_;
    std::vector<AnimatorLayer> layers_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimationClip> clips_;
};

/// Another controller's states and parameters with some clips swapped by name.
class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    explicit AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> base = nullptr);

    const std::shared_ptr<RuntimeAnimatorController>& Base() const { return base_; }
    void SetBase(std::shared_ptr<RuntimeAnimatorController> base) { base_ = std::move(base); }

    /// Plays `clip` wherever the base plays the clip named `originalName`.
    void SetOverride(const std::string& originalName, AnimationClip clip);
    void ClearOverride(const std::string& originalName);
    /// The override for a clip name, or null.
    const AnimationClip* GetOverride(std::string_view originalName) const;
    int OverridesCount() const { return static_cast<int>(overrides_.size()); }

    const std::vector<AnimatorLayer>& Layers() const override;
    const std::vector<AnimatorControllerParameter>& Parameters() const override;
    std::vector<AnimationClip> AnimationClips() const override;
    const AnimationClip* ResolveClip(std::string_view name) const override;

private:
    std::shared_ptr<RuntimeAnimatorController> base_;
    std::map<std::string, AnimationClip, std::less<>> overrides_;
};

} // namespace engine
