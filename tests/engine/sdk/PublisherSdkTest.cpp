/*
 * Checks the publisher side of the SDK: recorded analytics calls, remote values, the persistent
 * user id, language codes and request signing with a secret. Each test prepares files, options or
 * environment variables first and then calls Make(), because the new SDK takes its inputs from
 * them. Calling Make() again within a test stands for another run of the game. Effects are
 * observed through return values, the recorder, its events file and captured log lines.
 */
#include "engine/sdk/PublisherSdk.h"
#include "engine/net/Hmac.h"

#include "SdkFixture.h"

#include <cstdlib>
#include <regex>

using namespace engine;

using PublisherSdkTest = testsupport::SdkFixture;

TEST_F(PublisherSdkTest, AnalyticsCallsAreRecordedAndWrittenAsJsonLines) {
    PublisherSdk& p = Make().Publisher();
    PublisherParams params;
    params.strings.Set("LevelID", "level_57");
    params.ints.Set("stop_count", 3);
    params.doubles.Set("level_percentage", 0.5);
    // The second Set on one key leaves a single entry holding the new value, as the dump below
    // shows.
    params.strings.Set("LevelID", "level_58"); // replaces in place
    p.LevelStarted(4, params);
    p.LevelCompleted(4, params);
    p.LevelFailed(5, {});
    p.CustomEvent("claim_button_tapped", 4);
    p.CustomEvent("hair_cut", 4, params);
    p.Transaction("diamond", 4, -50, 120, "shop_unlock_skin");

    std::vector<std::string> calls;
    for (const SdkCall& c : sdk->Recorder().CallsOf("publisher"))
        calls.push_back(c.call);
    EXPECT_EQ(calls, (std::vector<std::string>{"level_started", "level_completed", "level_failed",
                                               "custom_event", "custom_event", "transaction"}));
    const auto recorded = sdk->Recorder().CallsOf("publisher");
    // Compares exact text, so key order matters too: strings, ints, doubles is the written order,
    // where alphabetical sorting would put doubles first.
    EXPECT_EQ(
        recorded[0].args["params"].dump(),
        R"({"strings":{"LevelID":"level_58"},"ints":{"stop_count":3},"doubles":{"level_percentage":0.5}})");
    // Index 3 is the first custom event, sent without params. It is recorded as null, not as an
    // empty object.
    EXPECT_TRUE(recorded[3].args["params"].is_null());
    EXPECT_EQ(recorded[5].args.dump(),
              R"({"type":"diamond","level":4,"amount":-50,"final_amount":120,"source":"shop_unlock_skin"})");

    std::string file = ReadFile(sdk->Recorder().EventsFile("publisher"));
    // One newline per call, the last one included, so six calls give six.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 6);
    EXPECT_NE(file.find(R"("call":"transaction")"), std::string::npos);
}

TEST_F(PublisherSdkTest, RemoteValuesUseDefaultsUntilTheyArrive) {
    // Numbers are held as text here while InterToggle is a real boolean. The padded " 0.25 " must
    // still parse, and "4x" must not.
    WriteFile(
        options.userDataDir / "remote_config.json",
        R"({"InterTimeOut":"45","InterToggle":false,"leaderboard_id":"wk-7","bad_int":"4x","ratio":" 0.25 "})");
    {
        RemoteConfigStore& rc = Make().Publisher().RemoteConfig();
        int arrivals = 0;
        rc.OnValuesArrived.Subscribe([&] { ++arrivals; });
        rc.Start();
        EXPECT_FALSE(rc.HasArrived());
        EXPECT_EQ(rc.GetInt("InterTimeOut", 30), 30);
        // Values arrive between 0.4 s and 0.6 s after Start. Until then a getter returns the
        // caller's default even though the file already holds 45.
        Advance(0.4);
        EXPECT_EQ(rc.GetInt("InterTimeOut", 30), 30);
        Advance(0.2);
        ASSERT_TRUE(rc.HasArrived());
        EXPECT_EQ(arrivals, 1);
        EXPECT_EQ(rc.GetInt("InterTimeOut", 30), 45);
        EXPECT_FALSE(rc.GetBool("InterToggle", true));
        EXPECT_EQ(rc.GetString("leaderboard_id", "tressvale-leaderboard"), "wk-7");
        EXPECT_FLOAT_EQ(rc.GetFloat("ratio", 1.0f), 0.25f);
        LogCapture capture;
        // "4x" is rejected as a whole instead of being read as 4, so the default 7 comes back
        // along with a warning naming the key.
        EXPECT_EQ(rc.GetInt("bad_int", 7), 7);
        EXPECT_TRUE(capture.Contains(LogChannel::Warning, "bad_int"));
        EXPECT_EQ(rc.GetString("missing", "dflt"), "dflt");

        rc.Set("InterTimeOut", "10");
        EXPECT_EQ(rc.GetInt("InterTimeOut", 30), 10);
        // Clear removes the value entirely: the result is the caller's 30, not the 45 that arrived
        // before Set replaced it.
        rc.Clear("InterTimeOut");
        EXPECT_EQ(rc.GetInt("InterTimeOut", 30), 30);
        rc.ClearAll();
        EXPECT_FALSE(rc.HasArrived());
        // A value set by hand is readable at once, without another Start or any waiting.
        rc.Set("debug_active", "true");
        EXPECT_TRUE(rc.GetBool("debug_active", false));
    }
}

