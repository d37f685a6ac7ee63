/*
 * Turns the finger into running and steering. Each frame Update decides whether the runner may
 * move, then passes the touch to MouseDown, MouseHold or MouseUp; forward speed goes through the
 * rigidbody's velocity, while sideways steering shifts the position directly. Steering follows the
 * gap between the finger and an anchor that trails it. The parameterless Initialize readies a
 * level, and OnGameStatusInGame opens the run. A story area can take over through the other
 * Initialize and then drives the runner with Walk and Stop. One special skin also gets its strands
 * tilted on release and restored on the next press.
 */
#include "game/runner/player/PlayerMovementController.h"

#include "game/character/ModelInfo.h"
#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/runner/level/EditorMode.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/HairController.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/RunnerLinks.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace StudioZorvik {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kAnchorFollow = 0.3f; // the anchor closes this part of its gap to the finger per frame
constexpr float kStopKeep = 0.35f;    // horizontal speed kept per frame without a finger
constexpr float kRunEase = 0.5f;      // velocity easing toward the running velocity per frame
constexpr float kSteerReach = 3.0f;   // steering aims this many times the finger offset away
constexpr float kSteerEase = 0.2f;    // ... and closes this part of the way per frame
constexpr float kWalkEase = 0.5f;     // velocity easing toward the walking velocity per frame
constexpr const char* kSpecialSkin = "Player30";

// Without an event system there is no UI to hit, so the answer is false.
bool PointerOverUi() {
    engine::EventSystem* events = engine::EventSystem::Current();
    return events && events->IsPointerOverGameObject();
}
} // namespace

// Looked up on first use and kept. A failed lookup is not remembered, so the next call tries
// again, and callers must handle null.
engine::Rigidbody* PlayerMovementController::Rigidbody() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    return rb;
}

// These events are static, so OnDisable has to remove exactly this set. GameEnd disables this
// component and a second chance enables it again, which makes the pairing matter within a single
// run.
void PlayerMovementController::OnEnable() {
    GameManager::OnGameStatusInGame += ZORVIK_METHOD(this, &PlayerMovementController::OnGameStatusInGame);
    PlayerController::OnPlayerTouchedReverseArea +=
        ZORVIK_METHOD(this, &PlayerMovementController::OnTouchedReverseArea);
    PlayerController::OnPlayerTouchedFinish += ZORVIK_METHOD(this, &PlayerMovementController::SetWalkHair);
    PlayerController::OnPlayerTouchedSwing += ZORVIK_METHOD(this, &PlayerMovementController::SetWalkHair);
    PlayerController::OnPlayerHairStyleChanged +=
        ZORVIK_METHOD(this, &PlayerMovementController::OnHairStyleChanged);
}

void PlayerMovementController::OnDisable() {
    GameManager::OnGameStatusInGame -= ZORVIK_METHOD(this, &PlayerMovementController::OnGameStatusInGame);
    PlayerController::OnPlayerTouchedReverseArea -=
        ZORVIK_METHOD(this, &PlayerMovementController::OnTouchedReverseArea);
    PlayerController::OnPlayerTouchedFinish -= ZORVIK_METHOD(this, &PlayerMovementController::SetWalkHair);
    PlayerController::OnPlayerTouchedSwing -= ZORVIK_METHOD(this, &PlayerMovementController::SetWalkHair);
    PlayerController::OnPlayerHairStyleChanged -=
        ZORVIK_METHOD(this, &PlayerMovementController::OnHairStyleChanged);
}

void PlayerMovementController::Initialize() {
    IsReserveInputActive = false;
    // A new level: its first move is still to come (a fever bought at its start line waits for it, and
    // a flag left from the last level let that fever drain while the runner stood).
    FirstMoveInLevelSession = false;
    FeverMode(false);
    sendStartEvent = true;
    if (ObjectManager* registry = ObjectManager::instance()) ortho = registry->OrthoCamera.Get();
    AutoMovement = RemoteValues::CharacterAutoMovement();
    // Both speeds are set together: forwardSpeed is the one in use and may change with fever,
    // defaultSpeed is what FeverMode(false) returns to.
    forwardSpeed = defaultSpeed = static_cast<float>(RemoteValues::CharacterMovementSpeed());
    positionBorder = RunnerLinks::LevelBorder ? RunnerLinks::LevelBorder() : Vector2(-5, 5);
    // Setting callOne arms the one-time start block in Update for this level.
    canMove_ = canSteer_ = callOne = true;
    startClick = false;
    // Running always goes along world z, so a heading left over from an earlier walk or fall is
    // cleared.
    if (engine::Rigidbody* body = Rigidbody()) body->SetRotation(engine::Quaternion::Identity());
}

