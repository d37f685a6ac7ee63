/*
 * Builds the data an Animator plays, through chained calls that append clips, parameters, states
 * and transitions, and lets an override controller swap clips by name over a shared base. States
 * refer to clips, and transitions to their destinations, by name, resolved when used. An override
 * forwards layers and parameters to its base and changes only clip lookups, so the same state
 * machine runs with other motions.
 */
#include "engine/render/AnimatorController.h"

#include "engine/render/Animator.h"

#include <cmath>

namespace engine {

// A clip of the same name is replaced in place, which also fills in the placeholder AddState may
// have made. Adding a new one can move the storage, so pointers from FindOwnClip should not be
// held across this call.
RuntimeAnimatorController& RuntimeAnimatorController::AddClip(AnimationClip clip) {
    for (auto& c : clips_) {
        if (c.name == clip.name) {
            c = std::move(clip);
            return *this;
        }
    }
    clips_.push_back(std::move(clip));
    return *this;
}

namespace {
AnimatorControllerParameter MakeParameter(std::string name, AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    // The hash is taken before the name is moved away on the next line.
    p.nameHash = Animator::StringToHash(name);
    p.name = std::move(name);
    p.type = type;
    return p;
}
} // namespace

// Names are not checked for duplicates, and lookups by hash find the first. An Animator already
// using this controller has no value for the new parameter until it rebinds.
RuntimeAnimatorController& RuntimeAnimatorController::AddFloat(std::string name, float defaultValue) {
    auto p = MakeParameter(std::move(name), AnimatorControllerParameterType::Float);
    p.defaultFloat = defaultValue;
    parameters_.push_back(std::move(p));
    return *this;
}

RuntimeAnimatorController& RuntimeAnimatorController::AddInt(std::string name, int defaultValue) {
    auto p = MakeParameter(std::move(name), AnimatorControllerParameterType::Int);
    p.defaultInt = defaultValue;
    parameters_.push_back(std::move(p));
    return *this;
}

RuntimeAnimatorController& RuntimeAnimatorController::AddBool(std::string name, bool defaultValue) {
    auto p = MakeParameter(std::move(name), AnimatorControllerParameterType::Bool);
    p.defaultBool = defaultValue;
    parameters_.push_back(std::move(p));
    return *this;
}

RuntimeAnimatorController& RuntimeAnimatorController::AddTrigger(std::string name) {
    parameters_.push_back(MakeParameter(std::move(name), AnimatorControllerParameterType::Trigger));
    return *this;
}

// Asking for a layer creates it along with those before it: index 2 on an empty controller makes
// three, the later two named "Layer 1" and "Layer 2". A negative index means 0. The reference
// holds only until another layer is added.
AnimatorLayer& RuntimeAnimatorController::Layer(int index) {
    if (index < 0) index = 0;
    while (static_cast<int>(layers_.size()) <= index) {
        layers_.emplace_back();
        if (layers_.size() > 1) layers_.back().name = "Layer " + std::to_string(layers_.size() - 1);
    }
    return layers_[index];
}

RuntimeAnimatorController& RuntimeAnimatorController::AddState(std::string name, std::string clip, int layer,
                                                               float speed) {
    // An unknown clip gets a one second, non-looping placeholder without channels, so states and
    // clips can be added in either order.
    if (!clip.empty() && !FindOwnClip(clip)) clips_.push_back({clip, 1.0f, false, {}});
    AnimatorState s;
    s.nameHash = Animator::StringToHash(name);
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.speed = speed;
    Layer(layer).states.push_back(std::move(s));
    return *this;
}

// The state must have been added already, otherwise the transition is dropped. Only the first
// state of that name receives it, since the transition is moved.
RuntimeAnimatorController& RuntimeAnimatorController::AddTransition(std::string_view from,
                                                                    AnimatorStateTransition transition,
                                                                    int layer) {
    for (auto& s : Layer(layer).states) {
        if (s.name == from) {
            s.transitions.push_back(std::move(transition));
            break;
        }
    }
    return *this;
}

RuntimeAnimatorController&
RuntimeAnimatorController::AddAnyStateTransition(AnimatorStateTransition transition, int layer) {
    Layer(layer).anyStateTransitions.push_back(std::move(transition));
    return *this;
}

// Just the name is stored and Rebind looks it up, so this may come before the state is added.
RuntimeAnimatorController& RuntimeAnimatorController::SetDefaultState(std::string name, int layer) {
    Layer(layer).defaultState = std::move(name);
    return *this;
}

RuntimeAnimatorController&
RuntimeAnimatorController::SetStateSpeedParameter(std::string_view state, std::string parameter, int layer) {
    // Each state of that name in the layer gets the parameter, so the string is copied rather than
    // moved.
    for (auto& st : Layer(layer).states)
        if (st.name == state) st.speedParameter = parameter;
    return *this;
}

const AnimationClip* RuntimeAnimatorController::FindOwnClip(std::string_view name) const {
    for (const auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

const AnimationClip* RuntimeAnimatorController::ResolveClip(std::string_view name) const {
    return FindOwnClip(name);
}

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> base)
    : base_(std::move(base)) {
    if (base_) SetName(base_->Name() + " (Override)");
}

void AnimatorOverrideController::SetOverride(const std::string& originalName, AnimationClip clip) {
    overrides_[originalName] = std::move(clip);
}

void AnimatorOverrideController::ClearOverride(const std::string& originalName) {
    overrides_.erase(originalName);
}

const AnimationClip* AnimatorOverrideController::GetOverride(std::string_view originalName) const {
    auto it = overrides_.find(originalName);
    return it == overrides_.end() ? nullptr : &it->second;
}

// Returning the base's own vector, not a copy, matters: SetController compares its address to
// decide whether play positions survive a swap.
const std::vector<AnimatorLayer>& AnimatorOverrideController::Layers() const {
    static const std::vector<AnimatorLayer> none;
    return base_ ? base_->Layers() : none;
}

const std::vector<AnimatorControllerParameter>& AnimatorOverrideController::Parameters() const {
    static const std::vector<AnimatorControllerParameter> none;
    return base_ ? base_->Parameters() : none;
}

std::vector<AnimationClip> AnimatorOverrideController::AnimationClips() const {
    std::vector<AnimationClip> clips = base_ ? base_->AnimationClips() : std::vector<AnimationClip>{};
    // These are copies, so the base keeps its clips. The lookup uses the original name, before the
    // replacement overwrites it.
    for (auto& c : clips)
        if (const AnimationClip* o = GetOverride(c.name)) c = *o;
    return clips;
}

const AnimationClip* AnimatorOverrideController::ResolveClip(std::string_view name) const {
    // States keep naming the base's clip, and the replacement is found under that name whatever it
    // is called itself.
    if (const AnimationClip* o = GetOverride(name)) return o;
    return base_ ? base_->ResolveClip(name) : nullptr;
}

// Phase counts in turns, so 0.25 starts at the peak. With offset 0, amplitude 10, one cycle and
// phase 0, t = 0.25 gives 10 and t = 0.75 gives -10. A whole number of cycles makes t = 0 and t =
// 1 meet without a jump.
float AnimationChannel::Sample(float t) const {
    return offset + amplitude * std::sin(2.0f * Mathf::PI * (cycles * t + phase));
}

} // namespace engine
