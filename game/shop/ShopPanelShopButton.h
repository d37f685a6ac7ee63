#pragma once
// One cell of the legacy shop's pages: one catalogue item (or closed), drawn in the style of its
// sub-tab's buy type: a question mark (or silhouette) until a random unlock, the rewarded-ad count
// toward an unlock, a lock with the seasonal badge, the discount badge while a discount runs. An owned
// cell equips its item when pressed.

#include "game/core/AudioClick.h"
#include "game/core/records/ShopItemData.h"
#include "game/shop/ShopCommon.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {

namespace TimeSystem {
class RemainingTimeText;
}
class ShopPanel;
class ShopPanelObjectsController;
class UIManager;
class ZorvikButton;

class ShopPanelShopButton : public engine::Component, public ClickSilencer {
public:
    /// A cell not bought yet and not bought with an ad (random unlock, progress, exclusive) makes no click.
    bool SilencesClick() const override { return !isBuy && buyType != BuyType::Ad; }

    // Scene references (found by name when not set).
    engine::SceneObject* adGo = nullptr;
    engine::Text* adText = nullptr;
    engine::SceneObject* lockImage = nullptr;
    engine::Image* _eventImage = nullptr;
    engine::SceneObject* _discountType1 = nullptr;
    engine::SceneObject* _discountType2 = nullptr;
    engine::SceneObject* _discountType3 = nullptr;
    TimeSystem::RemainingTimeText* _discountTimeText = nullptr;
    engine::Text* _discountText = nullptr;
    engine::Text* _oldPriceText = nullptr;
    engine::Text* _newPriceText = nullptr;
    engine::Image* _itemImage = nullptr;
    std::string _halloweenIcon = "Shop/HalloweenBadge", _christmasIcon = "Shop/ChristmasBadge",
                _valentinesIcon = "Shop/ValentinesBadge", _springBreakIcon = "Shop/SpringBreakBadge",
                _summerIcon = "Shop/SummerBadge";
    static constexpr int pageItemCount = 6;
    /// Side of the square the item picture is fitted into.
    float pictureSize = 150;

    std::string ItemName;
    int buttonIndex = 0;

    void Initialize(UIManager* uiManager, ShopPanelObjectsController* stage, ShopPanel* panel);
    void SetButton(const ShopItemData* item, BuyType buyType, engine::Color colour, bool closed);
    void OpenButton();
    void CloseButton();
    void SetIconScale(ShopType type, BuyType buyType);
    void FillAdArea();
    void FillRandomArea();
    void FillProgressArea();
    void FillExclusiveArea();
    std::string GetEventImage() const;
    void UpdateButton();
    void ButtonClick();
    void SelectItem();
    void RewardAd();
    ShopType Unlock();

    bool IsBuy() const { return isBuy; }
    bool IsActive() const { return isActive; }
    BuyType GetBuyType() const { return buyType; }
    const ShopItemData* Item() const { return _shopItemData; }
    ZorvikButton* Button() const { return button; }
    /// The text the ad area shows ("1/3").
    std::string AdLabel() const;
    /// Which discount badge shows (0: none).
    int VisibleDiscountBadge() const;

private:
    ShopCommon::DiscountBadges Badges() const;
    bool VisibleMode() const;
    void Fit();
    void NullTint();
    void SetPicture(const std::string& sprite);
    void SetAlpha(float alpha);
    void RefreshIsBuy();
    void ShowDiscountBadge(bool show);

    ShopType _shopType = ShopType::Hair;
    SubShopType _subShopType = SubShopType::Hot;
    BuyType buyType = BuyType::RandomUnlock;
    engine::Color buttonColor = engine::Color::White();
    bool isBuy = false;
    bool isActive = false;
    const ShopItemData* _shopItemData = nullptr;
    ZorvikButton* button = nullptr;
    engine::Image* buttonImage = nullptr;
    UIManager* _uiManager = nullptr;
    ShopPanelObjectsController* _shopPanelObjectsController = nullptr;
    ShopPanel* _shopPanel = nullptr;
};

} // namespace StudioZorvik
