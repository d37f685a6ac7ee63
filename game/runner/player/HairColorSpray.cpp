/*
 * Gives a hair pickup its colour and decides which of its models shows it. A colour name is looked
 * up as a normal, gradient or rainbow row, stored in myColorSpray, and painted either on the
 * meshes or on the flat model, as hair2dmodel_active says. SetRenderer chooses the visible parts
 * by device quality and the x2 booster, and events for both lead to UpdateRenderers, which chooses
 * and paints again. colorType, hairName and myColorSpray describe the same colour and have to
 * change together.
 */
#include "game/runner/player/HairColorSpray.h"

#include "game/core/DeviceQualityManager.h"
#include "game/core/GameManager.h"
#include "game/core/MaterialManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/SpriteManager.h"
#include "game/runner/player/BoosterManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/routine/DelayedCall.h"

#include <set>

namespace StudioZorvik {

const int HairColorSpray::DOUBLE_HAIR_CLOSE = engine::Animator::StringToHash("x2_Anim_Close");

namespace {

// Switches the whole scene object, not just the renderer; SetMeshMaterial relies on this when it
// reads ActiveSelf.
void Show(engine::Renderer* r, bool on) {
    if (r) r->GetSceneObject()->SetActive(on);
}
void Show(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
// An index outside the list gives null, which callers take as "no material for this group", so a
// list shorter than the enum is allowed.
MaterialPtr At(const std::vector<MaterialPtr>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}
const Felmora::MaterialManager* Table() {
    GameManager* game = GameManager::instance();
    return game ? game->MaterialManager() : nullptr;
}

// A set FindHairTexture has the last word: when it returns null, the sprite manager is not asked.
// The three row lookups below treat their own hooks the same way.
std::shared_ptr<engine::Texture> HairTextureOf(std::string_view name) {
    if (HairColorSpray::FindHairTexture) return HairColorSpray::FindHairTexture(name);
    GameManager* game = GameManager::instance();
    const Felmora::SpriteManager* sprites = game ? game->SpriteManager() : nullptr;
    return sprites ? sprites->GetHairTexture(name) : nullptr;
}

/// Says once per name that the shop has no hair texture of that name.
void ReportMissingTexture(const std::string& name) {
    static std::set<std::string> reported;
    if (reported.insert(name).second)
        engine::Log::Warningf(
            "HairColorSpray: the shop sprites hold no hair texture \"{}\"; the pickup shows "
            "its group's plain colour",
            name);
}

std::optional<NormalHairColor> NormalRow(std::string_view name) {
    if (HairColorSpray::FindNormalColor) return HairColorSpray::FindNormalColor(name);
    const Felmora::MaterialManager* table = Table();
    const Felmora::NormalHairColor* row = table ? table->GetNormalHairInfo(name) : nullptr;
    if (row == nullptr) return std::nullopt;
    // Only the colour group and the hair material come from the table row; the last member stays
    // empty.
    return NormalHairColor{row->colorGroup, row->hairMaterial, {}};
}

std::optional<HairColorSpray::GradientRow> GradientRowOf(std::string_view name) {
    if (HairColorSpray::FindGradient) return HairColorSpray::FindGradient(name);
    const Felmora::MaterialManager* table = Table();
    const Felmora::InGameGradientMaterial* row = table ? table->GetGameGradientHairMaterial(name) : nullptr;
    if (row == nullptr) return std::nullopt;
    return HairColorSpray::GradientRow{row->hairMat, row->characterHeadMat};
}

std::optional<HairColorSpray::RainbowRow> RainbowRowOf(std::string_view name) {
    if (HairColorSpray::FindRainbow) return HairColorSpray::FindRainbow(name);
    const Felmora::MaterialManager* table = Table();
    const Felmora::RainbowHair* row = table ? table->GetRainBowHair(name) : nullptr;
    if (row == nullptr) return std::nullopt;
    return HairColorSpray::RainbowRow{
        EnumNames::Parse<RainbowHairTypes>(row->type).value_or(RainbowHairTypes::Rainbow_Jestrel),
        row->rainbowMaterials, row->headMaterial, row->collectableHairColor};
}

// Without a booster manager the answer is no, and the pickup shows its single look.
bool X2Running() {
    auto* boosters = BoosterSystem::BoosterManager::instance;
    return boosters && boosters->IsAnyBoosterExist(BoosterSystem::BoosterType::x2);
}

} // namespace

// The flat model needs the first remote switch. With the second one off it then applies to every
// device, with it on only to those marked low quality.
bool HairColorSpray::hair2dmodel_active() {
    return RemoteValues::Hair2DModelActive() &&
           (!RemoteValues::Hair2dDModelJustLow() || DeviceQualityManager::IsLowQuality);
}

// Quality is read on each call, so the next repaint after a drop to low quality takes the low
// pack. The two custom lists below follow the same rule.
const HairQualityMaterials& HairColorSpray::CurrentMaterialPack() const {
    return DeviceQualityManager::IsLowQuality ? LowQualityMaterials : HighQualityMaterials;
}
const std::vector<MaterialPtr>& HairColorSpray::CurrentCustomDefaultMaterials() const {
    return DeviceQualityManager::IsLowQuality ? LowQualityCustomDefaultMaterials
                                              : HighQualityCustomDefaultMaterials;
}
const std::vector<MaterialPtr>& HairColorSpray::CurrentCustomBlackedMaterials() const {
    return DeviceQualityManager::IsLowQuality ? LowQualityCustomBlackedMaterials
                                              : HighQualityCustomBlackedMaterials;
}

// Copied pointers still lead to the source pickup's parts until they are remapped. A pointer
// member added to the class needs a line here, or a clone would paint and hide parts of its
// source.
void HairColorSpray::RemapReferences(const engine::CloneMap& map) {
    map.Remap(Collider);
    map.Remap(midBodyRenderer);
    map.Remap(midBodyRenderers);
    map.Remap(lowRenderer);
    map.Remap(lowRenderers);
    map.Remap(Hair3dContent);
    map.Remap(Hair2dContent);
    map.Remap(Renderers);
    map.Remap(BlackedRenderer);
    map.Remap(DefaultContent);
    map.Remap(DoubledContent);
    map.Remap(Highlights);
    map.Remap(DoubledAnimator);
}

void HairColorSpray::Awake() {
    // The record has to exist before SetInitialColorInfo, which clears it without a null check.
    myColorSpray = std::make_shared<StudioZorvik::ColorSpray>();
    SetInitialColorInfo(colorType);
    if (Collider == nullptr) Collider = GetSceneObject()->GetComponent<engine::BoxCollider>();
    if (Collider) {
        engine::Vector3 size = Collider->Size();
        // Scaled here and not in OnEnable, so switching a pickup off and on does not widen it
        // again: a width of 2 with a factor of 1.5 becomes 3 and stays 3.
        size.x *= RemoteValues::HairCollectHitbox();
        Collider->SetSize(size);
    }
    const bool flat = hair2dmodel_active();
    Show(Hair3dContent, !flat);
    Show(Hair2dContent, flat);
}

void HairColorSpray::OnEnable() {
    if (Collider) Collider->SetEnabled(true);
    // InitColor fills the record and paints, then SetRenderer picks the visible parts. This runs
    // on every enable, so a colour given before the pickup was switched off does not survive.
    InitColor();
    SetRenderer();
    // The callbacks hold a checked reference instead of a bare this, so one that fires after the
    // pickup is destroyed does nothing.
    engine::Ref<HairColorSpray> self = this;
    qualityHandler_ = DeviceQualityManager::OnDeviceQualitySettedLow.Add([self] {
        if (self) self->UpdateRenderers();
    });
    boosterHandler_ = BoosterSystem::BoosterManager::OnBoosterActivenessChanged.Add(
        [self](BoosterSystem::BoosterType type, bool active) {
            if (self) self->OnBoosterChanged(type, active);
        });
    nudge_ = engine::DelayedCall::Run(0.02f, [self] {
        HairColorSpray* pickup = self.Get();
        if (pickup == nullptr) return;
        // posPlus is shared by all pickups, so those enabled one after another get slightly
        // different depths. A value of 37 adds 0.00037 to z; the counter goes back to 10 on
        // reaching 1000, which keeps the step below 0.01.
        if (++posPlus >= 1000) posPlus = 10;
        engine::Vector3 p = pickup->GetTransform()->Position();
        p.z += static_cast<float>(posPlus) / 100000.0f;
        pickup->GetTransform()->SetPosition(p);
    });
}

void HairColorSpray::OnDisable() {
    // Stops a nudge still waiting its 0.02 s, so a pickup switched off at once is not moved later.
    nudge_.Kill();
    // Each OnEnable subscribes anew, so leaving these in place would add another pair of handlers
    // with every reuse.
    DeviceQualityManager::OnDeviceQualitySettedLow.Remove(qualityHandler_);
    BoosterSystem::BoosterManager::OnBoosterActivenessChanged.Remove(boosterHandler_);
    qualityHandler_ = boosterHandler_ = 0;
}

void HairColorSpray::OnBoosterChanged(BoosterSystem::BoosterType type, bool active) {
    if (type != BoosterSystem::BoosterType::x2) return;
    if (active) {
        UpdateRenderers();
        return;
    }
    // When x2 ends, the closing animation plays first and the look changes 0.2 s later.
    // SetRenderer asks for the booster again at that moment, so an x2 started in between keeps the
    // doubled look.
    if (DoubledAnimator) DoubledAnimator->Play(DOUBLE_HAIR_CLOSE);
    engine::Ref<HairColorSpray> self = this;
    engine::DelayedCall::Run(0.2f, [self] {
        if (self) self->UpdateRenderers();
    });
}

// Starts from the plain colour whatever was shown before; only the direct sales bonus level turns
// this into a gradient, inside UpdateHairInfo.
void HairColorSpray::InitColor() {
    colorType = HairColorType::Normal;
    UpdateHairInfo(EnumNames::ToString(normalHairName), HairColorType::Normal);
}

// Used from Awake with the type set on the pickup. Unlike UpdateHairInfo it takes the name from
// the pickup's own enum fields and does not apply the bonus level's override to type and name.
void HairColorSpray::SetInitialColorInfo(HairColorType type) {
    myColorSpray->Clear();
    switch (type) {
    case HairColorType::Normal:
        myColorSpray->Normal = std::make_shared<NormalSpray>();
        hairName = EnumNames::ToString(normalHairName);
        SetNormal(hairName);
        break;
    case HairColorType::Gradient:
        myColorSpray->GradientSpray = std::make_shared<GradientSpray>();
        hairName = EnumNames::ToString(gradientHairName);
        SetGradient(hairName);
        break;
    case HairColorType::Rainbow:
        myColorSpray->RainBowSpray = std::make_shared<RainBowSpray>();
        hairName = EnumNames::ToString(rainBowHairName);
        SetRainbow(hairName);
        break;
    }
}

void HairColorSpray::UpdateHairInfo(std::string name, HairColorType type) {
    // Looks at the name that was asked for, before the bonus level replaces it, so the forced name
    // alone does not call the hook.
    if (name == OmbrelHair && SetOmbrelHairStyle) SetOmbrelHairStyle();
    if (GameManager* game = GameManager::instance(); game && game->IsDirectSalesBonusLevel) {
        type = HairColorType::Gradient;
        name = OmbrelHair;
    }
    // Stored after the override, because UpdateRenderers later repaints from these two and must
    // see the colour really given.
    colorType = type;
    hairName = name;
    if (myColorSpray) myColorSpray->Clear();
    myColorSpray = std::make_shared<StudioZorvik::ColorSpray>();
    switch (type) {
    case HairColorType::Rainbow:
        myColorSpray->RainBowSpray = std::make_shared<RainBowSpray>();
        SetRainbow(name);
        break;
    case HairColorType::Gradient:
        myColorSpray->GradientSpray = std::make_shared<GradientSpray>();
        SetGradient(name);
        break;
    case HairColorType::Normal:
        myColorSpray->Normal = std::make_shared<NormalSpray>();
        SetNormal(name);
        break;
    }
}

// Clears the other two kinds so that the record holds just one, then copies the row into it before
// painting; Set2dNormal reads the group back from the record.
void HairColorSpray::SetNormal(const NormalHairColor& row) {
    myColorSpray->GradientSpray.reset();
    myColorSpray->RainBowSpray.reset();
    if (!myColorSpray->Normal) myColorSpray->Normal = std::make_shared<NormalSpray>();
    NormalSpray& spray = *myColorSpray->Normal;
    spray.groupName = row.colorType;
    spray.normalMat = row.hairMaterial;
    spray.particleColors = row.hairParticleColors;
    if (hair2dmodel_active())
        Set2dNormal();
    else
        SetMeshMaterial(spray.normalMat);
}

void HairColorSpray::SetNormal(const std::string& name) {
    myColorSpray->GradientSpray.reset();
    myColorSpray->RainBowSpray.reset();
    std::optional<NormalHairColor> row = NormalRow(name);
    if (!row) {
        myColorSpray->Normal = std::make_shared<NormalSpray>();
        // A name without a row falls back to the pickup's own normal colour. This is also how a
        // missing gradient ends up plain, since SetGradient passes its name on to here.
        const std::string group = EnumNames::ToString(normalHairName);
        row = NormalRow(group);
    }
    if (!row) return; // no row at all: the look stays, the record holds an empty plain colour
    SetNormal(*row);
}

void HairColorSpray::SetGradient(const std::string& name) {
    myColorSpray->Normal.reset();
    myColorSpray->RainBowSpray.reset();
    std::optional<GradientRow> row = GradientRowOf(name);
    if (!row) {
        // Straight to the plain colour: going back through UpdateHairInfo would ask for the same
        // gradient again on the sponsored level, without end.
        static std::set<std::string> reported; // one line per missing record, not one per pickup
        if (name != "NULL_GRADIENT" && reported.insert(name).second)
            engine::Log::Warning("hair pickup: no gradient record \"" + name +
                                 "\", showing the plain colour");
        myColorSpray->GradientSpray.reset();
        // The type becomes Normal while hairName keeps the missing gradient's name. That does no
        // harm to repaints, because the normal path reads the record and not the name.
        colorType = HairColorType::Normal;
        hairName = name;
        myColorSpray->Normal = std::make_shared<NormalSpray>();
        SetNormal(name);
        return;
    }
    if (!myColorSpray->GradientSpray) myColorSpray->GradientSpray = std::make_shared<GradientSpray>();
    myColorSpray->GradientSpray->gradientHeadMaterial = row->characterHeadMat;
    myColorSpray->GradientSpray->gradientMaterial = row->hairMat;
    if (hair2dmodel_active())
        Set2dGradient(name);
    else
        SetMeshMaterial(row->hairMat);
}

void HairColorSpray::SetRainbow(const std::string& name) {
    myColorSpray->GradientSpray.reset();
    myColorSpray->Normal.reset();
    std::optional<RainbowRow> row = RainbowRowOf(name);
    // The record is created before the row is checked, so even an unknown name leaves a rainbow
    // entry, with its materials unset; a later mesh repaint then gets null and changes nothing.
    if (!myColorSpray->RainBowSpray) myColorSpray->RainBowSpray = std::make_shared<RainBowSpray>();
    if (!row) return; // the names come from the table; an unknown one keeps the look
    RainBowSpray& spray = *myColorSpray->RainBowSpray;
    // The pickup itself wears only the collectable material; the head and strand materials are
    // just stored in the record.
    spray.rainBowCollectableHairMaterial = row->collectableHairColor;
    spray.rainBowHeadHairBridgeMaterial = row->headMaterial;
    spray.rainBowHeadMaterial = row->headMaterial;
    spray.rainBowMaterials = row->rainbowMaterials;
    spray.rainBowName = row->type;
    if (hair2dmodel_active())
        Set2dRainbow(name);
    else
        SetMeshMaterial(spray.rainBowCollectableHairMaterial);
}

void HairColorSpray::SetMeshMaterial(const MaterialPtr& material) {
    // A null material keeps the present look.
    if (!material) return;
    auto give = [&material](engine::Renderer* r) {
        // Each renderer gets its own copy, so a change to one does not show on the others or on
        // the source material.
        if (r) r->SetMaterial(std::make_shared<engine::Material>(*material));
    };
    give(midBodyRenderer);
    give(lowRenderer);
    for (engine::Renderer* r : lowRenderers)
        give(r);
    for (engine::Renderer* r : midBodyRenderers)
        if (r && r->GetSceneObject()->ActiveSelf()) give(r);
}

void HairColorSpray::Set2dNormal() {
    // The enum value of the group is the index into the pack's lists; without a normal record,
    // index 0 is used.
    const int group = myColorSpray->Normal ? static_cast<int>(myColorSpray->Normal->groupName) : 0;
    const HairQualityMaterials& pack = CurrentMaterialPack();
    MaterialPtr m = At(pack.GroupMats, group);
    // Without flat art of its own for the group, the pickup takes the group's hair material, so
    // it shows the colour it gives.
    if (!m && myColorSpray->Normal) m = myColorSpray->Normal->normalMat;
    if (m)
        for (engine::Renderer* r : Renderers)
            if (r) r->SetSharedMaterial(m);
    // The blacked renderer has no such fallback: without an entry for the group it keeps the
    // material it has.
    if (MaterialPtr m = At(pack.GroupBlackedMats, group); m && BlackedRenderer)
        BlackedRenderer->SetSharedMaterial(m);
}

void HairColorSpray::Set2dGradient(const std::string& name) {
    Set2dCustom(name, true);
}
void HairColorSpray::Set2dRainbow(const std::string& name) {
    Set2dCustom(name, false);
}

void HairColorSpray::Set2dCustom(const std::string& name, bool gradient) {
    GameManager* game = GameManager::instance();
    // The swap is repeated here because SetInitialColorInfo arrives with the pickup's own gradient
    // name even on the bonus level.
    const std::string textureName = gradient && game && game->IsDirectSalesBonusLevel ? OmbrelHair : name;
    std::shared_ptr<engine::Texture> texture = HairTextureOf(textureName);
    const bool perGroup = RemoteValues::NewHairRotationActive();
    const int group = static_cast<int>(normalHairName);
    if (!texture) {
        // Without its picture the pickup would show whatever texture the shared material held last.
        ReportMissingTexture(textureName);
        const HairQualityMaterials& pack = CurrentMaterialPack();
        if (MaterialPtr m = At(pack.GroupMats, group))
            for (engine::Renderer* r : Renderers)
                if (r) r->SetSharedMaterial(m);
        if (MaterialPtr m = At(pack.GroupBlackedMats, group); m && BlackedRenderer)
            BlackedRenderer->SetSharedMaterial(m);
        return;
    }
    // The texture is written into the shared material itself, so every renderer using that
    // material shows the new picture. It also goes into the emission map, so that the glow carries
    // the same picture as the base.
    auto dress = [&texture](engine::Renderer* r, const MaterialPtr& m) {
        if (r == nullptr || !m) return;
        r->SetSharedMaterial(m);
        m->SetMainTexture(texture);
        m->SetTexture("_EmissionMap", texture);
    };
    // With the remote switch on, the material is picked by the pickup's normal colour group, so
    // groups can show different pictures at once; with it off, all use the pack's one custom
    // material.
    const MaterialPtr custom =
        perGroup ? At(CurrentCustomDefaultMaterials(), group) : CurrentMaterialPack().CustomMat;
    for (engine::Renderer* r : Renderers)
        dress(r, custom);
    dress(BlackedRenderer,
          perGroup ? At(CurrentCustomBlackedMaterials(), group) : CurrentMaterialPack().CustomBlackedMat);
}

void HairColorSpray::SetRenderer() {
    const bool x2 = X2Running();
    if (hair2dmodel_active()) {
        Show(DefaultContent, true);
        const bool justHighlight = RemoteValues::Hair2DModelJustHighlight();
        bool highlight = false;
        if (x2) {
            // In highlight-only mode x2 leaves the default content showing and just turns on the
            // highlights; otherwise the doubled content takes its place.
            if (!justHighlight) {
                Show(DefaultContent, false);
                Show(DoubledContent, true);
            }
            highlight = true;
        } else {
            Show(DefaultContent, true);
            Show(DoubledContent, false);
        }
        for (size_t i = 0; i < Highlights.size(); ++i)
            if (i != 1 || !justHighlight) Show(Highlights[i], highlight);
        return;
    }
    // Everything is hidden first and one set shown afterwards, so a change of quality or booster
    // cannot leave two sets visible. Low quality picks lowRenderers or lowRenderer, other devices
    // midBodyRenderers or midBodyRenderer, the list in each case being for x2.
    Show(midBodyRenderer, false);
    Show(lowRenderer, false);
    for (engine::Renderer* r : lowRenderers)
        Show(r, false);
    for (engine::Renderer* r : midBodyRenderers)
        Show(r, false);
    if (DeviceQualityManager::IsLowQuality) {
        if (x2)
            for (engine::Renderer* r : lowRenderers)
                Show(r, true);
        else
            Show(lowRenderer, true);
    } else if (x2) {
        for (engine::Renderer* r : midBodyRenderers)
            Show(r, true);
    } else {
        Show(midBodyRenderer, true);
    }
}

void HairColorSpray::UpdateRenderers() {
    // Has to come before the painting: x2 may just have switched on mid-body parts that
    // SetMeshMaterial would skip while inactive.
    SetRenderer();
    if (!hair2dmodel_active()) {
        // The meshes are repainted from the stored record without a new table lookup. The flat
        // branch below needs hairName for gradients and rainbows, as their picture is found by
        // name.
        switch (colorType) {
        case HairColorType::Normal:
            if (myColorSpray->Normal) SetMeshMaterial(myColorSpray->Normal->normalMat);
            break;
        case HairColorType::Gradient:
            if (myColorSpray->GradientSpray) SetMeshMaterial(myColorSpray->GradientSpray->gradientMaterial);
            break;
        case HairColorType::Rainbow:
            if (myColorSpray->RainBowSpray)
                SetMeshMaterial(myColorSpray->RainBowSpray->rainBowCollectableHairMaterial);
            break;
        }
        return;
    }
    switch (colorType) {
    case HairColorType::Normal:
        Set2dNormal();
        break;
    case HairColorType::Gradient:
        Set2dGradient(hairName);
        break;
    case HairColorType::Rainbow:
        Set2dRainbow(hairName);
        break;
    }
}

HairAddData HairColorSpray::GetData() const {
    return {colorType, normalHairName, gradientHairName, rainBowHairName};
}

// Takes over the three names but not the type: InitColor starts from Normal, and another type has
// to come through UpdateHairInfo. An inactive pickup only stores the names here and shows them
// when OnEnable runs.
void HairColorSpray::SetData(const HairAddData& data) {
    normalHairName = data.normalHairName;
    gradientHairName = data.gradientHairName;
    rainBowHairName = data.rainBowHairName;
    // A pooled pickup is often already enabled when its level record reaches it: it shows the
    // colour it now gives at once, not the one of its last placement.
    if (GetSceneObject()->ActiveInHierarchy()) {
        InitColor();
        SetRenderer();
    }
}

} // namespace StudioZorvik
