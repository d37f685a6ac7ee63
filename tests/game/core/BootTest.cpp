/*
 * Plays the game's start-up headlessly and checks its outcome: scene order, service order, hooks
 * between layers, splash picture, and the loading screen's wait and fade. Tests that need the
 * finished menu call the fixture's Boot and read its report. Those that must act earlier build
 * their own GameBoot, because remote values, scene loaders and hook changes have to go in after
 * Start and before the frames that use them. The last two tests use a bare engine without a
 * GameBoot, to watch one component alone.
 */
#include "BootFixture.h"

#include "game/core/GameManager.h"
#include "game/framework/ListExt.h"
#include "game/runner/player/RunnerLinks.h"
#include "game/scene/GameComponents.h"
#include "game/scene/GameLinks.h"
#include "game/scene/flow/LoadingManager.h"
#include "game/scene/flow/LoadingScreen.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnzuManager.h"
#include "game/services/OneSignalManager.h"
#include "game/services/ServicesGameLink.h"
#include "game/services/UIBannerManager.h"
#include "game/services/ZorvikTime.h"
#include "game/ui/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <string>
#include <utility>

using namespace StudioZorvik;
using coretest::BootedGame;

namespace {

class BootTest : public BootedGame {};

TEST(SeededBootTest, OneSeedGivesTheSameListShufflesAtEveryBoot) {
    // The pickups' colour rows are shuffled by the list helper's own generator; a seeded game (the
    // headless play, the level check) must shuffle them the same way each time it is played.
    engine::Log::SetStderr(false);
    // The boot is local to the lambda, so one game is gone before the next starts and the seed is
    // the only thing that differs between calls. The shuffle comes after Start, so it draws from
    // the generator as the boot left it.
    auto shuffledAfterBoot = [](int seed) {
        StudioZorvik::BootOptions options;
        options.persistPreferences = false;
        options.seed = seed;
        StudioZorvik::GameBoot boot(options);
        EXPECT_TRUE(boot.Start());
        std::vector<int> rows(12);
        std::iota(rows.begin(), rows.end(), 0);
        StudioZorvik::ListExt::Shuffle(rows);
        return rows;
    };
    const std::vector<int> first = shuffledAfterBoot(7);
    EXPECT_EQ(shuffledAfterBoot(7), first);
    // Guards against a shuffle that ignores the seed: with a fixed order, the equality above would
    // still pass.
    EXPECT_NE(shuffledAfterBoot(8), first);
}

TEST_F(BootTest, ThreeScenesInBuildOrderAndTheServicesInTheirOrder) {
    Boot();
    EXPECT_EQ(report.scenes, (std::vector<std::string>{"Start", "Loading", "Main"}));
    EXPECT_EQ(LoadingManager::BootLog(),
              (std::vector<std::string>{"DataUtility.Initialize", "RewardManager.Initialize", "DebugConsole",
                                        "ZorvikSoundState.Initialize", "MusicManager.Initialize",
                                        "ThemeManager.Initialize", "ZorvikWebConnection.Initialize",
                                        "IdleAreaController.Initialize", "UIManager.Initialize",
                                        "GameManager.Initialize"}));
    GameManager* gm = GameManager::instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->IsInitialized());
    EXPECT_EQ(gm->ActiveStatus(), GameStatus::MainPanel);
    EXPECT_TRUE(report.loadingScreenGone);
    EXPECT_FALSE(coretest::DebugConsoleStarted());
    // Asks only whether the hook is set. It has to be an ASSERT, since the next line calls the
    // hook and calling an empty std::function throws.
    ASSERT_TRUE(ServicesGameLink::IsMainPanelActive) << "the boot connects the services to the game manager";
    EXPECT_TRUE(ServicesGameLink::IsMainPanelActive());
    // The services that start at their own creation are in the scenes; the surviving ones outlive the
    // loading scene.
    ASSERT_NE(AdvertisementManager::Instance(), nullptr);
    // The manager's object must have moved to the persistent scene; left in the scene that created
    // it, it would be destroyed when that scene is replaced.
    EXPECT_EQ(AdvertisementManager::Instance()->GetSceneObject()->Scene()->Name(), "DontDestroyOnLoad");
    EXPECT_NE(OneSignalManager::Instance(), nullptr);
    EXPECT_NE(UIBannerManager::Instance(), nullptr);
    EXPECT_NE(ZorvikTime::Instance(), nullptr);
    EXPECT_NE(AnzuManager::Instance(), nullptr);
    // The streamed message is evaluated only when the expectation fails, so front() is not reached
    // on an empty list.
    EXPECT_TRUE(report.errorLines.empty()) << report.errorLines.front();
}

