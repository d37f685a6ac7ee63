#pragma once
// Initialises the game scene's core services and screens at creation, in a fixed order, and hands
// the wired-up services to the game manager. Each step runs even when one before it fails.

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace StudioZorvik {

class GameManager;
class MusicManager;
class ThemeManager;
class UIManager;
namespace WebConnection {
class ZorvikWebConnection;
}
namespace IdleStory {
class IdleAreaController;
}

class LoadingManager : public engine::Component {
public:
    // Scene references.
    MusicManager* _musicManager = nullptr;
    ThemeManager* _themeManager = nullptr;
    UIManager* _uiManager = nullptr;
    WebConnection::ZorvikWebConnection* _webConnection = nullptr;
    IdleStory::IdleAreaController* _idleAreaController = nullptr;
    /// The scene's game manager. Its object wakes after this one, so it is wired here rather than
    /// searched for among the active objects.
    GameManager* _gameManager = nullptr;

    void Awake() override;

    /// The steps of the last start-up, in the order they ran (for the debug console and tests).
    const std::vector<std::string>& Steps() const { return steps_; }
    /// Every start-up step of every LoadingManager since the process began, in order.
    static std::vector<std::string>& BootLog();

private:
    std::vector<std::string> steps_;
};

} // namespace StudioZorvik
