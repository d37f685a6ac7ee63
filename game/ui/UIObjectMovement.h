#pragma once
// An interface object that pops in at its first waypoint, flies along the waypoints and bursts into a
// hair-collect particle at the end; the season-pass entry flies its points with it. StopAnimation
// only stops the pop-in: a flight that has already left runs to its end.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace engine {
class Image;
class RectTransform;
} // namespace engine

namespace StudioZorvik {

class UIObjectMovement : public engine::Component {
public:
    float _duration = 1.0f;
    engine::Image* _object = nullptr;
    engine::RectTransform* _effect = nullptr;
    std::vector<engine::RectTransform*> _waypoints;

    void OnDestroy() override;
    void StartAnimation(std::function<void()> onComplete = {});
    void StopAnimation();

    /// The pop-in is running (tests).
    bool PopInRunning() const { return _sequence.IsActive(); }

private:
    void Fly(std::function<void()> onComplete);
    void Land(std::function<void()> onComplete);

    engine::RectTransform* _objectRect = nullptr;
    engine::Sequence _sequence;
    std::vector<engine::Vector3> _waypointPositions;
};

} // namespace StudioZorvik
