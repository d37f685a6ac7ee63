#pragma once
// PrefManager: the player's progress and settings in the engine's preference store. It keeps no copy
// of anything: every read asks the store and every write goes straight to it. Booleans are stored as
// int 1 or 0 and read true only for 1; dates as the decimal text of their packed 64-bit form.
//
// Besides the accessors it owns the balance change ChangeMoney with its three money events.

#include "game/core/CallbackList.h"
#include "game/core/DateTime.h"
#include "game/core/records/InformationPanelType.h"
#include "game/core/records/OfflineScores.h"
#include "game/framework/ZorvikAction.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace StudioZorvik {

class PrefManager {
public:
    PrefManager() = delete;

    /// Set while the level-end screen has already stored the next level: GetLevel then reports the
    /// stored number minus 1. Not stored.
    static inline bool IsPreIncrementedLevel = false;

    /// Raised by ChangeMoney after the new balance is stored. A plain callback list: a handler that
    /// throws stops the raise.
    static inline CallbackList<> OnMoneyChanged;
    /// Raised by ChangeMoney with the amount gained (change > 0).
    static inline ZorvikAction<int> OnPlayerEarnedDiamond;
    /// Raised by ChangeMoney with the positive amount spent (change < 0).
    static inline ZorvikAction<int> OnPlayerSpendDiamond;

    // ---- Level
    static int GetLevel();
    /// Stores 1 for anything below 2, else the value.
    static void SetLevel(int value);
    static void IncrementLevel();
    static void DecrementLevel();
    static void ResetLevel();

    // ---- Diamonds
    static int GetMoney();
    static void SetMoney(int value);
    /// Stores balance + value, raises OnMoneyChanged, then the earned or spent event (none for 0),
    /// then asks the UI manager's money display to show the balance.
    static void ChangeMoney(int value, float time = 1.0f, float delay = 0.0f);
    static bool HasEnoughMoneyForShop();

    // ---- Settings and scores
    static int GetHighScore();
    static void SetHighScore(int value);
    static int GetSound();
    static void SetSound(int value);
    static int IsBackgroundMusicActive();
    static void SetMusic(int value);
    static int GetVibration();
    static void SetVibration(int value);
    static bool IsByPass();
    static void SetByPass(int value);
    static int GetForceQuit();
    static void SetForceQuit(int value);
    static std::string GetLanguage();
    static void SetLanguage(std::string_view value);

    // ---- Chest keys
    static int GetKeyCount();
    static void IncrementKeyCount();
    /// A set of three keys is spent: clamp(keys - 3, 0, keys).
    static void ResetKeyCount();
    static bool IsFullKey();
    static bool IsCurrentFullKey();

    // ---- Gift box
    static int GetGiftProgress();
    static void SetGiftProgress(int value);
    static void ResetGiftProgress();
    static void IncrementGiftProgress();
    static void DecrementGiftProgress();
    static bool IsGiftProgressCompleted();
    /// The level at which the next gift box opens.
    static int GetGiftLevel();
    static int GetGiftIndex();
    static void SetGiftIndex(int value);
    static void IncrementGiftIndex();
    static void DecrementGiftIndex();

    // ---- Lane items: positions in the remote lists item_on_lane_type and item_on_lane_subtype
    static int ItemOnLaneTypeLoop();
    /// Past the list's end wraps to 0, below 0 to the last entry.
    static void SetItemOnLaneTypeLoop(int value);
    static int ItemOnLaneSubTypeLoop();
    /// As above; wrapping past the end also moves the type position on by one.
    static void SetItemOnLaneSubTypeLoop(int value);

    // ---- Counters
    static int GetStartLongerPurchaseArrayIndex();
    static void SetStartLongerPurchaseArrayIndex(int value);
    static void IncrementStartLongerPurchaseArrayIndex();
    static int GetHairCurrencyAmount();
    static void ChangeHairCurrency(int value);
    static int FeverCount();
    static void SetFeverCount(int value);
    static int StartLongerCount();
    static void SetStartLongerCount(int value);
    static int SaveYourHairCount();
    static void SetSaveYourHairCount(int value);
    static int FailCount();
    static void SetFailCount(int value);
    static int TotalWatchedRwCount();
    static void SetTotalWatchedRwCount(int value);
    static int TotalWatchedInterCount();
    static void SetTotalWatchedInterCount(int value);
    static int TotalTimeSpentInApp();
    static void SetTotalTimeSpentInApp(int value);
    /// JSON text of up to five remembered hair-colour item ids.
    static std::string LastUnlocked5HairColor();
    static void SetLastUnlocked5HairColor(std::string_view json);

