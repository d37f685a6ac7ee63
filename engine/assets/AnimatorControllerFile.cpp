/*
 * Turns JSON text into animator controllers and shares the loaded ones by resource path. Load
 * answers from its cache or reads the file and hands the text to Parse, which has Build fill a new
 * controller from parameters, clips and layers, in that order. Small typed readers check each
 * value and throw a Failure at the first wrong one; Parse logs it and returns null, so a caller
 * gets a completely read controller or none.
 */
#include "engine/assets/AnimatorControllerFile.h"

#include "engine/assets/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/Resources.h"

#include <map>
#include <mutex>
#include <optional>

namespace engine {

namespace {

// Thrown by the readers and caught in Parse. The text holds both the place and the complaint,
// ready to log.
struct Failure {
    std::string where;
};

// Optional covers only a missing key: a value of another type throws either way. A missing
// optional text and an empty one look the same to the caller.
std::string Str(const Json& j, const char* key, const std::string& where, bool required = true) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) {
        if (!required && it == j.end()) return {};
        throw Failure{where + ": \"" + key + "\" must be a text"};
    }
    return it->get<std::string>();
}

// The fallback stands in for a missing key only; a null or a quoted number throws.
float Num(const Json& j, const char* key, float fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw Failure{where + ": \"" + key + "\" must be a number"};
    return it->get<float>();
}

// Returns a reference into j, or to one shared empty list when the key is missing, so callers can
// loop without a check. The result is valid only while j lives.
const Json& List(const Json& j, const char* key, const std::string& where) {
    static const Json empty = Json::array();
    auto it = j.find(key);
    if (it == j.end()) return empty;
    if (!it->is_array()) throw Failure{where + ": \"" + key + "\" must be a list"};
    return *it;
}

// Names must match exactly, case included: "if" is rejected.
AnimatorConditionMode Mode(const std::string& name, const std::string& where) {
    static const std::map<std::string, AnimatorConditionMode> modes = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    auto it = modes.find(name);
    if (it == modes.end()) throw Failure{where + ": unknown condition mode \"" + name + "\""};
    return it->second;
}

AnimatorStateTransition Transition(const Json& t, const std::string& where) {
    if (!t.is_object()) throw Failure{where + ": a transition must be an object"};
    AnimatorStateTransition out;
    out.destination = Str(t, "to", where);
    // The key's presence alone switches the exit time on, even at 0; without it the transition
    // keeps the default settings.
    if (t.contains("exitTime")) {
        out.hasExitTime = true;
        out.exitTime = Num(t, "exitTime", 1, where);
    }
    out.duration = Num(t, "duration", 0, where);
    const Json& conditions = List(t, "conditions", where);
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        // Places nest as the readers go down, giving for example "layer 0 state 2 transition 1
        // condition 0".
        const std::string at = where + " condition " + std::to_string(i);
        const Json& c = conditions[i];
        if (!c.is_object()) throw Failure{at + ": must be an object"};
        AnimatorCondition condition;
        condition.mode = Mode(Str(c, "mode", at), at);
        condition.parameter = Str(c, "parameter", at);
        condition.threshold = Num(c, "threshold", 0, at);
        out.conditions.push_back(std::move(condition));
    }
    return out;
}

// Defaults to the x axis. The three numbers are passed on as written, without normalising.
Vector3 Axis(const Json& c, const std::string& where) {
    auto it = c.find("axis");
    if (it == c.end()) return {1, 0, 0};
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number())
        throw Failure{where + ": \"axis\" must be three numbers"};
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

AnimationChannel Channel(const Json& c, const std::string& where) {
    if (!c.is_object()) throw Failure{where + ": must be an object"};
    AnimationChannel out;
    out.path = Str(c, "path", where, false);
    const std::string property = Str(c, "property", where, false);
    // A channel that names no property is a rotation.
    if (property == "position")
        out.property = AnimationChannel::Property::Position;
    else if (property.empty() || property == "rotation")
        out.property = AnimationChannel::Property::Rotation;
    else
        throw Failure{where + ": unknown property \"" + property + "\" (rotation or position)"};
    out.axis = Axis(c, where);
    out.offset = Num(c, "offset", 0, where);
    out.amplitude = Num(c, "amplitude", 0, where);
    out.cycles = Num(c, "cycles", 1, where);
    out.phase = Num(c, "phase", 0, where);
    return out;
}

