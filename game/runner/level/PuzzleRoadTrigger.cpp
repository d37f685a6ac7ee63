/*
 * Passes a player collider that enters the trigger on to the piece's RoadTriggered; other
 * colliders and an unset piece are ignored.
 */
#include "game/runner/level/PuzzleRoadTrigger.h"

#include "game/framework/FelUtil.h"
#include "game/runner/level/PuzzleRoadPiece.h"

#include "engine/physics/Collider.h"

namespace StudioZorvik {

void PuzzleRoadTrigger::OnTriggerEnter(engine::Collider* other) {
    if (other && PuzzleRoadPiece && other->CompareTag(Felmora::FelUtil::PLAYER))
        PuzzleRoadPiece->RoadTriggered();
}

} // namespace StudioZorvik
