#pragma once
// The legacy shop's stage: a platform with the shop's preview character on it. When a tab opens or a
// cell is chosen it dresses the preview in that item and everything else worn, turns it to show its
// front (or its back for hair colours), zooms the platform for accessories, colours the platform by
// sub-tab and bursts a sparkle at the new item. ShopObject spins the shop items lying on the lanes.

#include "game/character/Accessory.h"
#include "game/core/records/ColorSpray.h"
#include "game/core/records/ShopTypes.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Material;
class Renderer;
class SceneObject;
} // namespace engine

namespace StudioZorvik {

class ShopPanel;
class ShopPanelController;
class ShowroomCharacter;
class UIManager;

class ShopPanelObjectsController : public engine::Component {
public:
    float scaleFactor = 1;
    engine::Vector3 platformScale{1.3f, 1.3f, 1.3f};
    engine::Vector3 platformPos{0, -0.8f, 0};
    engine::Vector3 playerOffset;
    /// The platform's look on the Hot, Trendy and Star sub-tabs.
    std::vector<std::shared_ptr<engine::Material>> platformMaterials;
    engine::Renderer* platform = nullptr;
    engine::SceneObject* character = nullptr;
    /// What a newly dressed model is moved under (the platform when not set).
    engine::Transform* characterParent = nullptr;
    /// The camera that draws the stage into the top of the shop.
    engine::Camera* stageCamera = nullptr;

    std::string lastItemName;
    ShopType lastShopType = ShopType::Hair;
    engine::Ref<engine::SceneObject> activeAccessory;
    engine::Vector3 platformInitialScale{1, 1, 1};
    engine::Vector3 platformInitialPos;
    bool callOne = false;

    void Initialize(UIManager* uiManager, ShopPanelController* controller, ShopPanel* panel);
    void OnEnable() override;
    void CreatePrefab(ShopType type, const std::string& itemId);
    void SetCameraPos(bool setInitial);
    void SetCharacterRotation(bool isForward);
    void SetHair(const std::string& itemId);
    void SetHeadMaterial();
    void SetHairType();
    void UpdateAccessoryData(const std::string& itemId);
    void CreateParticle(bool isPlayerParticle);
    float GetAnimNormalTime() const;
    void ShopPlayerPlayAnimation(bool play);
    void UpdatePlatform(SubShopType subType);
    void DestroyAllChild();
    /// The stage's background takes the sub-tab's sky colour.
    void SetSkyColor(engine::Color colour);
    void SetViewport(engine::Rect viewport);
    void RemapReferences(const engine::CloneMap& map) override;

    ShowroomCharacter* Preview() const;
    /// Whether the preview faces the viewer (false: mirrored to show its back).
    bool IsFacingForward() const;

private:
    engine::Transform* PlatformRoot() const;

    std::shared_ptr<SprayBase> lastSprayBase;
    UIManager* _uiManager = nullptr;
    ShopPanelController* _shopPanelController = nullptr;
    ShopPanel* _shopPanel = nullptr;
    bool subscribed_ = false;
};

using RotationAxis = SkinSystem::RotationAxis;

/// Spins its object endlessly about one of its own axes.
class ShopObject : public engine::Component {
public:
    /// Seconds per turn.
    float time = 3;
    RotationAxis axis = RotationAxis::Y;

    void Start() override;
    void OnDisable() override;
    void SetAxis(RotationAxis value);
    std::string TweenId() const;

private:
    void Spin();
};

} // namespace StudioZorvik
