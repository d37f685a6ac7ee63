// Waypoint routes: measuring, sampling and the movers that drive them.

#include "tests/game/runner/level/TrackFixture.h"

#include "game/runner/level/ObjectControl.h"
#include "game/runner/level/ObjectMove.h"
#include "game/runner/level/WaypointCircuit.h"
#include "game/scene/GameComponents.h"

#include "engine/assets/TemplateLibrary.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace StudioZorvik;
using tracktest::ExpectNear;
using tracktest::Vector3;

// Routes are built from four corner waypoints, 10 apart, and their measured lengths, sampled
// positions and curve points are checked against plain geometry. Two tests then put an ObjectMove
// and an ObjectControl on one object and step frames until the control reports a repeat or an end
// through its callbacks. The last test takes a whole vehicle from its template and watches the
// path it drives. Routes and movers are assembled while inactive, since switching them on is what
// makes them read their settings.
class WaypointTest : public tracktest::TrackTest {
protected:
    /// A square of side 10 in the ground plane.
    WaypointCircuit* MakeSquare(RouteType type, bool circuit) {
        engine::SceneObject* o = engine::SceneObject::Create("Route");
        o->SetActive(false);
        auto* route = o->AddComponent<WaypointCircuit>();
        route->_routeType = type;
        route->_circuit = circuit;
        // The order gives the legs: along +x, along +z, then back along -x. A closed route adds
        // the fourth leg, along -z to the start.
        for (Vector3 p : {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 0, 10), Vector3(0, 0, 10)}) {
            engine::SceneObject* w = engine::SceneObject::Create("W", o->GetTransform());
            w->GetTransform()->SetPosition(p);
            route->_waypointList._items.emplace_back(w->GetTransform());
        }
        // Activation measures the route and makes its points, so type, circuit flag and waypoints
        // must be in place by now.
        o->SetActive(true);
        return route;
    }
};

TEST_F(WaypointTest, ASquareMeasuresItsLoopOrItsOpenLength) {
    // Four legs of 10 when closed. The open route below lacks the closing leg and measures 30.
    EXPECT_FLOAT_EQ(MakeSquare(RouteType::Plain, true)->_length, 40.0f);
    EXPECT_FLOAT_EQ(MakeSquare(RouteType::Plain, false)->_length, 30.0f);
    WaypointCircuit* route = MakeSquare(RouteType::Plain, true);
    EXPECT_EQ(route->_points.size(), 5u) << "the last repeats the first";
    ExpectNear(route->_points[4], Vector3(0, 0, 0));
    // Distances add up from the start, so the entry of the repeated first point is the whole loop.
    EXPECT_FLOAT_EQ(route->_distances[4], 40.0f);
}

TEST_F(WaypointTest, RoutePositionsFollowTheLegsAndWrapAtTheLength) {
    WaypointCircuit* route = MakeSquare(RouteType::Plain, true);
    // Distance 15 is the first leg of 10 and 5 up the second, giving (10, 0, 5). Distances outside
    // the loop wrap: 45 becomes 5, and -5 becomes 35, which is halfway down the closing leg.
    const std::pair<float, Vector3> cases[] = {{0, {0, 0, 0}},  {5, {5, 0, 0}},  {15, {10, 0, 5}},
                                               {35, {0, 0, 5}}, {40, {0, 0, 0}}, {45, {5, 0, 0}},
                                               {-5, {0, 0, 5}}};
    for (auto [distance, expected] : cases) {
        SCOPED_TRACE(distance);
        ExpectNear(route->GetRoutePosition(distance), expected);
    }
    const RoutePoint p = route->GetRoutePoint(5);
    ExpectNear(p._direction, Vector3(1, 0, 0));
}

TEST_F(WaypointTest, TheSplinePassesThroughTheWaypointsAndSamplesEvenly) {
    WaypointCircuit* route = MakeSquare(RouteType::External, true);
    // Distances are still measured along the straight legs, so 10 and 20 fall exactly on the
    // second and third waypoints although the curve between them is longer.
    ExpectNear(route->GetRoutePosition(10), Vector3(10, 0, 0));
    ExpectNear(route->GetRoutePosition(20), Vector3(10, 0, 10));
    const Vector3 mid = route->GetRoutePosition(5);
    EXPECT_NEAR(mid.x, 5.0f, 1e-3f);
    // Halfway along a leg the spline weighs the two near waypoints by 9/16 and the two outer ones
    // by -1/16. Both outer ones have z = 10, so z is -20/16 = -1.25, while x stays at 5.
    EXPECT_LT(mid.z, 0.0f) << "a Catmull-Rom leg bulges outwards";
    EXPECT_NEAR(static_cast<float>(route->CurvePoints().size()), 50.0f, 1.0f)
        << "about one per 1/50 of the length";
    ExpectNear(route->CurvePoints()[0], Vector3(0, 0, 0));
    // Samples lie 40 / 50 = 0.8 apart, so the sample at index 5 is at distance 4.
    ExpectNear(route->CurvePoints()[5], route->GetRoutePosition(4));
}