TEST_F(PublisherSdkTest, UserIdIsMadeOnceAndKept) {
    std::string first = Make().Publisher().UserId();
    // The pattern is that of a random (version 4) UUID in lowercase: the third group starts with 4
    // and the fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(
        first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    EXPECT_EQ(sdk->Publisher().UserId(), first);
    EXPECT_EQ(Make().Publisher().UserId(), first); // a new run reads it back
    // A different data folder yields a different id, so the id belongs to the folder.
    options.userDataDir = root / "other";
    EXPECT_NE(Make().Publisher().UserId(), first);
}

TEST_F(PublisherSdkTest, LanguageCodes) {
    // Covers both language names and locale tags. For a tag the part before the separator decides,
    // so "pt_BR.UTF-8" gives PT. Some codes differ from the tag, as "he-IL" gives IW, and
    // unrecognised or empty input falls back to EN. "Chinese" gives ZH, but its simplified and
    // traditional variants and "zh-CN" give EN.
    const std::pair<const char*, const char*> cases[] = {
        {"English", "EN"},
        {"Hebrew", "IW"},
        {"Indonesian", "IN"},
        {"Belarusian", "BY"},
        {"SerboCroatian", "SH"},
        {"Chinese", "ZH"},
        {"ChineseSimplified", "EN"},
        {"ChineseTraditional", "EN"},
        {"Unknown", "EN"},
        {"", "EN"},
        {"de-DE", "DE"},
        {"pt_BR.UTF-8", "PT"},
        {"he-IL", "IW"},
        {"zh-CN", "EN"},
        {"uk", "UK"},
        {"xx-YY", "EN"},
    };
    for (auto [language, code] : cases)
        EXPECT_EQ(PublisherSdk::LanguageCodeFor(language), code) << language;
    options.systemLanguage = "fr_FR.UTF-8";
    EXPECT_EQ(Make().Publisher().LanguageCode(), "FR");
}

