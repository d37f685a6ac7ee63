/*
 * Ties the keys used in scene and template files to the members of the shop's components, so that
 * a shop can be laid out as data. Enumerations are registered first under their value names, then
 * the structs and components whose fields hold them. A binding pairs a key with a member pointer;
 * the stage's platform materials are the one case with a reader function of their own, as the file
 * gives colours and the component holds materials. The keys are plain text, so renaming a C++
 * member leaves the files valid, while changing a key here means changing the files too. One check
 * at the start guards the whole set against a second registration.
 */
#include "game/shop/ShopComponents.h"

#include "game/character/Accessory.h"
#include "game/character/ShowroomCharacter.h"
#include "game/shop/NewShopPanel.h"
#include "game/shop/NewShopPanelObjectsController.h"
#include "game/shop/NewShopPanelShopButton.h"
#include "game/shop/OfferCharacterUpdater.h"
#include "game/shop/RandomCharacterCustomizer.h"
#include "game/shop/ShopMenuView.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopPanelHost.h"
#include "game/shop/ShopPanelObjectsController.h"
#include "game/shop/ShopPanelShopButton.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterChanger.h"
#include "game/character/ModelInfo.h"
#include "game/ui/ZorvikButton.h"
#include "game/ui/ZorvikPanel.h"

