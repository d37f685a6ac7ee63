#pragma once
// The scene's UI root: the popup manager, the toast, one controller per feature screen, the sprite
// catalogue and the UI object pool, and the UI event bus (game/core/UIEvents.h, which the
// rooms below the UI raise). `uiManager` (also `Instance()`) holds the one instance once Initialize has run.

#include "game/core/UIEvents.h"
#include "game/core/records/AnalyticsEnums.h"
#include "game/core/records/GameResult.h"
#include "game/core/records/LeaderboardTypes.h"
#include "game/core/records/OpenType.h"
#include "game/core/records/ResponseResult.h"
#include "game/core/records/ShopTypes.h"
#include "game/core/records/ThemeType.h"
#include "game/framework/GameStatus.h"
#include "game/framework/ZorvikAction.h"
#include "game/services/AnalyticsParameters.h"
#include "game/ui/ScreenLayers.h"
#include "game/ui/ShopScreens.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct PointerEventData;
class SceneObject;
class Text;
class Transform;
class RectTransform;
} // namespace engine

namespace StudioZorvik {

namespace TimeSystem {
class RemainingTimeText;
}
using TimeSystem::RemainingTimeText;
class PopupPanelController;
class MainPanelController;
class GameEndPanelController;
class LeaderboardPanelController;
class MessageController;
class ZorvikPanelController;
class SimplePool;
struct BonusLevelPanelData;
class ZorvikPanelController;

/// One named sprite of a sprite list.
struct UISpriteData {
    std::string Id;
    std::string Image;
};

/// A named list of sprites.
struct UISpriteDataList {
    std::string ListId;
    std::vector<UISpriteData> SpriteDatas;
};

class UIManager : public engine::Component, public UIEvents {
public:
    static inline UIManager* uiManager = nullptr;
    static UIManager* Instance() { return uiManager; }

    // Scene references.
    PopupPanelController* _popupPanelController = nullptr;
    MainPanelController* _mainPanelController = nullptr;
    GameEndPanelController* _gameEndPanelController = nullptr;
    MessageController* _messageController = nullptr;
    /// The pool of interface objects (flying icons, coin bursts); made on first use when not set.
    SimplePool* _uiPool = nullptr;
    /// The feature screens, placed by each feature's screen module; a facade whose screen is not in
    /// the scene says so and does nothing.
    ZorvikPanelController* _boosterUpgradePanelController = nullptr;
    ZorvikPanelController* _dailyMissionsPanelController = nullptr;
    ZorvikPanelController* _eventPanelController = nullptr;
    ZorvikPanelController* _chestPanelController = nullptr;
    ZorvikPanelController* _leaderboardPanelController = nullptr;
    ZorvikPanelController* _battlePassPanelController = nullptr;
    ZorvikPanelController* _bonusLevelPanelController = nullptr;
    ZorvikPanelController* _idleAreaPanelController = nullptr;
    std::vector<UISpriteDataList> _spriteDataCluster;
    std::string _spriteDataFallbackImage;
    /// Makes the shop's screens (and catalogue) of a UI manager as it starts; the shop fills it, the
    /// boot stops the game when it is empty.
    static inline std::function<std::unique_ptr<ShopScreens>()> MakeShopScreens;

    /// Makes this the scene's UI manager, sets up the popups and every panel controller, and hands
    /// the run's screen hooks to the runner.
    void Initialize();
    void OnDestroy() override;
    /// Lays the screens opened this frame over those opened before them.
    void LateUpdate() override;
    /// The open screens' order: the last opened on top, alone taking taps.
    const ScreenLayers& Layers() const { return _screenLayers; }
    ~UIManager() override;
    bool IsInitialized() const { return uiManager == this; }

    /// Queues a popup by its class name; a click on the dim background closes it.
    void ShowPopup(const std::string& popupName, UI::OpenType openType,
                   const AnalyticsParameters* openParameters = nullptr);
    /// The toast; with a button rectangle it rises from the button's height.
    void ShowMessage(const std::string& message, const engine::RectTransform* buttonTransform = nullptr);
    /// The sprite of the list, or the fallback sprite (with a warning) when the list or id is missing.
    std::string GetSprite(const std::string& listId, const std::string& spriteId) const;
    /// An inactive instance of the template from the interface pool; none for no template.
    engine::SceneObject* PoolGetObject(engine::SceneObject* prefab);
    /// Gives an object of the pool back (deactivated); objects the pool did not make are left alone.
    void PoolReturnObject(engine::SceneObject* object);
    /// Gives back every active object of the template.
    void PoolReturnAllObject(engine::SceneObject* prefab);
    void ControlBonusLevelMenuView(bool value);
    void EventUnlocked(ThemeType eventTheme);

    // The feature screens' entries: each shows its screen (self_open) and raises OnPanelChanged.
    void ShowBoosterUpgradePanel();
    void ShowDailyMissionsPanel();
    void ShowLeaderboardPanel();
    void ShowEventPanel();
    void ShowBonusLevelPanel();
    void ShowChestPanel();
    /// Sends the season pass's panel-shown event, then shows it.
    void ShowBattlePassPanel(const std::string& openType, int claimablePrizeCount);
    /// Leaves the menu for the idle story area.
    void ShowIdleAreaPanel(UI::OpenType openingSource);
    /// Opens (or closes) the shop from a source.
    void ActivateShopPanel(bool active, Analytics::EventSource eventSource);
    /// Opens the shop from the gift bar, without the shop's warning icon and gift bar.
    void OpenShopWithoutEvent();
    /// Opens the shop on the item's page.
    void ProcessToShop(const std::string& itemId);
    /// Opens the shop on a tab.
    void ProcessToShop(ShopType type, Analytics::EventSource source);
    /// The catalogue record of the item, or none.
    const ShopItemData* GetShopItemData(const std::string& itemName) const;
    /// The shop's screens and catalogue, built from the remote catalogue strings at start-up; none
    /// before Initialize or when nothing made them.
    ShopScreens* Shop() const { return _shopScreens.get(); }
    /// The source the shop was last opened from.
    Analytics::EventSource ShopEventSource() const { return _shopEventSource; }

    /// The bus's event names with their family, in table order (tools and tests).
    struct BusEntry {
        const char* family;
        const char* name;
    };
    static const std::vector<BusEntry>& BusTable();

private:
    void LinkRunner();
    /// Shows the feature's screen and raises OnPanelChanged; false (with a warning) when the screen is
    /// not in the scene.
    bool ShowFeature(ZorvikPanelController* controller, const char* what);

    Analytics::EventSource _shopEventSource{};
    ScreenLayers _screenLayers;
    std::unique_ptr<ShopScreens> _shopScreens;
};

} // namespace StudioZorvik
