/*
 * Holds the steps shared by shop screens: captions, sprite and object lookups, paying for a random
 * unlock, discount badges and showroom hair colours. The functions keep no state of their own;
 * they read prices, money and active items from the managers and work on the objects passed in.
 * For a random unlock, PayForRandomUnlock comes first and ReportRandomUnlock after it, since the
 * report sends the balance that is left. The spray returned by ColourShowroomHair is the kind of
 * input PaintHeadFromSpray needs to colour the head.
 */
#include "game/shop/ShopCommon.h"

#include "game/character/HairInfo.h"
#include "game/character/ModelInfo.h"
#include "game/character/ShowroomCharacter.h"
#include "game/core/GameManager.h"
#include "game/core/MaterialManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/SoundTable.h"
#include "game/core/records/ColorSpray.h"
#include "game/core/records/ShopItemData.h"
#include "game/framework/FelUtil.h"
#include "game/framework/LanguageRecord.h"
#include "game/framework/ZorvikLogger.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace StudioZorvik::ShopCommon {

namespace {

void Show(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

} // namespace

// The fallback covers both a missing active language and a key whose text comes back empty.
std::string Caption(std::string_view key, std::string fallback) {
    const Felmora::LanguageRecord* record = Felmora::LanguageRecord::Active();
    std::string text = record ? record->Get(key) : std::string();
    return text.empty() ? fallback : text;
}

// Matches the bare name or a path whose last part is Null: "Shop/Null" matches, "Shop/NotNull"
// does not. The size test comes first because size() - 5 would wrap around on a shorter string.
bool IsNullSprite(const std::string& sprite) {
    return sprite == "Null" || (sprite.size() >= 5 && sprite.compare(sprite.size() - 5, 5, "/Null") == 0);
}

// The root must not be null and is skipped even if it bears the name; the first match found wins.
engine::SceneObject* FindNamed(engine::SceneObject* root, std::string_view name) {
    for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true))
        if (t->GetSceneObject() != root && t->GetSceneObject()->Name() == name) return t->GetSceneObject();
    return nullptr;
}

// The cut loses its fraction, so the price rounds up in the shop's favour: 999 at 30 percent gives
// a cut of 299.7, taken as 299, and a price of 700.
int DiscountedPrice(int full) {
    const float cut =
        static_cast<float>(full) * (static_cast<float>(RemoteValues::ShopDiscountMultiplier()) / 100.0f);
    return full - static_cast<int>(cut);
}

void SetButtonAlpha(ZorvikButton* button, float alpha) {
    if (button == nullptr) return;
    if (auto* group = button->GetComponent<engine::CanvasGroup>()) group->SetAlpha(alpha);
}

bool PayForRandomUnlock(bool nothingLeft, int price, UIManager* ui, engine::Text* moneyText) {
    // Nothing left to unlock on this page: nothing is paid.
    if (nothingLeft) {
        ZorvikLogger::Log("shop: random unlock pressed with no item left to unlock; nothing paid",
                          LogEnvironment::Development);
        if (ui) ui->ShowMessage(Caption("SHOPNOTHINGTOUNLOCK", "Nothing left to unlock here"));
        return false;
    }
    // A balance equal to the price is enough: 500 with a price of 500 passes this test. True is
    // returned only after the money has been taken, so the caller must unlock an item only on
    // true.
    if (PrefManager::GetMoney() < price) {
        if (ui) ui->ShowMessage(Felmora::FelUtil::YOU_NEED_MORE_DIAMOND());
        return false;
    }
    PrefManager::ChangeMoney(-price, 1.0f);
    if (moneyText) moneyText->SetText(std::to_string(PrefManager::GetMoney()));
    return true;
}

void ReportRandomUnlock(const std::string& shopTypeEventName, int price, EventSource source) {
    if (GameManager* game = GameManager::instance())
        if (auto* sounds = game->AudioManager()) sounds->PlayAudio(Felmora::AudioType::BigPrize, 0.0f, 1.0f);
    // The event name is built around the shop type, so "hair" gives
    // "shop_hair_unlock_random_button". The price comes in positive and is sent negated as money
    // spent.
    const std::string name = "shop_" + shopTypeEventName + "_unlock_random_button";
    if (IAnalyticsManager* tracker = AnalyticsManager::Instance()) {
        tracker->SendTransaction(PrefManager::GetLevel(), "diamond", -price, PrefManager::GetMoney(), name);
        tracker->SendButtonTapped(PrefManager::GetLevel(), name, source);
    }
}

