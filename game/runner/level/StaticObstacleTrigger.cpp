/*
 * Forwards the player's touch to the linked obstacle's Kill unless fever is active. The fever
 * state is not polled: it arrives through a UIEvents subscription that lasts while the component
 * is enabled.
 */
#include "game/runner/level/StaticObstacleTrigger.h"

#include "game/core/UIEvents.h"
#include "game/framework/FelUtil.h"
#include "game/runner/level/StaticObstacle.h"

#include "engine/physics/Collider.h"

namespace StudioZorvik {

void StaticObstacleTrigger::OnEnable() {
    if (UIEvents* ui = UIEvents::bus)
        ui->OnFeverBarControlIsFeverActive += ZORVIK_METHOD(this, &StaticObstacleTrigger::OnFeverActive);
}

void StaticObstacleTrigger::OnDisable() {
    if (UIEvents* ui = UIEvents::bus)
        ui->OnFeverBarControlIsFeverActive -= ZORVIK_METHOD(this, &StaticObstacleTrigger::OnFeverActive);
    // After unsubscribing, the event that ends the fever would be missed, and a stale flag would
    // make the barrier ignore touches after the next enable.
    fever_ = false;
}

void StaticObstacleTrigger::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || !other->CompareTag(Felmora::FelUtil::PLAYER) || fever_ ||
        StaticObstacle == nullptr)
        return;
    StaticObstacle->Kill(other);
}

} // namespace StudioZorvik
