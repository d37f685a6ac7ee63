#pragma once
// Finishes each built level: the player is placed 0.02 s after the build, the level is set up 0.02 s
// after that (the player may run), and GameManager::OnLevelInitialized follows 0.2 s later.

#include "game/framework/Singleton.h"

#include "engine/routine/DelayedCall.h"

namespace Felmora {

class LevelInitializer : public ::Singleton<LevelInitializer> {
public:
    static constexpr float PlaceDelay = 0.02f;
    static constexpr float InitializeDelay = 0.02f;
    static constexpr float InitializedEventDelay = 0.2f;

    /// Called by the funnel at the end of every build.
    void LevelBuilt();
    /// The level is ready: the game manager's gameStarted is set.
    void InitializePlayerController();

    int InitializedCount() const { return initialized_; }

private:
    engine::DelayedCallHandle pending_;
    int initialized_ = 0;
};

} // namespace Felmora
