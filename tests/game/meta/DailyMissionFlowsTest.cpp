// The daily missions as a player meets them in the booted game: the menu's DAILY button opens the
// screen every time, a mission's GO opens what it names, and the day is the time service's day.

#include "game/core/GameManager.h"
#include "game/meta/BoosterUpgradeScreens.h"
#include "game/meta/DailyMissionMenuView.h"
#include "game/meta/DailyMissionRemainingTimeArea.h"
#include "game/meta/DailyMissionsPanelController.h"
#include "game/meta/DailyMissionsPrefManager.h"
#include "game/meta/NewDailyMissionItemRow.h"
#include "game/meta/NewDailyMissionPanel.h"
#include "game/scene/Boot.h"
#include "game/services/ZorvikTime.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopPanelController.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "support/FakeWebServer.h"
#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputDriver.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>

using namespace StudioZorvik;
using namespace StudioZorvik::DailyMissions;

namespace {

// Boots the whole game over a temporary data folder and a fake web server, then plays the daily
// missions through real taps and stepped frames. The device clock is replaced by static hooks
// before the boot and set years away from the server's date, so a result shows which of the two
// clocks the game followed. Boot returns once the menu is ready for input; from there the tests
// tap buttons, let frames pass with Until and look up the live panels again after each step.
DateTime At(int y, int m, int d, int hour) {
    DateTime t = DateTime::FromDate(y, m, d, DateTimeKind::Utc).value();
    t.ticks += static_cast<std::int64_t>(hour) * 3600 * DateTime::TicksPerSecond;
    return t;
}

class DailyMissionFlowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        // The device's own clock stands years away from the time service's answer.
        ZorvikTime::DeviceUtcNow = [] { return At(2026, 12, 27, 20); };
        // A zero offset makes the device's local time equal to UTC, whatever time zone the machine
        // is in.
        ZorvikTime::DeviceUtcOffsetSeconds = [](const DateTime&) { return std::int64_t{0}; };
    }
    void TearDown() override {
        // The driver was built on the boot's engine, so it goes first. The clock hooks are cleared
        // last, while no game is left to read them, and must not leak into other tests.
        driver.reset();
        boot.reset();
        ZorvikTime::DeviceUtcNow = {};
        ZorvikTime::DeviceUtcOffsetSeconds = {};
    }

    /// Boots to the menu with daily missions on; `missions` (five ids) is every day's list, and the time
    /// service answers 2022-10-26 15:00 UTC unless `timeService` is off.
    void Boot(const std::string& missions = "", bool timeService = true) {
        server = std::make_unique<testsupport::FakeWebServer>("test-secret", "test-game");
        server->SetDate("10/26/2022 15:00:00");
        // The settings file has to be complete before GameBoot is created; the stream is a
        // temporary, so it is closed at the end of this statement. In the raw strings the quote
        // just before the closing parenthesis belongs to the JSON.
        std::ofstream(std::filesystem::path(data.Path()) / engine::SdkSettings::kUserFileName)
            << R"({"hosts": {"time_service": ")" << (timeService ? server->Url() + "/v2/time" : "")
            << R"("}})";
        BootOptions options;
        options.dataDir = data.Path();
        options.seed = 3;
        options.remoteValues["daily_mission_active_v2"] = "true";
        options.remoteValues["daily_mission_start_level"] = "1";
        if (!missions.empty()) {
            // Repeats the same entry for seven days, joined by underscores: "6,7,8,9,29" gives
            // "6,7,8,9,29-3,4,5_6,7,8,9,29-3,4,5" and so on, so the list is the same whichever day
            // the clock gives.
            std::string list;
            for (int day = 0; day < 7; ++day)
                list += (day == 0 ? "" : "_") + missions + "-3,4,5";
            options.remoteValues["daily_mission_mission_list"] = list;
        }
        boot = std::make_unique<GameBoot>(options);
        ASSERT_TRUE(boot->Start());
        driver = std::make_unique<engine::InputDriver>(boot->Engine());
        // Waits for a filled panel as well as a visible button, because the tests tap mission rows
        // that exist only once the panel is filled.
        ASSERT_TRUE(Until(10, [this] {
            return Panel() != nullptr && Panel()->IsFilled() && Shown(Menu()) &&
                   GameManager::instance()->ActiveStatus() == GameStatus::MainPanel;
        })) << "the menu never showed its DAILY button over a filled screen";
        Until(1, [] { return false; }); // the menu's input blocker goes
    }
    // Counts 60 steps to a second, so 0.5 seconds is 30 frames. The condition is tested before
    // each step and once more after the last one, so a change made by the final frame still
    // counts. A condition that is never true turns the call into a plain wait.
    bool Until(float seconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            boot->Step();
        }
        return done();
    }
    // Accepts null and looks at the whole parent chain, so the result of a lookup can be passed in
    // directly and a panel under a hidden parent counts as hidden.
    static bool Shown(engine::Component* c) {
        return c != nullptr && c->GetSceneObject()->ActiveInHierarchy();
    }
    // Looked up afresh on each call, since a test may boot a second game and a kept pointer would
    // belong to the first.
    static NewDailyMissionPanel* Panel() {
        DailyMissionsPanelController* c = DailyMissionsPanelController::Instance();
        return c != nullptr ? c->LivePanel() : nullptr;
    }
    static DailyMissionMenuView* Menu() { return engine::Object::FindObjectOfType<DailyMissionMenuView>(); }
    // True only if the button exists, is shown and the driver's tap landed on it. One frame is
    // stepped in either case, so that a tap that landed is processed before the caller looks at
    // the result.
    bool Tap(ZorvikButton* button) {
        auto* rect =
            button != nullptr ? dynamic_cast<engine::RectTransform*>(button->GetTransform()) : nullptr;
        const bool hit = rect != nullptr && Shown(button) && driver->TapOn(rect);
        boot->Step();
        return hit;
    }
    /// Taps DAILY and waits for the screen.
    bool OpenDaily() {
        // A missed tap returns false at once, without waiting for the screen.
        return Tap(Menu()->_button) && Until(1, [] { return Shown(Panel()); });
    }
    // A shop panel that exists but is hidden is reported as null, so callers need just one check
    // for an open shop.
    ShopPanel* Shop() {
        ShopPanel* shop = ShopPanelController::Of(UIManager::Instance())->ActiveShopPanel();
        return Shown(shop) ? shop : nullptr;
    }

    // Members are destroyed in reverse order, so the folder and the server outlive the game that
    // uses them even if TearDown did not reset it.
    testsupport::TempFolder data;
    std::unique_ptr<testsupport::FakeWebServer> server;
    std::unique_ptr<GameBoot> boot;
    std::unique_ptr<engine::InputDriver> driver;
};

} // namespace

