/*
 * Keeps a running angle that starts at random and turns the prop about its vertical axis, with the
 * sign flipped when applied.
 */
#include "game/runner/level/Spinner.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace StudioZorvik {

void Spinner::OnEnable() {
    m_angle = engine::Random::Range(0.0f, 360.0f);
}

void Spinner::Update() {
    // A Speed of 0.5 adds 180 degrees per second, whatever the frame rate.
    m_angle += Speed * 360.0f * engine::Time::DeltaTime();
    GetTransform()->SetEulerAngles(engine::Vector3(0, -m_angle, 0));
}

} // namespace StudioZorvik
