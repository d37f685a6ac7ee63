/*
 * Bobs the token in an endless two-step sequence that a delayed call starts. OnDestroy ends both
 * the pending call and the running sequence.
 */
#include "game/runner/level/BattlePassCurrency.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace StudioZorvik {

void BattlePassCurrency::Awake() {
    // The call fires later, so it holds a Ref and checks that the token still exists.
    engine::Ref<BattlePassCurrency> self = this;
    startCall_ = engine::DelayedCall::Run(StartDelay, [self] {
        if (BattlePassCurrency* token = self.Get()) token->StartAnimation();
    });
}

void BattlePassCurrency::OnDestroy() {
    startCall_.Kill();
    bob_.Kill();
}

void BattlePassCurrency::StartAnimation() {
    // Calling again replaces the running bob, and the height at that moment becomes the new base.
    bob_.Kill();
    engine::Transform* t = GetTransform();
    _startPosition = t->Position();
    bob_ = engine::Tween::NewSequence();
    bob_.Append(engine::TransformTweens::MoveY(t, _startPosition.y + BobHeight, BobTime))
        .Append(engine::TransformTweens::MoveY(t, _startPosition.y, BobTime))
        .SetLoops(-1)
        .SetTarget(this);
}

void BattlePassCurrency::Hide() {
    GetSceneObject()->SetActive(false);
}

} // namespace StudioZorvik
