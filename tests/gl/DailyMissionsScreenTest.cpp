// The daily-missions screen as the window draws it, opened from the menu of a booted game.

#include "GlTestSupport.h"

#include "game/core/Boot.h"
#include "game/core/PrefManager.h"
#include "game/meta/DailyMissionMenuView.h"
#include "game/meta/DailyMissionsPanelController.h"
#include "game/meta/NewDailyMissionItemRow.h"
#include "game/meta/NewDailyMissionPanel.h"
#include "game/services/ZorvikTime.h"
#include "game/ui/ZorvikButton.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/gl/Png.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>

using namespace StudioZorvik;
using namespace StudioZorvik::DailyMissions;
using engine::gl::PixelImage;
using engine::gl::testing::Near;

namespace {

/// The centre of a UI rectangle as image pixels (rows from the top).
bool CentreOf(engine::Component* c, int height, int& x, int& y) {
    auto* rect = c ? dynamic_cast<engine::RectTransform*>(c->GetTransform()) : nullptr;
    std::array<engine::Vector2, 4> corners;
    if (rect == nullptr || !rect->GetScreenCorners(corners)) return false;
    x = static_cast<int>((corners[0].x + corners[2].x) / 2);
    y = height - 1 - static_cast<int>((corners[0].y + corners[2].y) / 2);
    return true;
}

} // namespace

TEST(DailyMissionsScreenTest, TheMenuEntryOpensTheScreenWithItsRowsAndClaimButton) {
    HR_REQUIRE_DISPLAY();
    engine::Log::SetStderr(false);
    testsupport::TempFolder data;
    BootOptions options;
    options.dataDir = data.Path() + "/user";
    options.seed = 5;
    options.remoteValues["daily_mission_active_v2"] = "true";
    options.remoteValues["daily_mission_start_level"] = "1";
    GameBoot boot(options);
    ASSERT_TRUE(boot.Start());
    engine::gl::WindowOptions window;
    window.width = 360;
    window.height = 640;
    window.vsync = false;
    window.audio = false;

    // To the menu, then a tap on the entry; the screen fills once the server time has been read.
    DailyMissionMenuView* entry = nullptr;
    for (int frame = 0; frame < 2000 && entry == nullptr; ++frame) {
        boot.Engine().Step(1.0f / 60);
        if (!boot.AtMainPanel()) continue;
        auto* view = engine::Object::FindObjectOfType<DailyMissionMenuView>();
        if (view != nullptr && view->GetSceneObject()->ActiveInHierarchy()) entry = view;
    }
    ASSERT_NE(entry, nullptr) << "the menu entry was never shown";
    entry->_button->Press();
    auto* controller = DailyMissionsPanelController::Instance();
    ASSERT_NE(controller, nullptr);
    NewDailyMissionPanel* panel = controller->LivePanel();
    ASSERT_NE(panel, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int stepped = 0;
    while (!panel->IsFilled() && std::chrono::steady_clock::now() < deadline) {
        boot.Engine().Step(1.0f / 60);
        ++stepped;
    }
    ASSERT_TRUE(panel->GetSceneObject()->ActiveInHierarchy());
    ASSERT_TRUE(panel->IsFilled()) << "after " << stepped << " frames";
    const std::string file = data.Path() + "/daily.png";
    ASSERT_TRUE(engine::gl::RenderToPng(boot.Engine(), 20, file, {}, window));
    if (const char* keep = std::getenv("HR_KEEP_SHOTS"))
        std::filesystem::copy_file(file, std::string(keep) + "/daily_missions.png",
                                   std::filesystem::copy_options::overwrite_existing);

    PixelImage img;
    ASSERT_TRUE(engine::gl::Png::Read(file, img));

    int x = 0, y = 0;
    const engine::Color card{20 / 255.0f, 26 / 255.0f, 61 / 255.0f, 1};
    ASSERT_TRUE(CentreOf(panel->_claimButton, window.height, x, y));
    EXPECT_FALSE(Near(img, x - 80, y + 12, card, 20)) << "the claim button is drawn over the card";
    EXPECT_EQ(panel->_claimButtonText->GetText(), "Completed 0/5");
    for (NewDailyMissionItemRow* row : panel->_dailyMissionItemViews) {
        EXPECT_NE(row->missionId, 0);
        EXPECT_FALSE(row->ShownText().empty());
    }
    // The first row's background shows between its bar and its buttons.
    NewDailyMissionItemRow* first = panel->_dailyMissionItemViews.front();
    ASSERT_TRUE(CentreOf(first, window.height, x, y));
    EXPECT_TRUE(Near(img, x + 52, y + 30, first->MainBGImage->GetColor(), 30));
}
