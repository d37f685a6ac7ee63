/*
 * Subscribes one component to game events and turns each into an amount of a mission type. An
 * event reaches its handler, the handler picks the type and amount, and Add passes them to the
 * current screen, which stores the progress and refreshes its rows. The handlers keep no counts of
 * their own; only the hair style mission reads stored progress back, to work out how much is still
 * missing. The screen pointer has to be set before Initialize, because the login mission is sent
 * at the end of that call.
 */
#include "game/meta/DailyMissionsTrackerManager.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/leaderboard/LeaderboardPanelController.h"
#include "game/meta/DailyMissionsPrefManager.h"
#include "game/meta/DailyMissionsScreen.h"
#include "game/runner/player/BoosterManager.h"
#include "game/runner/player/FeverController.h"
#include "game/runner/player/HotHairStyleType.h"
#include "game/runner/player/PlayerController.h"
#include "game/services/AdvertisementManager.h"
#include "game/ui/DynamicRewardedView.h"
#include "game/ui/UIManager.h"

namespace StudioZorvik::DailyMissions {

using T = DailyMissionType;

void DailyMissionsTrackerManager::Initialize() {
    if (isInitialized) return;
    // Set before the first subscription, since a second round of += would make each event run its
    // handler twice and double the progress.
    isInitialized = true;
    using StudioZorvik::PlayerController;
    GameManager::OnGameResultDetermined +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnGameResultDetermined);
    PlayerController::OnSuccessFullyCollectedBooster +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnSuccessFullyCollectedBooster);
    PlayerController::OnSuccessFullyCollectedHairWithMagnetBooster +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnSuccessFullyCollectedHairWithMagnetBooster);
    PlayerController::OnSuccessFullyCollectedHairWithx2Booster +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnSuccessFullyCollectedHairWithx2Booster);
    PlayerController::OnSuccessFullyCollectedKeys +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnSuccessFullyCollectedKeys);
    PlayerController::OnSuccessFullyCollectedMegaHair +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnSuccessFullyCollectedMegaHair);
    PlayerController::OnSuccessFullyCollectedNormalHair +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnSuccessFullyCollectedNormalHair);
    PlayerController::OnSuccessFullyCollectedPlayerTouchedSwing +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnSuccessFullyCollectedPlayerTouchedSwing);
    PlayerController::OnSuccessFullyLostHair +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnSuccessFullyLostHair);
    PlayerController::OnPlayerMadeNewHighScore +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnPlayerMadeNewHighScore);
    PlayerController::OnPlayerLostHair += ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnPlayerLostHair);
    LeaderboardPanelController::OnLeaderboardFullScreenOpened +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnLeaderboardFullScreenOpened);
    LeaderboardPanelController::OnLeaderboardNameChanged +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnLeaderboardNameChanged);
    LeaderboardPanelController::OnPlayerAddedHairScore +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnPlayerAddedHairScore);
    PrefManager::OnPlayerEarnedDiamond +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnPlayerEarnedDiamond);
    PrefManager::OnPlayerSpendDiamond +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnPlayerSpendDiamond);
    BoosterSystem::BoosterManager::OnBoosterUpgraded +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnBoosterUpgraded);
    DynamicRewardedView::OnDynamicRewardedSuccesfullyMultipliedBy5 +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnDynamicRewardedSuccesfullyMultipliedBy5);
    // These three events belong to a UI manager object and not to a class, so they can only be
    // subscribed while an instance exists. The flag above is already set, so a later call does not
    // come back for them: the UI manager has to exist before the first call.
    if (UIManager* ui = UIManager::Instance()) {
        ui->OnStartLongerActivated +=
            ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnStartLongerActivated);
        ui->OnPlayerChangedItem += ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnPlayerChangedItem);
        ui->OnShopItemUnlocked += ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnShopItemUnlocked);
    }
    FeverController::OnFeverActivated += ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnFeverActivated);
    AdvertisementManager::OnAnyRewardedCompleted +=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnAnyRewardedCompleted);
    // No event announces the login, so it is counted directly here.
    OnLoginToTressvale();
    // Comes after the login progress so that the mark is worked out with that progress already
    // sent.
    if (DailyMissionsPanel != nullptr) DailyMissionsPanel->CheckExclamationMark();
}

