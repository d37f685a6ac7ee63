// Save your hair in a run of the booted game: the menu tells where the offer stands (reward icons fly
// there), a large cut during the run opens the offer, and a tap on it gives the runner's hair back and
// shields it.

#include "ScreensFixture.h"

#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/PlayerController.h"
#include "game/ui/SaveYourHairView.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

using namespace StudioZorvik;

namespace {

class SaveYourHairRunTest : public uitest::ScreensTest {
protected:
    static int Hair() {
        HairBaseController* hair = HairBaseController::instance;
        return hair != nullptr ? hair->GetLongestHairStrand().longestHairCount() : 0;
    }
};

} // namespace

TEST_F(SaveYourHairRunTest, ALargeCutInTheRunOpensTheOfferAndItsTapGivesTheHairBack) {
    Boot({{"save_your_hair_active", "true"}});
    auto* view = engine::Object::FindObjectOfType<SaveYourHairView>(true);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(mainPanel()->_saveYourHairView, view) << "the menu holds the offer";
    // The menu names the offer's place at every layout.
    std::optional<engine::Vector3> place;
    const ZorvikHandler<engine::Vector3> seen([&place](engine::Vector3 at) { place = at; }, "test");
    ui()->OnSaveYourHairButtonSetPosition += seen;
    gm()->ActiveStatus(GameStatus::MainPanel);
    ui()->OnSaveYourHairButtonSetPosition -= seen;
    ASSERT_TRUE(place.has_value());
    EXPECT_LT((*place - view->GetTransform()->Position()).Magnitude(), 1e-3f);
    StepSeconds(0.7f);

    TapScreen();
    ASSERT_EQ(gm()->ActiveStatus(), GameStatus::InGame);
    StepSeconds(0.5f);
    const int before = Hair();
    // A saw takes 8 bones (more than the 6 the offer waits for): the cut the runner reports.
    PlayerController::OnPlayerLostHair.Invoke(before, 8);
    Step(2);
    ASSERT_TRUE(view->IsShown());
    PrefManager::SetSaveYourHairCount(1);
    auto* rect = dynamic_cast<engine::RectTransform*>(view->_saveYourHairButton->GetTransform());
    ASSERT_NE(rect, nullptr);
    ASSERT_TRUE(driver->TapOn(rect));
    Step(2);
    EXPECT_FALSE(view->IsShown());
    EXPECT_EQ(PrefManager::SaveYourHairCount(), 0) << "the stored use was spent, no ad";
    EXPECT_EQ(Hair(), before + 8) << "the 8 bones came back";
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::InGame) << "the run goes on";
}