// Fills the controller as it reads, so a throw leaves it half built; Parse then drops it.
void Build(const Json& root, RuntimeAnimatorController& out) {
    if (!root.is_object()) throw Failure{"the file must hold an object"};
    const Json& parameters = List(root, "parameters", "parameters");
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string at = "parameter " + std::to_string(i);
        const Json& p = parameters[i];
        if (!p.is_object()) throw Failure{at + ": must be an object"};
        std::string name = Str(p, "name", at);
        const std::string type = Str(p, "type", at);
        // An Int default is read as a float and cut towards zero, so 2.7 becomes 2. A Bool default
        // of the wrong type throws the JSON library's own exception instead of a Failure. A
        // Trigger's default is not read.
        if (type == "Float")
            out.AddFloat(name, Num(p, "default", 0, at));
        else if (type == "Int")
            out.AddInt(name, static_cast<int>(Num(p, "default", 0, at)));
        else if (type == "Bool")
            out.AddBool(name, p.value("default", false));
        else if (type == "Trigger")
            out.AddTrigger(name);
        else
            throw Failure{at + ": unknown type \"" + type + "\""};
    }
    const Json& clips = List(root, "clips", "clips");
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const std::string at = "clip " + std::to_string(i);
        const Json& c = clips[i];
        if (!c.is_object()) throw Failure{at + ": must be an object"};
        AnimationClip clip;
        clip.name = Str(c, "name", at);
        clip.length = Num(c, "length", 1, at);
        clip.loop = c.value("loop", false);
        if (clip.length <= 0) throw Failure{at + ": the length must be above 0"};
        const Json& channels = List(c, "channels", at);
        for (std::size_t k = 0; k < channels.size(); ++k)
            clip.channels.push_back(Channel(channels[k], at + " channel " + std::to_string(k)));
        out.AddClip(std::move(clip));
    }
    const Json& layers = List(root, "layers", "layers");
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const int layer = static_cast<int>(l);
        const std::string at = "layer " + std::to_string(l);
        const Json& L = layers[l];
        if (!L.is_object()) throw Failure{at + ": must be an object"};
        const Json& states = List(L, "states", at);
        for (std::size_t s = 0; s < states.size(); ++s) {
            const std::string stateAt = at + " state " + std::to_string(s);
            const Json& S = states[s];
            if (!S.is_object()) throw Failure{stateAt + ": must be an object"};
            const std::string name = Str(S, "name", stateAt);
            // The clip is optional here, and a state without one is added with an empty clip name.
            out.AddState(name, Str(S, "clip", stateAt, false), layer, Num(S, "speed", 1, stateAt));
            if (const std::string multiplier = Str(S, "speedParameter", stateAt, false); !multiplier.empty())
                out.SetStateSpeedParameter(name, multiplier, layer);
        }
        // Transitions once every state of the layer is known.
        for (std::size_t s = 0; s < states.size(); ++s) {
            const std::string stateAt = at + " state " + std::to_string(s);
            // The first pass has already checked that each state is an object with a text name,
            // which the unchecked lookup of "name" below relies on.
            const Json& transitions = List(states[s], "transitions", stateAt);
            for (std::size_t t = 0; t < transitions.size(); ++t)
                out.AddTransition(states[s]["name"].get<std::string>(),
                                  Transition(transitions[t], stateAt + " transition " + std::to_string(t)),
                                  layer);
        }
        const Json& any = List(L, "anyState", at);
        for (std::size_t t = 0; t < any.size(); ++t)
            out.AddAnyStateTransition(Transition(any[t], at + " any-state transition " + std::to_string(t)),
                                      layer);
        // Set after the states exist; without the key, no default is set from here.
        if (const std::string def = Str(L, "default", at, false); !def.empty())
            out.SetDefaultState(def, layer);
    }
}

} // namespace

std::shared_ptr<RuntimeAnimatorController> AnimatorControllerFile::Parse(std::string_view text,
                                                                         std::string_view fileName) {
    Json root = json::Parse<Json>(text, fileName);
    // Malformed text comes back as a discarded value, not as an exception, so it is tested before
    // Build.
    if (root.is_discarded()) {
        Log::Errorf("animator controller {}: not JSON", fileName);
        return nullptr;
    }
    auto controller = std::make_shared<RuntimeAnimatorController>(std::string(fileName));
    try {
        Build(root, *controller);
    } catch (const Failure& f) {
        Log::Errorf("animator controller {}: {}", fileName, f.where);
        return nullptr;
    } catch (const Json::exception& e) {
        // Catches what the typed readers don't check, such as "loop" holding a text.
        Log::Errorf("animator controller {}: {}", fileName, e.what());
        return nullptr;
    }
    return controller;
}

// Callers asking for the same path share one controller, so a change made through one is seen by
// the others. The lock is held while reading and parsing too: two threads can't load the same file
// twice, but loads of different files wait for each other.
std::shared_ptr<RuntimeAnimatorController> AnimatorControllerFile::Load(std::string_view resourcePath) {
    static std::mutex lock;
    // The transparent comparison lets find take the string_view without building a string.
    static std::map<std::string, std::shared_ptr<RuntimeAnimatorController>, std::less<>> cache;
    std::lock_guard guard(lock);
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    const std::string path = std::string(resourcePath) + ".json";
    std::optional<std::string> text = Resources::LoadText(path);
    if (!text) {
        Log::Errorf("animator controller {}: no such file", path);
        return nullptr;
    }
    auto controller = Parse(*text, path);
    if (controller) {
        // Parse named the controller after the whole file path; here it becomes the last part, so
        // "anim/hero" gives "hero".
        const std::size_t slash = resourcePath.rfind('/');
        controller->SetName(
            std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1)));
        // Only successes are kept, so a missing or faulty file is tried again, and logged again,
        // on the next call.
        cache.emplace(std::string(resourcePath), controller);
    }
    return controller;
}

} // namespace engine
