// The daily missions in a booted game, headless: the game left running in the menu across a midnight
// of its (simulated) clock rolls to the next day's missions by itself.

#include "game/core/GameManager.h"
#include "game/meta/DailyMissionMenuView.h"
#include "game/meta/DailyMissionsPanel.h"
#include "game/meta/DailyMissionsPanelController.h"
#include "game/meta/DailyMissionsPrefManager.h"
#include "game/meta/NewDailyMissionItemRow.h"
#include "game/meta/NewDailyMissionPanel.h"
#include "game/scene/Boot.h"
#include "game/services/ZorvikTime.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/sdk/SdkSettings.h"

#include <gmock/gmock.h>

#include <fstream>
#include <functional>

using namespace StudioZorvik;
using namespace StudioZorvik::DailyMissions;
using ::testing::ElementsAre;

namespace {

DateTime At(int y, int m, int d, int hour, int minute, int second) {
    DateTime t = DateTime::FromDate(y, m, d, DateTimeKind::Utc).value();
    t.ticks += (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * DateTime::TicksPerSecond;
    return t;
}

} // namespace

TEST(DailyMissionsSceneTest, AGameLeftRunningPastMidnightRollsToTheNextDay) {
    engine::Log::SetStderr(false);
    // The device clock runs with the game's real-time clock from 23:59:40 on the cycle's third day.
    const DateTime start = At(2022, 10, 26, 23, 59, 40);
    ZorvikTime::DeviceUtcNow = [start] {
        DateTime t = start;
        t.ticks += static_cast<std::int64_t>(engine::Time::RealtimeSinceStartup() * DateTime::TicksPerSecond);
        return t;
    };
    struct ClockBack {
        ~ClockBack() { ZorvikTime::DeviceUtcNow = {}; }
    } clockBack;
    testsupport::TempFolder data;
    // No time server: the day's clock is the device's at once, not after however long a failed lookup of
    // the default host takes on this machine.
    std::ofstream(std::filesystem::path(data.Path()) / engine::SdkSettings::kUserFileName)
        << R"({"hosts": {"time_service": ""}})";
    BootOptions options;
    options.dataDir = data.Path();
    options.seed = 3;
    options.remoteValues["daily_mission_active_v2"] = "true";
    options.remoteValues["daily_mission_start_level"] = "1";
    GameBoot boot(options);
    ASSERT_TRUE(boot.Start());
    auto until = [&boot](float seconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            boot.Step();
        }
        return done();
    };
    ASSERT_TRUE(until(10, [] {
        auto* c = DailyMissionsPanelController::Instance();
        auto* view = engine::Object::FindObjectOfType<DailyMissionMenuView>();
        return c != nullptr && c->LivePanel() != nullptr && c->LivePanel()->IsFilled() && view != nullptr &&
               view->GetSceneObject()->ActiveInHierarchy();
    })) << "the menu's daily-missions entry never showed a filled screen";
    NewDailyMissionPanel* panel = DailyMissionsPanelController::Instance()->LivePanel();
    ASSERT_EQ(DailyMissionsPrefManager::CurrentDay, 3);
    auto ids = [panel] {
        std::vector<int> out;
        for (auto* row : panel->_dailyMissionItemViews)
            out.push_back(row->missionId);
        return out;
    };
    EXPECT_THAT(ids(), ElementsAre(1, 21, 14, 26, 27));
    GameManager::OnGameResultDetermined.Invoke(true); // a won level before midnight
    ASSERT_EQ(DailyMissionsPrefManager::GetMissionProgress(DailyMissionType::Complete_x_levels), 1);
    ASSERT_TRUE(
        DailyMissionsPanelController::Instance()->HasTimer(DailyMissionsPanelController::kMenuTimerId));

    // The menu's midnight countdown ends, the server time is read again and the day's data follow.
    ASSERT_TRUE(until(40, [] { return DailyMissionsPrefManager::CurrentDay == 4; }))
        << "still day " << DailyMissionsPrefManager::CurrentDay;
    boot.Step();
    EXPECT_THAT(ids(), ElementsAre(57, 75, 81, 68, 34));
    EXPECT_EQ(DailyMissionsPrefManager::GetMissionProgress(DailyMissionType::Complete_x_levels), 0);
    EXPECT_EQ(DailyMissionsPrefManager::GetMissionProgress(DailyMissionType::Login_to_Tressvale), 1)
        << "the new day's login, once";
    // And the menu's countdown runs again, to the following midnight.
    until(3, [] { return false; });
    EXPECT_TRUE(ZorvikTime::Instance()->HasTimer(DailyMissionsPanelController::kMenuTimerId));
    EXPECT_GT(ZorvikTime::Instance()->GetRemainingTime(DailyMissionsPanelController::kMenuTimerId), 86000);
}

// While the missions are off (the remote switch's default) neither layout is built at boot; opened anyway
// (a developer tool, the layout check), the live one shows whole, its rows in place.
TEST(DailyMissionsSceneTest, LayoutsOfMissionsSwitchedOffWaitUnbuiltUntilShown) {
    engine::Log::SetStderr(false);
    testsupport::TempFolder data;
    BootOptions options;
    options.dataDir = data.Path();
    options.seed = 3;
    GameBoot boot(options);
    ASSERT_TRUE(boot.Start());
    for (int i = 0; i < 600 && !boot.AtMainPanel(); ++i)
        boot.Step();
    ASSERT_TRUE(boot.AtMainPanel());
    auto* controller = DailyMissionsPanelController::Instance();
    ASSERT_NE(controller, nullptr);
    NewDailyMissionPanel* panel = controller->LivePanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(controller->OlderPanel(), nullptr);
    EXPECT_TRUE(panel->GetSceneObject()->HasDeferredChildren());
    EXPECT_TRUE(controller->OlderPanel()->GetSceneObject()->HasDeferredChildren());
    EXPECT_TRUE(panel->_dailyMissionItemViews.empty());

    controller->ShowPanel(UI::OpenType::self_open);
    boot.Step();
    EXPECT_TRUE(panel->GetSceneObject()->ActiveInHierarchy());
    EXPECT_FALSE(panel->GetSceneObject()->HasDeferredChildren());
    EXPECT_EQ(panel->_dailyMissionItemViews.size(), 5u);
    EXPECT_GT(panel->GetTransform()->ChildCount(), 0);
}
