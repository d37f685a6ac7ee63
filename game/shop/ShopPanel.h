#pragma once
// The legacy shop: the full-screen cosmetics shop shown while new_shop_active is off (the built-in
// default). Four tabs (hair colour, skin, accessory, hair style), up to four sub-tabs whose position
// is the SubShopType, a carousel of pages of six cells, the preview stage above them, the random
// unlock for diamonds (discounted while a discount period runs), the free-diamonds ad, the diamond
// counter and the exit, which re-dresses the runner with every kind equipped during the visit.

#include "game/core/records/AnalyticsEnums.h"
#include "game/core/records/ShopItemData.h"
#include "game/framework/GameStatus.h"
#include "game/ui/ZorvikPanel.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"

#include <string>
#include <vector>

namespace engine {
class Carousel;
class Image;
class RectTransform;
class SceneObject;
class Text;
enum class SwipeDirection;
} // namespace engine

namespace StudioZorvik {

class ShopPanel;
class ShopPanelController;
class ShopPanelObjectsController;
class ShopPanelShopButton;
class ZorvikButton;

/// One category tab; its buy types list the sub-tabs it shows, in sub-tab order.
class ShopPanelTabButton : public engine::Component {
public:
    ShopType shopType = ShopType::Hair;
    std::vector<BuyType> buyTypes;
    engine::Vector3 activeAnchorPos;

    void Initialize(ShopPanelController* controller, ShopPanel* panel);
    void TabButtonFunction(bool isEventable);
    void ButtonActive(bool active);
    bool IsSelected() const { return selected_; }

private:
    ShopPanel* _shopPanel = nullptr;
    engine::Vector3 initialPos;
    engine::Vector3 initialScale{1, 1, 1};
    float alpha = 1;
    bool selected_ = false;
    bool initialized_ = false;
};

/// One sub-tab position (its sibling index is the SubShopType it lists).
class ShopPanelSubTabButton : public engine::Component {
public:
    SubShopType subShopType = SubShopType::Hot;
    float activeHeight = 90;

    void Initialize(ShopPanelController* controller, ShopPanel* panel);
    void TabButtonFunction(bool isEventable);
    void ButtonActive(bool active);
    int Index() const { return index; }
    bool IsSelected() const { return selected_; }

private:
    ShopPanel* _shopPanel = nullptr;
    int index = 0;
    engine::Vector2 initialSize;
    bool selected_ = false;
    bool initialized_ = false;
};

class ShopPanel : public ZorvikPanel {
public:
    // Scene references.
    std::vector<ShopPanelShopButton*> shopButtons;
    std::vector<ShopPanelTabButton*> tabButtons;
    std::vector<ShopPanelSubTabButton*> subTabButtons;
    engine::Image* skyImage = nullptr;
    engine::Image* tabImage = nullptr;
    engine::SceneObject* lightImage = nullptr;
    engine::Text* infoText = nullptr;
    engine::Text* randomUnlockText = nullptr;
    engine::Text* adMoneyText = nullptr;
    engine::Text* moneyText = nullptr;
    engine::Text* OldPriceText = nullptr;
    ZorvikButton* _randomUnlockButton = nullptr;
    ZorvikButton* _getFreeMoneyAdButton = nullptr;
    ZorvikButton* _exitButton = nullptr;
    /// Cell background per sub-tab (also the page indicator's colour).
    std::vector<engine::Color> thumbnailColors;
    /// Tint of a picture named "Null", per sub-tab.
    std::vector<engine::Color> noThumbnailColors;
    /// Highlight: 0 for Hot, Trendy and Star, 1 for Exclusive.
    std::vector<engine::Color> _lighterColors;
    /// Sky colours: Hot, Trendy, Star, Exclusive, Exclusive during the Halloween event.
    std::vector<engine::Color> _shopSkyBackgrounds;
    std::vector<engine::Color> _bottomTabBackgrounds;
    engine::SceneObject* clickBlocker = nullptr;
    engine::SceneObject* coinAnimationPrefab = nullptr;
    engine::Transform* _coinAnimationTarget = nullptr;
    engine::SceneObject* exclusiveEnvironment = nullptr;
    std::vector<engine::SceneObject*> subTabButtonsEmptyObjects;
    ShopPanelObjectsController* _shopPanelObjectsController = nullptr;
    /// The pages' viewport and content; the carousel is made on them at initialisation.
    engine::RectTransform* _pagesViewport = nullptr;
    engine::RectTransform* _pagesContent = nullptr;
    engine::RectTransform* _pageIndicator = nullptr;
    /// The part of the screen (x, y, width, height from the bottom left, 0..1) the stage is drawn in.
    engine::Vector4 stageViewport{0, 0.555f, 1, 0.367f};

