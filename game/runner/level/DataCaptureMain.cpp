/*
 * Copies data between a placed object's capture components and the optional blocks of a record.
 * Both directions go through one small template per block, which finds the component by type and
 * does nothing when it is absent. The two public methods are mirror lists: a new block needs an
 * optional in CapturedData and a line in each of them, or it is captured but not restored, or the
 * reverse.
 */
#include "game/runner/level/DataCaptureMain.h"

#include "game/runner/level/BoxColliderDataCapture.h"
#include "game/runner/level/ContentActivenessDataCapture.h"
#include "game/runner/level/DynamicObstacleDataCapture.h"
#include "game/runner/level/FailColliderChildDataCapture.h"
#include "game/runner/level/HairAdderDataCapture.h"
#include "game/runner/level/MotionObjectDataCapture.h"
#include "game/runner/level/MotionsButtonActivatorDataCapture.h"
#include "game/runner/level/ObstacleControlDataCapture.h"
#include "game/runner/level/PatternDataCapture.h"
#include "game/runner/level/PuzzleRoadDataCapture.h"
#include "game/runner/level/RotationPointDataCapture.h"
#include "game/runner/level/StopSignDataCapture.h"
#include "game/runner/level/TransformDataCapture.h"

#include "engine/core/SceneObject.h"

namespace StudioZorvik {

namespace {

// Block is deduced from the output argument, so a call names only the capture type. Without the
// component the optional stays empty, which is how a record tells "not on this template" from a
// block with default values.
template <class Capture, class Block>
void Capture1(const engine::SceneObject& object, std::optional<Block>& out) {
    if (auto* c = object.GetComponent<Capture>()) out = c->GetData();
}

// Both sides must be present: an empty block changes nothing, and a block whose component the
// object lacks is dropped silently.
template <class Capture, class Block>
void Apply1(const engine::SceneObject& object, const std::optional<Block>& block) {
    if (!block) return;
    if (auto* c = object.GetComponent<Capture>()) c->SetData(*block);
}

} // namespace

// An object with no capture components still gives a valid record that holds just its PrefabID.
CapturedData DataCaptureMain::GetObjectData(const DataCapturePrefabInfo& info) {
    const engine::SceneObject& object = *info.GetSceneObject();
    CapturedData data;
    data.PrefabID = info.PrefabId;
    Capture1<TransformDataCapture>(object, data.TransformData);
    Capture1<HairAdderDataCapture>(object, data.HairAddData);
    Capture1<RotationPointDataCapture>(object, data.RotationPointData);
    Capture1<ObstacleControlDataCapture>(object, data.ObstacleControlsData);
    Capture1<BoxColliderDataCapture>(object, data.BoxColliderData);
    Capture1<FailColliderChildDataCapture>(object, data.FailColliderChildData);
    Capture1<PatternDataCapture>(object, data.ObjectPatternIdentity);
    Capture1<ContentActivenessDataCapture>(object, data.ContentData);
    Capture1<MotionObjectDataCapture>(object, data.MovingRoadData);
    Capture1<PuzzleRoadDataCapture>(object, data.PuzzleRoadData);
    Capture1<MotionsButtonActivatorDataCapture>(object, data.ButtonActivatorData);
    Capture1<DynamicObstacleDataCapture>(object, data.DynamicObstacleData);
    Capture1<StopSignDataCapture>(object, data.StopSignData);
    return data;
}

// The record's PrefabID is not read here; pairing a record with an instance of the right template
// is up to the caller.
void DataCaptureMain::SetObjectData(const CapturedData& data, const DataCapturePrefabInfo& info) {
    const engine::SceneObject& object = *info.GetSceneObject();
    // The transform block goes on before all the others, so keep it first when adding lines.
    Apply1<TransformDataCapture>(object, data.TransformData);
    Apply1<HairAdderDataCapture>(object, data.HairAddData);
    Apply1<RotationPointDataCapture>(object, data.RotationPointData);
    Apply1<ObstacleControlDataCapture>(object, data.ObstacleControlsData);
    Apply1<BoxColliderDataCapture>(object, data.BoxColliderData);
    Apply1<FailColliderChildDataCapture>(object, data.FailColliderChildData);
    Apply1<PatternDataCapture>(object, data.ObjectPatternIdentity);
    Apply1<ContentActivenessDataCapture>(object, data.ContentData);
    Apply1<MotionObjectDataCapture>(object, data.MovingRoadData);
    Apply1<PuzzleRoadDataCapture>(object, data.PuzzleRoadData);
    Apply1<MotionsButtonActivatorDataCapture>(object, data.ButtonActivatorData);
    Apply1<DynamicObstacleDataCapture>(object, data.DynamicObstacleData);
    Apply1<StopSignDataCapture>(object, data.StopSignData);
}

} // namespace StudioZorvik
