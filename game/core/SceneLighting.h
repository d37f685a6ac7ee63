#pragma once
// SceneLighting: the scene's ambient light and fog, as the scene file gives them; applied when the
// scene is built.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace StudioZorvik {

class SceneLighting : public engine::Component {
public:
    engine::Color ambientLight{0.212f, 0.227f, 0.259f, 1};
    bool fog = false;
    engine::Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;

    void Awake() override;
};

} // namespace StudioZorvik
