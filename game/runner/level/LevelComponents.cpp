/*
 * Ties the type and field names used in level data to the C++ components behind them, all in one
 * function that fills the registry it is given. The engine types are registered only when Find
 * returns nothing for their name, whereas the level's own types are registered without that check.
 * Simple fields are bound to a setter or a member pointer; the road's material table has a custom
 * reader that builds materials and reports a bad entry through an error text. The track components
 * are added last, through the same registry.
 */
#include "game/runner/level/LevelComponents.h"

#include "game/runner/level/AudienceController.h"
#include "game/runner/level/BoxColliderDataCapture.h"
#include "game/runner/level/ContentActivenessDataCapture.h"
#include "game/runner/level/DataCapturePrefabInfo.h"
#include "game/runner/level/FailColliderChildDataCapture.h"
#include "game/runner/level/FinishController.h"
#include "game/runner/level/FinishMultiplierIdentity.h"
#include "game/runner/level/FinishMultiplierIdentityData.h"
#include "game/runner/level/HairAdderDataCapture.h"
#include "game/runner/level/LevelInitializer.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/level/RoadDefiner.h"
#include "game/runner/level/TrackComponents.h"
#include "game/runner/level/TransformDataCapture.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpringBone.h"
#include "engine/render/TextMesh.h"