TEST_F(DailyMissionFlowsTest, TheDayIsTheTimeServicesDayNotTheDevicesClock) {
    Boot();
    // The service's 26 October 2022 is a Wednesday, while the device's 27 December 2026 is a
    // Sunday, so weekday 3 can't come from the device.
    EXPECT_EQ(DailyMissionsPrefManager::CurrentDay, 3);
    EXPECT_EQ(DailyMissionsPrefManager::CurrentWeekDay, 3);
}

TEST_F(DailyMissionFlowsTest, DailyOpensTheScreenAgainEveryTimeItWasClosed) {
    Boot();
    // Repeated visits catch a screen that opens once and then stays closed.
    for (int visit = 0; visit < 3; ++visit) {
        ASSERT_TRUE(OpenDaily()) << "visit " << visit;
        ASSERT_TRUE(Tap(Panel()->_exitButton));
        ASSERT_TRUE(Until(1, [] { return !Shown(Panel()); }));
        Until(0.7f, [] { return false; });
    }
}

TEST_F(DailyMissionFlowsTest, GoOnAMissionOpensWhatItNames) {
    // Mission ids are table rows: hair style 6, hair colour 7, character 8, accessory 9, x2 upgrade 29;
    // then magnet upgrade 28, spend diamonds 30 (the characters), levels 2 (only leaves the screen).
    struct Case {
        // The row's position on the screen, which matches the position of the mission's id in the
        // boot's list.
        int row;
        std::optional<ShopType> shop; // the shop on that tab
        bool boosters;                // the booster upgrades
    };
    // A day holds five missions, so the eight kinds need two boots; ids 3 and 4 only fill up the
    // second list and have no case.
    const std::vector<std::pair<std::string, std::vector<Case>>> boots = {
        {"6,7,8,9,29",
         {{0, ShopType::HairStyle, false},
          {1, ShopType::Hair, false},
          {2, ShopType::Player, false},
          {3, ShopType::Accessory, false},
          {4, std::nullopt, true}}},
        {"28,30,2,3,4", {{0, std::nullopt, true}, {1, ShopType::Player, false}, {2, std::nullopt, false}}},
    };
    for (const auto& [missions, cases] : boots) {
        Boot(missions);
        for (const Case& c : cases) {
            SCOPED_TRACE("missions " + missions + " row " + std::to_string(c.row));
            ASSERT_TRUE(OpenDaily());
            NewDailyMissionItemRow* row = Panel()->_dailyMissionItemViews[static_cast<std::size_t>(c.row)];
            ASSERT_TRUE(Tap(row->GoButton));
            Until(0.2f, [] { return false; });
            auto* boosters = engine::Object::FindObjectOfType<BoosterSystem::BoosterUpgradePanel>();
            // Both screens are checked for each case, so a mission that names neither, such as id
            // 2, also proves that nothing else opened.
            EXPECT_EQ(Shown(boosters), c.boosters);
            EXPECT_EQ(Shop() != nullptr, c.shop.has_value());
            // The shop is tested again because the EXPECT above doesn't stop the test, and a
            // missing shop must not be dereferenced.
            if (c.shop && Shop() != nullptr) {
                EXPECT_EQ(Shop()->activeShopType, *c.shop);
                EXPECT_EQ(GameManager::instance()->ActiveStatus(), GameStatus::Shop);
            }
            EXPECT_FALSE(Shown(Panel())) << "GO leaves the screen";
            // Back to the menu the way a player goes.
            if (Shop() != nullptr) {
                ASSERT_TRUE(Tap(Shop()->_exitButton));
            }
            if (Shown(boosters)) {
                ASSERT_TRUE(Tap(boosters->_exitButton));
            }
            if (Shown(Panel())) {
                ASSERT_TRUE(Tap(Panel()->_exitButton));
            }
            // The next case taps DAILY, so the status has to be back at the main panel and the
            // screen gone first.
            ASSERT_TRUE(Until(2, [] {
                return GameManager::instance()->ActiveStatus() == GameStatus::MainPanel && !Shown(Panel());
            }));
            Until(0.7f, [] { return false; });
        }
        // The old game has to go before the next Boot: assigning a new GameBoot to the pointer
        // would construct it while the old one was still alive.
        driver.reset();
        boot.reset();
    }
}

