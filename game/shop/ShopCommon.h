#pragma once
// Pieces both shop layouts (the legacy ShopPanel and the NewShopPanel) share: the random-unlock price and
// payment, the cells' discount badges and the showroom hair colour. Each layout keeps its own fields; these
// take them as arguments so that the two stay one behaviour.

#include "game/core/records/AnalyticsEnums.h"

#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
}

namespace Felmora {
class MaterialManager;
}

namespace StudioZorvik::SkinSystem {
class ModelInfo;
}

namespace StudioZorvik {

class SprayBase;
class ShowroomCharacter;
struct ShopItemData;
class UIManager;
class ZorvikButton;

namespace ShopCommon {

/// The text of `key` in the active language, or `fallback` where it has none.
std::string Caption(std::string_view key, std::string fallback);

/// True for a cell picture that stands for "no picture" ("Null", or a path ending in "/Null").
bool IsNullSprite(const std::string& sprite);
/// The first object of that name below `root` (not `root` itself), inactive ones included.
engine::SceneObject* FindNamed(engine::SceneObject* root, std::string_view name);

/// The random unlock's price once the remote discount is taken off `full`.
int DiscountedPrice(int full);

/// Fades a shop button through its canvas group (a button without one is left as it is).
void SetButtonAlpha(ZorvikButton* button, float alpha);

/// The cells under `page` that are shown and not bought yet: the random unlock's candidates.
template <class Cell> std::vector<Cell*> LockedCells(engine::SceneObject* page) {
    std::vector<Cell*> cells;
    for (Cell* cell : page->GetComponentsInChildren<Cell>(true))
        if (cell->IsActive() && !cell->IsBuy()) cells.push_back(cell);
    return cells;
}

/// Takes the random unlock's price when there is something to unlock and the player can pay; otherwise
/// tells the player why and takes nothing. Returns whether it was paid.
bool PayForRandomUnlock(bool nothingLeft, int price, UIManager* ui, engine::Text* moneyText);

/// The fanfare and the analytics once the random unlock has opened a cell.
void ReportRandomUnlock(const std::string& shopTypeEventName, int price, EventSource source);

/// A cell's three discount badges (only the remote type shown) and its discount and price texts.
struct DiscountBadges {
    engine::SceneObject* type1 = nullptr;
    engine::SceneObject* type2 = nullptr;
    engine::SceneObject* type3 = nullptr;
    engine::Text* discountText = nullptr;
    engine::Text* oldPriceText = nullptr;
    engine::Text* newPriceText = nullptr;
};
void HideDiscountBadges(const DiscountBadges& badges);
/// Shows the badge of the remote discount type and fills the texts; prices only when `hasPrices`.
void ShowDiscountBadge(const DiscountBadges& badges, bool hasPrices, int oldPrice, int newPrice);
/// 1, 2 or 3 for the badge on show, 0 for none.
int VisibleDiscountBadge(const DiscountBadges& badges);

/// The event badge of a cell's item: the icon of its theme, none for an item of no theme.
struct ThemeIcons {
    const std::string& halloween;
    const std::string& christmas;
    const std::string& valentines;
    const std::string& springBreak;
    const std::string& summer;
};
std::string ThemeIcon(const ShopItemData* item, const ThemeIcons& icons);

/// Colours the showroom character's hair with the active hair item (gradient or rainbow). Returns the
/// spray it used, or null when the material table has no record for it (the hair is then left as it was).
std::shared_ptr<SprayBase> ColourShowroomHair(ShowroomCharacter& character,
                                              const Felmora::MaterialManager& materials,
                                              const std::string& itemId);
/// Gives the model's active hair the head material of `spray`.
void PaintHeadFromSpray(SkinSystem::ModelInfo* model, const SprayBase* spray);

} // namespace ShopCommon
} // namespace StudioZorvik
