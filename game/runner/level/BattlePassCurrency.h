#pragma once
// BattlePassCurrency: the season-pass token on the track. A second after it is made it starts bobbing
// a quarter unit up and down from where it stands then, for the rest of its life; Hide takes it off the
// track (when the last pass tier is unlocked).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/Tween.h"

namespace StudioZorvik {

class BattlePassCurrency : public engine::Component {
public:
    static constexpr float StartDelay = 1.0f;
    static constexpr float BobHeight = 0.25f;
    static constexpr float BobTime = 2.0f;

    engine::Vector3 _startPosition;

    void Awake() override;
    void OnDestroy() override;

    void StartAnimation();
    void Hide();

private:
    engine::DelayedCallHandle startCall_;
    engine::Sequence bob_;
};

} // namespace StudioZorvik
