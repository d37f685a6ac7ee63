#pragma once
// The new shop: the full-screen cosmetics shop used while new_shop_active is on. Five tabs (hair
// colour, hair style, skin, hand accessory, head accessory), up to four sub-tabs per tab (only those
// with items show), pages of six cells on a snapping carousel, the 3D preview above them, the random
// unlock for diamonds (discounted while a discount period runs), the free-diamonds ad, the diamond
// counter and the exit, which re-dresses the runner with every kind equipped during the visit. It also
// answers the shop requests other features send over the UI manager's events.

#include "game/core/records/AnalyticsEnums.h"
#include "game/core/records/ShopItemData.h"
#include "game/framework/GameStatus.h"
#include "game/ui/ZorvikPanel.h"

#include "engine/core/Math.h"
#include "engine/routine/DelayedCall.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Carousel;
class Image;
class RectTransform;
class SceneObject;
class Text;
class Transform;
enum class SwipeDirection;
} // namespace engine

namespace StudioZorvik {

class NewShopPanelObjectsController;
class NewShopPanelShopButton;
class ShopPanelController;
class ZorvikButton;

class NewShopPanel : public ZorvikPanel {
public:
    // Scene references.
    NewShopPanelObjectsController* _shopPanelObjectsController = nullptr;
    engine::SceneObject* _clickBlocker = nullptr;
    ZorvikButton* _hairColorShopTypeButton = nullptr;
    ZorvikButton* _hairStyleShopTypeButton = nullptr;
    ZorvikButton* _playerShopTypeButton = nullptr;
    ZorvikButton* _handAccessoryShopTypeButton = nullptr;
    ZorvikButton* _headAccessoryShopTypeButton = nullptr;
    ZorvikButton* _hotSubShopTypeButton = nullptr;
    ZorvikButton* _trendySubShopTypeButton = nullptr;
    ZorvikButton* _starSubShopTypeButton = nullptr;
    ZorvikButton* _exclusiveSubShopTypeButton = nullptr;
    std::vector<engine::SceneObject*> _emptySubShopTypeButtons;
    engine::RectTransform* _subShopTypeParent = nullptr;
    float _tabletSubShopTypeParentMargin = 60;
    ZorvikButton* _randomUnlockButton = nullptr;
    ZorvikButton* _getFreeMoneyAdButton = nullptr;
    ZorvikButton* _exitButton = nullptr;
    engine::Text* _moneyText = nullptr;
    engine::SceneObject* _coinAnimationPrefab = nullptr;
    engine::Transform* _coinAnimationTarget = nullptr;
    /// The pages' viewport and content; the carousel is made on them at initialisation.
    engine::RectTransform* _pagesViewport = nullptr;
    engine::RectTransform* _pagesContent = nullptr;
    engine::RectTransform* _pageIndicator = nullptr;
    engine::Text* _oldPriceText = nullptr;
    engine::Text* _infoText = nullptr;
    engine::Text* _randomUnlockText = nullptr;
    engine::Text* _adMoneyText = nullptr;
    engine::Image* _bottomPanelImage = nullptr;
    /// Per sub-tab (Hot, Trendy, Star, Exclusive).
    std::vector<engine::Color> _bottomPanelBGGradients;
    std::vector<engine::Color> _thumbnailColors;
    std::vector<engine::Color> _noThumbnailColors;
    std::vector<engine::Color> _normalShopButtonBorderGradients;
    std::vector<engine::Color> _questionMarkColors;
    engine::Color _selectedShopButtonBorderGradient{1, 0.85f, 0.2f, 1};
    /// The part of the screen (x, y, width, height from the bottom left, 0..1) the preview is drawn in.
    engine::Vector4 stageViewport{0, 0.5f, 1, 0.42f};

    // Properties the cells read.
    std::vector<ShopType> DiscountShopTypes;
    int OldPrice = 0;
    int NewPrice = 0;
    GameStatus LastStatus() const { return _lastStatus; }
    void LastStatus(GameStatus status) { _lastStatus = status; }
    const std::vector<engine::Color>& NoThumbnailColors() const { return _noThumbnailColors; }
    const std::vector<engine::Color>& ThumbnailColors() const { return _thumbnailColors; }
    EventSource GetEventSource() const { return _eventSource; }

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    /// The shop controller's initialisation of the layout.
    void Initialize(UIManager* uiManager, ShopPanelController* controller);
    void OnShown() override;
    void OnHide() override;
    void OnDestroy() override;

    // Entry points of the shop controller.
    void OpenShop(EventSource source);
    void OpenActiveItemPanel(ShopType type, const std::string& itemId);
    void OpenItemPanel(ShopType type);
    void SetTablet();
    /// An accessory worn from the legacy shop goes to its head or hand slot (run at initialisation).
    void MoveLegacyAccessory();