TEST_F(BootTest, EveryLinkBetweenTheLayersIsSetOnceTheGameSceneHasStarted) {
    Boot();
    const std::vector<std::string> empty = GameLinks::EmptyHooks();
    EXPECT_TRUE(empty.empty()) << "first empty hook: " << empty.front();
    EXPECT_TRUE(report.errorLines.empty()) << report.errorLines.front();
    // The check itself names what is missing.
    RunnerLinks::ShowChestPanel = {};
    ServicesGameLink::AdNotReadyText = {};
    // The names come back in the check's own order, not in the order of clearing: the services
    // hook is listed first although it was emptied second.
    EXPECT_EQ(GameLinks::EmptyHooks(),
              (std::vector<std::string>{"ServicesGameLink::AdNotReadyText", "RunnerLinks::ShowChestPanel"}));
}

TEST(HookCheckTest, AnEmptyHookStopsTheGameOnceTheGameSceneHasStarted) {
    // The check runs in the frame loop, so it stops a headless play, the window and a screenshot alike.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A hook the services call, and the maker of the shop the UI manager opens.
    const std::pair<const char*, std::function<void()>> hooks[] = {
        {"ServicesGameLink::AdNotReadyText", [] { ServicesGameLink::AdNotReadyText = {}; }},
        {"UIManager::MakeShopScreens", [] { UIManager::MakeShopScreens = {}; }},
    };
    // Each hook gets its own child process, so emptying it there leaves this process's hooks
    // alone. The exit codes tell the outcomes apart: 3 when Start fails, 0 when Run returns
    // despite the empty hook, and the expected 1 when the check stops the game. Logging to stderr
    // is switched on in the child because EXPECT_EXIT matches its pattern against that stream.
    for (const auto& [name, empty] : hooks)
        EXPECT_EXIT(
            {
                engine::Log::SetStderr(true);
                StudioZorvik::BootOptions options;
                options.persistPreferences = false;
                StudioZorvik::GameBoot boot(options);
                if (!boot.Start()) std::_Exit(3);
                empty();
                boot.Run();
                std::_Exit(0);
            },
            testing::ExitedWithCode(1), std::string("boot: the hook ") + name + " is not set")
            << name;
}

TEST_F(BootTest, TwoGameManagersInTheSceneStopTheBootWithTheDuplicateLine) {
    StudioZorvik::BootOptions options;
    options.persistPreferences = false;
    options.frames = 120;
    boot = std::make_unique<StudioZorvik::GameBoot>(options);
    ASSERT_TRUE(boot->Start());
    // The loader has to be registered between Start and Run, which is why the fixture's Boot isn't
    // used here. It records the scene in the report and loads the scene file itself, then adds a
    // second manager beside the one from the file. It captures this, so it reaches the boot
    // through the fixture's member.
    engine::SceneManager::Register("Main", [this] {
        boot->Report().scenes.push_back("Main");
        LoadSceneFile("Main");
        engine::SceneObject::Create("SecondGameManager")->AddComponent<GameManager>();
    });
    report = boot->Run();
    EXPECT_FALSE(report.reachedMainPanel);
    const std::string duplicate =
        "You have more than one GameManager in the scene. You only need 1, it's a singleton!";
    // Looks for the whole line among the errors, so other errors logged by the same boot don't
    // matter but a changed wording does.
    EXPECT_NE(std::find(report.errorLines.begin(), report.errorLines.end(), duplicate),
              report.errorLines.end())
        << report.Summary();
}

TEST_F(BootTest, TheDebugConsoleStartsOnlyWhenSwitchedOn) {
    // Boot stores the remote value after Start and before the first frame, so it's in place when
    // the loading steps read it. The services test above covers the opposite case, with no value
    // set.
    Boot({{"debug_active", "true"}});
    EXPECT_TRUE(coretest::DebugConsoleStarted());
}

TEST_F(BootTest, SplashPictureFollowsTheHalloweenSwitch) {
    for (bool halloween : {false, true}) {
        StudioZorvik::BootOptions options;
        options.persistPreferences = false;
        GameBoot game(options);
        ASSERT_TRUE(game.Start());
        // The switch has to be set before the step below, because that single frame is enough to
        // bring up the loading screen with its picture chosen.
        coretest::SetRemote({{"halloween_active_VQM", halloween ? "true" : "false"}});
        game.Step();
        LoadingScreen* screen = engine::Object::FindObjectOfType<LoadingScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->BackgroundImage, nullptr);
        EXPECT_EQ(screen->BackgroundImage->Sprite(), halloween ? "SplashHalloween" : "Splash");
    }
}

