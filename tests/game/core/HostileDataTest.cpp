// The booted game on a data folder (and an assets folder) holding hostile input: stored values at the
// ends of int, a damaged or emptied save, settings naming files that are no files, data files with
// fields out of range or of the wrong type. The game boots to its menu every time, says what it found,
// and keeps the player's progress.

#include "game/core/DeviceQualityManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/meta/BattlePassPrefManager.h"
#include "game/meta/DailyMissionsPrefManager.h"
#include "game/runner/level/LevelFunnel.h"
#include "game/scene/Boot.h"
#include "game/story/IdleAreaPrefManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/sdk/Sdk.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>

using namespace StudioZorvik;
namespace fs = std::filesystem;

namespace {

// Boots GameBoot directly, so that a test can prepare or spoil the data folder before the game
// opens it and can start it more than once on the same folder.
class HostileDataTest : public ::testing::Test {
protected:
    // These runs log errors on purpose, so the log is kept off the console until TearDown.
    void SetUp() override { engine::Log::SetStderr(false); }
    void TearDown() override {
        // The game ends before the assets folder is changed under it.
        boot.reset();
        engine::Resources::SetAssetsFolder("");
        engine::Log::SetStderr(true);
    }

    /// Boots the game on the data folder until the menu shows.
    BootReport BootOn(const std::string& dataDir) {
        BootOptions options;
        options.dataDir = dataDir;
        options.frames = 600;
        // The assignment destroys the previous game only after the new one is constructed. A test
        // that needs the old one closed first calls boot.reset() itself.
        boot = std::make_unique<GameBoot>(options);
        // A start that fails still gives a report, so the caller can check it in the same way as
        // that of a full run.
        if (!boot->Start()) return boot->Report();
        return boot->Run();
    }

