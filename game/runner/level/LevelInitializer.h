#pragma once
// Finishes each built level: the player is placed 0.02 s after the build, the level is set up 0.02 s
// after that (the player may run), and GameManager::OnLevelInitialized follows 0.2 s later.

#include "game/framework/Singleton.h"

#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"

#include <vector>

namespace engine {
class SpringCollider;
}

namespace Felmora {

class LevelInitializer : public ::Singleton<LevelInitializer> {
public:
    static constexpr float PlaceDelay = 0.02f;
    static constexpr float InitializeDelay = 0.02f;
    static constexpr float InitializedEventDelay = 0.2f;

    /// What the hair's spring bones collide with during the run, and what is added at the finish.
    std::vector<engine::Ref<engine::SpringCollider>> hairContacts;
    std::vector<engine::Ref<engine::SpringCollider>> levelEndHairContacts;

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
