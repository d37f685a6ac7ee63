// The theme preview of development builds: F7 shows the next theme's material looks on the road
// without switching the theme, and the next level build puts the active theme back.

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/SceneLooks.h"
#include "game/devtools/DevBuild.h"
#include "game/devtools/ThemeMaterialDataEditor.h"
#include "game/scene/Boot.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Material.h"

#include <gtest/gtest.h>

using namespace StudioZorvik;

namespace {

// Asks for the material that goes with one fixed colour and gives the name of its main texture, so
// the tests compare what is shown rather than the stored theme. A material without a main texture
// reads as "(none)".
std::string RoadTexture() {
    std::string error;
    auto road = ColourMaterial("#E9E4F2", error);
    return road->MainTexture() ? road->MainTexture()->Name() : "(none)";
}

class ThemePreviewTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }
    // The driver was built on the engine that the boot object hands out, so it goes first. The
    // development flag is switched off last so that it does not carry over into the next test.
    void TearDown() override {
        driver.reset();
        boot.reset();
        DevBuild::SetEnabled(false);
    }
    // The flag is set before the game object is made, so the whole start already runs with it. The
    // driver can only be made after that, as it takes its engine from the booted game.
    void Boot(bool dev) {
        DevBuild::SetEnabled(dev);
        BootOptions options;
        options.persistPreferences = false;
        options.frames = 300;
        boot = std::make_unique<GameBoot>(options);
        ASSERT_TRUE(boot->Start());
        ASSERT_TRUE(boot->Run().reachedMainPanel);
        driver = std::make_unique<engine::InputDriver>(boot->Engine());
        driver->Step(40);
    }
    // Press and release each get a step of their own, so a second call counts as a new press: two
    // calls move on two themes, from normal past halloween to christmas.
    void PressF7() {
        driver->Input().State().PushKey(engine::Key::F7, true);
        driver->Step(1);
        driver->Input().State().PushKey(engine::Key::F7, false);
        driver->Step(1);
    }
    std::unique_ptr<GameBoot> boot;
    std::unique_ptr<engine::InputDriver> driver;
};

TEST_F(ThemePreviewTest, F7ShowsTheNextThemesRoadUntilTheNextLevelBuild) {
    Boot(true);
    ASSERT_NE(engine::Object::FindObjectOfType<ThemeMaterialDataEditor>(true), nullptr);
    EXPECT_EQ(RoadTexture(), "Themes/Road_normal");
    PressF7();
    EXPECT_EQ(RoadTexture(), "Themes/Road_halloween");
    PressF7();
    EXPECT_EQ(RoadTexture(), "Themes/Road_christmas");
    // Only a look: the stored theme stays, and the next level wears it again.
    EXPECT_EQ(PrefManager::ActiveTheme(), "normal_theme");
    GameManager::instance()->NextLevel(true);
    driver->Step(60);
    EXPECT_EQ(RoadTexture(), "Themes/Road_normal");
}

TEST_F(ThemePreviewTest, WithoutTheDevelopmentBuildF7DoesNothing) {
    Boot(false);
    PressF7();
    EXPECT_EQ(RoadTexture(), "Themes/Road_normal");
}

} // namespace
