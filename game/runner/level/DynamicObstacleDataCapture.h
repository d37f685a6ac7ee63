/*
 * Carries an obstacle's z scale to and from its saved data through GetRange and SetRange; with no
 * obstacle linked, reading gives 0 and writing does nothing.
 */
#pragma once
// The range of a dynamic obstacle.

#include "game/runner/level/CapturedData.h"
#include "game/runner/level/DataCaptureBase.h"
#include "game/runner/level/DynamicObstacle.h"

#include "engine/core/CloneMap.h"

namespace StudioZorvik {

class DynamicObstacleDataCapture : public DataCaptureBase<StudioZorvik::DynamicObstacleData> {
public:
    // This member hides the struct of the same name inside the class, so the struct is written
    // with its namespace.
    DynamicObstacle* DynamicObstacleData = nullptr;

    StudioZorvik::DynamicObstacleData GetData() override {
        return StudioZorvik::DynamicObstacleData{DynamicObstacleData ? DynamicObstacleData->GetRange()
                                                                     : 0.0f};
    }
    void SetData(const StudioZorvik::DynamicObstacleData& data) override {
        if (DynamicObstacleData) DynamicObstacleData->SetRange(data.range);
    }
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(DynamicObstacleData); }
};

} // namespace StudioZorvik
