/*
 * Switches a body model between its two meshes, hands out its renderer and bones, and copies the
 * local poses that a revive needs. Capture and restore skip parts that are not set, so a partly
 * filled model works too.
 */
#include "game/shop/ModelInfo.h"

#include "game/shop/CharacterChanger.h"
#include "game/shop/DressInfo.h"
#include "game/shop/HairInfo.h"

#include "engine/core/CloneMap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"

namespace StudioZorvik::SkinSystem {

void ModelInfo::UpdateMeshByQuality(bool isLowQuality) {
    // The high mesh is hidden only when a low one exists to replace it; otherwise the body would
    // vanish at low quality.
    if (LowQuality) {
        LowQuality->SetActive(isLowQuality);
        if (HighQuality) HighQuality->SetActive(!isLowQuality);
    } else if (HighQuality) {
        HighQuality->SetActive(true);
    }
}

engine::Renderer* ModelInfo::GetRenderer(bool isLowQuality) const {
    // There is no fallback to the other mesh here: asking for low quality without a low mesh gives
    // null, even though UpdateMeshByQuality shows the high one.
    engine::SceneObject* mesh = isLowQuality ? LowQuality.Get() : HighQuality.Get();
    return mesh ? mesh->GetComponent<engine::Renderer>() : nullptr;
}

engine::Transform* ModelInfo::GetParent(AccessoryParentType type) const {
    switch (type) {
    case AccessoryParentType::Head:
        return Head.Get();
    case AccessoryParentType::Hand:
        return Hand.Get();
    }
    return nullptr;
}

// Passes the reference fields through the map, the raw myCharacterChanger pointer included. A
// reference field added to the class needs its own line here.
void ModelInfo::RemapReferences(const engine::CloneMap& map) {
    map.Remap(Head);
    map.Remap(Hand);
    map.Remap(hair);
    map.Remap(headFollowPoint);
    map.Remap(faceBase);
    map.Remap(ActiveHairInfo);
    map.Remap(Animator);
    map.Remap(Dresses);
    map.Remap(HairInfos);
    map.Remap(LowQuality);
    map.Remap(HighQuality);
    map.Remap(myCharacterChanger);
}

std::shared_ptr<SecondChanceInfo> ModelInfo::GetSecondChanceValues() const {
    // Fields of a part that is not set keep the defaults of SecondChanceInfo.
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
        // The body is handed back to physics after the pose is written, so the simulation starts
        // from the restored pose.
        if (auto* body = hair->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
    }
    if (headFollowPoint) {
        headFollowPoint->SetLocalPosition(info->headFollowObjectPos);
        headFollowPoint->SetLocalEulerAngles(info->headFollowObjectRot);
    }
}

} // namespace StudioZorvik::SkinSystem
