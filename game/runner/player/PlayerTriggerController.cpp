/*
 * Turns the player's trigger contacts into static events of PlayerController and listens to
 * several of those events itself to apply pickup, finish and fail effects. A contact enters
 * through Route, which compares the other collider's tag and raises the matching event; the
 * handlers here then run beside the other subscribers, such as the visual controller. The run
 * totals are shared, because the visual controller adds the hair counts to them. A won result
 * sends the totals out in one burst but does not clear them, so ResetProgress has to run between
 * runs.
 */
#include "game/runner/player/PlayerTriggerController.h"

#include "game/character/ModelInfo.h"
#include "game/core/BattlePassValues.h"
#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/runner/level/EditorMode.h"
#include "game/runner/player/BoosterManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerVisualController.h"
#include "game/runner/player/RunnerLinks.h"
#include "game/services/AnalyticsManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace StudioZorvik {

using Felmora::FelUtil;

namespace {
// These two tags are defined here, whereas the other tags that Route compares come from FelUtil.
const std::string kReverseArea = "ReverseArea";
const std::string kBattlePassCurrency = "BattlePassCurrency";

/// Raises the event with the collider when someone listens.
void Raise(ZorvikAction<engine::Collider*>& event, engine::Collider* other) {
    if (event) event.Invoke(other);
}
void RaiseTotal(ZorvikAction<int>& event, int value) {
    if (event) event.Invoke(value);
}
} // namespace

void PlayerTriggerController::ResetProgress() {
    totalCollectedNormalHair = totalCollectedMegaHair = totalCollectedBooster = totalCollectedKeys = 0;
    totalCollectedHairWithMagnetBooster = totalCollectedHairWithx2Booster = 0;
    totalCollectedSwing = totalPlayerHairLoss = 0;
}

void PlayerTriggerController::OnEnable() {
    using PC = PlayerController;
    // The events are static, so each subscription needs its counterpart in OnDisable. Lane items
    // and reverse areas are raised by Route but have no handler in this class; their effects
    // belong to other listeners.
    PC::OnPlayerCollectedHair += ZORVIK_METHOD(this, &PlayerTriggerController::OnCollectedHair);
    PC::OnPlayerCollectedChestKey += ZORVIK_METHOD(this, &PlayerTriggerController::OnCollectedChestKey);
    PC::OnPlayerCollectedBooster += ZORVIK_METHOD(this, &PlayerTriggerController::OnCollectedBooster);
    PC::OnPlayerTouchedFinish += ZORVIK_METHOD(this, &PlayerTriggerController::OnTouchedFinish);
    PC::OnPlayerTouchedActivaterButton +=
        ZORVIK_METHOD(this, &PlayerTriggerController::OnTouchedActivaterButton);
    PC::OnPlayerTouchedFailCollider += ZORVIK_METHOD(this, &PlayerTriggerController::OnTouchedFailCollider);
    GameManager::OnGameResultDetermined +=
        ZORVIK_METHOD(this, &PlayerTriggerController::OnGameResultDetermined);
    PC::OnPlayerTouchedSwing += ZORVIK_METHOD(this, &PlayerTriggerController::OnTouchedSwing);
    PC::OnPlayerLostHair += ZORVIK_METHOD(this, &PlayerTriggerController::OnLostHair);
    PC::OnPlayerTouchedBattlePassCurrency +=
        ZORVIK_METHOD(this, &PlayerTriggerController::OnTouchedBattlePassCurrency);
}

