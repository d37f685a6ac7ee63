/*
 * Tells the component registry which track components exist, under which names, and which of their
 * members data can set. RegisterTrackComponents is the way in: it fills the enum name tables and
 * then registers the components group by group. In each Field call the string is the key used in
 * data and the member pointer is where the value lands; the two may be spelled differently, so
 * changing a string changes the data format while renaming a member does not. The FieldCodec
 * specialisations at the top convert JSON into animation curves and lists of flags.
 */
#include "game/runner/level/TrackComponents.h"

#include "game/runner/level/ActivaterButton.h"
#include "game/runner/level/AnimateObject.h"
#include "game/runner/level/BattlePassCurrency.h"
#include "game/runner/level/DestroyObject.h"
#include "game/runner/level/DynamicObstacle.h"
#include "game/runner/level/DynamicObstacleDataCapture.h"
#include "game/runner/level/DynamicObstacleMoveTrigger.h"
#include "game/runner/level/GiftBoxGO.h"
#include "game/runner/level/GuillotineScale.h"
#include "game/runner/level/ItemOnLane.h"
#include "game/runner/level/LevelRotater.h"
#include "game/runner/level/MotionObjectDataCapture.h"
#include "game/runner/level/MotionsButtonActivatorDataCapture.h"
#include "game/runner/level/MovingRoad.h"
#include "game/runner/level/MovingRoadTrigger.h"
#include "game/runner/level/ObjectControl.h"
#include "game/runner/level/ObjectMove.h"
#include "game/runner/level/ObstacleControl.h"
#include "game/runner/level/ObstacleControlDataCapture.h"
#include "game/runner/level/ObstacleFever.h"
#include "game/runner/level/ObstacleScale.h"
#include "game/runner/level/PathController.h"
#include "game/runner/level/PuzzleRoad.h"
#include "game/runner/level/PuzzleRoadDataCapture.h"
#include "game/runner/level/PuzzleRoadPiece.h"
#include "game/runner/level/PuzzleRoadTrigger.h"
#include "game/runner/level/RailsController.h"
#include "game/runner/level/ReverseAreaQuestionMark.h"
#include "game/runner/level/RoadQualityChange.h"
#include "game/runner/level/RotationPointDataCapture.h"
#include "game/runner/level/Scissor.h"
#include "game/runner/level/Spinner.h"
#include "game/runner/level/StaticObstacle.h"
#include "game/runner/level/StaticObstacleTrigger.h"
#include "game/runner/level/StopSign.h"
#include "game/runner/level/StopSignDataCapture.h"
#include "game/runner/level/SwingController.h"
#include "game/runner/level/WaypointCircuit.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpringBone.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

/// A curve in a data file: its keys as [time, value] or [time, value, inTangent, outTangent].
template <> struct FieldCodec<AnimationCurve> {
    static bool Read(const Json& j, AnimationCurve& out, std::string& error, const FieldReport& report) {
        Keyframes keys;
        // The keys are parsed and checked by the Keyframes reader, which also supplies the error
        // text. On failure out keeps its earlier curve, because it is assigned only after a
        // successful read.
        if (!FieldCodec<Keyframes>::Read(j, keys, error, report)) return false;
        out = AnimationCurve(keys.keys);
        return true;
    }
};

/// A list of flags (std::vector<bool> packs its items, so the generic list reader does not fit).
template <> struct FieldCodec<std::vector<bool>> {
    // Reads into a local list and replaces out only when every item is valid, so a bad item leaves
    // the old flags untouched. An empty list is valid and clears the flags.
    static bool Read(const Json& j, std::vector<bool>& out, std::string& error, const FieldReport&) {
        if (!j.is_array()) {
            error = "expected a list of true/false, got " + DescribeJson(j);
            return false;
        }
        std::vector<bool> flags;
        for (const Json& item : j) {
            // Numbers and strings are not converted: [true, 1] fails at its second item, and so
            // does [true, "true"].
            if (!item.is_boolean()) {
                error = "expected true or false, got " + DescribeJson(item);
                return false;
            }
            flags.push_back(item.get<bool>());
        }
        out = std::move(flags);
        return true;
    }
};

} // namespace engine

