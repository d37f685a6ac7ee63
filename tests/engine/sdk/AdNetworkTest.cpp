/*
 * Moves an AdNetwork through its life by advancing the fixture's clock, and checks which callbacks
 * and events come out and at what moment. Started() builds the SDK, hooks the fixture's lists and
 * counters to the ad events, then starts the network, and the tests read those members afterwards.
 * Apart from checks on the not-ready state, tests advance past the start delay before showing
 * anything. Outcomes are steered through settings, either in a user file written beforehand or
 * changed on the running SDK.
 */
#include "engine/sdk/AdNetwork.h"

#include "SdkFixture.h"

using namespace engine;

namespace {

class AdNetworkTest : public testsupport::SdkFixture {
protected:
    // Subscribes before calling Start, so nothing raised during or after the start can be missed.
    // The handlers append to fixture members, which keep their contents if a test calls this
    // again.
    AdNetwork& Started() {
        AdNetwork& ads = Make().Ads();
        ads.SetRewardedResultCallback([this](RewardedResult r) { results.push_back(r); });
        ads.SetInterstitialClosedCallback([this] { ++closed; });
        ads.OnInterstitialFailed.Subscribe([this](const AdError& e) { failures.push_back(e.code); });
        ads.OnImpression.Subscribe([this](const ImpressionData& d) { impressions.push_back(d); });
        ads.OnSdkReady.Subscribe([this] { ++ready; });
        ads.Start(sdk->Settings().String("ads/app_key"));
        return ads;
    }
    std::vector<RewardedResult> results;
    std::vector<int> failures;
    std::vector<ImpressionData> impressions;
    int closed = 0;
    int ready = 0;
};

} // namespace

TEST_F(AdNetworkTest, ReadyAfterTheConfiguredDelay) {
    AdNetwork& ads = Started();
    EXPECT_EQ(ads.AppKey(), "c7a2e05b");
    EXPECT_FALSE(ads.IsReady());
    EXPECT_FALSE(ads.IsRewardedAvailable());
    // Brackets the delay: still not ready at 0.9 s, ready once the total reaches 1.1 s.
    Advance(0.9);
    EXPECT_EQ(ready, 0);
    Advance(0.2);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(ads.IsInterstitialReady());
    EXPECT_TRUE(ads.IsRewardedAvailable());
    ads.Start("again"); // a second start changes nothing
    Advance(2);
    EXPECT_EQ(ready, 1);
    // The ignored second start is still recorded, so the recorder counts requests and not their
    // effects.
    EXPECT_EQ(sdk->Recorder().Count("ads", "start"), 2);
}

TEST_F(AdNetworkTest, RewardedEndsOnceWithTheConfiguredResult) {
    struct Case {
        // Serves as the folder name, the JSON value and the failure message.
        const char* setting;
        RewardedResult result;
    };
    for (Case c : {Case{"Finished", RewardedResult::Finished}, Case{"Skipped", RewardedResult::Skipped},
                   Case{"Failed", RewardedResult::Failed}}) {
        // A separate folder per case keeps the settings apart. The file must be written before
        // Started(), which builds the SDK that uses it.
        options.userDataDir = root / c.setting;
        std::filesystem::create_directories(options.userDataDir);
        WriteFile(options.userDataDir / SdkSettings::kUserFileName,
                  std::string(R"({"ads":{"ad_seconds":2.0,"rewarded_result":")") + c.setting + "\"}}");
        // Drops the previous case's result, which would otherwise break the exact comparisons
        // below.
        results.clear();
        AdNetwork& ads = Started();
        Advance(1.0);
        ads.ShowRewarded("fever_button");
        ASSERT_TRUE(ads.Showing());
        EXPECT_EQ(ads.Showing()->placement, "fever_button");
        EXPECT_FALSE(ads.IsRewardedAvailable()); // one at a time
        ads.ShowRewarded("again");               // ignored while one is on screen
        // With ad_seconds at 2.0, nothing is reported after 1.9 s and the result is there after
        // 2.1 s.
        Advance(1.9);
        EXPECT_TRUE(results.empty());
        Advance(0.2);
        EXPECT_EQ(results, std::vector<RewardedResult>{c.result}) << c.setting;
        EXPECT_FALSE(ads.Showing());
        // Extra time shows that the ignored "again" request was not queued to play later.
        Advance(5);
        EXPECT_EQ(results.size(), 1u);
    }
}

