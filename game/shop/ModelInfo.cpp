#include "game/shop/ModelInfo.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace StudioZorvik::SkinSystem {

std::shared_ptr<SecondChanceInfo> ModelInfo::GetSecondChanceValues() const {
    auto info = std::make_shared<SecondChanceInfo>();
    if (hair) {
        info->hairPos = hair->GetTransform()->LocalPosition();
        info->hairRot = hair->GetTransform()->LocalEulerAngles();
    }
    if (headFollowPoint) {
        info->headFollowObjectPos = headFollowPoint->LocalPosition();
        info->headFollowObjectRot = headFollowPoint->LocalEulerAngles();
    }
    if (Head) {
        info->headParent = Head->Parent();
        info->headPos = Head->LocalPosition();
        info->headRot = Head->LocalEulerAngles();
    }
    return info;
}

void ModelInfo::SetSecondChanceValues(const SecondChanceInfo* info) {
    if (!info) return;
    if (hair) {
        hair->GetTransform()->SetLocalPosition(info->hairPos);
        hair->GetTransform()->SetLocalEulerAngles(info->hairRot);
        if (auto* body = hair->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
    }
    if (headFollowPoint) {
        headFollowPoint->SetLocalPosition(info->headFollowObjectPos);
        headFollowPoint->SetLocalEulerAngles(info->headFollowObjectRot);
    }
}

} // namespace StudioZorvik::SkinSystem
