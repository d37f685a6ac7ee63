#pragma once
// The game's start: the three scenes of the build order (the publisher SDK's start scene, the loading
// scene, the game scene "Main"), driven headless with a fixed delta until the game manager shows the
// menu (MainPanel) with the first level built and the loading screen has faded away.

#include "game/framework/GameStatus.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class RemoteConfigStore;
} // namespace engine

namespace StudioZorvik {

struct BootOptions {
    /// The user data folder (preferences, SDK files); empty: the platform's folder.
    std::string dataDir;
    /// A JSON object of remote values fed to the remote-configuration store before the boot.
    std::string remoteConfigFile;
    /// Most frames to step.
    int frames = 600;
    std::optional<int> seed;
    float deltaTime = 1.0f / 60.0f;
    /// False: preferences stay in memory (benchmarks).
    bool persistPreferences = true;
    /// Remote values set after the file's (developer tools: a level order to play, a switch to try).
    std::map<std::string, std::string> remoteValues;
    /// Developer tools: a theme name stored as the player's theme before the game reads it (as if the
    /// event screen had switched to it); empty: the stored one stays.
    std::string storedTheme;
};

struct BootReport {
    bool ok = false;
    bool reachedMainPanel = false;
    /// Frames stepped until the menu showed with the first level built; -1 when it never did.
    int framesToMainPanel = -1;
    int framesRun = 0;
    GameStatus status = GameStatus::MainPanel;
    int level = 0;
    /// The data folder had no progress before this run.
    bool freshInstall = false;
    bool loadingScreenGone = false;
    /// The scenes in the order they were built.
    std::vector<std::string> scenes;
    /// Error lines the log received during the run (bad data in a scene file, a failing service ...).
    std::vector<std::string> errorLines;
    std::string error;

    /// "boot: reached MainPanel after N frames (level L)" or why not.
    std::string Summary() const;
};

/// The build order of the scenes.
const std::vector<std::string>& BuildScenes();

/// One game run on its own engine. Stepping is the caller's.
class GameBoot {
public:
    explicit GameBoot(BootOptions options);
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    /// Sets up the engine, the stores and the scenes and loads the first scene. False when the
    /// options cannot be used (reported in the report's error).
    bool Start();
    void Step();
    /// Steps until the menu shows and the loading screen is gone, at most the option's frames.
    BootReport Run();

    bool AtMainPanel() const;
    bool LoadingScreenGone() const;
    engine::Engine& Engine() { return *engine_; }
    BootReport& Report() { return report_; }

private:
    bool FeedRemoteConfig();
    bool ReadRemoteConfigFile(engine::RemoteConfigStore& store);

    BootOptions options_;
    BootReport report_;
    int logListener_ = 0;
    std::unique_ptr<engine::Engine> engine_;
    bool restoreFacts_ = false;
};

/// Boots headless with the options and shuts down cleanly.
BootReport RunHeadless(const BootOptions& options);

} // namespace StudioZorvik
