#pragma once
// All moving parts of an obstacle, one block per listed ObstacleControl in the template's order. A
// shorter record leaves the extra parts as they are.

#include "game/runner/level/CapturedData.h"
#include "game/runner/level/DataCaptureBase.h"
#include "game/runner/level/ObstacleControl.h"

#include "engine/core/CloneMap.h"

#include <algorithm>
#include <vector>

namespace StudioZorvik {

class ObstacleControlDataCapture : public DataCaptureBase<ObstacleControlsData> {
public:
    std::vector<ObstacleControl*> ObstacleControls;

    ObstacleControlsData GetData() override {
        ObstacleControlsData data;
        for (ObstacleControl* c : ObstacleControls)
            data.ObstacleControlDatas.push_back(c ? c->GetData() : ObstacleControlData{});
        return data;
    }
    void SetData(const ObstacleControlsData& data) override {
        const size_t n = std::min(ObstacleControls.size(), data.ObstacleControlDatas.size());
        for (size_t i = 0; i < n; ++i)
            if (ObstacleControls[i]) ObstacleControls[i]->SetData(data.ObstacleControlDatas[i]);
    }
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(ObstacleControls); }
};

} // namespace StudioZorvik
