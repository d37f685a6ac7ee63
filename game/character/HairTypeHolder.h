#pragma once
// The hair styles, and the marker a hair-style template carries: its style and the scale its preview
// takes. The skin system reads it as it dresses a model; the runner's hair is made from these templates.

#include "game/framework/EnumNames.h"

#include "engine/core/Component.h"

namespace StudioZorvik {

ZORVIK_ENUM(HairStyleType, int, Straigth = 0, Braid = 1, Curly = 2, Rabbit = 3, Wavy = 4, PonyTail = 5);

/// Hair-style templates keep their style and the preview scale.
class HairTypeHolder : public engine::Component {
public:
    HairStyleType hairStyle = HairStyleType::Straigth;
    float scaleMultiplier = 1;
};

} // namespace StudioZorvik
