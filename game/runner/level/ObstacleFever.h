#pragma once
// ObstacleFever: an obstacle's behaviour in fever mode. Fever gives its parts the icy look and hides its
// effects; once the character comes near (less than 30 ahead in z and 15 aside in x, tested every
// 0.2 s) the parts are thrown away and the obstacle disappears a second later. A thrown obstacle ignores
// fever until it is enabled again.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

#include <vector>

namespace engine {
class Renderer;
}

namespace StudioZorvik {

class ObstacleFever : public engine::Component {
public:
    static constexpr float WatchInterval = 0.2f;
    static constexpr float AheadDistance = 30.0f;
    static constexpr float SideDistance = 15.0f;
    static constexpr float HideDelay = 1.0f;
    static constexpr int LowMemoryMB = 3000;

    engine::RoutineHandle watcher;
    bool isFeverable = true;
    std::vector<engine::Ref<engine::Renderer>> renderers;
    std::vector<engine::Ref<engine::Renderer>> particleSystemRenderer;

    void SetFever(bool isFever);
    /// Every active obstacle of the scene.
    static void SetFeverAll(bool isFever);

    void OnEnable() override { isFeverable = true; }
    void Start() override;

private:
    engine::Routine Watch();
};

} // namespace StudioZorvik
