/*
 * Answers questions about events, themes, discounts and sales by combining remote values with
 * stored preferences at the moment of the call. No answer is cached, so it follows either source
 * as soon as that changes. Initialize is separate from these queries: it makes the booster
 * records, which are null until it has run.
 */
#include "game/core/DataUtility.h"

#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/ThemeType.h"
#include "game/framework/ZorvikLogger.h"

namespace StudioZorvik {

void DataUtility::Initialize() {
    // A second call destroys the earlier records, so pointers into them must not be kept across
    // it.
    PlayerData = std::make_unique<BoosterSystem::PlayerData>();
    GameData = std::make_unique<BoosterSystem::GameData>();
    IsBattlePassTimeEnded = false;
    IsMummyOfferTimeEnded = false;
}

bool DataUtility::IsDailyMissionActive() {
    if (RemoteValues::DailyMissionActive()) return true;
    return RemoteValues::IsHalloweenActive() && PrefManager::IsHalloweenThemeUnlocked() &&
           !PrefManager::IsHalloweenEventEnded();
}

DateTime DataUtility::DailyMissionEndTime() {
    const std::string text = RemoteValues::HalloweenEndTime();
    // "31/10/2030" passes, while "31-10-2030" or "31/02/2030" is logged and replaced by the
    // default.
    if (auto date = DateTime::ParseExactDayMonthYear(text)) return *date;
    ZorvikLogger::ErrorLog("DataUtility: halloween_end_time \"" + text +
                               "\" is not dd/MM/yyyy, using the built-in date",
                           LogEnvironment::Development);
    return DateTime::ParseExactDayMonthYear(RemoteValues::Defaults::HalloweenEndTime).value_or(DateTime{});
}

int DataUtility::MaxLevelCount() {
    return LevelCountSource ? LevelCountSource() : 0;
}

bool DataUtility::IsDiscountActive() {
    // The comparison is strict: with 3 as the last passed id, remote id 3 stays off and 4 opens
    // the discount.
    return RemoteValues::ShopDiscountAvailable() &&
           PrefManager::LastPassedDiscountId() < RemoteValues::ShopDiscountID() &&
           ShopPrefManager::RemainingRandomUnlockItemCount() > 0;
}

bool DataUtility::IsHalloweenThemeActive() {
    return PrefManager::ActiveTheme() == EnumNames::ToString(ThemeType::halloween_theme);
}

bool DataUtility::IsChristmasThemeActive() {
    return PrefManager::ActiveTheme() == EnumNames::ToString(ThemeType::christmas_theme);
}

bool DataUtility::IsValentinesThemeActive() {
    return PrefManager::ActiveTheme() == EnumNames::ToString(ThemeType::valentines_theme);
}

bool DataUtility::DirectSalesActive() {
    return RemoteValues::PexaSalesActive() || RemoteValues::CorvaneSalesActive();
}

} // namespace StudioZorvik
