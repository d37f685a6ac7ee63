#pragma once
// RoadQualityChange: gives a road mesh its cheaper material on a low-quality device, at once when the
// device is already low and whenever it is switched to low while the road is placed.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <memory>

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

namespace StudioZorvik {

class RoadQualityChange : public engine::Component {
public:
    bool initialized = false;
    engine::Ref<engine::MeshRenderer> mRenderer;
    std::shared_ptr<engine::Material> LowRoadMaterial;

    void Initialize();
    void OnDeviceQualitySettedLow();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::size_t qualityHandler_ = 0;
};

} // namespace StudioZorvik
