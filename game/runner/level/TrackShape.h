#pragma once
// TrackShape: the stand-in look of a track piece until its model exists. Setting the shape gives the
// object a mesh filter with that primitive and a mesh renderer; setting the colour gives the renderer
// one material of that colour, shared by every copy of the template.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Primitive.h"

namespace Felmora {

class TrackShape : public engine::Component {
public:
    engine::PrimitiveType Shape() const { return shape_; }
    engine::Color ShapeColor() const { return color_; }

    void SetShape(engine::PrimitiveType shape);
    void SetShapeColor(engine::Color color);

private:
    engine::PrimitiveType shape_ = engine::PrimitiveType::Cube;
    engine::Color color_ = engine::Color::White();
};

} // namespace Felmora
