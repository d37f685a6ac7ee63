/*
 * Boots the game and checks what is heard as it runs: background music that follows game status,
 * theme and the music setting, effects played on pooled sources, and the rising series of hair
 * pickup sounds. Each test calls Boot first, since the managers are reached through it, and then
 * moves time on with Step or StepSeconds before reading the audio source. The sound and music
 * settings live in PrefManager and decide whether a request is heard.
 */
#include "BootFixture.h"

#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/MusicManager.h"
#include "game/core/PrefManager.h"
#include "game/core/SoundTable.h"
#include "game/meta/ThemeManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

using namespace StudioZorvik;
using coretest::BootedGame;

namespace {

class MusicManagerTest : public BootedGame {
protected:
    // Asks the game manager afresh on each call, so it may only be used after Boot.
    MusicManager* music() { return GameManager::instance()->GetMusicManager(); }
    void Status(GameStatus s) { GameManager::instance()->ActiveStatus(s); }
};

TEST_F(MusicManagerTest, VolumePerStatus) {
    Boot();
    ASSERT_NE(music(), nullptr);
    ASSERT_NE(music()->Source(), nullptr);
    EXPECT_TRUE(music()->Source()->IsPlaying());
    EXPECT_EQ(music()->Source()->Clip()->Name(), "BGMusic");
    EXPECT_FLOAT_EQ(music()->Source()->Volume(), 0.15f); // the first level build showed the menu
    // The rows are one sequence, not separate cases, because the volume depends on what came
    // before. InGame gives 0.35 on the first run after launch or after the settings; on the second
    // run it leaves the menu's 0.15 alone.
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
        EXPECT_FLOAT_EQ(music()->Source()->Volume(), c.volume) << EnumNames::ToString(c.status);
    }
}

TEST_F(MusicManagerTest, FinishFadesInOverHalfASecondAndTheIdleAreaIsSilent) {
    Boot();
    Status(GameStatus::Finish);
    EXPECT_FLOAT_EQ(music()->Source()->Volume(), 0.0f);
    StepSeconds(0.25f);
    // Halfway through the half second the volume should be half of 0.1. The fade gains 0.2 per
    // second, so the tolerance of 0.011 allows for about 0.055 s of frame timing.
    EXPECT_NEAR(music()->Source()->Volume(), 0.05f, 0.011f);
    // 0.6 s have now passed, more than the fade needs, so the volume must have stopped at exactly
    // 0.1.
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(music()->Source()->Volume(), 0.1f);

    Status(GameStatus::IdleArea);
    GameManager::instance()->StartIdleArea(UI::OpenType::self_open);
    EXPECT_FLOAT_EQ(music()->Source()->Volume(), 0.0f);
}

TEST_F(MusicManagerTest, MusicSettingAndTheChristmasTheme) {
    Boot();
    // The reference stays in use through the theme changes: the clip is swapped on the same
    // source.
    engine::AudioSource& source = *music()->Source();
    Step(30);
    const float position = source.Time();
    EXPECT_GT(position, 0.0f);
    // Switching off both stops the source and stores the setting as 0.
    music()->PlayBackgroundMusic(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(PrefManager::IsBackgroundMusicActive(), 0);

    // The theme swaps the clip even while music is off, so that switching it on later starts the
    // right tune.
    GameManager::instance()->GetThemeManager()->SetTheme(ThemeType::christmas_theme);
    Step(2);
    EXPECT_EQ(source.Clip()->Name(), "BGMusicChristmas");
    EXPECT_FALSE(source.IsPlaying()); // music is off: nothing starts

    music()->PlayBackgroundMusic(true);
    EXPECT_TRUE(source.IsPlaying());
    Step(30);
    music()->PlayBackgroundMusic(false);
    // The position must be above zero, or resuming could not be told from starting over.
    const float paused = source.Time();
    EXPECT_GT(paused, 0.0f);
    Step(10);
    EXPECT_FLOAT_EQ(source.Time(), paused);
    music()->PlayBackgroundMusic(true);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), paused); // resumed where it stood
    EXPECT_EQ(PrefManager::IsBackgroundMusicActive(), 1);

    // This theme brings back the ordinary clip.
    GameManager::instance()->GetThemeManager()->SetTheme(ThemeType::halloween_theme);
    Step(2);
    EXPECT_EQ(source.Clip()->Name(), "BGMusic");
}

} // namespace

