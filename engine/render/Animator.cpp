/*
 * Runs a layered state machine over a controller and turns the playing clips into transform
 * offsets. The controller holds states, transitions and parameter definitions; values_ and layers_
 * hold this object's own parameter values and play positions, filled by Rebind in the controller's
 * order. A step advances each layer, lets it fire at most one transition, then adds the clips of
 * all layers to the parts' rest poses. Transitions, Play and the cross-fades all change state
 * through Switch. Rest poses are recorded at the first step under a controller and put back before
 * SetController replaces it.
 */
#include "engine/render/Animator.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <string>

namespace engine {

using ParamType = AnimatorControllerParameterType;

namespace {
// FNV-1a, 32 bits, fed piece by piece so a joined name hashes without being built.
constexpr uint32_t kFnvStart = 2166136261u;
// Feeding "Base", "." and "Idle" in turn gives the same hash as feeding "Base.Idle" once, and Info
// relies on this to agree with FindState. The unsigned char cast stops bytes of 0x80 and above
// from sign-extending where char is signed.
uint32_t FnvFeed(uint32_t h, std::string_view piece) {
    for (char c : piece) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}
} // namespace

// Hashes from 2^31 up come out negative, so a negative id is as valid as a positive one and must
// not be read as "not found".
int Animator::StringToHash(std::string_view name) {
    return static_cast<int>(FnvFeed(kFnvStart, name));
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    int h = Animator::StringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

void Animator::SetController(std::shared_ptr<RuntimeAnimatorController> controller) {
    // Keep parameter values by name across the swap (an override controller over the same base keeps
    // everything the game had set).
    std::vector<std::pair<int, Value>> kept;
    // Both sizes bound the loop because a controller can gain parameters after the last Rebind,
    // and those have no entry in values_.
    for (size_t i = 0; i < values_.size() && i < Parameters().size(); ++i)
        kept.emplace_back(Parameters()[i].nameHash, values_[i]);
    // An override controller returns its base's layer vector by reference, so equal addresses mean
    // the state indices in layers_ still fit. This has to be tested before controller_ is
    // overwritten.
    bool sameMachine = controller_ && controller && &controller_->Layers() == &controller->Layers();
    std::vector<LayerState> oldLayers = layers_;

    // Parts go back to rest first, so that the next BindParts records the rest pose and not one
    // left over from an animation.
    ReleaseParts();
    controller_ = std::move(controller);
    Rebind();
    // Rebind has just filled in defaults, so a parameter new to this controller keeps its default
    // and one it lacks is dropped. A trigger still waiting to be consumed survives the swap.
    for (auto& [hash, value] : kept) {
        int i = FindParameter(hash);
        if (i >= 0) values_[i] = value;
    }
    // Play positions and running fades carry on: a state at normalised time 0.4 stays at 0.4 even
    // if its new clip has another length.
    if (sameMachine) layers_ = oldLayers;
}

const std::vector<AnimatorControllerParameter>& Animator::Parameters() const {
    static const std::vector<AnimatorControllerParameter> none;
    return controller_ ? controller_->Parameters() : none;
}

int Animator::ParameterCount() const {
    return static_cast<int>(Parameters().size());
}

// The first match wins if two parameters share a hash. The result also indexes values_, once
// checked against its size.
int Animator::FindParameter(int hash) const {
    const auto& params = Parameters();
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].nameHash == hash) return static_cast<int>(i);
    return -1;
}

// With boolLike set, wanted is ignored and either flag type passes. The name serves only the
// warning; callers that have just an id pass an empty one and the id is printed instead.
int Animator::Lookup(int hash, std::string_view name, ParamType wanted, bool boolLike) const {
    int i = FindParameter(hash);
    std::string label = name.empty() ? std::to_string(hash) : std::string(name);
    if (i < 0 || i >= static_cast<int>(values_.size())) {
        Log::Warningf("Animator '{}': parameter '{}' does not exist.", Name(), label);
        return -1;
    }
    ParamType t = Parameters()[i].type;
    bool ok = boolLike ? (t == ParamType::Bool || t == ParamType::Trigger) : t == wanted;
    if (!ok) {
        Log::Warningf("Animator '{}': parameter '{}' has another type.", Name(), label);
        return -1;
    }
    return i;
}

void Animator::SetBool(int id, bool value, std::string_view name) {
    int i = Lookup(id, name, ParamType::Bool, true);
    if (i >= 0) values_[i].b = value;
}

