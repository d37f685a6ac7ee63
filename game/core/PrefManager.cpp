/*
 * Gives typed access to the player's saved progress, settings and counters, all kept as integers
 * or texts in the PlayerPrefs store under the keys of PrefKeys. Values are not cached here, so a
 * getter reads the store again on each call. Ranges are mostly applied on reading, while many
 * setters write what they are given. Dates, fractions, large unsigned numbers and JSON travel as
 * text, and text that cannot be parsed gives a fallback value instead of an error. Plain getter
 * and setter pairs come from macros; handwritten methods cover entries with extra rules, events or
 * combined keys.
 */
#include "game/core/PrefManager.h"

#include "game/core/DataUtility.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/SoundSettings.h"
#include "game/core/UIEvents.h"
#include "game/framework/ZorvikLogger.h"

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/store/PlayerPrefs.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string>

namespace StudioZorvik {

using engine::PlayerPrefs;
namespace K = PrefKeys;

namespace {
// The sane ranges of the stored values this facade reads.
constexpr int kMaxLevel = 1'000'000;
// Follows the store's own integer limit. It is used with both signs where a value may be negative,
// such as the diamond balance.
constexpr int kMaxAmount = engine::PreferenceStore::kIntLimit;
// Applied when the key count is read, not when it is written.
constexpr int kMaxKeys = 1000;
} // namespace

// ---- Conventions

bool PrefManager::GetBool(std::string_view key, bool defaultValue) {
    // Only a stored 1 is true, so 0, 2 and -1 all read as false. The default is turned into 1 or 0
    // and passes the same test.
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PrefManager::SetBool(std::string_view key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
}

// The whole text must be one number: "123x", or a number too large for long long, logs a warning
// and gives the zero date. An unset key takes the "0" default, which parses, so it reaches
// FromBinary without a warning.
DateTime PrefManager::GetDate(std::string_view key) {
    const std::string text = PlayerPrefs::GetString(key, "0");
    long long packed = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), packed);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        engine::Log::Warningf("PrefManager: \"{}\" holds no date ({}), reading the zero date", key, text);
        return DateTime{};
    }
    return DateTime::FromBinary(packed);
}

void PrefManager::SetDate(std::string_view key, const DateTime& value) {
    PlayerPrefs::SetString(key, std::to_string(value.ToBinary()));
}

// ---- Level

int PrefManager::GetLevel() {
    // With the flag on, callers see one less than what is stored: a stored 8 reads as 7, and a
    // stored 1 reads as 0.
    const int stored = PlayerPrefs::GetInt(K::Level, 1, 1, kMaxLevel);
    return IsPreIncrementedLevel ? stored - 1 : stored;
}

// Anything below 2 is stored as 1, so 0 or a negative level never reaches the store. The log line
// shows the argument, not the stored value: SetLevel(0) stores 1 and logs "LEVEL 0".
void PrefManager::SetLevel(int value) {
    PlayerPrefs::SetInt(K::Level, value < 2 ? 1 : value);
    ZorvikLogger::SpecialLog("LEVEL " + std::to_string(value), LogEnvironment::Development);
}

void PrefManager::IncrementLevel() {
    // Has to come before the backup so that the copy holds the new level. The step starts from the
    // level as read: with the pre-increment flag on, a stored 8 reads as 7 and 8 is written again.
    SetLevel(GetLevel() + 1);
    // A level won is a good point to keep a copy of the store: a damaged store later comes back here.
    PlayerPrefs::KeepBackup();
}

// From level 1 this passes 0 on, and SetLevel stores it as 1, so the first level is the floor.
void PrefManager::DecrementLevel() {
    SetLevel(std::max(GetLevel() - 1, 0));
}

void PrefManager::ResetLevel() {
    SetLevel(1);
}

// ---- Diamonds

int PrefManager::GetMoney() {
    return PlayerPrefs::GetInt(K::Money, 0, -kMaxAmount, kMaxAmount);
}

// Only writes the balance: no event fires and the display is not refreshed. ChangeMoney does both.
void PrefManager::SetMoney(int value) {
    PlayerPrefs::SetInt(K::Money, value);
}

