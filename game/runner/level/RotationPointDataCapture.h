/*
 * Copies a rotation point's data between the level data and its LevelRotater. Both directions are
 * passed straight to the rotater's own GetData and SetData. With no rotater set, reading yields
 * default data and writing does nothing.
 */
#pragma once
// The direction of a level rotation point.

#include "game/runner/level/CapturedData.h"
#include "game/runner/level/DataCaptureBase.h"
#include "game/runner/level/LevelRotater.h"

#include "engine/core/CloneMap.h"

namespace StudioZorvik {

class RotationPointDataCapture : public DataCaptureBase<RotationPointData> {
public:
    StudioZorvik::LevelRotater* LevelRotater = nullptr;

    RotationPointData GetData() override {
        return LevelRotater ? LevelRotater->GetData() : RotationPointData{};
    }
    void SetData(const RotationPointData& data) override {
        if (LevelRotater) LevelRotater->SetData(data);
    }
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(LevelRotater); }
};

} // namespace StudioZorvik
