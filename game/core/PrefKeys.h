/*
 * Spells each store key once as a compile-time constant, so readers, writers and the id check
 * share the same text. Saved data is found by the text, not by the constant's name, and the two
 * differ in places. AllFixedKeys repeats the constants as an array that an id can be compared
 * with; nothing ties the two together, so a new whole key has to be added in both places. The
 * array's length and element type are deduced from its entries, which is why the bare category
 * words at its end are wrapped in std::string_view.
 */
#pragma once
// The fixed preference keys of the game's facades (PrefManager, ShopPrefManager and the daily-mission
// store), in one list. Item ids share the store's key space with these, so an id must never equal one
// of them (ShopPrefManager::IsItemIdAllowed).

#include <array>
#include <string_view>

namespace StudioZorvik::PrefKeys {

// Progress and settings (the FelUtil constants spell the same texts).
inline constexpr std::string_view Level = "Level";
// The diamond balance. PrefManager reads it with a range that reaches below zero, so a negative
// balance is a legal stored value.
inline constexpr std::string_view Money = "Money";
// Reads as -1 while nothing is stored, which keeps "no score yet" apart from a real score of 0.
inline constexpr std::string_view HighScore = "HighScore";
// An integer rather than a flag, and 1 when unset. Write it through PrefManager::SetSound, as a
// direct write to the key would skip the master volume update; the same goes for Music.
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view Music = "Music";
inline constexpr std::string_view Vibration = "Vibration";
// Written as a plain integer but read as a flag, so only a stored 1 turns it on; a stored 2 reads
// as off.
inline constexpr std::string_view Bypass = "Bypass";
inline constexpr std::string_view ForceQuit = "ForceQuit";
// Reads as the text "None" when unset, so a test for an empty text would not detect a language
// that was never chosen.
inline constexpr std::string_view Language = "Language";
// The number of chest keys held. The text is a plain word, so an item with the id "Key" would land
// on this entry.
inline constexpr std::string_view Key = "Key";
// Counts up from 0 towards RemoteValues::GiftOpenLevel, where the gift counts as complete.
inline constexpr std::string_view GiftProgress = "GiftProgress";
// Kept apart from GiftProgress: resetting the progress leaves this index where it was.
inline constexpr std::string_view GiftIndex = "GiftIndex";
// A zero-based position in the remote list of lane item types. It also moves on by one when the
// subtype position below runs past the end of its own list.
inline constexpr std::string_view ItemOnLaneTypeLoop = "ItemOnLaneTypeLoop";
inline constexpr std::string_view ItemOnLaneSubTypeLoop = "ItemOnLaneSubTypeLoop";
// Goes up by one per increment and is not wrapped to the length of an array on write, unlike the
// two lane positions above.
inline constexpr std::string_view StartLongerPurchaseArrayIndex = "StartLongerPurchaseArrayIndex";
// The text ends in "Key" although the constant's name does not. Changing the text to match would
// leave amounts already saved under the old text unread.
inline constexpr std::string_view HairCurrency = "HairCurrencyKey";
// This and the counters down to TotalTimeSpentInApp are integers that read as 0 when unset.
inline constexpr std::string_view FeverCount = "FeverCount";
inline constexpr std::string_view StartLongerCount = "StartLongerCount";
inline constexpr std::string_view SaveYourHairCount = "SaveYourHairCount";
inline constexpr std::string_view FailCount = "FailCount";
inline constexpr std::string_view TotalWatchedRwCount = "TotalWatchedRwCount";
inline constexpr std::string_view TotalWatchedInterCount = "TotalWatchedInterCount";
inline constexpr std::string_view TotalTimeSpentInApp = "TotalTimeSpentInApp";
// Holds a text, unlike the counters above it, and reads as empty when unset.
inline constexpr std::string_view LastUnlocked5HairColor = "LastUnlocked5HairColor";

// Leaderboard, information pages, daily missions and discount.
inline constexpr std::string_view LbNameChanged = "lb_name_changed";
inline constexpr std::string_view LbFakeGiven = "lb_fake_given";
// A floating-point number kept as decimal text, because PrefManager stores its values only as
// integers or texts.
inline constexpr std::string_view LbRemainingTime = "lb_remaining_time";
// An unsigned 32-bit number kept as decimal text, so values above the signed range survive. Unset
// or unreadable text reads as 1, not 0.
inline constexpr std::string_view PreviousLbEndTime = "PreviousLbEndTime";
inline constexpr std::string_view LeaderboardId = "LeaderboardId";
inline constexpr std::string_view PreviousLeaderboardId = "PreviousLeaderboardId";
// A yes/no flag, not the size of a reward.
inline constexpr std::string_view LbClaimableReward = "LbClaimableReward";
// A flag of its own: storing a LeaderboardId does not set it, so a caller that needs both has to
// write both.
inline constexpr std::string_view IsLeaderboardIdTaken = "IsLeaderboardIdTaken";
inline constexpr std::string_view IsTierInfoOpened = "IsTierInfoOpened";
inline constexpr std::string_view IsLeaderboardRegistered = "IsLeaderboardRegistered";
// Holds a packed DateTime, while PreviousLbEndTime holds a plain unsigned number, so the two
// stored texts cannot be compared with each other.
inline constexpr std::string_view PreviousLbClaimedTime = "PreviousLbClaimedTime";
// Holds a whole JSON object as text; an empty text means there are no scores.
inline constexpr std::string_view LbOfflineScores = "LbOfflineScores";
// PrefManager does not use this constant or the next four. It builds the key as "Is" + panel type
// name + "Shown", so each text here has to match that pattern for AllFixedKeys to cover the key
// really used.
inline constexpr std::string_view IsInformationPanelShown = "IsInformationPanelShown";
inline constexpr std::string_view IsBoosterInformationPanelShown = "IsBoosterInformationPanelShown";
inline constexpr std::string_view IsMovingRoadsInformationPanelShown = "IsMovingRoadsInformationPanelShown";
inline constexpr std::string_view IsLeaderboardInformationPanelShown = "IsLeaderboardInformationPanelShown";
inline constexpr std::string_view IsDailyMissionInformationPanelShown = "IsDailyMissionInformationPanelShown";
inline constexpr std::string_view IsDailyMissionForceLandingDone = "IsDailyMissionForceLandingDone";
// Reads as 0 when unset, so 0 cannot be told apart from "no discount stored". LastPassedDiscountId
// behaves the same way.
inline constexpr std::string_view ActiveDiscountId = "ActiveDiscountId";
inline constexpr std::string_view LastPassedDiscountId = "LastPassedDiscountId";
// A packed DateTime as text; when unset it reads as the date packed as 0.
inline constexpr std::string_view DiscountEndDate = "DiscountEndDate";

// Themes, events, offers, season pass, bonus levels, boosters and story.
inline constexpr std::string_view ActiveTheme = "ActiveTheme";
// Halloween, Christmas and Valentines each have the same five entries: this count, an unlocked
// flag, a landing flag, a landing level count and an ended flag. A further event of this kind
// needs all five here, in AllFixedKeys and as accessors in PrefManager.
inline constexpr std::string_view HalloweenRwCount = "HalloweenRwCount";
inline constexpr std::string_view ChristmasRwCount = "ChristmasRwCount";
inline constexpr std::string_view ValentinesRwCount = "ValentinesRwCount";
inline constexpr std::string_view IsHalloweenThemeUnlocked = "IsHalloweenThemeUnlocked";
inline constexpr std::string_view IsChristmasThemeUnlocked = "IsChristmasThemeUnlocked";
inline constexpr std::string_view IsValentinesThemeUnlocked = "IsValentinesThemeUnlocked";
inline constexpr std::string_view IsHalloweenForceLandingDone = "IsHalloweenForceLandingDone";
inline constexpr std::string_view IsChristmasForceLandingDone = "IsChristmasForceLandingDone";
inline constexpr std::string_view IsValentinesForceLandingDone = "IsValentinesForceLandingDone";
// An integer beside the landing flag of the same event; writing one does not change the other.
inline constexpr std::string_view HalloweenForceLandingLevelCount = "HalloweenForceLandingLevelCount";
inline constexpr std::string_view ChristmasForceLandingLevelCount = "ChristmasForceLandingLevelCount";
inline constexpr std::string_view ValentinesForceLandingLevelCount = "ValentinesForceLandingLevelCount";
inline constexpr std::string_view IsHalloweenEventEnded = "IsHalloweenEventEnded";
inline constexpr std::string_view IsChristmasEventEnded = "IsChristmasEventEnded";
inline constexpr std::string_view IsValentinesEventEnded = "IsValentinesEventEnded";
// Only the landing state of this offer is kept under keys of its own. Whether it was bought and
// its ad count are read through ShopPrefManager, under the offer's item id.
inline constexpr std::string_view IsMummyOfferForceLandingDone = "IsMummyOfferForceLandingDone";
inline constexpr std::string_view MummyOfferForceLandingLevelCount = "MummyOfferForceLandingLevelCount";
// Reads as 1 when unset, while the other counters PrefManager makes with the same macro start at
// 0.
inline constexpr std::string_view JustForYouSessionCounter = "JustForYouSessionCounter";
inline constexpr std::string_view IsBattlePassForceLandingDone = "IsBattlePassForceLandingDone";
inline constexpr std::string_view BattlePassPopupForceLandingDone = "BattlePassPopupForceLandingDone";
// A yes/no flag, not an amount; the integer of this group is BattlePassLevelCompletedCount.
inline constexpr std::string_view BattlePassCurrencyCollected = "BattlePassCurrencyCollected";
inline constexpr std::string_view BattlePassLevelCompletedCount = "BattlePassLevelCompletedCount";
inline constexpr std::string_view BonusLevelPopupForceLandingDone = "BonusLevelPopupForceLandingDone";
// Not a key by itself: the level index is added, so index 3 uses "BonusLevelUnlocked3". The
// finished keys are not in AllFixedKeys, so an exact comparison with that array does not find
// them. The count prefix below works the same way.
inline constexpr std::string_view BonusLevelUnlockedPrefix = "BonusLevelUnlocked";
inline constexpr std::string_view BonusLevelCompleteCountPrefix = "BonusLevelCompleteCount";
inline constexpr std::string_view MagnetBoosterLevel = "MagnetBoosterLevel";
inline constexpr std::string_view X2BoosterLevel = "X2BoosterLevel";
// The accessor for this flag is named IsPlayedWithNewBoosterLogic, so a search for the key's text
// alone will not lead to its callers.
inline constexpr std::string_view PlayerWithNewBoosterLogic = "PlayerWithNewBoosterLogic";
inline constexpr std::string_view NewBoosterUpgradeCount = "NewBoosterUpgradeCount";
// Here and in the next key the text carries an extra "Key" that the constant's name lacks; saved
// games depend on the text.
inline constexpr std::string_view LastCutPointLevel = "LastCutPointLevelKey";
inline constexpr std::string_view LastCutPointHairScore = "LastCutPointHairScoreKey";

// Shop state (besides the item ids themselves and the keys made from them).
inline constexpr std::string_view NextType = "NextType";
// Only the start of a key, so AllFixedKeys leaves it out.
inline constexpr std::string_view AdCountPrefix = "AD_";
// Only the end of a key, left out of AllFixedKeys for the same reason.
inline constexpr std::string_view MarkedSuffix = "Marked";

// Daily missions' reward of the day, and device quality.
inline constexpr std::string_view DailyMissionDayReward = "DailyMissionDayRewardKey";
// A separate flag beside the reward itself, and nothing here keeps this one and the diamond flag
// from both being set.
inline constexpr std::string_view DailyMissionDayRewardIsGift = "DailyMissionDayRewardIsGiftKey";
inline constexpr std::string_view DailyMissionDayRewardIsDiamond = "DailyMissionDayRewardIsDiamondKey";
inline constexpr std::string_view AverageFps = "AVG_FPS";

/// Every fixed key above (prefixes and the suffix excluded), plus the shop's category keys.
inline constexpr std::array AllFixedKeys{Level,
                                         Money,
                                         HighScore,
                                         Sound,
                                         Music,
                                         Vibration,
                                         Bypass,
                                         ForceQuit,
                                         Language,
                                         Key,
                                         GiftProgress,
                                         GiftIndex,
                                         ItemOnLaneTypeLoop,
                                         ItemOnLaneSubTypeLoop,
                                         StartLongerPurchaseArrayIndex,
                                         HairCurrency,
                                         FeverCount,
                                         StartLongerCount,
                                         SaveYourHairCount,
                                         FailCount,
                                         TotalWatchedRwCount,
                                         TotalWatchedInterCount,
                                         TotalTimeSpentInApp,
                                         LastUnlocked5HairColor,
                                         LbNameChanged,
                                         LbFakeGiven,
                                         LbRemainingTime,
                                         PreviousLbEndTime,
                                         LeaderboardId,
                                         PreviousLeaderboardId,
                                         LbClaimableReward,
                                         IsLeaderboardIdTaken,
                                         IsTierInfoOpened,
                                         IsLeaderboardRegistered,
                                         PreviousLbClaimedTime,
                                         LbOfflineScores,
                                         IsInformationPanelShown,
                                         IsBoosterInformationPanelShown,
                                         IsMovingRoadsInformationPanelShown,
                                         IsLeaderboardInformationPanelShown,
                                         IsDailyMissionInformationPanelShown,
                                         IsDailyMissionForceLandingDone,
                                         ActiveDiscountId,
                                         LastPassedDiscountId,
                                         DiscountEndDate,
                                         ActiveTheme,
                                         HalloweenRwCount,
                                         ChristmasRwCount,
                                         ValentinesRwCount,
                                         IsHalloweenThemeUnlocked,
                                         IsChristmasThemeUnlocked,
                                         IsValentinesThemeUnlocked,
                                         IsHalloweenForceLandingDone,
                                         IsChristmasForceLandingDone,
                                         IsValentinesForceLandingDone,
                                         HalloweenForceLandingLevelCount,
                                         ChristmasForceLandingLevelCount,
                                         ValentinesForceLandingLevelCount,
                                         IsHalloweenEventEnded,
                                         IsChristmasEventEnded,
                                         IsValentinesEventEnded,
                                         IsMummyOfferForceLandingDone,
                                         MummyOfferForceLandingLevelCount,
                                         JustForYouSessionCounter,
                                         IsBattlePassForceLandingDone,
                                         BattlePassPopupForceLandingDone,
                                         BattlePassCurrencyCollected,
                                         BattlePassLevelCompletedCount,
                                         BonusLevelPopupForceLandingDone,
                                         MagnetBoosterLevel,
                                         X2BoosterLevel,
                                         PlayerWithNewBoosterLogic,
                                         NewBoosterUpgradeCount,
                                         LastCutPointLevel,
                                         LastCutPointHairScore,
                                         NextType,
                                         DailyMissionDayReward,
                                         DailyMissionDayRewardIsGift,
                                         DailyMissionDayRewardIsDiamond,
                                         AverageFps,
                                         std::string_view("Hair"),
                                         std::string_view("Player"),
                                         std::string_view("Accessory"),
                                         std::string_view("HairStyle"),
                                         std::string_view("HeadAccessory"),
                                         std::string_view("HandAccessory")};

} // namespace StudioZorvik::PrefKeys
