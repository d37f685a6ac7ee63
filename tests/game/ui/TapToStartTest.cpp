// What the menu shows while it waits for the first tap: the hand looping along its figure, the swipe
// card with one of its two titles and a tip, and the review prompt at the chosen level.

#include "ScreensFixture.h"

#include "game/ui/FirstClickController.h"
#include "game/ui/TapToStartHints.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

using namespace StudioZorvik;

namespace {

class TapToStartTest : public uitest::ScreensTest {
protected:
    InfiniteHandAnim* hand() { return InfiniteHandAnim::instance(); }
    engine::SceneObject* card() { return mainPanel()->_swipeToPlayGO; }
    TipText* tip() { return card()->GetComponentInChildren<TipText>(true); }
    SwipeToPlayContentController* contents() { return card()->GetComponent<SwipeToPlayContentController>(); }
};

TEST_F(TapToStartTest, TheMenuLoopsTheHandAndShowsTheCardATapOnThemStartsTheRun) {
    Boot();
    ASSERT_NE(hand(), nullptr);
    EXPECT_TRUE(Shown(hand()));
    EXPECT_TRUE(Shown(hand()->infinity)) << "the figure under the hand";
    EXPECT_TRUE(hand()->IsLooping());
    ASSERT_GE(hand()->loopPosPoint.size(), 2u);
    // The hand travels the figure: it leaves its start and is back after one loop of 2.5 s.
    const engine::Vector3 start = hand()->hand->GetTransform()->Position();
    float farthest = 0;
    for (int frame = 0; frame < 75; ++frame) {
        Step();
        farthest = std::max(farthest, (hand()->hand->GetTransform()->Position() - start).Magnitude());
    }
    EXPECT_GT(farthest, 100.0f);

    ASSERT_TRUE(Shown(card()));
    EXPECT_TRUE(Shown(contents()->ContentA));
    EXPECT_FALSE(Shown(contents()->ContentB));
    const std::vector<std::string> tips = TipText::Tips();
    ASSERT_EQ(tips.size(), 3u);
    EXPECT_NE(std::find(tips.begin(), tips.end(), tip()->tipText->GetText()), tips.end())
        << tip()->tipText->GetText();

    // The card and the hand lie over the start surface but leave its taps to it.
    auto* rect = dynamic_cast<engine::RectTransform*>(card()->GetTransform());
    ASSERT_NE(rect, nullptr);
    ASSERT_TRUE(driver->TapOn(rect));
    Step();
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::InGame);
    EXPECT_FALSE(Shown(hand())) << "the hand goes with the run's start";
    EXPECT_FALSE(Shown(card()));
}

TEST_F(TapToStartTest, StoppingTheHandHidesTheFigureAndLeavesTheHandAtTheFirstPoint) {
    Boot();
    StepSeconds(0.6f);
    hand()->PlayAnimation(false, HandAnims::Infinty);
    EXPECT_FALSE(hand()->IsLooping());
    EXPECT_FALSE(Shown(hand()->infinity));
    EXPECT_TRUE(Shown(hand())) << "only the loop stops";
    const engine::Vector3 first = hand()->loopPosPoint.front();
    Step(10);
    EXPECT_LT((hand()->hand->GetTransform()->Position() - first).Magnitude(), 0.01f);

    // Screens over the menu switch the start surface off, and the hand with it; back at the menu
    // it loops again.
    UIManager::Raise(ui()->OnFirstClickControl, false);
    EXPECT_FALSE(Shown(hand()));
    UIManager::Raise(ui()->OnFirstClickControl, true);
    EXPECT_TRUE(Shown(hand()));
    EXPECT_TRUE(hand()->IsLooping());
}

TEST_F(TapToStartTest, TheRemoteSwitchPicksTheSecondCardAndTipsCanBeSwitchedOff) {
    Boot({{"swipe_to_play_content", "true"}, {"is_tips_active", "false"}});
    ASSERT_TRUE(Shown(card()));
    EXPECT_FALSE(Shown(contents()->ContentA));
    EXPECT_TRUE(Shown(contents()->ContentB));
    EXPECT_EQ(tip()->tipText->GetText(), "") << "an empty tip rather than a stale one";
}

TEST_F(TapToStartTest, TheReviewPromptRunsEachTimeTheMenuArmsAtTheChosenLevelOnly) {
    Boot({{"RateUsRequest", "1"}});
    engine::Sdk* sdk = engine::SdkSystem::Find();
    StepSeconds(1.0f);
    EXPECT_EQ(sdk->Review().Launched(), 1) << "level 1 is the chosen one";
    FirstClickController* surface = mainPanel()->_firstClickController;
    ASSERT_NE(surface, nullptr);
    auto rearm = [&] {
        surface->GetSceneObject()->SetActive(false);
        surface->Initialize(false);
        StepSeconds(1.0f);
    };
    rearm();
    EXPECT_EQ(sdk->Review().Launched(), 2);
    PrefManager::SetLevel(2);
    rearm();
    EXPECT_EQ(sdk->Review().Launched(), 2) << "another level asks nothing";

    // A refused request is only logged.
    PrefManager::SetLevel(1);
    sdk->Settings().Set("review/request_error", 2);
    engine::LogCapture log;
    rearm();
    EXPECT_EQ(sdk->Review().Launched(), 2);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Info, "QX_ Rate Error 0 : Error2"));
}

} // namespace
