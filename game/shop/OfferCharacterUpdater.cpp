/*
 * Puts the player's current look on a popup's preview character, then shows the offered item on it
 * a moment later. OfferCharacterUpdater does the first part when enabled and reaches the
 * OfferItemViewer on the same object through a delayed call, so OpenedItemData has to be set
 * before that call runs. ViewItem clears the previous item and spin, branches on the kind and then
 * turns the figures. Both classes make accessories through Attach, but each keeps a reference to
 * its own.
 */
#include "game/shop/OfferCharacterUpdater.h"

#include "game/character/CharacterChanger.h"
#include "game/character/HairInfo.h"
#include "game/character/ModelInfo.h"
#include "game/character/ShowroomCharacter.h"
#include "game/core/GameManager.h"
#include "game/core/MaterialManager.h"
#include "game/core/PrefabManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/ShopItemData.h"
#include "game/framework/GameObjectExt.h"
#include "game/runner/player/PlayerController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace StudioZorvik {

namespace {

/// Makes the accessory on the preview model's bone by a placement looked up on `placements`.
engine::SceneObject* Attach(ShowroomCharacter* preview, SkinSystem::ModelInfo* placements,
                            const std::string& id) {
    SkinSystem::ModelInfo* model = preview ? preview->Model() : nullptr;
    const CharacterData* placement = placements ? placements->GetCharacterData(id) : nullptr;
    // The shipped placements live on the preview models; the runner's table knows only a few.
    if (placement == nullptr && model != nullptr && model != placements)
        placement = model->GetCharacterData(id);
    GameManager* game = GameManager::instance();
    const Felmora::PrefabManager* prefabs = game ? game->PrefabManager() : nullptr;
    engine::SceneObject* prefab = prefabs ? prefabs->GetInGameAccessory(id) : nullptr;
    engine::Transform* bone = model && placement ? model->GetParent(placement->accessoryParentType) : nullptr;
    // Nothing is made unless the model, placement, prefab and bone were all found. The dance
    // parameter still goes back to 0, so a 1 set for an earlier hand accessory does not outlast
    // it.
    if (model == nullptr || placement == nullptr || prefab == nullptr || bone == nullptr) {
        if (model) model->SetDanceParameter(0);
        return nullptr;
    }
    engine::SceneObject* made = engine::Object::Instantiate(prefab, bone);
    model->SetDanceParameter(placement->accessoryParentType == AccessoryParentType::Hand ? 1.0f : 0.0f);
    GameObjectExt::SetLayerRecursively(made, ShowroomCharacter::Layer);
    // The placement is relative to the bone, so it is written as a local pose once the copy hangs
    // under that bone.
    made->GetTransform()->SetLocalPosition(placement->objectLocalPos);
    made->GetTransform()->SetLocalEulerAngles(placement->objectLocalRot);
    made->GetTransform()->SetLocalScale(placement->objectLocalScale);
    made->SetActive(true);
    return made;
}

/// The runner's own model, whose placements the offers use; the preview's own when there is no runner.
SkinSystem::ModelInfo* RunnerModel(ShowroomCharacter* preview) {
    if (PlayerController* player = PlayerController::instance; player && player->ModelInfo)
        return player->ModelInfo;
    return preview ? preview->Model() : nullptr;
}

} // namespace

void OfferItemViewer::InitData() {
    if (mLastInstantiatedItem) engine::Object::Destroy(mLastInstantiatedItem.Get());
    mLastInstantiatedItem = nullptr;
}

void OfferItemViewer::SetPlayerRotations(float yRot) {
    if (!rotatePlayers) return;
    for (engine::Transform* p : players)
        if (p) p->SetLocalEulerAngles({0, yRot, 0});
}

void OfferItemViewer::CreateCharacter(const std::string& characterName) {
    ShowroomCharacter* preview = ShowroomCharacterRef;
    if (preview == nullptr || preview->CharacterChanger == nullptr) return;
    preview->GetSceneObject()->SetActive(true);
    preview->CharacterChanger->SetDress(characterName);
    if (SkinSystem::ModelInfo* model = preview->Model(); model && platform) model->SetParent(platform, true);
    if (engine::SceneObject* hair = preview->Hair()) hair->GetTransform()->SetLocalScale(preview->hairScale);
    preview->PlayAnimation(0);
    preview->GetTransform()->SetLocalPosition({0, 0, 0.069f});
}

