#pragma once
// The player's own character beside the win screen's mini leaderboard, dressed exactly as the player
// is (skin, hair style, hair colour, accessories) through the preview steps of the shop's preview
// character. It hides while the shop or the popup list opened from the mini leaderboard is up and is
// dressed again whenever it is shown.
//
// The component sits on the screen's picture of the character (a RawImage). Its 3D stage (the preview
// character on a stand, and the camera that draws them into the picture's render target) is made from
// `_stageTemplate` once, and is up only while the component is enabled.

#include "game/core/records/ColorSpray.h"
#include "game/core/records/ShopTypes.h"
#include "game/framework/ZorvikAction.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Material;
class SceneObject;
} // namespace engine

namespace StudioZorvik {

class ShowroomCharacter;
struct ShopItemData;

class LeaderboardCharacterUpdater : public engine::Component {
public:
    /// The preview character; taken from the stage when the data leaves it empty.
    ::StudioZorvik::ShowroomCharacter* ShowroomCharacter = nullptr;
    /// The stand under the character (optional); the stage's "Platform" when left empty.
    engine::SceneObject* _platform = nullptr;
    /// The 3D stage made once for this picture.
    engine::SceneObject* _stageTemplate = nullptr;
    std::shared_ptr<SprayBase> lastSprayBase;

    static inline ZorvikAction<> OnShowCharacter;
    static inline ZorvikAction<> OnHideCharacter;
    /// The hair-contact colliders go to the hair's spring chain this long after a hair-style swap.
    static constexpr float BoingDelay = 0.03f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetCharacter();
    void ShowCharacter();
    void HideCharacter();
    void SetHairType();
    void SetHair(const std::string& hairItemId);
    /// New shop: the hand or head accessory of that catalogue record (null: none of that kind).
    void UpdateAccessoryData(const ShopItemData* item);
    /// Legacy shop: the one accessory of that id.
    void UpdateAccessoryData(const std::string& accessoryId);
    void UpdateBoing(::StudioZorvik::ShowroomCharacter* character);
    void ChangeHairColor(const std::shared_ptr<engine::Material>& material);
    void ChangeHairColor(const RainBowSpray& rainbow);
    void SetHeadMaterial();

    engine::SceneObject* Stage() const { return _stage.Get(); }
    engine::SceneObject* ActiveAccessory() const { return activeAccessory.Get(); }
    engine::SceneObject* ActiveHandAccessory() const { return _activeHandAccessory.Get(); }
    engine::SceneObject* ActiveHeadAccessory() const { return _activeHeadAccessory.Get(); }

private:
    void MakeStage();
    void Subscribe(bool on);
    /// The new shop's accessory of that kind (an id can stand in both accessory lists).
    void UpdateAccessoryData(ShopType kind, const std::string& itemId);

    engine::Ref<engine::SceneObject> _stage;
    engine::Ref<engine::SceneObject> activeAccessory;
    engine::Ref<engine::SceneObject> _activeHandAccessory;
    engine::Ref<engine::SceneObject> _activeHeadAccessory;
    bool _subscribed = false;
};

} // namespace StudioZorvik