    // State.
    int OldPrice = 0;
    int NewPrice = 0;
    int randomUnlockPrice = 0;
    int adMoneyPrice = 0;
    ShopType activeShopType = ShopType::Player;
    SubShopType activeSubShopType = SubShopType::Hot;
    GameStatus lastStatus = GameStatus::MainPanel;
    std::vector<ShopType> DiscountShopTypes;
    std::vector<ShopPanelShopButton*> activeShopButtons;
    std::vector<ShopType> changeList;
    ShopPanelShopButton* activeAdButton = nullptr;
    ShopPanelTabButton* activeTabButton = nullptr;
    ShopPanelSubTabButton* activeSubTabButton = nullptr;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    /// The controller's own initialisation (the panel framework's form is not used by the shop).
    void Initialize(UIManager* uiManager, ShopPanelController* controller);
    void OnShown() override;
    void OnHide() override;
    void Start() override;
    void OnDestroy() override;

    // Entry points of the shop controller.
    void OpenShop(EventSource source);
    void OpenActiveItemPanel(ShopType type, const std::string& itemId);
    void OpenItemPanel(ShopType type);
    void SetTablet() {}

    void TabButton(ShopPanelTabButton* tab, bool isEventable);
    void SubTabButton(ShopPanelSubTabButton* subTab, bool isEventable);
    void SetDiscountSettings(bool active);
    void SetLighter(engine::Transform* cell);
    void SetActiveControl(bool active);
    /// The random-unlock candidates: the open, unowned cells of the page (null: the current list).
    void CheckRandom(engine::SceneObject* page);
    void OnRandomUnlockButtonClicked();
    void OnGetFreeMoneyAdButtonClicked();
    void OnExitButtonClicked();
    void WatchAd(ShopPanelShopButton* cell);
    void GiveShopAdsButtonReward();
    void UnlockShopItem(const ShopItemData& item, EventSource source);
    void SelectShopItem(const ShopItemData& item);
    void UnlockAndSelectItem(const std::string& itemId);
    void OpenShopAndSelectItem(const std::string& itemId);
    void OpenShopTabSubTab(ShopType type, SubShopType subType);
    void UpdateMoneyUI(float time, float delay);
    void SendShopScrollEvent(engine::SwipeDirection swipe);
    std::string GetShopTypeEventName() const;
    static std::string GetShopTypeEventName(ShopType type);

    ShopPanelController* Controller() const { return _shopPanelController; }
    ShopPanelObjectsController* Stage() const { return _shopPanelObjectsController; }
    engine::Carousel* Carousel() const { return _magneticScrollRect; }
    EventSource Source() const { return _eventSource; }
    bool IsUnlocking() const { return unlocking_; }
    ShopPanelTabButton* FindTab(ShopType type) const;
    ShopPanelSubTabButton* FindSubTab(SubShopType type) const;
    BuyType ActiveBuyType() const { return activeBuyType_; }

private:
    void ShowPrice();
    void AddChangeList(ShopType type);
    void UnlockStep(int step, ShopPanelShopButton* picked);
    void FinishUnlock(ShopPanelShopButton* picked);
    void PlaceAt(ShopType type, const SubShopType* subType, int page, bool reported);
    void SetButtonAlpha(ZorvikButton* button, float alpha);

    ShopPanelController* _shopPanelController = nullptr;
    engine::Carousel* _magneticScrollRect = nullptr;
    EventSource _eventSource = EventSource::Undefined;
    BuyType activeBuyType_ = BuyType::RandomUnlock;
    bool unlocking_ = false;
    bool initialized_ = false;
    bool started_ = false;
    std::vector<engine::DelayedCallHandle> pending_;
};

} // namespace StudioZorvik
