/*
 * Simulates ads from settings and reports outcomes through events and callbacks, recording the
 * calls as they come. Start schedules readiness; the show methods then fill showing_, which blocks
 * a second full-screen ad until End clears it. Update counts that ad down and Close cuts it short,
 * and both finish through End. The banner keeps its own flags and runs apart from this: load,
 * show, destroy.
 */
#include "engine/sdk/AdNetwork.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kSdk = "ads";

// The match is case-sensitive: "failed" is an unknown text, so it logs the warning and counts as
// Finished.
RewardedResult ParseResult(const std::string& text) {
    if (text == "Failed") return RewardedResult::Failed;
    if (text == "Skipped") return RewardedResult::Skipped;
    if (text != "Finished")
        Log::Warningf("Ads: unknown rewarded result \"{}\" in the settings; Finished", text);
    return RewardedResult::Finished;
}
} // namespace

const char* RewardedResultName(RewardedResult r) {
    switch (r) {
    case RewardedResult::Failed:
        return "Failed";
    case RewardedResult::Skipped:
        return "Skipped";
    case RewardedResult::Finished:
        return "Finished";
    }
    return "Failed";
}

// Repeated calls are recorded but change nothing else, so the first key stays. With the SDK set as
// unavailable, started_ is true while ready_ stays false, and ads and banner loads are refused.
void AdNetwork::Start(const std::string& appKey) {
    context_.recorder.Record(kSdk, "start", {{"app_key", appKey}});
    if (started_) return;
    started_ = true;
    appKey_ = appKey;
    if (!context_.settings.Bool("ads/sdk_available", true)) return;
    context_.scheduler.After(context_.settings.Double("ads/ready_after_seconds", 1.0), [this] {
        // Set before the event so that a handler can already show an ad or load a banner.
        ready_ = true;
        context_.recorder.Record(kSdk, "sdk_ready");
        OnSdkReady.Raise();
    });
}

bool AdNetwork::IsInterstitialReady() const {
    return ready_ && !showing_ && context_.settings.Bool("ads/interstitial_ready", true);
}

bool AdNetwork::IsRewardedAvailable() const {
    return ready_ && !showing_ && context_.settings.Bool("ads/rewarded_available", true);
}

void AdNetwork::Impression(const char* adUnit) {
    ImpressionData d;
    d.adNetwork = context_.settings.String("ads/impression/ad_network", "stand_in_network");
    d.instanceName = context_.settings.String("ads/impression/instance_name", "default");
    d.adUnit = adUnit;
    // A missing setting leaves the revenue empty and is recorded as null, which keeps an unknown
    // revenue apart from a real 0.0.
    if (context_.settings.Has("ads/impression/revenue"))
        d.revenue = context_.settings.Double("ads/impression/revenue", 0.0);
    context_.recorder.Record(kSdk, "impression",
                             {{"ad_network", d.adNetwork},
                              {"instance_name", d.instanceName},
                              {"ad_unit", d.adUnit},
                              {"revenue", d.revenue ? OrderedJson(*d.revenue) : OrderedJson(nullptr)}});
    OnImpression.Raise(d);
}

void AdNetwork::ShowInterstitial(const std::string& placement) {
    context_.recorder.Record(kSdk, "show_interstitial", {{"placement", placement}});
    // Tested before readiness, because IsInterstitialReady is also false during an ad; in the
    // other order this request would raise a failure event instead of just a warning.
    if (showing_) {
        Log::Warning("Ads: an ad is on screen already; interstitial request ignored");
        return;
    }
    if (!IsInterstitialReady() || context_.settings.String("ads/interstitial_result", "Closed") == "Failed") {
        AdError e{context_.settings.Int("ads/interstitial_error_code", 509), "no interstitial to show"};
        context_.recorder.Record(kSdk, "interstitial_failed", {{"code", e.code}});
        OnInterstitialFailed.Raise(e);
        return;
    }
    showing_ = ShowingAd{AdKind::Interstitial, placement, context_.settings.Double("ads/ad_seconds", 3.0)};
    Impression("interstitial");
}

