#pragma once
// The placed-object record of a level and its data blocks. A record names the catalogue template of
// the object (PrefabID) and carries one block per capture component that the template has; a block
// the template has no component for is absent. Enumerations keep the integer values they are stored
// with (some of them are not zero-based).

#include "game/core/records/ColorSpray.h"
#include "game/core/records/HairColorTypes.h"

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace StudioZorvik {

/// Direction of a level rotation point.
enum class LevelRotationDirection { right = -1, left = 0, upLeft = 1 };
enum class MovementType {
    Vertical = 0,
    Horizontal = 1,
    Circular = 2,
    Oscillation = 3,
    Hammer = 4,
    Popper = 5
};
enum class RotationAxis { X = 0, Y = 1, Z = 2 };
enum class RotationDirection { Clockwise = -1, CounterClockWise = 1 };
enum class StopSignType { PuzzleRoad = 0, MovingRoad = 1, DynamicObs = 2 };

struct TransformData {
    bool CachePosition = true;
    bool CacheRotation = true;
    bool CacheScale = true;
    engine::Vector3 Position;
    engine::Quaternion Rotation = engine::Quaternion::Identity();
    engine::Vector3 Scale{1, 1, 1};
    float YOffset = 0;
};

struct RotationPointData {
    LevelRotationDirection direction = LevelRotationDirection::left;
};

struct ObstacleControlData {
    bool isKinematic = false;
    MovementType type = MovementType::Circular;
    int ease = 1;
    int loopType = 0;
    bool symmetrical = true;
    float movementRange = 0;
    float maxDegree = 0;
    bool rotateItself = false;
    RotationAxis rotationAxis = RotationAxis::X;
    RotationDirection rotationDirection = RotationDirection::Clockwise;
    float rotationSpeed = 0;
    float movementTime = 2;
    bool randomDelay = false;
    bool lateral = false;
    float delay = 0;
    engine::Vector3 defaultPosition;
    engine::Vector3 defaultEuler;
    bool IsStopped = false;
};

struct ObstacleControlsData {
    std::vector<ObstacleControlData> ObstacleControlDatas;
};

struct BoxColliderData {
    engine::Vector3 Center;
    engine::Vector3 Size{1, 1, 1};
};

struct FailColliderChildData {
    engine::Vector3 position;
    engine::Vector3 rotation;
};

struct ObjectPatternIdentity {
    std::string DisplayName;
    int PatternID = 0;
    int InstanceID = 0;
};

struct ContentData {
    std::vector<bool> Activeness;
};

struct MotionObjectData {
    float Delay = 0;
    float Duration = 0;
    bool IsStopped = false;
    int MotionID = 0;
};

struct PuzzleRoadData {
    std::vector<bool> IsTriggeringDownList;
};

struct ButtonActivatorData {
    /// 0: no button.
    int ButtonID = 0;
    engine::Vector3 Position;
    engine::Vector3 Scale{1, 1, 1};
};

struct DynamicObstacleData {
    float range = 0;
};

struct StopSignData {
    StopSignType sType = StopSignType::PuzzleRoad;
};

/// One placed object: its catalogue id and the blocks its template's capture components hold.
struct CapturedData {
    int PrefabID = 0;
    std::optional<StudioZorvik::TransformData> TransformData;
    std::optional<StudioZorvik::HairAddData> HairAddData;
    std::optional<StudioZorvik::RotationPointData> RotationPointData;
    std::optional<StudioZorvik::ObstacleControlsData> ObstacleControlsData;
    std::optional<StudioZorvik::BoxColliderData> BoxColliderData;
    std::optional<StudioZorvik::FailColliderChildData> FailColliderChildData;
    std::optional<StudioZorvik::ObjectPatternIdentity> ObjectPatternIdentity;
    std::optional<StudioZorvik::ContentData> ContentData;
    std::optional<MotionObjectData> MovingRoadData;
    std::optional<StudioZorvik::PuzzleRoadData> PuzzleRoadData;
    std::optional<StudioZorvik::ButtonActivatorData> ButtonActivatorData;
    std::optional<StudioZorvik::DynamicObstacleData> DynamicObstacleData;
    std::optional<StudioZorvik::StopSignData> StopSignData;
};

} // namespace StudioZorvik
