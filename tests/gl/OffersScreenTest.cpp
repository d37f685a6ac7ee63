// The seasonal look and the offer screens as the window draws them, on a booted game: the Halloween
// sky and road against the normal ones, then the event screen, the limited-time offer, the bonus-level
// list and the need-more-diamonds popup, each over the menu (HR_KEEP_SHOTS keeps the pictures).

#include "GlTestSupport.h"

#include "game/core/GameManager.h"
#include "game/meta/BonusLevels.h"
#include "game/meta/EventPanel.h"
#include "game/meta/MummyOffer.h"
#include "game/meta/OfferPopups.h"
#include "game/meta/ThemeManager.h"
#include "game/scene/Boot.h"
#include "game/shop/OfferCharacterUpdater.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/UIManager.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/gl/Png.h"
#include "engine/store/PlayerPrefs.h"

#include <cstdlib>
#include <filesystem>

using namespace StudioZorvik;
using engine::gl::PixelImage;
using engine::gl::testing::Near;

namespace {

// Tests on this fixture call BootGame themselves, after the display check, so a machine without a
// display never pays for starting the game. SetUp only quiets the log.
class OffersScreenTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }

    // Start comes first, then the saved preferences, then Run up to the main panel. The function
    // returns void because the ASSERT macros leave it with a plain return.
    void BootGame() {
        BootOptions options;
        options.dataDir = data.Path() + "/user";
        options.seed = 5;
        options.remoteValues = {
            {"halloween_active_VQM", "true"},         {"halloween_end_time", "01/01/2099"},
            {"mummy_offer_active", "true"},           {"mummy_offer_end_time", "01/01/2099"},
            {"mummy_offer_force_landing_level", "0"}, {"bonus_level_active", "true"},
            {"bonus_level_start_level", "1"},         {"halloween_force_landing", "0"},
            {"just_for_you_active", "true"},          {"just_for_you_session", "2"},
            {"just_for_you_type", "Player7"}};
        boot = std::make_unique<GameBoot>(options);
        ASSERT_TRUE(boot->Start());
        // The preferences are written after Start and before Run, so they are already in place
        // while the game makes its way to the menu.
        engine::PlayerPrefs::SetString("ActiveTheme", "halloween_theme");
        // The counter equals the just_for_you_session value of 2 set in the remote values above.
        engine::PlayerPrefs::SetInt("JustForYouSessionCounter", 2);
        ASSERT_TRUE(boot->Run().reachedMainPanel);
        Steps(90);
        // The pixel positions checked in the test, such as (320, 145), hold only for this window
        // size.
        window.width = 360;
        window.height = 640;
        window.vsync = false;
        window.audio = false;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            boot->Step();
    }
    // Draws 10 frames of the running game, so taking a picture also moves the game on. It returns
    // a value, which rules out ASSERT here; a failed write or read is recorded and the test goes
    // on.
    PixelImage Shot(const std::string& name) {
        const std::string file = data.Path() + "/" + name + ".png";
        PixelImage img;
        EXPECT_TRUE(engine::gl::RenderToPng(boot->Engine(), 10, file, {}, window));
        EXPECT_TRUE(engine::gl::Png::Read(file, img));
        // The target folder must already exist, because copy_file does not create it. Pictures
        // left by an earlier run are overwritten.
        if (const char* keep = std::getenv("HR_KEEP_SHOTS"))
            std::filesystem::copy_file(file, std::string(keep) + "/" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
        return img;
    }

    // Declared before the game so that it is destroyed after it: the game's data folder outlives
    // the game.
    testsupport::TempFolder data;
    std::unique_ptr<GameBoot> boot;
    engine::gl::WindowOptions window;
};

TEST_F(OffersScreenTest, TheHalloweenLookAndTheOfferScreensAreDrawn) {
    HR_REQUIRE_DISPLAY();
    BootGame();
    // Colours are given as bytes and scaled to the 0 to 1 range, so 0x14 (20) becomes about 0.078.
    const engine::Color halloweenSky{0x14 / 255.0f, 0x0A / 255.0f, 0x26 / 255.0f, 1};
    const engine::Color halloweenRoad{0xFF / 255.0f, 0x9A / 255.0f, 0x3C / 255.0f, 1};
    PixelImage img = Shot("theme_halloween");
    // The sky beside the level card and the road ahead of the runner (between its lane line and its
    // edge band).
    EXPECT_TRUE(Near(img, 320, 145, halloweenSky, 70));
    EXPECT_TRUE(Near(img, 225, 300, halloweenRoad, 90));

    // The theme changes on the running game without a new boot, and the steps let the change reach
    // the scene before the next picture.
    GameManager::instance()->GetThemeManager()->SetTheme(ThemeType::normal_theme);
    Steps(6);
    img = Shot("theme_normal");
    // The same pixels and tolerances as above, now expected to miss, which shows that the theme is
    // what coloured them.
    EXPECT_FALSE(Near(img, 320, 145, halloweenSky, 70));
    EXPECT_FALSE(Near(img, 225, 300, halloweenRoad, 90));

    UIManager* ui = UIManager::Instance();
    ui->ShowEventPanel();
    Steps(30);
    ASSERT_TRUE(engine::Object::FindObjectOfType<EventPanel>()->IsShown());
    Shot("event_panel");
    // Hidden again so that the next popup is drawn over the menu and not over this panel.
    ui->_eventPanelController->HidePanel();
    Steps(5);

    // Each string serves both as the key of the popup to open and as the name of its picture.
    for (const char* key : {"MummyPopupPanel", "BonusLevelPopupPanel", "NeedMoreDiamondPopupPanel"}) {
        ui->ShowPopup(key, UI::OpenType::self_open);
        Steps(60);
        ASSERT_NE(ui->_popupPanelController->ActivePopup(), nullptr) << key;
        Shot(key);
        ui->_popupPanelController->HidePopup();
        Steps(5);
    }

    // The just-for-you offer dresses its preview with the offered skin.
    UIManager::Raise(ui->OnShowJustForYouOffer);
    Steps(60);
    auto* offer = engine::Object::FindObjectOfType<JustForYouPopUpPanel>();
    // Compares object identity, so another popup left open would fail here.
    ASSERT_EQ(ui->_popupPanelController->ActivePopup(), offer);
    ASSERT_NE(offer->offerCharacterUpdater->ShowroomCharacter, nullptr);
    Shot("JustForYouPopUpPanel");
}

} // namespace