TEST_F(DailyMissionFlowsTest, TheScreensTimeToMidnightRunsAndARewindAsksForOneMoreDayChange) {
    Boot();
    ASSERT_TRUE(OpenDaily());
    auto* area = engine::Object::FindObjectOfType<DailyMissionRemainingTimeArea>();
    ASSERT_TRUE(Shown(area)) << "the screen carries the area";
    // Gives the area some frames to write its text and its remaining time.
    Until(0.5f, [] { return false; });
    ASSERT_NE(area->TimeDisplayText, nullptr);
    EXPECT_FALSE(area->TimeDisplayText->GetText().empty()) << "the time to midnight is written";
    const float before = area->lastRemainingTime;
    EXPECT_GT(before, 0.0f);
    // A day has 86400 seconds; from the server's 15:00 about 32400 of them are left.
    EXPECT_LE(before, 86400.0f);
    // Kept only for the failure message below; the new day's count starts again from its own
    // login.
    const int logins = DailyMissionsPrefManager::GetMissionProgress(DailyMissionType::Login_to_Tressvale);
    // The developer rewind sets the day up on the next date: its own day change, then the area's one.
    DailyMissionsPanelController::Instance()->RewindNextDay();
    // The rewind takes effect within the call: day and login count are read before another frame
    // is stepped.
    EXPECT_EQ(DailyMissionsPrefManager::CurrentDay, 4);
    EXPECT_EQ(DailyMissionsPrefManager::GetMissionProgress(DailyMissionType::Login_to_Tressvale), 1)
        << "the new day starts with its login";
    // Runs 60 frames, enough to show that the area asks for its day change once and not on each
    // frame, which would push the count past 2.
    Until(1, [] { return false; });
    EXPECT_EQ(DailyMissionsPrefManager::GetMissionProgress(DailyMissionType::Login_to_Tressvale), 2)
        << "exactly one more day change, on the same day (" << logins << " logins before)";
    EXPECT_EQ(DailyMissionsPrefManager::CurrentDay, 4);
}
