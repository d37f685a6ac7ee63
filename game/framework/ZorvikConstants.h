#pragma once
// Tags and catalogue ids of the season-pass pickups, the bonus level's id and the store links.

#include <string>

namespace StudioZorvik {

class ZorvikConstants {
public:
    ZorvikConstants() = delete;

    // Store pages of this app (build settings).
    static inline const std::string RateUsIOSLink = "https://apps.apple.com/app/id0000000000";
    static inline const std::string RateUsAndroidLink =
        "https://play.google.com/store/apps/details?id=com.studiozorvik.hairrunner";

    static inline const std::string TAG_REVERSE_AREA = "ReverseArea";
    static inline const std::string BATTLE_PASS_CURRENCY = "BattlePassCurrency";
    static constexpr int BattlePassCurrencyPrefabID = 74;
    static constexpr int BattlePassRemotePrefabID = 75;
    static constexpr int BonusLevelID = 6007;
};

} // namespace StudioZorvik
