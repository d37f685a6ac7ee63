// The game's executable: a window when there is a display, the headless play otherwise.

#include "game/core/records/ThemeType.h"
#include "game/devtools/DevBuild.h"
#include "game/scene/Boot.h"
#include "game/scene/HeadlessPlay.h"
#include "game/scene/StoryHeadlessWalk.h"
#include "game/scene/TwoFingerCheck.h"
#include "game/services/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/sdk/GameCredentials.h"

#ifdef HR_HAS_WINDOW
#include "GamePlay.h"

#include "engine/gl/Window.h"
#endif

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef HR_VERSION
// Has to be a string literal, since --version joins it to "hairrunner " at compile time.
#define HR_VERSION "unknown"
#endif

namespace {

// Plays the given number of levels with progress on stdout, and turns the report into the exit
// status: 0 when it is ok, 1 with the reason on stderr when not.
int PlayHeadless(const StudioZorvik::BootOptions& options, int levels, bool steer) {
    StudioZorvik::SteeringRunFinger steering;
    StudioZorvik::HeadlessPlayOptions play;
    // Only a pointer is handed over, so `steering` must live until the play is done. Without
    // --steer the finger that HeadlessPlayOptions starts with stays.
    if (steer) play.finger = &steering;
    play.boot = options;
    // Raises a small frame limit but keeps a larger one: --frames 100 becomes 600, while 2000
    // stays 2000.
    play.boot.frames = std::max(play.boot.frames, 600);
    play.levels = levels;
    StudioZorvik::HeadlessPlayReport report = StudioZorvik::HeadlessPlay(play, std::cout);
    if (!report.ok) std::cerr << "headless play: " << report.error << std::endl;
    return report.ok ? 0 : 1;
}

/// "all" (in the order the game plays them), or level ids separated by commas.
bool ParseLevelIds(const std::string& spec, std::vector<int>& ids) {
    // "all" counts only as the whole text; "all,2" goes on to the number parser and is refused
    // there.
    if (spec == "all") {
        ids = StudioZorvik::CheckOrder();
        return !ids.empty();
    }
    std::stringstream parts(spec);
    std::string part;
    while (std::getline(parts, part, ',')) {
        // Digits only and six at most, so std::stoi can neither throw nor overflow. "2,,43", "-2"
        // and "2, 43" (for its space) are refused, while a comma at the very end passes, as
        // getline yields no empty part after it.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos || part.size() > 6)
            return false;
        ids.push_back(std::stoi(part));
    }
    return !ids.empty();
}

// Status 1 has two causes, told apart by the stream: a check that failed as a whole reports on
// stderr, while levels the steering finger lost are listed on stdout. For losses on 2 and 43 the
// line ends in "does not win 2 43".
int CheckLevels(const StudioZorvik::BootOptions& options, const std::vector<int>& ids) {
    StudioZorvik::TwoFingerReport report = StudioZorvik::CheckWithTwoFingers(options, ids, std::cout);
    if (!report.ok) {
        std::cerr << "level check: " << report.error << std::endl;
        return 1;
    }
    if (report.steeringLosses.empty()) return 0;
    std::cout << "level check: the steering finger does not win";
    for (int id : report.steeringLosses)
        std::cout << " " << id;
    std::cout << std::endl;
    return 1;
}

// The summary is printed whether or not the boot went well; only the exit status tells the two
// apart.
int BootHeadless(const StudioZorvik::BootOptions& options) {
    StudioZorvik::BootReport report = StudioZorvik::RunHeadless(options);
    std::cout << report.Summary() << std::endl;
    return report.ok ? 0 : 1;
}

/// Whole numbers from `low` to `high`, named in the message when a value falls outside.
CLI::Validator Between(int low, int high) {
    // CLI11 takes an empty string as accepted and any other as the error message. The limits are
    // captured by value because the validator is used long after this function has returned. The
    // last argument is the range shown in --help, such as 64..8192.
    return CLI::Validator(
        [low, high](std::string& value) -> std::string {
            // Wider than int, so that 3000000000 is reported as out of range rather than as not a
            // whole number.
            long long number = 0;
            if (!CLI::detail::lexical_cast(value, number)) return "\"" + value + "\" is not a whole number";
            if (number < low || number > high)
                return value + " is out of range (" + std::to_string(low) + " to " + std::to_string(high) +
                       ")";
            return {};
        },
        std::to_string(low) + ".." + std::to_string(high));
}

/// A folder, or a path where one can be made.
const CLI::Validator FolderPath(
    [](std::string& value) -> std::string {
        std::error_code ec;
        // The error_code overloads report trouble without throwing. A path that does not exist
        // passes, as does one that cannot be looked up; only an existing non-folder is refused.
        if (std::filesystem::exists(value, ec) && !std::filesystem::is_directory(value, ec))
            return value + " is a file, not a folder";
        return {};
    },
    "FOLDER");

/// The ids asked for that no shipped level has, in the order given.
std::vector<int> UnknownLevels(const std::vector<int>& ids) {
    // The set makes each lookup cheap, and the search in `unknown` drops repeats: with levels 1 to
    // 3 shipped, asking for 9,2,9 gives just 9.
    const std::vector<int> shipped = StudioZorvik::ShippedLevelIds();
    const std::set<int> known(shipped.begin(), shipped.end());
    std::vector<int> unknown;
    for (int id : ids)
        if (!known.count(id) && std::find(unknown.begin(), unknown.end(), id) == unknown.end())
            unknown.push_back(id);
    return unknown;
}

} // namespace

