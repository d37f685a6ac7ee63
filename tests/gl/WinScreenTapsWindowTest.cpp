// The win screen with its multiplier meter, in the window: every button it shows takes a tap in its
// middle (the swinging needle and the gift jar lie under the buttons, not over them).

#include "GameWindow.h"

#include "game/core/GameManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/ui/UISystem.h"

#include <functional>

namespace gametest {
namespace {

TEST(WinScreenTapsWindowTest, EveryButtonOfTheWinScreenTakesATapInItsMiddle) {
    HR_REQUIRE_DISPLAY();
    for (bool leaderboard : {false, true}) {
        std::map<std::string, std::string> remote{{"dynamic_reward_panel_start_level", "1"}};
        if (leaderboard) remote["leaderboard_active_v404"] = remote["leaderboard_active_VQM_v2"] = "true";
        SCOPED_TRACE(leaderboard ? "with the leaderboard's win screen" : "the plain win screen");
        GameWindow game(360, 640, remote);
        ASSERT_TRUE(game.Ok());
        ASSERT_TRUE(game.ReachMenu());
        game.Tap({180, 320});
        game.Seconds(0.5f);
        ASSERT_TRUE(GameWindow::EndRunAsWon(40));
        engine::SceneObject* win = game.Find("GameEnd");
        ASSERT_NE(win, nullptr);
        // Several moments of the needle's swing, and after the late buttons have come in.
        int checked = 0;
        for (int moment = 0; moment < 4; ++moment) {
            game.Seconds(moment == 0 ? 4.0f : 0.3f);
            Walk(win->GetTransform(), [&](engine::Transform* t) {
                auto* button = t->GetSceneObject()->GetComponent<ZorvikButton>();
                if (button == nullptr || !t->GetSceneObject()->ActiveInHierarchy()) return;
                std::optional<ScreenBox> box = BoxOf(t);
                if (!box || box->Width() < 4) return;
                const engine::RaycastResult hit = engine::UISystem::Current()->Raycast(box->Center());
                engine::SceneObject* under = hit.IsValid() ? hit.object.Get() : nullptr;
                ++checked;
                EXPECT_TRUE(under != nullptr && under->GetTransform()->IsChildOf(t))
                    << t->GetSceneObject()->Name() << ": a tap in its middle lands on "
                    << (under != nullptr ? under->Name() : std::string("nothing"));
            });
        }
        EXPECT_GT(checked, 0) << "the win screen showed no button";
    }
}

} // namespace
} // namespace gametest