TEST_F(AdNetworkTest, ClosingEarlySkipsAndUnavailableFailsAtOnce) {
    AdNetwork& ads = Started();
    Advance(1.0);
    ads.ShowRewarded("skip_level_button");
    Advance(1.0);
    ads.Close();
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Skipped});

    // Changed on the running SDK, and the next availability query already sees it.
    sdk->Settings().Set("ads/rewarded_available", false);
    EXPECT_FALSE(ads.IsRewardedAvailable());
    ads.ShowRewarded("shop_ad_button");
    // No Advance comes before this check: the failure is reported from within ShowRewarded itself.
    EXPECT_EQ(results.back(), RewardedResult::Failed);
    EXPECT_EQ(results.size(), 2u);
    EXPECT_FALSE(ads.Showing());
}

TEST_F(AdNetworkTest, InterstitialClosesOrFailsWithItsErrorCode) {
    AdNetwork& ads = Started();
    ads.ShowInterstitial("level_completed"); // not ready before the SDK is
    EXPECT_EQ(failures, std::vector<int>{509});
    Advance(1.0);
    ads.ShowInterstitial("level_completed");
    ASSERT_TRUE(ads.Showing());
    int clicks = 0;
    ads.OnInterstitialClicked.Subscribe([&] { ++clicks; });
    ads.Click();
    EXPECT_EQ(clicks, 1);
    Advance(3.0);
    EXPECT_EQ(closed, 1);

    sdk->Settings().Set("ads/interstitial_result", "Failed");
    sdk->Settings().Set("ads/interstitial_error_code", 1023);
    ads.ShowInterstitial("level_failed");
    // A failed interstitial adds its configured code and leaves closed at 1, so a request ends in
    // one outcome or the other.
    EXPECT_EQ(failures, (std::vector<int>{509, 1023}));
    EXPECT_EQ(closed, 1);
}

TEST_F(AdNetworkTest, ImpressionsCarryNetworkUnitAndRevenue) {
    AdNetwork& ads = Started();
    sdk->Settings().Set("ads/impression/revenue", 0.5);
    Advance(1.0);
    ads.ShowRewarded("x");
    // The impression is raised when the ad is shown, not when it ends. The assert also guards the
    // indexing below.
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].adUnit, "rewarded_video");
    EXPECT_EQ(impressions[0].adNetwork, "stand_in_network");
    EXPECT_EQ(impressions[0].instanceName, "default");
    EXPECT_EQ(impressions[0].revenue, 0.5);
}

TEST_F(AdNetworkTest, BannerLoadsShowsAndIsDestroyed) {
    AdNetwork& ads = Started();
    int loaded = 0;
    int clicked = 0;
    ads.OnBannerLoaded.Subscribe([&] { ++loaded; });
    ads.OnBannerClicked.Subscribe([&] { ++clicked; });
    Advance(1.0);
    ads.LoadBanner();
    Advance(0.6);
    EXPECT_EQ(loaded, 1);
    ads.ShowBanner();
    EXPECT_TRUE(ads.IsBannerShown());
    ads.ClickBanner();
    EXPECT_EQ(clicked, 1);
    ads.DestroyBanner();
    EXPECT_FALSE(ads.IsBannerShown());
    // After DestroyBanner a click raises no event, so the count stays at 1.
    ads.ClickBanner();
    EXPECT_EQ(clicked, 1);

    // An unavailable banner raises no loaded event even after a full second, yet the request is
    // recorded, which gives two load_banner calls in total.
    sdk->Settings().Set("ads/banner_available", false);
    ads.LoadBanner();
    Advance(1.0);
    EXPECT_EQ(loaded, 1);
    std::vector<std::string> calls;
    for (const SdkCall& c : sdk->Recorder().CallsOf("ads"))
        calls.push_back(c.call);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "load_banner"), 2);
}
