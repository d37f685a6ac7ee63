/*
 * Turns an ordered list of waypoints into a distance table and, from it or from the waypoints
 * directly, into the list of curve points. Awake collects the waypoints and calls CreateData,
 * which measures the legs, sets the route length and then runs the builder for the route type.
 * Position queries read the cached table, so a waypoint that moves has no effect on them until the
 * table is rebuilt.
 */
#include "game/runner/level/WaypointCircuit.h"

#include "game/framework/ZorvikLogger.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace StudioZorvik {

using engine::Vector3;

namespace {

// An unset or destroyed waypoint reads as the world origin, so the builders still get a position
// for each index.
Vector3 PositionOf(const engine::Ref<engine::Transform>& t) {
    return t ? t->Position() : Vector3::Zero();
}

} // namespace

void WaypointCircuit::Awake() {
    // A template names no waypoints: with auto-assign its children are the waypoints, in order.
    if (_isAutoAssign && _waypointList._items.empty()) {
        engine::Transform* t = GetTransform();
        for (int i = 0; i < t->ChildCount(); ++i)
            _waypointList._items.emplace_back(t->GetChild(i));
    }
    if (WaypointData().size() > 1) CachePositionsAndDistances();
    _numPoints = static_cast<int>(WaypointData().size());
    CreateData();
}

void WaypointCircuit::CreateData() {
    const int n = static_cast<int>(WaypointData().size());
    _numPoints = n;
    _curvePoints.clear();
    // With fewer than two waypoints there is no leg to follow, and the curve stays empty.
    if (n < 2) return;
    CachePositionsAndDistances();
    // This must come before the builders, since sampling divides and wraps by _length. For a
    // square of side 10 it is 40 when closed and 30 when open.
    _length = _circuit ? _distances[static_cast<size_t>(n)] : _distances[static_cast<size_t>(n - 1)];
    switch (_routeType) {
    case RouteType::External:
        _curvePoints = GetPointExternal();
        break;
    case RouteType::Internal:
        _curvePoints = GetPointInternal();
        break;
    case RouteType::Plain:
        _curvePoints = GetPointPlain();
        break;
    }
}

void WaypointCircuit::CachePositionsAndDistances() {
    const auto& items = WaypointData();
    const size_t n = items.size();
    // One entry more than there are waypoints: the last repeats the first waypoint, at the
    // distance of the full loop. A square of side 10 gives distances 0, 10, 20, 30, 40.
    _points.assign(n + 1, Vector3::Zero());
    _distances.assign(n + 1, 0.0f);
    if (n == 0) return;
    float sum = 0;
    for (size_t i = 0; i <= n; ++i) {
        const auto& a = items[i % n];
        const auto& b = items[(i + 1) % n];
        if (!a || !b) continue;
        _points[i] = a->Position();
        _distances[i] = sum;
        sum += (a->Position() - b->Position()).Magnitude();
    }
}

Vector3 WaypointCircuit::GetRoutePosition(float dist) {
    const int n = _numPoints;
    if (n < 2 || _length <= 0 || _distances.size() < static_cast<size_t>(n + 1))
        return _points.empty() ? Vector3::Zero() : _points[0];
    // Wraps the distance into the route, so 45 on a closed route of length 40 is read as 5.
    dist = engine::Mathf::Repeat(dist, _length);
    int p = 0;
    // Finds the first entry at or beyond dist. On the square, 15 stops at p = 2, so the leg runs
    // from 1 to 2 and _i is 0.5. At distance 0, p stays 0, the leg before it is used and _i
    // becomes 1, which is again the first waypoint.
    while (p < n && _distances[static_cast<size_t>(p)] < dist)
        ++p;
    _p1N = (p - 1 + n) % n;
    _p2N = p;
    _i = engine::Mathf::InverseLerp(_distances[static_cast<size_t>(_p1N)],
                                    _distances[static_cast<size_t>(_p2N)], dist);
    if (_routeType != RouteType::External) {
        _p1 = _points[static_cast<size_t>(_p1N)];
        _p2 = _points[static_cast<size_t>(_p2N)];
        return Vector3::Lerp(_p1, _p2, engine::Mathf::Clamp01(_i));
    }
    _p0N = (p - 2 + n) % n;
    _p3N = (p + 1) % n;
    // Wrapped only after _i is computed: on the closing leg the distance needed is the full loop
    // in entry n, not the 0 in entry 0.
    _p2N = p % n;
    _p0 = _points[static_cast<size_t>(_p0N)];
    _p1 = _points[static_cast<size_t>(_p1N)];
    _p2 = _points[static_cast<size_t>(_p2N)];
    _p3 = _points[static_cast<size_t>(_p3N)];
    return CatMullRom(_p0, _p1, _p2, _p3, _i);
}

