#pragma once
// ObjectControl: the route half of a mover: walks a waypoint circuit's route points one by one through
// its ObjectMove, optionally after a wait, and starts over at the end of the route when it repeats.

#include "game/core/CallbackList.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/DelayedCall.h"

#include <cstddef>
#include <vector>

namespace StudioZorvik {

class ObjectMove;
class WaypointCircuit;

class ObjectControl : public engine::Component {
public:
    static constexpr float StartCarDelay = 0.5f;

    WaypointCircuit* _waypointCircuit = nullptr;
    ObjectMove* _objectMove = nullptr;
    bool _isDrive = true;
    bool _isWait = false;
    bool _isRepeat = true;
    std::vector<engine::Vector3> _points;
    engine::Vector3 _currentPoint;
    int _pointIndex = 0;
    float _wait = 1;
    CallbackList<> OnEndPath;
    CallbackList<> OnRepeatPath;

    /// 0.5 s later: takes the route points again, places the object at point `id` and drives on from there.
    void StartCar(int id);
    void GetNextPoint();
    void EndPath();
    void WaitStart();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::size_t arrival_ = 0;
    engine::DelayedCallHandle startCar_;
};

} // namespace StudioZorvik
