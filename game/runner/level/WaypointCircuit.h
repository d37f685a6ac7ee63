/*
 * Keeps the route settings, the measured distances and the finished points in one component. After
 * changing waypoints or settings, call CreateData; until then CurvePoints returns the former
 * result. The position queries also write their working values into members, so calls on one
 * circuit must not run in parallel.
 */
#pragma once
// WaypointCircuit: a route through waypoint transforms, turned once, at creation, into route points: a
// Catmull-Rom spline sampled at even distances (External), straight legs joined by curved corners
// (Internal), or the waypoints themselves (Plain). Movers (ObjectControl) drive along the points.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Transform;
}

namespace StudioZorvik {

// External swings outside the corners, Internal cuts inside them.
enum class RouteType { External = 0, Internal = 1, Plain = 2 };

struct RoutePoint {
    engine::Vector3 _position;
    /// Unit length.
    engine::Vector3 _direction;
};

class WaypointCircuit : public engine::Component {
public:
    // Distance along the route between the two positions that give a direction.
    static constexpr float DirectionLookAhead = 0.1f;

    struct WaypointList {
        WaypointCircuit* _circuit = nullptr;
        std::vector<engine::Ref<engine::Transform>> _items;
    };

    RouteType _routeType = RouteType::External;
    bool _circuit = true;
    // Measured from a corner towards the next waypoint, while _exitDistance is measured back
    // towards the previous one.
    float _entryDistance = 2;
    float _exitDistance = 2;
    // Samples for the whole External route; zero or less yields no points.
    int _curveSmoothing = 50;
    // Points per Internal corner, taken as 2 when lower.
    int _curveSmoothingInternal = 10;
    bool _isAlwaysDraw = false;
    // Takes the children as waypoints in Awake, but only if the list is empty.
    bool _isAutoAssign = false;
    // Includes the leg from last to first waypoint only when _circuit is set.
    float _length = 0;
    int _numPoints = 0;
    std::vector<engine::Vector3> _points;
    std::vector<float> _distances;
    engine::Vector3 _curveStartPoint, _curveEndPoint;
    int _p0N = 0, _p1N = 0, _p2N = 0, _p3N = 0;
    float _i = 0;
    engine::Vector3 _p0, _p1, _p2, _p3;
    WaypointList _waypointList;
    std::vector<engine::Vector3> _curvePoints;
    engine::Color nodeColor = engine::Color::Red();
    engine::Color lineColor = engine::Color::Blue();

    const std::vector<engine::Ref<engine::Transform>>& WaypointData() const { return _waypointList._items; }
    bool Circuit() const { return _circuit; }
    // Changes the flag alone; the length and points follow at the next CreateData.
    void Circuit(bool value) { _circuit = value; }
    const std::vector<engine::Vector3>& CurvePoints() const { return _curvePoints; }

    engine::Vector3 GetRoutePosition(float distance);
    RoutePoint GetRoutePoint(float distance);
    void CreateData();
    void CachePositionsAndDistances();
    std::vector<engine::Vector3> GetPointExternal();
    std::vector<engine::Vector3> GetPointInternal();
    std::vector<engine::Vector3> GetPointPlain() const;
    static engine::Vector3 CatMullRom(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                      engine::Vector3 p3, float t);

    void Awake() override;
};

} // namespace StudioZorvik
