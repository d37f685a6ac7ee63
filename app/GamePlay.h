#pragma once
// The game in a window: the boot handed to the window's realtime loop, and a scripted play rendered
// offscreen to a PNG (for CI and the README). The game itself never sees the window: it gets input
// and screen size through the engine like any other run.

#include "game/framework/GameStatus.h"
#include "game/scene/Boot.h"

#include "engine/gl/Window.h"

#include <functional>
#include <string>

namespace engine {
class Engine;
class InputSystem;
} // namespace engine

namespace StudioZorvik {

/// A finger that plays like a first-time player: waits for the menu, taps to start, then holds and
/// slides left and right across the screen until the run ends, when it lets go; on the level-end
/// screen it taps Get (or Retry) where the button is drawn and plays the next level.
class ScriptedPlay {
public:
    explicit ScriptedPlay(GameBoot& boot) : boot_(boot) {}
    /// Instead of starting a run, the finger taps the menu's leaderboard button once and then rests.
    void TapLeaderboardButton(bool on) { tapLeaderboard_ = on; }
    /// Instead of starting a run, the finger taps the menu's seasonal event button once and then rests.
    void TapEventButton(bool on) { tapEvent_ = on; }
    /// Opens the shop from the menu's shop button instead of starting a run, and stays there.
    void OpenShop(bool on) { openShop_ = on; }
    /// Enters the idle story area from the menu's story button and walks it to this many story points.
    void WalkStory(int points) { storyPoints_ = points; }
    void operator()(int frame, engine::InputSystem& input);

    /// The frame of the tap that started the run; -1 before it.
    int StartFrame() const { return startFrame_; }
    /// The finger's x on the last frame it was held, in pixels.
    float FingerX() const { return fingerX_; }
    /// Level-end screens left by a tap on their button.
    int LevelsDone() const { return levelsDone_; }

    /// Frames the menu is left alone before the tap (its input blocker goes after 0.6 s).
    static constexpr int MenuWaitFrames = 42;
    /// One sweep from the left to the right and back, in frames.
    static constexpr int SweepFrames = 150;

private:
    enum class Phase { WaitMenu, Tapping, Held, Released, TappingEnd, Resting, TappingShop, InShop };
    GameBoot& boot_;
    Phase phase_ = Phase::WaitMenu;
    int menuSince_ = -1;
    int startFrame_ = -1;
    float fingerX_ = 0;
    engine::Vector2 endButton_;
    int levelsDone_ = 0;
    bool tapLeaderboard_ = false;
    bool tapEvent_ = false;
    bool openShop_ = false;
    int storyPoints_ = 0;
    std::function<void(int, engine::InputSystem&)> storyFinger_;
    engine::Vector2 shopButton_;
};

struct ScreenshotResult {
    bool ok = false;
    /// The run was started by the scripted tap.
    bool started = false;
    /// Where the game was when the picture was taken.
    GameStatus status = GameStatus::MainPanel;
    std::string error;
};

/// Called once the picture is written, with the game still running (tests read the scene there).
using AfterScreenshot = std::function<void(GameBoot& boot)>;

/// Boots, plays `frames` frames of 1/60 s offscreen with ScriptedPlay and writes the last frame to
/// `file`.
/// With `openShop` the scripted play opens the shop from the menu instead of starting a run; with
/// `tapEvent` it taps the menu's seasonal event button.
ScreenshotResult PlayToPng(const BootOptions& boot, int frames, const std::string& file,
                           const engine::gl::WindowOptions& window = {}, const AfterScreenshot& after = {},
                           bool tapLeaderboard = false, bool openShop = false, int storyPoints = 0,
                           bool tapEvent = false);

/// Keeps the engine's master volume on the player's sound settings for the rest of the run: applied
/// now, then again on the frame after either setting changes (the sound output mixes at it, so a muted
/// game is silent as a whole). Adding it twice to one engine is harmless.
void FollowSoundSettings(engine::Engine& engine);

enum class WindowPlay { Played, GameFailed, NoWindow };

/// Boots and plays in a window on real time until it is closed. NoWindow when no window or GL context
/// could be made, GameFailed when the game could not start (the reason is logged).
WindowPlay PlayInWindow(const BootOptions& boot, const engine::gl::WindowOptions& window = {});

} // namespace StudioZorvik