bool Animator::GetBool(int id, std::string_view name) const {
    int i = Lookup(id, name, ParamType::Bool, true);
    return i >= 0 && values_[i].b;
}

// The flag stays set until a transition consumes it or it is reset, so setting a trigger twice
// before a step counts once.
void Animator::SetTriggerValue(int id, bool value, std::string_view name) {
    int i = Lookup(id, name, ParamType::Trigger, true);
    if (i >= 0) values_[i].b = value;
}

void Animator::SetFloat(int id, float value, std::string_view name) {
    int i = Lookup(id, name, ParamType::Float, false);
    if (i >= 0) values_[i].f = value;
}

float Animator::GetFloat(int id, std::string_view name) const {
    int i = Lookup(id, name, ParamType::Float, false);
    return i >= 0 ? values_[i].f : 0.0f;
}

void Animator::SetInteger(int id, int value, std::string_view name) {
    int i = Lookup(id, name, ParamType::Int, false);
    if (i >= 0) values_[i].i = value;
}

int Animator::GetInteger(int id, std::string_view name) const {
    int i = Lookup(id, name, ParamType::Int, false);
    return i >= 0 ? values_[i].i : 0;
}

// The bound is the controller's layer count, not the size of layers_. A layer added after the last
// Rebind is found here but has no LayerState, which is why Play and the cross-fades check layers_
// as well.
const AnimatorLayer* Animator::GetLayer(int layer) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->Layers().size())) return nullptr;
    return &controller_->Layers()[layer];
}

int Animator::LayerCount() const {
    return controller_ ? static_cast<int>(controller_->Layers().size()) : 0;
}

std::string Animator::GetLayerName(int layer) const {
    const AnimatorLayer* l = GetLayer(layer);
    return l ? l->name : std::string();
}

// A negative layer searches them all in order and the first match wins; an out-of-range one finds
// nothing. For state "Idle" in layer "Base", the hashes of both "Idle" and "Base.Idle" match. The
// outputs are untouched on failure.
bool Animator::FindState(int hash, int layer, int& outLayer, int& outState) const {
    int first = layer < 0 ? 0 : layer;
    int last = layer < 0 ? LayerCount() - 1 : layer;
    for (int l = first; l <= last; ++l) {
        const AnimatorLayer* al = GetLayer(l);
        if (!al) continue;
        for (size_t s = 0; s < al->states.size(); ++s) {
            const AnimatorState& st = al->states[s];
            if (st.nameHash == hash || StringToHash(al->name + "." + st.name) == hash) {
                outLayer = l;
                outState = static_cast<int>(s);
                return true;
            }
        }
    }
    return false;
}

bool Animator::HasState(int layer, int stateHash) const {
    int l = 0, s = 0;
    return FindState(stateHash, layer, l, s);
}

// The result is always above 0, because callers divide by it: a state with no clip, or a clip
// without a positive length, counts as one second long.
float Animator::StateLength(const AnimatorState& s) const {
    if (s.clip.empty() || !controller_) return 1.0f;
    const AnimationClip* clip = controller_->ResolveClip(s.clip);
    return clip && clip->length > 0 ? clip->length : 1.0f;
}

// An invalid layer or state gives the default info with both hashes 0. A layer that was found
// implies controller_ is set, so it is used unchecked further down.
AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    AnimatorStateInfo info;
    const AnimatorLayer* l = GetLayer(layer);
    if (!l || state < 0 || state >= static_cast<int>(l->states.size())) return info;
    const AnimatorState& s = l->states[state];
    info.shortNameHash = s.nameHash;
    // The hash of "Layer.State", without making the string (this runs every frame for some callers).
    info.fullPathHash = static_cast<int>(FnvFeed(FnvFeed(FnvFeed(kFnvStart, l->name), "."), s.name));
    info.normalizedTime = time;
    info.length = StateLength(s);
    info.speed = s.speed;
    const AnimationClip* clip = s.clip.empty() ? nullptr : controller_->ResolveClip(s.clip);
    info.loop = clip && clip->loop;
    return info;
}

