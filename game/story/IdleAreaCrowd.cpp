#include "game/story/IdleAreaCrowd.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace StudioZorvik::IdleStory {

engine::Vector3 IdleAreaRoute::GetWayPointPos(int i) const {
    if (_wayPoints.empty()) return GetTransform()->Position();
    if (i < 0) i = 0;
    if (i >= GetWayPointsCount()) i = GetWayPointsCount() - 1;
    return GetTransform()->TransformPoint(_wayPoints[static_cast<std::size_t>(i)]);
}

void IdleAreaLowPolyNPC::Initialize(IdleAreaController* controller) {
    _controller = controller;
    if (_route != nullptr && _route->GetWayPointsCount() > 0) {
        GetTransform()->SetPosition(_route->GetWayPointPos(0));
        _index = _route->GetWayPointsCount() > 1 ? 1 : 0;
    }
}

void IdleAreaLowPolyNPC::OnIdleAreaStart() {
    _active = true;
    Deactivate();
}

void IdleAreaLowPolyNPC::Activate() {
    if (_active) return;
    _active = true;
    for (int i = 0; i < GetTransform()->ChildCount(); ++i)
        GetTransform()->GetChild(i)->GetSceneObject()->SetActive(true);
}

void IdleAreaLowPolyNPC::Deactivate() {
    if (!_active) return;
    _active = false;
    for (int i = 0; i < GetTransform()->ChildCount(); ++i)
        GetTransform()->GetChild(i)->GetSceneObject()->SetActive(false);
}

void IdleAreaLowPolyNPC::MoveNextWaypoint() {
    const int count = _route->GetWayPointsCount();
    _index += _forward ? 1 : -1;
    if (_index < 0) _index = 0;
    if (_index >= count) _index = count - 1;
}

void IdleAreaLowPolyNPC::FixedUpdate() {
    if (_controller == nullptr || !_active || _behaviour != 1 || _route == nullptr || _route->GetWayPointsCount() < 2)
        return;
    const float step = engine::Time::FixedDeltaTime();
    if (_idleLeft > 0) {
        _idleLeft -= step;
        return;
    }
    engine::Vector3 target = _route->GetWayPointPos(_index);
    target.y = GetTransform()->Position().y;
    const engine::Vector3 at = GetTransform()->Position();
    const engine::Vector3 to = target - at;
    const float distance = to.Magnitude();
    if (distance > 0.001f) {
        const float move = _speed * step;
        GetTransform()->SetPosition(distance <= move ? target : at + to * (move / distance));
        if (distance > 1e-3f) GetTransform()->LookAt(target);
        return;
    }
    const int last = _route->GetWayPointsCount() - 1;
    if (_index == 0 || _index == last) {
        // An end of the route: turn round and rest.
        _forward = !_forward;
        _idleLeft = _idleDuration;
    } else if (engine::Random::Range(0.0f, 1.0f) < _goIdlePercentage / 100.0f) {
        _idleLeft = _idleDuration;
    }
    MoveNextWaypoint();
}

} // namespace StudioZorvik::IdleStory
