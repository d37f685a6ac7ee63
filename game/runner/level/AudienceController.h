#pragma once
// AudienceController: one spectator of the crowd beside the finish. At start it picks one of its
// animator's clips at random and plays the state of that name from a random point, so the crowd never
// moves in step. The placeholder spectators have no skeleton: the playing state also bobs the body (a
// jump for "Cheer", a quick bounce for "Clap", a sway for "Wave"), so the crowd reads as cheering.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {
class Animator;
}

namespace StudioZorvik {

class AudienceController : public engine::Component {
public:
    engine::Animator* animator = nullptr;

    /// The state started at start (empty when the animator has no clips).
    const std::string& PlayedState() const { return played_; }

    void Start() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    std::string played_;
    engine::Vector3 rest_;
    engine::Vector3 restEuler_;
};

} // namespace StudioZorvik
