/*
 * Moves three marks around one another's places in endless tween loops. Awake stores the resting
 * local positions, OnEnable builds one sequence per mark from them, and OnDisable kills the
 * sequences and puts the marks back.
 */
#include "game/runner/level/ReverseAreaQuestionMark.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace StudioZorvik {

void ReverseAreaQuestionMark::Awake() {
    _positions.clear();
    // An empty mark still gets an entry, which keeps both lists aligned by index.
    for (const auto& mark : _questionMarks)
        _positions.push_back(mark ? mark->LocalPosition() : engine::Vector3::Zero());
}

// Mark 0 with places 1, 2, 0 visits its neighbours and comes home in 3 x 0.75 = 2.25 s, so the
// loop restarts without a jump.
engine::Sequence ReverseAreaQuestionMark::BuildLoop(int mark, const int (&places)[3],
                                                    const float (&heights)[3]) {
    engine::Sequence s = engine::Tween::NewSequence();
    engine::Transform* t = _questionMarks[static_cast<std::size_t>(mark)].Get();
    for (int step = 0; step < 3; ++step) {
        // The height tween runs beside the move and has the last word on y.
        s.Append(engine::TransformTweens::LocalMove(t, _positions[static_cast<std::size_t>(places[step])],
                                                    _duration))
            .Join(engine::TransformTweens::LocalMoveY(t, heights[step], _duration)
                      .SetEase(engine::Ease::OutBack));
    }
    s.SetLoops(-1).SetTarget(this);
    return s;
}

void ReverseAreaQuestionMark::OnEnable() {
    if (static_cast<int>(_questionMarks.size()) < MarkCount ||
        static_cast<int>(_positions.size()) < MarkCount)
        return;
    for (const auto& mark : _questionMarks)
        if (!mark) return;
    // In each step the three loops name three different places, so no two marks head for the same
    // one.
    _sequence0 = BuildLoop(0, {1, 2, 0}, {0.1f, 0.2f, 0.1f});
    _sequence1 = BuildLoop(1, {2, 0, 1}, {0.2f, 0.1f, 0.2f});
    _sequence2 = BuildLoop(2, {0, 1, 2}, {0.1f, 0.2f, 0.1f});
}

void ReverseAreaQuestionMark::OnDisable() {
    // The sequences must stop first, or they would move the marks off the restored positions.
    _sequence0.Kill();
    _sequence1.Kill();
    _sequence2.Kill();
    for (std::size_t i = 0; i < _questionMarks.size() && i < _positions.size(); ++i)
        if (engine::Transform* t = _questionMarks[i].Get()) t->SetLocalPosition(_positions[i]);
}

} // namespace StudioZorvik
