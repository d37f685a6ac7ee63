#include "game/runner/level/LevelInitializer.h"

#include "game/core/GameManager.h"

#include "engine/core/Ref.h"

namespace Felmora {

void LevelInitializer::LevelBuilt() {
    pending_.Kill(); // a rebuild before the last one was set up starts the steps again
    engine::Ref<LevelInitializer> self(this);
    pending_ = engine::DelayedCall::Run(PlaceDelay + InitializeDelay, [self] {
        if (!self) return;
        self->InitializePlayerController();
        self->pending_ = engine::DelayedCall::Run(InitializedEventDelay, [self] {
            if (!self) return;
            ++self->initialized_;
            auto& event = StudioZorvik::GameManager::OnLevelInitialized;
            if (event.Count() > 0) event.Invoke();
        });
    });
}

void LevelInitializer::InitializePlayerController() {
    if (StudioZorvik::GameManager* gm = StudioZorvik::GameManager::instance()) gm->gameStarted = true;
}

} // namespace Felmora
