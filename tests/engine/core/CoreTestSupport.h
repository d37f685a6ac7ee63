#pragma once
// Small helpers shared by the engine core tests: a component that writes every lifecycle call into a
// journal, and a system that writes its hooks into the same journal.

#include "engine/core/Core.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace coretest {

using Journal = std::vector<std::string>;

/// Records "<tag>.<Hook>" for each lifecycle call.
class Recorder : public engine::Component {
public:
    Recorder(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

protected:
    void Note(const char* hook) {
        if (journal_) journal_->push_back(tag_ + "." + hook);
    }
    Journal* journal_;
    std::string tag_;
};

/// Records the frame hooks of a system as "<tag>:<Hook>".
class RecordingSystem : public engine::EngineSystem {
public:
    RecordingSystem(Journal* journal, std::string tag, int order = 0)
        : journal_(journal), tag_(std::move(tag)), order_(order) {}
    int Order() const override { return order_; }
    void OnBeginFrame(float) override { Note("OnBeginFrame"); }
    void OnFixedStep(float) override { Note("OnFixedStep"); }
    void OnAfterFixedStep() override { Note("OnAfterFixedStep"); }
    void OnUpdate(float) override { Note("OnUpdate"); }
    void OnLateUpdate(float) override { Note("OnLateUpdate"); }
    void OnEndOfFrame() override { Note("OnEndOfFrame"); }
    void OnRender() override { Note("OnRender"); }
    void OnObjectActiveChanged(engine::SceneObject* o) override { Note(("Active:" + o->Name()).c_str()); }
    void OnComponentDestroyed(engine::Component* c) override { Note(("Destroyed:" + c->Name()).c_str()); }

private:
    void Note(const char* hook) { journal_->push_back(tag_ + ":" + hook); }
    Journal* journal_;
    std::string tag_;
    int order_;
};

/// The journal entries that start with a prefix, in order.
inline Journal Only(const Journal& j, const std::string& prefix) {
    Journal out;
    for (const auto& s : j) {
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    }
    return out;
}

} // namespace coretest
