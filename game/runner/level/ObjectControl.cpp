/*
 * Feeds an ObjectMove one route point at a time. Update passes the current point to Move, whose
 * arrival callback comes back into GetNextPoint to choose the next one or end the path. The
 * subscription lives from enable to disable.
 */
#include "game/runner/level/ObjectControl.h"

#include "game/framework/ZorvikLogger.h"
#include "game/runner/level/ObjectMove.h"
#include "game/runner/level/WaypointCircuit.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace StudioZorvik {

void ObjectControl::Awake() {
    _objectMove = GetComponent<ObjectMove>();
    _wait = engine::Random::Range(1.0f, 5.0f);
}

void ObjectControl::Start() {
    if (_waypointCircuit) _points = _waypointCircuit->CurvePoints();
    if (_points.empty()) {
        // Nothing to drive along.
        ZorvikLogger::WarningLog("ObjectControl " + Name() + ": the route has no points",
                                 LogEnvironment::Production);
        // Stops Update from moving towards an unset point. A later StartCar reads the route again
        // and can switch driving back on.
        _isDrive = false;
        return;
    }
    _pointIndex = 0;
    _currentPoint = _points.front();
}

void ObjectControl::OnEnable() {
    // An id of 0 means not subscribed; the check prevents a second subscription, which would
    // advance two points per arrival.
    if (_objectMove && arrival_ == 0) arrival_ = _objectMove->OnEndOfRoad.Add([this] { GetNextPoint(); });
}

void ObjectControl::OnDisable() {
    // The delayed call captures a plain this pointer, so it must not outlive the component's
    // active time.
    startCar_.Kill();
    if (_objectMove && arrival_ != 0) _objectMove->OnEndOfRoad.Remove(arrival_);
    arrival_ = 0;
}

void ObjectControl::Update() {
    if (!_isDrive) return;
    if (_isWait) {
        WaitStart();
        return;
    }
    if (_objectMove) _objectMove->Move(_currentPoint);
}

void ObjectControl::WaitStart() {
    _wait -= engine::Time::DeltaTime();
    if (_wait < 0) _isWait = false;
}

void ObjectControl::GetNextPoint() {
    if (_points.empty()) return;
    // With three points, index 1 still advances to 2, while an arrival at index 2 goes on to
    // EndPath.
    if (_pointIndex < static_cast<int>(_points.size()) - 1) {
        ++_pointIndex;
        _currentPoint = _points[static_cast<size_t>(_pointIndex)];
        return;
    }
    EndPath();
}

void ObjectControl::EndPath() {
    if (_isRepeat) {
        _pointIndex = 0;
        OnRepeatPath.Invoke();
        return;
    }
    _isDrive = false;
    OnEndPath.Invoke();
}

void ObjectControl::StartCar(int id) {
    startCar_.Kill();
    startCar_ = engine::DelayedCall::Run(StartCarDelay, [this, id] {
        if (_waypointCircuit) _points = _waypointCircuit->CurvePoints();
        // An id outside the route leaves position, target and driving state alone, though the
        // point list is already refreshed.
        if (id < 0 || id >= static_cast<int>(_points.size())) return;
        _pointIndex = id;
        _currentPoint = _points[static_cast<size_t>(id)];
        if (_objectMove) _objectMove->Position(_currentPoint);
        _isDrive = true;
    });
}

} // namespace StudioZorvik
