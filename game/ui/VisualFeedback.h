#pragma once
// The floating word over the player's head ("PERFECT", "GREAT" ...): it appears where the head is on
// the screen, rises and fades out over 2 s. A new word while one is rising replaces it at once, from
// the new head position and with full alpha.

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Outline;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik {

class VisualFeedback : public engine::Component {
public:
    static constexpr const char* TweenId = "VisualEffect";

    engine::Text* _visualText = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void StartVisualFeedback(std::string txt, engine::Transform* head);

private:
    std::vector<engine::Outline*> _outlines;
    bool _subscribed = false;
};

} // namespace StudioZorvik