namespace Felmora {

// The quoted strings are the names the data uses and the member pointers are the C++ side. A
// member can therefore be renamed freely, while a changed string no longer matches the scenes and
// templates that use it.
void RegisterLevelComponents(engine::ComponentRegistry& r) {
    using namespace StudioZorvik;
    // Engine parts the level templates use; another part may have bound them already.
    if (r.Find("BoxCollider") == nullptr)
        r.Register<engine::BoxCollider>("BoxCollider")
            .Setter("center", &engine::BoxCollider::SetCenter)
            .Setter("size", &engine::BoxCollider::SetSize)
            .Setter("isTrigger",
                    static_cast<void (engine::BoxCollider::*)(bool)>(&engine::BoxCollider::SetIsTrigger));
    // Engine values go in through setters, so whatever a setter does on assignment also happens on
    // load. The level parts further down are written straight into their members, apart from the
    // road material table.
    if (r.Find("TextMesh") == nullptr)
        r.Register<engine::TextMesh>("TextMesh")
            .Setter("text", &engine::TextMesh::SetText)
            .Setter("fontSize", &engine::TextMesh::SetFontSize)
            .Setter("characterSize", &engine::TextMesh::SetCharacterSize)
            .Setter("color", &engine::TextMesh::SetColor);

    if (r.Find("SpringCollider") == nullptr)
        r.Register<engine::SpringCollider>("SpringCollider")
            .Setter("radius", &engine::SpringCollider::SetRadius)
            .Setter("center", &engine::SpringCollider::SetCenter)
            .Setter("size", &engine::SpringCollider::SetSize);

    // Leading underscores and mixed capitals belong to the data names here, so they must stay
    // exactly as spelt.
    r.Register<LevelManager>("LevelManager")
        .Field("levelIndexFile", &LevelManager::levelIndexFile)
        .Field("catalogueFile", &LevelManager::catalogueFile)
        .Field("LevelParent", &LevelManager::LevelParent)
        .Field("PoolParent", &LevelManager::PoolParent)
        .Field("BuildingParent", &LevelManager::BuildingParent)
        .Field("_ombrelLogoObject", &LevelManager::_ombrelLogoObject)
        .Field("EnvironmentBuildingPrefabID", &LevelManager::EnvironmentBuildingPrefabID)
        .Field("ActivatorButtonPrefabID", &LevelManager::ActivatorButtonPrefabID);
    r.Register<LevelInitializer>("LevelInitializer").Field("KeyPrefabID", &LevelInitializer::KeyPrefabID);

    r.Register<DataCapturePrefabInfo>("DataCapturePrefabInfo")
        .Field("PrefabId", &DataCapturePrefabInfo::PrefabId)
        .Field("PlacementYOffset", &DataCapturePrefabInfo::PlacementYOffset);
    r.Register<TransformDataCapture>("TransformDataCapture")
        .Field("CachePosition", &TransformDataCapture::CachePosition)
        .Field("CacheRotation", &TransformDataCapture::CacheRotation)
        .Field("CacheScale", &TransformDataCapture::CacheScale);
    r.Register<BoxColliderDataCapture>("BoxColliderDataCapture")
        .Field("Collider", &BoxColliderDataCapture::Collider);
    // The member has the same name as its type, HairColorSpray; the pointer taken here is to the
    // member.
    r.Register<HairAdderDataCapture>("HairAdderDataCapture")
        .Field("HairColorSpray", &HairAdderDataCapture::HairColorSpray);
    // Bound without fields: the data can name this component but has nothing to set on it.
    r.Register<FailColliderChildDataCapture>("FailColliderChildDataCapture");
    // PatternDataCapture is left out of the registry until the level editor places it.
    r.Register<ContentActivenessDataCapture>("ContentActivenessDataCapture")
        .Field("Contents", &ContentActivenessDataCapture::Contents);
    // The road material table: entries {"name", "DefaultMaterial", "UnlitMaterial", "ReverseMaterial",
    // "ReverseUnlitMaterial"}, each material a colour; "name" names the default material.
    r.Register<RoadDefiner>("RoadDefiner")
        .Field("BackTopPoint", &RoadDefiner::BackTopPoint)
        .Field("ForwardTopPoint", &RoadDefiner::ForwardTopPoint)
        .Field("HorizontalRatio", &RoadDefiner::HorizontalRatio)
        .Field("_materialName", &RoadDefiner::_materialName)
        .Field("_modelRenderer", &RoadDefiner::_modelRenderer)
        .Read("_roadMaterialData", [](RoadDefiner& road, const engine::Json& j, std::string& error) {
            // Anything but an array ends the read before the road's present table is touched.
            if (!j.is_array()) {
                error = "expected an array of road material entries, got " + engine::DescribeJson(j);
                return false;
            }
            // Clearing first makes the array replace the table instead of extending it. An entry
            // that fails further down leaves the table holding just the entries read before it.
            road._roadMaterialData.clear();
            for (const engine::Json& entry : j) {
                if (!entry.is_object()) {
                    error = "a road material entry is an object, got " + engine::DescribeJson(entry);
                    return false;
                }
                // Without a name the entry uses "Road", so its four materials are called "Road",
                // "Road unlit", "Road reverse" and "Road reverse unlit".
                const std::string name = entry.value("name", std::string("Road"));
                RoadMatData data;
                // Builds one material from the colour under the given key. It captures by
                // reference, so it reads the current entry and writes to the same error text as
                // the surrounding reader; on false that text is not empty.
                auto material = [&](const char* key, const std::string& materialName,
                                    std::shared_ptr<engine::Material>& out) {
                    engine::Color colour;
                    auto it = entry.find(key);
                    // The order of these tests matters: the iterator may be dereferenced only once
                    // it is known not to be the end, and the text may be taken only once the value
                    // is known to be a string.
                    if (it == entry.end() || !it->is_string() ||
                        !engine::detail::ReadHexColor(it->get<std::string>(), colour, error)) {
                        // A message that is already there, such as one from the colour parser, is
                        // more exact and is kept. The general one covers the cases where the
                        // parser never ran: a missing key or a value that is not a string.
                        if (error.empty())
                            error = std::string("road material entry needs a colour for ") + key;
                        return false;
                    }
                    // Each call makes a new material, so two entries with equal colours still do
                    // not share one.
                    out = engine::Material::Create(materialName);
                    out->SetColor(colour);
                    return true;
                };
                // The tests stop at the first material that fails, so error describes that one,
                // and the partly filled data is dropped without reaching the table. All four
                // colours are required.
                if (!material("DefaultMaterial", name, data.DefaultMaterial) ||
                    !material("UnlitMaterial", name + " unlit", data.UnlitMaterial) ||
                    !material("ReverseMaterial", name + " reverse", data.ReverseMaterial) ||
                    !material("ReverseUnlitMaterial", name + " reverse unlit", data.ReverseUnlitMaterial))
                    return false;
                // Entries are appended in the order of the array, so a position in the data is
                // also the index in the table.
                road._roadMaterialData.push_back(std::move(data));
            }
            return true;
        });

    r.Register<FinishMultiplierIdentityData>("FinishMultiplierIdentityData")
        .Field("MyTextMesh", &FinishMultiplierIdentityData::MyTextMesh)
        .Field("myRenderer", &FinishMultiplierIdentityData::myRenderer)
        .Field("textRenderer", &FinishMultiplierIdentityData::textRenderer)
        .Field("arrow", &FinishMultiplierIdentityData::arrow)
        .Field("particlePoint", &FinishMultiplierIdentityData::particlePoint)
        .Field("DiamondText", &FinishMultiplierIdentityData::DiamondText)
        .Field("DiamondCubeArea", &FinishMultiplierIdentityData::DiamondCubeArea);
    r.Register<FinishMultiplierIdentity>("FinishMultiplierIdentity")
        .Field("multiplierIndex", &FinishMultiplierIdentity::multiplierIndex)
        .Field("VisualA", &FinishMultiplierIdentity::VisualA)
        .Field("VisualB", &FinishMultiplierIdentity::VisualB)
        .Field("Collider", &FinishMultiplierIdentity::Collider);
    r.Register<AudienceController>("AudienceController").Field("animator", &AudienceController::animator);
    r.Register<FinishController>("FinishController")
        .Field("finishMultiplierIdentities", &FinishController::finishMultiplierIdentities)
        .Field("FinishCameraPoint", &FinishController::FinishCameraPoint)
        .Field("FinishLookAtPoint", &FinishController::FinishLookAtPoint)
        .Field("FinishCharacterPoint", &FinishController::FinishCharacterPoint)
        .Field("Confetti", &FinishController::Confetti)
        .Field("FinalTexture", &FinishController::FinalTexture)
        .Field("HairAdders", &FinishController::HairAdders)
        .Field("Collider", &FinishController::Collider)
        .Field("audience", &FinishController::audience)
        .Field("FinishMultiplierPrefab", &FinishController::FinishMultiplierPrefab)
        .Field("FinishMultipliersBaseObject", &FinishController::FinishMultipliersBaseObject)
        .Field("podium", &FinishController::podium);

    // Passing the registry on means a caller needs just this one function to bind the track parts
    // as well.
    RegisterTrackComponents(r);
}

} // namespace Felmora
