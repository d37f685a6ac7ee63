#pragma once
// Captures all capture components of a placed object into one record, and applies a record to an
// instance: transform, hair adder, rotation point, obstacle controls, box collider, fail collider
// child, pattern, content activeness, motion object, puzzle road, button activator, dynamic obstacle,
// stop sign, in that order. Only components on the object itself count, not those of its children.
// A block that the record lacks leaves its component as it is.

#include "game/runner/level/CapturedData.h"
#include "game/runner/level/DataCapturePrefabInfo.h"

namespace StudioZorvik {

class DataCaptureMain {
public:
    DataCaptureMain() = delete;
    static CapturedData GetObjectData(const DataCapturePrefabInfo& info);
    static void SetObjectData(const CapturedData& data, const DataCapturePrefabInfo& info);
};

} // namespace StudioZorvik
