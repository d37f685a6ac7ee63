/*
 * Colouring resolves a material name through Choose and writes the result into the slots of
 * HairRenderer. SetColor first lets the runner's changer, when there is one, select the cap again,
 * then colours through SetColorNotPlayer.
 */
#include "game/character/HairInfo.h"

#include "game/character/CharacterChanger.h"
#include "game/core/GameManager.h"
#include "game/core/MaterialManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace StudioZorvik::SkinSystem {

namespace {
const std::string OmbrelHair = "OmbrelHair1";
}

void HairInfo::Awake() {
    // A renderer assigned beforehand is kept; only an empty reference falls back to the one on the
    // same object.
    if (!HairRenderer) HairRenderer = GetComponent<engine::Renderer>();
}

void HairInfo::RemapReferences(const engine::CloneMap& map) {
    map.Remap(HairRenderer);
}

std::shared_ptr<engine::Material> HairInfo::Choose(const std::string& name) const {
    // This mesh's own variants come first, so they override the shared tables even for the
    // sponsor's colour. "BunnyCharacterHair" is looked up as "Hair_Orange" in the normal table.
    // Null means no material was found or no manager exists, and callers leave the mesh as it is.
    for (const HairMatInfo& info : MatInfos)
        if (info.Name == name) return info.Mat;
    GameManager* game = GameManager::instance();
    const Felmora::MaterialManager* materials = game ? game->MaterialManager() : nullptr;
    if (materials == nullptr) return nullptr;
    if (name == OmbrelHair) {
        const Felmora::InGameGradientMaterial* gradient =
            materials->GetShowroomGradientHairMaterial(OmbrelHair);
        return gradient ? gradient->hairMat : nullptr;
    }
    return materials->GetNormalHairMaterial(name == "BunnyCharacterHair" ? "Hair_Orange" : name);
}

void HairInfo::SetColorNotPlayer(const std::string& hairMaterialName) {
    engine::Renderer* renderer = HairRenderer.Get();
    std::shared_ptr<engine::Material> material = Choose(hairMaterialName);
    if (renderer == nullptr || material == nullptr) return;
    // Each slot gets the same material. A renderer reporting 0 materials still gets one slot, and
    // one reporting 3 gets three.
    std::vector<std::shared_ptr<engine::Material>> slots(
        static_cast<std::size_t>(std::max(1, renderer->MaterialCount())), material);
    renderer->SetSharedMaterials(std::move(slots));
}

void HairInfo::SetColor(const std::string& hairMaterialName) {
    if (CharacterChanger* changer = PlayerCharacterChanger ? PlayerCharacterChanger() : nullptr) {
        if (hairMaterialName == OmbrelHair)
            changer->SetOmbrelHairStyle();
        else
            changer->UpdateBaseHair();
    }
    SetColorNotPlayer(hairMaterialName);
}

std::shared_ptr<engine::Material> HairInfo::GetMainHairMaterial() const {
    engine::Renderer* renderer = HairRenderer.Get();
    if (renderer == nullptr) return nullptr;
    const auto materials = renderer->SharedMaterials();
    // The index is set from outside, so it is checked against the current slot count; an empty
    // list gives null.
    if (HairMainMaterialIndex < 0 || HairMainMaterialIndex >= static_cast<int>(materials.size()))
        return nullptr;
    return materials[static_cast<std::size_t>(HairMainMaterialIndex)];
}

} // namespace StudioZorvik::SkinSystem
