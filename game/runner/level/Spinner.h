#pragma once
// Spinner: a prop that turns about the vertical axis, `Speed` turns per second, from a random start.

#include "engine/core/Component.h"

namespace StudioZorvik {

class Spinner : public engine::Component {
public:
    float Speed = 0.5f;
    float m_angle = 0;

    void OnEnable() override;
    void Update() override;
};

} // namespace StudioZorvik
