/*
 * Chooses the material a road piece shows from its area, the door state and the device quality.
 * Each setter picks a material from the table and applies it through PutOn. Awake subscribes to
 * the low-quality switch when there is a table, and OnDestroy removes that subscription. Disabling
 * the piece returns it to the default look.
 */
#include "game/runner/level/RoadDefiner.h"

#include "game/core/DeviceQualityManager.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace StudioZorvik {

float RoadDefiner::LowestTopY() const {
    if (BackTopPoint == nullptr && ForwardTopPoint == nullptr) return GetTransform()->Position().y;
    // A start value far above the road lets one missing point drop out: heights 2.0 and 1.5 give
    // 1.5, and a lone 2.0 gives 2.0.
    float y = 1e30f;
    if (BackTopPoint) y = std::min(y, BackTopPoint->Position().y);
    if (ForwardTopPoint) y = std::min(y, ForwardTopPoint->Position().y);
    return y;
}

void RoadDefiner::Awake() {
    // The piece's own material is its plain look: the themes recolour that shared material in place.
    if (engine::MeshRenderer* renderer = _modelRenderer.Get()) ownMaterial_ = renderer->SharedMaterial();
    if (_roadMaterialData.empty()) return;
    // A switch to the cheap look during play gives the piece its plain cheap material.
    engine::Ref<RoadDefiner> self = this;
    qualityHandler_ = DeviceQualityManager::OnDeviceQualitySettedLow.Add([self] {
        if (RoadDefiner* road = self.Get()) road->SetDefaultArea();
    });
}

void RoadDefiner::OnDestroy() {
    // Zero means that no handler was added, as happens with an empty table.
    if (qualityHandler_ != 0) DeviceQualityManager::OnDeviceQualitySettedLow.Remove(qualityHandler_);
    qualityHandler_ = 0;
}

// A missing material leaves the present look in place.
void RoadDefiner::PutOn(const std::shared_ptr<engine::Material>& material) {
    if (material == nullptr) return;
    if (engine::MeshRenderer* renderer = _modelRenderer.Get()) renderer->SetSharedMaterial(material);
}

void RoadDefiner::SetDefaultArea() {
    area_ = RoadArea::Default;
    door_ = false;
    const bool low = DeviceQualityManager::IsLowQuality;
    // On a normal device the piece's own material goes before the table's default, which serves
    // when the renderer supplied none.
    for (const RoadMatData& entry : _roadMaterialData)
        if (entry.DefaultMaterial && entry.DefaultMaterial->Name() == _materialName)
            PutOn(low ? entry.UnlitMaterial : ownMaterial_ ? ownMaterial_ : entry.DefaultMaterial);
}

// Leaves door_ as it is; SetDefaultArea is what clears it.
void RoadDefiner::SetReserveArea() {
    area_ = RoadArea::Reverse;
    const bool low = DeviceQualityManager::IsLowQuality;
    for (const RoadMatData& entry : _roadMaterialData)
        if (entry.DefaultMaterial && entry.DefaultMaterial->Name() == _materialName)
            PutOn(low ? entry.ReverseUnlitMaterial : entry.ReverseMaterial);
}

void RoadDefiner::SetReverseAreaDoor() {
    door_ = true;
    if (_roadMaterialData.empty()) return;
    // The door takes the first table entry without comparing _materialName, and area_ stays
    // unchanged.
    const RoadMatData& first = _roadMaterialData.front();
    PutOn(DeviceQualityManager::IsLowQuality ? first.ReverseUnlitMaterial : first.ReverseMaterial);
}

} // namespace StudioZorvik
