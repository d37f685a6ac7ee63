#pragma once
// The colour of a hair pickup: its group, gradient and rainbow names. The colour kind is recorded but
// not applied: the template fixes it.

#include "game/runner/level/CapturedData.h"
#include "game/runner/level/DataCaptureBase.h"
#include "game/runner/player/HairColorSpray.h"

#include "engine/core/CloneMap.h"

namespace StudioZorvik {

class HairAdderDataCapture : public DataCaptureBase<HairAddData> {
public:
    StudioZorvik::HairColorSpray* HairColorSpray = nullptr;

    HairAddData GetData() override { return HairColorSpray ? HairColorSpray->GetData() : HairAddData{}; }
    void SetData(const HairAddData& data) override {
        if (HairColorSpray) HairColorSpray->SetData(data);
    }
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(HairColorSpray); }
};

} // namespace StudioZorvik