void HideDiscountBadges(const DiscountBadges& badges) {
    Show(badges.type1, false);
    Show(badges.type2, false);
    Show(badges.type3, false);
}

// Only turns a badge on, so HideDiscountBadges has to run first when another type may still be
// showing. A type outside 1 to 3 shows no badge, and without hasPrices the price texts keep their
// old content.
void ShowDiscountBadge(const DiscountBadges& badges, bool hasPrices, int oldPrice, int newPrice) {
    switch (RemoteValues::ShopDiscountType()) {
    case 1:
        Show(badges.type1, true);
        break;
    case 2:
        Show(badges.type2, true);
        break;
    case 3:
        Show(badges.type3, true);
        break;
    default:
        break;
    }
    if (badges.discountText)
        badges.discountText->SetText("百分之" + std::to_string(RemoteValues::ShopDiscountMultiplier()) +
                                     " \n OFF");
    if (badges.oldPriceText && hasPrices) badges.oldPriceText->SetText(std::to_string(oldPrice));
    if (badges.newPriceText && hasPrices) badges.newPriceText->SetText(std::to_string(newPrice));
}

// Reads each badge's own active flag; if several are on, the lowest number is returned.
int VisibleDiscountBadge(const DiscountBadges& badges) {
    if (badges.type1 && badges.type1->ActiveSelf()) return 1;
    if (badges.type2 && badges.type2->ActiveSelf()) return 2;
    if (badges.type3 && badges.type3->ActiveSelf()) return 3;
    return 0;
}

std::string ThemeIcon(const ShopItemData* item, const ThemeIcons& icons) {
    if (item == nullptr) return {};
    switch (item->ThemeType) {
    case ThemeType::halloween_theme:
        return icons.halloween;
    case ThemeType::christmas_theme:
        return icons.christmas;
    case ThemeType::valentines_theme:
        return icons.valentines;
    case ThemeType::spring_break_theme:
        return icons.springBreak;
    case ThemeType::summer_theme:
        return icons.summer;
    default:
        return {};
    }
}

// The kind of the active colour decides which spray is built. A missing record returns null before
// the character is touched, so the hair keeps its colour and PaintHeadFromSpray does nothing with
// the result.
std::shared_ptr<SprayBase> ColourShowroomHair(ShowroomCharacter& character,
                                              const Felmora::MaterialManager& materials,
                                              const std::string& itemId) {
    if (ShopPrefManager::HasGradient()) {
        const Felmora::InGameGradientMaterial* record = materials.GetShowroomGradientHairMaterial(itemId);
        if (record == nullptr) return nullptr;
        auto spray = std::make_shared<GradientSpray>();
        spray->gradientMaterial = record->hairMat;
        spray->gradientHeadMaterial = record->characterHeadMat;
        character.ChangeHairColor(record->hairMat);
        return spray;
    }
    const Felmora::RainbowHair* record =
        materials.GetRainBowHair(ShopPrefManager::GetActiveItem(ShopType::Hair));
    if (record == nullptr) return nullptr;
    auto spray = std::make_shared<RainBowSpray>();
    spray->rainBowHeadHairBridgeMaterial = record->headMaterial;
    spray->rainBowHeadMaterial = record->headMaterial;
    spray->rainBowMaterials = record->rainbowMaterials;
    character.ChangeHairColor(*spray);
    return spray;
}

// The spray's real type tells where its head material is. Any other type, or a spray without a
// head material, leaves the head as it is. The colour is passed on by the material's name, not as
// the material itself.
void PaintHeadFromSpray(SkinSystem::ModelInfo* model, const SprayBase* spray) {
    if (model == nullptr || !model->ActiveHairInfo || spray == nullptr) return;
    Felmora::MaterialPtr head;
    if (auto* g = dynamic_cast<const GradientSpray*>(spray))
        head = g->gradientHeadMaterial;
    else if (auto* r = dynamic_cast<const RainBowSpray*>(spray))
        head = r->rainBowHeadMaterial;
    if (head) model->ActiveHairInfo->SetColor(head->Name());
}

} // namespace StudioZorvik::ShopCommon
