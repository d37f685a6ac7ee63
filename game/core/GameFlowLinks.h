#pragma once
// The game manager's moves that reach the rooms above core: the level builder and funnel, the bonus
// levels, the story area and its dialogs, and the analytics, push and publisher calls of those moves.
// The flow (game/scene/flow/GameFlow) fills these hooks at boot with the other links; once the game
// scene has started the boot stops the game when one of them is empty.

#include "game/core/records/OpenType.h"

#include <functional>
#include <memory>

namespace Felmora::Managers {
class LevelManager;
}

namespace StudioZorvik {

class GameManager;

struct GameFlowLinks {
    GameFlowLinks() = delete;

    /// A fresh level funnel for a game manager.
    static inline std::function<std::shared_ptr<Felmora::Managers::LevelManager>()> MakeLevelFunnel;
    /// A story saved past its first dialog before the story had begun starts that dialog again.
    static inline std::function<void()> RepairSavedStory;
    /// The creation step's first builds: the level builder's Initialize (it throws without a builder),
    /// then the funnel's.
    static inline std::function<void(GameManager&)> InitializeLevelBuilder;
    static inline std::function<void(GameManager&)> InitializeLevelFunnel;
    /// The creation step's last calls: the push permission and the publisher's launch event.
    static inline std::function<void()> Launched;
    /// The game manager starts hearing the features' events (bonus levels, dialogs, the story area's
    /// end); the function returned stops it.
    static inline std::function<std::function<void()>(GameManager&)> Listen;
    static inline std::function<void(GameManager&, bool incrementLevel)> NextLevel;
    static inline std::function<void(GameManager&)> RestartLevel;
    static inline std::function<void(GameManager&, int levelId)> BonusLevelStart;
    static inline std::function<void(GameManager&, UI::OpenType openingSource)> StartIdleArea;
    static inline std::function<void(GameManager&)> FinishIdleArea;
};

} // namespace StudioZorvik
