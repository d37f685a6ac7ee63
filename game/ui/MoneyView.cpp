/*
 * Keeps the displayed balance in step with the stored one. SetMoneyUI animates a change, and a
 * panel change cuts the animation short, showing the final number and the default background
 * again.
 */
#include "game/ui/MoneyView.h"

#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/ui/UIManager.h"

#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace StudioZorvik {

void MoneyView::Awake() {
    _currentMoney = PrefManager::GetMoney();
    if (_moneyText != nullptr) _moneyText->SetText(std::to_string(_currentMoney));
    if (_backgroundImage != nullptr) _backgroundImage->SetColor(_defaultColor);
    // Keeps a second Awake from subscribing the handler twice.
    if (!subscribed_) {
        UIManager::OnPanelChanged += ZORVIK_METHOD(this, &MoneyView::PanelChanged);
        subscribed_ = true;
    }
}

void MoneyView::OnDestroy() {
    if (subscribed_) UIManager::OnPanelChanged -= ZORVIK_METHOD(this, &MoneyView::PanelChanged);
    if (_moneyText != nullptr) engine::Tween::KillTarget(_moneyText);
}

void MoneyView::SetMoneyUI(float time, float delay) {
    const int balance = PrefManager::GetMoney();
    // Only a gain changes the background; PanelChanged sets it back.
    if (RemoteValues::DiamondBackgroundChangeActive() && balance > _currentMoney &&
        _backgroundImage != nullptr)
        _backgroundImage->SetColor(_earnedColor);
    if (_moneyText != nullptr) {
        engine::Tween::KillTarget(_moneyText);
        // Counts from the previous balance, so _currentMoney may only be updated afterwards: if 20
        // are spent while it counts from 100 to 150, it restarts from 150 to 130.
        engine::UiTweens::Counter(_moneyText, _currentMoney, balance, time)
            .SetDelay(delay)
            .SetTarget(_moneyText);
    }
    _currentMoney = balance;
}

void MoneyView::PanelChanged() {
    if (_moneyText != nullptr) {
        engine::Tween::KillTarget(_moneyText);
        _moneyText->SetText(std::to_string(_currentMoney));
    }
    if (_backgroundImage != nullptr) _backgroundImage->SetColor(_defaultColor);
}

} // namespace StudioZorvik
