/*
 * Tells the component registry which names in the scene and template files stand for which
 * component types and members. Plain records and enums are bound beside the components, since
 * component fields are made of them. Values that need more than a direct copy, such as a dress
 * material given as a colour or a spring set written in place, get a reader function that reports
 * failure through its error string. RegisterPlayerComponents is the entry point and runs the skin
 * part first.
 */
#include "game/runner/player/PlayerComponents.h"

#include "game/character/CharacterChanger.h"
#include "game/character/DressInfo.h"
#include "game/character/HairInfo.h"
#include "game/character/ModelInfo.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/CharacterRagdollController.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerCreater.h"
#include "game/runner/player/PlayerGameEndController.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/runner/player/PlayerSecondChanceController.h"
#include "game/runner/player/PlayerTriggerController.h"
#include "game/runner/player/PlayerVisualController.h"

#include "game/core/SceneLooks.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpringBone.h"

#include <string>
#include <utility>
#include <vector>

namespace StudioZorvik {

namespace {

/// A dress material given by its colour.
auto DressMaterial(std::shared_ptr<engine::Material> SkinSystem::DressInfo::*member) {
    // Returns a reader bound to one material member, so the same code serves Skin, MakeUp and
    // Cloth. The member pointer is captured by value because the reader outlives this call.
    return [member](SkinSystem::DressInfo& dress, const engine::Json& j, std::string& error) {
        if (!j.is_string()) {
            error = "expected a colour such as \"#FF8800\", got " + engine::DescribeJson(j);
            return false;
        }
        // The error string is handed on so that a string which is no valid colour can be explained
        // there. The dress is assigned only after a material exists, so a failed read leaves the
        // member as it was.
        auto material = ColourMaterial(j.get<std::string>(), error);
        if (!material) return false;
        dress.*member = std::move(material);
        return true;
    };
}

void RegisterSkinSystem(engine::ComponentRegistry& r) {
    using namespace SkinSystem;
    r.Enum<ModelType>(
        {{"Female", ModelType::Female}, {"Male", ModelType::Male}, {"Mummy", ModelType::Mummy}});
    // DressSkinInfo is a plain record, not a component, so its fields are bound through
    // StructFields and it gets no component name in the registry.
    engine::StructFields<DressSkinInfo>::Bind()
        .Field("ID", &DressSkinInfo::ID)
        .Field("Name", &DressSkinInfo::Name)
        .Field("ModelType", &DressSkinInfo::ModelType)
        .Field("BaseHairType", &DressSkinInfo::BaseHairType);
    r.Register<CharacterChanger>("CharacterChanger")
        .Field("ModelInfos", &CharacterChanger::ModelInfos)
        .Field("DressSkins", &CharacterChanger::DressSkins);
    // ID is copied straight into its member, while the three materials go through Read, because
    // the file holds a colour string and the member a shared material.
    r.Register<DressInfo>("DressInfo")
        .Field("ID", &DressInfo::ID)
        .Read("Skin", DressMaterial(&DressInfo::Skin))
        .Read("MakeUp", DressMaterial(&DressInfo::MakeUp))
        .Read("Cloth", DressMaterial(&DressInfo::Cloth));
    r.Register<HairInfo>("HairInfo")
        .Field("ID", &HairInfo::ID)
        .Field("HairRenderer", &HairInfo::HairRenderer)
        .Field("HairMainMaterialIndex", &HairInfo::HairMainMaterialIndex);
    r.Register<PlayerCreater>("PlayerCreater")
        .Field("activeCharacter", &PlayerCreater::activeCharacter)
        .Field("CharacterChanger", &PlayerCreater::CharacterChanger);
}

} // namespace

void RegisterPlayerComponents(engine::ComponentRegistry& r) {
    RegisterSkinSystem(r);
    engine::StructFields<CameraMode>::Bind()
        .Field("offset", &CameraMode::offset)
        .Field("rotation", &CameraMode::rotation);

    // The quoted text is the key used in the files and the member pointer is where the value
    // lands. The two are independent: a member can be renamed in C++ freely, but changing a key
    // breaks the files that already use it.
    r.Register<PlayerController>("PlayerController")
        .Field("movementController", &PlayerController::movementController)
        .Field("PlayerVisualController", &PlayerController::PlayerVisualController)
        .Field("animator", &PlayerController::animator)
        .Field("ModelInfo", &PlayerController::ModelInfo)
        .Field("walkAnimSpeed", &PlayerController::walkAnimSpeed)
        .Field("setHairRot", &PlayerController::setHairRot)
        .Field("headLocalPos", &PlayerController::headLocalPos)
        .Field("headLocalRot", &PlayerController::headLocalRot)
        .Field("hairLocalRot", &PlayerController::hairLocalRot)
        .Field("hairBaseLocalPos", &PlayerController::hairBaseLocalPos)
        .Field("hairFailLocalRot", &PlayerController::hairFailLocalRot)
        .Field("hairYoyoRot", &PlayerController::hairYoyoRot)
        .Field("hairScale", &PlayerController::hairScale)
        .Field("MagnetCollider", &PlayerController::MagnetCollider)
        .Field("MagnetBoosterAreaEffect", &PlayerController::MagnetBoosterAreaEffect)
        .Field("_idleCameraTransformsParent", &PlayerController::_idleCameraTransformsParent)
        .Field("_closeUpTransform", &PlayerController::_closeUpTransform)
        .Field("_choiceTransform", &PlayerController::_choiceTransform);
    r.Register<PlayerMovementController>("PlayerMovementController")
        .Field("sensitivity", &PlayerMovementController::sensitivity)
        .Field("spineY", &PlayerMovementController::spineY)
        .Field("positionBorder", &PlayerMovementController::positionBorder)
        .Field("AutoMovement", &PlayerMovementController::AutoMovement);
    // Registered by name without fields: this component and the next two can be placed from a
    // file, but take no values through these bindings.
    r.Register<PlayerTriggerController>("PlayerTriggerController");
    r.Register<PlayerGameEndController>("PlayerGameEndController");
    r.Register<PlayerSecondChanceController>("PlayerSecondChanceController");
    r.Register<CharacterRagdollController>("CharacterRagdollController")
        .Field("colliders", &CharacterRagdollController::colliders)
        .Field("rigidbodies", &CharacterRagdollController::rigidbodies)
        .Field("transforms", &CharacterRagdollController::transforms);
    // Keys differ by case here: "hair" and "Hair" are bound to two separate members, so the
    // spelling in a file decides which one is filled.
    r.Register<SkinSystem::ModelInfo>("ModelInfo")
        .Field("Head", &SkinSystem::ModelInfo::Head)
        .Field("Hand", &SkinSystem::ModelInfo::Hand)
        .Field("hair", &SkinSystem::ModelInfo::hair)
        .Field("headFollowPoint", &SkinSystem::ModelInfo::headFollowPoint)
        .Field("faceBase", &SkinSystem::ModelInfo::faceBase)
        .Field("ActiveHairInfo", &SkinSystem::ModelInfo::ActiveHairInfo)
        .Field("Animator", &SkinSystem::ModelInfo::Animator)
        .Field("pos", &SkinSystem::ModelInfo::pos)
        .Field("rot", &SkinSystem::ModelInfo::rot)
        .Field("scale", &SkinSystem::ModelInfo::scale)
        .Field("HairPosOffset", &SkinSystem::ModelInfo::HairPosOffset)
        .Field("Dresses", &SkinSystem::ModelInfo::Dresses)
        .Field("HairInfos", &SkinSystem::ModelInfo::HairInfos)
        .Field("LowQuality", &SkinSystem::ModelInfo::LowQuality)
        .Field("HighQuality", &SkinSystem::ModelInfo::HighQuality)
        .Field("myCharacterChanger", &SkinSystem::ModelInfo::myCharacterChanger)
        .Field("player21HatObject", &SkinSystem::ModelInfo::player21HatObject)
        .Field("Hair", &SkinSystem::ModelInfo::Hair)
        .Field("AccesorySkins", &SkinSystem::ModelInfo::AccesorySkins);
    r.Register<CameraMovement>("CameraMovement")
        .Field("offsetModes", &CameraMovement::offsetModes)
        .Field("firstLocalPos", &CameraMovement::firstLocalPos)
        .Field("offsetY", &CameraMovement::offsetY);
    // The spring parameter sets are assets of the hair and are given in code.
    std::vector<std::pair<std::string, HotHairStyleType>> styles;
    // The names come from the enum's own table, so "StraightHair" reads as 0 and "RabbitHair" as
    // 5, and a style added to HotHairStyleType is accepted here without another edit. ModelType
    // above is listed by hand and needs its new names added there.
    for (const auto& e : ::EnumNames::Table<HotHairStyleType>())
        styles.emplace_back(std::string(e.name), e.value);
    r.Enum<HotHairStyleType>(std::move(styles));
    // The haptic pattern stays plain text at load. It is matched to a real pattern when the haptic
    // is played, so a misspelt name still loads and ends up as the heavy impact.
    engine::StructFields<HapticPatternRef>::Bind().Field("name", &HapticPatternRef::name);
    // This binding is what the spring set reader below relies on: its FieldCodec call fills a
    // SpringParameters from these five keys.
    engine::StructFields<engine::SpringParameters>::Bind()
        .Field("name", &engine::SpringParameters::name)
        .Field("stiffness", &engine::SpringParameters::stiffness)
        .Field("drag", &engine::SpringParameters::drag)
        .Field("gravity", &engine::SpringParameters::gravity)
        .Field("radius", &engine::SpringParameters::radius);
    // A spring set written in place: its own parameter record, shared by every hair that is given it.
    auto springSet = [](std::shared_ptr<engine::SpringParameters> ObjectManager::*member) {
        // The outer function picks the member and the inner one does the reading, so both spring
        // sets of the registry share one reader.
        return [member](ObjectManager& registry, const engine::Json& j, std::string& error) {
            // Reading goes into a local record first. If it fails, the function returns before the
            // registry is touched and the earlier pointer stays in place.
            engine::SpringParameters set;
            if (!engine::FieldCodec<engine::SpringParameters>::Read(j, set, error, engine::FieldReport{}))
                return false;
            // Each successful read makes a new record, so the usual set and the rails set remain
            // separate objects even when their numbers are equal, and changing one leaves the
            // other alone.
            registry.*member = std::make_shared<engine::SpringParameters>(std::move(set));
            return true;
        };
    };
    // The two spring sets use Read because their members are shared pointers built from an object
    // in the file; the remaining members are bound directly.
    r.Register<ObjectManager>("ObjectManager")
        .Read("originalUsedAsset", springSet(&ObjectManager::originalUsedAsset))
        .Read("railsUsedAsset", springSet(&ObjectManager::railsUsedAsset))
        .Field("OrthoCamera", &ObjectManager::OrthoCamera)
        .Field("UICamera", &ObjectManager::UICamera)
        .Field("instantiableHairStyle", &ObjectManager::instantiableHairStyle)
        .Field("gameEndConfetti", &ObjectManager::gameEndConfetti)
        .Field("cutHairHapticPattern", &ObjectManager::cutHairHapticPattern)
        .Field("finishPoint", &ObjectManager::finishPoint)
        .Field("finishCharacterPoint", &ObjectManager::finishCharacterPoint)
        .Field("highScoreCanvas", &ObjectManager::highScoreCanvas)
        .Field("HighScoreBG", &ObjectManager::HighScoreBG);
}

} // namespace StudioZorvik
