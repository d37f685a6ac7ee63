/*
 * Decides what each hair pickup of a level shows and then applies it. SetLevelHairs picks one of
 * two planners by a remote flag; a planner works on plain inputs and returns one entry per pickup
 * in the same order, and Apply writes the stored plan onto the pickups by index. That index is the
 * only link between the two, so both steps need the same list. Apply also hands the pickups
 * showing the player's hair to the level initializer.
 */
#include "game/runner/level/LevelController.h"

#include "game/core/GameManager.h"
#include "game/core/MaterialManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/ShopTypes.h"
#include "game/framework/FelUtil.h"
#include "game/framework/IListExt.h"
#include "game/framework/ListExt.h"
#include "game/runner/level/LevelInitializer.h"
#include "game/runner/player/HairColorSpray.h"

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/json/JsonParse.h"

#include <algorithm>
#include <numeric>

namespace StudioZorvik {

namespace {

/// The palette rows, copied and shuffled; each draw takes one at random and removes it.
std::vector<int> ShuffledRows(const std::vector<HairColorGroupType>& palette) {
    std::vector<int> rows(palette.size());
    std::iota(rows.begin(), rows.end(), 0);
    ListExt::Shuffle(rows);
    return rows;
}

// An empty list gives no row, so once the palette has run out the remaining groups get no plain
// colour.
std::optional<int> Draw(std::vector<int>& rows) {
    if (rows.empty()) return std::nullopt;
    return IListExt::ElementAtUnique(rows);
}

// The marker may stand anywhere in the id, not just at its start.
bool IsRainbow(const std::string& item) {
    return item.find(Felmora::FelUtil::RAINBOW_HAIR) != std::string::npos;
}

std::vector<PickupColour> FreshPlan(const std::vector<PickupColourInput>& pickups) {
    // The z is copied at once because Apply moves a pickup whose planned z differs; left at 0, it
    // would pull the pickups to the origin of the track.
    std::vector<PickupColour> plan(pickups.size());
    for (std::size_t i = 0; i < pickups.size(); ++i)
        plan[i].z = pickups[i].z;
    return plan;
}

} // namespace

void LevelController::InitializeLevel(bool isKeyLevel, int levelId) {
    engine::Ref<LevelController> self(this);
    // Until this fires, IsKeyLevel and LevelID still answer with the earlier values. The Ref is
    // tested first because the controller may be gone by then.
    pending_ = engine::DelayedCall::Run(InitializeDelay, [self, isKeyLevel, levelId] {
        if (!self) return;
        self->isKeyLevel_ = isKeyLevel;
        self->levelID_ = levelId;
    });
}

namespace {

std::vector<PickupColourInput> Inputs(const std::vector<HairColorSpray*>& pickups) {
    std::vector<PickupColourInput> in;
    in.reserve(pickups.size());
    for (const HairColorSpray* p : pickups)
        in.push_back({p->colorType, p->normalHairName, p->GetTransform()->Position().z});
    return in;
}

// Null when either manager is missing; the planners then see an empty palette and Apply skips
// plain colours.
const std::vector<Felmora::NormalHairColor>* Palette() {
    GameManager* gm = GameManager::instance();
    Felmora::MaterialManager* materials = gm ? gm->MaterialManager() : nullptr;
    return materials ? &materials->NormalHairColors() : nullptr;
}

// Keeps the palette's order, so an index into this list is also the paletteRow that Apply looks
// up.
std::vector<HairColorGroupType> PaletteGroups() {
    std::vector<HairColorGroupType> groups;
    if (const auto* palette = Palette())
        for (const Felmora::NormalHairColor& row : *palette)
            groups.push_back(row.colorGroup);
    return groups;
}

std::vector<std::string> LastUnlockedHairs() {
    const std::string text = PrefManager::LastUnlocked5HairColor();
    // Empty text is not valid JSON, so nothing stored has to be handled before parsing.
    if (text.empty()) return {};
    const nlohmann::json j = engine::json::Parse(text, "the stored last unlocked hairs");
    std::vector<std::string> ids;
    if (!j.is_array()) return ids;
    // Entries that are not strings are skipped and later ids move up: ["a", 3, "b"] gives a, b.
    for (const nlohmann::json& id : j)
        if (id.is_string()) ids.push_back(id.get<std::string>());
    return ids;
}

} // namespace

void LevelController::SetLevelHairs(const std::vector<HairColorSpray*>& pickups) {
    if (RemoteValues::NewHairRotationActive())
        NewHairLogicUpdateHair(pickups);
    else
        OldHairLogic(pickups);
}

void LevelController::OldHairLogic(const std::vector<HairColorSpray*>& pickups) {
    lastColouring_ = PlanOldHairLogic(Inputs(pickups), PaletteGroups(), RemoteValues::SingleHairPlay(),
                                      RemoteValues::SingleHairGroupCount(),
                                      ShopPrefManager::GetActiveItem(ShopType::Hair));
    Apply(pickups);
}

void LevelController::NewHairLogicUpdateHair(const std::vector<HairColorSpray*>& pickups) {
    lastColouring_ = PlanNewHairLogic(Inputs(pickups), PaletteGroups(), LastUnlockedHairs());
    Apply(pickups);
}

void LevelController::UpdateActiveHair(const std::vector<HairColorSpray*>& pickups,
                                       const std::string& hairItem) {
    // Drops the previous plan, so pickups that had a plain colour now show the player's hair too.
    lastColouring_.assign(pickups.size(), PickupColour{});
    const std::vector<PickupColourInput> in = Inputs(pickups);
    std::vector<std::size_t> all(pickups.size());
    for (std::size_t i = 0; i < pickups.size(); ++i) {
        all[i] = i;
        lastColouring_[i].z = in[i].z;
    }
    PlanActiveHair(lastColouring_, all,
                   hairItem.empty() ? ShopPrefManager::GetActiveItem(ShopType::Hair) : hairItem);
    Apply(pickups);
}

void LevelController::Apply(const std::vector<HairColorSpray*>& pickups) {
    const auto* palette = Palette();
    std::vector<HairColorSpray*> updatable;
    for (std::size_t i = 0; i < pickups.size() && i < lastColouring_.size(); ++i) {
        HairColorSpray* pickup = pickups[i];
        const PickupColour& colour = lastColouring_[i];
        // A usable palette row comes before a hair item. With neither, the pickup keeps the look
        // it has.
        if (colour.paletteRow && palette && *colour.paletteRow < static_cast<int>(palette->size())) {
            const Felmora::NormalHairColor& row = (*palette)[static_cast<std::size_t>(*colour.paletteRow)];
            NormalHairColor normal;
            normal.colorType = row.colorGroup;
            normal.hairMaterial = row.hairMaterial;
            pickup->SetNormal(normal);
        } else if (!colour.hairItem.empty()) {
            pickup->UpdateHairInfo(colour.hairItem, colour.hairKind);
        }
        engine::Vector3 p = pickup->GetTransform()->Position();
        // Exact comparison works because an unmoved z is an untouched copy of the position; a
        // difference means PlanActiveHair separated a stack.
        if (p.z != colour.z) {
            p.z = colour.z;
            pickup->GetTransform()->SetPosition(p);
        }
        if (colour.updatable) updatable.push_back(pickup);
    }
    // The list is replaced even when empty, so no pickup of an earlier colouring stays in it.
    if (Felmora::LevelInitializer* initializer = Felmora::LevelInitializer::instance()) {
        initializer->UpdatableHairs.assign(updatable.begin(), updatable.end());
        initializer->activeLevelController = this;
    }
}

std::vector<PickupColour> LevelController::PlanOldHairLogic(const std::vector<PickupColourInput>& pickups,
                                                            const std::vector<HairColorGroupType>& palette,
                                                            bool singleHairPlay, int singleHairGroupCount,
                                                            const std::string& equippedHair) {
    std::vector<PickupColour> plan = FreshPlan(pickups);
    std::vector<int> rows = ShuffledRows(palette);
    std::vector<std::size_t> updatable;
    if (singleHairPlay && !IsRainbow(equippedHair)) {
        // With a count of 2, group values 0 and 1 show the player's hair and 2, 3 and 4 each draw
        // a row.
        const int singles = std::clamp(singleHairGroupCount, 0, GroupCount);
        auto isSingle = [singles](HairColorGroupType g) { return static_cast<int>(g) < singles; };
        for (int g = 0; g < GroupCount; ++g) {
            const auto group = static_cast<HairColorGroupType>(g);
            if (isSingle(group)) continue;
            const std::optional<int> row = Draw(rows); // drawn for every such group, used or not
            for (std::size_t i = 0; i < pickups.size(); ++i) {
                // A pickup of another kind is not single even in a single group. No row is drawn
                // for that group, so it keeps the look it was placed with.
                const bool single = pickups[i].kind == HairColorType::Normal && isSingle(pickups[i].group);
                if (!single && pickups[i].group == group) plan[i].paletteRow = row;
            }
        }
        for (std::size_t i = 0; i < pickups.size(); ++i)
            if (pickups[i].kind == HairColorType::Normal && isSingle(pickups[i].group))
                updatable.push_back(i);
    } else {
        // Normal Group5 pickups show the player's hair in this branch, so the Group5 rows leave
        // the draw and no other group can receive them.
        std::erase_if(rows, [&palette](int r) { return palette[r] == HairColorGroupType::Group5; });
        for (int g = 0; g < GroupCount - 1; ++g) {
            const auto group = static_cast<HairColorGroupType>(g);
            const std::optional<int> row = Draw(rows);
            for (std::size_t i = 0; i < pickups.size(); ++i) {
                const bool five = pickups[i].kind == HairColorType::Normal &&
                                  pickups[i].group == HairColorGroupType::Group5;
                if (!five && pickups[i].group == group) plan[i].paletteRow = row;
            }
        }
        for (std::size_t i = 0; i < pickups.size(); ++i)
            if (pickups[i].kind == HairColorType::Normal && pickups[i].group == HairColorGroupType::Group5)
                updatable.push_back(i);
    }
    PlanActiveHair(plan, updatable, equippedHair);
    return plan;
}

void LevelController::PlanActiveHair(std::vector<PickupColour>& plan, const std::vector<std::size_t>& which,
                                     const std::string& hairItem) {
    for (std::size_t i : which) {
        // Apply looks at the row first, so one left here would hide the hair item.
        plan[i].paletteRow.reset();
        plan[i].hairItem = hairItem;
        plan[i].hairKind = IsRainbow(hairItem) ? HairColorType::Rainbow : HairColorType::Gradient;
        plan[i].updatable = true;
    }
    // Of two pickups both at z 10, the first stays and the second moves to, say, 10.02; when the
    // pair comes up the other way round they no longer match.
    for (std::size_t i : which)
        for (std::size_t j : which)
            if (i != j && plan[i].z == plan[j].z) plan[j].z += engine::Random::Range(0.01f, 0.03f);
}

std::vector<PickupColour> LevelController::PlanNewHairLogic(const std::vector<PickupColourInput>& pickups,
                                                            const std::vector<HairColorGroupType>& palette,
                                                            const std::vector<std::string>& lastUnlocked) {
    std::vector<PickupColour> plan = FreshPlan(pickups);
    std::vector<int> rows = ShuffledRows(palette);
    std::vector<HairColorGroupType> shown; // shown[k] is the group that shows lastUnlocked[k]
    // Ends at the shorter of the two lists, which also makes the dereference of Draw valid. If ids
    // a and b draw rows of Group4 and Group1, Group4 pickups show a and Group1 pickups show b.
    for (std::size_t k = 0; k < lastUnlocked.size() && !rows.empty(); ++k)
        shown.push_back(palette[static_cast<std::size_t>(*Draw(rows))]);
    for (std::size_t i = 0; i < pickups.size(); ++i) {
        // If two drawn rows have the same group, the first match wins and the earlier id is shown.
        auto it = std::find(shown.begin(), shown.end(), pickups[i].group);
        if (it != shown.end()) {
            const std::string& item = lastUnlocked[static_cast<std::size_t>(it - shown.begin())];
            plan[i].hairItem = item;
            plan[i].hairKind = IsRainbow(item) ? HairColorType::Rainbow : HairColorType::Gradient;
            plan[i].updatable = true;
            continue;
        }
        // A group that was not drawn takes the first palette row of its own group; one absent from
        // the palette gets none.
        auto row = std::find(palette.begin(), palette.end(), pickups[i].group);
        if (row != palette.end()) plan[i].paletteRow = static_cast<int>(row - palette.begin());
    }
    return plan;
}

} // namespace StudioZorvik