namespace {

class SoundTableTest : public BootedGame {};

TEST_F(SoundTableTest, PlaysOnAPooledSourceAndGivesItBackWhenTheClipEnds) {
    Boot();
    GameManager* gm = GameManager::instance();
    Felmora::Scriptables::AudioManager* table = gm->AudioManager();
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->FindClip("claimbutton"), nullptr); // names match ignoring case
    EXPECT_EQ(table->FindClip("NoSuchSound"), nullptr);

    // The setting gates the table: with sound off, GetAudio returns null, so callers have to check
    // its result.
    PrefManager::SetSound(1);
    table->PlayAudio(Felmora::AudioType::Cut);
    engine::AudioSource* playing = nullptr;
    // The result of PlayAudio is not used here, so the source is found by its scene object, which
    // carries the sound's name while it plays.
    for (engine::AudioSource* s : engine::Object::FindObjectsOfType<engine::AudioSource>())
        if (s->GetSceneObject()->Name() == "Cut") playing = s;
    ASSERT_NE(playing, nullptr);
    EXPECT_TRUE(playing->IsPlaying());
    StepSeconds(0.2f); // the clip is 0.12 s long
    EXPECT_FALSE(playing->GetSceneObject()->ActiveSelf());

    PrefManager::SetSound(0);
    EXPECT_EQ(table->GetAudio(Felmora::AudioType::Cut), nullptr);
    PrefManager::SetSound(1);
    // GetAudio sets the clip but does not start it; playing is left to the caller.
    engine::AudioSource* prepared = table->GetAudio(Felmora::AudioType::ChestOpen);
    ASSERT_NE(prepared, nullptr);
    EXPECT_FALSE(prepared->IsPlaying());
    EXPECT_EQ(prepared->Clip()->Name(), "ChestOpen");
}

TEST_F(SoundTableTest, ReturnAudioSourceAtOnceOrAfterTheDelay) {
    Boot();
    GameManager* gm = GameManager::instance();
    engine::AudioSource* a = gm->GetAudioSource();
    engine::AudioSource* b = gm->GetAudioSource();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both are switched on by hand, so that finding one inactive later proves the return did it.
    a->GetSceneObject()->SetActive(true);
    b->GetSceneObject()->SetActive(true);
    // A delay of zero takes effect inside the call, before any frame is stepped. The other source
    // is still active after 1.1 s and inactive after 1.3 s, on either side of its 1.2 s.
    gm->ReturnAudioSource(a, 0.0f);
    gm->ReturnAudioSource(b, 1.2f);
    EXPECT_FALSE(a->GetSceneObject()->ActiveSelf());
    StepSeconds(1.1f);
    EXPECT_TRUE(b->GetSceneObject()->ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(b->GetSceneObject()->ActiveSelf());
}

} // namespace

namespace {

class RunSoundsTest : public BootedGame {};

TEST_F(RunSoundsTest, PickupSeriesClimbsRestartsAfterAPauseAndHoldsTheLastClip) {
    Boot();
    Felmora::AudioManager* sounds = Felmora::AudioManager::instance;
    ASSERT_NE(sounds, nullptr);
    engine::AudioSource* source = sounds->hairCollectAudioSource;
    ASSERT_NE(source, nullptr);
    PrefManager::SetSound(1);
    // Reports the clip left on the source after a pickup, or an empty name if there is none.
    auto pickup = [&] {
        sounds->OnPlayerCollectedHair();
        return source->Clip() ? source->Clip()->Name() : std::string();
    };
    std::vector<std::string> played;
    for (int i = 0; i < 3; ++i) {
        played.push_back(pickup());
        StepSeconds(0.2f);
    }
    // Together with the last 0.2 s of the loop this makes 0.8 s since the previous pickup, enough
    // to restart the series, while gaps of 0.2 s kept it climbing.
    StepSeconds(0.6f);
    played.push_back(pickup()); // after a pause: from the start
    // Continues from clip 2 to clip 5, and the remaining two pickups repeat clip 5 instead of
    // wrapping round.
    for (int i = 0; i < 6; ++i) {
        StepSeconds(0.1f);
        played.push_back(pickup());
    }
    EXPECT_EQ(played, (std::vector<std::string>{
                          "HairCollect1", "HairCollect2", "HairCollect3", "HairCollect1", "HairCollect2",
                          "HairCollect3", "HairCollect4", "HairCollect5", "HairCollect5", "HairCollect5"}));
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f); // the remote default volume is 0 %

    PrefManager::SetSound(0);
    // Long enough for the series to restart, so a pickup that did play would show HairCollect1.
    // Clip 5 still being set proves that nothing was played.
    StepSeconds(1.0f);
    pickup();
    EXPECT_EQ(source->Clip()->Name(), "HairCollect5"); // sound off: nothing played
}

} // namespace
