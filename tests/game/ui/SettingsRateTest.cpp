// The settings popup's rate button on the booted game: it opens the game's store page (only the
// link, through the SDK's link opener) and says so in analytics; the popup stays open.
#include "ScreensFixture.h"

#include "game/framework/ZorvikConstants.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/SettingsPopupPanel.h"
#include "game/ui/ZorvikButton.h"

using namespace StudioZorvik;

namespace {

class SettingsRateTest : public uitest::ScreensTest {};

TEST_F(SettingsRateTest, TheRateButtonOpensTheStorePageOnce) {
    Boot();
    mainPanel()->_settingsButton->Press();
    Step();
    auto* settings = dynamic_cast<SettingsPopupPanel*>(ui()->_popupPanelController->ActivePopup());
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->_rateButton, nullptr) << "the popup has a rate button";
    EXPECT_TRUE(Shown(settings->_rateButton));
    settings->_rateButton->Press();
    Step();
    const std::vector<engine::SdkCall> opened = engine::SdkSystem::Find()->Recorder().CallsOf("url", "open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args.value("url", std::string()), ZorvikConstants::RateUsAndroidLink);
    EXPECT_TRUE(opened[0].args.value("allowed", false));
    int tapped = 0;
    for (const engine::SdkCall& c : engine::SdkSystem::Find()->Recorder().CallsOf("publisher"))
        if (c.args.value("name", std::string()) == "rate_us_button_tapped") ++tapped;
    EXPECT_EQ(tapped, 1);
    EXPECT_EQ(ui()->_popupPanelController->ActivePopup(), settings) << "rating does not close the settings";
}

} // namespace
