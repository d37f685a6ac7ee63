/*
 * Checks how Platform works out the user data folder, the system language and culture, and the
 * memory and processor figures. Most inputs are passed in as a fake environment or as literal file
 * text, so the expected values hold on other machines too. The tests of shared state install a
 * PlatformFacts through ScopedPlatformFacts, and the static getters then answer from it until that
 * object goes out of scope. Lifetimes therefore matter in those tests: the inner braces decide
 * which facts are in force at each check.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace engine;

namespace {

// The returned lookup owns its map, so it stays usable after the argument is gone. A missing name
// gives nullopt while a name mapped to "" gives an empty string, which lets a case tell an unset
// variable from an empty one.
Platform::Environment FakeEnv(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        auto it = vars.find(std::string(name));
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(Platform, UserDataFolderComesFromFlagThenEnvironmentThenXdg) {
    struct Case {
        const char* name;
        std::string flag;
        std::map<std::string, std::string> env;
        std::string expected;
    };
    // Rows that test precedence also fill in a lower source, so a wrong order shows up as a wrong
    // path. The flag and HR_DATA_DIR are used as they stand, XDG_DATA_HOME gains "/hairrunner",
    // and HOME gains "/.local/share/hairrunner".
    const std::vector<Case> cases = {
        {"flag wins", "/flag/dir", {{"HR_DATA_DIR", "/env/dir"}, {"XDG_DATA_HOME", "/xdg"}}, "/flag/dir"},
        {"env var", "", {{"HR_DATA_DIR", "/env/dir"}, {"XDG_DATA_HOME", "/xdg"}}, "/env/dir"},
        {"empty env var is unset", "", {{"HR_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}}, "/xdg/hairrunner"},
        {"xdg data home", "", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/hairrunner"},
        {"relative xdg is ignored",
         "",
         {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/hairrunner"},
        {"home fallback", "", {{"HOME", "/home/p"}}, "/home/p/.local/share/hairrunner"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::DataFolderFrom(c.flag, FakeEnv(c.env)), c.expected) << c.name;
    // With no flag and no variables the base folder is left open, so the checks ask for no more
    // than the "/hairrunner" ending and an absolute path.
    std::string last = Platform::DataFolderFrom("", FakeEnv({}));
    EXPECT_TRUE(last.ends_with("/hairrunner")) << last;
    EXPECT_TRUE(std::filesystem::path(last).is_absolute()) << last;
}

TEST(Platform, CultureAndLanguageFromLocale) {
    struct Case {
        const char* locale;
        const char* culture;
        const char* language;
    };
    // The part from '.' or '@' on is dropped and '_' becomes '-', so "fr_FR@euro" gives "fr-FR".
    // Chinese is the case where the region changes the language. "hi_IN" shows that a culture can
    // be known while its language is "Unknown"; "C", "POSIX", empty and numeric locales give no
    // culture at all.
    const Case cases[] = {
        {"en_US.UTF-8", "en-US", "English"},
        {"fr_FR@euro", "fr-FR", "French"},
        {"de", "de", "German"},
        {"pt_BR.utf8", "pt-BR", "Portuguese"},
        {"zh_CN.UTF-8", "zh-CN", "ChineseSimplified"},
        {"zh_TW", "zh-TW", "ChineseTraditional"},
        {"zh", "zh", "Chinese"},
        {"nb_NO.UTF-8", "nb-NO", "Norwegian"},
        {"he_IL", "he-IL", "Hebrew"},
        {"hi_IN", "hi-IN", "Unknown"},
        {"C.UTF-8", "", "Unknown"},
        {"POSIX", "", "Unknown"},
        {"", "", "Unknown"},
        {"123_45", "", "Unknown"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::CultureFromLocale(c.locale), c.culture) << c.locale;
        EXPECT_EQ(Platform::LanguageFromLocale(c.locale), c.language) << c.locale;
    }
}

TEST(Platform, DetectReadsLocaleVariablesInTheirOrder) {
    // LC_MESSAGES outranks LANG for the language and the UI culture, while cultureName still comes
    // from LANG. The folder argument "/data" likewise beats HR_DATA_DIR.
    PlatformFacts facts = Platform::Detect(
        "/data",
        FakeEnv({{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "ko_KR.UTF-8"}, {"HR_DATA_DIR", "/ignored"}}));
    EXPECT_EQ(facts.userDataFolder, "/data");
    EXPECT_EQ(facts.systemLanguage, "Korean");
    EXPECT_EQ(facts.uiCultureName, "ko-KR");
    EXPECT_EQ(facts.cultureName, "fr-FR");
    EXPECT_EQ(facts.localeLanguageCode, "ko");

    // LC_ALL outranks LANG for both cultures, so here they agree.
    facts =
        Platform::Detect("", FakeEnv({{"LANG", "fr_FR.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}, {"HOME", "/h"}}));
    EXPECT_EQ(facts.systemLanguage, "Japanese");
    EXPECT_EQ(facts.cultureName, "ja-JP");
    EXPECT_EQ(facts.uiCultureName, "ja-JP");
    EXPECT_GT(facts.systemMemoryMB, 0) << "this machine has a /proc/meminfo";
    EXPECT_GE(facts.processorCount, 1);
}

TEST(Platform, ParsesProcFiles) {
    // The file counts in kB: 3903960 / 1024 is about 3812.46, reported as 3812. Without a MemTotal
    // line the answer is 0, even if other lines parse.
    EXPECT_EQ(Platform::MemoryMBFromMeminfo("MemTotal:        3903960 kB\nMemFree:  100 kB\n"), 3812);
    EXPECT_EQ(Platform::MemoryMBFromMeminfo("MemFree: 100 kB\n"), 0);
    EXPECT_EQ(Platform::MemoryMBFromMeminfo(""), 0);
    // The second processor's 2399.6 decides the result, not the first one's 1800, and it is
    // rounded to 2400 rather than cut to 2399.
    EXPECT_EQ(Platform::FrequencyMHzFromCpuinfo("processor\t: 0\ncpu MHz\t\t: 1800.000\nprocessor\t: 1\n"
                                                "cpu MHz\t\t: 2399.6\n"),
              2400);
    EXPECT_EQ(Platform::FrequencyMHzFromCpuinfo("cpu MHz : fast\n"), 0);
    EXPECT_EQ(Platform::FrequencyMHzFromCpuinfo("BogoMIPS : 50.00\n"), 0);
}

TEST(Platform, FactsCanBeSetForAScope) {
    PlatformFacts phone;
    phone.platformName = "Android";
    phone.systemMemoryMB = 1536;
    phone.processorFrequencyMHz = 1800;
    phone.screenWidth = 1080;
    phone.screenHeight = 2340;
    phone.systemLanguage = "French";
    {
        ScopedPlatformFacts scope(phone);
        EXPECT_EQ(Platform::PlatformName(), "Android");
        EXPECT_EQ(Platform::SystemMemoryMB(), 1536);
        EXPECT_EQ(Platform::ProcessorFrequencyMHz(), 1800);
        EXPECT_EQ(Platform::SystemLanguage(), "French");
        // Changes the facts now in force, not the local phone, which keeps its 1080 x 2340.
        Platform::SetScreen(1536, 2048, 264.0f);
        EXPECT_EQ(Platform::ScreenWidth(), 1536);
        EXPECT_EQ(Platform::ScreenHeight(), 2048);
        EXPECT_EQ(Platform::ScreenDpi(), 264.0f);
        EXPECT_EQ(Platform::PlatformName(), "Android") << "the screen alone changed";
        {
            // Copied from phone, so its screen width is 1080. Reading 1536 after the inner scope
            // ends proves that the outer facts came back together with the SetScreen change.
            PlatformFacts other = phone;
            other.platformName = "IPhonePlayer";
            ScopedPlatformFacts inner(other);
            EXPECT_EQ(Platform::PlatformName(), "IPhonePlayer");
        }
        EXPECT_EQ(Platform::ScreenWidth(), 1536);
    }
    EXPECT_NE(Platform::SystemMemoryMB(), 1536) << "detected again after the scope";
}

TEST(Platform, EnsureUserDataFolderCreatesItOrSaysWhy) {
    testsupport::TempFolder folder;
    PlatformFacts facts;
    // None of the three levels exists yet, so the missing parents have to be created as well.
    facts.userDataFolder = folder.File("a/b/data");
    {
        ScopedPlatformFacts scope(facts);
        EXPECT_TRUE(Platform::EnsureUserDataFolder());
        EXPECT_TRUE(std::filesystem::is_directory(facts.userDataFolder));
    }
    // A regular file stands where a parent folder is needed, so creating the folder must fail
    // whatever the user's permissions.
    folder.Write("file", "x");
    facts.userDataFolder = folder.File("file/data");
    ScopedPlatformFacts scope(facts);
    // The capture has to exist before the call to see its error. Stderr is muted just around the
    // call, which keeps the expected message out of the test output.
    LogCapture log;
    Log::SetStderr(false);
    EXPECT_FALSE(Platform::EnsureUserDataFolder());
    Log::SetStderr(true);
    EXPECT_TRUE(log.Contains(LogChannel::Error, facts.userDataFolder));
}

} // namespace
