/*
 * Sells upgrades of the Magnet and x2 boosters and keeps their saved levels in step with the
 * remote price list. A level is the index of its next price, so the length of the list is also the
 * highest level. When the booster logic is switched or the list changes length, ApplyGeneration
 * rescales both levels, and that should happen before prices are asked for.
 */
#include "game/meta/BoosterUpgrade.h"

#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/records/GameData.h"
#include "game/runner/player/BoosterManager.h"
#include "game/services/AnalyticsManager.h"

#include <algorithm>
#include <cmath>

namespace StudioZorvik::BoosterSystem {

// A negative stored level counts as 0, which keeps it usable as an index; types without upgrades
// are always at 0.
int BoosterUpgrade::Level(BoosterType type) {
    switch (type) {
    case BoosterType::Magnet:
        return std::max(0, PrefManager::MagnetBoosterLevel());
    case BoosterType::x2:
        return std::max(0, PrefManager::X2BoosterLevel());
    default:
        return 0;
    }
}

void BoosterUpgrade::SetLevel(BoosterType type, int level) {
    if (type == BoosterType::Magnet) PrefManager::SetMagnetBoosterLevel(level);
    if (type == BoosterType::x2) PrefManager::SetX2BoosterLevel(level);
}

// Returns -1 when there is nothing to buy. With three prices, levels 0 to 2 have a price and level
// 3 is maxed.
int BoosterUpgrade::GetBoosterUpgradePrice(BoosterType type) {
    if (type != BoosterType::Magnet && type != BoosterType::x2) return -1;
    const std::vector<int> prices = RemoteValues::GetBoosterUpgradePrices();
    const int level = Level(type);
    // A stored level past the list (a list shortened remotely) counts as maxed.
    if (level >= static_cast<int>(prices.size())) return -1;
    return prices[static_cast<std::size_t>(level)];
}

bool BoosterUpgrade::IsBoosterExclamationMarkActive() {
    const int money = PrefManager::GetMoney();
    const int magnet = GetBoosterUpgradePrice(BoosterType::Magnet);
    const int x2 = GetBoosterUpgradePrice(BoosterType::x2);
    // The -1 test is needed because any balance of zero or more would pass as enough for a price
    // of -1.
    return (magnet != -1 && money >= magnet) || (x2 != -1 && money >= x2);
}

bool BoosterUpgrade::UpgradeBooster(BoosterType type, int price) {
    // Also turns away the -1 of GetBoosterUpgradePrice, which would otherwise add money.
    if (price < 0 || PrefManager::GetMoney() < price) return false;
    PrefManager::ChangeMoney(-price, 1.0f);
    // Raised before the event and the analytics, so both see the new level.
    if (type == BoosterType::Magnet || type == BoosterType::x2) SetLevel(type, Level(type) + 1);
    if (BoosterManager::OnBoosterUpgraded.Count() > 0) BoosterManager::OnBoosterUpgraded.Invoke(type);
    if (AnalyticsManager* a = AnalyticsManager::Instance()) {
        a->SendBoosterUpgraded(PrefManager::GetLevel(), EnumNames::ToString(type), Level(type));
        a->SendTransaction(PrefManager::GetLevel(), "diamond", -price, PrefManager::GetMoney(),
                           "booster_upgrade");
    }
    return true;
}

std::vector<float> BoosterUpgrade::Durations(BoosterType type) {
    GameData data;
    return type == BoosterType::x2 ? data.X2BoosterDurations() : data.MagnetBoosterDurations();
}

// Stretches a level from OldScaleCount steps to count steps, rounding down. If OldScaleCount is 6,
// level 3 becomes 4 on a list of nine (4.5 cut).
int BoosterUpgrade::ToNewScale(int level, int count) {
    if (count <= 0) return 0;
    return static_cast<int>(std::floor(static_cast<double>(count) / OldScaleCount * std::max(0, level)));
}

// The reverse, also rounding down: with the same 6, level 7 of twelve becomes 3.
int BoosterUpgrade::ToOldScale(int level, int count) {
    // A price list shorter than six entries made the divisor zero in whole numbers; in floating point
    // only an empty list does, and then there is no level to keep.
    const double divisor = static_cast<double>(count) / OldScaleCount;
    if (divisor <= 0) return 0;
    return static_cast<int>(std::floor(std::max(0, level) / divisor));
}

// Converts only when the saved flag or count differs from the remote state, and updates them as it
// does, so a repeated call leaves the levels alone.
void BoosterUpgrade::ApplyGeneration() {
    const int count = static_cast<int>(RemoteValues::GetBoosterUpgradePrices().size());
    auto each = [](auto convert) {
        for (BoosterType type : {BoosterType::Magnet, BoosterType::x2})
            SetLevel(type, convert(Level(type)));
    };
    if (RemoteValues::IsNewBoosterLogicActive()) {
        if (!PrefManager::IsPlayedWithNewBoosterLogic()) {
            PrefManager::SetIsPlayedWithNewBoosterLogic(true);
            PrefManager::SetNewBoosterUpgradeCount(count);
            each([count](int level) { return ToNewScale(level, count); });
        } else if (PrefManager::NewBoosterUpgradeCount() != count) {
            // Read before it is overwritten, as the levels are still on the stored scale. They
            // pass through the old scale: with OldScaleCount 6, level 8 of twelve becomes 4, then
            // 6 of nine.
            const int stored = PrefManager::NewBoosterUpgradeCount();
            PrefManager::SetNewBoosterUpgradeCount(count);
            each([stored, count](int level) { return ToNewScale(ToOldScale(level, stored), count); });
        }
    } else if (PrefManager::IsPlayedWithNewBoosterLogic()) {
        PrefManager::SetIsPlayedWithNewBoosterLogic(false);
        // The stored count is used, not the current one, because the levels were last scaled to
        // it.
        const int stored = PrefManager::NewBoosterUpgradeCount();
        each([stored](int level) { return ToOldScale(level, stored); });
    }
}

} // namespace StudioZorvik::BoosterSystem
