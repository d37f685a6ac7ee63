#include "game/runner/level/LevelController.h"

#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/framework/FelUtil.h"
#include "game/framework/IListExt.h"
#include "game/framework/ListExt.h"
#include "game/shop/ShopTypes.h"

#include "engine/core/Random.h"
#include "engine/core/Ref.h"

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

std::optional<int> Draw(std::vector<int>& rows) {
    if (rows.empty()) return std::nullopt;
    return IListExt::ElementAtUnique(rows);
}

bool IsRainbow(const std::string& item) {
    return item.find(Felmora::FelUtil::RAINBOW_HAIR) != std::string::npos;
}

std::vector<PickupColour> FreshPlan(const std::vector<PickupColourInput>& pickups) {
    std::vector<PickupColour> plan(pickups.size());
    for (std::size_t i = 0; i < pickups.size(); ++i)
        plan[i].z = pickups[i].z;
    return plan;
}

} // namespace

void LevelController::InitializeLevel(bool isKeyLevel, int levelId) {
    engine::Ref<LevelController> self(this);
    pending_ = engine::DelayedCall::Run(InitializeDelay, [self, isKeyLevel, levelId] {
        if (!self) return;
        self->isKeyLevel_ = isKeyLevel;
        self->levelID_ = levelId;
    });
}

void LevelController::SetLevelHairs(const std::vector<PickupColourInput>* pickups) {
    // Pickups join the colouring once the hair pickups are part of the catalogue; until then a level
    // has none to colour.
    const std::vector<PickupColourInput> none;
    const std::vector<PickupColourInput>& list = pickups ? *pickups : none;
    std::vector<HairColorGroupType> palette;
    for (int g = 0; g < GroupCount; ++g)
        palette.push_back(static_cast<HairColorGroupType>(g));
    if (pickups && RemoteValues::NewHairRotationActive()) {
        lastColouring_ = NewHairLogicUpdateHair(list, palette, {});
        return;
    }
    lastColouring_ =
        OldHairLogic(list, palette, RemoteValues::SingleHairPlay(), RemoteValues::SingleHairGroupCount(),
                     ShopPrefManager::GetActiveItem(ShopType::Hair));
}

std::vector<PickupColour> LevelController::OldHairLogic(const std::vector<PickupColourInput>& pickups,
                                                        const std::vector<HairColorGroupType>& palette,
                                                        bool singleHairPlay, int singleHairGroupCount,
                                                        const std::string& equippedHair) {
    std::vector<PickupColour> plan = FreshPlan(pickups);
    std::vector<int> rows = ShuffledRows(palette);
    std::vector<std::size_t> updatable;
    if (singleHairPlay && !IsRainbow(equippedHair)) {
        const int singles = std::clamp(singleHairGroupCount, 0, GroupCount);
        auto isSingle = [singles](HairColorGroupType g) { return static_cast<int>(g) < singles; };
        for (int g = 0; g < GroupCount; ++g) {
            const auto group = static_cast<HairColorGroupType>(g);
            if (isSingle(group)) continue;
            const std::optional<int> row = Draw(rows); // drawn for every such group, used or not
            for (std::size_t i = 0; i < pickups.size(); ++i) {
                const bool single = pickups[i].kind == HairColorType::Normal && isSingle(pickups[i].group);
                if (!single && pickups[i].group == group) plan[i].paletteRow = row;
            }
        }
        for (std::size_t i = 0; i < pickups.size(); ++i)
            if (pickups[i].kind == HairColorType::Normal && isSingle(pickups[i].group))
                updatable.push_back(i);
    } else {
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
    UpdateActiveHair(plan, updatable, equippedHair);
    return plan;
}

void LevelController::UpdateActiveHair(std::vector<PickupColour>& plan, const std::vector<std::size_t>& which,
                                       const std::string& hairItem) {
    for (std::size_t i : which) {
        plan[i].paletteRow.reset();
        plan[i].hairItem = hairItem;
        plan[i].hairKind = IsRainbow(hairItem) ? HairColorType::Rainbow : HairColorType::Gradient;
        plan[i].updatable = true;
    }
    for (std::size_t i : which)
        for (std::size_t j : which)
            if (i != j && plan[i].z == plan[j].z) plan[j].z += engine::Random::Range(0.01f, 0.03f);
}

std::vector<PickupColour>
LevelController::NewHairLogicUpdateHair(const std::vector<PickupColourInput>& pickups,
                                        const std::vector<HairColorGroupType>& palette,
                                        const std::vector<std::string>& lastUnlocked) {
    std::vector<PickupColour> plan = FreshPlan(pickups);
    std::vector<int> rows = ShuffledRows(palette);
    std::vector<HairColorGroupType> shown; // shown[k] is the group that shows lastUnlocked[k]
    for (std::size_t k = 0; k < lastUnlocked.size() && !rows.empty(); ++k)
        shown.push_back(palette[static_cast<std::size_t>(*Draw(rows))]);
    for (std::size_t i = 0; i < pickups.size(); ++i) {
        auto it = std::find(shown.begin(), shown.end(), pickups[i].group);
        if (it != shown.end()) {
            const std::string& item = lastUnlocked[static_cast<std::size_t>(it - shown.begin())];
            plan[i].hairItem = item;
            plan[i].hairKind = IsRainbow(item) ? HairColorType::Rainbow : HairColorType::Gradient;
            plan[i].updatable = true;
            continue;
        }
        auto row = std::find(palette.begin(), palette.end(), pickups[i].group);
        if (row != palette.end()) plan[i].paletteRow = static_cast<int>(row - palette.begin());
    }
    return plan;
}

} // namespace StudioZorvik
