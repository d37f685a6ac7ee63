#pragma once
// DataUtility: settings derived from remote values and stored progress, asked from one place, and
// the run-time booster records.

#include "game/core/DateTime.h"
#include "game/core/records/GameData.h"
#include "game/core/records/PlayerData.h"

#include <functional>
#include <memory>
#include <string>

namespace StudioZorvik {

class DataUtility {
public:
    DataUtility() = delete;

    static inline std::unique_ptr<BoosterSystem::PlayerData> PlayerData;
    static inline std::unique_ptr<BoosterSystem::GameData> GameData;
    /// The season pass's countdown ended in this launch (set by its menu view).
    static inline bool IsBattlePassTimeEnded = false;
    /// The limited-time offer's countdown ended in this launch (set by its menu view).
    static inline bool IsMummyOfferTimeEnded = false;
    /// Counts the level assets of the game manager's level list; set by the game manager.
    static inline std::function<int()> LevelCountSource;

    /// Makes the booster records and clears both flags.
    static void Initialize();

    static bool IsDailyMissionActive();
    /// The remote Halloween end date ("dd/MM/yyyy"); a text in another form gives the built-in date.
    static DateTime DailyMissionEndTime();
    /// Number of levels in the level list (0 before the game manager is there).
    static int MaxLevelCount();
    static bool IsDiscountActive();
    static bool IsHalloweenThemeActive();
    static bool IsChristmasThemeActive();
    static bool IsValentinesThemeActive();
    static inline const std::string LimitedTimeOffer1RW = "Player30";
    static bool DirectSalesActive();
};

} // namespace StudioZorvik
