#include "engine/platform/Resources.h"

#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        root = folder.File("assets");
        folder.Write("assets/Languages/English.txt", "key,Hello\n");
        folder.Write("assets/Config/settings.json", "{\"a\":1}");
        folder.Write("assets/Both", "no extension");
        folder.Write("assets/Both.txt", "with extension");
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
    EXPECT_EQ(Resources::LoadText("Languages"), std::nullopt) << "a folder is not a text";
    EXPECT_FALSE(Resources::Exists("Languages/Klingon"));
    auto warnings = log.Lines(LogChannel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("\"Languages/Klingon\""), std::string::npos) << warnings[0];
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheFolder) {
    std::filesystem::create_symlink(folder.File("secret.txt"), root + "/link.txt");
    const char* refused[] = {
        "../secret.txt",      "Languages/../../secret.txt", "/etc/passwd",        "",
        "Languages//English", "./Languages/English",        "Languages\\English", "link.txt"};
    for (const char* path : refused) {
        log.Clear();
        EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
        EXPECT_FALSE(Resources::Exists(path)) << path;
        EXPECT_EQ(log.Lines(LogChannel::Warning).size(), 1u) << path;
    }
    EXPECT_EQ(Resources::LoadText(std::string("Languages/English\0.txt", 22)), std::nullopt);
    EXPECT_TRUE(Resources::IsSafeRelativePath("a/b.c/..d"));
}

TEST_F(ResourcesTest, DefaultFolderIsTheProjectAssets) {
    Resources::SetAssetsFolder("");
    const char* env = std::getenv("HR_ASSETS_DIR");
    EXPECT_EQ(Resources::AssetsFolder(),
              env && *env ? std::string(env) : std::string(HR_SOURCE_DIR) + "/assets");
}

} // namespace
