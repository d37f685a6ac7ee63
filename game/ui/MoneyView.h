#pragma once
// The diamond counter of the main panel. It counts up to the stored balance after every change; the
// value it counts from is the balance after the previous change, not the number on screen.

#include "game/framework/ZorvikAction.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace StudioZorvik {

class MoneyView : public engine::Component {
public:
    engine::Text* _moneyText = nullptr;
    engine::Image* _backgroundImage = nullptr;
    engine::Color _defaultColor = engine::Color::White();
    engine::Color _earnedColor = engine::Color::White();

    void Awake() override;
    void OnDestroy() override;
    void SetMoneyUI(float time, float delay);
    void PanelChanged();
    int CurrentMoney() const { return _currentMoney; }

private:
    int _currentMoney = 0;
    bool subscribed_ = false;
};

} // namespace StudioZorvik
