#pragma once
// Sits on the leaderboard win view: while that view covers the screen the run's camera has nothing
// to show, so it is switched off, and switched on again when the view goes.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace StudioZorvik {

class GameWinLeaderboardController : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Camera* GameplayCamera() const { return _gameplayCamera.Get(); }

private:
    /// The scene's main camera, taken when the view first comes up.
    engine::Ref<engine::Camera> _gameplayCamera;
};

} // namespace StudioZorvik
