#pragma once
// Endless spin of a diamond icon: a whole turn about its own axis every `time` seconds.

#include "engine/core/Component.h"

namespace StudioZorvik {

class UIDiamond : public engine::Component {
public:
    // Its own: the track's RotationAxis is another type.
    enum class RotationAxis { X = 0, Y = 1, Z = 2 };

    float time = 2.5f;
    RotationAxis axis = RotationAxis::Y;

    void Start() override;
    void OnDestroy() override;
};

} // namespace StudioZorvik