TEST_F(PublisherSdkTest, SecretComesFromConfigFolderAndNeverShowsUp) {
    ::unsetenv("HR_GAME_SECRET");
    // Distinctive enough that finding it in any output can only mean the secret itself was written
    // there.
    const std::string secret = "s3cr3t-value-that-must-not-leak";
    WriteFile(options.configDir / GameCredentials::kFileName,
              R"({"game_id":"game-7","game_secret":")" + secret + R"("})");
    std::filesystem::permissions(options.configDir / GameCredentials::kFileName,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Starts before Make(), so lines logged while the credentials are loaded are searched as well.
    LogCapture capture;
    PublisherSdk& p = Make().Publisher();
    EXPECT_EQ(p.GameId(), "game-7");
    EXPECT_TRUE(p.HasGameSecret());
    EXPECT_EQ(p.Sign("body"), HmacSha256Hex(secret, "body"));
    // These calls produce log lines, files and recorded calls for the searches below to go
    // through.
    p.CustomEvent("x", 1);
    p.UserId();
    sdk->Ads().Start(sdk->Settings().String("ads/app_key"));
    Advance(2);

    for (const LogLine& l : capture.All())
        EXPECT_EQ(l.text.find(secret), std::string::npos) << l.text;
    int files = 0;
    // Walks the user data folder only. The config folder holds the secret on purpose and must stay
    // outside this tree.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(options.userDataDir))
        if (entry.is_regular_file()) {
            ++files;
            EXPECT_EQ(ReadFile(entry.path()).find(secret), std::string::npos) << entry.path();
        }
    // Dumping the arguments to text also exposes a secret nested deep inside them.
    for (const SdkCall& c : sdk->Recorder().Calls())
        EXPECT_EQ(c.args.dump().find(secret), std::string::npos);
}

TEST_F(PublisherSdkTest, WithoutSecretNothingIsSignedAndOneErrorIsLogged) {
    ::unsetenv("HR_GAME_SECRET");
    // Spans construction and both Sign calls, so the count of one shows that repeated failures do
    // not repeat the error.
    LogCapture capture;
    PublisherSdk& p = Make().Publisher();
    EXPECT_FALSE(p.HasGameSecret());
    EXPECT_EQ(p.GameId(), "hair-runner"); // from the settings
    EXPECT_FALSE(p.Sign("body").has_value());
    EXPECT_FALSE(p.Sign("other").has_value());
    EXPECT_EQ(capture.Lines(LogChannel::Error).size(), 1u);

    ::setenv("HR_GAME_SECRET", "from-env", 1);
    // With no credentials file, the environment variable supplies the secret to a newly made SDK.
    // It is unset afterwards because the environment is shared by the whole test process.
    EXPECT_EQ(Make().Publisher().Sign("body"), HmacSha256Hex("from-env", "body"));
    ::unsetenv("HR_GAME_SECRET");
}

TEST_F(PublisherSdkTest, BadCredentialsAreRefusedWithALineAndTheGameRunsUnsigned) {
    ::unsetenv("HR_GAME_SECRET");
    struct Case {
        std::string content;
        const char* named; // in the error line
    };
    // One bad field refuses the whole file: in the third case the secret "abc" is well formed, but
    // the numeric game_id still leaves the game unsigned. With both fields wrong, "game_" accepts
    // an error about either. The bracket case is valid JSON nested 100000 levels deep, which has
    // to be refused by depth.
    const Case cases[] = {
        {R"({"game_id":"game-7","game_secret":12345})", "game_secret"},
        {R"({"game_id":"game-7","game_secret":null})", "game_secret"},
        {R"({"game_id":7,"game_secret":"abc"})", "game_id"},
        {R"({"game_id":["x"],"game_secret":{"a":1}})", "game_"},
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper"},
        {"not json", "not a JSON object"},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters because the nested case is 200000 characters long.
        SCOPED_TRACE(c.content.substr(0, 60));
        WriteFile(options.configDir / GameCredentials::kFileName, c.content);
        std::filesystem::permissions(options.configDir / GameCredentials::kFileName,
                                     std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write);
        // A fresh capture per case, so an error from an earlier file cannot satisfy the checks
        // below.
        LogCapture capture;
        PublisherSdk& p = Make().Publisher();
        EXPECT_FALSE(p.HasGameSecret());
        EXPECT_FALSE(p.Sign("body").has_value());
        EXPECT_EQ(p.GameId(), "hair-runner") << "the settings' id, as without a file";
        EXPECT_TRUE(capture.Contains(LogChannel::Error, c.named));
        EXPECT_TRUE(capture.Contains(LogChannel::Error, GameCredentials::kFileName));
    }
}

TEST_F(PublisherSdkTest, PrivacySettingsView) {
    PublisherSdk& p = Make().Publisher();
    p.ShowPrivacySettings();
    EXPECT_EQ(p.PrivacySettingsShown(), 1);
    EXPECT_EQ(sdk->Recorder().Count("publisher", "show_privacy_settings"), 1);
}
