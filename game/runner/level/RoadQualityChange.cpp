/*
 * Gives a road mesh its cheap material when device quality is low. OnEnable finds the renderer
 * once and subscribes to the quality switch, and OnDisable unsubscribes.
 */
#include "game/runner/level/RoadQualityChange.h"

#include "game/core/DeviceQualityManager.h"

#include "engine/render/MeshRenderer.h"

namespace StudioZorvik {

void RoadQualityChange::Initialize() {
    initialized = true;
    mRenderer = GetComponent<engine::MeshRenderer>();
}

void RoadQualityChange::OnDeviceQualitySettedLow() {
    if (engine::MeshRenderer* r = mRenderer.Get(); r && LowRoadMaterial)
        r->SetSharedMaterial(LowRoadMaterial);
}

void RoadQualityChange::OnEnable() {
    if (!initialized) Initialize();
    // A switch made before this enable would not reach the handler added below, so the flag is
    // checked here too.
    if (DeviceQualityManager::IsLowQuality) OnDeviceQualitySettedLow();
    engine::Ref<RoadQualityChange> self = this;
    qualityHandler_ = DeviceQualityManager::OnDeviceQualitySettedLow.Add([self] {
        if (RoadQualityChange* r = self.Get()) r->OnDeviceQualitySettedLow();
    });
}

void RoadQualityChange::OnDisable() {
    if (qualityHandler_ != 0) DeviceQualityManager::OnDeviceQualitySettedLow.Remove(qualityHandler_);
    qualityHandler_ = 0;
}

} // namespace StudioZorvik