// Takes a difference, not a new balance. The sum is stored before any event fires, so a handler
// that calls GetMoney sees the new amount. The spend event gets a positive number: a change of -50
// is reported as 50 spent. A change of 0 still raises OnMoneyChanged and refreshes the display,
// but is neither earned nor spent.
void PrefManager::ChangeMoney(int value, float time, float delay) {
    PlayerPrefs::SetInt(K::Money, GetMoney() + value);
    if (OnMoneyChanged.HasHandlers()) OnMoneyChanged.Invoke();
    if (value > 0)
        OnPlayerEarnedDiamond.Invoke(value);
    else if (value < 0)
        OnPlayerSpendDiamond.Invoke(-value);
    // The bus pointer may be null. By now the balance is saved and the handlers have run, so
    // without it only the on-screen update is lost.
    if (UIEvents::bus)
        UIEvents::bus->UpdateMoneyUI(time, delay);
    else
        engine::Log::Warning("PrefManager: no UI manager to show the new balance");
}

// A balance equal to the price is enough.
bool PrefManager::HasEnoughMoneyForShop() {
    return GetMoney() >= RemoteValues::ShopUnlockItemPrice();
}

// ---- Settings and scores

int PrefManager::GetHighScore() {
    return PlayerPrefs::GetInt(K::HighScore, -1, -1, kMaxAmount);
}
void PrefManager::SetHighScore(int value) {
    PlayerPrefs::SetInt(K::HighScore, value);
}
int PrefManager::GetSound() {
    return PlayerPrefs::GetInt(K::Sound, 1, -kMaxAmount, kMaxAmount);
}
// The write comes first, so the volume update runs with the new setting already in the store.
// SetMusic keeps the same order.
void PrefManager::SetSound(int value) {
    PlayerPrefs::SetInt(K::Sound, value);
    SoundSettings::ApplyMasterVolume();
}
int PrefManager::IsBackgroundMusicActive() {
    return PlayerPrefs::GetInt(K::Music, 1, -kMaxAmount, kMaxAmount);
}
void PrefManager::SetMusic(int value) {
    PlayerPrefs::SetInt(K::Music, value);
    SoundSettings::ApplyMasterVolume();
}
int PrefManager::GetVibration() {
    return PlayerPrefs::GetInt(K::Vibration, 1, -kMaxAmount, kMaxAmount);
}
void PrefManager::SetVibration(int value) {
    PlayerPrefs::SetInt(K::Vibration, value);
}
bool PrefManager::IsByPass() {
    return GetBool(K::Bypass);
}
void PrefManager::SetByPass(int value) {
    PlayerPrefs::SetInt(K::Bypass, value);
}
int PrefManager::GetForceQuit() {
    return PlayerPrefs::GetInt(K::ForceQuit, 1);
}
void PrefManager::SetForceQuit(int value) {
    PlayerPrefs::SetInt(K::ForceQuit, value);
}
std::string PrefManager::GetLanguage() {
    return PlayerPrefs::GetString(K::Language, "None");
}
void PrefManager::SetLanguage(std::string_view value) {
    PlayerPrefs::SetString(K::Language, value);
}

// ---- Chest keys

int PrefManager::GetKeyCount() {
    return PlayerPrefs::GetInt(K::Key, 0, 0, kMaxKeys);
}
// The count is held to its range by the read, and one is then added without a further check.
void PrefManager::IncrementKeyCount() {
    PlayerPrefs::SetInt(K::Key, GetKeyCount() + 1);
}
void PrefManager::ResetKeyCount() {
    const int keys = GetKeyCount();
    // Takes away the three keys a full set needs and keeps the rest: 5 becomes 2, while 2 becomes
    // 0. The inner max keeps the upper bound from falling below 0, as std::clamp requires its
    // bounds in order.
    PlayerPrefs::SetInt(K::Key, std::clamp(keys - 3, 0, std::max(keys, 0)));
}
bool PrefManager::IsFullKey() {
    return GetKeyCount() > 2;
}
// Answers for the stored count plus one key not yet stored: with 2 keys saved this is true while
// IsFullKey is still false.
bool PrefManager::IsCurrentFullKey() {
    return GetKeyCount() + 1 > 2;
}

// ---- Gift box

