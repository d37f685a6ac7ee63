#pragma once
// PuzzleRoad: a row of tiles whose level decides, per tile, whether it is solid or cracked. A cracked
// tile that the runner steps on breaks and falls away after a short delay. Every enable and every new
// tile list puts all tiles back.

#include "engine/core/Component.h"

#include <vector>

namespace StudioZorvik {

class PuzzleRoadPiece;

class PuzzleRoad : public engine::Component {
public:
    /// One flag per tile, in `PuzzleRoadPieces` order: true = cracked.
    std::vector<bool> IsTriggeringDownList;
    std::vector<PuzzleRoadPiece*> PuzzleRoadPieces;
    /// From the step to the floor going.
    float WaitAfterFallDuration = 1.0f;
    /// The end part of that time during which the tile already shows its break.
    float FakeFallBeforeDuration = 0.4f;

    /// Every tile back to its level state; a tile without a flag in the list stays solid.
    void ResetBehaviour();
    void SetTriggerList(std::vector<bool> list);

    void OnEnable() override { ResetBehaviour(); }
};

} // namespace StudioZorvik