    // ---- Leaderboard, information pages, daily missions and discount
    static bool IsNameChangedEver();
    static void SetIsNameChangedEver(bool value);
    static bool IsFakeNameGiven();
    static void SetIsFakeNameGiven(bool value);
    /// Seconds left in the leaderboard period, stored as invariant decimal text.
    static double RemainingTime();
    static void SetRemainingTime(double value);
    static std::uint32_t PreviousLbEndTime();
    static void SetPreviousLbEndTime(std::uint32_t value);
    static std::string LeaderboardId();
    static void SetLeaderboardId(std::string_view value);
    static std::string PreviousLeaderboardId();
    static void SetPreviousLeaderboardId(std::string_view value);
    static bool LbClaimableReward();
    static void SetLbClaimableReward(bool value);
    static bool IsLeaderboardIdTaken();
    static void SetIsLeaderboardIdTaken(bool value);
    static bool IsTierInfoOpened();
    static void SetIsTierInfoOpened(bool value);
    static bool IsLeaderboardRegistered();
    static void SetIsLeaderboardRegistered(bool value);
    static DateTime PreviousLbClaimedTime();
    static void SetPreviousLbClaimedTime(const DateTime& value);
    /// None for an empty (or unreadable) stored text.
    static std::optional<OfflineScores> LbOfflineScores();
    static void SetLbOfflineScores(const OfflineScores& value);
    static bool GetInformationPanelInfo(InformationPanelType type);
    static void SetInformationPanelInfo(InformationPanelType type, bool value);
    static bool IsDailyMissionForceLandingDone();
    static void SetIsDailyMissionForceLandingDone(bool value);
    static int ActiveDiscountId();
    static void SetActiveDiscountId(int value);
    static int LastPassedDiscountId();
    static void SetLastPassedDiscountId(int value);
    static DateTime DiscountEndDate();
    static void SetDiscountEndDate(const DateTime& value);

    // ---- Themes and seasonal events
    static std::string ActiveTheme();
    static void SetActiveTheme(std::string_view value);
    static int HalloweenRwCount();
    static void SetHalloweenRwCount(int value);
    static int ChristmasRwCount();
    static void SetChristmasRwCount(int value);
    static int ValentinesRwCount();
    static void SetValentinesRwCount(int value);
    static bool IsHalloweenThemeUnlocked();
    static void SetIsHalloweenThemeUnlocked(bool value);
    static bool IsChristmasThemeUnlocked();
    static void SetIsChristmasThemeUnlocked(bool value);
    static bool IsValentinesThemeUnlocked();
    static void SetIsValentinesThemeUnlocked(bool value);
    static bool IsHalloweenForceLandingDone();
    static void SetIsHalloweenForceLandingDone(bool value);
    static bool IsChristmasForceLandingDone();
    static void SetIsChristmasForceLandingDone(bool value);
    static bool IsValentinesForceLandingDone();
    static void SetIsValentinesForceLandingDone(bool value);
    static int HalloweenForceLandingLevelCount();
    static void SetHalloweenForceLandingLevelCount(int value);
    static int ChristmasForceLandingLevelCount();
    static void SetChristmasForceLandingLevelCount(int value);
    static int ValentinesForceLandingLevelCount();
    static void SetValentinesForceLandingLevelCount(int value);
    static bool IsHalloweenEventEnded();
    static void SetIsHalloweenEventEnded(bool value);
    static bool IsChristmasEventEnded();
    static void SetIsChristmasEventEnded(bool value);
    static bool IsValentinesEventEnded();
    static void SetIsValentinesEventEnded(bool value);

    // ---- Offers
    static bool IsMummyOfferForceLandingDone();
    static void SetIsMummyOfferForceLandingDone(bool value);
    static int MummyOfferForceLandingLevelCount();
    static void SetMummyOfferForceLandingLevelCount(int value);
    /// The limited-time offer's item is owned.
    static bool IsMummyOfferUnlocked();
    static int MummyOfferRWCount();
    /// Counts one more rewarded ad toward the offer's item; the argument is not used.
    static void SetMummyOfferRWCount(int ignored);
    static int JustForYouSessionCounter();
    static void SetJustForYouSessionCounter(int value);

    // ---- Season pass and bonus levels
    static bool IsBattlePassForceLandingDone();
    static void SetIsBattlePassForceLandingDone(bool value);
    static bool BattlePassPopupForceLandingDone();
    static void SetBattlePassPopupForceLandingDone(bool value);
    static bool BattlePassCurrencyCollected();
    static void SetBattlePassCurrencyCollected(bool value);
    static int BattlePassLevelCompletedCount();
    static void SetBattlePassLevelCompletedCount(int value);
    static bool BonusLevelPopupForceLandingDone();
    static void SetBonusLevelPopupForceLandingDone(bool value);
    static bool GetBonusLevelUnlocked(int index);
    /// Always stores "unlocked".
    static void SetBonusLevelUnlocked(int index);
    static int GetBonusLevelCompleteCount(int index);
    static void SetBonusLevelCompleteCount(int index, int count);

    // ---- Boosters and story
    static int MagnetBoosterLevel();
    static void SetMagnetBoosterLevel(int value);
    static int X2BoosterLevel();
    static void SetX2BoosterLevel(int value);
    static bool IsPlayedWithNewBoosterLogic();
    static void SetIsPlayedWithNewBoosterLogic(bool value);
    static int NewBoosterUpgradeCount();
    static void SetNewBoosterUpgradeCount(int value);
    static int LastCutPointLevel();
    static void SetLastCutPointLevel(int value);
    static int LastCutPointHairScore();
    static void SetLastCutPointHairScore(int value);

    // ---- The store's conventions, for the other facades
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetBool(std::string_view key, bool value);
    static DateTime GetDate(std::string_view key);
    static void SetDate(std::string_view key, const DateTime& value);
};

} // namespace StudioZorvik
