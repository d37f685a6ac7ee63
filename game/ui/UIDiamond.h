#pragma once
// Endless spin of a diamond icon: a whole turn about its own axis every `time` seconds.

#include "game/framework/EnumNames.h"

#include "engine/core/Component.h"

namespace StudioZorvik {

ZORVIK_ENUM(RotationAxis, int, X = 0, Y = 1, Z = 2);

class UIDiamond : public engine::Component {
public:
    float time = 2.5f;
    RotationAxis axis = RotationAxis::Y;

    void Start() override;
    void OnDestroy() override;
};

} // namespace StudioZorvik