// FirstClick is the gate Update waits for. The press reference is dropped as well, so a finger
// already down gets a fresh anchor on its next frame and does not jerk the runner sideways.
void PlayerMovementController::OnGameStatusInGame() {
    FirstClick = true;
    FirstMoveInLevelSession = false;
    startClick = false;
}

// A toggle, not a switch to on: a second reverse area gives back normal steering.
void PlayerMovementController::OnTouchedReverseArea(engine::Collider*) {
    IsReserveInputActive = !IsReserveInputActive;
}

// The cached strands belong to the old hair style; emptying the list makes the next
// SetCharacterHairIdle gather the new ones.
void PlayerMovementController::OnHairStyleChanged() {
    ClearHairBones();
}

bool PlayerMovementController::IsIdleAreaRunning() const {
    return _idleAreaController && _idleAreaController->IsRunning();
}

// Press bookkeeping comes first and runs even when the run is not steerable; then come the
// one-time start, the gate that halts the runner, the touch handling and finally auto movement.
// While a story area runs, nothing here touches the body, so Walk and Stop own its velocity.
void PlayerMovementController::Update() {
    engine::Rigidbody* body = Rigidbody();
    if (!body || IsIdleAreaRunning()) return;

    // The steering reference belongs to one press: a lifted finger (even while the run is not
    // steerable) drops it, so the next press takes a fresh one where it lands.
    if (engine::Input::TouchCount() == 0) startClick = false;
    // The UI holds the runner only under a press that went down on it (the fever button, the start
    // surface while it shows) and has not left it since: a press on the track keeps running and
    // steering where it slides over the HUD (else a slide across the fever button stops the runner
    // dead under a held finger).
    const bool overUi = PointerOverUi();
    if (engine::Input::TouchCount() == 0) {
        pressSeen_ = false;
    } else if (!pressSeen_) {
        pressSeen_ = true;
        pressOnUi_ = overUi;
    } else if (!overUi) {
        pressOnUi_ = false;
    }
    // A press that slid off the UI once stays a track press, even if it slides back over a button.
    // With no finger down, the pointer's own position decides.
    const bool onUi = (engine::Input::TouchCount() == 0 || pressOnUi_) && overUi;

    GameManager* game = GameManager::instance();
    // Runs once per Initialize, on the first frame after the run is opened. callOne is cleared
    // before anything is called, so the block cannot repeat if the status change leads back here.
    if (FirstClick && callOne) {
        callOne = false;
        if (game) game->ActiveStatus(GameStatus::InGame);
        if (RunnerLinks::SwipeToPlayControl) RunnerLinks::SwipeToPlayControl(false);
        PlayerController* hub = PlayerController::instance;
        if (hub && hub->ModelInfo && hub->ModelInfo->faceBase) hub->ModelInfo->faceBase->SetActive(false);
        if (EditorMode::CreativeModeOn()) {
            if (ObjectManager* registry = ObjectManager::instance(); registry && registry->UICamera)
                registry->UICamera->SetEnabled(false);
        }
    }

    Vector3 velocity = body->Velocity();
    // Stops x and z but keeps the vertical speed, so a halted runner still falls and lands
    // normally.
    if (!game || !game->gameStarted || game->gameEnd || !FirstClick || !canMove_ || onUi) {
        body->SetVelocity(Vector3(0, velocity.y, 0));
        moving = false;
        return;
    }

    // Runs before MouseHold stores the new finger position, so the anchor closes in on last
    // frame's finger. With a finger held still 2 units from the anchor, the offset shrinks to 1.4,
    // then 0.98, and steering fades out by itself.
    firstPos = firstPos + (mousePos - firstPos) * kAnchorFollow;

    if (engine::Input::TouchCount() == 0) {
        moving = false;
        if (!AutoMovement) {
            Vector3 rest(0, velocity.y, 0);
            // Keeps 35 percent of x and z each frame: a forward speed of 6 falls to 2.1, then
            // about 0.74. Since rest carries the current y speed, falling is not slowed.
            body->SetVelocity(velocity + (rest - velocity) * (1.0f - kStopKeep));
        }
    } else {
        touch = engine::Input::GetTouch(0);
        switch (touch.phase) {
        case engine::TouchPhase::Began:
            MouseDown(touch.position);
            startClick = true;
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            // The Began frame can be lost, for instance when the gate above returned early on it.
            // Anchoring here makes the first offset zero, where a stale anchor would throw the
            // runner across the track.
            if (!startClick) {
                MouseDown(touch.position);
                startClick = true;
            }
            MouseHold(touch.position);
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            MouseUp();
            startClick = false;
            break;
        }
    }

    // Placed after the touch handling so that it replaces the eased z speed with the full one,
    // finger or not; x and y stay as they were.
    if (AutoMovement) {
        Vector3 v = body->Velocity();
        v.z = forwardSpeed;
        body->SetVelocity(v);
    }
}

