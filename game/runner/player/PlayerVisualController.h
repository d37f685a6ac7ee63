#pragma once
// PlayerVisualController: what the player sees change on the character during a run (hair growing from
// pickups and taking their colour, praise texts, haptics, the reverse-area mark, the save-hair shield,
// wings and seasonal ghosts) and the run's hair counters. Its second duty is dressing the character:
// the hair set of the worn hair style, carried over from the previous hair, and the hair colour.

#include "game/character/WornLook.h"
#include "game/core/CharacterDataManager.h"
#include "game/core/records/ColorSpray.h"
#include "game/core/records/ShopTypes.h"
#include "game/core/records/ThemeType.h"
#include "game/framework/ZorvikAction.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Collider;
class SceneObject;
class Transform;
} // namespace engine

namespace StudioZorvik {

namespace IdleStory {
class IStoryCharacter;
}
class PlayerController;
class HairBaseController;
namespace SkinSystem {
class ModelInfo;
}

class PlayerVisualController : public engine::Component, public SkinSystem::IWornLook {
public:
    /// Local-scale magnitude above which a pickup is a mega pickup worth 5 units.
    static constexpr float MegaPickupScale = 2.5f;
    static constexpr int MegaPickupUnits = 5;

    /// The hair-style template for an item id on normal or low quality; by default the template of that
    /// name (low quality: name + "Optimized" when there is one).
    static inline std::function<engine::SceneObject*(const std::string& style, bool lowQuality)>
        FindHairTemplate;
    /// The hair-pickup particle at a pose; unset, the game's particle table plays it.
    static inline std::function<void(engine::Vector3 position, engine::Vector3 euler)>
        PlayHairCollectParticle;

    engine::SceneObject* _player21HatObject = nullptr;
    /// The worn accessories: the older shop's single one, and the new shop's hand and head ones.
    engine::Ref<engine::SceneObject> activeAccessory;
    engine::Ref<engine::SceneObject> _activeHandAccessory;
    engine::Ref<engine::SceneObject> _activeHeadAccessory;
    engine::SceneObject* _player31WingsObject = nullptr;
    engine::SceneObject* _saveYourHairShield = nullptr;
    engine::SceneObject* _reverseAreaQuestionMark = nullptr;
    std::vector<engine::SceneObject*> _halloweenGhostFXs;
    PlayerController* playerController = nullptr;
    std::shared_ptr<SprayBase> LastSelectedHair;
    /// A hair style taken on the lane grows to this many bones at once.
    static constexpr int LaneHairStyleBones = 21;
    int CollectedTotalHairCount = 0;
    int TotalCutCount = 0;
    std::string lastFeedbackText;
    bool _isInReverseArea = false;
    float _lowEndParticleTime = -1e9f;
    ZorvikAction<bool> OnControlWings;
    /// Raises OnControlWings (when it has listeners).
    void SetWingsShown(bool show) override;
    std::vector<engine::SceneObject*> WornAccessories() const override;

    HairBaseController* hairBaseController() const;
    /// The player hub (looked up on the same object when not linked).
    PlayerController* Hub() const;
    SkinSystem::ModelInfo* ModelInfo() const;
    static int visualFeedBackFrequency();

    void Init();
    void AddHair();
    void AddHairOnBonusLevelFinish() { AddHair(); }
    void AddHairInEditor() {}
    void CollectAddHairInfos(float magnitude);
    void VisualFeedBack(int index);
    void SetSaveHairShieldActive(bool active);
    void ControlWings(bool value);
    void ControlHalloweenGhosts(bool active);
    void ActivateHalloweenGhosts();
    void DeactivateHalloweenGhosts();

    // Dressing.
    void SetCharacterData(const std::string& hairName, bool destroyImmediate);
    void UpdateHairData(const std::string& hairName, bool destroyImmediate);
    void UpdateHairStyle(bool checkBone, bool destroyImmediate);
    void UpdateInstantiatedHairMaterials();
    void ChangeHairColor(const SprayBase& spray);
    void SetCharacterHeadMaterial(const std::string& name);
    /// The new shop's hand or head accessory.
    void UpdateAccessoryData(ShopType kind);
    /// The older shop's single accessory.
    void UpdateAccessoryData();
    void SetAccessoryTransform(engine::Transform* accessory, const CharacterData& placement);
    /// The plain look of the idle story area, for the character that walks in.
    void OnIdleAreaStart(IdleStory::IStoryCharacter* character);
    /// Back from the story area: the equipped skin goes on again, with its hair and accessories.
    void OnIdleAreaFinished();
    void SetDefaultHairVisually();

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::DelayedCallHandle _idleAreaHair;
    /// Takes the lane's shop item: worn for the rest of the run, kept for the level end's showroom.
    void OnPlayerCollectedItemOnLane(engine::Collider* other);
    void OnPlayerCollectedHair(engine::Collider* other);
    void OnPlayerHairCutted();
    void OnAddPlayerCuttedHair(int count);
    void OnPlayerTouchedReverseArea(engine::Collider* other);
    void OnGameFinish();
    void OnPlayerGivenSecondChance();
    void OnPlayerTouchedBattlePassCurrency(engine::Collider* other);
    void ThemeChanged(ThemeType theme);
    void HairParticle();
    bool X2Active() const;
    /// Builds the hair set of a style under the head, carrying the old hair's pose (and, with
    /// checkBone, its grown length) over; `announce` also sets the cut-piece style, re-applies the colour
    /// and the base hair cap and raises the hair-style change.
    void BuildHairStyle(const std::string& style, bool checkBone, bool destroyImmediate, bool announce);
    /// Takes off the accessory in the slot and, when one of the kind is worn, puts it on its bone.
    void WearAccessory(engine::Ref<engine::SceneObject>& worn, bool wearing, ShopType kind);
    bool subscribed_ = false;
};

} // namespace StudioZorvik
