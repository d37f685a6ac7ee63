// The menu's leaderboard button tapped in the window without a connection, every feature of the menu
// on: the no-connection notice slides in (and goes again) over a menu that stays on show and takes its
// taps, and no leaderboard list opens.

#include "GameWindow.h"

#include "game/leaderboard/LeaderboardPopups.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Object.h"
#include "engine/gl/PixelImage.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace gametest {
namespace {

/// A point of the box near its lower left corner, as a pixel of the captured frame (rows from the top):
/// the button's own fill, clear of its label, badge and countdown.
engine::gl::Rgba8 FillOf(const engine::gl::PixelImage& img, const ScreenBox& box) {
    const int x = static_cast<int>(box.left + box.Width() * 0.12f);
    const int y = img.Height() - 1 - static_cast<int>(box.bottom + box.Height() * 0.12f);
    return img.At(x, y);
}

bool Overlap(const ScreenBox& a, const ScreenBox& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

TEST(LeaderboardOfflineWindowTest, TheMenuButtonOfflineShowsTheNoticeOverAMenuStillInUse) {
    HR_REQUIRE_DISPLAY();
    // Nothing answers on the discard port of this machine: the connection check fails at once.
    GameWindow game(360, 640, EveryFeatureOn(),
                    R"({"hosts": {"connectivity_probe": "http://127.0.0.1:9/"}})");
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    std::optional<ScreenBox> button = game.BoxOf("MainPanel/RightPanel/LeaderboardEntry");
    ASSERT_TRUE(button) << "the leaderboard button is not on the menu";
    auto notices =
        engine::Object::FindObjectsOfType<StudioZorvik::LeaderboardNoInternetConnectionPopupPanel>(true);
    ASSERT_FALSE(notices.empty());
    StudioZorvik::LeaderboardNoInternetConnectionPopupPanel* notice = notices.front();
    ASSERT_FALSE(notice->GetSceneObject()->ActiveSelf());
    ASSERT_NE(notice->_panel, nullptr);

    // The menu's buttons as they look before the tap (the leaderboard's own shows its loading mark).
    struct MenuButton {
        std::string name;
        ScreenBox box;
        engine::gl::Rgba8 fill;
    };
    std::vector<MenuButton> menu;
    const engine::gl::PixelImage before = game.Window().Capture();
    for (ZorvikButton* b : game.Find("MainPanel")->GetComponentsInChildren<ZorvikButton>(false)) {
        const std::optional<ScreenBox> box = gametest::BoxOf(b->GetTransform());
        if (!box || box->Width() < 8 || box->Height() < 8 || Overlap(*box, *button)) continue;
        menu.push_back({NameOf(b->GetTransform()), *box, FillOf(before, *box)});
    }
    ASSERT_GE(menu.size(), 6u) << "the menu shows too few buttons with every feature on";

    game.Tap(button->Center());
    int frames = 0;
    for (; frames < 60 * 12 && !notice->GetSceneObject()->ActiveInHierarchy(); ++frames)
        game.Step();
    ASSERT_TRUE(notice->GetSceneObject()->ActiveInHierarchy())
        << "the tap on the leaderboard button offline showed no notice";
    EXPECT_NE(GameWindow::Status(), StudioZorvik::GameStatus::InGame) << "the tap started the run instead";

    // The bar at the top of its slide: it lies clear of every button, and the menu around it is drawn
    // as it was.
    game.Seconds(0.3f);
    ASSERT_TRUE(notice->GetSceneObject()->ActiveInHierarchy()) << "the notice went before it was read";
    const std::optional<ScreenBox> bar = gametest::BoxOf(notice->_panel);
    ASSERT_TRUE(bar);
    const engine::gl::PixelImage during = game.Window().Capture();
    for (const MenuButton& b : menu) {
        EXPECT_FALSE(Overlap(*bar, b.box)) << "the notice covers " << b.name;
        const engine::gl::Rgba8 now = FillOf(during, b.box);
        const int d =
            std::max({std::abs(now.r - b.fill.r), std::abs(now.g - b.fill.g), std::abs(now.b - b.fill.b)});
        EXPECT_LE(d, 24) << b.name << " is not drawn under the notice";
    }

    // A button of the menu takes its tap while the notice is up.
    std::optional<ScreenBox> settings = game.BoxOf("MainPanel/SettingsButton");
    ASSERT_TRUE(settings);
    int clicks = 0;
    game.Find("MainPanel/SettingsButton")->GetComponent<ZorvikButton>()->OnClick().AddListener([&] {
        ++clicks;
    });
    game.Tap(settings->Center());
    EXPECT_TRUE(notice->GetSceneObject()->ActiveInHierarchy());
    game.Step();
    EXPECT_EQ(clicks, 1) << "the settings button took no tap while the notice showed";

    // Shown for a quarter of a second's slide and a second more, of the player's time: the settings
    // opened over it pause the game.
    game.Seconds(1.2f);
    EXPECT_FALSE(notice->GetSceneObject()->ActiveInHierarchy()) << "the notice stays";
    EXPECT_NE(GameWindow::Status(), StudioZorvik::GameStatus::InGame);
}

} // namespace
} // namespace gametest
