/*
 * Runs the booted game through its status changes, level changes, shop defaults, story area, scene
 * reload and the sound state around adverts. A status change raises static events, and StatusLog
 * hooks into these to record their order, while other checks read the stored preferences, the
 * level manager and the publisher's events. Handlers put on static events must come off before the
 * locals they refer to are gone.
 */
#include "BootFixture.h"

#include "game/core/GameManager.h"
#include "game/core/MusicManager.h"

#include "engine/audio/AudioSource.h"
#include "game/character/ModelInfo.h"
#include "game/core/PrefManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/ShopTypes.h"
#include "game/framework/ZorvikAction.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerCreater.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/ZorvikSoundState.h"
#include "game/story/DialogPanelController.h"
#include "game/story/IdleAreaController.h"

#include "engine/store/PlayerPrefs.h"

#include <string>
#include <vector>

using namespace StudioZorvik;
using coretest::BootedGame;

namespace {

/// Records the status events in the order they are raised.
struct StatusLog {
    // An entry of handlers and the entry of events at the same index belong together; the
    // destructor relies on this to unhook each handler from its own event.
    std::vector<std::string> raised;
    std::vector<ZorvikHandler<>> handlers;
    // Pointers to events the log does not own; they must outlive it, which the static events of
    // GameManager do.
    std::vector<ZorvikAction<>*> events;

    StatusLog() {
        Watch(GameManager::OnGameStatusMainPanel, "MainPanel");
        Watch(GameManager::OnGameStatusInGame, "InGame");
        Watch(GameManager::OnGameStatusShop, "Shop");
        Watch(GameManager::OnGameStatusFinish, "Finish");
        Watch(GameManager::OnGameStatusSettingPanel, "SettingPanel");
        Watch(GameManager::OnGameStatusShowroomPanel, "ShowroomPanel");
        Watch(GameManager::OnGameStatusIdleArea, "IdleArea");
        Watch(GameManager::OnGameStatusChanged, "Changed");
    }
    // The handlers hold a pointer to this log, so they must be unhooked before it goes. For the
    // same reason a log must not be copied or moved once it is watching.
    ~StatusLog() {
        for (std::size_t i = 0; i < events.size(); ++i)
            *events[i] -= handlers[i];
    }
    // The name is captured by value because the parameter ends with this call, while the handler
    // runs later.
    void Watch(ZorvikAction<>& event, std::string name) {
        handlers.emplace_back([this, name] { raised.push_back(name); }, name);
        event += handlers.back();
        events.push_back(&event);
    }
};

class GameManagerTest : public BootedGame {
protected:
    // Looked up at each call, because loading the scene again replaces the manager.
    GameManager* gm() { return GameManager::instance(); }
};

TEST_F(GameManagerTest, EachStatusRaisesItsOwnEventThenTheGeneralOne) {
    Boot();
    // GameEndPanel and ChestPanel have no event of their own here, so only the general one is
    // expected for them.
    struct Case {
        GameStatus status;
        std::vector<std::string> expected;
    } cases[] = {
        {GameStatus::MainPanel, {"MainPanel", "Changed"}},
        {GameStatus::InGame, {"InGame", "Changed"}},
        {GameStatus::InGame, {"InGame", "Changed"}}, // the same status again raises again
        {GameStatus::Shop, {"Shop", "Changed"}},
        {GameStatus::Finish, {"Finish", "Changed"}},
        {GameStatus::SettingPanel, {"SettingPanel", "Changed"}},
        {GameStatus::GameEndPanel, {"Changed"}},
        {GameStatus::ShowroomPanel, {"ShowroomPanel", "Changed"}},
        {GameStatus::ChestPanel, {"Changed"}},
        {GameStatus::IdleArea, {"IdleArea", "Changed"}},
    };
    for (const Case& c : cases) {
        // A fresh log for each row, so that it holds the events of this one change and nothing
        // from the row before.
        StatusLog log;
        // With an argument the call sets the status and raises the events; without one, as below,
        // it reads the status.
        gm()->ActiveStatus(c.status);
        EXPECT_EQ(log.raised, c.expected) << EnumNames::ToString(c.status);
        EXPECT_EQ(gm()->ActiveStatus(), c.status);
    }
}

TEST_F(GameManagerTest, FinishSetsGameFinishBeforeItsEventAndAFailingListenerStopsNoOne) {
    Boot();
    // Cleared first, so that a true seen by the listener can only come from the status change.
    gm()->gameFinish = false;
    bool seenFinished = false;
    int after = 0;
    // Reads the flag while the event is being raised, which shows that it was set before and not
    // after.
    ZorvikHandler<> check([&] { seenFinished = gm()->gameFinish; }, "Check");
    // Stands between the other two listeners, so "Next" is reached only if the exception is caught
    // for each listener separately.
    ZorvikHandler<> boom([] { throw std::runtime_error("listener failed"); }, "Boom");
    ZorvikHandler<> next([&] { ++after; }, "Next");
    GameManager::OnGameStatusFinish += check;
    GameManager::OnGameStatusFinish += boom;
    GameManager::OnGameStatusFinish += next;
    engine::LogCapture log;
    gm()->ActiveStatus(GameStatus::Finish);
    // The handlers refer to locals of this test and the event is static, so they come off before
    // the test can return.
    GameManager::OnGameStatusFinish -= check;
    GameManager::OnGameStatusFinish -= boom;
    GameManager::OnGameStatusFinish -= next;
    EXPECT_TRUE(seenFinished);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Info, "Error Method : Boom() | listener failed"));
}

