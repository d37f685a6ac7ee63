#pragma once
// PuzzleRoadTrigger: the step trigger of a cracked puzzle tile.

#include "engine/core/Component.h"

namespace StudioZorvik {

class PuzzleRoadPiece;

class PuzzleRoadTrigger : public engine::Component {
public:
    StudioZorvik::PuzzleRoadPiece* PuzzleRoadPiece = nullptr;

    void OnTriggerEnter(engine::Collider* other) override;
};

} // namespace StudioZorvik
