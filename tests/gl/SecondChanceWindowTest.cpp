// SECOND CHANCE on the fail screen after the level end's interstitial, in the window: once the
// interstitial is over, a tap on the button plays its rewarded ad and the runner runs again.

#include "GameWindow.h"

#include "game/core/PrefManager.h"
#include "game/runner/player/PlayerController.h"

#include "engine/sdk/Sdk.h"

namespace gametest {
namespace {

TEST(SecondChanceWindowTest, AfterTheInterstitialTheButtonPlaysItsAdAndTheRunGoesOn) {
    HR_REQUIRE_DISPLAY();
    GameWindow game(720, 1280, {{"InterStartingLevel", "1"}, {"InterTimeOut", "0"}});
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    int given = 0;
    ZorvikHandler<> count([&] { ++given; }, "count");
    PlayerController::OnPlayerGivenSecondChance += count;
    game.Tap({360, 640});
    game.Seconds(1.0f);
    UIManager::Raise(UIManager::Instance()->OnGameEnd, GameResult::ObstacleFail, 0.0f);
    game.Step(3);
    auto& ads = game.Boot().Engine().System<engine::SdkSystem>()->Get().Ads();
    ASSERT_TRUE(ads.Showing().has_value()) << "no interstitial at the level end";
    game.Seconds(4.5f); // to its end
    ASSERT_FALSE(ads.Showing().has_value());
    std::optional<ScreenBox> button = game.BoxOf("GameEnd/FailPanel/SecondChanceButton");
    ASSERT_TRUE(button);
    game.Seconds(1.0f);
    game.Tap(button->Center());
    game.Step(3);
    EXPECT_TRUE(ads.Showing().has_value()) << "the tap did not start the rewarded ad";
    game.Seconds(4.5f);
    EXPECT_EQ(given, 1) << "the runner got no second chance";
    PlayerController::OnPlayerGivenSecondChance -= count;
}

} // namespace
} // namespace gametest