void OfferItemViewer::ShowroomHair(const std::string& hairName, bool createCharacter) {
    // An empty name stops before CreateCharacter and changes neither dress nor hair, so ViewItem
    // can pass on an empty active colour after a skin change.
    if (hairName.empty() || ShowroomCharacterRef == nullptr) return;
    GameManager* game = GameManager::instance();
    const Felmora::MaterialManager* materials = game ? game->MaterialManager() : nullptr;
    if (materials == nullptr) return;
    // Dressing comes before Hair() and Model() are read, so the strands and head coloured below
    // belong to the character now shown.
    if (createCharacter) CreateCharacter(ShopPrefManager::DEFAULT_PLAYER);
    engine::SceneObject* hair = ShowroomCharacterRef->Hair();
    const std::vector<engine::Renderer*> strands =
        hair ? hair->GetComponentsInChildren<engine::Renderer>(false) : std::vector<engine::Renderer*>{};
    SkinSystem::ModelInfo* model = ShowroomCharacterRef->Model();
    if (hairName.find("Rainbow") != std::string::npos) {
        const Felmora::RainbowHair* rainbow = materials->GetRainBowHair(hairName);
        // This check also protects the modulo in the strand loop, which would divide by zero with
        // an empty material list.
        if (rainbow == nullptr || rainbow->rainbowMaterials.empty()) return;
        ShowroomCharacterRef->IgnoreMaterialSet = true;
        const auto& head = rainbow->headMaterial;
        if (model && model->ActiveHairInfo && head) model->ActiveHairInfo->SetColor(head->Name());
        // Two slots: the strand's own tone, then the bridge to the cap, a copy of the cap's material
        // carrying its colour and glow.
        std::shared_ptr<engine::Material> bridge;
        if (head) {
            bridge = std::make_shared<engine::Material>(*head);
            bridge->SetColor(head->GetColor());
            bridge->SetColor("_EmissionColor", head->GetColor("_EmissionColor"));
        }
        // Materials repeat in order when there are more strands than materials: with 3 materials,
        // 5 strands get 0, 1, 2, 0, 1.
        for (std::size_t i = 0; i < strands.size(); ++i) {
            std::vector<std::shared_ptr<engine::Material>> slots{
                rainbow->rainbowMaterials[i % rainbow->rainbowMaterials.size()]};
            if (bridge) slots.push_back(bridge);
            strands[i]->SetSharedMaterials(slots);
        }
        return;
    }
    const Felmora::InGameGradientMaterial* gradient = materials->GetShowroomGradientHairMaterial(hairName);
    // An unknown name falls back to this one colour; if that is missing too, the strands keep
    // their materials.
    if (gradient == nullptr) gradient = materials->GetShowroomGradientHairMaterial("BunnyCharacterHair");
    if (gradient == nullptr) return;
    ShowroomCharacterRef->IgnoreMaterialSet = true;
    if (model && model->ActiveHairInfo && gradient->characterHeadMat)
        model->ActiveHairInfo->SetColor(gradient->characterHeadMat->Name());
    if (gradient->hairMat)
        for (engine::Renderer* strand : strands)
            strand->SetSharedMaterials({gradient->hairMat});
}

void OfferItemViewer::ShowroomAccessory(const std::string& accessoryName) {
    // The updater may already have attached the player's worn accessory, which would otherwise
    // show beside the offered one. The viewer's own previous item must be gone by now, because its
    // reference is overwritten next; ViewItem sees to that with InitData.
    if (auto* updater = GetComponent<OfferCharacterUpdater>(); updater && updater->ActiveAccessory())
        engine::Object::Destroy(updater->ActiveAccessory());
    mLastInstantiatedItem = Attach(ShowroomCharacterRef, RunnerModel(ShowroomCharacterRef), accessoryName);
    StartSpin();
}

void OfferItemViewer::ShowroomHairStyle(const std::string& itemName) {
    if (ShowroomCharacterRef) ShowroomCharacterRef->SetHairType(itemName);
    StartSpin();
}

