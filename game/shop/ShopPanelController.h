#pragma once
// The shop's controller: it owns the item catalogue (the six editor-made item lists filtered and
// ordered by the six remote catalogue strings, "ItemId,SubShopType,Order,True" records joined by
// ";"), registers itself as ShopPrefManager's catalogue, picks the shop layout (the legacy one, or the
// new one while new_shop_active is on) and is the one way into the shop: ActivatePanel and the three
// ProcessToShop forms. The panels themselves live in the scene under a ShopPanelHost. Each UI manager
// owns one, made through the maker Register hands it.

#include "game/core/records/AnalyticsEnums.h"
#include "game/core/records/ShopItemData.h"
#include "game/ui/ShopScreens.h"

#include "engine/core/Ref.h"

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace StudioZorvik {

class UIManager;
class ShopPanel;
class NewShopPanel;
class ShopPanelHost;
class ShowroomCharacter;

class ShopPanelController : public ShopScreens {
public:
    /// Hands the UI manager the maker of its shop (UIManager::MakeShopScreens).
    static void Register();
    /// The shop of the UI manager, or nothing.
    static ShopPanelController* Of(const UIManager* uiManager);

    /// Builds the catalogue, seeds the recent hair colours and initialises the layout in use.
    void Initialize(UIManager* uiManager, int activeIndex) override;
    /// Builds the catalogue again from the item lists and the current remote strings.
    void BuildCatalogue();
    /// Filters one item list by a catalogue string and adds its entering items (exposed for tests and
    /// tools; BuildCatalogue calls it for every list in use).
    void AddCatalogue(std::vector<ShopItemData*>& list, std::string_view catalogue);
    void Clear();

    /// The items under the tab and sub-tab, sorted by Order (stable); empty with a warning when the
    /// combination has no list.
    std::vector<const ShopItemData*> GetShopItems(ShopType type, SubShopType subType) const override;
    /// The record of the id, or nullptr with a warning.
    const ShopItemData* GetShopItemData(std::string_view itemId) const override;
    ShopItemData* GetMutableShopItemData(std::string_view itemId) const;

    /// Shows the shop (the run camera off) and tells the layout in use where it was opened from.
    void ActivatePanel(bool active, EventSource source) override;
    void ProcessToShop(std::string_view itemId) override;
    void ProcessToShop(const ShopItemData& item);
    void ProcessToShop(ShopType type, EventSource source) override;
    void HidePanel() override;

    /// The list key of a tab and sub-tab ("HairHot", "PlayerExclusive").
    static std::string ListKey(ShopType type, SubShopType subType);
    /// Parses one catalogue string; an entry with a bad field is skipped with a development line.
    static std::map<std::string, ShopItemRemoteData> ParseCatalogue(std::string_view catalogue);
    /// The recent hair colours for a player who owns colours from before the list existed.
    static void SeedLastUnlockedHairColors();

    UIManager* GetUIManager() const { return uiManager_; }
    ShopPanel* ActiveShopPanel() const { return _activeShopPanel; }
    /// The new layout while new_shop_active picked it at start-up, else nothing.
    NewShopPanel* ActiveNewShopPanel() const { return _newShopPanel; }
    ShopPanelHost* Host() const { return host_; }
    ShowroomCharacter* ShopShowroomCharacter() const;
    /// The item lists as loaded (all six kinds), for tools and tests.
    const std::vector<ShopTypeItemList>& ItemLists();

private:
    void LoadItemLists();
    void ChoosePanel();
    bool ChooseNewPanel();
    /// The new layout when new_shop_active is on now and it was initialised.
    NewShopPanel* NewLayout() const;
    void OnControlShopShowroomCharacter(bool visible);

    std::vector<ShopTypeItemList> lists_;
    bool listsLoaded_ = false;
    std::map<std::string, std::vector<ShopItemData*>> _shopDatas;
    std::map<std::string, std::string, std::less<>> _shopItemMap;
    UIManager* uiManager_ = nullptr;
    ShopPanelHost* host_ = nullptr;
    ShopPanel* _activeShopPanel = nullptr;
    NewShopPanel* _newShopPanel = nullptr;
    bool subscribed_ = false;
};

} // namespace StudioZorvik
