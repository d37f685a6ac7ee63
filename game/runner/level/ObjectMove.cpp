/*
 * Moves and turns a transform towards a target, one frame per Move call. Positions are route
 * positions: _offset is added on writing and taken off on reading, so a route height of 0 puts the
 * transform at 0.5 by default.
 */
#include "game/runner/level/ObjectMove.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace StudioZorvik {

using engine::Quaternion;
using engine::Vector3;

namespace {

Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // A quaternion and its negative are the same rotation; flipping one makes the blend take the
    // shorter way round.
    if (Quaternion::Dot(a, b) < 0) b = Quaternion(-b.x, -b.y, -b.z, -b.w);
    Quaternion q(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
    const float n = std::sqrt(Quaternion::Dot(q, q));
    return n > 0 ? Quaternion(q.x / n, q.y / n, q.z / n, q.w / n) : b;
}

} // namespace

Vector3 ObjectMove::Position() {
    _position = GetTransform()->Position() - _offset;
    return _position;
}

void ObjectMove::Position(Vector3 value) {
    _position = value;
    GetTransform()->SetPosition(value + _offset);
}

Quaternion ObjectMove::Rotation() {
    _rotation = GetTransform()->Rotation();
    return _rotation;
}

void ObjectMove::Rotation(Quaternion value) {
    _rotation = value;
    GetTransform()->SetRotation(value);
}

void ObjectMove::Move(Vector3 target) {
    if (_stop) return;
    const float dt = engine::Time::DeltaTime();
    const Vector3 here = Position();
    if (!(target == here) && canRotate) {
        const Vector3 look = isCar ? here - target : target - here;
        if (look.SqrMagnitude() > 0)
            Rotation(Nlerp(Rotation(), Quaternion::LookRotation(look, Vector3::Up()), _speedRotate * dt));
    }
    // MoveTowards does not pass the target: at speed 10 and a 0.02 s frame the step is at most
    // 0.2.
    Position(Vector3::MoveTowards(here, target, _speedMove * dt));
    // Raised on each call that ends within ArriveDistance, so listeners should supply a new
    // target.
    if (Vector3::Distance(Position(), target) < ArriveDistance) OnEndOfRoad.Invoke();
}

} // namespace StudioZorvik