TEST_F(GameManagerTest, TheFirstLevelBuildShowsTheMenuOnce) {
    // Made before the boot, since the events in question are raised during it. This works because
    // the events are static and need no manager.
    StatusLog log;
    Boot();
    EXPECT_EQ(log.raised, (std::vector<std::string>{"MainPanel", "Changed"}));
    EXPECT_EQ(gm()->QZLevelManager->PassedLevelCount, 0);
    EXPECT_EQ(gm()->QZLevelManager->CurrentLevel()->LevelID, 43); // the first id of the level order
}

TEST_F(GameManagerTest, NextAndRestartLevel) {
    Boot();
    Felmora::LevelManager* builder = gm()->QZLevelManager;
    StatusLog log;
    int nextLoaded = 0;
    ZorvikHandler<> onNext([&] { ++nextLoaded; }, "OnNext");
    GameManager::OnNextLevelLoaded += onNext;

    // A win other than 0, so that its reset by the next level can be seen.
    gm()->GameWinMoney(40);
    // With true the stored level goes up from 1 to 2. The passed count goes up by one as well, as
    // it does with false further down.
    gm()->NextLevel(true);
    EXPECT_EQ(PrefManager::GetLevel(), 2);
    EXPECT_EQ(builder->CurrentLevel()->LevelID, 45);
    EXPECT_EQ(builder->PassedLevelCount, 1);
    EXPECT_EQ(gm()->GameWinMoney(), 0);
    EXPECT_EQ(nextLoaded, 1);
    EXPECT_EQ(log.raised, (std::vector<std::string>{"MainPanel", "Changed"})); // from the build's UI reset

    // Set by hand to show that NextLevel clears the flag even when it is told not to raise the
    // level.
    PrefManager::IsPreIncrementedLevel = true;
    gm()->NextLevel(false);
    EXPECT_FALSE(PrefManager::IsPreIncrementedLevel);
    EXPECT_EQ(PrefManager::GetLevel(), 2);

    // Builds the same level again without touching the stored one. That is the fourth build, after
    // the boot and two calls of NextLevel.
    gm()->RestartLevel();
    EXPECT_EQ(PrefManager::GetLevel(), 2);
    EXPECT_EQ(builder->PassedLevelCount, 2); // lowered by one, raised again by the rebuild
    EXPECT_EQ(builder->BuildCount(), 4);
    GameManager::OnNextLevelLoaded -= onNext;

    // The stored level picks its place in the level order.
    PrefManager::SetLevel(4);
    // With false the stored 4 is used as it stands and gives id 140, where level 1 gave 43 and
    // level 2 gave 45.
    gm()->NextLevel(false);
    EXPECT_EQ(builder->CurrentLevel()->LevelID, 140);
}