// Takes the handlers off the static events, which would otherwise keep calling into a destroyed
// component. Each removal names the same object and method as its subscription in Initialize, so a
// static event added there needs its counterpart here. Without a completed Initialize there is
// nothing to remove.
void DailyMissionsTrackerManager::OnDestroy() {
    // The static events outlive the scene (a second game in the same process): leave them.
    if (!isInitialized) return;
    using StudioZorvik::PlayerController;
    GameManager::OnGameResultDetermined -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnGameResultDetermined);
    PlayerController::OnSuccessFullyCollectedBooster -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnSuccessFullyCollectedBooster);
    PlayerController::OnSuccessFullyCollectedHairWithMagnetBooster -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnSuccessFullyCollectedHairWithMagnetBooster);
    PlayerController::OnSuccessFullyCollectedHairWithx2Booster -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnSuccessFullyCollectedHairWithx2Booster);
    PlayerController::OnSuccessFullyCollectedKeys -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnSuccessFullyCollectedKeys);
    PlayerController::OnSuccessFullyCollectedMegaHair -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnSuccessFullyCollectedMegaHair);
    PlayerController::OnSuccessFullyCollectedNormalHair -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnSuccessFullyCollectedNormalHair);
    PlayerController::OnSuccessFullyCollectedPlayerTouchedSwing -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnSuccessFullyCollectedPlayerTouchedSwing);
    PlayerController::OnSuccessFullyLostHair -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnSuccessFullyLostHair);
    PlayerController::OnPlayerMadeNewHighScore -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnPlayerMadeNewHighScore);
    PlayerController::OnPlayerLostHair -= ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnPlayerLostHair);
    LeaderboardPanelController::OnLeaderboardFullScreenOpened -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnLeaderboardFullScreenOpened);
    LeaderboardPanelController::OnLeaderboardNameChanged -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnLeaderboardNameChanged);
    LeaderboardPanelController::OnPlayerAddedHairScore -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnPlayerAddedHairScore);
    PrefManager::OnPlayerEarnedDiamond -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnPlayerEarnedDiamond);
    PrefManager::OnPlayerSpendDiamond -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnPlayerSpendDiamond);
    BoosterSystem::BoosterManager::OnBoosterUpgraded -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnBoosterUpgraded);
    DynamicRewardedView::OnDynamicRewardedSuccesfullyMultipliedBy5 -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnDynamicRewardedSuccesfullyMultipliedBy5);
    FeverController::OnFeverActivated -= ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnFeverActivated);
    AdvertisementManager::OnAnyRewardedCompleted -=
        ZORVIK_METHOD(this, &DailyMissionsTrackerManager::OnAnyRewardedCompleted);
}

// Adds the login progress on each call without comparing dates, so the caller decides when it
// counts.
void DailyMissionsTrackerManager::DayChanged() {
    OnLoginToTressvale();
}

// The one way from the handlers to the screen. With no screen set the amount is dropped, not kept
// for later, so the pointer must be in place before the events that should count.
void DailyMissionsTrackerManager::Add(DailyMissionType type, int amount) {
    if (DailyMissionsPanel != nullptr) DailyMissionsPanel->ProgressMadedOn(type, amount);
}

void DailyMissionsTrackerManager::OnGameResultDetermined(bool win) {
    // Only a win counts as a completed level, while the hair style mission below asks for a level
    // played and so also counts a loss.
    if (win) Add(T::Complete_x_levels, 1);
    CountHairStyleLevel();
}

