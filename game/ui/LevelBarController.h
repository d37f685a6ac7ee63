#pragma once
// The in-run bar that shows how far the runner has come towards the finish, with the level number.
// Its activation is the moment the level-started event is sent. The marker's anchored x goes linearly
// from minValue at the start to maxValue at the finish, clamped to that range.

#include "game/framework/ZorvikAction.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Image;
class Text;
class Transform;
class RectTransform;
} // namespace engine

namespace StudioZorvik {

class LevelBarController : public engine::Component {
public:
    engine::Image* slider = nullptr;
    engine::Text* levelText = nullptr;
    /// Optional: the part of the bar already run, filled up to the marker.
    engine::Image* fill = nullptr;
    float minValue = -250.0f;
    float maxValue = 250.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    void Init();
    void CloseBar();
    void ActivateLevelText(bool active);

    /// The marker's x for a remaining distance to the finish.
    float MarkerX(float remainingDistance) const;
    /// Fills the bar up to the marker at `markerX`.
    void ShowProgress(float markerX);
    float InitialDistance() const { return initialDistance; }

private:
    void OnTouchedFinish();

    engine::Ref<engine::Transform> finishPoint;
    float zDistance = 0;
    float initialDistance = 0;
    engine::RectTransform* sliderRect = nullptr;
    float startZPos = 0;
    engine::Vector3 defaultScale{1, 1, 1};
    bool subscribed_ = false;
    ZorvikHandler<engine::Collider*> finishHandler_;
};

} // namespace StudioZorvik