void PlayerTriggerController::OnDisable() {
    using PC = PlayerController;
    PC::OnPlayerCollectedHair -= ZORVIK_METHOD(this, &PlayerTriggerController::OnCollectedHair);
    PC::OnPlayerCollectedChestKey -= ZORVIK_METHOD(this, &PlayerTriggerController::OnCollectedChestKey);
    PC::OnPlayerCollectedBooster -= ZORVIK_METHOD(this, &PlayerTriggerController::OnCollectedBooster);
    PC::OnPlayerTouchedFinish -= ZORVIK_METHOD(this, &PlayerTriggerController::OnTouchedFinish);
    PC::OnPlayerTouchedActivaterButton -=
        ZORVIK_METHOD(this, &PlayerTriggerController::OnTouchedActivaterButton);
    PC::OnPlayerTouchedFailCollider -= ZORVIK_METHOD(this, &PlayerTriggerController::OnTouchedFailCollider);
    GameManager::OnGameResultDetermined -=
        ZORVIK_METHOD(this, &PlayerTriggerController::OnGameResultDetermined);
    PC::OnPlayerTouchedSwing -= ZORVIK_METHOD(this, &PlayerTriggerController::OnTouchedSwing);
    PC::OnPlayerLostHair -= ZORVIK_METHOD(this, &PlayerTriggerController::OnLostHair);
    PC::OnPlayerTouchedBattlePassCurrency -=
        ZORVIK_METHOD(this, &PlayerTriggerController::OnTouchedBattlePassCurrency);
}

void PlayerTriggerController::Route(engine::Collider* other) {
    if (DontTrigger || !other) return;
    using PC = PlayerController;
    const std::string& tag = other->Tag();
    // The first matching tag ends the routing, so one contact raises at most one event. An unknown
    // tag runs through the comparisons and raises nothing.
    if (tag == FelUtil::HAIR_ADDER) return Raise(PC::OnPlayerCollectedHair, other);
    if (tag == FelUtil::ITEM_ON_LANE) {
        // With the lane items off the contact ends here: no later rule is tried.
        if (RemoteValues::IsItemOnLaneOn()) Raise(PC::OnPlayerCollectedItemOnLane, other);
        return;
    }
    if (tag == FelUtil::CHEST_KEY) return Raise(PC::OnPlayerCollectedChestKey, other);
    if (tag == FelUtil::FINISH) return Raise(PC::OnPlayerTouchedFinish, other);
    if (tag == FelUtil::FAIL) {
        GameManager* game = GameManager::instance();
        const bool editorActive = EditorMode::IsActive();
        // A fail contact counts while the game status is InGame and the editor mode is off.
        // Otherwise it is not reported as a fail and moves on to the remaining tag tests.
        if (game && game->ActiveStatus() == GameStatus::InGame && !editorActive)
            return Raise(PC::OnPlayerTouchedFailCollider, other);
    }
    if (tag == FelUtil::BOOSTER) return Raise(PC::OnPlayerCollectedBooster, other);
    if (tag == FelUtil::ACTIVATER_BUTTON) return Raise(PC::OnPlayerTouchedActivaterButton, other);
    if (tag == kReverseArea) return Raise(PC::OnPlayerTouchedReverseArea, other);
    if (tag == kBattlePassCurrency) return Raise(PC::OnPlayerTouchedBattlePassCurrency, other);
}

// Collider and object are both switched off so the same pickup is not collected again. The hair
// totals are not raised here: PlayerVisualController counts them, since it knows the pickup's size
// and the active boosters.
void PlayerTriggerController::OnCollectedHair(engine::Collider* other) {
    other->SetEnabled(false);
    other->GetSceneObject()->SetActive(false);
}

void PlayerTriggerController::OnCollectedChestKey(engine::Collider* other) {
    other->SetEnabled(false);
    ++totalCollectedKeys;
    engine::Haptics::Play(engine::HapticPattern::MediumImpact);
    other->GetSceneObject()->SetActive(false);
}

void PlayerTriggerController::OnCollectedBooster(engine::Collider* other) {
    ++totalCollectedBooster;
    engine::Haptics::Play(engine::HapticPattern::Warning);
    engine::SceneObject* pickup = other->GetSceneObject();
    pickup->SetActive(false);
    BoosterSystem::BoosterManager* manager = BoosterSystem::BoosterManager::instance;
    // The pickup has been counted, felt and hidden by now, so a missing manager costs the boost
    // but not the count.
    if (manager == nullptr) return;
    auto* booster = pickup->GetComponent<BoosterSystem::BoosterGO>();
    if (booster == nullptr) {
        // The booster record may sit above the collider's object. The object itself is asked
        // first, then its parents, and the first record found is used.
        auto found = pickup->GetComponentsInParent<BoosterSystem::BoosterGO>(true);
        if (!found.empty()) booster = found.front();
    }
    if (booster) manager->ActivateBooster(booster->BoosterType, playerController);
}