RoutePoint WaypointCircuit::GetRoutePoint(float dist) {
    const Vector3 p1 = GetRoutePosition(dist);
    // On a closed route the look-ahead wraps past the end, so the direction stays continuous
    // across the seam.
    const Vector3 p2 = GetRoutePosition(dist + DirectionLookAhead);
    return RoutePoint{p1, (p2 - p1).Normalized()};
}

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve. For corners (0,0),
// (10,0), (10,10), (0,10), t = 0.5 gives (11.25, 5), outside the straight leg.
Vector3 WaypointCircuit::CatMullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

std::vector<Vector3> WaypointCircuit::GetPointExternal() {
    std::vector<Vector3> out;
    if (_length <= 0 || _curveSmoothing <= 0) return out;
    const float step = _length / static_cast<float>(_curveSmoothing);
    // The full length is left out because it would wrap to distance 0. A length of 40 with 50
    // samples gives a step of 0.8.
    for (float d = 0; d < _length; d += step)
        out.push_back(GetRoutePosition(d));
    return out;
}

std::vector<Vector3> WaypointCircuit::GetPointInternal() {
    std::vector<Vector3> out;
    const auto& items = WaypointData();
    const int n = static_cast<int>(items.size());
    int k = _curveSmoothingInternal;
    if (k < 2) {
        ZorvikLogger::WarningLog("WaypointCircuit " + Name() + ": a corner needs at least 2 points",
                                 LogEnvironment::Production);
        // The divisor below is k - 1, so a single point would divide by zero. The field keeps its
        // value.
        k = 2;
    }
    for (int i = _circuit ? 0 : 1; i < n; ++i) {
        const Vector3 c = PositionOf(items[static_cast<size_t>(i)]);
        // On an open route the last waypoint is its own next, so its corner ends exactly on the
        // waypoint.
        const Vector3 next =
            i + 1 < n ? PositionOf(items[static_cast<size_t>(i + 1)])
                      : (_circuit ? PositionOf(items[0]) : PositionOf(items[static_cast<size_t>(n - 1)]));
        const Vector3 prev = i > 0 ? PositionOf(items[static_cast<size_t>(i - 1)])
                                   : PositionOf(items[static_cast<size_t>(n - 1)]);
        // MoveTowards stops at its target, so a distance longer than the leg ends at the
        // neighbour.
        _curveStartPoint = Vector3::MoveTowards(c, next, _entryDistance);
        _curveEndPoint = Vector3::MoveTowards(c, prev, _exitDistance);
        std::vector<Vector3> corner;
        for (int j = 0; j < k; ++j) {
            const float a = static_cast<float>(j) / static_cast<float>(k - 1);
            // Quadratic Bezier with the waypoint as control point. With c (10,0), previous (0,0),
            // next (10,10) and both distances 2, it runs from (10,2) through (9.5,0.5) to (8,0).
            corner.push_back(_curveStartPoint * ((1 - a) * (1 - a)) + c * (2 * a * (1 - a)) +
                             _curveEndPoint * (a * a));
        }
        // The corner was computed from the next waypoint's side back to the previous one, so it is
        // reversed into travel order.
        out.insert(out.end(), corner.rbegin(), corner.rend());
    }
    return out;
}

// Gives one point per waypoint; the closing leg of a closed route adds none.
std::vector<Vector3> WaypointCircuit::GetPointPlain() const {
    std::vector<Vector3> out;
    for (const auto& w : WaypointData())
        out.push_back(PositionOf(w));
    return out;
}

} // namespace StudioZorvik