namespace StudioZorvik {

namespace {

/// A list of materials given by their colours ("#RRGGBB").
bool ReadColourMaterials(ShopPanelObjectsController& stage, const engine::Json& j, std::string& error) {
    // Even a single colour has to stand in a list. An empty list is accepted and leaves the stage
    // with no platform materials.
    if (!j.is_array()) {
        error = "expected a list of colours, got " + engine::DescribeJson(j);
        return false;
    }
    // Reading replaces the materials the stage had instead of adding to them. The names below also
    // rely on this, since they count from the size of the list.
    stage.platformMaterials.clear();
    for (const auto& e : j) {
        // Entries are taken in file order and the first one that is not a readable hex colour ends
        // the reading with false. Nothing after it is looked at.
        engine::Color colour;
        if (!e.is_string() || !engine::detail::ReadHexColor(e.get<std::string>(), colour, error))
            return false;
        // The size before the push serves as the index, so a list of three colours gives
        // Platform0, Platform1 and Platform2. Each entry gets a material of its own, which is then
        // moved into the stage's list.
        auto material = engine::Material::Create("Platform" + std::to_string(stage.platformMaterials.size()));
        material->SetColor(colour);
        stage.platformMaterials.push_back(std::move(material));
    }
    return true;
}

/// The file names of a game enumeration are its own value names.
template <class E> void NamedEnum(engine::ComponentRegistry& r) {
    // The table is built from the enumeration's own value list, so a value added there can be read
    // from files without a change here. A value that is renamed no longer matches files that still
    // hold its old spelling.
    std::vector<std::pair<std::string, E>> names;
    for (E value : ::EnumNames::Values<E>())
        names.emplace_back(::EnumNames::ToString(value), value);
    r.Enum<E>(std::move(names));
}

} // namespace

// Call this before reading files that contain shop components. The struct and enumeration bindings
// are shared by several components, so a new field of such a type needs only its own Field line
// here.
void RegisterShopComponents(engine::ComponentRegistry& r) {
    // ShopPanelHost stands for the whole set: once that name is known, nothing below runs again.
    // Registering it somewhere else first would therefore leave out every other shop component,
    // the menu view included.
    if (r.Find("ShopPanelHost") != nullptr) return;
    // These enumerations are the types of fields bound further down, such as the shop type of a
    // tab button or the rotation axis of an accessory. An enumeration used by a new field has to
    // be added to this group.
    NamedEnum<ShopType>(r);
    NamedEnum<SubShopType>(r);
    NamedEnum<BuyType>(r);
    NamedEnum<RotationAxis>(r);
    NamedEnum<HandAccessoryAnimGroup>(r);
    NamedEnum<AccessoryParentType>(r);
    // Accessory placements on the preview models.
    engine::StructFields<NewShopAccessoryPosition>::Bind()
        .Field("objectLocalPos", &NewShopAccessoryPosition::objectLocalPos)
        .Field("objectLocalRot", &NewShopAccessoryPosition::objectLocalRot)
        .Field("objectLocalScale", &NewShopAccessoryPosition::objectLocalScale);
    // The placement struct bound just above is nested in this one through
    // newShopAccessoryPosition. An entry thus carries a placement of its own and a second one for
    // the new shop, next to the animation group and the parent type for hand accessories and the
    // like.
    engine::StructFields<CharacterData>::Bind()
        .Field("objectName", &CharacterData::objectName)
        .Field("objectLocalPos", &CharacterData::objectLocalPos)
        .Field("objectLocalRot", &CharacterData::objectLocalRot)
        .Field("objectLocalScale", &CharacterData::objectLocalScale)
        .Field("newShopAccessoryPosition", &CharacterData::newShopAccessoryPosition)
        .Field("handAccessoryAnimGroup", &CharacterData::handAccessoryAnimGroup)
        .Field("accessoryParentType", &CharacterData::accessoryParentType);
    // The accessory below holds two of these, one for the showroom and one for the level, so the
    // same three keys are read in both places. Unlike the structs above, its keys start with a
    // capital letter.
    engine::StructFields<SkinSystem::TransformData>::Bind()
        .Field("Position", &SkinSystem::TransformData::Position)
        .Field("Rotation", &SkinSystem::TransformData::Rotation)
        .Field("Scale", &SkinSystem::TransformData::Scale);
    // Here key and member differ in case: the file says SubShopType and ParentType, the members
    // are subShopType and parentType. The rotation axis is bound for the level only; the showroom
    // has just its transform.
    r.Register<SkinSystem::Accessory>("Accessory")
        .Field("SubShopType", &SkinSystem::Accessory::subShopType)
        .Field("ParentType", &SkinSystem::Accessory::parentType)
        .Field("InShowroomTransform", &SkinSystem::Accessory::InShowroomTransform)
        .Field("InLevelTransform", &SkinSystem::Accessory::InLevelTransform)
        .Field("InLevelLocalRotationAxis", &SkinSystem::Accessory::InLevelLocalRotationAxis);
    // A skin entry joins an ID to the CharacterData bound above, which is why both structs need
    // their fields described before an accessory skin can be read.
    engine::StructFields<SkinSystem::AccessorySkinInfo>::Bind()
        .Field("ID", &SkinSystem::AccessorySkinInfo::ID)
        .Field("CharacterData", &SkinSystem::AccessorySkinInfo::CharacterData);
    // The address of an inherited member has the base class's pointer type, so the cast restates
    // _panels as a member of ShopPanelHost, the class being registered. The stage template goes
    // through Asset instead of Field, unlike the other members here.
    r.Register<ShopPanelHost>("ShopPanelHost")
        .Field("_panels", static_cast<std::vector<ZorvikPanel*> ShopPanelHost::*>(&ShopPanelHost::_panels))
        .Field("ShopShowroomCharacter", &ShopPanelHost::ShopShowroomCharacter)
        .Asset("_stageTemplate", &ShopPanelHost::_stageTemplate)
        .Field("stagePosition", &ShopPanelHost::stagePosition);
    // A shop layout the game does not pick (three of the four, by screen shape and the remote switch) is
    // never shown: its children are built when it is picked or first shown.
    r.Register<ShopPanel>("ShopPanel")
        .ChildrenBuiltWhenNeeded()
        .Field("EventName", static_cast<std::string ShopPanel::*>(&ShopPanel::EventName))
        .Field("IsAutoEventActive", static_cast<bool ShopPanel::*>(&ShopPanel::IsAutoEventActive))
        .Field("skyImage", &ShopPanel::skyImage)
        .Field("tabImage", &ShopPanel::tabImage)
        .Field("lightImage", &ShopPanel::lightImage)
        .Field("infoText", &ShopPanel::infoText)
        .Field("randomUnlockText", &ShopPanel::randomUnlockText)
        .Field("adMoneyText", &ShopPanel::adMoneyText)
        .Field("moneyText", &ShopPanel::moneyText)
        .Field("OldPriceText", &ShopPanel::OldPriceText)
        .Field("_randomUnlockButton", &ShopPanel::_randomUnlockButton)
        .Field("_getFreeMoneyAdButton", &ShopPanel::_getFreeMoneyAdButton)
        .Field("_exitButton", &ShopPanel::_exitButton)
        .Field("thumbnailColors", &ShopPanel::thumbnailColors)
        .Field("noThumbnailColors", &ShopPanel::noThumbnailColors)
        .Field("_lighterColors", &ShopPanel::_lighterColors)
        .Field("_shopSkyBackgrounds", &ShopPanel::_shopSkyBackgrounds)
        .Field("_bottomTabBackgrounds", &ShopPanel::_bottomTabBackgrounds)
        .Field("clickBlocker", &ShopPanel::clickBlocker)
        .Field("coinAnimationPrefab", &ShopPanel::coinAnimationPrefab)
        .Field("_coinAnimationTarget", &ShopPanel::_coinAnimationTarget)
        .Field("exclusiveEnvironment", &ShopPanel::exclusiveEnvironment)
        .Field("subTabButtonsEmptyObjects", &ShopPanel::subTabButtonsEmptyObjects)
        .Field("_pagesViewport", &ShopPanel::_pagesViewport)
        .Field("_pagesContent", &ShopPanel::_pagesContent)
        .Field("_pageIndicator", &ShopPanel::_pageIndicator)
        .Field("stageViewport", &ShopPanel::stageViewport);
    // A tab stands for one shop type but may list several buy types. The sub-tab button below is
    // narrower: it has a single sub-type, and an active height where this one has an active anchor
    // position.
    r.Register<ShopPanelTabButton>("ShopPanelTabButton")
        .Field("shopType", &ShopPanelTabButton::shopType)
        .Field("buyTypes", &ShopPanelTabButton::buyTypes)
        .Field("activeAnchorPos", &ShopPanelTabButton::activeAnchorPos);
    r.Register<ShopPanelSubTabButton>("ShopPanelSubTabButton")
        .Field("subShopType", &ShopPanelSubTabButton::subShopType)
        .Field("activeHeight", &ShopPanelSubTabButton::activeHeight);
    // Only the picture size comes from the file. What a cell shows, such as its item or price, is
    // not bound here.
    r.Register<ShopPanelShopButton>("ShopPanelShopButton")
        .Field("pictureSize", &ShopPanelShopButton::pictureSize);
    // platformMaterials uses Read because its file form, a list of colours, is not its member
    // type; ReadColourMaterials makes the conversion. The other members are read straight into
    // place.
    r.Register<ShopPanelObjectsController>("ShopPanelObjectsController")
        .Field("scaleFactor", &ShopPanelObjectsController::scaleFactor)
        .Field("platformScale", &ShopPanelObjectsController::platformScale)
        .Field("platformPos", &ShopPanelObjectsController::platformPos)
        .Field("playerOffset", &ShopPanelObjectsController::playerOffset)
        .Read("platformMaterials", ReadColourMaterials)
        .Field("platform", &ShopPanelObjectsController::platform)
        .Field("character", &ShopPanelObjectsController::character)
        .Field("characterParent", &ShopPanelObjectsController::characterParent)
        .Field("stageCamera", &ShopPanelObjectsController::stageCamera);
    // A stage object's file entry is just a time and an axis, the axis being written by its
    // RotationAxis value name as registered above.
    r.Register<ShopObject>("ShopObject").Field("time", &ShopObject::time).Field("axis", &ShopObject::axis);
    // The character's CharacterChanger is a reference the file must wire up, and the offer
    // components below refer in turn to a showroom character.
    r.Register<ShowroomCharacter>("ShowroomCharacter")
        .Field("hairScale", &ShowroomCharacter::hairScale)
        .Field("CharacterChanger", &ShowroomCharacter::CharacterChanger);
    // The key for the character is ShowroomCharacterRef here but ShowroomCharacter in the updater
    // that follows, so the two entries cannot be copied into each other unchanged.
    r.Register<OfferItemViewer>("OfferItemViewer")
        .Field("platform", &OfferItemViewer::platform)
        .Field("players", &OfferItemViewer::players)
        .Field("accessoryParent", &OfferItemViewer::accessoryParent)
        .Field("ShowroomCharacterRef", &OfferItemViewer::ShowroomCharacterRef);
    r.Register<OfferCharacterUpdater>("OfferCharacterUpdater")
        .Field("ShowroomCharacter", &OfferCharacterUpdater::ShowroomCharacter)
        .Field("rotateAfterEquiped", &OfferCharacterUpdater::rotateAfterEquiped);
    // The new layout has many of the legacy panel's parts under other keys, for instance
    // _moneyText for moneyText and _oldPriceText for OldPriceText. An entry moved from one layout
    // to the other needs its keys renamed. EventName and IsAutoEventActive are cast for the same
    // reason as _panels above, and the children are built late as for the legacy panel.
    r.Register<NewShopPanel>("NewShopPanel")
        .ChildrenBuiltWhenNeeded()
        .Field("EventName", static_cast<std::string NewShopPanel::*>(&NewShopPanel::EventName))
        .Field("IsAutoEventActive", static_cast<bool NewShopPanel::*>(&NewShopPanel::IsAutoEventActive))
        .Field("_clickBlocker", &NewShopPanel::_clickBlocker)
        .Field("_hairColorShopTypeButton", &NewShopPanel::_hairColorShopTypeButton)
        .Field("_hairStyleShopTypeButton", &NewShopPanel::_hairStyleShopTypeButton)
        .Field("_playerShopTypeButton", &NewShopPanel::_playerShopTypeButton)
        .Field("_handAccessoryShopTypeButton", &NewShopPanel::_handAccessoryShopTypeButton)
        .Field("_headAccessoryShopTypeButton", &NewShopPanel::_headAccessoryShopTypeButton)
        .Field("_hotSubShopTypeButton", &NewShopPanel::_hotSubShopTypeButton)
        .Field("_trendySubShopTypeButton", &NewShopPanel::_trendySubShopTypeButton)
        .Field("_starSubShopTypeButton", &NewShopPanel::_starSubShopTypeButton)
        .Field("_exclusiveSubShopTypeButton", &NewShopPanel::_exclusiveSubShopTypeButton)
        .Field("_emptySubShopTypeButtons", &NewShopPanel::_emptySubShopTypeButtons)
        .Field("_subShopTypeParent", &NewShopPanel::_subShopTypeParent)
        .Field("_tabletSubShopTypeParentMargin", &NewShopPanel::_tabletSubShopTypeParentMargin)
        .Field("_randomUnlockButton", &NewShopPanel::_randomUnlockButton)
        .Field("_getFreeMoneyAdButton", &NewShopPanel::_getFreeMoneyAdButton)
        .Field("_exitButton", &NewShopPanel::_exitButton)
        .Field("_moneyText", &NewShopPanel::_moneyText)
        .Field("_coinAnimationPrefab", &NewShopPanel::_coinAnimationPrefab)
        .Field("_coinAnimationTarget", &NewShopPanel::_coinAnimationTarget)
        .Field("_pagesViewport", &NewShopPanel::_pagesViewport)
        .Field("_pagesContent", &NewShopPanel::_pagesContent)
        .Field("_pageIndicator", &NewShopPanel::_pageIndicator)
        .Field("_oldPriceText", &NewShopPanel::_oldPriceText)
        .Field("_infoText", &NewShopPanel::_infoText)
        .Field("_randomUnlockText", &NewShopPanel::_randomUnlockText)
        .Field("_adMoneyText", &NewShopPanel::_adMoneyText)
        .Field("_bottomPanelImage", &NewShopPanel::_bottomPanelImage)
        .Field("_bottomPanelBGGradients", &NewShopPanel::_bottomPanelBGGradients)
        .Field("_thumbnailColors", &NewShopPanel::_thumbnailColors)
        .Field("_noThumbnailColors", &NewShopPanel::_noThumbnailColors)
        .Field("_normalShopButtonBorderGradients", &NewShopPanel::_normalShopButtonBorderGradients)
        .Field("_questionMarkColors", &NewShopPanel::_questionMarkColors)
        .Field("_selectedShopButtonBorderGradient", &NewShopPanel::_selectedShopButtonBorderGradient)
        .Field("stageViewport", &NewShopPanel::stageViewport);
    // The cell itself brings only its ad button's colours. Thumbnail, border and question mark
    // colours belong to the panel above, which holds them once for the layout instead of per cell.
    r.Register<NewShopPanelShopButton>("NewShopPanelShopButton")
        .Field("_adButtonBorderColors", &NewShopPanelShopButton::_adButtonBorderColors)
        .Field("_adButtonIconColors", &NewShopPanelShopButton::_adButtonIconColors);
    // Female and male characters have separate positions and scales, so adjusting one leaves the
    // other where it is. The random seed is bound as well, which lets a file set it.
    r.Register<NewShopPanelObjectsController>("NewShopPanelObjectsController")
        .Field("_character", &NewShopPanelObjectsController::_character)
        .Field("_femaleCharacterPosition", &NewShopPanelObjectsController::_femaleCharacterPosition)
        .Field("_femaleCharacterScale", &NewShopPanelObjectsController::_femaleCharacterScale)
        .Field("_maleCharacterPosition", &NewShopPanelObjectsController::_maleCharacterPosition)
        .Field("_maleCharacterScale", &NewShopPanelObjectsController::_maleCharacterScale)
        .Field("characterRandomSeed", &NewShopPanelObjectsController::characterRandomSeed)
        .Field("characterChangeParticleTime", &NewShopPanelObjectsController::characterChangeParticleTime)
        .Field("_characterChangeParticlesParent",
               &NewShopPanelObjectsController::_characterChangeParticlesParent);
    r.Register<RandomCharacterCustomizer>("RandomCharacterCustomizer")
        .Field("ReferencePoints", &RandomCharacterCustomizer::ReferencePoints)
        .Field("Characters", &RandomCharacterCustomizer::Characters);
    // The menu view registers itself without a check of its own for ShopMenuView, so on this path
    // it depends on the early return at the top to be registered once.
    RegisterShopMenuView(r);
}

} // namespace StudioZorvik
