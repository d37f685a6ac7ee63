#pragma once
// The records of the daily missions: what a mission counts, its target, its texts, and one day of the
// remote mission list.

#include "game/framework/EnumNames.h"

#include <string>
#include <vector>

namespace StudioZorvik::DailyMissions {

// The names are part of preference keys (type name + "DailyMissionProgressKey") and are sent to
// analytics as "mission_type": they must not change.
ZORVIK_ENUM(DailyMissionType, int, Login_to_Tressvale = 0, Complete_x_levels = 1, Collect_x_Mega_Hairs = 2,
            Collect_x_Boosters = 3, Collect_x_Hairs = 4, Unlock_x_new_Hair_Style = 5,
            Unlock_x_new_Hair_Color = 6, Unlock_x_new_Character = 7, Unlock_x_new_Accessory = 8,
            Jump_on_a_swing = 9, Change_your_character = 10, Change_your_hair_style = 11,
            Change_your_hair_color = 12, Equip_another_accessory = 13, Check_your_leaderboard_position = 14,
            Watch_an_AD = 15, Change_your_name_on_leaderboard = 16, Lose_xm_hairs = 17,
            Play_a_level_with_the_xnd_hair_style = 18, Get_x_hair_score = 19, Activate_Fever_Mode_once = 20,
            Activate_Start_Longer_once = 21, Collect_x_hairs_with_Magnet_Booster = 22,
            Collect_x_hairs_with_x2_Booster = 23, Collect_x_keys_in_levels = 24,
            Finish_x_level_without_letting_your_hair_cut = 25,
            Multiply_your_diamond_by_5_at_level_end_x_times = 26, Upgrade_your_Magnet_Booster_x = 27,
            Upgrade_your_x2_Booster_x_time = 28, Spend_x_Diamond = 29, Earn_x_diamond = 30,
            Beat_your_highscore = 31);

/// Which buttons a row shows before its mission is complete: the first two show go and replace, the
/// last a rewarded-ad button and no replace button.
ZORVIK_ENUM(DailyMissionDefaultContentType, int, ReplaceWithDiamond = 0, ReplaceWithRewarded = 1,
            RewardedGO = 2);

/// The value of the push user tag "daily_mission_state".
ZORVIK_ENUM(PushNotifState, int, none = 0, missions_remaining = 1, missions_completed = 2);

/// One row of the mission table. A Value of 0 is a one-off mission: no number in its text, target 1.
struct DailyMission {
    DailyMissions::DailyMissionType DailyMissionType = DailyMissions::DailyMissionType::Login_to_Tressvale;
    int Value = 0;

    int Target() const { return Value > 0 ? Value : 1; }
};

/// The texts of one mission type; "{0}" in them stands for the mission's Value.
struct DailyMissionNameDetail {
    std::string Name;
    std::string PluralName;
    DailyMissions::DailyMissionDefaultContentType DailyMissionDefaultContentType =
        DailyMissions::DailyMissionDefaultContentType::ReplaceWithDiamond;
};

/// One day of the remote mission list: the day's missions in row order and its replacements in the
/// order they are taken.
struct DailyMissionDayInfo {
    std::vector<int> DayMissionIds;
    std::vector<int> DayReplaceMissionIds;
};

/// The language tables' key of a mission type's text: "MISSION_" and the type's name in capitals
/// ("MISSION_COLLECT_X_HAIRS"); its text is "one|many" with "{}" for the number.
std::string MissionTextKey(DailyMissionType type);

/// The mission's text in the active language (the names' English words where the language has none):
/// Value 0 shows the one form unchanged, 1 the one form with the number, more the many form (or the one
/// form when there is none) with the number.
std::string MissionText(const DailyMission& mission, const DailyMissionNameDetail& names);

} // namespace StudioZorvik::DailyMissions
