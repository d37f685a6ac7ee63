#pragma once
// PlayerTriggerController: turns every trigger contact of the player into at most one of the hub's
// contact events, chosen by the other collider's tag, handles the run-side effect of several of them
// and keeps the eight run totals that are reported to the daily missions when a run is won.

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace StudioZorvik {

class PlayerController;

class PlayerTriggerController : public engine::Component {
public:
    PlayerController* playerController = nullptr;
    /// While set, every contact is ignored.
    bool DontTrigger = false;
    int totalCollectedNormalHair = 0;
    int totalCollectedMegaHair = 0;
    int totalCollectedBooster = 0;
    int totalCollectedKeys = 0;
    int totalCollectedHairWithMagnetBooster = 0;
    int totalCollectedHairWithx2Booster = 0;
    int totalCollectedSwing = 0;
    int totalPlayerHairLoss = 0;

    void AwakeM(PlayerController* hub) { playerController = hub; }
    /// Zeroes the eight totals.
    void ResetProgress();
    /// Routes one contact by the other collider's tag.
    void Route(engine::Collider* other);

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* other) override { Route(other); }

private:
    void OnCollectedHair(engine::Collider* other);
    void OnCollectedChestKey(engine::Collider* other);
    void OnCollectedBooster(engine::Collider* other);
    void OnTouchedFinish(engine::Collider* other);
    void OnTouchedActivaterButton(engine::Collider* other);
    void OnTouchedFailCollider(engine::Collider* other);
    void OnGameResultDetermined(bool win);
    void OnTouchedSwing(engine::Collider* other);
    void OnLostHair(int lengthBefore, int lost);
    void OnTouchedBattlePassCurrency(engine::Collider* other);
};

} // namespace StudioZorvik