void PlayerTriggerController::OnTouchedFinish(engine::Collider* other) {
    GameManager* game = GameManager::instance();
    if (game) game->GameWinMoney(0);
    // Detaches the player from its parent, so that later moves of that parent no longer carry it
    // along.
    GetTransform()->SetParent(nullptr);
    // The finish is disarmed twice, by its collider and by its tag, before the status changes, so
    // that one finish line is not handled a second time.
    other->SetEnabled(false);
    other->GetSceneObject()->SetTag(FelUtil::UNTAGGED);
    if (game) game->ActiveStatus(GameStatus::Finish);
    if (game && game->IsBonusLevel && playerController) {
        // Six full AddHair calls: they grow the hair and feed the fever bar, but they bypass
        // CollectAddHairInfos. The reported hair totals therefore stay as they are, and an active
        // x2 booster does not double the bonus.
        if (StudioZorvik::PlayerVisualController* visuals = playerController->Visuals())
            for (int i = 0; i < 6; ++i)
                visuals->AddHair();
    }
    if (playerController && playerController->ModelInfo && playerController->ModelInfo->faceBase)
        playerController->ModelInfo->faceBase->SetActive(true);
}

void PlayerTriggerController::OnTouchedActivaterButton(engine::Collider* other) {
    // The button logic is an optional hook; with none installed the contact has no effect here.
    if (RunnerLinks::PressActivaterButton) RunnerLinks::PressActivaterButton(other);
}

void PlayerTriggerController::OnTouchedFailCollider(engine::Collider*) {
    // This is the player's own tag, not the obstacle's. PlayerSecondChanceController puts it back
    // on a revive.
    GetSceneObject()->SetTag(FelUtil::UNTAGGED);
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity(engine::Vector3::Zero());
}

void PlayerTriggerController::OnGameResultDetermined(bool win) {
    // A lost run reports nothing, and the totals are left untouched here, so counting can go on
    // from them after a revive.
    if (!win) return;
    using PC = PlayerController;
    // Zero totals are sent as well, so a listener has to cope with a value of 0.
    RaiseTotal(PC::OnSuccessFullyCollectedNormalHair, totalCollectedNormalHair);
    RaiseTotal(PC::OnSuccessFullyCollectedMegaHair, totalCollectedMegaHair);
    RaiseTotal(PC::OnSuccessFullyCollectedBooster, totalCollectedBooster);
    RaiseTotal(PC::OnSuccessFullyCollectedKeys, totalCollectedKeys);
    RaiseTotal(PC::OnSuccessFullyCollectedHairWithMagnetBooster, totalCollectedHairWithMagnetBooster);
    RaiseTotal(PC::OnSuccessFullyCollectedHairWithx2Booster, totalCollectedHairWithx2Booster);
    RaiseTotal(PC::OnSuccessFullyCollectedPlayerTouchedSwing, totalCollectedSwing);
    RaiseTotal(PC::OnSuccessFullyLostHair, totalPlayerHairLoss);
}

void PlayerTriggerController::OnTouchedSwing(engine::Collider*) {
    ++totalCollectedSwing;
}

// The length before the loss is not needed. Losses add up over the run: losing 4 and then 3 gives
// 7.
void PlayerTriggerController::OnLostHair(int, int lost) {
    totalPlayerHairLoss += lost;
}

void PlayerTriggerController::OnTouchedBattlePassCurrency(engine::Collider* other) {
    PrefManager::SetBattlePassCurrencyCollected(true);
    engine::Haptics::Play(engine::HapticPattern::MediumImpact);
    other->GetSceneObject()->SetActive(false);
    GameManager* game = GameManager::instance();
    // The name is overloaded as getter and setter: the inner call reads the points, the outer one
    // stores them plus one, so 2 becomes 3.
    if (game) game->GameBattlePassPoint(game->GameBattlePassPoint() + 1);
    const std::string theme = BattlePassValues::EventTheme;
    Analytics::AnalyticsManager::Instance()->SendBattlePassEvent(
        PrefManager::GetLevel(), "currency_collected",
        Analytics::AnalyticsParameters{{"event_theme", theme}});
}

} // namespace StudioZorvik
