#pragma once
// On the root of every placeable template: its catalogue id.

#include "engine/core/Component.h"

namespace StudioZorvik {

class DataCapturePrefabInfo : public engine::Component {
public:
    int PrefabId = 0;
    /// Height the level editor adds when it drops the object on a grid point.
    float PlacementYOffset = 0;
};

} // namespace StudioZorvik
