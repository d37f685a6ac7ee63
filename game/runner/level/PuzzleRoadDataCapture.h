/*
 * Copies the cracked-tile list between a puzzle road and its level data. GetData reads the road's
 * list directly, while SetData hands the list to SetTriggerList. With no road set, reading yields
 * default data and writing does nothing.
 */
#pragma once
// The cracked flags of a puzzle road's tiles.

#include "game/runner/level/CapturedData.h"
#include "game/runner/level/DataCaptureBase.h"
#include "game/runner/level/PuzzleRoad.h"

#include "engine/core/CloneMap.h"

namespace StudioZorvik {

class PuzzleRoadDataCapture : public DataCaptureBase<PuzzleRoadData> {
public:
    StudioZorvik::PuzzleRoad* PuzzleRoad = nullptr;

    PuzzleRoadData GetData() override {
        return PuzzleRoad ? PuzzleRoadData{PuzzleRoad->IsTriggeringDownList} : PuzzleRoadData{};
    }
    void SetData(const PuzzleRoadData& data) override {
        if (PuzzleRoad) PuzzleRoad->SetTriggerList(data.IsTriggeringDownList);
    }
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(PuzzleRoad); }
};

} // namespace StudioZorvik
