/*
 * Dresses and moves the preview on the shop's stage. CreatePrefab is the main way in: it skips the
 * item it showed last, then by tab moves the platform, turns the character and changes hair, model
 * or accessory, reading what else is worn from ShopPrefManager. Initialize has to come first, as
 * the preview is reached through the shop controller handed over there. The last spray is kept so
 * that the head can be painted from it, and the accessory made for one item is destroyed before
 * the next. ShopObject stands apart: it runs one endless turning tween under an id of its own.
 */
#include "game/shop/ShopPanelObjectsController.h"
#include "game/shop/ShopCommon.h"
#include "game/shop/ShopHandlers.h"

#include "game/character/CharacterChanger.h"
#include "game/character/HairInfo.h"
#include "game/character/ModelInfo.h"
#include "game/character/ShowroomCharacter.h"
#include "game/core/GameManager.h"
#include "game/core/MaterialManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PrefabManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/framework/FelUtil.h"
#include "game/framework/GameObjectExt.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopPanelController.h"
#include "game/ui/UIManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

#include <cmath>

namespace StudioZorvik {

// Null until Initialize has set the controller, so each caller tests the result.
ShowroomCharacter* ShopPanelObjectsController::Preview() const {
    return _shopPanelController ? _shopPanelController->ShopShowroomCharacter() : nullptr;
}

engine::Transform* ShopPanelObjectsController::PlatformRoot() const {
    return GetTransform()->Parent() ? GetTransform()->Parent() : GetTransform();
}

// These pointers lead to objects of the stage, so a copy made from the template has to have them
// turned to its own objects. A new pointer of this kind needs a line here too.
void ShopPanelObjectsController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(platform);
    map.Remap(character);
    map.Remap(activeAccessory);
    map.Remap(stageCamera);
    map.Remap(characterParent);
}

void ShopPanelObjectsController::SetSkyColor(engine::Color colour) {
    if (stageCamera) stageCamera->SetBackgroundColor(colour);
}

void ShopPanelObjectsController::SetViewport(engine::Rect viewport) {
    if (stageCamera == nullptr) return;
    stageCamera->SetRect(viewport);
    // The colour given to SetSkyColor shows only when the camera clears to a solid colour.
    stageCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
}

void ShopPanelObjectsController::Initialize(UIManager* uiManager, ShopPanelController* controller,
                                            ShopPanel* panel) {
    _uiManager = uiManager;
    _shopPanelController = controller;
    _shopPanel = panel;
    // The flag keeps a second Initialize from adding the handler twice, which would start the
    // animation twice for one event. The handler holds a Ref and tests it, so an event raised
    // after this component is gone does nothing.
    if (_uiManager && !subscribed_) {
        subscribed_ = true;
        engine::Ref<ShopPanelObjectsController> self(this);
        _uiManager->OnControlShopPlayerPlayAnimation +=
            ShopHandler<bool>("ShopPlayerPlayAnimation", [self](bool play) {
                if (self) self->ShopPlayerPlayAnimation(play);
            });
    }
    // SetCameraPos goes back to this pose, so it has to be read while the platform is at rest and
    // not zoomed.
    platformInitialScale = PlatformRoot()->LocalScale();
    platformInitialPos = PlatformRoot()->LocalPosition();
    if (character) {
        character->GetTransform()->SetLocalScale(character->GetTransform()->LocalScale() * scaleFactor);
        if (platform)
            character->GetTransform()->SetPosition(platform->GetTransform()->Position() + playerOffset);
    }
}

void ShopPanelObjectsController::OnEnable() {
    if (ShowroomCharacter* preview = Preview(); preview && preview->CharacterChanger)
        preview->CharacterChanger->GetSceneObject()->SetActive(true);
}