void OfferItemViewer::StartSpin() {
    engine::Transform* spun = accessoryParent ? accessoryParent : platform;
    if (spun == nullptr) return;
    // An endless tween from an earlier call would otherwise keep running beside the new one. At 3
    // seconds per 360 degrees the target turns 120 degrees a second.
    engine::Tween::KillTarget(spun);
    // A whole turn about its own up axis every few seconds, on the physics clock and at the same
    // pace while the game is paused or slowed, for as long as the item shows.
    engine::TransformTweens::LocalRotate(spun, {0, 360, 0}, SpinTurnSeconds, engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetLoops(-1, engine::LoopType::Incremental);
}

// The target is chosen as in StartSpin, so accessoryParent has to stay the same between the two
// calls; otherwise the old target would go on turning.
void OfferItemViewer::StopSpin() {
    engine::Transform* spun = accessoryParent ? accessoryParent : platform;
    if (spun != nullptr) engine::Tween::KillTarget(spun);
}

// The old item and spin are cleared before the switch because hair colours and skins start no spin
// of their own and would inherit the last one. For example, a hair style starts the spin and turns
// the figures to -180, while a skin ends at 0 without a spin. A kind with no case leaves the
// figures' angle alone.
void OfferItemViewer::ViewItem(const std::string& itemId, ShopType shopType, bool rotate) {
    rotatePlayers = rotate;
    InitData();
    StopSpin();
    float turn = 0;
    switch (shopType) {
    case ShopType::Hair:
        ShowroomHair(itemId, true);
        turn = -180;
        break;
    case ShopType::Player:
        CreateCharacter(itemId);
        // Passing false keeps the skin just put on; true would dress the character as the default
        // player again.
        ShowroomHair(ShopPrefManager::GetActiveItem(ShopType::Hair), false);
        break;
    case ShopType::HairStyle:
        ShowroomHairStyle(itemId);
        turn = -180;
        break;
    case ShopType::Accessory:
    case ShopType::HeadAccessory:
    case ShopType::HandAccessory:
        ShowroomAccessory(itemId);
        break;
    default:
        return;
    }
    SetPlayerRotations(turn);
}

void OfferCharacterUpdater::OnEnable() {
    SetCharacter();
}

// The old copy goes first in either case, so repeated calls do not stack accessories. itemName
// matters only when HasAccessory() is true; otherwise the dance parameter returns to 0, as Attach
// sets it for anything not held in the hand.
void OfferCharacterUpdater::UpdateAccessoryData(const std::string& itemName) {
    if (activeAccessory) engine::Object::Destroy(activeAccessory.Get());
    activeAccessory = nullptr;
    if (!ShopPrefManager::HasAccessory()) {
        if (ShowroomCharacter && ShowroomCharacter->Model()) ShowroomCharacter->Model()->SetDanceParameter(0);
        return;
    }
    activeAccessory = Attach(ShowroomCharacter, RunnerModel(ShowroomCharacter), itemName);
}

void OfferCharacterUpdater::SetCharacter() {
    if (ShowroomCharacter == nullptr || ShowroomCharacter->CharacterChanger == nullptr) return;
    ShowroomCharacter->CharacterChanger->SetDress(ShopPrefManager::GetActiveItem(ShopType::Player));
    ShowroomCharacter->PlayAnimation(0);
    ShowroomCharacter->IgnoreMaterialSet = ShopPrefManager::HasHair();
    GameObjectExt::SetLayerRecursively(ShowroomCharacter->GetSceneObject(),
                                       StudioZorvik::ShowroomCharacter::Layer);
    ShowroomCharacter->SetHairType(ShopPrefManager::GetActiveItem(ShopType::HairStyle));
    if (ShopPrefManager::HasHair())
        ShowroomCharacter->SetHair(ShopPrefManager::GetActiveItem(ShopType::Hair));
    UpdateAccessoryData(ShopPrefManager::GetActiveItem(ShopType::Accessory));
    // The popup may be destroyed during the 0.1 s wait, so the callback tests a Ref instead of
    // using a raw this. OpenedItemData is read when the callback runs, and a null one leaves the
    // player's own look in place.
    engine::Ref<OfferCharacterUpdater> self(this);
    engine::DelayedCall::Run(0.1f, [self] {
        if (!self || self->OpenedItemData == nullptr) return;
        if (auto* viewer = self->GetComponent<OfferItemViewer>())
            viewer->ViewItem(self->OpenedItemData->ItemId, self->OpenedItemData->ShopType,
                             self->rotateAfterEquiped);
    });
}

} // namespace StudioZorvik