    /// True when one error line of the run holds every part.
    static bool Said(const BootReport& report, std::initializer_list<std::string> parts) {
        // The parts may stand in any order but must share one line; parts spread over several
        // lines do not count.
        for (const std::string& line : report.errorLines) {
            bool all = true;
            for (const std::string& part : parts)
                all = all && line.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

    // Changes only the first match. The search is plain text, so a pattern ending in 1 would also
    // match the start of 10. The assertion on a missing pattern leaves this helper, not the test
    // that called it.
    static void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        text.replace(at, from.size(), to);
        // The stream is a temporary, so the new text is written out and the file closed when the
        // statement ends.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    // The order of these members matters. The paths below are built from the folder, and boot
    // comes last so that it is destroyed first, while the folder still exists.
    testsupport::TempFolder folder;
    std::string data = folder.File("user");
    std::string store = data + "/" + engine::SqlitePreferenceStore::FileName;
    std::unique_ptr<GameBoot> boot;
};

TEST_F(HostileDataTest, StoredValuesAtTheEndsOfIntAreHeldToTheirRangesWhereRead) {
    // The folder has to exist before the store can create its file in it.
    fs::create_directories(data);
    {
        // Lives in its own block, so that the store is closed before the game opens the same file.
        engine::SqlitePreferenceStore saved(store);
        saved.SetInt("Level", INT_MAX);
        saved.SetInt("GiftProgress", INT_MIN);
        saved.SetInt("GiftIndex", INT_MIN);
        saved.SetInt("Key", INT_MIN);
        saved.SetInt("Money", INT_MAX);
        saved.SetInt("HairCurrencyKey", INT_MIN);
        // The features' own stores read through the same ranges, floats too.
        saved.SetInt("BattlePassPointCountKey", INT_MIN);
        saved.SetInt("DailyMissionReplaceCountKey", INT_MAX);
        saved.SetInt("IdleAreaEntryCountKey", INT_MIN);
        saved.SetInt("NewStoryIdleAreaBuildingIdKey", INT_MAX);
        // NaN compares false with every bound, so a simple check against a lowest and a highest
        // value would let it through.
        saved.SetFloat("AVG_FPS", std::numeric_limits<float>::quiet_NaN());
    }
    const BootReport report = BootOn(data);
    ASSERT_TRUE(report.reachedMainPanel) << report.Summary();
    // The level has its own upper end of 1'000'000, below the general limit that money is held to.
    EXPECT_EQ(PrefManager::GetLevel(), 1'000'000);
    EXPECT_EQ(PrefManager::GetGiftProgress(), 0);
    // Reckoned from the held level of 1'000'000. Had INT_MAX come through, adding to it could
    // overflow.
    EXPECT_EQ(PrefManager::GetGiftLevel(), 1'000'000 + RemoteValues::GiftOpenLevel() - 1);
    EXPECT_EQ(PrefManager::GetKeyCount(), 0);
    EXPECT_EQ(PrefManager::GetMoney(), engine::PreferenceStore::kIntLimit);
    EXPECT_EQ(PrefManager::GetHairCurrencyAmount(), 0);
    EXPECT_EQ(BattlePass::BattlePassPrefManager::GetBattlePassPointCount(), 0);
    EXPECT_EQ(DailyMissions::DailyMissionsPrefManager::ReplaceAmount(), engine::PreferenceStore::kIntLimit);
    EXPECT_EQ(IdleStory::IdleAreaPrefManager::GetIdleAreaEntryCount(), 0);
    EXPECT_EQ(IdleStory::IdleAreaPrefManager::GetNewStoryBuildingId(), engine::PreferenceStore::kIntLimit);
    EXPECT_EQ(DeviceQualityManager::ReadFpsPref(), -1.0f) << "a stored NaN reads as never measured";
    // Infinity, unlike NaN, can be compared, so it is held to the upper end of 1000 and not
    // treated as missing.
    engine::PlayerPrefs::SetFloat("AVG_FPS", std::numeric_limits<float>::infinity());
    EXPECT_EQ(DeviceQualityManager::ReadFpsPref(), 1000.0f);

    // The key-level rule at the ends of int; an interval of 0 is a legal remote value.
    using Felmora::Managers::LevelManager;
    // The rows fit key levels counted from level 1. Level 5 is 4 past it, two full steps of 2, so
    // it has a key. INT_MAX is 2147483646 past it, which leaves 2 when divided by 4, so it has
    // none. Taking 1 from INT_MIN would overflow, and dividing by an interval of 0 is undefined,
    // so both need care.
    struct Case {
        int level, interval;
        bool key;
    };
    for (const Case& c : {Case{INT_MIN, 2, false}, Case{INT_MIN, INT_MIN, false}, Case{1, INT_MIN, true},
                          Case{INT_MAX, -4, false}, Case{1, 0, true}, Case{3, 0, false}, Case{5, 2, true}})
        EXPECT_EQ(LevelManager::IsKeyLevel(c.level, c.interval), c.key) << c.level << " / " << c.interval;
    // 0 must come through as 0 and not be replaced by the default.
    engine::SdkSystem::Find()->Publisher().RemoteConfig().Set("key_levels_interval", "0");
    EXPECT_EQ(RemoteValues::KeyLevelMod(), 0);
}

TEST_F(HostileDataTest, ADamagedOrEmptiedSaveComesBackFromItsLastGoodCopy) {
    // spoil ruins the closed store file at the given path, and said is the cause that the error
    // line must name.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil;
        const char* said;
    };
    // The first case replaces the content with 20000 equal bytes, which is no database. The second
    // opens the file with trunc and writes nothing, which leaves it empty.
    const Case cases[] = {
        {"garbage",
         [](const std::string& f) { std::ofstream(f, std::ios::trunc) << std::string(20000, '\x5A'); },
         "is damaged"},
        {"0 bytes", [](const std::string& f) { std::ofstream(f, std::ios::trunc); }, "empty file, 0 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a save, so no backup of the case before can help it.
        fs::remove_all(data);
        ASSERT_TRUE(BootOn(data).reachedMainPanel);
        PrefManager::SetLevel(15);
        PrefManager::SetMoney(445);
        PrefManager::IncrementLevel(); // a level won: a copy is kept at the end of the frame
        boot->Step();
        // A second win takes the level from 16 to 17. Its copy is kept at the end of the frame
        // too, so it also holds the money set on the next line.
        PrefManager::IncrementLevel();
        PrefManager::SetMoney(500);
        boot->Step();
        // The store must be closed before its files are touched.
        boot.reset();
        ASSERT_TRUE(fs::exists(store + engine::SqlitePreferenceStore::BackupSuffix));
        // SQLite keeps recent changes in these side files. With them gone, the backup is the only
        // place the values can come back from.
        fs::remove(store + "-wal");
        fs::remove(store + "-shm");
        c.spoil(store);

        const BootReport report = BootOn(data);
        ASSERT_TRUE(report.reachedMainPanel) << report.Summary();
        // One line has to name the file, the cause and the rescue together.
        EXPECT_TRUE(Said(report, {store, c.said, "restored the last good copy"}))
            << (report.errorLines.empty() ? "" : report.errorLines.front());
        // 15 was raised twice, to 17. A 16 here would mean that the older copy was used.
        EXPECT_EQ(PrefManager::GetLevel(), 17) << "the copy of the last level won";
        EXPECT_EQ(PrefManager::GetMoney(), 500);
        EXPECT_TRUE(fs::exists(store + ".corrupt")) << "the damaged file is kept aside";
    }
}

TEST_F(HostileDataTest, FilesFromOutsideAreReadOnlyWhenRegularAndUnderTheirCap) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> make; // gives the name the settings use
        const char* said;
    };
    // Reading /dev/zero never ends, and opening a FIFO for reading waits for a writer that never
    // comes. Both would hang the boot, so the kind of file has to be checked before its content is
    // read.
    const Case cases[] = {
        {"endless device", [](const std::string&) { return std::string("/dev/zero"); }, "not a regular file"},
        {"FIFO",
         [](const std::string& dir) {
             mkfifo((dir + "/remote.fifo").c_str(), 0600);
             return std::string("remote.fifo");
         },
         "not a regular file"},
        {"folder",
         [](const std::string& dir) {
             fs::create_directories(dir + "/remote.d");
             return std::string("remote.d");
         },
         "not a regular file"},
        {"too large",
         [](const std::string& dir) {
             // The text is well-formed JSON of a little over 5 MB (5 << 20 is 5242880), so its
             // size is the only reason to refuse it.
             std::ofstream(dir + "/big.json") << "{\"a\": \"" << std::string(5 << 20, 'x') << "\"}";
             return std::string("big.json");
         },
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::create_directories(data);
        // Runs after the folder is created, because some cases put their file into it.
        const std::string name = c.make(data);
        std::ofstream(data + "/sdk_settings.json")
            << "{\"publisher\": {\"remote_config_file\": \"" << name << "\"}}";
        const BootReport report = BootOn(data);
        ASSERT_TRUE(report.reachedMainPanel) << report.Summary();
        EXPECT_TRUE(Said(report, {"Remote config: cannot read", name, c.said})) << report.errorLines.size();
        // A refused file still ends in a configuration that counts as arrived, not in one that
        // stays pending.
        EXPECT_TRUE(engine::SdkSystem::Find()->Publisher().RemoteConfig().HasArrived());
    }

    // The settings file itself, and a remote values file given on the command line.
    fs::remove_all(data);
    fs::create_directories(data);
    // Here the settings file is itself the FIFO. The boot logs this and goes on to the menu.
    mkfifo((data + "/sdk_settings.json").c_str(), 0600);
    const BootReport report = BootOn(data);
    ASSERT_TRUE(report.reachedMainPanel) << report.Summary();
    EXPECT_TRUE(Said(report, {"sdk_settings.json", "not a regular file"}));
    boot.reset();
    BootOptions options;
    options.dataDir = data;
    options.remoteConfigFile = "/dev/zero";
    // A values file given as an option is treated more strictly: Start fails and the report
    // carries the reason, whereas a bad file named in the settings is only logged.
    GameBoot refused(options);
    EXPECT_FALSE(refused.Start());
    EXPECT_NE(refused.Report().error.find("not a regular file"), std::string::npos) << refused.Report().error;

    // The sound reader: an endless device or a FIFO named as a clip is refused at once.
    engine::LogCapture log;
    // Nothing writes to this FIFO, so a reader that opened it in the usual way would wait here for
    // good.
    mkfifo((data + "/clip.wav").c_str(), 0600);
    for (const std::string& clip : {std::string("/dev/zero"), data + "/clip.wav"}) {
        EXPECT_EQ(engine::AudioClip::LoadWav(clip), nullptr) << clip;
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "not a regular file")) << clip;
    }
}

