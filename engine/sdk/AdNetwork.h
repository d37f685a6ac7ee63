#pragma once
// Stand-in for the publisher's ad wrapper and the mediation SDK behind it: start with an application key,
// rewarded videos, interstitials and a banner, their readiness, results and impression data. Headless, a
// shown ad runs for "ads/ad_seconds" of unscaled time and ends with the configured result; the window
// draws `Showing()` as a full-screen panel with the countdown and calls `Close()` from its close button.

#include "engine/sdk/SdkContext.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class RewardedResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* RewardedResultName(RewardedResult r);

struct AdError {
    int code = 0;
    std::string description;
};

struct ImpressionData {
    std::string adNetwork;
    std::string instanceName;
    /// The ad format: "rewarded_video", "interstitial" or "banner".
    std::string adUnit;
    std::optional<double> revenue;
};

enum class AdKind { Interstitial, Rewarded };

struct ShowingAd {
    AdKind kind = AdKind::Interstitial;
    std::string placement;
    double secondsLeft = 0;
};

class AdNetwork {
public:
    explicit AdNetwork(SdkContext& context) : context_(context) {}

    /// The SDK-ready event follows after "ads/ready_after_seconds" (never while "ads/sdk_available" is off).
    void Start(const std::string& appKey);
    bool IsStarted() const { return started_; }
    bool IsReady() const { return ready_; }
    const std::string& AppKey() const { return appKey_; }

    /// One handler each, as the wrapper offers: called once per shown rewarded video / closed interstitial.
    void SetRewardedResultCallback(std::function<void(RewardedResult)> callback) {
        onRewarded_ = std::move(callback);
    }
    void SetInterstitialClosedCallback(std::function<void()> callback) { onClosed_ = std::move(callback); }

    SdkEvent<> OnSdkReady;
    SdkEvent<const AdError&> OnInterstitialFailed;
    SdkEvent<> OnBannerLoaded;
    SdkEvent<> OnBannerClicked;
    SdkEvent<> OnInterstitialClicked;
    SdkEvent<> OnRewardedClicked;
    SdkEvent<const ImpressionData&> OnImpression;

    bool IsInterstitialReady() const;
    bool IsRewardedAvailable() const;

    void ShowInterstitial(const std::string& placement = {});
    void ShowRewarded(const std::string& placement = {});
    void LoadBanner();
    void ShowBanner();
    void DestroyBanner();
    bool IsBannerLoaded() const { return bannerLoaded_; }
    bool IsBannerShown() const { return bannerShown_; }

    /// The ad on screen, if any.
    const std::optional<ShowingAd>& Showing() const { return showing_; }
    /// The close button: a rewarded video closed before its end counts as skipped.
    void Close();
    /// A tap on the ad on screen / on the banner.
    void Click();
    void ClickBanner();

    /// Counts the ad on screen down (unscaled seconds).
    void Update(double unscaledDelta);

private:
    void End(bool completed);
    void Impression(const char* adUnit);
    SdkContext& context_;
    std::string appKey_;
    bool started_ = false;
    bool ready_ = false;
    bool bannerLoaded_ = false;
    bool bannerShown_ = false;
    bool bannerLoading_ = false;
    std::optional<ShowingAd> showing_;
    std::function<void(RewardedResult)> onRewarded_;
    std::function<void()> onClosed_;
};

} // namespace engine