// Without the orthographic camera, raw screen coordinates are returned, so offsets are then in
// pixels and not in world units.
Vector3 PlayerMovementController::ScreenToWorld(Vector2 screen) const {
    if (engine::Camera* cam = ortho.Get()) return cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0));
    return Vector3(screen.x, screen.y, 0);
}

// Anchor and finger start at the same point, so a press alone does not steer. Strands tilted by
// the last release go back to their stored angles.
void PlayerMovementController::MouseDown(Vector2 screenPosition) {
    firstPos = mousePos = ScreenToWorld(screenPosition);
    SetWalkHair();
}

// Takes the offset from the anchor, eases the body toward running speed and moves it sideways
// within the level's border. The body may be missing, in which case only the input state is
// updated.
void PlayerMovementController::MouseHold(Vector2 screenPosition) {
    FirstMoveInLevelSession = true;
    mousePos = ScreenToWorld(screenPosition);
    diff = mousePos - firstPos;
    // Only the sideways part is mirrored; the reverse area does not turn the run around.
    if (IsReserveInputActive) diff.x = -diff.x;
    diff = diff * (sensitivity * RemoteValues::CharacterHorizontalSpeed());
    moving = true;

    GameManager* game = GameManager::instance();
    if (game && game->ActiveStatus() != GameStatus::InGame) game->ActiveStatus(GameStatus::InGame);

    engine::Rigidbody* body = Rigidbody();
    if (!body) return;
    Vector3 velocity = body->Velocity();
    // The target has no x speed, so sideways velocity from a bump dies away while steering works
    // on the position. From standstill with a forward speed of 8, z goes 4, 6, 7 over three
    // frames.
    Vector3 running(0, velocity.y, forwardSpeed);
    body->SetVelocity(velocity + (running - velocity) * kRunEase);

    // On a moving road the transform is read and written instead of the rigidbody; both ends must
    // use the same one, or the step would start from a different position than it is applied to.
    const bool useTransform = RunnerLinks::PlayerIsInMovingRoad;
    engine::Transform* self = GetTransform();
    Vector3 position = useTransform ? self->Position() : body->Position();
    if (canSteer_) {
        // Reach and ease combine to 0.6 of the offset per frame: at x = 0 with an offset of 1 the
        // aim is 3 and the runner moves to 0.6.
        float aim = position.x + kSteerReach * diff.x;
        position.x += (aim - position.x) * kSteerEase;
    }
    // Clamped even when steering is off. std::clamp needs its lower limit not to exceed the upper
    // one, so a border given the wrong way round collapses to its first value instead of being
    // undefined.
    position.x = std::clamp(position.x, positionBorder.x, std::max(positionBorder.x, positionBorder.y));
    if (useTransform) {
        self->SetPosition(position);
    } else {
        body->SetPosition(position);
    }
}

void PlayerMovementController::MouseUp() {
    diff = Vector3::Zero();
    SetCharacterHairIdle();
}

// The swings receive the same speed as the runner, so both change together when fever starts or
// ends.
void PlayerMovementController::FeverMode(bool on) {
    _isFeverMode = on;
    forwardSpeed = on ? static_cast<float>(RemoteValues::FeverModeCharacterSpeed()) : defaultSpeed;
    if (RunnerLinks::SetSwingSpeeds) RunnerLinks::SetSwingSpeeds(forwardSpeed);
}

// Undoes what GameEnd did to this component and its body: updates are enabled again, the given
// constraints replace the freeze and leftover speed is removed. Clearing FirstClick keeps the
// runner standing until the game reports the in-game status again.
void PlayerMovementController::PlayerGivenSecondChance(engine::RigidbodyConstraints constraints) {
    SetEnabled(true);
    if (engine::Rigidbody* body = Rigidbody()) {
        body->SetConstraints(constraints);
        body->SetVelocity(Vector3::Zero());
    }
    FirstClick = false;
}

bool PlayerMovementController::IsSpecialSkin() const {
    return ShopPrefManager::GetActiveItem(ShopType::Player) == kSpecialSkin;
}

HairBaseController* PlayerMovementController::HairSet() const {
    const PlayerController* hub = GetComponent<PlayerController>();
    return hub ? hub->GetHairBaseController() : nullptr;
}

