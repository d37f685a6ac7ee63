#pragma once
// Booster upgrades: the stored levels of the magnet and the double-hair booster, the diamond price of
// the next upgrade (-1 when the price list is used up), the upgrade itself, the exclamation mark rule,
// and the rescale of the stored levels when the remote switch changes between the two generations of
// upgrade screens (the menu button with its panel, or the two cards on the main menu).

#include "game/core/records/BoosterType.h"

#include <string>
#include <vector>

namespace StudioZorvik::BoosterSystem {

class BoosterUpgrade {
public:
    BoosterUpgrade() = delete;

    /// The stored level (upgrades bought) of a booster; 0 for other kinds.
    static int Level(BoosterType type);
    static void SetLevel(BoosterType type, int level);
    /// The price of the next upgrade, or -1 when the booster is maxed (or not upgradable).
    static int GetBoosterUpgradePrice(BoosterType type);
    /// Money covers the next upgrade of a booster that is not maxed.
    static bool IsBoosterExclamationMarkActive();
    /// The panel's upgrade: fails (nothing spent) when money < price; otherwise pays, raises the level,
    /// raises OnBoosterUpgraded and sends "booster_upgraded" and the transaction.
    static bool UpgradeBooster(BoosterType type, int price);
    /// The booster's durations after upgrade 1, 2, ... (base plus the cumulative steps).
    static std::vector<float> Durations(BoosterType type);

    /// Level on the card generation's scale of `count` upgrades: floor(count / 6 x level).
    static int ToNewScale(int level, int count);
    /// Back to the panel generation's scale: floor(level / (count / 6)); a count of 0 gives 0.
    static int ToOldScale(int level, int count);
    /// The bookkeeping between the generations, run when the main menu is set up (at most once a start
    /// makes a change: every case leaves the stored state where a second run changes nothing).
    static void ApplyGeneration();

    /// The fixed number of upgrades the panel generation was made for.
    static constexpr int OldScaleCount = 6;
};

} // namespace StudioZorvik::BoosterSystem
