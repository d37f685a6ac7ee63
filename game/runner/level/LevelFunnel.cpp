#include "game/runner/level/LevelFunnel.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/runner/level/LevelInitializer.h"
#include "game/runner/level/LevelManager.h"
#include "game/ui/CanvasManager.h"

#include <stdexcept>

namespace Felmora::Managers {

int LevelManager::LevelIndexFor(int levelNumber, int levelCount) {
    if (levelCount <= 0) return -1;
    const int zeroBased = levelNumber < 1 ? 0 : levelNumber - 1;
    return zeroBased % levelCount;
}

void LevelManager::Initialize() {
    SetLevel();
}

void LevelManager::SetLevel() {
    StudioZorvik::GameManager* gm = StudioZorvik::GameManager::instance();
    Felmora::LevelManager* builder = gm ? gm->QZLevelManager : nullptr;
    if (builder == nullptr) throw std::runtime_error("the level funnel has no level builder");
    const int index =
        LevelIndexFor(StudioZorvik::PrefManager::GetLevel(), static_cast<int>(builder->Levels.size()));
    SetLevel(index < 0 ? builder->recoveryLevel : builder->Levels[static_cast<std::size_t>(index)]);
}

void LevelManager::SetLevel(const StudioZorvik::LevelScriptable& level) {
    StudioZorvik::GameManager* gm = StudioZorvik::GameManager::instance();
    Felmora::LevelManager* builder = gm ? gm->QZLevelManager : nullptr;
    if (builder == nullptr) throw std::runtime_error("the level funnel has no level builder");
    activeLevel_ = level;
    gm->GameWinMoney(0);
    gm->GameHairLength = 0;
    gm->OriginalGameHairLength = 0;
    gm->sendCompleteEvent = true;
    builder->BuildLevel(activeLevel_);
    if (StudioZorvik::CanvasManager* canvas = StudioZorvik::CanvasManager::instance()) canvas->ResetUI();
    if (LevelInitializer* initializer = LevelInitializer::instance()) initializer->LevelBuilt();
}

} // namespace Felmora::Managers
