#pragma once
// The area's ambient crowd: simple townspeople that walk their routes back and forth (pausing now and
// then), stand or sit; only the ones near the story character are shown.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace StudioZorvik::IdleStory {

class IdleAreaController;

class IdleAreaRoute : public engine::Component {
public:
    std::vector<engine::Vector3> _wayPoints;
    int GetWayPointsCount() const { return static_cast<int>(_wayPoints.size()); }
    engine::Vector3 GetWayPointPos(int i) const;
};

class IdleAreaLowPolyNPC : public engine::Component {
public:
    enum class Behaviour { Undefined = 0, Walk = 1, Idle = 2, Sit = 3 };
    IdleAreaRoute* _route = nullptr;
    int _behaviour = 1;
    float _speed = 3;
    /// Percent chance of a pause at a waypoint.
    float _goIdlePercentage = 10;
    float _idleDuration = 2;

    void Initialize(IdleAreaController* controller);
    void OnIdleAreaStart();
    void Activate();
    void Deactivate();
    bool IsActive() const { return _active; }
    void FixedUpdate() override;
    int WaypointIndex() const { return _index; }
    bool Forward() const { return _forward; }

private:
    void MoveNextWaypoint();
    IdleAreaController* _controller = nullptr;
    int _index = 1;
    bool _forward = true;
    bool _active = true;
    float _idleLeft = 0;
};

} // namespace StudioZorvik::IdleStory
