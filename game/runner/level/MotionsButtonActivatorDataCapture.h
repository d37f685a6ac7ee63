#pragma once
// The floor button of a placed object's motion objects: applying the block binds every listed object to
// the button of its id.

#include "game/runner/level/CapturedData.h"
#include "game/runner/level/DataCaptureBase.h"
#include "game/runner/level/MotionObjectBase.h"

#include "engine/core/CloneMap.h"

#include <vector>

namespace StudioZorvik {

class MotionsButtonActivatorDataCapture : public DataCaptureBase<ButtonActivatorData> {
public:
    std::vector<MotionObjectBase*> MotionObjects;

    ButtonActivatorData GetData() override {
        if (MotionObjects.empty() || MotionObjects.front() == nullptr) return {};
        return MotionObjects.front()->ButtonActivatorData.value_or(ButtonActivatorData{});
    }
    void SetData(const ButtonActivatorData& data) override {
        for (MotionObjectBase* m : MotionObjects)
            if (m) m->SetButtonData(data);
    }
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(MotionObjects); }
};

} // namespace StudioZorvik