void ShopPanelObjectsController::CreatePrefab(ShopType type, const std::string& itemId) {
    // Choosing the item already shown leaves the preview and its animation alone. DestroyAllChild
    // clears the name so that the same id can be built again.
    if (itemId == lastItemName) return;
    ShowroomCharacter* preview = Preview();
    switch (type) {
    case ShopType::Hair:
        SetCameraPos(true);
        SetCharacterRotation(false);
        SetHair(itemId);
        CreateParticle(true);
        break;
    case ShopType::Player:
        SetCameraPos(true);
        if (preview && preview->CharacterChanger) {
            // Read before SetDress, which can put another model in place, so that PlayAnimation
            // carries on from the same moment instead of starting over.
            const float time = GetAnimNormalTime();
            preview->CharacterChanger->SetDress(itemId);
            engine::Transform* parent = characterParent ? characterParent
                                        : platform      ? platform->GetTransform()
                                                        : nullptr;
            if (SkinSystem::ModelInfo* model = preview->Model(); model && parent)
                model->SetParent(parent, true);
            preview->PlayAnimation(time);
            preview->IgnoreMaterialSet = ShopPrefManager::HasHair();
            if (character) GameObjectExt::SetLayerRecursively(character, ShowroomCharacter::Layer);
        }
        SetCharacterRotation(true);
        CreateParticle(true);
        // Hair, hair style and accessory sit on the model on show, so after a change of dress the
        // worn ones are put on again from the saved choices.
        SetHairType();
        SetHair(ShopPrefManager::GetActiveItem(ShopType::Hair));
        UpdateAccessoryData(ShopPrefManager::GetActiveItem(ShopType::Accessory));
        break;
    case ShopType::Accessory:
        SetCameraPos(false);
        SetCharacterRotation(true);
        UpdateAccessoryData(itemId);
        // Comes after UpdateAccessoryData because the burst is placed at the accessory just made.
        CreateParticle(false);
        break;
    case ShopType::HairStyle:
        SetCameraPos(true);
        SetCharacterRotation(true);
        // The style is read from ShopPrefManager and not from itemId, so the caller has to make
        // the choice active first.
        SetHairType();
        SetHair(ShopPrefManager::GetActiveItem(ShopType::Hair));
        break;
    default:
        break; // the legacy shop has no head or hand accessory tabs
    }
    lastItemName = itemId;
    lastShopType = type;
    if (_shopPanel && _shopPanel->lastStatus == GameStatus::ShowroomPanel && !callOne) callOne = true;
}

void ShopPanelObjectsController::SetCameraPos(bool setInitial) {
    engine::Transform* root = PlatformRoot();
    // Both tweens below carry the root as their target, so this stops a zoom still under way,
    // which would otherwise pull against the new one.
    engine::Tween::KillTarget(root);
    // The resting pose is used only in the main scene; elsewhere the platform goes to
    // platformScale and platformPos.y even when setInitial is true. With the header's defaults, an
    // accessory takes it to a scale of 1.3 and a height of -0.8 in 0.35 seconds.
    const bool initial =
        setInitial && engine::SceneManager::GetActiveScene().Name() == Felmora::FelUtil::MAIN_SCENE;
    const engine::Vector3 scale = initial ? platformInitialScale : platformScale;
    const float y = initial ? platformInitialPos.y : platformPos.y;
    engine::TransformTweens::Scale(root, scale, 0.35f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep)
        .SetTarget(root);
    engine::TransformTweens::LocalMoveY(root, y, 0.35f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep)
        .SetTarget(root);
}

void ShopPanelObjectsController::SetCharacterRotation(bool isForward) {
    if (character == nullptr) return;
    engine::Vector3 scale = character->GetTransform()->LocalScale();
    // Mirrors the character instead of rotating it: a z scale of 1.2 becomes -1.2 for the back.
    // Taking the absolute value first means that a repeated call does not flip it back.
    scale.z = isForward ? std::fabs(scale.z) : -std::fabs(scale.z);
    character->GetTransform()->SetLocalScale(scale);
}

bool ShopPanelObjectsController::IsFacingForward() const {
    return character == nullptr || character->GetTransform()->LocalScale().z >= 0;
}

void ShopPanelObjectsController::SetHair(const std::string& itemId) {
    ShowroomCharacter* preview = Preview();
    GameManager* game = GameManager::instance();
    const Felmora::MaterialManager* materials = game ? game->MaterialManager() : nullptr;
    if (preview == nullptr || materials == nullptr || !ShopPrefManager::HasHair()) return;
    std::shared_ptr<SprayBase> spray = ShopCommon::ColourShowroomHair(*preview, *materials, itemId);
    if (spray == nullptr) return;
    lastSprayBase = spray;
    preview->lastSprayBase = lastSprayBase;
    SetHeadMaterial();
}

void ShopPanelObjectsController::SetHeadMaterial() {
    ShowroomCharacter* preview = Preview();
    ShopCommon::PaintHeadFromSpray(preview ? preview->Model() : nullptr, lastSprayBase.get());
}

void ShopPanelObjectsController::SetHairType() {
    if (ShowroomCharacter* preview = Preview())
        preview->SetHairType(ShopPrefManager::GetActiveItem(ShopType::HairStyle));
}