int PrefManager::GetGiftProgress() {
    return PlayerPrefs::GetInt(K::GiftProgress, 0, 0, kMaxLevel);
}
void PrefManager::SetGiftProgress(int value) {
    PlayerPrefs::SetInt(K::GiftProgress, value);
}
void PrefManager::ResetGiftProgress() {
    SetGiftProgress(0);
}
void PrefManager::IncrementGiftProgress() {
    SetGiftProgress(GetGiftProgress() + 1);
}
void PrefManager::DecrementGiftProgress() {
    SetGiftProgress(GetGiftProgress() - 1);
}
// Uses "at least", so the gift stays complete if the progress runs past the threshold. Nothing
// here starts it over; the caller does that with ResetGiftProgress.
bool PrefManager::IsGiftProgressCompleted() {
    return GetGiftProgress() >= RemoteValues::GiftOpenLevel();
}
// Gives the level whose completion fills the gift, if each level adds one step. At level 10 with 5
// steps needed and 2 done, 10 + 5 - 2 - 1 = 12: levels 10, 11 and 12 supply the three missing
// steps.
int PrefManager::GetGiftLevel() {
    // Each term is held to its range where it is read, so the sum fits.
    return GetLevel() + RemoteValues::GiftOpenLevel() - GetGiftProgress() - 1;
}
int PrefManager::GetGiftIndex() {
    return PlayerPrefs::GetInt(K::GiftIndex, 0, 0, kMaxLevel);
}
void PrefManager::SetGiftIndex(int value) {
    PlayerPrefs::SetInt(K::GiftIndex, value);
}
// The index simply grows; it is not wrapped to the number of gifts here.
void PrefManager::IncrementGiftIndex() {
    SetGiftIndex(GetGiftIndex() + 1);
}
void PrefManager::DecrementGiftIndex() {
    SetGiftIndex(GetGiftIndex() - 1);
}

// ---- Lane items

namespace {

// Jumps to the other end instead of taking a remainder: with a count of 4, both 4 and 7 give 0,
// and -1 gives 3.
int Wrap(int value, int count) {
    if (value > count - 1) return 0;
    if (value < 0) return count - 1;
    return value;
}

} // namespace

int PrefManager::ItemOnLaneTypeLoop() {
    return PlayerPrefs::GetInt(K::ItemOnLaneTypeLoop, 0, 0, kMaxLevel);
}

// Wraps against the length the remote list has at the moment of writing. The reader applies only
// the fixed range from 0 to kMaxLevel.
void PrefManager::SetItemOnLaneTypeLoop(int value) {
    const int count = static_cast<int>(RemoteValues::item_on_lane_type().size());
    PlayerPrefs::SetInt(K::ItemOnLaneTypeLoop, Wrap(value, count));
}

int PrefManager::ItemOnLaneSubTypeLoop() {
    return PlayerPrefs::GetInt(K::ItemOnLaneSubTypeLoop, 0, 0, kMaxLevel);
}

// Works like an odometer: stepping past the last subtype goes back to the first and moves the type
// on by one. With 3 subtypes, a value of 3 stores 0 and turns type 1 into 2, or into 0 if there
// are only two types.
void PrefManager::SetItemOnLaneSubTypeLoop(int value) {
    const int count = static_cast<int>(RemoteValues::item_on_lane_subtype().size());
    if (value > count - 1) {
        PlayerPrefs::SetInt(K::ItemOnLaneSubTypeLoop, 0);
        SetItemOnLaneTypeLoop(ItemOnLaneTypeLoop() + 1);
        return;
    }
    // Values past the end have already returned, so Wrap only matters for negative ones here. They
    // go to the last subtype and leave the type unchanged.
    PlayerPrefs::SetInt(K::ItemOnLaneSubTypeLoop, Wrap(value, count));
}

// ---- Counters

int PrefManager::GetStartLongerPurchaseArrayIndex() {
    return PlayerPrefs::GetInt(K::StartLongerPurchaseArrayIndex, 0, 0, kMaxLevel);
}
void PrefManager::SetStartLongerPurchaseArrayIndex(int value) {
    PlayerPrefs::SetInt(K::StartLongerPurchaseArrayIndex, value);
}
// Advances by one with no upper limit from the array this index is meant for.
void PrefManager::IncrementStartLongerPurchaseArrayIndex() {
    SetStartLongerPurchaseArrayIndex(GetStartLongerPurchaseArrayIndex() + 1);
}
int PrefManager::GetHairCurrencyAmount() {
    return PlayerPrefs::GetInt(K::HairCurrency, 0, 0, kMaxAmount);
}
// Adds a difference, negative to spend. Unlike ChangeMoney it raises no event and refreshes no
// display, so the caller has to do that.
void PrefManager::ChangeHairCurrency(int value) {
    PlayerPrefs::SetInt(K::HairCurrency, GetHairCurrencyAmount() + value);
}