// Parts and their rest poses are left alone, so the object keeps its current pose until the next
// step.
void Animator::Rebind() {
    values_.clear();
    layers_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->Parameters()) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset whatever its defaultBool holds.
        v.b = p.type == ParamType::Bool && p.defaultBool;
        values_.push_back(v);
    }
    for (const auto& l : controller_->Layers()) {
        LayerState ls;
        for (size_t s = 0; s < l.states.size(); ++s) {
            // The first state is the fallback and the named default replaces it. With Idle, Walk,
            // Run and default "Walk", the index goes 0, then 1, and the loop stops; an unknown
            // default leaves 0, and a layer without states stays at -1.
            if (ls.state < 0 || l.states[s].name == l.defaultState) ls.state = static_cast<int>(s);
            if (l.states[s].name == l.defaultState) break;
        }
        layers_.push_back(ls);
    }
}

// The time is normalised but the fade is in seconds. The state index is not checked here, so
// callers pass one that FindState returned.
void Animator::Switch(int layer, int state, float time, float fadeSeconds) {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return;
    LayerState& ls = layers_[layer];
    // A fade needs a positive duration and a current state other than the target. Otherwise the
    // change is a cut, which also ends any running fade.
    if (fadeSeconds > 0 && ls.state >= 0 && ls.state != state) {
        // A fade already running jumps to its target first.
        if (ls.next >= 0) {
            // If state 0 is fading to 1, which has reached 0.3, a request for 2 makes 1 current at
            // 0.3 and fades on from there. A layer thus blends two states at most.
            ls.state = ls.next;
            ls.time = ls.nextTime;
        }
        ls.next = state;
        ls.nextTime = time;
        ls.fadeElapsed = 0;
        ls.fadeDuration = fadeSeconds;
        return;
    }
    ls.state = state;
    ls.time = time;
    ls.next = -1;
    ls.fadeElapsed = ls.fadeDuration = 0;
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    int l = 0, s = 0;
    if (!FindState(stateHash, layer, l, s)) {
        Log::Warningf("Animator '{}': state {} could not be found.", Name(), stateHash);
        return;
    }
    if (l >= static_cast<int>(layers_.size())) return;
    LayerState& ls = layers_[l];
    // During a fade the target counts as the playing state, so asking for it again with kKeepTime
    // lets the fade run on.
    int playing = ls.next >= 0 ? ls.next : ls.state;
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        if (playing == s) return; // keeps playing where it is
        normalizedTime = 0;
    }
    Switch(l, s, normalizedTime, 0);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int l = 0, s = 0;
    // This lookup exists so the warning can show the readable name; the overload taking a hash
    // could only print the number.
    if (!FindState(StringToHash(state), layer, l, s)) {
        Log::Warningf("Animator '{}': state '{}' could not be found.", Name(), state);
        return;
    }
    Play(StringToHash(state), layer, normalizedTime);
}

void Animator::PlayInFixedTime(std::string_view state, int layer, float fixedTime) {
    int l = 0, s = 0;
    if (!FindState(StringToHash(state), layer, l, s)) {
        Log::Warningf("Animator '{}': state '{}' could not be found.", Name(), state);
        return;
    }
    float t = fixedTime;
    // Seconds become a fraction of the clip: 0.5 in a 2 second clip starts at 0.25. The kKeepTime
    // marker is passed on as it is.
    if (!(std::isinf(t) && t < 0)) t = fixedTime / StateLength(GetLayer(l)->states[s]);
    Play(StringToHash(state), layer, t);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float fixedTimeOffset) {
    int l = 0, s = 0;
    if (!FindState(StringToHash(state), layer, l, s) || l >= static_cast<int>(layers_.size())) {
        Log::Warningf("Animator '{}': state '{}' could not be found.", Name(), state);
        return;
    }
    float length = StateLength(GetLayer(l)->states[s]);
    Switch(l, s, fixedTimeOffset / length, std::max(seconds, 0.0f));
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
    int l = 0, s = 0;
    if (!FindState(StringToHash(state), layer, l, s) || l >= static_cast<int>(layers_.size())) {
        Log::Warningf("Animator '{}': state '{}' could not be found.", Name(), state);
        return;
    }
    const LayerState& ls = layers_[l];
    // The fraction refers to the state being left, also in the middle of a fade. A duration of
    // 0.25 from a 2 second state fades for 0.5 seconds.
    float currentLength = ls.state >= 0 ? StateLength(GetLayer(l)->states[ls.state]) : 1.0f;
    Switch(l, s, normalizedTimeOffset, std::max(normalizedDuration, 0.0f) * currentLength);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    return Info(layer, layers_[layer].state, layers_[layer].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size()) || layers_[layer].next < 0) return {};
    return Info(layer, layers_[layer].next, layers_[layer].nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].next >= 0;
}

