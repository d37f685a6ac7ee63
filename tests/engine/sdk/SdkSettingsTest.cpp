/*
 * Checks how SDK settings are layered and read: the defaults file is loaded first, the user file
 * is laid over it key by key, and values are then looked up by slash-separated paths. Bad files
 * and values of the wrong kind must give a fallback and a log line rather than stop the load.
 */
#include "engine/sdk/SdkSettings.h"

#include "SdkFixture.h"

using namespace engine;

using SdkSettingsTest = testsupport::SdkFixture;

TEST_F(SdkSettingsTest, DefaultsComeFromAssetsAndUserFileOverridesKeyByKey) {
    WriteFile(options.userDataDir / SdkSettings::kUserFileName,
              R"({"ads":{"rewarded_result":"Skipped","ad_seconds":1.5},"push":{"permission":"Denied"}})");
    SdkSettings s = SdkSettings::Load(options.defaultsFile, options.userDataDir);
    EXPECT_EQ(s.String("ads/app_key"), "c7a2e05b");
    EXPECT_EQ(s.String("ads/units/china/banner"), "c4e8a2f6b0d7193e5a8c2f4b6d0e9a71");
    EXPECT_EQ(s.String("ads/rewarded_result"), "Skipped");
    EXPECT_DOUBLE_EQ(s.Double("ads/ad_seconds"), 1.5);
    EXPECT_TRUE(s.Bool("ads/interstitial_ready")); // untouched sibling keeps its default
    EXPECT_EQ(s.String("push/permission"), "Denied");
    EXPECT_FALSE(s.String("hosts/leaderboard_api").empty());
    // Nothing secret belongs in these files.
    EXPECT_EQ(s.All().dump().find("secret"), std::string::npos);
}

TEST_F(SdkSettingsTest, BrokenFilesAndWrongKindsFallBackWithALogLine) {
    // The capture has to exist before Load, since the lines it looks for are logged during
    // loading.
    LogCapture capture;
    WriteFile(options.userDataDir / SdkSettings::kUserFileName, "{not json");
    SdkSettings s = SdkSettings::Load(options.defaultsFile, options.userDataDir);
    EXPECT_EQ(s.String("ads/app_key"), "c7a2e05b");
    EXPECT_TRUE(capture.Contains(LogChannel::Error, "sdk_settings.json"));

    // With neither a defaults file nor a user folder, the fallback passed by the caller is what
    // comes back.
    SdkSettings none = SdkSettings::Load(root / "missing.json", {});
    EXPECT_EQ(none.String("ads/app_key", "fallback"), "fallback");
    EXPECT_TRUE(capture.Contains(LogChannel::Error, "missing.json"));

    // Text under a key read as a number: Double gives the caller's 2.0 and the warning names the
    // key.
    s.Set("ads/ad_seconds", "long");
    EXPECT_DOUBLE_EQ(s.Double("ads/ad_seconds", 2.0), 2.0);
    EXPECT_TRUE(capture.Contains(LogChannel::Warning, "ads/ad_seconds"));
    // Set creates the missing levels "new" and "deep" on the way to the value.
    s.Set("new/deep/value", 3);
    EXPECT_EQ(s.Int("new/deep/value"), 3);
}