void ShopPanelObjectsController::UpdateAccessoryData(const std::string& itemId) {
    // The old accessory goes before any of the early returns, so with no accessory owned or worn,
    // or one this model has no placement for, none is left on the preview.
    if (activeAccessory) engine::Object::Destroy(activeAccessory.Get());
    activeAccessory = nullptr;
    ShowroomCharacter* preview = Preview();
    SkinSystem::ModelInfo* model = preview ? preview->Model() : nullptr;
    if (model == nullptr) return;
    if (!ShopPrefManager::HasAccessory()) {
        model->SetDanceParameter(0);
        return;
    }
    const CharacterData* placement = model->GetCharacterData(itemId);
    if (placement == nullptr) {
        model->SetDanceParameter(0);
        return;
    }
    GameManager* game = GameManager::instance();
    const Felmora::PrefabManager* prefabs = game ? game->PrefabManager() : nullptr;
    engine::SceneObject* prefab = prefabs ? prefabs->GetInGameAccessory(itemId) : nullptr;
    engine::Transform* bone = model->GetParent(placement->accessoryParentType);
    if (prefab && bone) {
        engine::SceneObject* made = engine::Object::Instantiate(prefab, bone);
        model->SetDanceParameter(placement->accessoryParentType == AccessoryParentType::Hand ? 1.0f : 0.0f);
        GameObjectExt::SetLayerRecursively(made, ShowroomCharacter::Layer);
        made->GetTransform()->SetLocalPosition(placement->objectLocalPos);
        made->GetTransform()->SetLocalEulerAngles(placement->objectLocalRot);
        made->GetTransform()->SetLocalScale(placement->objectLocalScale);
        made->SetActive(true);
        activeAccessory = made;
    }
    if (model->player21HatObject)
        model->player21HatObject->SetActive(placement->accessoryParentType != AccessoryParentType::Head);
}

void ShopPanelObjectsController::CreateParticle(bool isPlayerParticle) {
    GameManager* game = GameManager::instance();
    const Felmora::ParticleManager* particles = game ? game->ParticleManager() : nullptr;
    if (particles == nullptr || platform == nullptr) return;
    const engine::Vector3 base = platform->GetTransform()->Position();
    engine::Vector3 at;
    if (isPlayerParticle) {
        ShowroomCharacter* preview = Preview();
        SkinSystem::ModelInfo* model = preview ? preview->Model() : nullptr;
        if (model == nullptr || !model->headFollowPoint) return;
        // The burst keeps to the platform's middle and takes only its height from the head: a
        // platform at (0, -200, 0) and a head at y -198 give (0, -198, 0).
        at = {base.x, model->headFollowPoint->Position().y, base.z};
    } else {
        // An accessory at or below the platform's height gets no burst.
        if (!activeAccessory || activeAccessory->GetTransform()->Position().y <= base.y) return;
        at = activeAccessory->GetTransform()->Position();
    }
    const engine::Vector3 euler = character ? character->GetTransform()->EulerAngles() : engine::Vector3{};
    particles->GetParticle(Felmora::ParticleType::HairCollectParticle, nullptr, {}, ShowroomCharacter::Layer,
                           true, 10, at, {1.25f, 1.25f, 1.25f}, euler, 2.0f);
}

float ShopPanelObjectsController::GetAnimNormalTime() const {
    ShowroomCharacter* preview = Preview();
    SkinSystem::ModelInfo* model = preview ? preview->Model() : nullptr;
    if (model == nullptr || !model->Animator) return 0;
    return model->Animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
}

void ShopPanelObjectsController::ShopPlayerPlayAnimation(bool play) {
    if (!play) return;
    if (ShowroomCharacter* preview = Preview()) preview->PlayAnimation(0);
}

void ShopPanelObjectsController::UpdatePlatform(SubShopType subType) {
    const int i = static_cast<int>(subType);
    // Values above 2 have no look of their own and keep the present one, as does a missing
    // material: with two materials listed, 1 takes the second and 2 changes nothing.
    if (platform == nullptr || i > 2 || i >= static_cast<int>(platformMaterials.size())) return;
    if (platformMaterials[static_cast<std::size_t>(i)])
        platform->SetSharedMaterials({platformMaterials[static_cast<std::size_t>(i)]});
}

void ShopPanelObjectsController::DestroyAllChild() {
    // Counts down so that the remaining indexes still hold if a child leaves the list at once.
    for (int i = GetTransform()->ChildCount() - 1; i >= 0; --i)
        engine::Object::Destroy(GetTransform()->GetChild(i)->GetSceneObject());
    lastItemName.clear();
    lastShopType = ShopType::Hair;
}

// The address makes the id differ between live objects, so killing one object's tween leaves the
// others turning.
std::string ShopObject::TweenId() const {
    return "ShopObject" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
}

void ShopObject::Start() {
    Spin();
}

void ShopObject::SetAxis(RotationAxis value) {
    axis = value;
}

void ShopObject::OnDisable() {
    engine::Tween::KillById(TweenId());
}

void ShopObject::Spin() {
    engine::Vector3 turn;
    switch (axis) {
    case RotationAxis::X:
        turn = {360, 0, 0};
        break;
    case RotationAxis::Y:
        turn = {0, 360, 0};
        break;
    case RotationAxis::Z:
        turn = {0, 0, 360};
        break;
    default:
        return;
    }
    engine::Tween::KillById(TweenId());
    // A full turn added at an even speed ends where it began, so the restart of the loop does not
    // show. At the default 3 seconds it makes 120 degrees a second.
    engine::TransformTweens::LocalRotate(GetTransform(), turn, time, engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetId(TweenId())
        .SetTarget(GetTransform());
}

} // namespace StudioZorvik
