#pragma once
// ObjectMove: the motion half of a route mover: turns the object towards its target and moves it there
// at a fixed speed, and reports each arrival.

#include "game/core/CallbackList.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace StudioZorvik {

class ObjectMove : public engine::Component {
public:
    static constexpr float ArriveDistance = 0.1f;

    float _speedMove = 10;
    float _speedRotate = 50;
    engine::Vector3 _offset{0, 0.5f, 0};
    float _rayCastDistance = 1;
    bool _stop = false;
    engine::Vector3 _position;
    engine::Quaternion _rotation;
    /// Raised on arrival at the target.
    CallbackList<> OnEndOfRoad;
    /// The model faces backwards: it is turned away from its target.
    bool isCar = false;
    bool canRotate = true;

    engine::Vector3 Position();
    void Position(engine::Vector3 value);
    engine::Quaternion Rotation();
    void Rotation(engine::Quaternion value);

    /// One frame of motion towards the target.
    void Move(engine::Vector3 target);
};

} // namespace StudioZorvik
