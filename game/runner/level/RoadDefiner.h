#pragma once
// A road piece: its back and forward top points (where the runner's feet touch the road at either
// end) and which look it shows: plain, inside a reverse area, or the door of a reverse area.

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace StudioZorvik {

enum class RoadArea { Default = 0, Reverse = 1 };

class RoadDefiner : public engine::Component {
public:
    engine::Transform* BackTopPoint = nullptr;
    engine::Transform* ForwardTopPoint = nullptr;
    /// Share of the track's width the piece covers; above 0.5 it takes every lane (level editor).
    float HorizontalRatio = 1.0f;

    void SetDefaultArea() {
        area_ = RoadArea::Default;
        door_ = false;
    }
    void SetReserveArea() { area_ = RoadArea::Reverse; }
    void SetReverseAreaDoor() { door_ = true; }
    RoadArea Area() const { return area_; }
    bool IsReverseAreaDoor() const { return door_; }

    /// The lower of the two top points' heights (the object's own height without them).
    float LowestTopY() const;

    void OnDisable() override { SetDefaultArea(); }
    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(BackTopPoint);
        map.Remap(ForwardTopPoint);
    }

private:
    RoadArea area_ = RoadArea::Default;
    bool door_ = false;
};

} // namespace StudioZorvik
