#pragma once
// The static events by which the bonus-level offers start their levels.

#include "game/framework/ZorvikAction.h"

namespace StudioZorvik {

class DirectSalesPanelController {
public:
    DirectSalesPanelController() = delete;
    /// The sponsored campaign's bonus level starts after its rewarded ad.
    static inline ZorvikAction<> OnDirectSalesBonusLevelStart;
};

class BonusLevelPopupPanel {
public:
    BonusLevelPopupPanel() = delete;
    /// The chosen bonus level's id, after the row's rewarded ad.
    static inline ZorvikAction<int> OnBonusLevelStart;
};

} // namespace StudioZorvik