// All conditions must hold, so an empty list is true, which lets a transition depend on exit time
// alone. An unknown parameter makes the whole test false.
bool Animator::ConditionsHold(const std::vector<AnimatorCondition>& conditions) const {
    for (const AnimatorCondition& c : conditions) {
        int i = FindParameter(StringToHash(c.parameter));
        if (i < 0 || i >= static_cast<int>(values_.size())) return false;
        const Value& v = values_[i];
        float number = Parameters()[i].type == ParamType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            ok = v.b;
            break;
        case AnimatorConditionMode::IfNot:
            ok = !v.b;
            break;
        case AnimatorConditionMode::Greater:
            ok = number > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = number < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            ok = number == c.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            ok = number != c.threshold;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// Only trigger parameters are cleared; a bool tested by the same transition keeps its value.
void Animator::ConsumeTriggers(const std::vector<AnimatorCondition>& conditions) {
    for (const AnimatorCondition& c : conditions) {
        int i = FindParameter(StringToHash(c.parameter));
        if (i >= 0 && i < static_cast<int>(values_.size()) && Parameters()[i].type == ParamType::Trigger)
            values_[i].b = false;
    }
}

// Nothing fires during a fade, so a trigger set meanwhile waits until the fade ends.
bool Animator::TryTransitions(int layer) {
    const AnimatorLayer* l = GetLayer(layer);
    LayerState& ls = layers_[layer];
    if (!l || ls.state < 0 || ls.next >= 0) return false;
    auto attempt = [&](const AnimatorStateTransition& t) {
        // A transition with neither conditions nor exit time would fire every frame: it never fires.
        if (t.conditions.empty() && !t.hasExitTime) return false;
        // The time is not wrapped for loops, so an exit time of 0.75 holds from 0.75 onward,
        // including later passes such as 1.2.
        if (t.hasExitTime && ls.time < t.exitTime) return false;
        if (!ConditionsHold(t.conditions)) return false;
        int dl = 0, ds = 0;
        if (!FindState(StringToHash(t.destination), layer, dl, ds)) return false;
        // The address range tells which list the transition came from. One listed on the state
        // itself may name that same state, and Switch then restarts it at 0.
        if (&t >= l->anyStateTransitions.data() &&
            &t < l->anyStateTransitions.data() + l->anyStateTransitions.size() && ds == ls.state)
            return false; // an any-state transition does not restart the state it would enter
        // Triggers are used up only once the destination is known to exist. Layers share
        // parameters, so a trigger consumed here is already clear for later layers in the same
        // step.
        ConsumeTriggers(t.conditions);
        Switch(layer, ds, 0, t.duration);
        return true;
    };
    for (const auto& t : l->anyStateTransitions)
        if (attempt(t)) return true;
    for (const auto& t : l->states[ls.state].transitions)
        if (attempt(t)) return true;
    return false;
}

void Animator::Advance(int layer, float dt) {
    const AnimatorLayer* l = GetLayer(layer);
    LayerState& ls = layers_[layer];
    if (!l || ls.state < 0) return;
    // Gives passes per second: speed 1 on a 2 second clip yields 0.5, so a dt of 0.1 adds 0.05. A
    // speed parameter that is unknown or not a float leaves the multiplier at 1.
    auto rate = [&](int state) {
        const AnimatorState& s = l->states[state];
        float multiplier = 1;
        if (!s.speedParameter.empty()) {
            const int i = FindParameter(StringToHash(s.speedParameter));
            if (i >= 0 && i < static_cast<int>(values_.size()) && Parameters()[i].type == ParamType::Float)
                multiplier = values_[i].f;
        }
        return speed_ * s.speed * multiplier / StateLength(s);
    };
    ls.time += dt * rate(ls.state);
    if (ls.next >= 0) {
        ls.nextTime += dt * rate(ls.next);
        // The fade runs on plain dt, unaffected by animator or state speed.
        ls.fadeElapsed += dt;
        if (ls.fadeElapsed >= ls.fadeDuration) {
            ls.state = ls.next;
            ls.time = ls.nextTime;
            ls.next = -1;
            ls.fadeElapsed = ls.fadeDuration = 0;
        }
    }
}

// Advancing comes before the transitions, so an exit time reached in this step fires at once.
// Posing comes last and shows the state just entered.
void Animator::Step(float dt) {
    if (!controller_) return;
    for (int layer = 0; layer < static_cast<int>(layers_.size()); ++layer) {
        Advance(layer, dt);
        TryTransitions(layer);
    }
    ApplyPose();
}

float Animator::TransitionWeight(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
    const LayerState& ls = layers_[layer];
    // Testing the duration also keeps the division below from dividing by zero. With 0.1 of 0.4
    // seconds elapsed the weight is 0.25.
    if (ls.next < 0 || ls.fadeDuration <= 0) return 0;
    return std::clamp(ls.fadeElapsed / ls.fadeDuration, 0.0f, 1.0f);
}

void Animator::BindParts() {
    // Set before the search, so paths that cannot be found are not looked up and logged again on
    // each step.
    partsBound_ = true;
    parts_.clear();
    if (!controller_) return;
    Transform* root = GetTransform();
    for (const AnimationClip& clip : controller_->AnimationClips())
        for (const AnimationChannel& channel : clip.channels) {
            // Paths stay unique in parts_, so several clips moving one part share a single rest
            // pose, and AddClipPose can stop at its first match.
            if (std::any_of(parts_.begin(), parts_.end(),
                            [&](const Part& p) { return p.path == channel.path; }))
                continue;
            Transform* t = channel.path.empty() ? root : root->Find(channel.path);
            if (!t) {
                Log::Warningf("Animator '{}': clip '{}' moves '{}', which is not below it.", Name(),
                              clip.name, channel.path);
                continue;
            }
            Part part;
            part.path = channel.path;
            part.transform = t;
            part.restPosition = t->LocalPosition();
            part.restRotation = t->LocalRotation();
            parts_.push_back(std::move(part));
        }
}

void Animator::ReleaseParts() {
    for (Part& p : parts_)
        if (p.transform) {
            p.transform->SetLocalPosition(p.restPosition);
            p.transform->SetLocalRotation(p.restRotation);
        }
    parts_.clear();
    partsBound_ = false;
}

// Adds to the sums that ApplyPose has zeroed and does not touch the transform. A state without a
// clip adds nothing, so fading to it eases the parts toward rest.
void Animator::AddClipPose(const AnimatorState& state, float normalizedTime, float weight) {
    if (weight <= 0 || state.clip.empty()) return;
    const AnimationClip* clip = controller_->ResolveClip(state.clip);
    if (!clip || clip->channels.empty()) return;
    // Looping time keeps its fraction, so 2.25 becomes 0.25 and -0.25 becomes 0.75; other clips
    // hold their first or last pose.
    const float t =
        clip->loop ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0f, 1.0f);
    for (const AnimationChannel& channel : clip->channels)
        for (Part& p : parts_)
            if (p.path == channel.path) {
                const Vector3 v = channel.axis * (channel.Sample(t) * weight);
                if (channel.property == AnimationChannel::Property::Rotation)
                    p.euler += v;
                else
                    p.offset += v;
                break;
            }
}

void Animator::ApplyPose() {
    if (!partsBound_) BindParts();
    if (parts_.empty()) return;
    // Offsets are rebuilt from zero and applied to the stored rest pose, not to the current
    // transform, so nothing drifts from step to step.
    for (Part& p : parts_)
        p.euler = p.offset = Vector3::Zero();
    for (int layer = 0; layer < static_cast<int>(layers_.size()); ++layer) {
        const AnimatorLayer* l = GetLayer(layer);
        const LayerState& ls = layers_[layer];
        if (!l || ls.state < 0) continue;
        const float w = TransitionWeight(layer);
        // The two weights add up to 1 within a layer, but layers are simply summed: two layers
        // moving the same part add their full offsets.
        AddClipPose(l->states[ls.state], ls.time, 1 - w);
        if (ls.next >= 0) AddClipPose(l->states[ls.next], ls.nextTime, w);
    }
    for (Part& p : parts_)
        if (p.transform) {
            p.transform->SetLocalPosition(p.restPosition + p.offset);
            p.transform->SetLocalRotation(p.restRotation * Quaternion::Euler(p.euler));
        }
}

// A copied Animator starts with the source's parts, so each transform goes through the map to be
// pointed at its clone. Rest poses are kept as copied, since the clone may have been made in
// mid-animation.
void Animator::RemapReferences(const CloneMap& map) {
    for (Part& p : parts_)
        map.Remap(p.transform);
}

void Animator::Update() {
    if (updateMode_ == AnimatorUpdateMode::UnscaledTime)
        Step(Time::UnscaledDeltaTime());
    else
        Step(Time::DeltaTime());
}

} // namespace engine
