#pragma once
// ReverseAreaQuestionMark: three question marks above the runner while its steering is reversed. While
// the object is active the marks chase each other's places in three-step loops, bobbing up and down;
// switched off, they rest at their own places.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class Transform;
}

namespace StudioZorvik {

class ReverseAreaQuestionMark : public engine::Component {
public:
    static constexpr int MarkCount = 3;

    std::vector<engine::Ref<engine::Transform>> _questionMarks;
    std::vector<engine::Vector3> _positions;
    engine::Sequence _sequence0;
    engine::Sequence _sequence1;
    engine::Sequence _sequence2;
    float _duration = 0.75f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence BuildLoop(int mark, const int (&places)[3], const float (&heights)[3]);
};

} // namespace StudioZorvik