TEST_F(HostileDataTest, DataFieldsOutOfRangeOrOfTheWrongTypeFallBackNamingFileAndField) {
    const std::string assets = folder.File("assets");
    // Works on a copy, so that the changes below do not reach the assets used by other tests.
    fs::copy(engine::Resources::AssetsFolder(), assets, fs::copy_options::recursive);
    // A whole number, but above the allowed 0 to 1000. After this change the entry starts with 2,
    // so the next search for 1 cannot hit it.
    Replace(assets + "/levels/catalogue.json", "\"PoolSize\": 4", "\"PoolSize\": 2000000000");
    // 2e9 is read as a floating-point number, which is why the message shows 2000000000.0. It
    // covers the wrong type and not just the wrong size.
    Replace(assets + "/levels/catalogue.json", "\"PoolSize\": 1", "\"PoolSize\": 2e9");
    Replace(assets + "/Data/BoosterDatas.json", "\"Id\": 1", "\"Id\": \"one\"");
    // Must come before the boot, which reads the data files from this folder.
    engine::Resources::SetAssetsFolder(assets);

    const BootReport report = BootOn(data);
    ASSERT_TRUE(report.reachedMainPanel) << report.Summary();
    EXPECT_TRUE(Said(report, {"catalogue levels/catalogue", "\"PoolSize\"", "2000000000", "0 to 1000"}));
    EXPECT_TRUE(Said(report, {"catalogue levels/catalogue", "\"PoolSize\"", "2000000000.0"}));
    EXPECT_TRUE(Said(report, {"BoosterDatas", "DataList[1]", "\"Id\"", "\"one\""}));
}

} // namespace
