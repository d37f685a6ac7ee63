/*
 * Offers a restart during a run as one of three rows: free, for diamonds or for a rewarded ad.
 * Game status and balance changes lead to OpenRestartButton, which picks the row, and SetContent,
 * which shows it and fixes the price. A tap on the free or diamond row goes through
 * RestartWithDiamond, then HideCurrent, then Restart. The rewarded row takes a detour: the ad's
 * outcome comes back through AdResult before anything restarts.
 */
#include "game/ui/RestartButtonController.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/runner/level/LevelManager.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

namespace {

bool InGame() {
    GameManager* gm = GameManager::instance();
    return gm != nullptr && gm->ActiveStatus() == GameStatus::InGame;
}

} // namespace

void RestartButtonController::Awake() {
    restartUIContents = {{RestartType::Free, _freeRoot, nullptr, _freeButton},
                         {RestartType::Diamond, _diamondRoot, _diamondText, _diamondButton},
                         {RestartType::Rewarded, _rewardedRoot, nullptr, _rewardedButton}};
    for (const RestartUIContent& row : restartUIContents)
        restartUIContentsDictionary[row.restartType] = row;
    if (_freeButton != nullptr) _freeButton->OnClick().AddListener([this] { RestartFree_OnClick(); });
    if (_diamondButton != nullptr)
        _diamondButton->OnClick().AddListener([this] { RestartDiamond_OnClick(); });
    if (_rewardedButton != nullptr)
        _rewardedButton->OnClick().AddListener([this] { OnRestartRewardedButtonClicked(); });
    CloseButton += ZORVIK_METHOD(this, &RestartButtonController::CloseRestartButton);
    AdResult += ZORVIK_METHOD(this, &RestartButtonController::AdResultCallback);
    GameManager::OnGameStatusFinish += ZORVIK_METHOD(this, &RestartButtonController::CloseRestartButton);
    GameManager::OnGameStatusInGame += ZORVIK_METHOD(this, &RestartButtonController::OpenRestartButton);
    // The handler holds a Ref and tests it, so a balance change after the controller is gone does
    // nothing.
    engine::Ref<RestartButtonController> self(this);
    _moneyHandler = PrefManager::OnMoneyChanged.Add([self] {
        if (self) self->OnMoneyChanged();
    });
    CloseRestartButton();
}

void RestartButtonController::OnDestroy() {
    CloseButton -= ZORVIK_METHOD(this, &RestartButtonController::CloseRestartButton);
    AdResult -= ZORVIK_METHOD(this, &RestartButtonController::AdResultCallback);
    GameManager::OnGameStatusFinish -= ZORVIK_METHOD(this, &RestartButtonController::CloseRestartButton);
    GameManager::OnGameStatusInGame -= ZORVIK_METHOD(this, &RestartButtonController::OpenRestartButton);
    PrefManager::OnMoneyChanged.Remove(_moneyHandler);
}

void RestartButtonController::OpenRestartButton() {
    if (!RemoteValues::RestartButtonActive()) return;
    // At a cost of 50, a balance of 50 gives the diamond row and 49 the rewarded one; a cost of 0
    // or less is free whatever the balance.
    const int price = RemoteValues::RestartButtonCost();
    if (price <= 0)
        SetContent(RestartType::Free);
    else if (PrefManager::GetMoney() >= price)
        SetContent(RestartType::Diamond);
    else
        SetContent(RestartType::Rewarded);
}

void RestartButtonController::CloseRestartButton() {
    for (const RestartUIContent& row : restartUIContents)
        if (row.root != nullptr) row.root->SetActive(false);
    _hasCurrent = false;
}

// Picks the row anew, as the balance may have crossed the price. The _restarting test matters
// during the purchase itself: with 60 diamonds and a price of 50, the charge leaves 10 and would
// otherwise switch the row to the rewarded one in the middle of the restart.
void RestartButtonController::OnMoneyChanged() {
    if (InGame() && _hasCurrent && !_restarting) OpenRestartButton();
}

void RestartButtonController::SetContent(RestartType type) {
    for (const RestartUIContent& row : restartUIContents)
        if (row.restartType != type && row.root != nullptr) row.root->SetActive(false);
    auto it = restartUIContentsDictionary.find(type);
    if (it == restartUIContentsDictionary.end()) return;
    _current = type;
    _hasCurrent = true;
    // Stored as shown, so a later change of the remote cost does not alter what this button
    // charges until the row is set again.
    _shownPrice = type == RestartType::Diamond ? std::max(0, RemoteValues::RestartButtonCost()) : 0;
    if (it->second.root != nullptr) it->second.root->SetActive(true);
    if (it->second.diamondText != nullptr) it->second.diamondText->SetText(std::to_string(_shownPrice));
}

