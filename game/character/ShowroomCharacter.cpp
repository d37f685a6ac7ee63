/*
 * Dresses a preview character from item names and keeps its hair strands, hair cap and spring
 * bones in step. The hair steps reach the body through Model(), the changer's active model, and do
 * nothing when there is none. SetHair stores the chosen materials in lastSprayBase, and
 * SetHeadMaterial reads them back to colour the cap, so a colour has to be chosen before the cap
 * can follow it. The spring-bone hand-off and the idle animation run a moment later through
 * DelayedCall.
 */
#include "game/character/ShowroomCharacter.h"

#include "game/character/CharacterChanger.h"
#include "game/character/HairInfo.h"
#include "game/character/HairTypeHolder.h"
#include "game/character/ModelInfo.h"
#include "game/core/GameManager.h"
#include "game/core/MaterialManager.h"
#include "game/core/PrefabManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/framework/GameObjectExt.h"

#include "engine/core/CloneMap.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpringBone.h"
#include "engine/render/SpringManager.h"
#include "engine/routine/DelayedCall.h"

namespace StudioZorvik {

namespace {

const Felmora::MaterialManager* Materials() {
    GameManager* game = GameManager::instance();
    return game ? game->MaterialManager() : nullptr;
}

/// The strand renderers of a hair-style object, in hierarchy order (inactive ones left out).
std::vector<engine::Renderer*> Strands(engine::SceneObject* hair) {
    if (hair == nullptr) return {};
    return hair->GetComponentsInChildren<engine::Renderer>(false);
}

} // namespace

SkinSystem::ModelInfo* ShowroomCharacter::Model() const {
    return CharacterChanger ? CharacterChanger->ActiveModel() : nullptr;
}

// Reads the model's `Hair`, the swappable style object of a preview, and not its `hair` field,
// which is a separate object with a recorded pose.
engine::SceneObject* ShowroomCharacter::Hair() const {
    SkinSystem::ModelInfo* model = Model();
    return model ? model->Hair.Get() : nullptr;
}

// A cloned preview would otherwise keep pointing at the changer of the object it was copied from.
void ShowroomCharacter::RemapReferences(const engine::CloneMap& map) {
    map.Remap(CharacterChanger);
}

void ShowroomCharacter::Start() {
    // A changer set beforehand is kept; the search also covers inactive children.
    if (CharacterChanger == nullptr)
        CharacterChanger = GetComponentInChildren<SkinSystem::CharacterChanger>(true);
    engine::Ref<ShowroomCharacter> self(this);
    engine::DelayedCall::Run(BoingDelay, [self] {
        if (self) self->UpdateBoing();
    });
}

void ShowroomCharacter::SetCharacter(const std::string& playerName, const std::string& hairType,
                                     const std::string& hairColor, const std::string& accessory,
                                     const std::string& layer) {
    (void)accessory;
    // The dress comes first because both hair steps act on the model that is active when they run.
    // The style precedes the colour, since the colour is painted on the strands of the current
    // style object and a later swap would lose it.
    if (CharacterChanger) CharacterChanger->SetDress(playerName);
    SetHairType(hairType);
    SetHair(hairColor);
    const int target = engine::LayerMask::NameToLayer(layer);
    // Left out when the layer index is negative or the root is already on the target layer.
    if (target >= 0 && GetSceneObject()->Layer() != target)
        GameObjectExt::SetLayerRecursively(GetSceneObject(), target);
}

bool ShowroomCharacter::SetHairType(const std::string& hairType) {
    GameManager* game = GameManager::instance();
    const Felmora::PrefabManager* prefabs = game ? game->PrefabManager() : nullptr;
    // A style's showroom template goes by the item id or, as shipped, by "Showroom" + the id.
    engine::SceneObject* prefab = nullptr;
    if (prefabs != nullptr && !hairType.empty()) {
        prefab = prefabs->GetShowroomHairTypePrefab(hairType);
        if (prefab == nullptr) prefab = prefabs->GetShowroomHairTypePrefab("Showroom" + hairType);
    }
    SkinSystem::ModelInfo* model = Model();
    // The checks come before anything is created, so a false return leaves the current style in
    // place. The head bone is required because the new object is parented to it.
    if (prefab == nullptr || model == nullptr || !model->Head) return false;
    engine::SceneObject* made = engine::Object::Instantiate(prefab, model->Head.Get());
    made->SetActive(true);
    GameObjectExt::SetLayerRecursively(made, Layer);
    // The new style takes over the old one's world position and rotation. The scale copied here is
    // only temporary, as hairScale replaces it below.
    if (engine::SceneObject* old = model->Hair.Get()) {
        made->GetTransform()->SetPosition(old->GetTransform()->Position());
        made->GetTransform()->SetEulerAngles(old->GetTransform()->EulerAngles());
        made->GetTransform()->SetLocalScale(old->GetTransform()->LocalScale());
        // Destroyed at once: UpdateBoing takes the first spring chain it finds under the preview,
        // and a leftover style could supply it.
        engine::Object::DestroyImmediate(old);
    }
    model->Hair = made;
    engine::Vector3 scale = hairScale;
    // The marker stretches only the z axis: hairScale {1, 1, 1} with a multiplier of 1.5 gives {1,
    // 1, 1.5}. The product goes into a copy, so repeated swaps do not build up in hairScale.
    if (auto* marker = made->GetComponent<HairTypeHolder>()) scale.z *= marker->scaleMultiplier;
    made->GetTransform()->SetLocalScale(scale);
    CharacterChanger->UpdateBaseHair();
    engine::Ref<ShowroomCharacter> self(this);
    // The new style brings its own spring chain, so the colliders must be handed over again. The
    // Ref is tested after the delay because the preview may be gone by then.
    engine::DelayedCall::Run(BoingDelay, [self] {
        if (self) self->UpdateBoing();
    });
    return true;
}

bool ShowroomCharacter::HasGradient(std::string_view itemName) {
    // The match is case-sensitive and works anywhere in the name: "HotPink" counts as a gradient
    // through "Hot", "hotPink" does not.
    for (std::string_view word :
         {"Trendy", "Hot", "Exclusive", "Christmas", "Valentines", "SpringBreak", "Ombrel"})
        if (itemName.find(word) != std::string_view::npos) return true;
    return false;
}

void ShowroomCharacter::SetHair(const std::string& itemName) {
    const Felmora::MaterialManager* materials = Materials();
    if (materials == nullptr) return;
    // The name alone decides for a gradient; a gradient name without a record is logged and is not
    // tried as a plain or rainbow colour. Other names are looked up as plain first, then as
    // rainbow. Both error paths return early, so the strands, lastSprayBase and the cap keep the
    // previous colour.
    if (HasGradient(itemName)) {
        const Felmora::InGameGradientMaterial* record = materials->GetShowroomGradientHairMaterial(itemName);
        if (record == nullptr) {
            engine::Log::Errorf("preview: no showroom gradient named \"{}\"", itemName);
            return;
        }
        auto spray = std::make_shared<GradientSpray>();
        spray->gradientMaterial = record->hairMat;
        spray->gradientHeadMaterial = record->characterHeadMat;
        lastSprayBase = spray;
        ChangeHairColor(record->hairMat);
    } else if (Felmora::MaterialPtr plain = materials->GetNormalHairMaterial(itemName)) {
        auto spray = std::make_shared<NormalSpray>();
        spray->normalMat = plain;
        lastSprayBase = spray;
        ChangeHairColor(plain);
    } else if (const Felmora::RainbowHair* rainbow = materials->GetRainBowHair(itemName)) {
        auto spray = std::make_shared<RainBowSpray>();
        spray->rainBowHeadHairBridgeMaterial = rainbow->headMaterial;
        spray->rainBowHeadMaterial = rainbow->headMaterial;
        spray->rainBowMaterials = rainbow->rainbowMaterials;
        lastSprayBase = spray;
        ChangeHairColor(*spray);
    } else {
        engine::Log::Errorf("preview: no hair colour named \"{}\"", itemName);
        return;
    }
    SetHeadMaterial();
}

void ShowroomCharacter::ChangeHairColor(const std::shared_ptr<engine::Material>& material) {
    if (material == nullptr) return;
    for (engine::Renderer* strand : Strands(Hair()))
        strand->SetSharedMaterials({material});
}

void ShowroomCharacter::ChangeHairColor(const RainBowSpray& rainbow) {
    // Also protects the modulo below from a count of zero.
    if (rainbow.rainBowMaterials.empty()) return;
    std::size_t i = 0;
    // Five strands and three materials get materials 0, 1, 2, 0, 1. Inactive strands are not in
    // the list and so use up no index.
    for (engine::Renderer* strand : Strands(Hair()))
        strand->SetSharedMaterials({rainbow.rainBowMaterials[i++ % rainbow.rainBowMaterials.size()]});
}

void ShowroomCharacter::SetHeadMaterial() {
    SkinSystem::ModelInfo* model = Model();
    if (model == nullptr || !model->ActiveHairInfo || lastSprayBase == nullptr) return;
    // A plain colour has no head material of its own, so the cap shares the strands' material. If
    // the remembered kind holds no head material, the cap stays as it is.
    Felmora::MaterialPtr head;
    if (auto* g = dynamic_cast<GradientSpray*>(lastSprayBase.get()))
        head = g->gradientHeadMaterial;
    else if (auto* r = dynamic_cast<RainBowSpray*>(lastSprayBase.get()))
        head = r->rainBowHeadMaterial;
    else if (auto* n = dynamic_cast<NormalSpray*>(lastSprayBase.get()))
        head = n->normalMat;
    if (head) model->ActiveHairInfo->SetColorNotPlayer(head->Name());
}

std::string ShowroomCharacter::IdleState() {
    // Without the new shop the same state plays whether or not a hand accessory is held.
    if (!RemoteValues::NewShopActive()) return "Snake";
    return ShopPrefManager::HasHandAccessory() ? "NewShopHandItemIdle" : "NewShopFullIdle";
}

void ShowroomCharacter::PlayAnimation(float from) {
    engine::Ref<ShowroomCharacter> self(this);
    engine::DelayedCall::Run(0.03f, [self, from] {
        if (!self) return;
        // The model is looked up after the delay, so a dress change in between is respected. A
        // non-null model also proves that CharacterChanger is set, which the mummy test relies on.
        SkinSystem::ModelInfo* model = self->Model();
        if (model == nullptr || !model->Animator) return;
        if (self->CharacterChanger->ActiveModelType == SkinSystem::ModelType::Mummy)
            model->Animator->Rebind();
        model->Animator->Play(IdleState(), 0, from);
    });
}

void ShowroomCharacter::UpdateBoing() {
    std::vector<engine::SpringCollider*> colliders;
    for (engine::SpringCollider* c : GetComponentsInChildren<engine::SpringCollider>(false))
        if (c->GetSceneObject()->CompareTag("HairContact")) colliders.push_back(c);
    auto chains = GetComponentsInChildren<engine::SpringManager>(false);
    // Only the first active chain receives the colliders; when no active collider has the tag, it
    // receives an empty list.
    if (!chains.empty()) chains.front()->SetColliders(colliders);
}

} // namespace StudioZorvik
