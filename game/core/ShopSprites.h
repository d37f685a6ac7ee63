#pragma once
// ShopSprites: the shop's picture table (assets/Shop/ShopSprites.json): the pictures and silhouettes
// of each kind by item id, the hair textures of the colour pickups, the question mark and the
// fallback. A picture's sprite is "Shop/" + id, a silhouette's "Shop/Silhouette/" + id.

#include "game/core/records/ShopTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace StudioZorvik {

class ShopSprites {
public:
    std::vector<std::string> hairType, hairTypeTexture, hairSilhouetteType, hairStyleType, playerType,
        playerSilhouetteType, accessoryType, accessorySilhouetteType;
    std::string questionSprite = "Shop/QuestionMark";
    std::string noThumbnail = "Shop/NoThumbnail";

    /// The table loaded once from the assets (empty lists when the file is missing).
    static const ShopSprites& Shared();
    bool FromJson(std::string_view text);

    std::string GetSprite(ShopType type, std::string_view itemId) const;
    std::string GetSilhouetteSprite(ShopType type, std::string_view itemId) const;
    /// The texture name of a hair colour, or empty.
    std::string GetHairTexture(std::string_view itemId) const;
};

} // namespace StudioZorvik
