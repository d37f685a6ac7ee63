#pragma once
// A road piece: its back and forward top points (where the runner's feet touch the road at either
// end) and which look it shows: plain, inside a reverse area, or the door of a reverse area. The looks
// are the materials of its entry in the road material table (`_materialName` names the entry's default
// material); with no table the piece keeps the look it has.

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace engine {
class Material;
} // namespace engine

namespace StudioZorvik {

enum class RoadArea { Default = 0, Reverse = 1 };

/// One entry of the road material table: the plain and reverse-area looks, each with its cheap form.
struct RoadMatData {
    std::shared_ptr<engine::Material> DefaultMaterial, UnlitMaterial, ReverseMaterial, ReverseUnlitMaterial;
};

class RoadDefiner : public engine::Component {
public:
    engine::Transform* BackTopPoint = nullptr;
    engine::Transform* ForwardTopPoint = nullptr;
    /// Share of the track's width the piece covers; above 0.5 it takes every lane (level editor).
    float HorizontalRatio = 1.0f;
    std::string _materialName;
    engine::Ref<engine::MeshRenderer> _modelRenderer;
    std::vector<RoadMatData> _roadMaterialData;

    void SetDefaultArea();
    void SetReserveArea();
    void SetReverseAreaDoor();
    RoadArea Area() const { return area_; }
    bool IsReverseAreaDoor() const { return door_; }

    /// The lower of the two top points' heights (the object's own height without them).
    float LowestTopY() const;

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override { SetDefaultArea(); }
    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(BackTopPoint);
        map.Remap(ForwardTopPoint);
        map.Remap(_modelRenderer);
    }

private:
    void PutOn(const std::shared_ptr<engine::Material>& material);

    RoadArea area_ = RoadArea::Default;
    bool door_ = false;
    std::size_t qualityHandler_ = 0;
    std::shared_ptr<engine::Material> ownMaterial_;
};

} // namespace StudioZorvik
