#pragma once
// The new shop's 3D preview: the shop's preview character dressed in everything equipped, turned and
// moved to suit the tab (its back for hair colours and styles, its front otherwise) and animated when
// an item is tried: the change animation with a burst for a new skin, the equip animation for a head
// or hand accessory, then the idle that fits what is worn. It stands on the shop's stage; the new shop
// panel drives it.

#include "game/character/CharacterChanger.h"
#include "game/core/records/ColorSpray.h"
#include "game/core/records/ShopTypes.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
class Animator;
class SceneObject;
class Transform;
} // namespace engine

namespace StudioZorvik {

struct CharacterData;
class NewShopPanel;
class ShopPanelController;
class ShowroomCharacter;
class UIManager;

class NewShopPanelObjectsController : public engine::Component {
public:
    /// The preview that is turned and moved (the shop controller's preview character when not set).
    ShowroomCharacter* _character = nullptr;
    engine::Vector3 _femaleCharacterPosition{0.35f, 0, 0};
    float _femaleCharacterScale = 1;
    engine::Vector3 _maleCharacterPosition{0.35f, 0, 0};
    float _maleCharacterScale = 0.92f;
    int characterRandomSeed = 11;
    /// The part of the change point at which the skin-change burst starts.
    float characterChangeParticleTime = 0.93f;
    /// Holder of the skin-change burst's particle systems (may be absent).
    engine::Transform* _characterChangeParticlesParent = nullptr;

    static constexpr float kChangePoint = 0.6f;

    void Initialize(UIManager* uiManager, ShopPanelController* controller, NewShopPanel* panel);
    void OnEnable() override;
    /// Keeps the skin-change puff from playing until a skin change starts it.
    void QuietChangeParticles();
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

    /// Stages an item of a kind (the tab's equipped item or one just equipped).
    void CreatePrefab(ShopType type, const std::string& itemId);
    void ShopPlayerPlayAnimation(bool play);
    void ShopPlayerPlayAnimation(ShopType type);
    float GetCurrentAnimationNormalTime(engine::Animator* animator = nullptr) const;
    float GetAnimationLength(const std::string& state) const;
    std::string GetLastItem(ShopType type) const;
    void SetLastItem(ShopType type, const std::string& itemId);

    // For the panel, tools and tests.
    bool IsInitialized() const { return initialized_; }
    ShowroomCharacter* Character() const { return _character; }
    SkinSystem::ModelType ActiveModelType() const { return _activeModelType; }
    engine::Animator* ActiveAnimator() const;
    engine::SceneObject* ActiveHandAccessory() const { return _activeHandAccessory.Get(); }
    engine::SceneObject* ActiveHeadAccessory() const { return _activeHeadAccessory.Get(); }
    const CharacterData* HandAccessoryData() const { return _handAccessoryData; }
    /// The yaw and local x the preview turns to for a tab.
    float TargetYaw(ShopType type) const;
    float TargetX(ShopType type) const;
    /// The idle state for what is worn now.
    std::string IdleState() const;
    /// The hand equipment state of a placement's group.
    static std::string HandEquipmentState(const CharacterData* placement);
    /// The state the last cross-fade asked for (empty before any).
    const std::string& LastCrossFadeState() const { return lastCrossFade_; }

private:
    void BuildBasePreview();
    void Dress(const std::string& skin);
    void RememberModel();
    void TurnFor(ShopType type);
    void SetHairStyle();
    void SetHairColor(const std::string& itemId);
    void PlaceAccessory(ShopType kind, const std::string& itemId);
    void AccessoryBurst(ShopType kind);
    void ChangeSkin(const std::string& itemId);
    void SkinSwitch(const std::string& itemId, float length);
    void PlayChangeParticles();
    void CrossFade(const std::string& state, std::function<void()> then);
    void PlayIdle(bool crossFaded);
    void PlayHandItemIdleWhenReady();
    void Later(float seconds, std::function<void()> call);

    UIManager* _uiManager = nullptr;
    ShopPanelController* _shopPanelController = nullptr;
    NewShopPanel* _shopPanel = nullptr;
    engine::Ref<engine::SceneObject> _activeHandAccessory;
    engine::Ref<engine::SceneObject> _activeHeadAccessory;
    std::shared_ptr<SprayBase> _lastSprayBase;
    engine::Animator* _activeModelAnimator = nullptr;
    SkinSystem::ModelType _activeModelType = SkinSystem::ModelType::Female;
    std::map<ShopType, std::string> _lastItemShopTypeDictionary;
    engine::DelayedCallHandle _crossFadeAnimationRun;
    engine::DelayedCallHandle _crossFadeRoutine;
    std::vector<engine::DelayedCallHandle> pending_;
    float _crossFadeTime = 0.25f;
    const CharacterData* _handAccessoryData = nullptr;
    std::string lastCrossFade_;
    bool initialized_ = false;
    bool changeParticlesQuiet_ = false;
    bool subscribed_ = false;
};

} // namespace StudioZorvik