void DailyMissionsTrackerManager::CountHairStyleLevel() {
    // "Play a level with the n-th hair style": a level played with the worn style's number (the hair
    // styles in their fixed order, the first being 1) completes the mission of that number.
    if (DailyMissionsPanel == nullptr) return;
    auto style = EnumNames::Parse<HotHairStyleType>(ShopPrefManager::GetActiveItem(ShopType::HairStyle));
    // An active item whose name is not one of the hair style enumerators, such as an empty one,
    // has no number and counts for nothing.
    if (!style) return;
    // The enumerators count from 0 and the missions from 1, so the style with value 2 belongs to
    // mission number 3. Reordering the enum would change which mission a style completes.
    const int number = static_cast<int>(*style) + 1;
    // Progress is stored per type, not per style, so without this check a level in style 3 would
    // fill a row that asks for style 5.
    if (!DailyMissionsPanel->ShowsMission(T::Play_a_level_with_the_xnd_hair_style, number)) return;
    const int progress =
        DailyMissionsPrefManager::GetMissionProgress(T::Play_a_level_with_the_xnd_hair_style);
    // The style number is also the progress the mission needs, so one level adds all that is
    // missing: for style 4 with 0 stored it adds 4, and with 4 already stored it adds nothing.
    if (progress < number) Add(T::Play_a_level_with_the_xnd_hair_style, number - progress);
}
void DailyMissionsTrackerManager::OnSuccessFullyCollectedBooster(int n) {
    Add(T::Collect_x_Boosters, n);
}
void DailyMissionsTrackerManager::OnSuccessFullyCollectedHairWithMagnetBooster(int n) {
    Add(T::Collect_x_hairs_with_Magnet_Booster, n);
}
void DailyMissionsTrackerManager::OnSuccessFullyCollectedHairWithx2Booster(int n) {
    Add(T::Collect_x_hairs_with_x2_Booster, n);
}
void DailyMissionsTrackerManager::OnSuccessFullyCollectedKeys(int n) {
    Add(T::Collect_x_keys_in_levels, n);
}
// A mega hair is also a hair, so an event with n = 2 adds 2 to the mega hair mission and 2 to the
// general one, which the normal hair handler feeds as well.
void DailyMissionsTrackerManager::OnSuccessFullyCollectedMegaHair(int n) {
    Add(T::Collect_x_Mega_Hairs, n);
    Add(T::Collect_x_Hairs, n);
}
void DailyMissionsTrackerManager::OnSuccessFullyCollectedNormalHair(int n) {
    Add(T::Collect_x_Hairs, n);
}
void DailyMissionsTrackerManager::OnSuccessFullyCollectedPlayerTouchedSwing(int n) {
    Add(T::Jump_on_a_swing, n);
}
// The argument is the amount of hair lost, and only exactly zero counts as one uncut level. The
// amounts themselves are added up by OnPlayerLostHair for a different mission.
void DailyMissionsTrackerManager::OnSuccessFullyLostHair(int lost) {
    if (lost == 0) Add(T::Finish_x_level_without_letting_your_hair_cut, 1);
}
void DailyMissionsTrackerManager::OnPlayerMadeNewHighScore() {
    Add(T::Beat_your_highscore, 1);
}
// The first argument, the hair before the loss, is not needed: the mission sums the lost part
// alone.
void DailyMissionsTrackerManager::OnPlayerLostHair(int, int lost) {
    Add(T::Lose_xm_hairs, lost);
}
void DailyMissionsTrackerManager::OnLeaderboardFullScreenOpened() {
    Add(T::Check_your_leaderboard_position, 1);
}
void DailyMissionsTrackerManager::OnLeaderboardNameChanged() {
    Add(T::Change_your_name_on_leaderboard, 1);
}
void DailyMissionsTrackerManager::OnPlayerAddedHairScore(int score) {
    Add(T::Get_x_hair_score, score);
}
// Counts diamonds, not occasions: earning 250 at once adds 250. Spending works the same way under
// its own type, so neither lowers the other.
void DailyMissionsTrackerManager::OnPlayerEarnedDiamond(int amount) {
    Add(T::Earn_x_diamond, amount);
}
void DailyMissionsTrackerManager::OnPlayerSpendDiamond(int amount) {
    Add(T::Spend_x_Diamond, amount);
}
// Only the magnet and x2 boosters have an upgrade mission; an upgrade of another type adds
// nothing. Each upgrade counts 1, whatever level it reaches.
void DailyMissionsTrackerManager::OnBoosterUpgraded(BoosterSystem::BoosterType type) {
    if (type == BoosterSystem::BoosterType::Magnet)
        Add(T::Upgrade_your_Magnet_Booster_x, 1);
    else if (type == BoosterSystem::BoosterType::x2)
        Add(T::Upgrade_your_x2_Booster_x_time, 1);
}
// Adds 1 for each multiplied reward, not the diamonds it paid.
void DailyMissionsTrackerManager::OnDynamicRewardedSuccesfullyMultipliedBy5() {
    Add(T::Multiply_your_diamond_by_5_at_level_end_x_times, 1);
}
void DailyMissionsTrackerManager::OnStartLongerActivated() {
    Add(T::Activate_Start_Longer_once, 1);
}
void DailyMissionsTrackerManager::OnFeverActivated() {
    Add(T::Activate_Fever_Mode_once, 1);
}
void DailyMissionsTrackerManager::OnAnyRewardedCompleted() {
    Add(T::Watch_an_AD, 1);
}

// Counts a change of the worn item by its shop kind. Unlocking has its own event and its own
// mission types, handled in OnShopItemUnlocked.
void DailyMissionsTrackerManager::OnPlayerChangedItem(ShopType type) {
    switch (type) {
    case ShopType::Hair:
        Add(T::Change_your_hair_color, 1);
        break;
    case ShopType::Player:
        Add(T::Change_your_character, 1);
        break;
    case ShopType::Accessory:
        Add(T::Equip_another_accessory, 1);
        break;
    case ShopType::HairStyle:
        Add(T::Change_your_hair_style, 1);
        break;
    // Shop kinds without a change mission are ignored, so a new kind needs a case here to count.
    default:
        break;
    }
}

// Each unlocked item adds 1 to the mission of its kind. The kinds mirror those in
// OnPlayerChangedItem, so a kind that gets missions of both sorts needs a case in both switches.
void DailyMissionsTrackerManager::OnShopItemUnlocked(ShopType type) {
    switch (type) {
    case ShopType::Hair:
        Add(T::Unlock_x_new_Hair_Color, 1);
        break;
    case ShopType::Player:
        Add(T::Unlock_x_new_Character, 1);
        break;
    case ShopType::Accessory:
        Add(T::Unlock_x_new_Accessory, 1);
        break;
    case ShopType::HairStyle:
        Add(T::Unlock_x_new_Hair_Style, 1);
        break;
    default:
        break;
    }
}

// Called directly by Initialize and DayChanged instead of through a subscription, so OnDestroy has
// nothing to remove for it.
void DailyMissionsTrackerManager::OnLoginToTressvale() {
    Add(T::Login_to_Tressvale, 1);
}

} // namespace StudioZorvik::DailyMissions