// Defines both the getter and its Set twin, so the name must match a pair declared in the
// PrefManager class. The reader accepts negative numbers too, down to -kMaxAmount.
#define ZORVIK_PREF_INT(name, key, fallback)                                                                 \
    int PrefManager::name() {                                                                                \
        return PlayerPrefs::GetInt(key, fallback, -kMaxAmount, kMaxAmount);                                  \
    }                                                                                                        \
    void PrefManager::Set##name(int value) {                                                                 \
        PlayerPrefs::SetInt(key, value);                                                                     \
    }
// Goes through GetBool and SetBool, so these entries follow the same "only 1 is true" rule. The
// macro has no fallback parameter; an unset key takes GetBool's own default.
#define ZORVIK_PREF_BOOL(name, key)                                                                          \
    bool PrefManager::name() {                                                                               \
        return GetBool(key);                                                                                 \
    }                                                                                                        \
    void PrefManager::Set##name(bool value) {                                                                \
        SetBool(key, value);                                                                                 \
    }
// The text is stored and returned as it is, with no check of its content.
#define ZORVIK_PREF_TEXT(name, key, fallback)                                                                \
    std::string PrefManager::name() {                                                                        \
        return PlayerPrefs::GetString(key, fallback);                                                        \
    }                                                                                                        \
    void PrefManager::Set##name(std::string_view value) {                                                    \
        PlayerPrefs::SetString(key, value);                                                                  \
    }
// Dates go through GetDate and SetDate, so damaged text reads as the zero date and leaves a
// warning in the log.
#define ZORVIK_PREF_DATE(name, key)                                                                          \
    DateTime PrefManager::name() {                                                                           \
        return GetDate(key);                                                                                 \
    }                                                                                                        \
    void PrefManager::Set##name(const DateTime& value) {                                                     \
        SetDate(key, value);                                                                                 \
    }

// Expands to PrefManager::FeverCount() and PrefManager::SetFeverCount(int). No semicolon follows,
// since the macro ends with a function body. The pair only loads and stores, so a caller that
// counts has to read, add and write.
ZORVIK_PREF_INT(FeverCount, K::FeverCount, 0)
ZORVIK_PREF_INT(StartLongerCount, K::StartLongerCount, 0)
ZORVIK_PREF_INT(SaveYourHairCount, K::SaveYourHairCount, 0)
ZORVIK_PREF_INT(FailCount, K::FailCount, 0)
ZORVIK_PREF_INT(TotalWatchedRwCount, K::TotalWatchedRwCount, 0)
ZORVIK_PREF_INT(TotalWatchedInterCount, K::TotalWatchedInterCount, 0)
ZORVIK_PREF_INT(TotalTimeSpentInApp, K::TotalTimeSpentInApp, 0)
ZORVIK_PREF_TEXT(LastUnlocked5HairColor, K::LastUnlocked5HairColor, "")

// ---- Leaderboard, information pages, daily missions and discount

ZORVIK_PREF_BOOL(IsNameChangedEver, K::LbNameChanged)
ZORVIK_PREF_BOOL(IsFakeNameGiven, K::LbFakeGiven)
ZORVIK_PREF_TEXT(LeaderboardId, K::LeaderboardId, "")
ZORVIK_PREF_TEXT(PreviousLeaderboardId, K::PreviousLeaderboardId, "")
ZORVIK_PREF_BOOL(LbClaimableReward, K::LbClaimableReward)
ZORVIK_PREF_BOOL(IsLeaderboardIdTaken, K::IsLeaderboardIdTaken)
ZORVIK_PREF_BOOL(IsTierInfoOpened, K::IsTierInfoOpened)
ZORVIK_PREF_BOOL(IsLeaderboardRegistered, K::IsLeaderboardRegistered)
ZORVIK_PREF_DATE(PreviousLbClaimedTime, K::PreviousLbClaimedTime)
ZORVIK_PREF_BOOL(IsDailyMissionForceLandingDone, K::IsDailyMissionForceLandingDone)
ZORVIK_PREF_INT(ActiveDiscountId, K::ActiveDiscountId, 0)
ZORVIK_PREF_INT(LastPassedDiscountId, K::LastPassedDiscountId, 0)
ZORVIK_PREF_DATE(DiscountEndDate, K::DiscountEndDate)

