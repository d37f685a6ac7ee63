/*
 * Applies the level's tile flags to the road's pieces and restores each piece, both on enable and
 * whenever a new list arrives.
 */
#include "game/runner/level/PuzzleRoad.h"

#include "game/framework/ZorvikLogger.h"
#include "game/runner/level/PuzzleRoadPiece.h"

#include "engine/core/SceneObject.h"

namespace StudioZorvik {

void PuzzleRoad::ResetBehaviour() {
    if (IsTriggeringDownList.size() < PuzzleRoadPieces.size())
        ZorvikLogger::WarningLog("PuzzleRoad " + Name() + ": " + std::to_string(IsTriggeringDownList.size()) +
                                     " tile flags for " + std::to_string(PuzzleRoadPieces.size()) +
                                     " tiles; the rest stay solid",
                                 LogEnvironment::Production);
    for (size_t i = 0; i < PuzzleRoadPieces.size(); ++i) {
        PuzzleRoadPiece* piece = PuzzleRoadPieces[i];
        if (piece == nullptr) continue;
        piece->GetSceneObject()->SetActive(true);
        piece->ResetBehaviour();
        // The index test comes first so a short list is never read past its end: with 5 tiles and
        // 3 flags, tiles 3 and 4 get false. The piece is reset once under its old flag and again
        // under the new one.
        piece->IsTriggeringDown = i < IsTriggeringDownList.size() && IsTriggeringDownList[i];
        piece->ResetBehaviour();
    }
}

void PuzzleRoad::SetTriggerList(std::vector<bool> list) {
    IsTriggeringDownList = std::move(list);
    ResetBehaviour();
}

} // namespace StudioZorvik
