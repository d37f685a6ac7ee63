/*
 * Stands between the game's ad requests, the ad network and analytics. Awake keeps one instance,
 * reads the ids, starts the network and registers the callbacks; Init then starts the play-time
 * counter. An interstitial request passes the remote switches, the ready check, the pacing gate
 * and the chosen show logic, and the network reports its closing later. Rewarded requests skip
 * pacing, but their results reset it. The callbacks of a request wait in the public actions, which
 * the next accepted request of that kind clears, so each kind serves one request at a time.
 */
#include "game/services/AdvertisementManager.h"

#include "game/core/DataUtility.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ServicesGameLink.h"
#include "game/services/ServicesSdk.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PreferenceStore.h"

namespace StudioZorvik {

using namespace StudioZorvik::Analytics;

namespace {

using Felmora::FelUtil;

// The stored totals stop at these caps. They must stay above the analytics milestones of 10
// interstitials and 5 rewarded videos, or those totals could not be reached.
constexpr int kInterCountCap = 30;
constexpr int kRewardedCountCap = 6;

// Looked up at each use and null without an SDK, so every caller has to test it.
engine::AdNetwork* Ads() {
    engine::Sdk* sdk = ServicesSdk();
    return sdk ? &sdk->Ads() : nullptr;
}

void SetInterActivated(int value) {
    engine::PlayerPrefs::SetInt(FelUtil::INTER_ACTIVATED, value);
}

// "1,,0" gives "1", "" and "0", and an empty text gives one empty part. The position of an entry
// stands for a level, so dropping empty parts would shift all later levels.
std::vector<std::string> SplitKeepEmpty(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

ZorvikHandler<> Handler(std::function<void()> fn, std::string_view name) {
    return ZorvikHandler<>(std::move(fn), name);
}

} // namespace

void AdvertisementManager::Awake() {
    engine::Object::DontDestroyOnLoad(GetSceneObject());
    // A second copy removes its own object and returns before it can start the network or register
    // callbacks again.
    if (_instance.Get() && _instance.Get() != this) {
        engine::Object::Destroy(GetSceneObject());
        return;
    }
    _instance = this;
    // Has to come before Start, which is given the application key read here.
    SetAdIds();

    engine::AdNetwork* ads = Ads();
    // The instance stays set without a network, so callers still find it, and the show methods
    // handle the null network themselves.
    if (!ads) {
        engine::Log::Error("AdvertisementManager: no ad network; ads stay off");
        return;
    }
    // The network may hold these callbacks longer than this component lives, so each goes through
    // the Ref and tests it instead of capturing this.
    engine::Ref<AdvertisementManager> self(this);
    ads->Start(_appKey);
    ads->SetRewardedResultCallback([self](engine::RewardedResult r) {
        if (AdvertisementManager* m = self.Get()) m->OnRewardedResult(r);
    });
    _subscriptions.push_back(ads->OnSdkReady.Subscribe([self] {
        if (AdvertisementManager* m = self.Get()) m->OnSdkReady();
    }));
    _subscriptions.push_back(ads->OnInterstitialFailed.Subscribe([self](const engine::AdError& e) {
        if (AdvertisementManager* m = self.Get()) m->OnInterstitialFailedEvent(e);
    }));
    _subscriptions.push_back(ads->OnBannerLoaded.Subscribe([self] {
        if (AdvertisementManager* m = self.Get()) m->OnBannerLoaded();
    }));
    _subscriptions.push_back(ads->OnBannerClicked.Subscribe([self] {
        if (AdvertisementManager* m = self.Get()) m->OnBannerClicked();
    }));
    ads->SetInterstitialClosedCallback([self] {
        if (AdvertisementManager* m = self.Get()) m->OnInterstitialClosed();
    });
}

void AdvertisementManager::OnDestroy() {
    // The test keeps a destroyed duplicate from clearing the instance that is in use.
    if (_instance.Get() == this) _instance = nullptr;
}

void AdvertisementManager::SetAdIds() {
    engine::Sdk* sdk = ServicesSdk();
    if (!sdk) return;
    const engine::SdkSettings& s = sdk->Settings();
    // The present value is the fallback when the setting is absent. The flag picks the folder for
    // the three ad units; the application key and the sales ids are the same for both builds.
    isChineBuild = s.Bool("ads/china_build", isChineBuild);
    std::string build = isChineBuild ? "ads/units/china/" : "ads/units/standard/";
    _appKey = s.String("ads/app_key");
    _interstitialAdUnits = {s.String(build + "interstitial")};
    _rewardedVideoAdUnits = {s.String(build + "rewarded")};
    _bannerAdUnits = {s.String(build + "banner")};
    _salesRewardedAdUnitId = s.String("ads/units/sales_rewarded");
    // Any one of the three campaigns is enough to replace the sales id that was read just above.
    if (RemoteValues::OmbrelActive() || RemoteValues::PexaSalesActive() || RemoteValues::CorvaneSalesActive())
        _salesRewardedAdUnitId = s.String("ads/units/sales_rewarded_campaign");
}

void AdvertisementManager::OnSdkReady() {
    _interstitialSource.clear();
    if (RemoteValues::BannerToggle())
        if (engine::AdNetwork* ads = Ads()) ads->LoadBanner();
    // Opens the first check in ShowRewarded. Interstitials do not look at this flag; they ask the
    // network whether one is ready.
    IsSdkInitialized = true;
    // The level-based list is read at each opportunity, so a later switch of the logic works too.
}

// ---- pacing counter

void AdvertisementManager::Init(bool) {
    _interCounter = 0;
    // Read again at each Init, so a changed remote interval counts from the next Init on.
    _interCounterMax = static_cast<float>(RemoteValues::InterstitialTimeOut());
    if (!RemoteValues::InterToggle()) return;
    // The old routine must end before a new one starts, as two of them would add two for each
    // second played.
    engine::StopRoutine(_counterRoutine);
    _interCounter = 0;
    _counterRoutine = StartRoutine(CountPlayTime());
}

engine::Routine AdvertisementManager::CountPlayTime() {
    for (;;) {
        // An unset hook counts as "not started". The test comes before the wait, so a second that
        // has begun is counted even if the run ends within it.
        if (ServicesGameLink::IsRunFirstClickDone && ServicesGameLink::IsRunFirstClickDone()) {
            co_await engine::WaitForSeconds(1.0f);
            _interCounter += 1;
        } else {
            // Gives control back for a frame; without it the loop would spin forever while the run
            // has not started.
            co_await engine::NextFrame{};
        }
    }
}

// ---- interstitials

bool AdvertisementManager::LevelBasedShows(int level, const std::string& source) {
    if (source == "level_completed") {
        // Entries count from 1, so level 3 reads the third. From level count on, the index cycles:
        // with 10 entries and a repeat of 3, levels 10, 11, 12 and 13 give 7, 8, 9 and 7.
        std::vector<std::string> levels = SplitKeepEmpty(RemoteValues::LevelBasedLogicIntLevels(), ',');
        const int count = static_cast<int>(levels.size());
        const int repeat = RemoteValues::RepeatLastLevel();
        int index = level;
        if (level >= count) {
            // Also keeps the remainder below from dividing by zero.
            if (repeat < 1) return false;
            index = count - repeat + (level - count) % repeat;
        }
        // Catches level 0 and a repeat longer than the list: 3 entries with a repeat of 5 give -2
        // at level 3.
        if (index < 1 || index > count) return false;
        // Only the exact text "1" shows an ad; an empty entry or " 1" does not.
        return levels[static_cast<std::size_t>(index - 1)] == "1";
    }
    if (source == "level_failed") {
        const int frequency = RemoteValues::LevelBasedLogicIntFailFrequency();
        const int fails = PrefManager::FailCount();
        // A frequency of 3 shows at 0, 3 and 6 fails. Zero cannot be a divisor, so it has its own
        // rule: show only while the fail count is 0.
        return frequency == 0 ? fails == 0 : fails % frequency == 0;
    }
    return false;
}

void AdvertisementManager::ShowInterstitial(const std::string& source, std::function<void()> OnFinished,
                                            std::function<void()> OnSkipped, std::function<void()> OnFailed,
                                            std::function<void(bool)> hasInterstitial) {
    const int level = PrefManager::GetLevel();
    // Returns without calling any callback, not even hasInterstitial, so a caller must not wait
    // for an answer.
    if (!RemoteValues::InterToggle() || level < RemoteValues::InterstitialStartingLevel()) return;
    engine::AdNetwork* ads = Ads();
    const bool ready = ads && ads->IsInterstitialReady();
    // Tells whether an ad is loaded, not that it will be shown: the pacing below can still refuse
    // it.
    if (hasInterstitial) hasInterstitial(ready);
    if (!ready) {
        AnalyticsManager::Instance()->SendAdIsNotReady(level,
                                                       AnalyticsParameters{{"ad_type", "interstitial"}});
        return;
    }
    // A request refused by pacing leaves its callbacks behind. Without this clearing, the next ad
    // to close would run them along with the new ones.
    OnInterstitialFinished.Clear();
    OnInterstitialSkipped.Clear();
    OnInterstitialFailed.Clear();
    // Kept for the closed callback, which gets no source of its own.
    _interstitialSource = source;
    if (OnFinished) OnInterstitialFinished += Handler(std::move(OnFinished), "OnFinished");
    if (OnSkipped) OnInterstitialSkipped += Handler(std::move(OnSkipped), "OnSkipped");
    if (OnFailed) OnInterstitialFailed += Handler(std::move(OnFailed), "OnFailed");

    // With a counter of 12, a maximum of 30 and no flag the gate is shut; the refusal sets the
    // flag, so the next request passes even at 12.
    const bool gateOpen =
        _interCounter >= _interCounterMax ||
        engine::PlayerPrefs::GetInt(FelUtil::INTER_ACTIVATED, 0, -engine::PreferenceStore::kIntLimit,
                                    engine::PreferenceStore::kIntLimit) == 1;
    const std::string logic = RemoteValues::IntShowLogic();
    // When the level rule says no, the flag and the counter stay untouched, so the gate is still
    // open at the next opportunity.
    if (logic == "level_based" && gateOpen) {
        if (LevelBasedShows(level, source)) ShowPacedInterstitial();
        return;
    }
    if (logic == "default" && gateOpen) {
        ShowPacedInterstitial();
        return;
    }
    // Reached whether the gate is open or shut, as this logic does not pace. None leaves the last
    // clicked button as it was.
    if (logic == "tembrix") {
        ShowInter2(ADType::None);
        return;
    }
    // Reached by a shut gate under the two paced logics, and by an unknown logic value, which
    // therefore shows nothing. The report is sent only when the counter really fell short.
    SetInterActivated(1);
    if (_interCounter < _interCounterMax)
        AnalyticsManager::Instance()->SendAdNotShown(
            level, AnalyticsParameters{{"duration_since_last_ad", static_cast<double>(_interCounter)},
                                       {"interstitial_interval", static_cast<double>(_interCounterMax)}});
}

void AdvertisementManager::ShowPacedInterstitial() {
    // Spends the pass given by an earlier refusal. The counter is left alone here; Init or a
    // rewarded result sets it back to zero.
    SetInterActivated(0);
    // Set before the ad covers the game; OnInterstitialClosed makes the matching call for the
    // previous location.
    if (ServicesGameLink::SetAppClosedLocation)
        ServicesGameLink::SetAppClosedLocation(AppClosedLocation::interstitial);
    AnalyticsManager::Instance()->SendAdsStatus(
        PrefManager::GetLevel(), AdvertisementEventStatus::int_ad_impression, _interstitialSource);
    if (engine::AdNetwork* ads = Ads()) ads->ShowInterstitial(_interstitialSource);
}

void AdvertisementManager::ShowInter2(ADType aDType) {
    const int level = PrefManager::GetLevel();
    if (level < RemoteValues::InterstitialStartingLevel()) return;
    // Stands before the toggle check, so the button is recorded even while interstitials are
    // switched off.
    if (aDType != ADType::None && ServicesGameLink::SetClickedButton)
        ServicesGameLink::SetClickedButton(aDType);
    if (!RemoteValues::InterToggle()) return;
    AnalyticsManager::Instance()->SendAdsStatus(level, AdvertisementEventStatus::int_ad_impression,
                                                _interstitialSource);
    if (engine::AdNetwork* ads = Ads()) ads->ShowInterstitial(_interstitialSource);
}

void AdvertisementManager::OnInterstitialClosed() {
    // Raised before the report below, because the attribution milestone compares the new total.
    if (PrefManager::TotalWatchedInterCount() < kInterCountCap)
        PrefManager::SetTotalWatchedInterCount(PrefManager::TotalWatchedInterCount() + 1);
    AnalyticsManager::Instance()->SendAdsStatus(
        PrefManager::GetLevel(), AdvertisementEventStatus::int_ad_completed, _interstitialSource);
    if (ServicesGameLink::SetPreviousAppClosedLocation) ServicesGameLink::SetPreviousAppClosedLocation();
    // Runs last, so the caller's code finds the total, the report and the location already
    // settled.
    OnInterstitialFinished.Invoke();
}

void AdvertisementManager::OnInterstitialFailedEvent(const engine::AdError& error) {
    engine::Sdk* sdk = ServicesSdk();
    if (!sdk) return;
    engine::PublisherParams params;
    params.ints.Set("error_code", error.code);
    sdk->Publisher().CustomEvent("int_ad_failed", PrefManager::GetLevel(), params);
}

// ---- rewarded videos

void AdvertisementManager::HasRewardedAD(const std::function<void(bool)>& isRewardedAvailable) const {
    // Counted before the callback is checked, so an ask without a callback counts too. The counter
    // is mutable because this method is const.
    ++rewardedAsks_;
    if (!isRewardedAvailable) return;
    // Active direct sales answer "not available" without asking the network.
    if (DataUtility::DirectSalesActive()) {
        isRewardedAvailable(false);
        return;
    }
    engine::AdNetwork* ads = Ads();
    isRewardedAvailable(ads && ads->IsRewardedAvailable());
}

void AdvertisementManager::ShowRewarded(const std::string& adButtonName,
                                        const engine::Transform* buttonTransform,
                                        std::function<void()> OnFinished, std::function<void()> OnSkipped,
                                        std::function<void()> OnFailed,
                                        std::function<void(bool)> hasRewarded) {
    ++rewardedAsks_;
    if (!IsSdkInitialized) {
        if (hasRewarded) hasRewarded(false);
        return;
    }
    const int level = PrefManager::GetLevel();
    engine::AdNetwork* ads = Ads();
    if (!ads || !ads->IsRewardedAvailable()) {
        // The button's transform goes along with the message; without a text hook the message is
        // empty.
        if (ServicesGameLink::ShowMessage)
            ServicesGameLink::ShowMessage(
                ServicesGameLink::AdNotReadyText ? ServicesGameLink::AdNotReadyText() : "", buttonTransform);
        AnalyticsManager::Instance()->SendRewardedNotReady(level);
        AnalyticsManager::Instance()->SendAdIsNotReady(level, AnalyticsParameters{{"ad_type", "rewarded"}});
        return;
    }
    if (hasRewarded) hasRewarded(true);
    OnRewardedFinished.Clear();
    OnRewardedSkipped.Clear();
    OnRewardedFailed.Clear();
    AnalyticsManager::Instance()->SendAdsStatus(level, AdvertisementEventStatus::rw_ad_impression);
    // The result callback carries no name, so the button's name is kept until OnRewardedResult has
    // used it.
    _adButtonName = adButtonName;
    if (OnFinished) OnRewardedFinished += Handler(std::move(OnFinished), "OnFinished");
    if (OnSkipped) OnRewardedSkipped += Handler(std::move(OnSkipped), "OnSkipped");
    if (OnFailed) OnRewardedFailed += Handler(std::move(OnFailed), "OnFailed");
    // Raised once the new callbacks are in place and before the network opens the video.
    OnRewardedStarted.Invoke();
    ads->ShowRewarded(_adButtonName);
}

void AdvertisementManager::OnRewardedResult(engine::RewardedResult result) {
    if (PrefManager::TotalWatchedRwCount() < kRewardedCountCap)
        PrefManager::SetTotalWatchedRwCount(PrefManager::TotalWatchedRwCount() + 1);
    // Both values are reset, since either a full counter or a set flag would let an interstitial
    // follow straight after the video.
    _interCounter = 0;
    SetInterActivated(0);
    const int level = PrefManager::GetLevel();
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    switch (result) {
    case engine::RewardedResult::Failed:
        analytics->SendAdsStatus(level, AdvertisementEventStatus::rw_ad_failed, _adButtonName);
        OnRewardedFailed.Invoke();
        break;
    case engine::RewardedResult::Skipped:
        analytics->SendAdsStatus(level, AdvertisementEventStatus::rw_ad_skipped, _adButtonName);
        OnRewardedSkipped.Invoke();
        break;
    case engine::RewardedResult::Finished:
        // The shop's ad button reports its own completion, with its map.
        if (_adButtonName != "ShopADButton")
            analytics->SendAdsStatus(level, AdvertisementEventStatus::rw_ad_completed, _adButtonName);
        OnRewardedFinished.Invoke();
        OnAnyRewardedCompleted.Invoke();
        break;
    }
    // Done a second time because a callback above may have asked for an interstitial; a refusal
    // there sets the flag again.
    SetInterActivated(0);
    _adButtonName.clear();
    // Emptied once the result is handled, so a repeated result cannot run the same callbacks
    // twice.
    OnRewardedFinished.Clear();
    OnRewardedSkipped.Clear();
    OnRewardedFailed.Clear();
}

// ---- banner

void AdvertisementManager::OnBannerLoaded() {
    // A loaded banner is not shown at once: the routine waits for the main panel. bannerLoaded is
    // set even when the toggle is off.
    if (RemoteValues::BannerToggle()) StartRoutine(ShowBannerOnMenu());
    bannerLoaded = true;
}

engine::Routine AdvertisementManager::ShowBannerOnMenu() {
    // An unset hook reads as "not on the menu", so the routine keeps waiting until one is set and
    // returns true.
    engine::WaitUntil onMenu(
        [] { return ServicesGameLink::IsMainPanelActive && ServicesGameLink::IsMainPanelActive(); });
    co_await onMenu;
    // Looked up after the wait, which can last long, so the routine uses the SDK as it is then.
    engine::Sdk* sdk = ServicesSdk();
    if (!sdk) co_return;
    sdk->Ads().ShowBanner();
    if (ServicesGameLink::ActivateBanner) ServicesGameLink::ActivateBanner();
    sdk->Publisher().CustomEvent("show_banner", PrefManager::GetLevel());
}

void AdvertisementManager::OnBannerClicked() {
    AnalyticsManager::Instance()->SendAdsStatus(PrefManager::GetLevel(),
                                                AdvertisementEventStatus::banner_ad_tapped);
    // A tap can take the player out of the app, so the banner is noted as the place it was left
    // from.
    if (ServicesGameLink::SetAppClosedLocation)
        ServicesGameLink::SetAppClosedLocation(AppClosedLocation::banner);
}

} // namespace StudioZorvik