double PrefManager::RemainingTime() {
    const std::string text = PlayerPrefs::GetString(K::LbRemainingTime, "0");
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters count as an error too: "12.5s" reads as 0, not 12.5. Unlike GetDate,
    // this logs nothing.
    if (ec != std::errc() || ptr != text.data() + text.size()) return 0.0;
    return value;
}

void PrefManager::SetRemainingTime(double value) {
    // Shortest text that reads back to the same double, always with "." as the decimal point.
    char buffer[64];
    // The shortest form of a double needs far fewer than 64 characters. If the conversion still
    // failed, "0" would be stored, the same text the reader uses for an unset key.
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    PlayerPrefs::SetString(K::LbRemainingTime,
                           ec == std::errc()
                               ? std::string_view(buffer, static_cast<std::size_t>(ptr - buffer))
                               : std::string_view("0"));
}

// Falls back to 1 for unset, negative, partly numeric or too large text; "4294967296" is one past
// the 32-bit range and so gives 1. A result of 0 means that 0 was really stored.
std::uint32_t PrefManager::PreviousLbEndTime() {
    const std::string text = PlayerPrefs::GetString(K::PreviousLbEndTime, "1");
    std::uint32_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return 1;
    return value;
}

void PrefManager::SetPreviousLbEndTime(std::uint32_t value) {
    PlayerPrefs::SetString(K::PreviousLbEndTime, std::to_string(value));
}

// An empty result covers three cases: nothing stored, text that is not a JSON object, and an
// object whose fields do not convert. Only the last two are logged, as having no scores is normal.
std::optional<OfflineScores> PrefManager::LbOfflineScores() {
    const std::string text = PlayerPrefs::GetString(K::LbOfflineScores, "");
    if (text.empty()) return std::nullopt;
    nlohmann::json doc = engine::json::Parse(text, "the stored offline scores");
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Warning("PrefManager: the stored offline scores are not a JSON object");
        return std::nullopt;
    }
    // The conversion throws when the object does not fit OfflineScores. Catching it here turns
    // damaged saved data into "no scores" for the caller.
    try {
        return doc.get<OfflineScores>();
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Warningf("PrefManager: bad offline scores: {}", e.what());
        return std::nullopt;
    }
}

// Replaces the whole stored object, so to add a score the caller reads the current scores, changes
// them and writes them all back.
void PrefManager::SetLbOfflineScores(const OfflineScores& value) {
    PlayerPrefs::SetString(K::LbOfflineScores, nlohmann::json(value).dump());
}

namespace {

// The enum value's name becomes part of the saved key: a type named BoosterInformationPanel gives
// "IsBoosterInformationPanelShown". Renaming a value would therefore lose its saved flag, and the
// matching constant in PrefKeys would no longer cover the key.
std::string InformationPanelKey(InformationPanelType type) {
    return "Is" + EnumNames::ToString(type) + "Shown";
}

} // namespace

bool PrefManager::GetInformationPanelInfo(InformationPanelType type) {
    return GetBool(InformationPanelKey(type));
}

void PrefManager::SetInformationPanelInfo(InformationPanelType type, bool value) {
    SetBool(InformationPanelKey(type), value);
}

// ---- Themes and seasonal events

ZORVIK_PREF_TEXT(ActiveTheme, K::ActiveTheme, "normal_theme")
ZORVIK_PREF_INT(HalloweenRwCount, K::HalloweenRwCount, 0)
ZORVIK_PREF_INT(ChristmasRwCount, K::ChristmasRwCount, 0)
ZORVIK_PREF_INT(ValentinesRwCount, K::ValentinesRwCount, 0)
ZORVIK_PREF_BOOL(IsHalloweenThemeUnlocked, K::IsHalloweenThemeUnlocked)
ZORVIK_PREF_BOOL(IsChristmasThemeUnlocked, K::IsChristmasThemeUnlocked)
ZORVIK_PREF_BOOL(IsValentinesThemeUnlocked, K::IsValentinesThemeUnlocked)
ZORVIK_PREF_BOOL(IsHalloweenForceLandingDone, K::IsHalloweenForceLandingDone)
ZORVIK_PREF_BOOL(IsChristmasForceLandingDone, K::IsChristmasForceLandingDone)
ZORVIK_PREF_BOOL(IsValentinesForceLandingDone, K::IsValentinesForceLandingDone)
ZORVIK_PREF_INT(HalloweenForceLandingLevelCount, K::HalloweenForceLandingLevelCount, 0)
ZORVIK_PREF_INT(ChristmasForceLandingLevelCount, K::ChristmasForceLandingLevelCount, 0)
ZORVIK_PREF_INT(ValentinesForceLandingLevelCount, K::ValentinesForceLandingLevelCount, 0)
ZORVIK_PREF_BOOL(IsHalloweenEventEnded, K::IsHalloweenEventEnded)
ZORVIK_PREF_BOOL(IsChristmasEventEnded, K::IsChristmasEventEnded)
ZORVIK_PREF_BOOL(IsValentinesEventEnded, K::IsValentinesEventEnded)

