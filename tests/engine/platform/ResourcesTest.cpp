/*
 * Checks how Resources turns a relative name into a file below the assets folder, what it refuses,
 * and how that folder is found. The fixture builds a small assets tree in a temporary folder and
 * points Resources at it. The folder setting and the stderr switch are shared by the whole
 * process, so TearDown puts both back for later tests. Messages are read from a LogCapture, and
 * their number is part of what is tested.
 */
#include "engine/platform/Resources.h"

#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        root = folder.File("assets");
        folder.Write("assets/Languages/English.txt", "key,Hello\n");
        folder.Write("assets/Config/settings.json", "{\"a\":1}");
        // The same stem with and without an extension, so a lookup of "Both" has two files to
        // choose from.
        folder.Write("assets/Both", "no extension");
        folder.Write("assets/Both.txt", "with extension");
        // Sits one level above root. It really exists, so a refusal cannot be mistaken for a
        // missing file.
        folder.Write("secret.txt", "outside");
        Resources::SetAssetsFolder(root);
    }
    void TearDown() override {
        Resources::SetAssetsFolder("");
        Log::SetStderr(true);
    }
    testsupport::TempFolder folder;
    std::string root;
    LogCapture log;
};

TEST_F(ResourcesTest, LoadsTextByRelativePath) {
    EXPECT_EQ(Resources::LoadText("Languages/English.txt"), "key,Hello\n");
    EXPECT_EQ(Resources::LoadText("Languages/English"), "key,Hello\n") << "the extension may be left out";
    EXPECT_EQ(Resources::LoadText("Config/settings"), "{\"a\":1}");
    EXPECT_EQ(Resources::LoadText("Both"), "no extension") << "the exact name comes first";
    EXPECT_TRUE(Resources::Exists("Config/settings.json"));
    EXPECT_EQ(Resources::Resolve("Languages/English"), root + "/Languages/English.txt");
    EXPECT_TRUE(log.All().empty());
}

TEST_F(ResourcesTest, MissingResourceWarnsWithItsPath) {
    EXPECT_EQ(Resources::LoadText("Languages/Klingon"), std::nullopt);
    // The name does exist here, as a directory, and still has to count as a miss with its own
    // warning.
    EXPECT_EQ(Resources::LoadText("Languages"), std::nullopt) << "a folder is not a text";
    EXPECT_FALSE(Resources::Exists("Languages/Klingon"));
    auto warnings = log.Lines(LogChannel::Warning);
    // Two failed LoadText calls and one failed Exists give two warnings, so Exists stays silent.
    // The assertion also stops the test before warnings[0] could be read from an empty list.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("\"Languages/Klingon\""), std::string::npos) << warnings[0];
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheFolder) {
    // The name "link.txt" looks harmless and lies inside root; following the link is what reveals
    // that it leads outside.
    std::filesystem::create_symlink(folder.File("secret.txt"), root + "/link.txt");
    const char* refused[] = {
        "../secret.txt",      "Languages/../../secret.txt", "/etc/passwd",        "",
        "Languages//English", "./Languages/English",        "Languages\\English", "link.txt"};
    for (const char* path : refused) {
        // Clearing for each path ties the count to that path: LoadText and Exists together must
        // log exactly one warning.
        log.Clear();
        EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
        EXPECT_FALSE(Resources::Exists(path)) << path;
        EXPECT_EQ(log.Lines(LogChannel::Warning).size(), 1u) << path;
    }
    // The explicit length of 22 keeps the embedded null: 17 characters, the null, then ".txt".
    // Built from the literal alone, the string would end at "Languages/English", which loads.
    EXPECT_EQ(Resources::LoadText(std::string("Languages/English\0.txt", 22)), std::nullopt);
    // Dots are refused as whole path segments; "..d" is an ordinary name that merely begins with
    // two of them.
    EXPECT_TRUE(Resources::IsSafeRelativePath("a/b.c/..d"));
}

TEST_F(ResourcesTest, DefaultFolderIsHrAssetsDirOrTheBuildTreesLinkToTheProjectAssets) {
    // Drops the folder chosen in SetUp so that the default search runs.
    Resources::SetAssetsFolder("");
    const char* env = std::getenv("HR_ASSETS_DIR");
    // An empty HR_ASSETS_DIR is treated like an unset one.
    if (env && *env) {
        EXPECT_EQ(Resources::AssetsFolder(), env);
    } else {
        // The test program sits in the build tree, whose share/hairrunner/assets links to the sources'.
        EXPECT_EQ(std::filesystem::canonical(Resources::AssetsFolder()),
                  std::filesystem::canonical(std::string(HR_SOURCE_DIR) + "/assets"));
    }
    EXPECT_TRUE(Resources::AssetsFolderFound());
}

TEST_F(ResourcesTest, SearchesBesideTheExecutableThenTheInstalledFolder) {
    const std::string prefix = folder.File("prefix");
    const std::string exe = prefix + "/bin/hairrunner";
    const std::string installed = folder.File("usr/share/hairrunner/assets");
    // For prefix/bin/hairrunner the search tries bin/assets, then goes up one level to
    // share/hairrunner/assets, then takes the installed folder. With no executable path, the
    // installed folder is the sole candidate.
    EXPECT_EQ(
        Resources::AssetsFolderCandidates(exe, installed),
        (std::vector<std::string>{prefix + "/bin/assets", prefix + "/share/hairrunner/assets", installed}));
    EXPECT_EQ(Resources::AssetsFolderCandidates("", installed), std::vector<std::string>{installed});

    // The folders in made are created before the search and found is the expected answer. When no
    // candidate exists the last one is returned, so a caller still has a path to report.
    struct Case {
        const char* name;
        std::vector<std::string> made;
        std::string found;
    } cases[] = {
        {"nothing there: the installed folder, for the message", {}, installed},
        {"only the installed folder", {installed}, installed},
        {"the prefix's share folder before the installed one",
         {installed, prefix + "/share/hairrunner/assets"},
         prefix + "/share/hairrunner/assets"},
        {"assets beside the executable first",
         {prefix + "/share/hairrunner/assets", prefix + "/bin/assets"},
         prefix + "/bin/assets"},
    };
    for (const Case& c : cases) {
        // Both trees are removed before each row; a folder left by an earlier row could otherwise
        // win the search.
        std::filesystem::remove_all(prefix);
        std::filesystem::remove_all(folder.File("usr"));
        for (const std::string& dir : c.made)
            std::filesystem::create_directories(dir);
        EXPECT_EQ(Resources::FirstExistingFolder(Resources::AssetsFolderCandidates(exe, installed)), c.found)
            << c.name;
    }
    // A file where a folder is looked for does not count.
    std::filesystem::remove_all(prefix);
    // Writing the file recreates prefix/bin. The last row left no installed folder either, so the
    // expected answer is the fallback to the last candidate, not a folder that was found.
    folder.Write("prefix/bin/assets", "not a folder");
    EXPECT_EQ(Resources::FirstExistingFolder(Resources::AssetsFolderCandidates(exe, installed)), installed);
}

} // namespace
