/*
 * Ties the type, enum and member names used in data to C++ types, so that objects built from data
 * can carry these components with their values filled in. The single entry point first runs the
 * engine-part helper, which skips names the registry already knows, then gives the enum value
 * names, then registers the game components with their fields. A member left unbound keeps its
 * default until code sets it, like the bone lists that HairController collects in Awake. The
 * strings are the data's side of each binding, so a C++ member can be renamed while its string
 * stays.
 */
#include "game/runner/player/HairComponents.h"

#include "game/runner/player/BoneFollower.h"
#include "game/runner/player/BoosterManager.h"
#include "game/runner/player/FeverController.h"
#include "game/runner/player/FeverRenderer.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/HairBoneController.h"
#include "game/runner/player/HairColorSpray.h"
#include "game/runner/player/HairController.h"
#include "game/runner/player/PlayerVisualController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpringManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

namespace {

// Registers a collider type with the properties colliders share plus the one that gives its shape.
// If the name is already known, it returns before adding any setter, so the earlier registration
// stands exactly as it was made.
template <class C> void RegisterColliderOnce(engine::ComponentRegistry& r, const char* name) {
    if (r.Find(name) != nullptr) return;
    // SetIsTrigger is named through the base class, so its address is a pointer to a Collider
    // member. The cast turns it into a pointer to a member of C, matching the type being bound.
    // Values go in through setter methods here, not straight into members.
    auto binding = r.Register<C>(name)
                       .Setter("isTrigger", static_cast<void (C::*)(bool)>(&engine::Collider::SetIsTrigger))
                       .Setter("center", &C::SetCenter);
    // The branch that does not match C is discarded at compile time, which lets one template name
    // SetSize and SetRadius although a collider type may have just one of them. A further collider
    // type would get isTrigger and center alone until it has its own line here.
    if constexpr (std::is_same_v<C, engine::BoxCollider>) binding.Setter("size", &C::SetSize);
    if constexpr (std::is_same_v<C, engine::SphereCollider>) binding.Setter("radius", &C::SetRadius);
}

// Each part is looked up before it is registered, because the registry passed in may already hold
// engine types. The game types registered later have no such check, so RegisterHairComponents is
// meant to run once per registry.
void RegisterEngineParts(engine::ComponentRegistry& r) {
    RegisterColliderOnce<engine::BoxCollider>(r, "BoxCollider");
    RegisterColliderOnce<engine::SphereCollider>(r, "SphereCollider");
    if (r.Find("Rigidbody") == nullptr)
        r.Register<engine::Rigidbody>("Rigidbody")
            .Setter("isKinematic", &engine::Rigidbody::SetIsKinematic)
            .Setter("useGravity", &engine::Rigidbody::SetUseGravity);
    // The renderers and the spring manager are bound by name alone: data can put them on an
    // object, but this registration offers no properties to set.
    if (r.Find("MeshRenderer") == nullptr) r.Register<engine::MeshRenderer>("MeshRenderer");
    if (r.Find("SkinnedMeshRenderer") == nullptr)
        r.Register<engine::SkinnedMeshRenderer>("SkinnedMeshRenderer");
    if (r.Find("SpringManager") == nullptr) r.Register<engine::SpringManager>("SpringManager");
}

} // namespace