TEST_F(GameManagerTest, BonusLevelWithAnUnknownIdBuildsTheRecoveryLevelAndRunsAtOnce) {
    Boot();
    StatusLog log;
    // 999 is not among the known ids, so the recovery level is built in its place and the miss is
    // reported.
    gm()->BonusLevelStart(999);
    EXPECT_TRUE(gm()->IsBonusLevel);
    EXPECT_EQ(gm()->QZLevelManager->CurrentLevel()->LevelID, Felmora::LevelManager::RecoveryLevelID);
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::InGame);
    // The build first resets the screens to the menu, and only then does the bonus level start
    // running.
    EXPECT_EQ(log.raised, (std::vector<std::string>{"MainPanel", "Changed", "InGame", "Changed"}));
    std::vector<std::string> events = coretest::PublisherEventNames();
    EXPECT_NE(std::find(events.begin(), events.end(), "levelId_not_in_the_list"), events.end());
    // The event carries the id that was asked for, not that of the recovery level built instead.
    EXPECT_EQ(coretest::LastPublisherEventInt("bonus_level_started", "LevelID"), 999);
    gm()->NextLevel(false);
    EXPECT_FALSE(gm()->IsBonusLevel);
}

TEST_F(GameManagerTest, DefaultItemsOfAFreshInstallAndTheWithdrawnSkin) {
    Boot({{"new_shop_active", "true"}});
    for (const char* item : {"Player0", "StraightHair", "HotAccessory0", "HotHeadAccessory0"})
        EXPECT_TRUE(ShopPrefManager::GetIsBuy(item)) << item;

    // A save that owns and wears "Player30".
    ShopPrefManager::SetBuy("Player30");
    ShopPrefManager::SetActiveItem(ShopType::Player, "Player30");
    ShopPrefManager::SetActiveItem(ShopType::HairStyle, "WavyHair");
    // Runs the start-up work a second time, now on the prepared save. The skin is taken away and
    // "Player0" is worn again, while the chosen hair stays, so only the withdrawn item is
    // replaced.
    gm()->Awake();
    EXPECT_FALSE(ShopPrefManager::GetIsBuy("Player30"));
    EXPECT_EQ(ShopPrefManager::GetActiveItem(ShopType::Player), "Player0");
    EXPECT_EQ(ShopPrefManager::GetActiveItem(ShopType::HairStyle), "WavyHair");
}

TEST_F(GameManagerTest, AppClosedLocationAndIdleArea) {
    Boot();
    using StudioZorvik::AppClosedLocation;
    // Two places are set in a row, so that going back one step must land on the first of them.
    gm()->SetAppClosedLocation(AppClosedLocation::chest_screen);
    gm()->SetAppClosedLocation(AppClosedLocation::idle_level_end);
    gm()->SetPreviousAppClosedLocation();
    EXPECT_EQ(gm()->AppClosedLocation, AppClosedLocation::chest_screen);

    IdleStory::IdleAreaController* idle = gm()->GetIdleAreaController();
    ASSERT_NE(idle, nullptr);
    gm()->ActiveStatus(GameStatus::IdleArea);
    gm()->StartIdleArea(UI::OpenType::forced_open);
    EXPECT_EQ(gm()->IdleAreaCameFrom(), "forced_open");
    EXPECT_TRUE(idle->IsIdleAreaStarted);
    EXPECT_EQ(EnumNames::ToString(gm()->ActiveStatus()), "IdleArea");
    EXPECT_EQ(coretest::PublisherEventNames().back(), "idle_level_started");

    // The area follows the dialog's camera event. Undefined, sent next, is no request and leaves
    // the state at CloseUp.
    DialogSystem::DialogPanelController::OnSetCameraState.Invoke(DialogSystem::DialogCameraState::CloseUp);
    EXPECT_EQ(idle->CameraState(), IdleStory::IdleCameraState::CloseUp);
    DialogSystem::DialogPanelController::OnSetCameraState.Invoke(DialogSystem::DialogCameraState::Undefined);
    EXPECT_EQ(idle->CameraState(), IdleStory::IdleCameraState::CloseUp);

    // Started only now, so that the events of entering the area are left out.
    StatusLog log;
    gm()->FinishIdleArea();
    EXPECT_FALSE(idle->IsIdleAreaStarted);
    // The menu layout that follows the idle area writes tap_to_start over idle_level_end.
    EXPECT_EQ(gm()->AppClosedLocation, AppClosedLocation::tap_to_start);
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel);
    EXPECT_EQ(log.raised, (std::vector<std::string>{"MainPanel", "Changed"}));
}

