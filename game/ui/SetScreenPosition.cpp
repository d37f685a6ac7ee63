/*
 * Picks one of three stored position and scale pairs when the component starts and writes it to
 * the object, through its RectTransform or, without one, straight to its transform.
 */
#include "game/ui/SetScreenPosition.h"

#include "game/core/SpriteManager.h"
#include "game/ui/ScaleAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace StudioZorvik {

void SetScreenPosition::Start() {
    Apply(Felmora::SystemControlManager::IsIpad(), Felmora::SystemControlManager::AboveIphone8());
}

void SetScreenPosition::Apply(bool isIpad, bool aboveIphone8) {
    engine::Vector3 pos = LowPhonePos;
    engine::Vector3 scale = LowPhoneScale;
    // The iPad test comes first, so it wins when both flags are true.
    if (isIpad) {
        pos = IpadPos;
        scale = IpadScale;
    } else if (aboveIphone8) {
        pos = HighPhonePos;
        scale = HighPhoneScale;
    }
    auto* rect = GetSceneObject()->GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        GetTransform()->SetLocalScale(scale);
        GetTransform()->SetLocalPosition(pos);
        return;
    }
    rect->SetLocalScale(scale);
    rect->SetAnchoredPosition({pos.x, pos.y});
    if (!animateOnEnable) return;
    if (auto* pop = GetSceneObject()->GetComponent<ScaleAnimation>()) {
        // The pop-in starts from 0 and grows to its stored scale, so that has to be this
        // placement's scale before it plays.
        pop->SetInitialScale(scale);
        pop->PlayAnimation(true);
    }
}

} // namespace StudioZorvik