TEST_F(BootTest, TheLoadingScreenWaitsHalfASecondThenFadesOut) {
    StudioZorvik::BootOptions options;
    options.persistPreferences = false;
    GameBoot game(options);
    ASSERT_TRUE(game.Start());
    game.Step(); // Start scene -> loading scene
    LoadingScreen* screen = engine::Object::FindObjectOfType<LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    // The reference turns false once the object is destroyed, which a raw pointer can't show. The
    // fill and group pointers taken below belong to the same screen, so they may be used only
    // while this reference holds.
    engine::Ref<engine::SceneObject> object(screen->GetSceneObject());
    engine::Image* fill = screen->ProgressImage;
    engine::CanvasGroup* group = screen->canvasGroup;
    float lastFill = 0;
    int framesToMain = 0;
    // The limit of 30 frames turns a boot that never reaches the menu into a failed assertion
    // instead of an endless loop. Within it the bar may stand still but must not move backwards.
    while (!game.AtMainPanel() && framesToMain < 30) {
        game.Step();
        ++framesToMain;
        EXPECT_GE(fill->FillAmount(), lastFill);
        lastFill = fill->FillAmount();
    }
    ASSERT_TRUE(game.AtMainPanel());
    EXPECT_TRUE(object); // the screen survives the scene load
    game.Step();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
    // Together with the step above, this makes 30 frames after the menu with the screen still
    // opaque. At 60 frames a second that is the half second of waiting.
    for (int i = 0; i < 29; ++i)
        game.Step();
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f); // still waiting
    // Sixteen more frames, 46 after the menu, land in the middle of the fade, so alpha must lie
    // strictly between its two ends.
    for (int i = 0; i < 16; ++i)
        game.Step();
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_GT(group->Alpha(), 0.0f);
    for (int i = 0; i < 30 && object; ++i)
        game.Step();
    EXPECT_FALSE(object); // faded and removed
}

/// Runs another component's routine.
class RoutineHost : public engine::Component {};

TEST(LoadingScreenFade, StartsFromTheCurrentAlphaAndEndsExactlyOnTheTarget) {
    engine::Log::SetStderr(false);
    engine::Engine eng;
    engine::SceneObject* hidden = engine::SceneObject::Create("Screen");
    hidden->SetActive(false);
    auto* group = hidden->AddComponent<engine::CanvasGroup>();
    auto* screen = hidden->AddComponent<LoadingScreen>();
    screen->canvasGroup = group;
    group->SetAlpha(0.8f);
    auto* host = engine::SceneObject::Create("Host")->AddComponent<RoutineHost>();
    // The screen's object is inactive, so the fade is run by a component on an active object.
    host->StartRoutine(screen->Fade(0.0f, 0.5f));
    EXPECT_FLOAT_EQ(group->Alpha(), 0.8f);
    std::vector<float> alphas;
    for (int i = 0; i < 3; ++i) {
        eng.Step(0.3f);
        alphas.push_back(group->Alpha());
    }
    // Started outside a frame, its first step counted no time.
    EXPECT_FLOAT_EQ(alphas[0], 0.8f);
    // The second step is the first to count: 0.3 of 0.5 seconds is 60 percent of the way, so alpha
    // is 0.8 * 0.4 = 0.32. The third brings the time to 0.6 seconds, where an unclamped fade would
    // give 0.8 * (1 - 1.2) = -0.16 in place of 0.
    EXPECT_NEAR(alphas[1], 0.8f * (1.0f - 0.3f / 0.5f), 1e-5f);
    EXPECT_FLOAT_EQ(alphas[2], 0.0f); // overshoots the duration: exactly the target
}

TEST(LoadingManagerSteps, AFailingServiceDoesNotStopTheOnesAfterIt) {
    engine::Log::SetStderr(false);
    RegisterGameComponents();
    engine::Engine eng;
    // The log is static and shared by all boots in the process, so entries from an earlier test
    // are dropped first.
    LoadingManager::BootLog().clear();
    engine::LogCapture log;
    // Adding the component is enough to run the whole sequence; no frame is stepped. The log
    // capture must therefore exist before this line or it would miss the messages.
    auto* manager = engine::SceneObject::Create("LoadingManager")->AddComponent<LoadingManager>();
    // No music, theme, web, idle-area, UI or game manager: each step fails on its own.
    EXPECT_EQ(manager->Steps().size(), 10u);
    // The last step can only be listed if the failures before it didn't cut the sequence short.
    EXPECT_EQ(manager->Steps().back(), "GameManager.Initialize");
    EXPECT_TRUE(
        log.Contains(engine::LogChannel::Info, "Error Method : MusicManager.Initialize() | no MusicManager"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Info, "no GameManager in the scene"));
}

} // namespace
