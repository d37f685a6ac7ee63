/*
 * Loads sprite names for progress items, rewards and gift boxes, answers lookups by item or index,
 * and classifies screens by size and shape. FromJson appends to the lists and also fills the shop
 * pictures from a second resource whose path stands in the first. The gift-box and reward getters
 * share WrapIndex, so an index past the end cycles round. GetHairTexture creates a texture on
 * first request and reuses it from hairTextures_. The SystemControlManager overloads without
 * arguments pass the current screen values to those that take them.
 */
#include "game/core/SpriteManager.h"

#include "game/core/TableFields.h"

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Resources.h"
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Felmora {

// False means the text was no JSON object and nothing was changed. Later problems, such as a bad
// entry or an unreadable shop table, are logged and the result stays true.
bool SpriteManager::FromJson(std::string_view text, std::string_view origin) {
    nlohmann::json doc = engine::json::Parse(text, origin);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Errorf("{}: a sprite table is a JSON object", origin);
        return false;
    }
    namespace F = StudioZorvik::TableFields;
    const nlohmann::json& progress = F::List(doc, "progressSprites", origin);
    for (std::size_t i = 0; i < progress.size(); ++i) {
        const nlohmann::json& e = progress[i];
        const std::string where = "progressSprites[" + std::to_string(i) + "] ";
        if (!e.is_object()) {
            engine::Log::Errorf("{}: {}must be an object; skipped", origin, where);
            continue;
        }
        // A name that matches no ProgressItem becomes None, and the entry is still added.
        progressSprites.push_back(
            {EnumNames::ParseOr(F::Text(e, "itemName", origin, where), ProgressItem::None),
             F::Text(e, "fillSprite", origin, where), F::Text(e, "shadowSprite", origin, where)});
    }
    // An empty path skips this step and leaves shopSprites as it was. The inner text hides the
    // parameter, which has already been parsed into doc.
    if (const std::string shop = F::Text(doc, "shopSprites", origin, ""); !shop.empty()) {
        const auto text = engine::Resources::LoadText(shop);
        if (!text || !shopSprites.FromJson(*text))
            engine::Log::Errorf(
                "{}: shopSprites \"{}\" is missing or unreadable; the shop pictures stay empty", origin,
                shop);
    }
    eventSkySprite = F::Text(doc, "eventSkySprite", origin, "");
    const nlohmann::json& rewards = F::List(doc, "dynamicRewardSprites", origin);
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        if (rewards[i].is_string())
            dynamicRewardSprites.push_back(rewards[i].get<std::string>());
        else
            engine::Log::Errorf("{}: dynamicRewardSprites[{}] must be a text; skipped", origin, i);
    }
    const nlohmann::json& gifts = F::List(doc, "giftBoxSprites", origin);
    for (std::size_t i = 0; i < gifts.size(); ++i) {
        const nlohmann::json& e = gifts[i];
        const std::string where = "giftBoxSprites[" + std::to_string(i) + "] ";
        if (!e.is_object()) {
            engine::Log::Errorf("{}: {}must be an object; skipped", origin, where);
            continue;
        }
        giftBoxSprites.push_back({F::Text(e, "giftBox", origin, where),
                                  F::Text(e, "giftBoxBG", origin, where),
                                  F::Text(e, "giftBoxShadow", origin, where)});
    }
    return true;
}

// Maps any index into 0..count-1, or gives -1 for an empty list, which callers must test before
// indexing. The remainder in C++ keeps the sign of the index, hence the correction: with count 3,
// 7 gives 1, while -1 leaves -1 and becomes 2.
int SpriteManager::WrapIndex(int index, int count) {
    if (count <= 0) return -1;
    const int r = index % count;
    return r < 0 ? r + count : r;
}

ProgressSprites SpriteManager::GetProgressSprites(ProgressItem item) const {
    // The first entry for the item wins; without one the caller gets a default-constructed value.
    for (const ProgressSprites& p : progressSprites)
        if (p.itemName == item) return p;
    return {};
}

GiftBoxStruct SpriteManager::GetGiftBoxSprites(int index) const {
    const int i = WrapIndex(index, static_cast<int>(giftBoxSprites.size()));
    if (i < 0) {
        engine::Log::Warning("SpriteManager: no gift-box sprites");
        return {};
    }
    return giftBoxSprites[static_cast<std::size_t>(i)];
}

// With four names, index 5 gives the second one (5 % 4 = 1). An empty list gives a warning and an
// empty string.
std::string SpriteManager::GetDynamicRewardSprite(int index) const {
    const int i = WrapIndex(index, static_cast<int>(dynamicRewardSprites.size()));
    if (i < 0) {
        engine::Log::Warning("SpriteManager: no dynamic reward sprites");
        return {};
    }
    return dynamicRewardSprites[static_cast<std::size_t>(i)];
}

std::shared_ptr<engine::Texture> SpriteManager::GetHairTexture(std::string_view itemName) const {
    const std::string asset = shopSprites.GetHairTexture(itemName);
    // Ids outside the hairTypeTexture list come back empty and end here, so they add nothing to
    // the cache.
    if (asset.empty()) return nullptr;
    // The cache is keyed by asset name, so repeated requests for a hair colour share one texture
    // object.
    auto it = hairTextures_.find(asset);
    if (it != hairTextures_.end()) return it->second;
    // The picture itself is read by the window's renderer from the sprite of that name.
    auto texture = engine::Texture::Create(asset, 0, 0);
    hairTextures_.emplace(asset, texture);
    return texture;
}

// Pixels divided by dpi give inches per side, and the diagonal follows from Pythagoras: 1536 x
// 2048 at 264 dpi is about 5.82 by 7.76 inches, so 9.7. An unknown dpi of 0 or less gives 0, which
// IsIpad then treats as too small.
float SystemControlManager::DeviceDiagonalSizeInInches(int width, int height, float dpi) {
    if (dpi <= 0.0f) return 0.0f;
    const float w = static_cast<float>(width) / dpi;
    const float h = static_cast<float>(height) / dpi;
    return std::sqrt(w * w + h * h);
}

bool SystemControlManager::IsIpad(int width, int height, float dpi) {
    const int shortSide = std::min(width, height);
    if (shortSide <= 0) return false;
    // The side ratio is an integer division, so the test means that the long side is less than
    // twice the short one: 2048 / 1536 gives 1 and passes, 2400 / 1080 gives 2 and fails. The
    // check above keeps the divisor positive.
    return DeviceDiagonalSizeInInches(width, height, dpi) > 6.5f && std::max(width, height) / shortSide < 2;
}

bool SystemControlManager::AboveIphone8(int width, int height) {
    if (width <= 0) return true;
    const float ratio = static_cast<float>(height) / static_cast<float>(width);
    return !(ratio > 1.7f && ratio < 1.8f);
}

// The screen values are read on each call and not kept, so a changed resolution shows in the next
// result.
float SystemControlManager::DeviceDiagonalSizeInInches() {
    return DeviceDiagonalSizeInInches(engine::Platform::ScreenWidth(), engine::Platform::ScreenHeight(),
                                      engine::Platform::ScreenDpi());
}

bool SystemControlManager::IsIpad() {
    return IsIpad(engine::Platform::ScreenWidth(), engine::Platform::ScreenHeight(),
                  engine::Platform::ScreenDpi());
}

bool SystemControlManager::AboveIphone8() {
    return AboveIphone8(engine::Platform::ScreenWidth(), engine::Platform::ScreenHeight());
}

} // namespace Felmora
