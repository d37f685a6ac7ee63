#pragma once
// SwingController: a seat hanging from a pivot that travels along the track. The runner that touches it
// sits down and is carried to the end point; holding and sliding the finger swings the seat sideways.
// At the end point the runner is thrown forward off the seat and runs on; the seat disappears until the
// swing is enabled again.

#include "game/core/records/ThemeType.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"

namespace engine {
class Camera;
class Collider;
class Rigidbody;
class SceneObject;
class Transform;
} // namespace engine

namespace StudioZorvik {

class SwingController : public engine::Component {
public:
    static constexpr float EndDistance = 1.0f;
    static constexpr float SeatTime = 0.1f;
    static constexpr float HoldTurn = 0.04f;
    static constexpr float RestTurn = 0.1f;
    static constexpr float LeftTurn = 0.2f;
    static constexpr float MinSeatZ = 100.0f;
    static constexpr float MaxSeatZ = 260.0f;
    static constexpr float HangingZ = 180.0f;
    static constexpr float CameraLerp = 0.07f;
    static constexpr float ForwardPush = 200000.0f;
    static constexpr float UpPush = 12500.0f;
    static constexpr float DownPush = 15000.0f;
    static constexpr float DownPushDelay = 0.2f;
    static constexpr float RunAgainDelay = 0.3f;

    engine::Ref<engine::SceneObject> cylinderObject;
    engine::Ref<engine::Collider> _triggerCollider;
    engine::Ref<engine::SceneObject> seat;
    engine::Ref<engine::Transform> endPoint;
    engine::Ref<engine::Rigidbody> pivotRb;
    engine::Ref<engine::Transform> sitPoint;
    engine::Ref<engine::SceneObject> _valentinesSwing;
    engine::Vector3 firstPos, mousePos, diff;
    engine::Vector3 targetPos;
    float sensitivity = 150;
    bool hold = false;
    bool playerSit = false;
    bool playerLeft = false;
    engine::Ref<engine::SceneObject> player;
    float forwardSpeed = 0;
    engine::Ref<engine::Camera> ortho;
    engine::DelayedCallHandle canMoveRun;
    engine::Vector3 mDefaultSeatPosition, mDefaultSeatRotation;
    engine::Ref<engine::Collider> LevelEditorCollider;
    bool _isReserveInputActive = false;

    void PlayerSit(bool sit);
    void PlayerTouchedReverseArea(engine::Collider* other);
    void SetThemeSeat(ThemeType theme);
    void SetSpeed(float speed) { forwardSpeed = speed; }
    void ResetContent();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    bool seating_ = false;
};

} // namespace StudioZorvik
