#pragma once
// ModelInfo: one dressed body model of the character: its head and hand bones, the current hair object,
// the head-follow point, the face object, the body's animator and its pose offsets. It also captures and
// restores the revive pose, and captures an accessory's pose placed by hand.

#include "game/character/SecondChanceInfo.h"
#include "game/core/CharacterDataManager.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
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

/// One accessory placement on this model.
struct AccessorySkinInfo {
    int ID = 0;
    StudioZorvik::CharacterData CharacterData;
};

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
    /// Accessory placements of this model; when empty the game's shared placement table answers.
    std::vector<AccessorySkinInfo> AccesorySkins;
    /// A hat one skin wears; previews hide it while a head accessory is worn.
    engine::Ref<engine::SceneObject> player21HatObject;
    /// The current hair-style object of a preview character.
    engine::Ref<engine::SceneObject> Hair;
    /// The local pose of `hair`, recorded at creation.
    engine::Vector3 defaultPos;
    engine::Vector3 defaultRot;
    std::string lastAccessoryName;
    /// The placement looked up last; the pose capture writes into it.
    StudioZorvik::CharacterData* lastCharacterData = nullptr;
    static inline const std::string DanceParameter = "DanceBlend";

    /// Shows the low- or high-quality body mesh (the high one when there is no low one).
    void UpdateMeshByQuality(bool isLowQuality);
    engine::Renderer* GetRenderer(bool isLowQuality) const;
    /// The head bone for Head, the hand bone for Hand, nothing otherwise.
    engine::Transform* GetParent(AccessoryParentType type) const;
    void RemapReferences(const engine::CloneMap& map) override;
    void Awake() override;

    /// The placement of an accessory on this model (the shared table when the model has none), or
    /// nothing.
    const StudioZorvik::CharacterData* GetCharacterData(const std::string& accessoryName);
    /// Re-parents this model under its changer and the changer under `parent`.
    void SetParent(engine::Transform* parent, bool setDefaultLocals);
    /// Gives `hair` back its recorded local pose.
    void SetDefault();
    /// The developer's pose capture (the S key of a development build): the worn accessory's local
    /// pose on the runner goes into the placement looked up last, so the next dressing wears it as
    /// placed by hand (nothing is saved). Logs "<accessory> data Updated"; false when there is no
    /// placement looked up or no accessory worn.
    bool CaptureAccessoryPose();
    /// 1 while a hand accessory is held, 0 otherwise.
    void SetDanceParameter(float value);

    /// A new revive pose with the hair's and head-follow point's local poses and the head's parent and
    /// local pose.
    std::shared_ptr<SecondChanceInfo> GetSecondChanceValues() const;
    /// Restores the hair's and head-follow point's local poses and makes the hair's rigid body
    /// non-kinematic; the head fields are carried, not applied.
    void SetSecondChanceValues(const SecondChanceInfo* info);
};

} // namespace StudioZorvik::SkinSystem
