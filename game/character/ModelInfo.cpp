/*
 * A body model's data is served here to the code that dresses and places a character: its mesh for
 * the quality level, its attachment points, and the pose records of its accessories.
 * GetCharacterData remembers the record it last found, and CaptureAccessoryPose later writes the
 * worn accessory's pose into that record, so the lookup must come first. Awake stores the hair's
 * starting pose for SetDefault, while the second-chance pair saves and restores poses around an
 * interruption of the run.
 */
#include "game/character/ModelInfo.h"

#include "game/character/CharacterChanger.h"
#include "game/character/DressInfo.h"
#include "game/character/HairInfo.h"
#include "game/character/WornLook.h"
#include "game/core/GameManager.h"
#include "game/framework/ZorvikLogger.h"

#include "engine/core/CloneMap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"

namespace StudioZorvik::SkinSystem {

void ModelInfo::UpdateMeshByQuality(bool isLowQuality) {
    // With both meshes present exactly one is active. A model with only the high-quality mesh
    // shows it at either level, so the body never disappears on a weak device.
    if (LowQuality) {
        LowQuality->SetActive(isLowQuality);
        if (HighQuality) HighQuality->SetActive(!isLowQuality);
    } else if (HighQuality) {
        HighQuality->SetActive(true);
    }
}

engine::Renderer* ModelInfo::GetRenderer(bool isLowQuality) const {
    engine::SceneObject* mesh = isLowQuality ? LowQuality.Get() : HighQuality.Get();
    // Null when the model has no mesh object for that level or the object has no renderer, so
    // callers must check.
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
    map.Remap(player21HatObject);
    map.Remap(Hair);
}

void ModelInfo::Awake() {
    if (hair) {
        // Read before anything moves the hair, since SetDefault returns to these values.
        defaultPos = hair->GetTransform()->LocalPosition();
        defaultRot = hair->GetTransform()->LocalEulerAngles();
    }
}

const StudioZorvik::CharacterData* ModelInfo::GetCharacterData(const std::string& accessoryName) {
    lastAccessoryName = accessoryName;
    StudioZorvik::CharacterData* found = nullptr;
    // A model with its own list uses that list alone: a name missing there gives null, even if the
    // shared table has it. The loop takes references because the returned pointer must lead to the
    // stored element, not to a copy.
    if (!AccesorySkins.empty()) {
        for (AccessorySkinInfo& skin : AccesorySkins)
            if (skin.CharacterData.objectName == accessoryName) {
                found = &skin.CharacterData;
                break;
            }
    } else if (StudioZorvik::GameManager* game = StudioZorvik::GameManager::instance()) {
        if (StudioZorvik::CharacterDataManager* table = game->GetCharacterDataManager())
            found = table->GetCharacterData(accessoryName);
    }
    lastCharacterData = found;
    return found;
}

bool ModelInfo::CaptureAccessoryPose() {
    // Without a successful GetCharacterData there is no record to write to.
    if (lastCharacterData == nullptr) return false;
    auto* looks = GetSceneObject()->GetComponentInParent<IWornLook>();
    if (looks == nullptr) return false;
    // The worn accessory of the placement, else the one worn.
    engine::SceneObject* worn = nullptr;
    for (engine::SceneObject* candidate : looks->WornAccessories()) {
        if (candidate == nullptr) continue;
        if (worn == nullptr) worn = candidate;
        // rfind with position 0 tests for a prefix, so "Hat" also matches an object called
        // "Hat(Clone)". If no name matches, the first non-null accessory is used.
        if (candidate->Name().rfind(lastAccessoryName, 0) == 0) {
            worn = candidate;
            break;
        }
    }
    if (worn == nullptr) return false;
    const engine::Transform* t = worn->GetTransform();
    lastCharacterData->objectLocalPos = t->LocalPosition();
    lastCharacterData->objectLocalRot = t->LocalEulerAngles();
    lastCharacterData->objectLocalScale = t->LocalScale();
    StudioZorvik::ZorvikLogger::Log(lastAccessoryName + " data Updated",
                                    StudioZorvik::LogEnvironment::Production);
    return true;
}

void ModelInfo::SetParent(engine::Transform* parent, bool setDefaultLocals) {
    if (myCharacterChanger != nullptr) {
        // The model goes under its changer and the changer under the new parent, so the whole
        // character moves as one. Both keep their local poses.
        GetTransform()->SetParent(myCharacterChanger->GetTransform(), false);
        myCharacterChanger->GetTransform()->SetParent(parent, false);
    }
    if (setDefaultLocals) SetDefault();
}

void ModelInfo::SetDefault() {
    if (!hair) return;
    hair->GetTransform()->SetLocalPosition(defaultPos);
    hair->GetTransform()->SetLocalEulerAngles(defaultRot);
}

void ModelInfo::SetDanceParameter(float value) {
    // The check skips controllers that lack this parameter, as not each body's animator needs to
    // have it.
    if (Animator && Animator->HasParameter(DanceParameter)) Animator->SetFloat(DanceParameter, value);
}

std::shared_ptr<SecondChanceInfo> ModelInfo::GetSecondChanceValues() const {
    // Parts the model lacks keep the struct's initial values, so the result is never null.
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
        // Physics takes over the hair again only after its pose is back, so the simulation starts
        // from the restored place.
        if (auto* body = hair->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
    }
    if (headFollowPoint) {
        headFollowPoint->SetLocalPosition(info->headFollowObjectPos);
        headFollowPoint->SetLocalEulerAngles(info->headFollowObjectRot);
    }
}

} // namespace StudioZorvik::SkinSystem
