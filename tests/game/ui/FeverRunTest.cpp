// The menu's fever button on the booted game, tapped where it is drawn: one fever for one use, and a
// fever started at the start line of a later level lasts from the runner's first move.
#include "ScreensFixture.h"

#include "game/runner/player/FeverController.h"
#include "game/ui/FeverButton.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

using namespace StudioZorvik;

namespace {

class FeverRunTest : public uitest::ScreensTest {
protected:
    UI::FeverButton* button() {
        engine::SceneObject* holder = mainPanel()->_feverObject;
        if (holder == nullptr) return nullptr;
        auto found = holder->GetComponentsInChildren<UI::FeverButton>(true);
        return found.empty() ? nullptr : found.front();
    }
    bool TapFeverButton() {
        UI::FeverButton* b = button();
        auto* rect = b ? b->GetComponent<engine::RectTransform>() : nullptr;
        if (rect == nullptr || !driver->TapOn(rect)) return false;
        Step();
        return true;
    }
    bool FeverOn() { return FeverController::instance() && FeverController::instance()->IsFeverActive(); }
    /// Holds a finger down until the level-end screen, taps its Get button and waits for the next menu.
    void WinTheLevel() {
        TapScreen();
        driver->Down({360, 900});
        for (int i = 0; i < 60 * 90 && gm()->ActiveStatus() != GameStatus::GameEndPanel; ++i)
            Step();
        driver->Up();
        ASSERT_EQ(gm()->ActiveStatus(), GameStatus::GameEndPanel);
        StepSeconds(2.5f); // Get shows after its wait
        ASSERT_TRUE(driver->TapOn(win()->_getButton->GetComponent<engine::RectTransform>()));
        for (int i = 0; i < 60 * 20 && gm()->ActiveStatus() != GameStatus::MainPanel; ++i)
            Step();
        ASSERT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel);
        Step(40); // the menu's input blocker
    }
};

TEST_F(FeverRunTest, OneTapOneFeverAndTheButtonStaysAwayWhileItRuns) {
    Boot({{"fever_mode_start_level", "1"}, {"fever_mode_first_is_free", "false"}});
    PrefManager::SetFeverCount(2);
    ASSERT_TRUE(Shown(mainPanel()->_feverObject)) << "the menu shows the fever button";
    ASSERT_TRUE(TapFeverButton());
    EXPECT_TRUE(FeverOn());
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::InGame) << "the fever starts the run";
    EXPECT_EQ(PrefManager::FeverCount(), 1);
    EXPECT_FALSE(Shown(mainPanel()->_feverObject)) << "not shown at the run's start while the fever runs";

    // The player's first touch begins the run; the button stays away and its place spends nothing.
    driver->Down({360, 900});
    StepSeconds(0.5f);
    driver->Up();
    Step();
    EXPECT_FALSE(Shown(mainPanel()->_feverObject)) << "shown again while the fever runs";
    ASSERT_TRUE(TapFeverButton());
    EXPECT_EQ(PrefManager::FeverCount(), 1) << "a second tap during the fever spent a use";
    EXPECT_TRUE(FeverOn());
}

TEST_F(FeverRunTest, AFeverTakenAtTheStartLineOfTheNextLevelWaitsForTheFirstMove) {
    Boot({{"fever_mode_start_level", "2"}, {"fever_mode_time", "3"}});
    WinTheLevel();
    ASSERT_EQ(PrefManager::GetLevel(), 2);
    ASSERT_TRUE(Shown(mainPanel()->_feverObject));
    ASSERT_TRUE(TapFeverButton()); // free on the start level
    ASSERT_TRUE(FeverOn());
    StepSeconds(6.0f); // twice as long as the fever lasts, the runner waiting for the touch
    EXPECT_TRUE(FeverOn()) << "the fever drained at the start line";
    driver->Down({360, 900});
    StepSeconds(1.0f);
    EXPECT_TRUE(FeverOn()) << "the fever lasts from the first move";
    driver->Up();
}

} // namespace
