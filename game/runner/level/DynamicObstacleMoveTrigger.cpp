/*
 * Starts the linked obstacle's charge when the player's collider enters.
 */
#include "game/runner/level/DynamicObstacleMoveTrigger.h"

#include "game/framework/FelUtil.h"
#include "game/runner/level/DynamicObstacle.h"

#include "engine/physics/Collider.h"

namespace StudioZorvik {

void DynamicObstacleMoveTrigger::OnTriggerEnter(engine::Collider* other) {
    if (dynamic == nullptr || other == nullptr || !other->CompareTag(Felmora::FelUtil::PLAYER)) return;
    // The flag has to be cleared first, because StartMovement returns at once while it is set.
    dynamic->IsStopped(false);
    dynamic->StartMovement();
}

} // namespace StudioZorvik
