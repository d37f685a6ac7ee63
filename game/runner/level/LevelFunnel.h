#pragma once
// The level funnel: turns the stored level number into a level asset and has the builder build it.
// Initialize builds the first level of the run of the application.

#include "game/framework/ScriptableBase.h"
#include "game/runner/level/LevelScriptable.h"

namespace Felmora::Managers {

class LevelManager : public StudioZorvik::ScriptableBase {
public:
    void Initialize() override;
    /// The level for the stored level number.
    void SetLevel();
    /// Builds this level.
    void SetLevel(const StudioZorvik::LevelScriptable& level);

    const StudioZorvik::LevelScriptable& activeLevel() const { return activeLevel_; }
    /// The builder's level for a level number: the levels repeat once the list is played through.
    static int LevelIndexFor(int levelNumber, int levelCount);

private:
    StudioZorvik::LevelScriptable activeLevel_;
};

} // namespace Felmora::Managers