void RegisterHairComponents(engine::ComponentRegistry& r) {
    RegisterEngineParts(r);
    r.Enum<HairStyle>(
        {{"Straight", HairStyle::Straight}, {"Wavy", HairStyle::Wavy}, {"Curly", HairStyle::Curly}});
    // This is a separate enum from HairStyle, and the spellings differ: "Straight" belongs to
    // HairStyle, "Straigth" to this one. Data has to use the spelling of the enum its field has.
    r.Enum<HairStyleType>({{"Straigth", HairStyleType::Straigth},
                           {"Braid", HairStyleType::Braid},
                           {"Curly", HairStyleType::Curly},
                           {"Rabbit", HairStyleType::Rabbit},
                           {"Wavy", HairStyleType::Wavy},
                           {"PonyTail", HairStyleType::PonyTail}});
    // Gives the value names for fields such as normalHairName on the hair pickup; colorType uses
    // the enum that follows.
    r.Enum<HairColorGroupType>({{"Group1", HairColorGroupType::Group1},
                                {"Group2", HairColorGroupType::Group2},
                                {"Group3", HairColorGroupType::Group3},
                                {"Group4", HairColorGroupType::Group4},
                                {"Group5", HairColorGroupType::Group5}});
    r.Enum<HairColorType>({{"Normal", HairColorType::Normal},
                           {"Gradient", HairColorType::Gradient},
                           {"Rainbow", HairColorType::Rainbow}});
    r.Enum<BoosterSystem::BoosterType>({{"Magnet", BoosterSystem::BoosterType::Magnet},
                                        {"x2", BoosterSystem::BoosterType::x2},
                                        {"ComingSoon", BoosterSystem::BoosterType::ComingSoon}});

    // Data supplies just the two chain roots, the style and the width limit. Bones, followers and
    // the cut position are worked out from the hierarchy in Awake, which also raises
    // hairFirstBoneScaleFactor to FirstBoneMaxScale if the data gives less.
    r.Register<HairController>("HairController")
        .Field("bonesParent", &HairController::bonesParent)
        .Field("style", &HairController::style)
        .Field("bonesFollower", &HairController::bonesFollower)
        .Field("hairFirstBoneScaleFactor", &HairController::hairFirstBoneScaleFactor);
    r.Register<HairBoneController>("HairBoneController")
        .Field("hairController", &HairBoneController::hairController);
    r.Register<BoneFollower>("BoneFollower").Field("targetBonesParent", &BoneFollower::targetBonesParent);
    r.Register<HairBaseController>("HairBaseController")
        .Field("hairStyle", &HairBaseController::hairStyle)
        .Field("waitingTime", &HairBaseController::waitingTime);
    r.Register<HairTypeHolder>("HairTypeHolder")
        .Field("hairStyle", &HairTypeHolder::hairStyle)
        .Field("scaleMultiplier", &HairTypeHolder::scaleMultiplier);
    // EditorHair is left out of the registry until the level editor places it.
    r.Register<HairColorSpray>("HairColorSpray")
        .Field("Collider", &HairColorSpray::Collider)
        .Field("midBodyRenderer", &HairColorSpray::midBodyRenderer)
        .Field("midBodyRenderers", &HairColorSpray::midBodyRenderers)
        .Field("lowRenderer", &HairColorSpray::lowRenderer)
        .Field("lowRenderers", &HairColorSpray::lowRenderers)
        .Field("colorType", &HairColorSpray::colorType)
        .Field("normalHairName", &HairColorSpray::normalHairName)
        .Field("Hair3dContent", &HairColorSpray::Hair3dContent)
        .Field("Hair2dContent", &HairColorSpray::Hair2dContent)
        .Field("Renderers", &HairColorSpray::Renderers)
        .Field("BlackedRenderer", &HairColorSpray::BlackedRenderer)
        .Field("DefaultContent", &HairColorSpray::DefaultContent)
        .Field("DoubledContent", &HairColorSpray::DoubledContent)
        .Field("Highlights", &HairColorSpray::Highlights);
    // FeverInfo is a plain struct and not a component, so its members are bound through
    // StructFields and not through a Register call on r.
    engine::StructFields<FeverInfo>::Bind()
        .Field("changeX", &FeverInfo::changeX)
        .Field("spacing", &FeverInfo::spacing)
        .Field("midAngle", &FeverInfo::midAngle)
        .Field("highAngleTolerance", &FeverInfo::highAngleTolerance)
        .Field("highAngle", &FeverInfo::highAngle);
    // The two particle members are bound with Asset, while the time and the hair info are ordinary
    // fields.
    r.Register<FeverController>("FeverController")
        .Field("feverTime", &FeverController::feverTime)
        .Field("feverHairInfo", &FeverController::feverHairInfo)
        .Asset("starParticle", &FeverController::starParticle)
        .Asset("speedLineParticles", &FeverController::speedLineParticles);
    r.Register<FeverParticle>("FeverParticle");
    r.Register<ParticleFollower>("ParticleFollower");
    // The parts' own look to restore (SharedMaterials) is set in code; materials have no field codec.
    r.Register<FeverRenderer>("FeverRenderer");
    r.Register<BoosterSystem::BoosterManager>("BoosterManager")
        .Field("BoosterPrefabs", &BoosterSystem::BoosterManager::BoosterPrefabs)
        .Field("BoosterUIParent", &BoosterSystem::BoosterManager::BoosterUIParent);
    // Within BoosterUI, BoosterType names a data member, not the enum of the same name registered
    // above. BoosterGO below has a member named the same way.
    r.Register<BoosterSystem::BoosterUI>("BoosterUI")
        .Field("FillImage", &BoosterSystem::BoosterUI::FillImage)
        .Field("BoosterType", &BoosterSystem::BoosterUI::BoosterType);
    r.Register<BoosterSystem::BoosterGO>("BoosterGO")
        .Field("BoosterType", &BoosterSystem::BoosterGO::BoosterType)
        .Field("AnimationDuration", &BoosterSystem::BoosterGO::AnimationDuration)
        .Field("UpAmount", &BoosterSystem::BoosterGO::UpAmount)
        .Field("BoosterModel", &BoosterSystem::BoosterGO::BoosterModel);
    // SphereCollider here is likewise the member of x2Collider; the engine type of that name was
    // registered by RegisterEngineParts.
    r.Register<BoosterSystem::x2Collider>("x2Collider")
        .Field("SphereCollider", &BoosterSystem::x2Collider::SphereCollider);
    // The leading underscores are part of the data keys.
    r.Register<PlayerVisualController>("PlayerVisualController")
        .Field("_player21HatObject", &PlayerVisualController::_player21HatObject)
        .Field("_player31WingsObject", &PlayerVisualController::_player31WingsObject)
        .Field("_saveYourHairShield", &PlayerVisualController::_saveYourHairShield)
        .Field("_reverseAreaQuestionMark", &PlayerVisualController::_reverseAreaQuestionMark)
        .Field("_halloweenGhostFXs", &PlayerVisualController::_halloweenGhostFXs);
}

} // namespace StudioZorvik
