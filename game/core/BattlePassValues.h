#pragma once
// The season pass's fixed values and its remote tunables. The remote ones are read again on every call
// (the built-in defaults hold until the configuration arrives); the points per tier is never below 1,
// so the tier arithmetic never divides by zero.

#include <string>
#include <vector>

namespace StudioZorvik {

struct BattlePassValues {
    /// The theme word every season-pass analytics event carries as "event_theme".
    static inline const std::string EventTheme = "summer_break";
    /// The player-facing name of the pass points.
    static inline const std::string CurrencyName = "Sea Shells";
    /// The player-facing name of the pass.
    static inline const std::string PassName = "Zaro Diva";

    static bool IsBattlePassActive();
    static std::string BattlePassEndTime();
    static int BattlePassStartLevel();
    /// K: points per tier, at least 1.
    static int BattlePassTierUnlockCurrencyCount();
    static int BattlePassPremiumUnlockRwAmount();
    static std::string BattlePassFreeFunnelRewards();
    static std::string BattlePassPremiumFunnelRewards();
    static bool BattlePassForceLandingActive();
    static int BattlePassClaimPrizeTierAmount();
    static bool BattlePassPopupForceLandingActive();
    static int BattlePassPopupForceLandingLevel();
};

} // namespace StudioZorvik