// Tilts each strand by a random angle when the finger lifts, for the special skin only. It is
// skipped within 5 units of the finish: with the finish at z = 100, a runner at 96 keeps its hair
// as it is.
void PlayerMovementController::SetCharacterHairIdle() {
    if (_isFeverMode || IsIdleAreaRunning() || !IsSpecialSkin()) return;
    if (ObjectManager* registry = ObjectManager::instance(); registry && registry->finishPoint) {
        if (registry->finishPoint->Position().z - GetTransform()->Position().z < 5.0f) return;
    }
    if (hairBones.empty()) {
        if (HairBaseController* hair = HairSet()) {
            for (HairController* strand : hair->hairControllers)
                if (strand) hairBones.emplace_back(strand->GetSceneObject());
        }
        // Orders the strands from left to right by world x; strands at the same x keep the order
        // of the hair set.
        std::stable_sort(hairBones.begin(), hairBones.end(), [](const auto& a, const auto& b) {
            return a->GetTransform()->Position().x < b->GetTransform()->Position().x;
        });
    }
    for (auto& strand : hairBones) {
        if (!strand) continue;
        engine::Transform* t = strand->GetTransform();
        Vector3 euler = t->LocalEulerAngles();
        // Stores the resting angles before the tilt is applied. With three strands the first
        // release stores three entries; later releases find the list full and do not overwrite
        // them with tilted angles.
        if (hairRots.size() < hairBones.size()) hairRots.push_back(euler);
        euler.x = engine::Random::Range(-10.0f, 10.0f);
        t->SetLocalEulerAngles(euler);
    }
}

// Serves both as an event handler and as a direct call from MouseDown, and does not use the
// collider. During fever the strands are left alone.
void PlayerMovementController::SetWalkHair(engine::Collider*) {
    if (_isFeverMode) return;
    SetFeverWalkHair();
}

void PlayerMovementController::SetFeverWalkHair() {
    // The two lists may differ in length, so only strands with a stored angle are restored; before
    // the first tilt this does nothing.
    const std::size_t n = std::min(hairBones.size(), hairRots.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (hairBones[i]) hairBones[i]->GetTransform()->SetLocalEulerAngles(hairRots[i]);
    }
}

void PlayerMovementController::ClearHairBones() {
    hairBones.clear();
}

// Hands the runner to a story area. Auto movement is turned off because the area decides each
// step, and once it is running Update returns early.
void PlayerMovementController::Initialize(IdleStory::IStoryArea* controller) {
    _idleAreaController = controller;
    if (ObjectManager* registry = ObjectManager::instance()) ortho = registry->OrthoCamera.Get();
    IsReserveInputActive = false;
    FeverMode(false);
    // Has to follow FeverMode(false), which puts defaultSpeed into forwardSpeed; this overload
    // does not load defaultSpeed itself.
    forwardSpeed = static_cast<float>(RemoteValues::CharacterMovementSpeed());
    AutoMovement = false;
    canMove_ = canSteer_ = true;
    if (PlayerController* hub = GetComponent<PlayerController>()) hub->IdleLevelEndInit();
}

void PlayerMovementController::Walk(Vector3 direction) {
    if (PlayerController* hub = GetComponent<PlayerController>()) hub->SetAnimation(AnimationType::Walk);
    moving = true;
    engine::Rigidbody* body = Rigidbody();
    if (!body) return;
    // Only the heading counts, not the length. Direction (6, 0, 8) becomes (0.6, 0, 0.8), so at
    // speed 5 the target is (3, 0, 4), and from rest the first call reaches half of it, (1.5, 0,
    // 2).
    direction = direction.Normalized();
    const Vector3 velocity = body->Velocity();
    const Vector3 walking(direction.x * forwardSpeed, 0, direction.z * forwardSpeed);
    body->SetVelocity(velocity + (walking - velocity) * kWalkEase);
    // A zero direction has no heading to look along, so the runner keeps facing the way it did
    // while its speed eases off.
    if (direction.SqrMagnitude() > 0)
        body->MoveRotation(engine::Quaternion::LookRotation(direction, Vector3::Up()));
}

// Stops at once, vertical speed included, unlike the gradual slowing in Update.
void PlayerMovementController::Stop() {
    if (PlayerController* hub = GetComponent<PlayerController>()) hub->SetAnimation(AnimationType::Idle);
    if (engine::Rigidbody* body = Rigidbody()) body->SetVelocity(Vector3::Zero());
}

engine::SceneObject* PlayerMovementController::GetGameObject() {
    return GetSceneObject();
}

// The story point decides what happens and gets this controller to act on; a null point is logged
// and otherwise ignored.
void PlayerMovementController::Interact(IdleStory::IStoryPoint* interactable) {
    if (!interactable) {
        engine::Log::Warning("Interact: no story point to interact with");
        return;
    }
    interactable->InteractWith(*this);
}

} // namespace StudioZorvik
