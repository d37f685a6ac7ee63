#pragma once
// AdvertisementManager: the game's one ad controller. Starts the publisher's ad wrapper with the
// application key, shows rewarded videos when a screen asks, decides at each interstitial opportunity
// whether one is shown (the pacing rules), loads and shows the banner, counts watched ads in the
// preference store and reports every ad step to analytics.
//
// Pacing: the counter adds one per second of scaled game time while the run's first tap has happened,
// restarts at every Init (the menu layout) and is zeroed by every rewarded result. An opportunity passes
// the time gate when the counter has reached "InterTimeOut" or "InterActivated" is 1; a refused
// opportunity sets "InterActivated" so the next one passes. The ad ids come from the SDK settings.

#include "game/core/records/AnalyticsEnums.h"
#include "game/framework/ZorvikAction.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/sdk/AdNetwork.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace StudioZorvik {

class AdvertisementManager : public engine::Component {
public:
    static AdvertisementManager* Instance() { return _instance.Get(); }

    /// Raised just before a rewarded video is shown.
    static inline ZorvikAction<> OnRewardedStarted;
    /// Raised after the callbacks of every finished rewarded video.
    static inline ZorvikAction<> OnAnyRewardedCompleted;

    void Awake() override;
    void OnDestroy() override;

    /// Restarts the pacing counter (the argument is not used).
    void Init(bool checkCrossPromo = false);

    void ShowRewarded(const std::string& adButtonName, const engine::Transform* buttonTransform,
                      std::function<void()> OnFinished, std::function<void()> OnSkipped,
                      std::function<void()> OnFailed, std::function<void(bool)> hasRewarded = {});
    void HasRewardedAD(const std::function<void(bool)>& isRewardedAvailable) const;
    /// How many times a screen has asked for a rewarded ad (its availability or the ad itself), ready
    /// or not: the debug tools and the layout check see from it which taps lead to an ad.
    int RewardedAsks() const { return rewardedAsks_; }
    /// An interstitial opportunity; every callback may be empty.
    void ShowInterstitial(const std::string& source, std::function<void()> OnFinished = {},
                          std::function<void()> OnSkipped = {}, std::function<void()> OnFailed = {},
                          std::function<void(bool)> hasInterstitial = {});
    /// An interstitial without pacing; aDType names the button that led to it.
    void ShowInter2(Analytics::ADType aDType);

    /// The "level_based" decision for a level and source once the time gate is open: whether an
    /// interstitial is shown. The per-level list is read from the remote value at each call; an index
    /// outside it, or a repeat length below 1, shows nothing.
    static bool LevelBasedShows(int level, const std::string& source);

    bool IsSdkInitialized = false;
    bool bannerLoaded = false;
    bool isChineBuild = false;

    float InterCounter() const { return _interCounter; }
    float InterCounterMax() const { return _interCounterMax; }
    void SetInterCounter(float seconds) { _interCounter = seconds; }
    const std::string& AppKey() const { return _appKey; }
    const std::string& SalesRewardedAdUnitId() const { return _salesRewardedAdUnitId; }
    const std::vector<std::string>& InterstitialAdUnits() const { return _interstitialAdUnits; }
    const std::vector<std::string>& RewardedVideoAdUnits() const { return _rewardedVideoAdUnits; }
    const std::vector<std::string>& BannerAdUnits() const { return _bannerAdUnits; }

    ZorvikAction<> OnRewardedFinished, OnRewardedSkipped, OnRewardedFailed;
    ZorvikAction<> OnInterstitialFinished, OnInterstitialSkipped, OnInterstitialFailed;

private:
    mutable int rewardedAsks_ = 0;
    void SetAdIds();
    void OnSdkReady();
    void OnRewardedResult(engine::RewardedResult result);
    void OnInterstitialClosed();
    void OnInterstitialFailedEvent(const engine::AdError& error);
    void OnBannerLoaded();
    void OnBannerClicked();
    void ShowPacedInterstitial();
    engine::Routine CountPlayTime();
    engine::Routine ShowBannerOnMenu();

    static inline engine::Ref<AdvertisementManager> _instance;
    float _interCounter = 0;
    float _interCounterMax = 30;
    std::string _appKey;
    std::vector<std::string> _interstitialAdUnits, _rewardedVideoAdUnits, _bannerAdUnits;
    std::string _salesRewardedAdUnitId;
    engine::RoutineHandle _counterRoutine;
    std::string _adButtonName;
    std::string _interstitialSource;
    std::vector<int> _subscriptions;
};

} // namespace StudioZorvik
