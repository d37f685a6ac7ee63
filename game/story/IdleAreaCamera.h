#pragma once
// The look around the story: the area's follow camera with its two dialog poses, the arrow that
// hovers beside the character and points at the story point the story waits for, and the billboards
// (speech bubbles) that face the area camera.

#include "game/runner/player/IStoryCharacter.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class Transform;
}

namespace StudioZorvik::IdleStory {

class IdleAreaController;
class IdleAreaInteractable;
class IStoryCharacter;

class IdleAreaCameraController : public engine::Component {
public:
    float _speed = 6;
    /// The camera sits at the target minus this offset.
    engine::Vector3 _positionOffset{0, -14, 12};
    engine::Vector3 _normalRotation{50, 0, 0};
    /// The dialog poses, relative to the target: close up and for choices.
    engine::Vector3 _closeUpOffset{0, -6, 9};
    engine::Vector3 _closeUpRotation{30, 0, 0};
    engine::Vector3 _choiceOffset{0, -8, 11};
    engine::Vector3 _choiceRotation{35, 0, 0};

    /// The dialog poses the story character carries (the player registers them when it has them): the
    /// poses' parent, the close-up pose and the choice pose. The camera takes them at every area
    /// start; without them it keeps to the offsets above.
    static inline std::function<engine::Transform*()>& OnGetTargetParent = StoryCameraPoses::TargetParent;
    static inline std::function<engine::Transform*()>& OnGetCloseUpTransform = StoryCameraPoses::CloseUp;
    static inline std::function<engine::Transform*()>& OnGetChoiceTransform = StoryCameraPoses::Choice;

    void Initialize(IdleAreaController* controller, engine::Transform* target);
    void SetNormalState();
    void SetCloseUpState();
    void SetChoiceState();
    void FixedUpdate() override;
    bool IsFollowing() const { return _canFollow; }

private:
    void Place(engine::Vector3 offset, engine::Vector3 rotation);
    /// Under the poses' parent, on the pose.
    void TakePose(engine::Transform* pose);
    IdleAreaController* _idleAreaController = nullptr;
    engine::Ref<engine::Transform> _startParent;
    bool startParentTaken_ = false;
    engine::Ref<engine::Transform> _idleCameraTransformsParent;
    engine::Ref<engine::Transform> _closeUpTransform;
    engine::Ref<engine::Transform> _choiceTransform;
    engine::Transform* _target = nullptr;
    engine::Vector3 _activePositionOffset;
    engine::Vector3 _activeRotation;
    bool _canFollow = false;
};

class IdleAreaArrowIndicator : public engine::Component {
public:
    float _distance = 2.5f;
    float _height = 5;

    void Initialize(IdleAreaController* controller, IStoryCharacter* character);
    void SetTarget(IdleAreaInteractable* point);
    void IdleAreaFinish();
    void FixedUpdate() override;
    void OnDestroy() override;
    IdleAreaInteractable* CurrentTarget() const { return _currentTarget; }
    void CalculatePositionAndRotation();

private:
    void Unsubscribe();
    IdleAreaController* _idleAreaController = nullptr;
    engine::Transform* _storyCharacterTransform = nullptr;
    IdleAreaInteractable* _currentTarget = nullptr;
    bool _canFollow = false;
    bool _subscribed = false;
};

class IdleAreaBillboard : public engine::Component {
public:
    engine::Transform* _camera = nullptr;
    void LateUpdate() override;
};

} // namespace StudioZorvik::IdleStory
