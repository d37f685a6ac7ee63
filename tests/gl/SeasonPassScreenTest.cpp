// The season pass and the booster upgrades as the window draws them, opened from the menu of a booted
// game: the pass entry in the menu, the pass panel with its tier rows, the booster panel's rows.

#include "GlTestSupport.h"

#include "game/meta/BattlePassMenuView.h"
#include "game/meta/BattlePassPanel.h"
#include "game/meta/BattlePassPanelController.h"
#include "game/meta/BoosterUpgradeScreens.h"
#include "game/scene/Boot.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "GameWindow.h"
#include "LayoutCheck.h"
#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/gl/Png.h"
#include "engine/gl/TextRasterizer.h"
#include "engine/ui/Text.h"

#include <cstdlib>
#include <filesystem>

using namespace StudioZorvik;
using namespace StudioZorvik::BattlePass;

namespace {

void Keep(const std::string& file, const char* name) {
    if (const char* keep = std::getenv("HR_KEEP_SHOTS"))
        std::filesystem::copy_file(file, std::string(keep) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
}

} // namespace

TEST(SeasonPassScreenTest, TheMenuEntryOpensThePanelWithTierZeroReadyToClaim) {
    HR_REQUIRE_DISPLAY();
    engine::Log::SetStderr(false);
    testsupport::TempFolder data;
    BootOptions options;
    options.dataDir = data.Path() + "/user";
    options.seed = 5;
    options.remoteValues["summer_battle_pass_active"] = "true";
    options.remoteValues["battle_pass_end_time"] = "31/12/2099";
    GameBoot boot(options);
    ASSERT_TRUE(boot.Start());
    engine::gl::WindowOptions window;
    window.width = 360;
    window.height = 640;
    window.vsync = false;
    window.audio = false;

    BattlePassMenuView* entry = nullptr;
    for (int frame = 0; frame < 3000 && entry == nullptr; ++frame) {
        boot.Engine().Step(1.0f / 60);
        if (!boot.AtMainPanel()) continue;
        BattlePassMenuView* view = BattlePassMenuView::Instance();
        if (view != nullptr && view->GetSceneObject()->ActiveInHierarchy() && !view->IsAnimating())
            entry = view;
    }
    ASSERT_NE(entry, nullptr) << "the pass entry was never shown";
    const std::string menu = data.Path() + "/menu.png";
    ASSERT_TRUE(engine::gl::RenderToPng(boot.Engine(), 10, menu, {}, window));
    Keep(menu, "season_pass_menu.png");
    EXPECT_EQ(entry->_progressText->GetText(), "0/2");

    entry->_button->Press();
    BattlePassPanelController* controller = BattlePassPanelController::Instance();
    ASSERT_NE(controller, nullptr);
    BattlePassPanel* panel = controller->Panel();
    ASSERT_NE(panel, nullptr);
    for (int frame = 0; frame < 150; ++frame)
        boot.Engine().Step(1.0f / 60);
    ASSERT_TRUE(panel->IsShown());
    BattlePassRowView* first = panel->RowOf(0);
    ASSERT_NE(first, nullptr) << "the list shows no row for tier 0";
    EXPECT_EQ(first->Status(false), BattlePassRewardItemStatus::Claim);
    EXPECT_TRUE(first->_freeRewardButton->GetSceneObject()->ActiveInHierarchy());
    EXPECT_EQ(first->Status(true), BattlePassRewardItemStatus::Locked);
    const std::string shot = data.Path() + "/pass.png";
    ASSERT_TRUE(engine::gl::RenderToPng(boot.Engine(), 10, shot, {}, window));
    Keep(shot, "season_pass_panel.png");
    panel->_exitButton->Press();
    for (int frame = 0; frame < 30; ++frame)
        boot.Engine().Step(1.0f / 60);
    EXPECT_FALSE(panel->IsShown());

    // The booster panel of the default generation, from its own menu button.
    auto* boosterEntry = engine::Object::FindObjectOfType<BoosterSystem::BoosterMenuView>();
    ASSERT_NE(boosterEntry, nullptr);
    boosterEntry->_button->Press();
    for (int frame = 0; frame < 60; ++frame)
        boot.Engine().Step(1.0f / 60);
    auto* boosters = engine::Object::FindObjectOfType<BoosterSystem::BoosterUpgradePanel>();
    ASSERT_NE(boosters, nullptr);
    BoosterSystem::BoosterUpgradeItemView* magnet = boosters->RowOf(0);
    ASSERT_NE(magnet, nullptr);
    EXPECT_EQ(magnet->UpgradePrice(), 500);
    EXPECT_EQ(magnet->_boosterLevelTexts.front()->GetText(), "4.5s");
    EXPECT_EQ(magnet->_boosterLevelTexts.back()->GetText(), "12s");
    const std::string boosterShot = data.Path() + "/boosters.png";
    ASSERT_TRUE(engine::gl::RenderToPng(boot.Engine(), 10, boosterShot, {}, window));
    Keep(boosterShot, "booster_panel.png");
}

// The pass entry only shows while the pass is on, so the canvas-wide layout check (default remote values)
// never sees it: here the menu with the entry and a flown-in point, and the open panel, go through it.
TEST(SeasonPassScreenTest, TheMenuWithThePassEntryAndThePanelPassTheLayoutCheck) {
    HR_REQUIRE_DISPLAY();
    gametest::GameWindow game(
        720, 1280, {{"summer_battle_pass_active", "true"}, {"battle_pass_end_time", "31/12/2099"}});
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    game.Seconds(3.0f);
    engine::gl::TextRasterizer fonts(engine::gl::WindowOptions{}.fontPath);
    ASSERT_TRUE(fonts.Ok());
    std::vector<std::string> problems =
        layoutcheck::Check("pass menu", game.Boot().Engine(), game.Window(), fonts);
    BattlePassMenuView* entry = BattlePassMenuView::Instance();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->GetSceneObject()->ActiveInHierarchy());
    entry->_button->Press();
    game.Seconds(2.0f);
    ASSERT_TRUE(BattlePassPanelController::Instance()->Panel()->IsShown());
    for (std::string& p : layoutcheck::Check("pass panel", game.Boot().Engine(), game.Window(), fonts))
        problems.push_back(std::move(p));
    for (const std::string& p : problems)
        ADD_FAILURE() << p;
}
