#pragma once
// The UI sprites, by name: progress bar sprites per item, the shop's picture table, the event sky, the
// dynamic reward sprites and the gift-box sprite sets. The reward and gift-box lists wrap around their
// index.

#include "game/core/ShopSprites.h"
#include "game/framework/EnumNames.h"
#include "game/framework/ScriptableBase.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Texture;
}

namespace Felmora {

ZORVIK_ENUM(ProgressItem, int, None = 0, Hair = 1);

struct ProgressSprites {
    ProgressItem itemName = ProgressItem::None;
    std::string fillSprite;
    std::string shadowSprite;
};

struct GiftBoxStruct {
    std::string giftBox;
    std::string giftBoxBG;
    std::string giftBoxShadow;
};

class SpriteManager : public StudioZorvik::ScriptableBase {
public:
    std::vector<ProgressSprites> progressSprites;
    /// The shop's picture table, read from the asset the table names ("shopSprites").
    StudioZorvik::ShopSprites shopSprites;
    std::string eventSkySprite;
    std::vector<std::string> dynamicRewardSprites;
    std::vector<GiftBoxStruct> giftBoxSprites;

    bool FromJson(std::string_view text, std::string_view origin);

    /// The record of the item, or an empty one.
    ProgressSprites GetProgressSprites(ProgressItem item) const;
    /// The set at index modulo the list length (any index, negative ones too); an empty set for an
    /// empty list.
    GiftBoxStruct GetGiftBoxSprites(int index) const;
    std::string GetDynamicRewardSprite(int index) const;
    const std::string& EventSkySprite() const { return eventSkySprite; }
    const StudioZorvik::ShopSprites& ShopSprites() const { return shopSprites; }
    /// The hair texture whose asset name is the item's id (the colour pickups' gradients and
    /// rainbows), or nothing. One texture per name, shared by every caller.
    std::shared_ptr<engine::Texture> GetHairTexture(std::string_view itemName) const;

    /// index modulo count as a value in [0, count); -1 for an empty list.
    static int WrapIndex(int index, int count);

private:
    mutable std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> hairTextures_;
};

/// Screen-shape tests from the screen's size in pixels and its dots per inch.
class SystemControlManager : public StudioZorvik::ScriptableBase {
public:
    static float DeviceDiagonalSizeInInches(int width, int height, float dpi);
    static bool IsIpad(int width, int height, float dpi);
    static bool AboveIphone8(int width, int height);
    // The same for the device's own screen.
    static float DeviceDiagonalSizeInInches();
    static bool IsIpad();
    static bool AboveIphone8();
};

/// The colour table; it holds nothing yet.
class ColorManager : public StudioZorvik::ScriptableBase {};

} // namespace Felmora
