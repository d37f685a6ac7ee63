/*
 * Dressing starts in SetDress, which looks the name up in DressSkins, keeps a copy of the entry,
 * switches the body models and dress objects on or off, fills the renderer's material slots and
 * ends in UpdateBaseHair. The hair methods work from that kept copy and activeModel_, so they do
 * nothing until a dress has been set. They can therefore be called again later, when only the hair
 * has changed. Each cap they show is also stored in the model's ActiveHairInfo.
 */
#include "game/character/CharacterChanger.h"

#include "game/character/DressInfo.h"
#include "game/character/HairInfo.h"
#include "game/character/HairTypeHolder.h"
#include "game/character/ModelInfo.h"
#include "game/character/WornLook.h"
#include "game/core/DeviceQualityManager.h"
#include "game/core/ShopPrefManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"

namespace StudioZorvik::SkinSystem {

namespace {

const std::string OmbrelHair = "OmbrelHair1";
constexpr int OmbrelHairId = 9;

/// The base hair cap a hair style asks for (-1: the dress's own choice).
int CapForStyle(HairStyleType style, bool lowQuality) {
    // Rabbit and PonyTail have a separate cap for low quality, with an ID one higher: PonyTail
    // gives 4 normally and 5 on a low-quality device. Curly and Wavy share cap 1 at both levels.
    // The remaining styles return -1, which ShowBaseHair replaces with the dress's BaseHairType.
    switch (style) {
    case HairStyleType::Rabbit:
        return lowQuality ? 7 : 6;
    case HairStyleType::PonyTail:
        return lowQuality ? 5 : 4;
    case HairStyleType::Curly:
    case HairStyleType::Wavy:
        return 1;
    default:
        return -1;
    }
}

// Passing false leaves out components on inactive objects, so a hidden cap or style marker is not
// picked up. The loop returns on its first element, and null means nothing active was found.
template <class T> T* FirstActiveBelow(engine::SceneObject* root) {
    for (T* c : root->GetComponentsInChildren<T>(false))
        return c;
    return nullptr;
}

} // namespace

ModelInfo* CharacterChanger::ActiveModel() const {
    return activeModel_.Get();
}

void CharacterChanger::ActiveModel(ModelInfo* model) {
    activeModel_ = model;
}

// After cloning, the references must point at the copy's own models, or dressing the copy would
// change the original.
void CharacterChanger::RemapReferences(const engine::CloneMap& map) {
    map.Remap(ModelInfos);
    map.Remap(activeModel_);
}

void CharacterChanger::SetDress(const std::string& characterName) {
    const DressSkinInfo* found = nullptr;
    for (const DressSkinInfo& dress : DressSkins)
        if (dress.Name == characterName) {
            found = &dress;
            break;
        }
    // Leaving before any member is written keeps the previous dress and model as they were.
    if (found == nullptr) {
        engine::Log::Errorf("CharacterChanger: no dress named \"{}\"", characterName);
        return;
    }
    _lastActivatedDress = *found;
    hasDress_ = true;
    ActiveModelType = found->ModelType;

    const bool low = DeviceQualityManager::IsLowQuality;
    for (std::size_t i = 0; i < ModelInfos.size(); ++i) {
        ModelInfo* model = ModelInfos[i].Get();
        if (model == nullptr) continue;
        // The position in ModelInfos is compared with the enum's value, so a Male dress (1)
        // activates ModelInfos[1] and deactivates the others. Reordering the list or the enum
        // would show the wrong body.
        if (static_cast<int>(i) == static_cast<int>(found->ModelType)) {
            activeModel_ = model;
            model->UpdateMeshByQuality(low);
            model->GetSceneObject()->SetActive(true);
            // With false the model keeps its local pose under the new parent instead of its place
            // in the world.
            if (model->GetTransform()->Parent() != GetTransform())
                model->GetTransform()->SetParent(GetTransform(), false);
        } else {
            model->GetSceneObject()->SetActive(false);
        }
    }
    ModelInfo* model = activeModel_.Get();
    if (model == nullptr) return;

    if (IWornLook* looks = model->GetComponentInParent<IWornLook>())
        looks->SetWingsShown(found->Name == "Player31");

    const DressInfo* worn = nullptr;
    for (const auto& dress : model->Dresses) {
        if (!dress) continue;
        // Dress objects are matched by ID, not by name, so several character names can share one.
        // Those that don't match are hidden, which removes the previous outfit.
        const bool match = dress->ID == found->ID;
        dress->GetSceneObject()->SetActive(match);
        if (match) worn = dress.Get();
    }

    engine::Renderer* body = model->GetRenderer(low);
    switch (found->ModelType) {
    case ModelType::Mummy:
        if (model->Animator) model->Animator->Rebind();
        break;
    case ModelType::Male:
        if (body && worn) {
            // The list is edited as a local copy and handed back whole. On a male body a slot
            // changes only if the dress has a material for it and the renderer has that slot;
            // otherwise the current material stays.
            auto materials = body->SharedMaterials();
            if (worn->Skin && !materials.empty()) materials[0] = worn->Skin;
            if (worn->MakeUp && materials.size() > 1) materials[1] = worn->MakeUp;
            body->SetSharedMaterials(std::move(materials));
        }
        break;
    case ModelType::Female:
        if (body && worn) {
            auto materials = body->SharedMaterials();
            // A female body takes skin, make-up and cloth together, so a renderer with fewer than
            // three slots is left untouched.
            if (materials.size() >= 3) {
                materials[0] = worn->Skin;
                materials[1] = worn->MakeUp;
                materials[2] = worn->Cloth;
                body->SetSharedMaterials(std::move(materials));
            }
        }
        break;
    }
    UpdateBaseHair();
}

void CharacterChanger::ShowBaseHair(bool byStyle) {
    ModelInfo* model = activeModel_.Get();
    if (model == nullptr || !hasDress_) return;
    for (const auto& dress : model->Dresses) {
        if (!dress || dress->ID != _lastActivatedDress.ID) continue;
        HairInfo* cap = FirstActiveBelow<HairInfo>(dress->GetSceneObject());
        // An active cap inside the dress object itself wins and the style is not consulted.
        // Otherwise the worn style's marker decides: with byStyle, Curly asks for cap 1, while
        // Braid gives -1 and takes BaseHairType. Without a marker no cap is chosen.
        if (cap == nullptr) {
            HairTypeHolder* marker = FirstActiveBelow<HairTypeHolder>(model->GetSceneObject());
            if (marker != nullptr) {
                int id = byStyle ? CapForStyle(marker->hairStyle, DeviceQualityManager::IsLowQuality) : -1;
                if (id < 0) id = _lastActivatedDress.BaseHairType;
                for (const auto& info : model->HairInfos)
                    if (info && info->ID == id) {
                        cap = info.Get();
                        break;
                    }
            }
            // The model's shared caps are all hidden before one is shown, so two never overlap. If
            // no ID matched, they stay hidden.
            for (const auto& info : model->HairInfos)
                if (info) info->GetSceneObject()->SetActive(false);
        }
        if (cap == nullptr) return;
        cap->GetSceneObject()->SetActive(true);
        model->ActiveHairInfo = cap;
        break;
    }
}

void CharacterChanger::UpdateBaseHair() {
    // The normal choice runs first because SetOmbrelHairStyle hides the caps again and puts its
    // own in place; in the reverse order the normal cap would win.
    ShowBaseHair(true);
    if (!hasDress_) return;
    // The sponsor's hair colour brings its own cap (the sponsored bonus level that would too is never on).
    if (ShopPrefManager::GetActiveItem(ShopType::Hair) == OmbrelHair &&
        _lastActivatedDress.ModelType == ModelType::Female)
        SetOmbrelHairStyle();
}

void CharacterChanger::SetOmbrelHairStyle() {
    ModelInfo* model = activeModel_.Get();
    if (model == nullptr || !hasDress_ || _lastActivatedDress.ModelType != ModelType::Female) return;
    HairInfo* sponsor = nullptr;
    for (const auto& info : model->HairInfos) {
        if (!info) continue;
        // The loop goes on after the match so that each remaining cap is hidden too.
        info->GetSceneObject()->SetActive(false);
        if (sponsor == nullptr && info->ID == OmbrelHairId) sponsor = info.Get();
    }
    if (sponsor == nullptr) return;
    sponsor->GetSceneObject()->SetActive(true);
    model->ActiveHairInfo = sponsor;
}

void CharacterChanger::SetBaseHairType() {
    ShowBaseHair(false);
}

void CharacterChanger::SetActiveCapsuleColliders(bool active) {
    for (const auto& model : ModelInfos) {
        if (!model) continue;
        if (IWornBody* body = model->GetComponentInParent<IWornBody>())
            body->SetActiveCapsuleCollider(active);
    }
}

} // namespace StudioZorvik::SkinSystem
