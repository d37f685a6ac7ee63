/*
 * Copies a sign's type into a data record and back, through a reference to the StopSign.
 */
#pragma once
// The type of a warning sign.

#include "game/runner/level/CapturedData.h"
#include "game/runner/level/DataCaptureBase.h"
#include "game/runner/level/StopSign.h"

#include "engine/core/CloneMap.h"

namespace StudioZorvik {

class StopSignDataCapture : public DataCaptureBase<StudioZorvik::StopSignData> {
public:
    // This member hides the record type of the same name inside the class, hence the
    // StudioZorvik:: qualifier below.
    StopSign* StopSignData = nullptr;

    StudioZorvik::StopSignData GetData() override {
        return StudioZorvik::StopSignData{StopSignData ? StopSignData->signType : StopSignType::PuzzleRoad};
    }
    void SetData(const StudioZorvik::StopSignData& data) override {
        // Only the type is stored; the material follows when the sign's delayed call runs after an
        // enable.
        if (StopSignData) StopSignData->signType = data.sType;
    }
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(StopSignData); }
};

} // namespace StudioZorvik
