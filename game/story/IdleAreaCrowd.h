#pragma once
// The area's ambient crowd: simple townspeople that walk their routes back and forth (pausing now and
// then at a waypoint, turned the way the waypoint says), stand or sit; only the ones near the story
// character are shown. The walkers are made from templates at the first visit, one per route.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"

#include <map>
#include <vector>

namespace engine {
class Animator;
class ComponentRegistry;
class SceneObject;
} // namespace engine

namespace StudioZorvik::IdleStory {

class IdleAreaController;

/// One stop of a route.
struct WayPoint {
    /// Where the stop is, in the route's space (the route object sits at the area's origin).
    engine::Vector3 Position;
    /// Chance (0..1) of a pause here; -1 uses the walker's own chance and pause length.
    float IdlePercantage = -1;
    /// Seconds of a pause here (when IdlePercantage is not -1).
    float IdleDuration = 0;
    /// Heading in degrees to turn to while pausing; -1 keeps the heading.
    float YRotation = -1;
};

/// Which group of the crowd a route's walker joins.
enum class RouteParent { Undefined = 0, Map = 1, School = 2, Library = 3, CoffeeShop = 4, Gym = 5 };

class IdleAreaRoute : public engine::Component {
public:
    std::vector<WayPoint> _wayPoints;
    int _parent = 0; ///< RouteParent

    RouteParent Parent() const { return static_cast<RouteParent>(_parent); }
    int GetWayPointsCount() const { return static_cast<int>(_wayPoints.size()); }
    engine::Vector3 GetWayPointPos(int i) const;
    engine::Vector3 GetRouteStartPos() const { return GetWayPointPos(0); }
    engine::Vector3 GetRouteEndPos() const { return GetWayPointPos(GetWayPointsCount() - 1); }
    float GetWaypointYRotation(int i) const;
    float GetWaypointIdlePercantage(int i) const;
    float GetWaypointIdleDuration(int i) const;

private:
    const WayPoint* At(int i) const;
};

class IdleAreaLowPolyNPC : public engine::Component {
public:
    enum class Behaviour { Undefined = 0, Walk = 1, Idle = 2, Sit = 3 };
    enum class RouteDirection { Undefined = 0, Forward = 1, Backward = 2 };

    /// Plays "Walk", "Idle" and "Sit" (and reads "WalkSpeedMultiplier"); optional on placeholders.
    engine::Animator* _animator = nullptr;
    /// What is shown while the member is near the story character; its animator's object, else this.
    engine::SceneObject* _model = nullptr;
    int _behaviour = 1; ///< Behaviour
    float _speed = 10;
    /// Percent chance of a pause at a waypoint without a chance of its own.
    float _goIdlePercentage = 10;
    float _animationCrossFadeTime = 0.25f;
    float _rotateDuration = 0.5f;
    /// Seconds of a pause at a waypoint without a length of its own.
    float _idleMin = 2;
    float _idleMax = 4;

    Behaviour NPCBehaviour() const { return static_cast<Behaviour>(_behaviour); }
    void SetBehaviour(Behaviour b) { _behaviour = static_cast<int>(b); }

    void Initialize(IdleAreaController* controller);
    void StartRoute(IdleAreaRoute* route, RouteDirection direction);
    void OnIdleAreaStart();
    void Activate();
    void Deactivate();
    void ContinueBehaviour();
    void ContinueRoute();
    void CrossFadeWalk();
    void Idle();
    bool CanGoIdle() const;
    void MoveNextWaypoint();
    void ChangeMoveDirection();
    bool Arrived(engine::Vector3 target) const;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    bool IsActive() const { return _active; }
    bool CanWalk() const { return _canWalk; }
    bool IsIdling() const { return _idleRunAfter.IsAlive(); }
    IdleAreaRoute* CurrentRoute() const { return _currentRoute.Get(); }
    int WaypointIndex() const { return _currentRouteWaypointIndex; }
    bool Forward() const { return _routeDirection == RouteDirection::Forward; }

private:
    engine::SceneObject* AnimatorObject();
    void CrossFade(const char* state);
    void TurnTowards(engine::Vector3 target);

    engine::Ref<IdleAreaRoute> _currentRoute;
    IdleAreaController* _idleAreaController = nullptr;
    bool _initialized = false;
    bool _subscribed = false;
    bool _canWalk = false;
    int _currentRouteWaypointIndex = 0;
    RouteDirection _routeDirection = RouteDirection::Forward;
    bool _active = true;
    engine::DelayedCallHandle _idleRunAfter;
};

/// On the crowd's root: the member templates, the routes and the groups a route's walker joins.
class IdleAreaCrowd : public engine::Component {
public:
    std::vector<engine::SceneObject*> _idleAreaLowPolyNPCPrefabs;
    engine::SceneObject* _idleAreaRoutesParent = nullptr;

    /// Every route under the routes' groups, in scene order.
    std::vector<IdleAreaRoute*> Routes() const;
    /// Gives every route without a walker one, made from a template picked at random, added to the
    /// controller's crowd and started forward; a route gets exactly one walker for the app's life.
    void CreateRouteMembers(IdleAreaController& controller);
    IdleAreaLowPolyNPC* MemberOf(const IdleAreaRoute* route) const;

private:
    std::map<const IdleAreaRoute*, engine::Ref<IdleAreaLowPolyNPC>> _routeNPCDictionary;
};

/// The group object a route's walker is made under.
engine::Transform* GetRouteParent(const IdleAreaController& controller, const IdleAreaRoute& route);

void RegisterCrowdComponents(engine::ComponentRegistry& r);

} // namespace StudioZorvik::IdleStory
