#pragma once
// The chest key on the track of a key level: it turns about its own X axis while it waits and enables
// its trigger (tag "ChestKey"); the player's contact handling collects it and the HUD strip shows it.

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace StudioZorvik {

class ChestKey : public engine::Component {
public:
    engine::Collider* Collider = nullptr;
    /// Seconds per turn.
    float time = 2.0f;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace StudioZorvik
