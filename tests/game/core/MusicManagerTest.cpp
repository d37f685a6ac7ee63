#include "BootFixture.h"

#include "game/core/GameManager.h"
#include "game/core/MusicManager.h"
#include "game/core/PrefManager.h"
#include "game/meta/ThemeManager.h"

using namespace StudioZorvik;
using coretest::BootedGame;

namespace {

class MusicManagerTest : public BootedGame {
protected:
    MusicManager* music() { return GameManager::instance()->GetMusicManager(); }
    void Status(GameStatus s) { GameManager::instance()->ActiveStatus(s); }
};

TEST_F(MusicManagerTest, VolumePerStatus) {
    Boot();
    ASSERT_NE(music(), nullptr);
    EXPECT_TRUE(music()->Source().IsPlaying());
    EXPECT_FLOAT_EQ(music()->Source().volume, 0.15f); // the first level build showed the menu
    struct Case {
        GameStatus status;
        float volume;
    } cases[] = {
        {GameStatus::InGame, 0.35f},        // first run after launch
        {GameStatus::MainPanel, 0.15f},     //
        {GameStatus::InGame, 0.15f},        // second run keeps the menu volume
        {GameStatus::Shop, 0.1f},           //
        {GameStatus::GameEndPanel, 0.1f},   // unchanged
        {GameStatus::SettingPanel, 0.1f},   //
        {GameStatus::InGame, 0.35f},        // first run after the settings
        {GameStatus::ShowroomPanel, 0.35f}, // unchanged
        {GameStatus::ChestPanel, 0.35f},    // unchanged
        {GameStatus::InGame, 0.35f},        // a second InGame of the same run changes nothing
    };
    for (const Case& c : cases) {
        Status(c.status);
        EXPECT_FLOAT_EQ(music()->Source().volume, c.volume) << EnumNames::ToString(c.status);
    }
}

TEST_F(MusicManagerTest, FinishFadesInOverHalfASecondAndTheIdleAreaIsSilent) {
    Boot();
    Status(GameStatus::Finish);
    EXPECT_FLOAT_EQ(music()->Source().volume, 0.0f);
    StepSeconds(0.25f);
    EXPECT_NEAR(music()->Source().volume, 0.05f, 0.011f);
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(music()->Source().volume, 0.1f);

    Status(GameStatus::IdleArea);
    GameManager::instance()->StartIdleArea(UI::OpenType::self_open);
    EXPECT_FLOAT_EQ(music()->Source().volume, 0.0f);
}

TEST_F(MusicManagerTest, MusicSettingAndTheChristmasTheme) {
    Boot();
    MusicChannel& source = music()->Source();
    const int starts = source.starts;
    music()->PlayBackgroundMusic(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(PrefManager::IsBackgroundMusicActive(), 0);

    GameManager::instance()->GetThemeManager()->SetTheme(ThemeType::christmas_theme);
    Step(2);
    EXPECT_EQ(source.clip, "BGMusicChristmas");
    EXPECT_FALSE(source.IsPlaying()); // music is off: nothing starts

    music()->PlayBackgroundMusic(true);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.starts, starts); // resumed where it stood, not started again
    EXPECT_EQ(PrefManager::IsBackgroundMusicActive(), 1);

    GameManager::instance()->GetThemeManager()->SetTheme(ThemeType::halloween_theme);
    Step(2);
    EXPECT_EQ(source.clip, "BGMusic");
}

} // namespace
