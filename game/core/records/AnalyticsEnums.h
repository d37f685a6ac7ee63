#pragma once
// The analytics vocabulary: the value names of these enumerations are the words sent in events and
// parameters, so they must not change. ADType is recorded, never sent.

#include "game/framework/EnumNames.h"

#include <cstdint>

namespace StudioZorvik::Analytics {

/// Where a reported flow came from; sent as "came_from".
ZORVIK_ENUM(EventSource, std::uint8_t, Undefined = 0, chest = 1, chest_rw = 2, get_free_button = 3, menu = 4,
            gift = 5, daily_missions = 6, halloween_theme = 7, item_on_lane = 8, save_your_hair = 9,
            christmas_theme = 10, shop_ad_button = 11, battle_pass = 12);

/// Currency types, transaction sources, button names and equip sources.
ZORVIK_ENUM(EventInfoType, std::int32_t, diamond, shop_unlock_skin, shop_unlock_accessory,
            shop_unlock_hair_style, level_completed, level_completed_claimx3, level_completed_dynamic_claimx3,
            chest, gift_progress, progress_gift_lose_button, collected_key, shop, chest_continue_button,
            chest_open_all_button, shop_unlock_hat, claim_button, claimx3_button, dynamic_claimx3_button,
            shop_exit_button, shop_button, retry_button, second_chance_button, vibration_button_off,
            vibration_button_on, sound_button_off, sound_button_on, music_button_on, music_button_off,
            rate_us_button, start_longer_hair_button, fail_on_stick, rw_start_longer_tapped,
            rw_start_longer_completed, rw_fever_mode_tapped, rw_fever_mode_completed, fever_button,
            free_fever_button, none, chest_rw, leaderboard_button, mini_leaderboard, menu_leaderboard_button,
            leaderboard_reward_screen, name_edit_button, Leaderboard_info_button, leaderboard_score,
            restart_button, RW_offer_opened, RW_offer_buton_tapped, RW_offer_closed, RW_offer_claimed,
            chest_3_more_keys_button, skip_level_button, just_for_you_opened, just_for_you_closed,
            rw_just_for_you_claimed, booster_upgrade, daily_missions_replace_rewarded_button,
            daily_missions_replace_diamond_button, daily_missions_done_button, daily_missions_go_button,
            daily_missions_watch_rewarded_button, daily_missions_replace_mission_button,
            daily_missions_menu_button, daily_mission_claim_button, item_on_lane, hair_score);

/// Where the player was when the application was paused or quit; sent lower-cased as "where".
ZORVIK_ENUM(AppClosedLocation, std::uint8_t, Undefined, start_longer_rw, fever_rw, tap_to_start, during_level,
            level_fail_pit_fall, level_fail_short_hair, second_chance_rw, shop_chest, shop_gift, shop_menu,
            shop_3x_rw, shop_getfree_rw, level_end, level_end_success, dynamic_3x_rw, chest_screen,
            chest_open_all_rw, gift_screen, gift_claim_rw, interstitial, settings, banner,
            chest_3_more_keys_rw, item_on_lane_claim_rw, idle_level_end);

/// One step of an ad; its name is the event name of the publisher and social back-ends.
ZORVIK_ENUM(AdvertisementEventStatus, std::int32_t, rw_ad_tapped = 0, rw_ad_impression = 1,
            rw_ad_completed = 2, rw_ad_failed = 3, rw_ad_skipped = 4, banner_ad_tapped = 5,
            int_ad_impression = 6, int_ad_completed = 7, rw_event_theme_completed = 8,
            rw_limited_time_offer_completed = 9, special_events_rw = 10);

/// The button that led to an interstitial shown without pacing.
ZORVIK_ENUM(ADType, std::int32_t, ClaimButton = 0, None = 1, Chest = 2, RetryButton = 3, RestartButton = 4,
            Chest_More_Keys = 5);

} // namespace StudioZorvik::Analytics

namespace StudioZorvik {
// The rest of the game names the analytics types without their sub-namespace.
using namespace Analytics;
} // namespace StudioZorvik
