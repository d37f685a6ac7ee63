/*
 * Copies the motion settings between a level record and the motion object it points to, reading
 * and writing through the object's virtual accessors.
 */
#pragma once
// Delay, duration, stopped flag and motion id of a motion object, written through its setters in that
// order.

#include "game/runner/level/CapturedData.h"
#include "game/runner/level/DataCaptureBase.h"
#include "game/runner/level/MotionObjectBase.h"

#include "engine/core/CloneMap.h"

namespace StudioZorvik {

class MotionObjectDataCapture : public DataCaptureBase<MotionObjectData> {
public:
    StudioZorvik::MotionObjectBase* MotionObjectBase = nullptr;

    MotionObjectData GetData() override {
        if (MotionObjectBase == nullptr) return {};
        // The values are positional, so their order has to match that of MotionObjectData.
        return {MotionObjectBase->Delay(), MotionObjectBase->Duration(), MotionObjectBase->IsStopped(),
                MotionObjectBase->MotionID()};
    }
    void SetData(const MotionObjectData& data) override {
        if (MotionObjectBase == nullptr) return;
        MotionObjectBase->Delay(data.Delay);
        MotionObjectBase->Duration(data.Duration);
        MotionObjectBase->IsStopped(data.IsStopped);
        MotionObjectBase->MotionID(data.MotionID);
    }
    // Points a cloned capture at the cloned motion object; otherwise it could go on writing to the
    // source's.
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(MotionObjectBase); }
};

} // namespace StudioZorvik