void RestartButtonController::HideCurrent() {
    auto it = restartUIContentsDictionary.find(_current);
    if (it != restartUIContentsDictionary.end() && it->second.root != nullptr)
        it->second.root->SetActive(false);
    // Clearing the flag also makes the free and diamond handlers ignore further taps until a row
    // is shown again.
    _hasCurrent = false;
}

// Prefers the level manager and falls back to the game manager; with neither, only CloseButton is
// raised. Its handlers, CloseRestartButton among them, run after the restart call has returned.
void RestartButtonController::Restart() {
    _restarting = true;
    if (Felmora::LevelManager* builder = Felmora::LevelManager::Instance)
        builder->Restart();
    else if (GameManager* gm = GameManager::instance())
        gm->RestartLevel();
    _restarting = false;
    if (CloseButton.Count() > 0) CloseButton.Invoke();
}

// With 80 diamonds and a price of 50 it logs -50 and a balance of 30, then charges and returns
// true; with 40 it shows the message and returns false with nothing logged or charged.
bool RestartButtonController::RestartWithDiamond(const char* buttonName) {
    // The restart costs what its button shows, charged once and never past the balance.
    const int price = _shownPrice;
    const int balance = PrefManager::GetMoney();
    if (price > balance) {
        if (UIManager* ui = UIManager::Instance()) {
            ZorvikButton* button = _diamondButton;
            ui->ShowMessage(Felmora::FelUtil::YOU_NEED_MORE_DIAMOND(),
                            button != nullptr
                                ? dynamic_cast<const engine::RectTransform*>(button->GetTransform())
                                : nullptr);
        }
        return false;
    }
    AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), buttonName);
    AnalyticsManager::Instance()->SendTransaction(PrefManager::GetLevel(), "diamond", -price, balance - price,
                                                  "restart_button");
    _restarting = true;
    PrefManager::ChangeMoney(-price, 1.0f, 0.0f);
    _restarting = false;
    return true;
}

void RestartButtonController::RestartFree_OnClick() {
    if (!_hasCurrent || _current != RestartType::Free) return;
    // A price of 0 passes the balance check, so the free restart shares the tap and transaction
    // logging of the paid one.
    _shownPrice = 0;
    if (!RestartWithDiamond("restart_free_button")) return;
    HideCurrent();
    Restart();
    if (RemoteValues::RestartButtonShowInter())
        if (AdvertisementManager* ads = AdvertisementManager::Instance()) {
            if (RemoteValues::TembrixIntShowLogicActive())
                ads->ShowInter2(Analytics::ADType::RestartButton);
            else
                ads->ShowInterstitial("level_failed");
        }
}

void RestartButtonController::RestartDiamond_OnClick() {
    if (!_hasCurrent || _current != RestartType::Diamond) return;
    if (!RestartWithDiamond("restart_diamond_button")) return;
    HideCurrent();
    Restart();
    // Reached only after a paid restart, since a refused payment returns above; a second remote
    // value picks which of the two ad calls is made.
    if (RemoteValues::RestartButtonShowInter())
        if (AdvertisementManager* ads = AdvertisementManager::Instance()) {
            if (RemoteValues::TembrixIntShowLogicActive())
                ads->ShowInter2(Analytics::ADType::RestartButton);
            else
                ads->ShowInterstitial("level_failed");
        }
}

void RestartButtonController::OnRestartRewardedButtonClicked() {
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr || _rewardedButton == nullptr) return;
    ZorvikButton* button = _rewardedButton;
    // The outcomes go through AdResult instead of a captured controller, so one destroyed while
    // the ad runs is not called: OnDestroy has taken its handler off.
    ads->ShowRewarded(
        button->EventName, button->GetTransform(),
        [] {
            if (AdResult.Count() > 0) AdResult.Invoke(true);
        },
        [] {
            if (AdResult.Count() > 0) AdResult.Invoke(false);
        },
        [] {
            if (AdResult.Count() > 0) AdResult.Invoke(false);
        },
        [button](bool available) {
            // Blocks a second tap while the ad runs; AdResultCallback unlocks the button again.
            if (available) button->SetInteractable(false);
        });
}

void RestartButtonController::AdResultCallback(bool success) {
    // Done before the success check, so a failed ad leaves the row visible and usable.
    if (_rewardedButton != nullptr) _rewardedButton->SetInteractable(true);
    if (!success) return;
    AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), "rw_restart_button");
    HideCurrent();
    Restart();
}

} // namespace StudioZorvik