    void OnShopTypeButtonClicked(ZorvikButton* button, bool reported);
    void OnSubShopTypeButtonClicked(ZorvikButton* button, bool reported);
    void SetDiscountSettings(bool discounted);
    void SetSelectedShopButton(NewShopPanelShopButton* cell);
    /// The random-unlock candidates: the open, unowned cells of the page (null: the current list).
    void CheckRandom(engine::SceneObject* page);
    void OnRandomUnlockButtonClicked();
    void OnGetFreeMoneyAdButtonClicked();
    void OnExitButtonClicked();
    void UnlockShopItem(const ShopItemData& item, EventSource source);
    void SelectShopItem(const ShopItemData& item);
    void UnlockAndSelectItem(const std::string& itemId);
    void OpenShopAndSelectItem(const std::string& itemId);
    void OpenShopTabSubTab(ShopType type, SubShopType subType);
    void UpdateMoneyUI(float time, float delay);
    void SendShopScrollEvent(engine::SwipeDirection swipe);
    /// The tab's word in analytics ("skin", "hand_accessory", "hair").
    std::string GetShopTypeEventName() const;
    static std::string GetShopTypeEventName(ShopType type);
    /// The kind's word in the shop-status analytics ("Player", "head_accessory").
    static std::string KindWord(ShopType type);

    // For the controller, tools and tests.
    bool IsInitialized() const { return initialized_; }
    bool IsUnlocking() const { return unlocking_; }
    ShopType SelectedShopType() const { return _selectedShopType; }
    SubShopType SelectedSubShopType() const { return _selectedSubShopType; }
    int RandomUnlockPrice() const { return _randomUnlockPrice; }
    int AdMoneyPrice() const { return _adMoneyPrice; }
    const std::vector<ShopType>& ChangeList() const { return _changeList; }
    const std::vector<NewShopPanelShopButton*>& ShopButtons() const { return _shopButtons; }
    const std::vector<NewShopPanelShopButton*>& ActiveShopButtons() const { return _activeShopButtons; }
    NewShopPanelShopButton* SelectedShopButton() const { return _selectedShopButton; }
    engine::Carousel* Carousel() const { return _magneticScrollRect; }
    NewShopPanelObjectsController* Preview() const { return _shopPanelObjectsController; }
    ZorvikButton* TabButton(ShopType type) const;
    ZorvikButton* SubTabButton(SubShopType type) const;
    /// The sub-tabs that have items under a tab.
    std::vector<SubShopType> SubTabsOf(ShopType type) const;

private:
    void ShowPrices();
    void AddChangeList(ShopType type);
    void WalkStep(int step, NewShopPanelShopButton* lit);
    void SetBlocker(bool on);
    void SetButtonAlpha(ZorvikButton* button, float alpha);
    void Emphasize(const std::vector<ZorvikButton*>& buttons, ZorvikButton* selected);
    void Later(float seconds, std::function<void()> call);
    ShopType OpeningType(ShopType type) const;
    engine::Color SubColor(const std::vector<engine::Color>& list, engine::Color fallback) const;

    ShopPanelController* _shopPanelController = nullptr;
    engine::Carousel* _magneticScrollRect = nullptr;
    NewShopPanelShopButton* _selectedShopButton = nullptr;
    ShopType _selectedShopType = ShopType::Player;
    ZorvikButton* _selectedShopTypeButton = nullptr;
    SubShopType _selectedSubShopType = SubShopType::Hot;
    ZorvikButton* _selectedSubShopTypeButton = nullptr;
    std::vector<ShopType> _changeList;
    GameStatus _lastStatus = GameStatus::MainPanel;
    EventSource _eventSource = EventSource::Undefined;
    std::vector<NewShopPanelShopButton*> _shopButtons;
    std::vector<NewShopPanelShopButton*> _activeShopButtons;
    std::vector<ZorvikButton*> _shopTypeButtons;
    std::map<ZorvikButton*, ShopType> _shopTypeButtonShopTypeDictionary;
    std::map<ZorvikButton*, std::vector<SubShopType>> _shopTypeButtonSubShopTypeDictionary;
    std::vector<ZorvikButton*> _subShopTypeButtons;
    std::map<SubShopType, ZorvikButton*> _subShopTypeSubShopTypeButtonDictionary;
    int _randomUnlockPrice = 0;
    int _adMoneyPrice = 0;
    bool _firstTimeShown = true;
    bool initialized_ = false;
    bool unlocking_ = false;
    std::vector<engine::DelayedCallHandle> pending_;
};

} // namespace StudioZorvik