void AdNetwork::ShowRewarded(const std::string& placement) {
    context_.recorder.Record(kSdk, "show_rewarded", {{"placement", placement}});
    if (showing_) {
        Log::Warning("Ads: an ad is on screen already; rewarded request ignored");
        return;
    }
    if (!IsRewardedAvailable()) {
        // Nothing was shown: the one result of this request says so.
        context_.recorder.Record(kSdk, "rewarded_result", {{"result", "Failed"}, {"placement", placement}});
        if (onRewarded_) onRewarded_(RewardedResult::Failed);
        return;
    }
    showing_ = ShowingAd{AdKind::Rewarded, placement, context_.settings.Double("ads/ad_seconds", 3.0)};
    Impression("rewarded_video");
}

void AdNetwork::End(bool completed) {
    // showing_ must hold an ad here; Update and Close check that first. The copy is needed because
    // the placement is used after the reset, and the reset precedes the handlers so that they can
    // start the next ad at once.
    ShowingAd ad = *showing_;
    showing_.reset();
    if (ad.kind == AdKind::Interstitial) {
        context_.recorder.Record(kSdk, "interstitial_closed", {{"placement", ad.placement}});
        if (onClosed_) onClosed_();
        return;
    }
    // The configured result applies to a video that ran out; one closed early is Skipped whatever
    // the setting says.
    RewardedResult result = completed
                                ? ParseResult(context_.settings.String("ads/rewarded_result", "Finished"))
                                : RewardedResult::Skipped;
    context_.recorder.Record(kSdk, "rewarded_result",
                             {{"result", RewardedResultName(result)}, {"placement", ad.placement}});
    if (onRewarded_) onRewarded_(result);
}

void AdNetwork::Close() {
    if (!showing_) return;
    context_.recorder.Record(kSdk, "close_pressed");
    // With 3.0 seconds configured and 2.0 elapsed, 1.0 is left, so a rewarded video ends as
    // Skipped. An interstitial ignores this argument.
    End(showing_->secondsLeft <= 0);
}

void AdNetwork::Click() {
    if (!showing_) return;
    bool rewarded = showing_->kind == AdKind::Rewarded;
    context_.recorder.Record(kSdk, rewarded ? "rewarded_clicked" : "interstitial_clicked");
    (rewarded ? OnRewardedClicked : OnInterstitialClicked).Raise();
}

void AdNetwork::LoadBanner() {
    context_.recorder.Record(kSdk, "load_banner");
    if (!ready_ || bannerLoading_ || !context_.settings.Bool("ads/banner_available", true)) return;
    bannerLoading_ = true;
    context_.scheduler.After(context_.settings.Double("ads/banner_load_seconds", 0.5), [this] {
        bannerLoading_ = false;
        bannerLoaded_ = true;
        context_.recorder.Record(kSdk, "banner_loaded");
        OnBannerLoaded.Raise();
    });
}

void AdNetwork::ShowBanner() {
    context_.recorder.Record(kSdk, "show_banner");
    // The banner must have finished loading, and a second call while it is shown sends no second
    // impression.
    if (!bannerLoaded_ || bannerShown_) return;
    bannerShown_ = true;
    Impression("banner");
}

void AdNetwork::DestroyBanner() {
    context_.recorder.Record(kSdk, "destroy_banner");
    bannerShown_ = false;
    bannerLoaded_ = false;
}

void AdNetwork::ClickBanner() {
    if (!bannerShown_) return;
    context_.recorder.Record(kSdk, "banner_clicked");
    OnBannerClicked.Raise();
}

void AdNetwork::Update(double unscaledDelta) {
    if (!showing_) return;
    showing_->secondsLeft -= unscaledDelta;
    // The tolerance absorbs rounding: 1.0 less ten steps of 0.1 leaves about 1.4e-16, which would
    // otherwise cost one more update.
    if (showing_->secondsLeft <= 1e-9) End(true);
}

} // namespace engine
