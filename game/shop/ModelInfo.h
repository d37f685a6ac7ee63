#pragma once
// ModelInfo: one dressed body model of the character: its head and hand bones, the current hair object,
// the head-follow point, the face object, the body's animator and its pose offsets. It also captures and
// restores the revive pose.

#include "game/core/CharacterDataManager.h"
#include "game/runner/player/SecondChanceInfo.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class Renderer;
class SceneObject;
class Transform;
} // namespace engine

namespace StudioZorvik::SkinSystem {

class CharacterChanger;
class DressInfo;
class HairInfo;

class ModelInfo : public engine::Component {
public:
    engine::Ref<engine::Transform> Head;
    engine::Ref<engine::Transform> Hand;
    /// The current hair object.
    engine::Ref<engine::SceneObject> hair;
    engine::Ref<engine::Transform> headFollowPoint;
    /// The face object; may be absent.
    engine::Ref<engine::SceneObject> faceBase;
    /// The base hair cap shown last.
    engine::Ref<HairInfo> ActiveHairInfo;
    std::vector<engine::Ref<DressInfo>> Dresses;
    std::vector<engine::Ref<HairInfo>> HairInfos;
    /// The body's two meshes; LowQuality may be absent.
    engine::Ref<engine::SceneObject> LowQuality;
    engine::Ref<engine::SceneObject> HighQuality;
    engine::Ref<engine::Animator> Animator;
    CharacterChanger* myCharacterChanger = nullptr;
    engine::Vector3 pos;
    engine::Vector3 rot;
    engine::Vector3 scale{1, 1, 1};
    engine::Vector3 HairPosOffset;

    /// Shows the low- or high-quality body mesh (the high one when there is no low one).
    void UpdateMeshByQuality(bool isLowQuality);
    engine::Renderer* GetRenderer(bool isLowQuality) const;
    /// The head bone for Head, the hand bone for Hand, nothing otherwise.
    engine::Transform* GetParent(AccessoryParentType type) const;
    void RemapReferences(const engine::CloneMap& map) override;

    /// A new revive pose with the hair's and head-follow point's local poses and the head's parent and
    /// local pose.
    std::shared_ptr<SecondChanceInfo> GetSecondChanceValues() const;
    /// Restores the hair's and head-follow point's local poses and makes the hair's rigid body
    /// non-kinematic; the head fields are carried, not applied.
    void SetSecondChanceValues(const SecondChanceInfo* info);
};

} // namespace StudioZorvik::SkinSystem
