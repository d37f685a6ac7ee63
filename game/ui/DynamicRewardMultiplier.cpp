/*
 * Writes a multiplier label and runs its pulse through one tween handle, which starting, stopping
 * and disabling all kill first.
 */
#include "game/ui/DynamicRewardMultiplier.h"

#include "game/framework/FelUtil.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"

#include <string>

namespace StudioZorvik {

void DynamicRewardMultiplier::SetMultiplier(int n) {
    multiplier_ = n;
    std::string sign = Felmora::FelUtil::X_TEXT();
    if (sign.empty()) sign = "x"; // no language loaded yet
    if (auto* label = GetComponent<engine::Text>()) label->SetText(sign + std::to_string(n));
}

void DynamicRewardMultiplier::AnimateDynamicReward() {
    // Without the kill, a second call would leave two endless tweens working on the same scale;
    // the reset makes the new pulse start from 1 even if the old one was cut off midway.
    pulse_.Kill();
    engine::Transform* t = GetTransform();
    t->SetLocalScale({1, 1, 1});
    pulse_ = engine::TransformTweens::Scale(t, PulseScale, PulseTime)
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(-1, engine::LoopType::Yoyo)
                 .SetTarget(this);
}

void DynamicRewardMultiplier::StopDynamicReward() {
    pulse_.Kill();
    GetTransform()->SetLocalScale({1, 1, 1});
}

void DynamicRewardMultiplier::OnDisable() {
    StopDynamicReward();
}

} // namespace StudioZorvik
