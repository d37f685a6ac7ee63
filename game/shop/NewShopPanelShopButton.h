#pragma once
// One cell of the new shop's pages: one catalogue item of the selected tab and sub-tab, or closed.
// It draws the item the way its unlock mode asks (a question mark or silhouette until a random unlock,
// the ads watched out of the ads needed, a lock with the seasonal badge for exclusive items, the
// discount badge while a discount runs), equips the item when it is owned and tapped and runs the
// rewarded-ad unlock of ad items.

#include "game/core/records/ShopItemData.h"
#include "game/shop/ShopCommon.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {

namespace TimeSystem {
class RemainingTimeText;
}
class NewShopPanel;
class NewShopPanelObjectsController;
class UIManager;
class ZorvikButton;

class NewShopPanelShopButton : public engine::Component {
public:
    // Scene references (found by name under the cell when not set).
    engine::Image* _buttonBGImage = nullptr;
    engine::Image* _itemImage = nullptr;
    engine::SceneObject* _adButtonGameObject = nullptr;
    engine::Text* _adText = nullptr;
    engine::SceneObject* _lockImageGameObject = nullptr;
    engine::Image* _borderImage = nullptr;
    engine::Image* _adButtonBorderImage = nullptr;
    engine::Image* _adButtonIconImage = nullptr;
    std::vector<engine::Color> _adButtonBorderColors;
    std::vector<engine::Color> _adButtonIconColors;
    engine::Image* _eventImage = nullptr;
    std::string _halloweenIcon = "Shop/HalloweenBadge", _christmasIcon = "Shop/ChristmasBadge",
                _valentinesIcon = "Shop/ValentinesBadge", _springBreakIcon = "Shop/SpringBreakBadge",
                _summerIcon = "Shop/SummerBadge";
    engine::SceneObject* _discountType1 = nullptr;
    engine::SceneObject* _discountType2 = nullptr;
    engine::SceneObject* _discountType3 = nullptr;
    TimeSystem::RemainingTimeText* _discountTimeText = nullptr;
    engine::Text* _discountText = nullptr;
    engine::Text* _oldPriceText = nullptr;
    engine::Text* _newPriceText = nullptr;

    void Initialize(UIManager* uiManager, NewShopPanelObjectsController* preview, NewShopPanel* panel);
    void SetButton(const ShopItemData* item, SubShopType subType, engine::Color background,
                   engine::Color normalBorder, engine::Color selectedBorder, engine::Color questionMark,
                   bool closed);
    /// The border's look (the panel's random walk lights and unlights cells with it).
    void SetBorderGradient(engine::Color border);
    engine::Color BorderGradient() const;
    /// Unlocks and equips the cell's item; returns its kind.
    ShopType Unlock();
    void OnButtonClicked();
    void WatchAd();
    void GiveShopAdsButtonReward();
    void RewardAd();
    void UpdateButton();

    const std::string& ItemName() const { return _itemName; }
    bool IsBuy() const { return _isBuy; }
    bool IsActive() const { return _isActive; }
    SubShopType GetSubShopType() const { return _subShopType; }
    ShopType GetShopType() const { return _shopType; }
    const ShopItemData* Item() const { return _shopItemData; }
    ZorvikButton* Button() const { return _button; }
    /// The text of the ad area ("1/3").
    std::string AdLabel() const;
    /// Which discount badge shows (0: none).
    int VisibleDiscountBadge() const;
    /// The sprite the cell's picture shows.
    std::string Picture() const;

private:
    ShopCommon::DiscountBadges Badges() const;
    void Open();
    void Close();
    void SetItemIcon(ShopType type, SubShopType subType);
    void FillRandomArea();
    void FillAdArea();
    void FillProgressArea();
    void FillExclusiveArea();
    void SelectItem();
    void HideDiscountBadges();
    void ShowDiscountBadge();
    void QuestionTint();
    bool Discounted() const;
    std::string EventIcon() const;
    int AdsNeeded() const;

    std::string _itemName;
    ShopType _shopType = ShopType::Hair;
    SubShopType _subShopType = SubShopType::Hot;
    bool _isActive = false;
    bool _isBuy = false;
    UIManager* _uiManager = nullptr;
    NewShopPanel* _shopPanel = nullptr;
    NewShopPanelObjectsController* _shopPanelObjectsController = nullptr;
    ZorvikButton* _button = nullptr;
    const ShopItemData* _shopItemData = nullptr;
    engine::Color _selectedBorderGradient = engine::Color::White();
    engine::Color _normalBorderGradient = engine::Color::White();
    engine::Color _questionMarkColor = engine::Color::White();
    engine::Color border_ = engine::Color::White();
    bool initialized_ = false;
};

} // namespace StudioZorvik