// Parses the options, then takes the first mode that applies: level check, headless story walk,
// headless play or boot, screenshot, window, and headless again as the fallback. The order of the
// branches is therefore the precedence of the options. Status 1 stands for missing game data or a
// run that failed, 2 for a command line that is wrong or cannot be served here.
int main(int argc, char** argv) {
    CLI::App app{"Hair runner: a casual runner where your hair is your score. Opens a window when a "
                 "display is there (drag with the mouse or a finger to steer); without one it plays "
                 "headless."};
    app.set_version_flag("--version", "hairrunner " HR_VERSION);
    bool headless = false;
    // Some options below write straight into this struct, so its own defaults stand for whatever
    // is not given.
    StudioZorvik::BootOptions options;
    int seed = 0;
    int levels = 0;
    std::string screenshot;
    int width = 720, height = 1280;
    app.add_flag("--headless", headless,
                 "Run without a window: boot, report the status reached, exit (with --levels: play)");
    app.add_option("--data-dir", options.dataDir, "User data folder (preferences, SDK files)")
        ->check(FolderPath);
    app.add_option("--remote-config", options.remoteConfigFile, "JSON file of remote values")
        ->check(CLI::ExistingFile);
    app.add_option("--frames", options.frames,
                   "Headless: most frames to run; with --screenshot: frames to render (default 600)")
        ->check(Between(1, 10'000'000));
    app.add_option("--levels", levels, "Without a window: play this many levels, one line per level")
        ->check(Between(0, 1'000'000));
    // The seed goes to a variable of its own and the option is kept, so that a seed is passed on
    // only if one was given.
    auto* seedOption = app.add_option("--seed", seed, "Seed of the random generators")
                           ->check(Between(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    bool steer = false;
    app.add_flag(
        "--steer", steer,
        "With --levels: the steering finger plays (it looks ahead and steers for pickups and round "
        "obstacles) instead of the player's (which goes for the hair and takes no care of the blades)");
    std::string checkLevels;
    app.add_option("--check-levels", checkLevels,
                   "Without a window: play these levels (\"all\" or ids such as 2,43,45) one after another, "
                   "once with the finger held still and once with the steering finger; report per level "
                   "and finger the result, the finish, the ladder step and the hair length; fails when "
                   "the steering finger misses a finish or loses a level");
    app.add_option("--screenshot", screenshot,
                   "Render --frames frames of a scripted play offscreen (tap to start, steer left and "
                   "right) and write the last one to this PNG; needs a display (e.g. xvfb-run -a)");
    bool tapLeaderboard = false;
    app.add_flag(
        "--tap-leaderboard", tapLeaderboard,
        "With --screenshot: the finger taps the menu's leaderboard button instead of starting a run");
    int story = 0;
    app.add_option("--story", story,
                   "With --headless: enter the idle story area from the menu and walk to this many story "
                   "points (dialogs read, cut points passed), one line per point reached; with "
                   "--screenshot or in the window: the scripted finger walks the story that far")
        ->check(Between(0, 10'000));
    bool shop = false;
    app.add_flag("--shop", shop, "With --screenshot: open the shop from the menu instead of starting a run");
    bool tapEvent = false;
    app.add_flag(
        "--tap-event", tapEvent,
        "With --screenshot: the finger taps the menu's seasonal event button instead of starting a run "
        "(the button shows while an event runs, e.g. remote halloween_active_VQM true)");
    std::string theme;
    app.add_option(
        "--theme", theme,
        "With --dev: start in this theme, as if the event screen had switched to it (normal_theme, "
        "halloween_theme, christmas_theme, valentines_theme, spring_break_theme, summer_theme)");
    app.add_option("--width", width, "Window or screenshot width in pixels")->check(Between(64, 8192));
    app.add_option("--height", height, "Window or screenshot height in pixels")->check(Between(64, 8192));
    bool dev = false;
    app.add_flag(
        "--dev", dev,
        "Development build: the developer tools act (F2 switches the level editor on and off in the "
        "window; the debug panel's hidden access reads its gesture and code from HR_DEBUG_GESTURE and "
        "HR_DEBUG_ACCESS_CODE or the config folder's credentials.json)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // CLI::Success derives from CLI::ParseError, so it has to be caught first; otherwise
        // --help would end as a usage error.
        return app.exit(e); // --help, --version
    } catch (const CLI::ParseError& e) {
        // One line, and the usage error's exit status.
        std::cerr << "hairrunner: " << e.what() << " (see --help)" << std::endl;
        return 2;
    }
    // Checked after parsing, so --help and --version work without the game's data.
    if (!engine::Resources::AssetsFolderFound()) {
        // An empty HR_ASSETS_DIR counts as unset and gets the list of folders searched.
        if (const char* env = std::getenv("HR_ASSETS_DIR"); env && *env) {
            std::cerr << "hairrunner: HR_ASSETS_DIR is " << env << ", which is not a folder" << std::endl;
        } else {
            std::cerr << "hairrunner: the game's data was not found (looked in";
            const std::vector<std::string> folders = engine::Resources::AssetsFolderCandidates();
            for (std::size_t i = 0; i < folders.size(); ++i)
                std::cerr << (i ? ", " : " ") << folders[i];
            std::cerr << "); set HR_ASSETS_DIR to the game's assets folder" << std::endl;
        }
        return 1;
    }
    StudioZorvik::DevBuild::SetEnabled(dev);
    if (!theme.empty()) {
        // One message covers both mistakes. The parsed value serves only as a check; the name
        // itself is stored as text.
        if (!dev || !::EnumNames::Parse<StudioZorvik::ThemeType>(theme)) {
            std::cerr << "hairrunner: --theme needs --dev and a theme name (see --help)" << std::endl;
            return 2;
        }
        options.storedTheme = theme;
    }
    // A development build writes every analytics call to the log, for the debug console.
    StudioZorvik::Analytics::AnalyticsManager::AttachDebugConsoleAtCreation = dev;
    // The debug access is loaded only for a development build; otherwise the current one is left
    // as it is.
    if (dev)
        StudioZorvik::DebugAccess::Current() =
            StudioZorvik::DebugAccess::Load(engine::GameCredentials::DefaultConfigDir());
    // Tests whether the option was given, not its value, so --seed 0 is a real seed.
    if (*seedOption) options.seed = seed;

    // Refused here because the headless branches below return before the screenshot code is
    // reached.
    if (headless && !screenshot.empty()) {
        std::cerr << "hairrunner: --screenshot draws the game and cannot run with --headless" << std::endl;
        return 2;
    }
    // Comes before the other modes, so --levels, --story and --screenshot have no effect next to
    // it.
    if (!checkLevels.empty()) {
        std::vector<int> ids;
        if (!ParseLevelIds(checkLevels, ids)) {
            std::cerr << "hairrunner: --check-levels takes \"all\" or level ids separated by commas"
                      << std::endl;
            return 2;
        }
        // Every id is checked before the first level is played, so a typing error does not surface
        // halfway through a long check.
        if (const std::vector<int> unknown = UnknownLevels(ids); !unknown.empty()) {
            std::cerr << "hairrunner: --check-levels: no level";
            for (std::size_t i = 0; i < unknown.size(); ++i)
                std::cerr << (i ? ", " : " ") << unknown[i];
            std::cerr << " in " << engine::Resources::AssetsFolder() << "/levels" << std::endl;
            return 2;
        }
        return CheckLevels(options, ids);
    }
    // A story walk wins over --levels when both are given.
    if (headless && story > 0) {
        StudioZorvik::IdleStory::StoryWalkOptions walk;
        walk.boot = options;
        walk.points = story;
        StudioZorvik::IdleStory::StoryWalkReport report = StudioZorvik::IdleStory::StoryWalk(walk, std::cout);
        if (!report.ok) std::cerr << "story walk: " << report.error << std::endl;
        return report.ok ? 0 : 1;
    }
    // --headless alone boots and reports; with --levels 3 it plays three levels.
    if (headless) return levels > 0 ? PlayHeadless(options, levels, steer) : BootHeadless(options);

#ifdef HR_HAS_WINDOW
    engine::gl::WindowOptions window;
    window.width = width;
    window.height = height;
    // The story opens from the first level on for a story walk in the window.
    if (story > 0) options.remoteValues.emplace("idle_level_end_level", "1");
    if (!screenshot.empty()) {
        // Asked before booting. Unlike a window, a screenshot has no headless fallback, so the
        // program stops here.
        if (!engine::gl::DisplayAvailable()) {
            std::cerr << "hairrunner: --screenshot needs a display; run it under xvfb-run -a" << std::endl;
            return 2;
        }
        // The empty braces mean no callback after the picture. The flags and the story count go by
        // position and convert into each other silently, so their order must match the
        // declaration.
        StudioZorvik::ScreenshotResult shot = StudioZorvik::PlayToPng(
            options, options.frames, screenshot, window, {}, tapLeaderboard, shop, story, tapEvent);
        if (!shot.ok) {
            std::cerr << "hairrunner: " << shot.error << std::endl;
            return 1;
        }
        // A run that did not start is no failure: with the leaderboard, event, shop or story
        // options the finger does not start one.
        std::cout << "screenshot: wrote " << screenshot << " after " << options.frames << " frames ("
                  << (shot.started ? "run started, " : "run not started, ")
                  << EnumNames::ToString(shot.status) << ")" << std::endl;
        return 0;
    }
    if (!engine::gl::DisplayAvailable()) {
        std::cout << "hairrunner: no display found (DISPLAY/WAYLAND_DISPLAY unset or unreachable); "
                     "playing headless instead"
                  << std::endl;
    } else {
        // Only NoWindow goes on to the headless play below. A game that could not start ends with
        // 1, its reason already logged.
        switch (StudioZorvik::PlayInWindow(options, window)) {
        case StudioZorvik::WindowPlay::Played:
            return 0;
        case StudioZorvik::WindowPlay::GameFailed:
            return 1;
        case StudioZorvik::WindowPlay::NoWindow:
            std::cout << "hairrunner: the window could not be opened; playing headless instead" << std::endl;
            break;
        }
    }
#else
    // The picture cannot be made in this build, so this is an error, while a plain start carries
    // on headless.
    if (!screenshot.empty()) {
        std::cerr << "hairrunner: this build has no window backend, so no --screenshot" << std::endl;
        return 2;
    }
    std::cout << "hairrunner: this build has no window backend; playing headless instead" << std::endl;
#endif
    // Without a window: the levels asked for, else the boot to the menu and how to play on from there.
    if (levels > 0) return PlayHeadless(options, levels, steer);
    // Kept so that the hint can be printed after the boot's summary; the exit status is still the
    // boot's.
    const int result = BootHeadless(options);
    std::cout << "hairrunner: play levels without a window with --headless --levels N" << std::endl;
    return result;
}