TEST_F(WaypointTest, InternalCornersRunFromTwoBeforeToTwoAfterEachWaypoint) {
    WaypointCircuit* route = MakeSquare(RouteType::Internal, true);
    const auto& points = route->CurvePoints();
    ASSERT_EQ(points.size(), 40u) << "10 points for each of the 4 corners";
    // The corner at (10, 0, 0): in along the first leg, out along the second.
    ExpectNear(points[10], Vector3(8, 0, 0));
    // Each corner fills ten entries, so the second one holds 10 to 19: it begins 2 before the
    // waypoint and ends 2 after it.
    ExpectNear(points[19], Vector3(10, 0, 2));
    // An open route ends on its last waypoint.
    ExpectNear(MakeSquare(RouteType::Internal, false)->CurvePoints().back(), Vector3(0, 0, 10));
}

TEST_F(WaypointTest, TooFewWaypointsOrNoLengthMakeNoPoints) {
    engine::SceneObject* o = engine::SceneObject::Create("Route");
    o->SetActive(false);
    auto* route = o->AddComponent<WaypointCircuit>();
    route->_waypointList._items.emplace_back(engine::SceneObject::Create("A")->GetTransform());
    o->SetActive(true);
    EXPECT_TRUE(route->CurvePoints().empty());
    // Neither object is moved, so the two waypoints coincide and the route has a length of zero.
    route->_waypointList._items.emplace_back(engine::SceneObject::Create("B")->GetTransform());
    // The route is already active and was measured with one waypoint, so the data has to be made
    // again by hand.
    route->CreateData();
    EXPECT_TRUE(route->CurvePoints().empty()) << "both at one place";
}

TEST_F(WaypointTest, ARepeatingMoverDrivesOnFromTheLastPointToPointOne) {
    WaypointCircuit* route = MakeSquare(RouteType::Plain, true);
    engine::SceneObject* car = engine::SceneObject::Create("Car");
    car->SetActive(false);
    auto* move = car->AddComponent<ObjectMove>();
    // Without an offset the car's transform lies on the route itself, which the heading check at
    // the end relies on.
    move->_offset = Vector3::Zero();
    move->_speedMove = 50;
    move->isCar = true;
    auto* control = car->AddComponent<ObjectControl>();
    control->_waypointCircuit = route;
    car->SetActive(true);
    std::vector<int> visited;
    int repeats = 0;
    control->OnRepeatPath.Add([&] { ++repeats; });
    // Ends at the first repeat. The limit of 200 frames keeps a mover that never gets round from
    // hanging the test.
    for (int frame = 0; frame < 200 && repeats == 0; ++frame) {
        Step();
        if (visited.empty() || visited.back() != control->_pointIndex)
            visited.push_back(control->_pointIndex);
    }
    EXPECT_EQ(repeats, 1);
    // The new target is looked at one frame after the repeat was reported.
    Step();
    EXPECT_EQ(control->_pointIndex, 1) << "point 0 is skipped";
    ExpectNear(control->_currentPoint, Vector3(10, 0, 0));
    // Lets the car get under way on the new leg while it is still short of point 1, where the
    // subtraction below would give no direction.
    Step(3);
    // Driving from (0, 0, 10) towards (10, 0, 0), a car model faces the other way.
    const Vector3 away = (car->GetTransform()->Position() - Vector3(10, 0, 0)).Normalized();
    ExpectNear(car->GetTransform()->Forward(), away, 1e-2f);
}

TEST_F(WaypointTest, AMoverThatDoesNotRepeatStopsAtTheLastPoint) {
    WaypointCircuit* route = MakeSquare(RouteType::Plain, false);
    engine::SceneObject* o = engine::SceneObject::Create("Mover");
    o->SetActive(false);
    auto* move = o->AddComponent<ObjectMove>();
    move->_speedMove = 50;
    auto* control = o->AddComponent<ObjectControl>();
    control->_waypointCircuit = route;
    control->_isRepeat = false;
    o->SetActive(true);
    int ends = 0;
    control->OnEndPath.Add([&] { ++ends; });
    // The open route is 30 long, which takes 0.6 s at speed 50. The frames left over show that the
    // end is reported once and not again while the mover rests.
    Step(100);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(control->_isDrive);
    // The offset keeps its default here, so the mover's own Position is compared and not the
    // transform's.
    ExpectNear(move->Position(), Vector3(0, 0, 10));
}

} // namespace

TEST_F(WaypointTest, TheVehicleTemplateDrivesRoundTheRouteOfItsChildren) {
    // The template names its components by type, so the types must be registered before it is
    // instantiated.
    RegisterGameComponents();
    engine::SceneObject* vehicle = eng_->System<engine::TemplateLibrary>()->Instantiate("Level/Vehicle");
    ASSERT_NE(vehicle, nullptr);
    auto* route = vehicle->GetComponentInChildren<WaypointCircuit>();
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->WaypointData().size(), 4u) << "the route's children are its waypoints";
    EXPECT_EQ(route->CurvePoints().size(), 40u) << "ten points round each of the four corners";
    engine::Transform* car = vehicle->GetTransform()->Find("Car");
    ASSERT_NE(car, nullptr);
    const Vector3 start = car->Position();
    // The largest distance is kept because the car may be close to its start again when the six
    // seconds are over.
    float farthest = 0;
    for (int i = 0; i < Frames(6); ++i) {
        Step();
        const Vector3 p = car->Position();
        farthest = std::max(farthest, (p - start).Magnitude());
        // Checked in every frame, so that a short swing outside the route is caught even if the
        // car comes back.
        ASSERT_LE(std::abs(p.x), 4.6f) << "frame " << i;
        ASSERT_LE(std::abs(p.z), 4.6f) << "frame " << i;
    }
    EXPECT_GT(farthest, 6.0f) << "it went round the corners";
}
