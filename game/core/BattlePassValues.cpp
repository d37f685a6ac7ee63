/*
 * Forwards each season-pass query to RemoteValues when it is asked and stores nothing, so two
 * calls can differ if the configuration arrives in between. Only the points per tier are altered
 * on the way through.
 */
#include "game/core/BattlePassValues.h"

#include "game/core/RemoteValues.h"

#include <algorithm>

namespace StudioZorvik {

bool BattlePassValues::IsBattlePassActive() {
    return RemoteValues::IsBattlePassActive();
}
std::string BattlePassValues::BattlePassEndTime() {
    return RemoteValues::BattlePassEndTime();
}
int BattlePassValues::BattlePassStartLevel() {
    return RemoteValues::BattlePassStartLevel();
}
int BattlePassValues::BattlePassTierUnlockCurrencyCount() {
    // A remote 0 or -5 comes back as 1, while 20 passes unchanged. Read the count through this
    // method and not from RemoteValues directly, or that lower limit is lost.
    return std::max(1, RemoteValues::BattlePassTierUnlockCurrencyCount());
}
int BattlePassValues::BattlePassPremiumUnlockRwAmount() {
    return RemoteValues::BattlePassPremiumUnlockRwAmount();
}
std::string BattlePassValues::BattlePassFreeFunnelRewards() {
    return RemoteValues::BattlePassFreeFunnelRewards();
}
std::string BattlePassValues::BattlePassPremiumFunnelRewards() {
    return RemoteValues::BattlePassPremiumFunnelRewards();
}
bool BattlePassValues::BattlePassForceLandingActive() {
    return RemoteValues::BattlePassForceLandingActive();
}
int BattlePassValues::BattlePassClaimPrizeTierAmount() {
    return RemoteValues::BattlePassClaimPrizeTierAmount();
}
bool BattlePassValues::BattlePassPopupForceLandingActive() {
    return RemoteValues::BattlePassPopupForceLandingActive();
}
int BattlePassValues::BattlePassPopupForceLandingLevel() {
    return RemoteValues::BattlePassPopupForceLandingLevel();
}

} // namespace StudioZorvik
