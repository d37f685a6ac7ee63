/*
 * Fills the idle area with background figures and moves the walking ones along routes of
 * waypoints. The crowd creates one walker per route, hands it to the controller's list and starts
 * it at the route's first point; from then on the walker's fixed step moves it, turns it round at
 * the ends and sometimes lets it rest. Routes only answer questions about their waypoints, while
 * position in the route, direction and pending rest live in the member. A member must be
 * initialized and have the walk behaviour before a route is started, or it stays still.
 */
#include "game/story/IdleAreaCrowd.h"

#include "game/story/IdleAreaController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

namespace StudioZorvik::IdleStory {

// ---- Route

const WayPoint* IdleAreaRoute::At(int i) const {
    // An out-of-range index is clamped, so with three points -1 gives the first and 5 the last.
    // Null comes back only for an empty route, and the getters below then use their fallbacks.
    if (_wayPoints.empty()) return nullptr;
    return &_wayPoints[static_cast<std::size_t>(std::clamp(i, 0, GetWayPointsCount() - 1))];
}

engine::Vector3 IdleAreaRoute::GetWayPointPos(int i) const {
    // Waypoints are stored in the route's local space, so moving or rotating the route's object
    // moves the whole path.
    const WayPoint* p = At(i);
    return p ? GetTransform()->TransformPoint(p->Position) : GetTransform()->Position();
}
float IdleAreaRoute::GetWaypointYRotation(int i) const {
    const WayPoint* p = At(i);
    // -1 means no facing is set: a member resting here keeps the yaw it arrived with.
    return p ? p->YRotation : -1.0f;
}
float IdleAreaRoute::GetWaypointIdlePercantage(int i) const {
    const WayPoint* p = At(i);
    // -1 hands both the chance to rest and the length of the rest over to the member's own
    // settings.
    return p ? p->IdlePercantage : -1.0f;
}
float IdleAreaRoute::GetWaypointIdleDuration(int i) const {
    const WayPoint* p = At(i);
    return p ? p->IdleDuration : 0.0f;
}

// ---- Member

engine::SceneObject* IdleAreaLowPolyNPC::AnimatorObject() {
    // The object that is switched to show or hide the member. It can be null when neither an
    // animator nor a model is set, so callers test it.
    if (_animator != nullptr) return _animator->GetSceneObject();
    return _model;
}

void IdleAreaLowPolyNPC::CrossFade(const char* state) {
    if (_animator != nullptr) _animator->CrossFadeInFixedTime(state, _animationCrossFadeTime);
}

void IdleAreaLowPolyNPC::TurnTowards(engine::Vector3 target) {
    const engine::Vector3 to = target - GetTransform()->Position();
    // Directly above or below the target there is no horizontal direction, so the present yaw is
    // kept.
    if (std::abs(to.x) + std::abs(to.z) < 1e-4f) return;
    // Yaw is measured from +z towards +x, converted from radians to degrees: an offset of (1, 0,
    // 0) gives atan2(1, 0), which is 90.
    const float yaw = std::atan2(to.x, to.z) * 57.29578f;
    engine::Vector3 euler = GetTransform()->EulerAngles();
    euler.y = yaw;
    engine::TransformTweens::Rotate(GetTransform(), euler, _rotateDuration).SetEase(engine::Ease::InOutSine);
}

void IdleAreaLowPolyNPC::Initialize(IdleAreaController* controller) {
    _idleAreaController = controller;
    _initialized = controller != nullptr;
}

void IdleAreaLowPolyNPC::StartRoute(IdleAreaRoute* route, RouteDirection direction) {
    // Needs the walk behaviour to be set beforehand; otherwise the call does nothing and no route
    // is stored.
    if (NPCBehaviour() != Behaviour::Walk || route == nullptr || route->GetWayPointsCount() == 0) return;
    _currentRoute = route;
    GetTransform()->SetPosition(route->GetWayPointPos(0));
    // The member already stands on point 0, so it heads for point 1. A route with a single point
    // keeps index 0.
    _currentRouteWaypointIndex = std::min(1, route->GetWayPointsCount() - 1);
    _routeDirection = direction;
    _canWalk = true;
    CrossFadeWalk();
    TurnTowards(route->GetWayPointPos(_currentRouteWaypointIndex));
}

void IdleAreaLowPolyNPC::OnIdleAreaStart() {
    // Deactivate returns at once for a member that is already inactive, so the flag is raised
    // first to make the hiding below take effect.
    _active = true;
    if (engine::SceneObject* shown = AnimatorObject()) shown->SetActive(true);
    if (_animator != nullptr) {
        // A random start phase keeps members that share a clip from moving in unison.
        if (NPCBehaviour() == Behaviour::Sit) _animator->Play("Sit", -1, engine::Random::Range(0.0f, 0.999f));
        if (NPCBehaviour() == Behaviour::Idle)
            _animator->Play("Idle", -1, engine::Random::Range(0.0f, 0.999f));
    }
    // Everyone starts hidden; the proximity check shows the ones near the story character.
    Deactivate();
}

void IdleAreaLowPolyNPC::Activate() {
    if (_active) return;
    _active = true;
    if (engine::SceneObject* shown = AnimatorObject()) shown->SetActive(true);
    if (_initialized) ContinueBehaviour();
}

void IdleAreaLowPolyNPC::Deactivate() {
    if (!_active) return;
    _active = false;
    // Each stage of a rest is held in this one handle, so killing it stops the chain wherever it
    // is and a hidden walker is not advanced or turned by it.
    _idleRunAfter.Kill();
    if (engine::SceneObject* shown = AnimatorObject()) shown->SetActive(false);
}

void IdleAreaLowPolyNPC::OnEnable() {
    if (_initialized) ContinueBehaviour();
}

void IdleAreaLowPolyNPC::OnDisable() {
    if (_initialized) _canWalk = false;
}

void IdleAreaLowPolyNPC::ContinueBehaviour() {
    // OnEnable comes here without passing through Activate, so the active flag and the visible
    // object are set here as well.
    _active = true;
    if (engine::SceneObject* shown = AnimatorObject()) shown->SetActive(true);
    switch (NPCBehaviour()) {
    case Behaviour::Walk:
        ContinueRoute();
        break;
    case Behaviour::Idle:
        CrossFade("Idle");
        break;
    case Behaviour::Sit:
        CrossFade("Sit");
        break;
    default:
        break;
    }
}

void IdleAreaLowPolyNPC::ContinueRoute() {
    if (!_currentRoute) return;
    _canWalk = true;
    CrossFadeWalk();
}

void IdleAreaLowPolyNPC::CrossFadeWalk() {
    if (_animator == nullptr) return;
    // The multiplier follows the walking speed: 4.5 gives 1 and 9 gives 2.
    _animator->SetFloat("WalkSpeedMultiplier", _speed / 4.5f);
    CrossFade("Walk");
}

bool IdleAreaLowPolyNPC::CanGoIdle() const {
    const float chance =
        _currentRoute ? _currentRoute->GetWaypointIdlePercantage(_currentRouteWaypointIndex) : -1.0f;
    // The two chances use different scales: the member's is in percent, the waypoint's a fraction.
    // A member value of 30 and a waypoint value of 0.3 both rest about three times in ten.
    if (chance == -1.0f) return engine::Random::Value() < _goIdlePercentage / 100.0f;
    return engine::Random::Value() < chance;
}

void IdleAreaLowPolyNPC::MoveNextWaypoint() {
    if (!_currentRoute) return;
    const int count = _currentRoute->GetWayPointsCount();
    if (count == 0) return;
    // With four points, going forward from 3 gives 4 % 4 = 0. FixedUpdate reverses the direction
    // at the ends before this runs, so a walker at 3 normally goes on to 2.
    const int next = _currentRouteWaypointIndex + (_routeDirection == RouteDirection::Forward ? 1 : -1);
    _currentRouteWaypointIndex = std::clamp(next % count, 0, count); // -1 stays at 0
}

void IdleAreaLowPolyNPC::ChangeMoveDirection() {
    _routeDirection =
        _routeDirection == RouteDirection::Forward ? RouteDirection::Backward : RouteDirection::Forward;
}

bool IdleAreaLowPolyNPC::Arrived(engine::Vector3 target) const {
    return (GetTransform()->Position() - target).Magnitude() < 0.001f;
}

void IdleAreaLowPolyNPC::Idle() {
    _canWalk = false;
    CrossFade("Idle");
    IdleAreaRoute* route = _currentRoute.Get();
    // The index still names the point just reached; it moves on only after the wait, so facing and
    // duration are read from the resting place.
    const int at = _currentRouteWaypointIndex;
    const float yaw = route ? route->GetWaypointYRotation(at) : -1.0f;
    if (yaw != -1.0f) {
        engine::Vector3 euler = GetTransform()->EulerAngles();
        euler.y = yaw;
        engine::TransformTweens::Rotate(GetTransform(), euler, _rotateDuration,
                                        engine::RotateMode::FastBeyond360)
            .SetEase(engine::Ease::InOutSine);
    }
    const bool ownPause = route != nullptr && route->GetWaypointIdlePercantage(at) != -1.0f;
    const float wait =
        ownPause ? route->GetWaypointIdleDuration(at) : engine::Random::Range(_idleMin, _idleMax);
    engine::Ref<IdleAreaLowPolyNPC> self(this);
    // Three timed stages follow one another: wait, turn to the next point, then fade into the walk
    // and move halfway through that fade. With a wait of 2, a turn of 0.5 and a fade of 0.2
    // seconds, movement resumes after 2.6. The reference is tested in each stage because the
    // member may be gone by then.
    _idleRunAfter = engine::DelayedCall::Run(wait, [self] {
        if (!self || !self->_currentRoute) return;
        self->MoveNextWaypoint();
        self->TurnTowards(self->_currentRoute->GetWayPointPos(self->_currentRouteWaypointIndex));
        self->_idleRunAfter = engine::DelayedCall::Run(self->_rotateDuration, [self] {
            if (!self) return;
            self->CrossFadeWalk();
            self->_idleRunAfter = engine::DelayedCall::Run(self->_animationCrossFadeTime * 0.5f, [self] {
                if (self) self->_canWalk = true;
            });
        });
    });
}

void IdleAreaLowPolyNPC::FixedUpdate() {
    IdleAreaRoute* route = _currentRoute.Get();
    if (!_initialized || !_active || !_canWalk || route == nullptr || route->GetWayPointsCount() == 0) return;
    engine::Vector3 target = route->GetWayPointPos(_currentRouteWaypointIndex);
    // The target is brought to the member's own height, so walking is purely horizontal and the
    // height taken at the route's start is kept.
    target.y = GetTransform()->Position().y;
    const engine::Vector3 at = GetTransform()->Position();
    const engine::Vector3 to = target - at;
    const float distance = to.Magnitude();
    const float move = _speed * engine::Time::FixedDeltaTime();
    // A last step that would overshoot lands exactly on the target. At speed 4.5 and a 0.02 second
    // step the move is 0.09, so a remaining 0.05 snaps. It also avoids dividing by a zero
    // distance.
    GetTransform()->SetPosition(distance <= move ? target : at + to * (move / distance));
    if (!Arrived(target)) return;

    engine::Vector3 start = route->GetRouteStartPos(), end = route->GetRouteEndPos();
    start.y = end.y = target.y;
    // Ends are recognised by place, not by index, so a middle waypoint lying on an end also turns
    // the walker round. The heights were levelled above so that only x and z count.
    if ((target - start).Magnitude() < 1e-5f || (target - end).Magnitude() < 1e-5f) {
        // An end of the route: turn round and rest there.
        ChangeMoveDirection();
        // The direction must be reversed before this, because the delayed step inside picks the
        // next waypoint from it.
        Idle();
    } else if (CanGoIdle()) {
        Idle();
    } else {
        MoveNextWaypoint();
        TurnTowards(route->GetWayPointPos(_currentRouteWaypointIndex));
    }
}

// ---- Crowd

std::vector<IdleAreaRoute*> IdleAreaCrowd::Routes() const {
    std::vector<IdleAreaRoute*> out;
    if (_idleAreaRoutesParent == nullptr) return out;
    engine::Transform* parent = _idleAreaRoutesParent->GetTransform();
    // Searches below each child, inactive objects included; a route on the parent object itself is
    // not found.
    for (int i = 0; i < parent->ChildCount(); ++i)
        for (IdleAreaRoute* route :
             parent->GetChild(i)->GetSceneObject()->GetComponentsInChildren<IdleAreaRoute>(true))
            out.push_back(route);
    return out;
}

IdleAreaLowPolyNPC* IdleAreaCrowd::MemberOf(const IdleAreaRoute* route) const {
    const auto it = _routeNPCDictionary.find(route);
    return it == _routeNPCDictionary.end() ? nullptr : it->second.Get();
}

void IdleAreaCrowd::CreateRouteMembers(IdleAreaController& controller) {
    std::vector<engine::SceneObject*> templates;
    for (engine::SceneObject* t : _idleAreaLowPolyNPCPrefabs)
        if (t != nullptr) templates.push_back(t);
    if (templates.empty()) return;
    for (IdleAreaRoute* route : Routes()) {
        // A route that already has an entry is skipped, so repeated calls add no second walker.
        if (_routeNPCDictionary.count(route) > 0) continue;
        const engine::SceneObject* original =
            templates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(templates.size())))];
        engine::SceneObject* made = engine::Object::Instantiate(original, GetRouteParent(controller, *route));
        made->SetName(route->GetSceneObject()->Name() + "Walker");
        made->SetActive(true);
        IdleAreaLowPolyNPC* member = made->GetComponent<IdleAreaLowPolyNPC>();
        // A prefab without the member component is discarded and its route gets no entry, so a
        // later call tries that route again.
        if (member == nullptr) {
            engine::Object::Destroy(made);
            continue;
        }
        controller._idleAreaLowPolyNPCs.push_back(member);
        // Order matters: the behaviour has to be Walk before StartRoute, which otherwise returns
        // without placing the member.
        member->Initialize(&controller);
        member->SetBehaviour(IdleAreaLowPolyNPC::Behaviour::Walk);
        member->StartRoute(route, IdleAreaLowPolyNPC::RouteDirection::Forward);
        _routeNPCDictionary[route] = member;
    }
}