// ---- Offers

ZORVIK_PREF_BOOL(IsMummyOfferForceLandingDone, K::IsMummyOfferForceLandingDone)
ZORVIK_PREF_INT(MummyOfferForceLandingLevelCount, K::MummyOfferForceLandingLevelCount, 0)
ZORVIK_PREF_INT(JustForYouSessionCounter, K::JustForYouSessionCounter, 1)

bool PrefManager::IsMummyOfferUnlocked() {
    // The offer is an ordinary shop item, so its purchase state comes from the shop's records and
    // has no second copy here that could disagree.
    return ShopPrefManager::GetIsBuy(DataUtility::LimitedTimeOffer1RW);
}

int PrefManager::MummyOfferRWCount() {
    return ShopPrefManager::GetAdCount(DataUtility::LimitedTimeOffer1RW);
}

// The argument has no effect: each call adds one to the offer's ad count, whatever number is
// passed, so calling it twice with the same value counts two ads.
void PrefManager::SetMummyOfferRWCount(int /*ignored*/) {
    ShopPrefManager::IncrementAdCount(DataUtility::LimitedTimeOffer1RW);
}

// ---- Season pass and bonus levels

ZORVIK_PREF_BOOL(IsBattlePassForceLandingDone, K::IsBattlePassForceLandingDone)
ZORVIK_PREF_BOOL(BattlePassPopupForceLandingDone, K::BattlePassPopupForceLandingDone)
ZORVIK_PREF_BOOL(BattlePassCurrencyCollected, K::BattlePassCurrencyCollected)
ZORVIK_PREF_INT(BattlePassLevelCompletedCount, K::BattlePassLevelCompletedCount, 0)
ZORVIK_PREF_BOOL(BonusLevelPopupForceLandingDone, K::BonusLevelPopupForceLandingDone)

bool PrefManager::GetBonusLevelUnlocked(int index) {
    // Reader and writer must build the key in the same way, prefix and then decimal index. Index 3
    // gives "BonusLevelUnlocked3"; the index itself is not checked.
    return GetBool(std::string(K::BonusLevelUnlockedPrefix) + std::to_string(index));
}

// One-way: it can only store true, so unlocking a level twice changes nothing and there is no way
// to lock it again here.
void PrefManager::SetBonusLevelUnlocked(int index) {
    SetBool(std::string(K::BonusLevelUnlockedPrefix) + std::to_string(index), true);
}

int PrefManager::GetBonusLevelCompleteCount(int index) {
    return PlayerPrefs::GetInt(std::string(K::BonusLevelCompleteCountPrefix) + std::to_string(index), 0, 0,
                               kMaxAmount);
}

// Stores the total it is given and does not add to the old one, so a caller that records one more
// completion passes the current count plus one.
void PrefManager::SetBonusLevelCompleteCount(int index, int count) {
    PlayerPrefs::SetInt(std::string(K::BonusLevelCompleteCountPrefix) + std::to_string(index), count);
}

// ---- Boosters and story

ZORVIK_PREF_INT(MagnetBoosterLevel, K::MagnetBoosterLevel, 0)
ZORVIK_PREF_INT(X2BoosterLevel, K::X2BoosterLevel, 0)
ZORVIK_PREF_BOOL(IsPlayedWithNewBoosterLogic, K::PlayerWithNewBoosterLogic)
ZORVIK_PREF_INT(NewBoosterUpgradeCount, K::NewBoosterUpgradeCount, 0)
ZORVIK_PREF_INT(LastCutPointLevel, K::LastCutPointLevel, 0)
ZORVIK_PREF_INT(LastCutPointHairScore, K::LastCutPointHairScore, 0)

} // namespace StudioZorvik