namespace Felmora {

namespace {

using namespace StudioZorvik;

// Installs the name table of one enum type unless it already has one. The first table therefore
// stays, and running the registration again does not replace it.
template <class E> void Names(std::vector<std::pair<std::string, E>> names) {
    if (!engine::EnumNames<E>::IsSet()) engine::EnumNames<E>::Set(std::move(names));
}

// The strings are the spellings for data and are independent of the enumerators: an enumerator can
// be renamed without touching existing data as long as its string stays the same.
void RegisterEnums() {
    Names<MovementType>({{"Vertical", MovementType::Vertical},
                         {"Horizontal", MovementType::Horizontal},
                         {"Circular", MovementType::Circular},
                         {"Oscillation", MovementType::Oscillation},
                         {"Hammer", MovementType::Hammer},
                         {"Popper", MovementType::Popper}});
    Names<RotationAxis>({{"X", RotationAxis::X}, {"Y", RotationAxis::Y}, {"Z", RotationAxis::Z}});
    // The two spellings differ in case: Clockwise has a small w after the C, CounterClockWise a
    // capital one. Data should copy them exactly.
    Names<RotationDirection>({{"Clockwise", RotationDirection::Clockwise},
                              {"CounterClockWise", RotationDirection::CounterClockWise}});
    // These names begin with a small letter, unlike those of the other enums registered here.
    Names<LevelRotationDirection>({{"right", LevelRotationDirection::right},
                                   {"left", LevelRotationDirection::left},
                                   {"upLeft", LevelRotationDirection::upLeft}});
    // StopSign reads its signType through these names. A sign whose type is not set stays at
    // PuzzleRoad, the member's default.
    Names<StopSignType>({{"PuzzleRoad", StopSignType::PuzzleRoad},
                         {"MovingRoad", StopSignType::MovingRoad},
                         {"DynamicObs", StopSignType::DynamicObs}});
    Names<AnimType>({{"Down", AnimType::Down}, {"Blend", AnimType::Blend}, {"Rotate", AnimType::Rotate}});
    Names<RouteType>(
        {{"External", RouteType::External}, {"Internal", RouteType::Internal}, {"Plain", RouteType::Plain}});
}

// Registers the components that copy an object's settings into a record and back. Each has a
// single field, which links it to what it captures.
void RegisterCaptures(engine::ComponentRegistry& r) {
    r.Register<ObstacleControlDataCapture>("ObstacleControlDataCapture")
        .Field("ObstacleControls", &ObstacleControlDataCapture::ObstacleControls);
    r.Register<MotionObjectDataCapture>("MotionObjectDataCapture")
        .Field("MotionObjectBase", &MotionObjectDataCapture::MotionObjectBase);
    r.Register<PuzzleRoadDataCapture>("PuzzleRoadDataCapture")
        .Field("PuzzleRoad", &PuzzleRoadDataCapture::PuzzleRoad);
    r.Register<MotionsButtonActivatorDataCapture>("MotionsButtonActivatorDataCapture")
        .Field("MotionObjects", &MotionsButtonActivatorDataCapture::MotionObjects);
    r.Register<DynamicObstacleDataCapture>("DynamicObstacleDataCapture")
        .Field("DynamicObstacleData", &DynamicObstacleDataCapture::DynamicObstacleData);
    // The key StopSignData refers to the StopSign component, not to the record type of that name.
    // With no sign linked, the capture reports PuzzleRoad and ignores data written to it.
    r.Register<StopSignDataCapture>("StopSignDataCapture")
        .Field("StopSignData", &StopSignDataCapture::StopSignData);
    r.Register<RotationPointDataCapture>("RotationPointDataCapture")
        .Field("LevelRotater", &RotationPointDataCapture::LevelRotater);
}

// Registers the obstacles together with their triggers, scaling helpers and warning signs. Key
// spelling is not uniform across them, so check the string of the component at hand before writing
// data.
void RegisterObstacles(engine::ComponentRegistry& r) {
    // The keys here match the member names except the last one, IsStopped, which fills isStopped.
    // The wait is spelled delay, whereas StaticObstacle, DynamicObstacle and MovingRoad use Delay.
    r.Register<ObstacleControl>("ObstacleControl")
        .Field("isKinematic", &ObstacleControl::isKinematic)
        .Field("type", &ObstacleControl::type)
        .Field("ease", &ObstacleControl::ease)
        .Field("loopType", &ObstacleControl::loopType)
        .Field("symmetrical", &ObstacleControl::symmetrical)
        .Field("movementRange", &ObstacleControl::movementRange)
        .Field("maxDegree", &ObstacleControl::maxDegree)
        .Field("rotateItself", &ObstacleControl::rotateItself)
        .Field("rotationAxis", &ObstacleControl::rotationAxis)
        .Field("rotationDirection", &ObstacleControl::rotationDirection)
        .Field("rotationSpeed", &ObstacleControl::rotationSpeed)
        .Field("movementTime", &ObstacleControl::movementTime)
        .Field("randomDelay", &ObstacleControl::randomDelay)
        .Field("lateral", &ObstacleControl::lateral)
        .Field("delay", &ObstacleControl::delay)
        .Field("obstacleId", &ObstacleControl::obstacleId)
        .Field("StartPoint", &ObstacleControl::StartPoint)
        .Field("EndPoint", &ObstacleControl::EndPoint)
        .Field("IsChangableSaw", &ObstacleControl::IsChangableSaw)
        .Field("IsChangableGuillotine", &ObstacleControl::IsChangableGuillotine)
        .Field("DefaultSaw", &ObstacleControl::DefaultSaw)
        .Field("NewSaw", &ObstacleControl::NewSaw)
        .Field("DefaultGuillotineModels", &ObstacleControl::DefaultGuillotineModels)
        .Field("NewGuillotineModels", &ObstacleControl::NewGuillotineModels)
        .Field("AnimationVfxs", &ObstacleControl::AnimationVfxs)
        .Field("IsStopped", &ObstacleControl::isStopped);
    // Delay, Duration, IsStopped and MotionID fill members that begin with a small letter.
    // isStopped starts as true, and while it is true StartMovement begins no slide. MotionID
    // should be 0 to 3, since SlideRoutine creates no tween for other values. A Duration of 2
    // gives a slide of 1 second. The particle renderer list has no key because Awake builds it
    // from Lightnings, and defaultLocal has none because the first start captures it.
    r.Register<StaticObstacle>("StaticObstacle")
        .Field("col", &StaticObstacle::col)
        .Field("Delay", &StaticObstacle::delay)
        .Field("Duration", &StaticObstacle::duration)
        .Field("IsStopped", &StaticObstacle::isStopped)
        .Field("MotionID", &StaticObstacle::motionID)
        .Field("Model", &StaticObstacle::Model)
        .Field("ObstacleScale", &StaticObstacle::ObstacleScale)
        .Field("audioSource", &StaticObstacle::audioSource)
        .Field("Lightnings", &StaticObstacle::Lightnings)
        .Field("Explosion", &StaticObstacle::Explosion)
        .Field("fader", &StaticObstacle::fader);
    // This link is required for the barrier to kill: with no obstacle set, the trigger ignores
    // every touch.
    r.Register<StaticObstacleTrigger>("StaticObstacleTrigger")
        .Field("StaticObstacle", &StaticObstacleTrigger::StaticObstacle);
    // Delay, Duration and MotionID are spelled as for StaticObstacle, but there is no IsStopped
    // key here, so data cannot set that state for a dynamic obstacle.
    r.Register<DynamicObstacle>("DynamicObstacle")
        .Field("col", &DynamicObstacle::col)
        .Field("moveCollider", &DynamicObstacle::moveCollider)
        .Field("range", &DynamicObstacle::range)
        .Field("endPoint", &DynamicObstacle::endPoint)
        .Field("mesh", &DynamicObstacle::mesh)
        .Field("exMarkTransform", &DynamicObstacle::exMarkTransform)
        .Field("root", &DynamicObstacle::root)
        .Field("audioSource", &DynamicObstacle::audioSource)
        .Field("fader", &DynamicObstacle::fader)
        .Field("warningRenderer", &DynamicObstacle::warningRenderer)
        .Field("exMarkTargetColor", &DynamicObstacle::exMarkTargetColor)
        .Field("Delay", &DynamicObstacle::delay)
        .Field("Duration", &DynamicObstacle::duration)
        .Field("MotionID", &DynamicObstacle::motionID)
        .Field("Lightnings", &DynamicObstacle::Lightnings)
        .Field("Explosion", &DynamicObstacle::Explosion)
        .Field("animSpeeds", &DynamicObstacle::animSpeeds);
    r.Register<DynamicObstacleMoveTrigger>("DynamicObstacleMoveTrigger")
        .Field("dynamic", &DynamicObstacleMoveTrigger::dynamic);
    // Fader has a capital F here, while StaticObstacle and DynamicObstacle use fader.
    r.Register<Scissor>("Scissor").Field("Fader", &Scissor::Fader);
    // StaticObstacle takes its slide distances from this component through GetMotionXValue and
    // GetMotionZValue, so changes to the motion values also change how far a barrier moves. The
    // motion keys are MotionXCurve and MotionYCurve.
    r.Register<ObstacleScale>("ObstacleScale")
        .Field("Renderers", &ObstacleScale::Renderers)
        .Field("BlendShapeZValueCurve", &ObstacleScale::BlendShapeZValueCurve)
        .Field("BlendShapeXValueCurve", &ObstacleScale::BlendShapeXValueCurve)
        .Field("PipeXScaleCurve", &ObstacleScale::PipeXScaleCurve)
        .Field("PipeZCountCurve", &ObstacleScale::PipeZCountCurve)
        .Field("WheelXCurve", &ObstacleScale::WheelXCurve)
        .Field("WarningYCurve", &ObstacleScale::WarningYCurve)
        .Field("WarningXCurve", &ObstacleScale::WarningXCurve)
        .Field("ColliderZCurve", &ObstacleScale::ColliderZCurve)
        .Field("ColliderXCurve", &ObstacleScale::ColliderXCurve)
        .Field("MotionXCurve", &ObstacleScale::MotionXCurve)
        .Field("MotionYCurve", &ObstacleScale::MotionYCurve)
        .Field("Pipes", &ObstacleScale::Pipes)
        .Field("PipeGroup", &ObstacleScale::PipeGroup)
        .Field("Collider", &ObstacleScale::Collider)
        .Field("Wheel", &ObstacleScale::Wheel)
        .Field("Warning", &ObstacleScale::Warning);
    // Renderers and Collider repeat key names of ObstacleScale, but each component has its own set
    // of keys, so the two do not interfere.
    r.Register<GuillotineScale>("GuillotineScale")
        .Field("Renderers", &GuillotineScale::Renderers)
        .Field("BlendShapeValueCurve", &GuillotineScale::BlendShapeValueCurve)
        .Field("Collider", &GuillotineScale::Collider)
        .Field("ColliderSizeValueCurve", &GuillotineScale::ColliderSizeValueCurve);
    // Registered without fields: data can name the component but has nothing to set on it.
    r.Register<ObstacleFever>("ObstacleFever");
    // The signs and materials lists have no keys and must be filled by code. Until they are,
    // SetSign finds no entry and the renderers keep their material. The two lists have to stay in
    // the same order, because the index found in signs is used in materials.
    r.Register<StopSign>("StopSign")
        .Field("signType", &StopSign::signType)
        .Field("renderers", &StopSign::renderers)
        .Field("col", &StopSign::col);
}

// Registers the moving and breaking roads with their triggers, and the component that holds a
// cheaper road material.
void RegisterRoads(engine::ComponentRegistry& r) {
    // Delay, Duration, IsStopped and MotionID are spelled as for StaticObstacle and likewise fill
    // members that begin with a small letter.
    r.Register<MovingRoad>("MovingRoad")
        .Field("Road", &MovingRoad::Road)
        .Field("StartPoint", &MovingRoad::StartPoint)
        .Field("EndPoint", &MovingRoad::EndPoint)
        .Field("Delay", &MovingRoad::delay)
        .Field("Duration", &MovingRoad::duration)
        .Field("IsStopped", &MovingRoad::isStopped)
        .Field("MotionID", &MovingRoad::motionID)
        .Field("RoadMovementCurve", &MovingRoad::RoadMovementCurve)
        .Field("leftLine", &MovingRoad::leftLine)
        .Field("rightLine", &MovingRoad::rightLine)
        .Field("Exclamations", &MovingRoad::Exclamations);
    // Road is also a key of MovingRoad, where it fills a different member; here it belongs to the
    // trigger.
    r.Register<MovingRoadTrigger>("MovingRoadTrigger").Field("Road", &MovingRoadTrigger::Road);
    r.Register<PuzzleRoad>("PuzzleRoad")
        .Field("IsTriggeringDownList", &PuzzleRoad::IsTriggeringDownList)
        .Field("PuzzleRoadPieces", &PuzzleRoad::PuzzleRoadPieces)
        .Field("WaitAfterFallDuration", &PuzzleRoad::WaitAfterFallDuration)
        .Field("FakeFallBeforeDuration", &PuzzleRoad::FakeFallBeforeDuration);
    // IsTriggeringDown belongs to a single piece and is a separate key from the road's own
    // IsTriggeringDownList; setting one in data does not fill the other.
    r.Register<PuzzleRoadPiece>("PuzzleRoadPiece")
        .Field("PuzzleRoad", &PuzzleRoadPiece::PuzzleRoad)
        .Field("IsTriggeringDown", &PuzzleRoadPiece::IsTriggeringDown)
        .Field("PuzzleRoadTrigger", &PuzzleRoadPiece::PuzzleRoadTrigger)
        .Field("Collider", &PuzzleRoadPiece::Collider)
        .Field("FracturedRoad", &PuzzleRoadPiece::FracturedRoad)
        .Field("DefaultRoad", &PuzzleRoadPiece::DefaultRoad);
    r.Register<PuzzleRoadTrigger>("PuzzleRoadTrigger")
        .Field("PuzzleRoadPiece", &PuzzleRoadTrigger::PuzzleRoadPiece);
    // The cheaper road look is given by its colour: a plain material of its own (not the shared one of
    // that colour), so the switch on a low-quality device is a real change of material.
    r.Register<RoadQualityChange>("RoadQualityChange")
        .Read("LowRoadMaterial", [](RoadQualityChange& road, const engine::Json& j, std::string& error) {
            // Parsed into a local first, so a bad value leaves the road's present material in
            // place.
            engine::Color colour;
            // The type test comes first, so the text is only fetched from a value that is a string
            // and the colour reader is not called for anything else.
            if (!j.is_string() || !engine::detail::ReadHexColor(j.get<std::string>(), colour, error)) {
                // A message already left by the colour reader is kept because it is more specific.
                // The general text serves cases such as the number 5, for which that reader never
                // ran.
                if (error.empty())
                    error = "expected a colour such as \"#FF8800\", got " + engine::DescribeJson(j);
                return false;
            }
            // The material is named after the text in the data, for example "Low road #FF8800".
            // Each value read creates a new one, so recolouring it later affects only this road.
            road.LowRoadMaterial = engine::Material::Create("Low road " + j.get<std::string>());
            road.LowRoadMaterial->SetColor(colour);
            return true;
        });
}

// Registers what carries, turns or steers the runner and other objects: buttons, the swing, rails,
// level rotation and waypoint routes.
void RegisterRides(engine::ComponentRegistry& r) {
    // The start and end poses are separate keys for rotation (StartEuler, EndEuler) and position
    // (StartLocal, EndLocal), and the durations are separate too, so a change to one motion leaves
    // the others as they were.
    r.Register<ActivaterButton>("ActivaterButton")
        .Field("ButtonID", &ActivaterButton::ButtonID)
        .Field("AnimatedObj", &ActivaterButton::AnimatedObj)
        .Field("AnimatedSkinnedMeshRenderer", &ActivaterButton::AnimatedSkinnedMeshRenderer)
        .Field("RotateObj", &ActivaterButton::RotateObj)
        .Field("Collider", &ActivaterButton::Collider)
        .Field("PushedDownLocalY", &ActivaterButton::PushedDownLocalY)
        .Field("DownDuration", &ActivaterButton::DownDuration)
        .Field("BlendDownDuration", &ActivaterButton::BlendDownDuration)
        .Field("RotateDownDuration", &ActivaterButton::RotateDownDuration)
        .Field("Particles", &ActivaterButton::Particles)
        .Field("CurrentAnimType", &ActivaterButton::CurrentAnimType)
        .Field("ActivateAnimationCurve", &ActivaterButton::ActivateAnimationCurve)
        .Field("StartEuler", &ActivaterButton::StartEuler)
        .Field("EndEuler", &ActivaterButton::EndEuler)
        .Field("StartLocal", &ActivaterButton::StartLocal)
        .Field("EndLocal", &ActivaterButton::EndLocal);
    // The missing members are filled at run time: forwardSpeed comes from the runner as it sits
    // down, player from the trigger contact, ortho from ObjectManager, and the default seat pose
    // from Awake. Both seat and endPoint are needed for the distance test that ends a ride;
    // without either, the runner stays seated until the swing is disabled. Without sitPoint the
    // runner has no parent, so the seating tween would move it in world space.
    r.Register<SwingController>("SwingController")
        .Field("cylinderObject", &SwingController::cylinderObject)
        .Field("_triggerCollider", &SwingController::_triggerCollider)
        .Field("seat", &SwingController::seat)
        .Field("endPoint", &SwingController::endPoint)
        .Field("pivotRb", &SwingController::pivotRb)
        .Field("sitPoint", &SwingController::sitPoint)
        .Field("_valentinesSwing", &SwingController::_valentinesSwing)
        .Field("sensitivity", &SwingController::sensitivity)
        .Field("LevelEditorCollider", &SwingController::LevelEditorCollider);
    // The endPoint and sensitivity keys are the rails' own; the swing has keys of the same names
    // that fill its own members.
    r.Register<RailsController>("RailsController")
        .Field("collidersParent", &RailsController::collidersParent)
        .Field("playerPoint", &RailsController::playerPoint)
        .Field("endPoint", &RailsController::endPoint)
        .Field("sensitivity", &RailsController::sensitivity);
    // This type belongs to the engine, so its name may already be in the registry. The lookup
    // keeps it from being registered a second time.
    if (r.Find("SpringEffector") == nullptr) r.Register<engine::SpringEffector>("SpringEffector");
    r.Register<LevelRotater>("LevelRotater")
        .Field("direction", &LevelRotater::direction)
        .Field("roadColliderPoint", &LevelRotater::roadColliderPoint)
        .Field("effector", &LevelRotater::effector);
    // The keys keep the leading underscore of the members, and data has to write it too.
    r.Register<WaypointCircuit>("WaypointCircuit")
        .Field("_routeType", &WaypointCircuit::_routeType)
        .Field("_circuit", &WaypointCircuit::_circuit)
        .Field("_entryDistance", &WaypointCircuit::_entryDistance)
        .Field("_exitDistance", &WaypointCircuit::_exitDistance)
        .Field("_curveSmoothing", &WaypointCircuit::_curveSmoothing)
        .Field("_curveSmoothingInternal", &WaypointCircuit::_curveSmoothingInternal)
        .Field("_isAutoAssign", &WaypointCircuit::_isAutoAssign);
    // As with WaypointCircuit, each key here starts with an underscore, including the link to the
    // circuit.
    r.Register<ObjectControl>("ObjectControl")
        .Field("_waypointCircuit", &ObjectControl::_waypointCircuit)
        .Field("_isDrive", &ObjectControl::_isDrive)
        .Field("_isWait", &ObjectControl::_isWait)
        .Field("_isRepeat", &ObjectControl::_isRepeat);
    // The spelling is mixed: the two speeds and the offset carry an underscore, isCar and
    // canRotate do not.
    r.Register<ObjectMove>("ObjectMove")
        .Field("_speedMove", &ObjectMove::_speedMove)
        .Field("_speedRotate", &ObjectMove::_speedRotate)
        .Field("_offset", &ObjectMove::_offset)
        .Field("isCar", &ObjectMove::isCar)
        .Field("canRotate", &ObjectMove::canRotate);
}

// Registers the remaining small pieces: decorations, pickups and simple animated or self-removing
// objects.
void RegisterProps(engine::ComponentRegistry& r) {
    // Speed is in turns per second, and a negative value turns the other way: -0.25 gives 90
    // degrees per second in reverse. m_angle is public but has no key, because OnEnable overwrites
    // it with a random angle.
    r.Register<Spinner>("Spinner").Field("Speed", &Spinner::Speed);
    r.Register<DestroyObject>("DestroyObject")
        .Field("destroyParent", &DestroyObject::destroyParent)
        .Field("destroyTime", &DestroyObject::destroyTime);
    // The wait is spelled delay here, with a small d, as in ObstacleControl.
    r.Register<AnimateObject>("AnimateObject")
        .Field("animatable", &AnimateObject::animatable)
        .Field("targetPoint", &AnimateObject::targetPoint)
        .Field("animationTime", &AnimateObject::animationTime)
        .Field("delay", &AnimateObject::delay);
    // This component and the next two have no fields; they are registered so that data can refer
    // to them by name.
    r.Register<BattlePassCurrency>("BattlePassCurrency");
    r.Register<GiftBoxGO>("GiftBoxGO");
    r.Register<ItemOnLane>("ItemOnLane");
    r.Register<ReverseAreaQuestionMark>("ReverseAreaQuestionMark")
        .Field("_questionMarks", &ReverseAreaQuestionMark::_questionMarks)
        .Field("_duration", &ReverseAreaQuestionMark::_duration);
    r.Register<PathController>("PathController")
        .Field("pathRoot", &PathController::pathRoot)
        .Field("firstPath", &PathController::firstPath)
        .Field("pathColor", &PathController::pathColor)
        .Field("getPoint", &PathController::getPoint)
        .Field("radius", &PathController::radius);
}

} // namespace

// The enum tables belong to the enum types and not to r, so a second registry reuses them, while
// the components are registered anew in each registry passed in. Apart from SpringEffector,
// nothing here checks whether a component name is already taken. A new track component needs a
// Register call in one of the groups, and a new enum its name table in RegisterEnums.
void RegisterTrackComponents(engine::ComponentRegistry& r) {
    // Runs first, so the enum names are in place before any component that may have an enum field
    // is registered.
    RegisterEnums();
    RegisterCaptures(r);
    RegisterObstacles(r);
    RegisterRoads(r);
    RegisterRides(r);
    RegisterProps(r);
}

} // namespace Felmora