engine::Transform* GetRouteParent(const IdleAreaController& controller, const IdleAreaRoute& route) {
    engine::SceneObject* group = nullptr;
    switch (route.Parent()) {
    case RouteParent::Map:
        group = controller._mapNPCsParent;
        break;
    case RouteParent::School:
        group = controller._schoolNPCsParent;
        break;
    case RouteParent::Library:
        group = controller._libraryNPCsParent;
        break;
    case RouteParent::CoffeeShop:
        group = controller._coffeeShopNPCsParent;
        break;
    case RouteParent::Gym:
        group = controller._gymNPCsParent;
        break;
    default:
        break;
    }
    // A group that is not set falls back to the controller's own transform, so the walker still
    // gets a parent but is not switched with any group.
    return group != nullptr ? group->GetTransform() : controller.GetTransform();
}

void RegisterCrowdComponents(engine::ComponentRegistry& r) {
    // The waypoint's fields are bound first because the route's list is made of them. The strings
    // are the names the data uses, so their spelling has to stay as it is there.
    engine::StructFields<WayPoint>::Bind()
        .Field("Position", &WayPoint::Position)
        .Field("IdlePercantage", &WayPoint::IdlePercantage)
        .Field("IdleDuration", &WayPoint::IdleDuration)
        .Field("YRotation", &WayPoint::YRotation);
    r.Register<IdleAreaRoute>("IdleAreaRoute")
        .Field("_wayPoints", &IdleAreaRoute::_wayPoints)
        .Field("_parent", &IdleAreaRoute::_parent);
    r.Register<IdleAreaLowPolyNPC>("IdleAreaLowPolyNPC")
        .Field("_animator", &IdleAreaLowPolyNPC::_animator)
        .Field("_model", &IdleAreaLowPolyNPC::_model)
        .Field("_behaviour", &IdleAreaLowPolyNPC::_behaviour)
        .Field("_speed", &IdleAreaLowPolyNPC::_speed)
        .Field("_goIdlePercentage", &IdleAreaLowPolyNPC::_goIdlePercentage)
        .Field("_animationCrossFadeTime", &IdleAreaLowPolyNPC::_animationCrossFadeTime)
        .Field("_rotateDuration", &IdleAreaLowPolyNPC::_rotateDuration)
        .Field("_idleMin", &IdleAreaLowPolyNPC::_idleMin)
        .Field("_idleMax", &IdleAreaLowPolyNPC::_idleMax);
    r.Register<IdleAreaCrowd>("IdleAreaCrowd")
        .Field("_idleAreaLowPolyNPCPrefabs", &IdleAreaCrowd::_idleAreaLowPolyNPCPrefabs)
        .Field("_idleAreaRoutesParent", &IdleAreaCrowd::_idleAreaRoutesParent);
}

} // namespace StudioZorvik::IdleStory