TEST_F(GameManagerTest, TheStoryAreaKeepsTheRunnersHairOnTheBodyItShowsAndGivesTheOwnSkinBack) {
    // A runner in a skin of another body (Player5 is a male one): the area dresses it in "Player0".
    // Its hair was built on the hidden body, and the next run went without hair and never left its finish.
    Boot();
    ShopPrefManager::SetBuy("Player5");
    ShopPrefManager::SetActiveItem(ShopType::Player, "Player5");
    ASSERT_NE(PlayerCreater::instance(), nullptr);
    PlayerCreater::instance()->SetActivePlayer();
    StepSeconds(0.2f);
    // Looked up at each call, because a change of skin can put another model in place. It gives
    // null when there is no player or no model.
    auto body = [] {
        PlayerController* p = PlayerController::instance;
        return p && p->ModelInfo ? p->ModelInfo->GetSceneObject() : nullptr;
    };
    // Active objects alone are not enough: the hair must also hang below the body now in use. Hair
    // left on another body fails the last check.
    auto hairShown = [&body] {
        PlayerController* p = PlayerController::instance;
        HairBaseController* hair = p ? p->GetHairBaseController() : nullptr;
        return hair && body() && body()->ActiveInHierarchy() && hair->GetSceneObject()->ActiveInHierarchy() &&
               hair->GetTransform()->IsChildOf(body()->GetTransform());
    };
    // Stops the test if the skin was not put on, because the swap to "Player0" would then prove
    // nothing.
    ASSERT_EQ(body()->Name(), "Male");
    gm()->ActiveStatus(GameStatus::IdleArea);
    gm()->StartIdleArea(UI::OpenType::self_open);
    // Gives the area time to dress the runner before the body and hair are looked at.
    StepSeconds(1.5f);
    EXPECT_EQ(body()->Name(), "Player0");
    EXPECT_TRUE(hairShown()) << "in the story area";
    gm()->FinishIdleArea();
    StepSeconds(1.0f);
    EXPECT_EQ(body()->Name(), "Male");
    EXPECT_TRUE(hairShown()) << "back at the menu";
}

} // namespace

namespace {

TEST_F(GameManagerTest, PreviousLevelLoadsTheGameSceneAgain) {
    Boot();
    gm()->NextLevel(true);
    ASSERT_EQ(PrefManager::GetLevel(), 2);
    // A checked reference, which turns false once the manager is destroyed. A plain pointer could
    // not be asked that after the reload.
    engine::Ref<GameManager> old(gm());
    gm()->PreviousLevel();
    // The reload takes frames to finish; only after them is the old manager gone and the new one
    // in place.
    Step(3);
    EXPECT_FALSE(old);
    ASSERT_NE(gm(), nullptr);
    EXPECT_TRUE(boot->AtMainPanel());
    EXPECT_EQ(PrefManager::GetLevel(), 1);
    EXPECT_EQ(gm()->QZLevelManager->CurrentLevel()->LevelID, 43) << "the first level of the default funnel";
    // The new scene's services answer the status events once, not twice.
    StatusLog log;
    // The volume is read from the new scene's music manager, so this also shows that the new
    // services are hooked up to the static events.
    gm()->ActiveStatus(GameStatus::Shop);
    EXPECT_FLOAT_EQ(gm()->GetMusicManager()->Source()->Volume(), 0.1f);
    EXPECT_EQ(log.raised, (std::vector<std::string>{"Shop", "Changed"}));
}

TEST_F(GameManagerTest, SoundStateAroundRewardedAds) {
    Boot();
    ZorvikSoundState* state = ZorvikSoundState::Instance();
    EXPECT_TRUE(state->IsInitialized());
    engine::LogCapture log;
    // The flag is static and set by hand here. The start of the advert must note it as true, which
    // the logged line confirms.
    ZorvikSoundState::DeviceAudioOutputStarted = true;
    AdvertisementManager::OnRewardedStarted.Invoke();
    EXPECT_TRUE(
        log.Contains(engine::LogChannel::Info, "ZorvikSoundState.AdStarted(): _isAudioOutputStarted: True"));
    ZorvikSoundState::DeviceAudioOutputStarted = false; // the advert took the output
    // The end of the advert puts back the state noted at its start, so the flag turns true again
    // although it was false just before.
    AdvertisementManager::OnAnyRewardedCompleted.Invoke();
    EXPECT_TRUE(ZorvikSoundState::DeviceAudioOutputStarted);
}

} // namespace
