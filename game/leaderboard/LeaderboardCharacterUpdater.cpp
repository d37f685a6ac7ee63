/*
 * Builds a separate 3D stage once and dresses its preview character from the items active in the
 * shop preferences. Enabling the component switches the stage on, hooks the show, hide and shop
 * events and runs SetCharacter; disabling undoes the hooks and switches the stage off.
 * SetCharacter works in a fixed order, skin, hair style, hair colour, then accessories, because
 * the later steps act on the model and hair chosen by the earlier ones. The hair colour last
 * applied is kept in lastSprayBase, from which the head colour is derived.
 */
#include "game/leaderboard/LeaderboardCharacterUpdater.h"

#include "game/character/CharacterChanger.h"
#include "game/character/HairInfo.h"
#include "game/character/ModelInfo.h"
#include "game/character/ShowroomCharacter.h"
#include "game/core/GameManager.h"
#include "game/core/MaterialManager.h"
#include "game/core/PrefabManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/ShopItemData.h"
#include "game/framework/GameObjectExt.h"
#include "game/framework/ZorvikLogger.h"
#include "game/ui/UIManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/SpringBone.h"
#include "engine/render/SpringManager.h"
#include "engine/routine/DelayedCall.h"

namespace StudioZorvik {

namespace {

constexpr const char* kLayer = "UI";

GameManager* Game() {
    return GameManager::instance();
}

// Gives null both for a missing preview and for one without a model, so callers need a single
// test.
SkinSystem::ModelInfo* ModelOf(ShowroomCharacter* preview) {
    return preview ? preview->Model() : nullptr;
}

void PlayIdle(SkinSystem::ModelInfo* model, const char* state) {
    if (model != nullptr && model->Animator) model->Animator->Play(state, 0, 0);
}

} // namespace

void LeaderboardCharacterUpdater::Awake() {
    MakeStage();
}

// Can be called repeatedly: it does nothing once the stage exists or when there is no template.
// Awake and OnEnable both call it, and the stage stays off until OnEnable switches it on.
void LeaderboardCharacterUpdater::MakeStage() {
    if (_stage || _stageTemplate == nullptr) return;
    engine::SceneObject* stage = engine::Object::Instantiate(_stageTemplate);
    stage->SetActive(false);
    _stage = stage;
    // References set in the data win, and the stage is searched only for those left empty. The
    // `true` takes in inactive children, which matters because the stage has just been switched
    // off.
    if (ShowroomCharacter == nullptr)
        ShowroomCharacter = stage->GetComponentInChildren<::StudioZorvik::ShowroomCharacter>(true);
    if (_platform == nullptr)
        if (engine::Transform* platform = stage->GetTransform()->Find("Platform"))
            _platform = platform->GetSceneObject();
}

// The stage is instantiated without a parent, so it does not go away with this component and has
// to be destroyed here. Subscribe(false) does nothing if OnDisable has already unhooked the
// events.
void LeaderboardCharacterUpdater::OnDestroy() {
    Subscribe(false);
    if (_stage) engine::Object::Destroy(_stage.Get());
}

void LeaderboardCharacterUpdater::Subscribe(bool on) {
    // Keeps enable and disable calls paired, so a handler is not added twice. The two actions are
    // static and outlive this component, which is why the handlers have to be removed.
    if (on == _subscribed) return;
    _subscribed = on;
    UIManager* ui = UIManager::Instance();
    if (on) {
        OnShowCharacter += ZORVIK_METHOD(this, &LeaderboardCharacterUpdater::ShowCharacter);
        OnHideCharacter += ZORVIK_METHOD(this, &LeaderboardCharacterUpdater::HideCharacter);
        if (ui != nullptr) {
            ui->OnShopClosed += ZORVIK_METHOD(this, &LeaderboardCharacterUpdater::ShowCharacter);
            ui->OnShopOpened += ZORVIK_METHOD(this, &LeaderboardCharacterUpdater::HideCharacter);
        }
    } else {
        OnShowCharacter -= ZORVIK_METHOD(this, &LeaderboardCharacterUpdater::ShowCharacter);
        OnHideCharacter -= ZORVIK_METHOD(this, &LeaderboardCharacterUpdater::HideCharacter);
        if (ui != nullptr) {
            ui->OnShopClosed -= ZORVIK_METHOD(this, &LeaderboardCharacterUpdater::ShowCharacter);
            ui->OnShopOpened -= ZORVIK_METHOD(this, &LeaderboardCharacterUpdater::HideCharacter);
        }
    }
}

// The stage has to exist and be on before SetCharacter, which looks for the preview character and
// starts its animation.
void LeaderboardCharacterUpdater::OnEnable() {
    MakeStage();
    if (_stage) _stage->SetActive(true);
    Subscribe(true);
    SetCharacter();
}

void LeaderboardCharacterUpdater::OnDisable() {
    Subscribe(false);
    // The stage's camera draws nothing while the picture is off screen.
    if (_stage) _stage->SetActive(false);
}

void LeaderboardCharacterUpdater::SetCharacter() {
    if (ShowroomCharacter == nullptr || ShowroomCharacter->CharacterChanger == nullptr) return;
    ShowroomCharacter->CharacterChanger->SetDress(ShopPrefManager::GetActiveItem(ShopType::Player));
    // HideCharacter switches the model's object off, so showing it again has to undo that. The
    // model is fetched after SetDress because a skin change may bring in another one.
    if (SkinSystem::ModelInfo* model = ModelOf(ShowroomCharacter)) model->GetSceneObject()->SetActive(true);
    ShowroomCharacter->PlayAnimation(0);
    ShowroomCharacter->IgnoreMaterialSet = ShopPrefManager::HasHair();
    GameObjectExt::SetLayerRecursively(ShowroomCharacter->GetSceneObject(), kLayer);
    SetHairType();
    SetHair(ShopPrefManager::GetActiveItem(ShopType::Hair));
    // The legacy shop has one accessory slot, while the new shop has separate hand and head slots
    // that can both be filled.
    if (!RemoteValues::NewShopActive()) {
        UpdateAccessoryData(ShopPrefManager::GetActiveItem(ShopType::Accessory));
    } else {
        UpdateAccessoryData(ShopType::HandAccessory, ShopPrefManager::GetActiveItem(ShopType::HandAccessory));
        UpdateAccessoryData(ShopType::HeadAccessory, ShopPrefManager::GetActiveItem(ShopType::HeadAccessory));
    }
}

void LeaderboardCharacterUpdater::SetHairType() {
    const std::string style = ShopPrefManager::GetActiveItem(ShopType::HairStyle);
    if (ShowroomCharacter == nullptr || !ShowroomCharacter->SetHairType(style)) {
        ZorvikLogger::Log("Prefab Null " + style);
        return;
    }
    // The spring chain gets its colliders after BoingDelay, not at once. The Ref covers the case
    // where this component is destroyed within those 0.03 seconds.
    engine::Ref<LeaderboardCharacterUpdater> self(this);
    engine::DelayedCall::Run(BoingDelay, [self] {
        if (self) self->UpdateBoing(self->ShowroomCharacter);
    });
}

// Gathers the colliders tagged HairContact under the character and gives them to the first spring
// chain that is not on the model's root object. With one chain on the root and one on the hair,
// the root's is skipped and the hair's gets them; further chains are left alone.
void LeaderboardCharacterUpdater::UpdateBoing(::StudioZorvik::ShowroomCharacter* character) {
    SkinSystem::ModelInfo* model = ModelOf(character);
    if (model == nullptr) return;
    std::vector<engine::SpringCollider*> colliders;
    for (engine::SpringCollider* c : character->GetComponentsInChildren<engine::SpringCollider>(false))
        if (c->GetSceneObject()->CompareTag("HairContact")) colliders.push_back(c);
    for (engine::SpringManager* chain : model->GetComponentsInChildren<engine::SpringManager>(false)) {
        if (chain->GetSceneObject() == model->GetSceneObject()) continue;
        chain->SetColliders(colliders);
        return;
    }
}

// Picks one of three cases: no hair bought resets to the plain material, a gradient uses a single
// hair material, and otherwise the id is looked up as a rainbow set. If the managers or the record
// are missing it returns early, leaving the present colour and lastSprayBase as they were.
void LeaderboardCharacterUpdater::SetHair(const std::string& hairItemId) {
    if (ShowroomCharacter == nullptr) return;
    if (!ShopPrefManager::HasHair()) {
        ShowroomCharacter->SetMaterial();
        return;
    }
    GameManager* game = Game();
    const Felmora::MaterialManager* materials = game ? game->MaterialManager() : nullptr;
    if (materials == nullptr) return;
    if (ShopPrefManager::HasGradient()) {
        const Felmora::InGameGradientMaterial* record =
            materials->GetShowroomGradientHairMaterial(hairItemId);
        if (record == nullptr) return;
        auto spray = std::make_shared<GradientSpray>();
        spray->gradientMaterial = record->hairMat;
        spray->gradientHeadMaterial = record->characterHeadMat;
        lastSprayBase = spray;
        ChangeHairColor(record->hairMat);
    } else {
        const Felmora::RainbowHair* record = materials->GetRainBowHair(hairItemId);
        if (record == nullptr) return;
        auto spray = std::make_shared<RainBowSpray>();
        spray->rainBowHeadHairBridgeMaterial = record->headMaterial;
        spray->rainBowHeadMaterial = record->headMaterial;
        spray->rainBowMaterials = record->rainbowMaterials;
        // Stored before SetHeadMaterial runs, since that method finds the head material through
        // lastSprayBase and not through an argument.
        lastSprayBase = spray;
        ChangeHairColor(*spray);
    }
    SetHeadMaterial();
}

void LeaderboardCharacterUpdater::ChangeHairColor(const std::shared_ptr<engine::Material>& material) {
    if (ShowroomCharacter != nullptr) ShowroomCharacter->ChangeHairColor(material);
}

void LeaderboardCharacterUpdater::ChangeHairColor(const RainBowSpray& rainbow) {
    if (ShowroomCharacter != nullptr) ShowroomCharacter->ChangeHairColor(rainbow);
}

// The kind of spray is found by dynamic_cast, and the head material's name, not the material, is
// passed on as the colour. It needs an active hair on the model, so SetHairType has to come before
// SetHair.
void LeaderboardCharacterUpdater::SetHeadMaterial() {
    SkinSystem::ModelInfo* model = ModelOf(ShowroomCharacter);
    if (model == nullptr || !model->ActiveHairInfo || lastSprayBase == nullptr) return;
    std::shared_ptr<engine::Material> head;
    if (auto* gradient = dynamic_cast<GradientSpray*>(lastSprayBase.get()))
        head = gradient->gradientHeadMaterial;
    else if (auto* rainbow = dynamic_cast<RainBowSpray*>(lastSprayBase.get()))
        head = rainbow->rainBowHeadMaterial;
    if (head) model->ActiveHairInfo->SetColor(head->Name());
}

void LeaderboardCharacterUpdater::UpdateAccessoryData(const ShopItemData* item) {
    if (item != nullptr) UpdateAccessoryData(item->ShopType, item->ItemId);
}

// A kind other than HandAccessory is handled as a head accessory. The slot is emptied before
// anything else is checked, so every early exit leaves it empty and an item taken off disappears.
void LeaderboardCharacterUpdater::UpdateAccessoryData(ShopType kind, const std::string& itemId) {
    const bool hand = kind == ShopType::HandAccessory;
    engine::Ref<engine::SceneObject>& slot = hand ? _activeHandAccessory : _activeHeadAccessory;
    if (slot) engine::Object::DestroyImmediate(slot.Get());
    slot = nullptr;
    SkinSystem::ModelInfo* model = ModelOf(ShowroomCharacter);
    if (model == nullptr) return;
    const bool worn = hand ? ShopPrefManager::HasHandAccessory() : ShopPrefManager::HasHeadAccessory();
    // An accessory is placed only if the player wears one of this kind and the model has placement
    // data for its id; otherwise the slot stays empty and the plain idle plays.
    const CharacterData* placement = worn ? model->GetCharacterData(itemId) : nullptr;
    if (placement != nullptr) {
        GameManager* game = Game();
        const Felmora::PrefabManager* prefabs = game ? game->PrefabManager() : nullptr;
        engine::SceneObject* prefab = prefabs ? prefabs->GetInGameAccessory(itemId) : nullptr;
        engine::Transform* bone = model->GetParent(placement->accessoryParentType);
        if (prefab != nullptr && bone != nullptr) {
            engine::SceneObject* made = engine::Object::Instantiate(prefab, bone);
            // The layer pass in SetCharacter ran before this object existed, so it needs its own.
            GameObjectExt::SetLayerRecursively(made, kLayer);
            // The offsets in the placement record are relative to the bone, so they are set as
            // local values once the object hangs under it.
            made->GetTransform()->SetLocalPosition(placement->objectLocalPos);
            made->GetTransform()->SetLocalEulerAngles(placement->objectLocalRot);
            made->GetTransform()->SetLocalScale(placement->objectLocalScale);
            PlayIdle(model, hand ? "NewShopHandItemIdle" : "NewShopFullIdle");
            made->SetActive(true);
            slot = made;
        }
        // A skin's own hat gives way to a head accessory.
        if (model->player21HatObject)
            model->player21HatObject->SetActive(placement->accessoryParentType != AccessoryParentType::Head);
        return;
    }
    PlayIdle(model, "NewShopFullIdle");
}

// Works on its own slot, apart from the hand and head ones. The dance parameter is 1 for an
// accessory held in the hand and 0 for other places, and it also falls back to 0 when the
// placement, prefab or bone is missing, so no hand pose is left over from the last item.
void LeaderboardCharacterUpdater::UpdateAccessoryData(const std::string& accessoryId) {
    if (activeAccessory) engine::Object::DestroyImmediate(activeAccessory.Get());
    activeAccessory = nullptr;
    SkinSystem::ModelInfo* model = ModelOf(ShowroomCharacter);
    if (model == nullptr) return;
    const CharacterData* placement =
        ShopPrefManager::HasAccessory() ? model->GetCharacterData(accessoryId) : nullptr;
    GameManager* game = Game();
    const Felmora::PrefabManager* prefabs = game ? game->PrefabManager() : nullptr;
    engine::SceneObject* prefab = placement && prefabs ? prefabs->GetInGameAccessory(accessoryId) : nullptr;
    engine::Transform* bone = placement ? model->GetParent(placement->accessoryParentType) : nullptr;
    if (prefab == nullptr || bone == nullptr) {
        model->SetDanceParameter(0);
        return;
    }
    engine::SceneObject* made = engine::Object::Instantiate(prefab, bone);
    model->SetDanceParameter(placement->accessoryParentType == AccessoryParentType::Hand ? 1.0f : 0.0f);
    GameObjectExt::SetLayerRecursively(made, kLayer);
    made->GetTransform()->SetLocalPosition(placement->objectLocalPos);
    made->GetTransform()->SetLocalEulerAngles(placement->objectLocalRot);
    made->GetTransform()->SetLocalScale(placement->objectLocalScale);
    made->SetActive(true);
    activeAccessory = made;
}

void LeaderboardCharacterUpdater::ShowCharacter() {
    SetCharacter();
    if (_platform != nullptr) _platform->SetActive(true);
}

// Hides only the model and the stand. The stage and the event hooks stay, so ShowCharacter can
// bring the character back without the component being enabled again.
void LeaderboardCharacterUpdater::HideCharacter() {
    if (SkinSystem::ModelInfo* model = ModelOf(ShowroomCharacter)) model->GetSceneObject()->SetActive(false);
    if (_platform != nullptr) _platform->SetActive(false);
}

} // namespace StudioZorvik
