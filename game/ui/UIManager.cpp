/*
 * Connects the scene's screens to callers that hold no reference to them. Initialize registers the
 * instance in the static uiManager and bus, sets up the shop and then the panels, and fills the
 * static hooks of the runner and ServicesGameLink. Those hooks look uiManager up at each call, so
 * they do nothing once it is cleared. The feature entries go to a controller and raise bus events,
 * and a missing controller is logged instead of used. Teardown is split: OnDestroy clears the
 * hooks, and the destructor releases the shop catalogue.
 */
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikPanelController.h"

#include "game/core/BattlePassValues.h"
#include "game/core/PrefManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/framework/SimplePool.h"
#include "game/framework/ZorvikLogger.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ServicesGameLink.h"
#include "game/ui/GameEndPanelController.h"
#include "game/ui/MainPanelController.h"
#include "game/ui/MessageController.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/RunnerScreenLinks.h"
#include "game/ui/ZorvikPanelController.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace StudioZorvik {

const std::vector<UIManager::BusEntry>& UIManager::BusTable() {
    // The include expands once per event with the macro defined just above it, turning family and
    // name into strings, so a new event in the list appears here by itself. OnPanelChanged is
    // entered by hand.
    static const std::vector<BusEntry> table = {
        {"MainPanel", "OnPanelChanged"},
#define ZORVIK_UI_EVENT(family, name, args) {#family, #name},
#include "game/core/UIEvents.inc"
#undef ZORVIK_UI_EVENT
    };
    return table;
}

void UIManager::Initialize() {
    // Registered before anything else is initialized, so code run by the panels' own Initialize
    // can already reach Instance() and the bus.
    uiManager = this;
    bus = this;
    // Screens that already exist are kept, so a second Initialize does not build another shop.
    if (_shopScreens == nullptr && MakeShopScreens) _shopScreens = MakeShopScreens();
    if (_shopScreens == nullptr)
        ZorvikLogger::WarningLog("the UI manager has no shop: UIManager::MakeShopScreens is not set",
                                 LogEnvironment::Development);
    else
        _shopScreens->Initialize(this, 0);
    if (_popupPanelController != nullptr) _popupPanelController->Initialize(this);
    if (_mainPanelController != nullptr) _mainPanelController->Initialize(this, 0);
    if (_gameEndPanelController != nullptr) _gameEndPanelController->Initialize(this, 0);
    // A scene may leave any of these screens out; a null one is skipped here and reported when
    // somebody tries to show it.
    for (ZorvikPanelController* feature :
         {_boosterUpgradePanelController, _dailyMissionsPanelController, _eventPanelController,
          _chestPanelController, _leaderboardPanelController, _battlePassPanelController,
          _bonusLevelPanelController, _idleAreaPanelController})
        if (feature != nullptr) feature->Initialize(this, 0);
    _screenLayers.Collect(GetTransform());
    LinkRunner();
    // The button arrives as a plain Transform. If it is not a RectTransform the cast gives null,
    // and the toast is shown as if no button had been named.
    ServicesGameLink::ShowMessage = [](const std::string& message, const engine::Transform* button) {
        if (uiManager != nullptr)
            uiManager->ShowMessage(message, dynamic_cast<const engine::RectTransform*>(button));
    };
    ServicesGameLink::ActivateBanner = [] {
        if (uiManager != nullptr) Raise(uiManager->OnActivateBanner);
    };
}

void UIManager::LateUpdate() {
    _screenLayers.Apply();
}

void UIManager::LinkRunner() {
    // The hooks are handed over as one set, so a new one has to be assigned before
    // SetRunnerScreenHooks below. OnDestroy clears them by passing an empty set.
    RunnerScreenHooks hooks;
    hooks.OnGameEnd = [](GameResult result, float delay) {
        if (uiManager != nullptr) Raise(uiManager->OnGameEnd, result, delay);
    };
    hooks.SwipeToPlayControl = [](bool on) {
        if (uiManager != nullptr) Raise(uiManager->OnSwipeToPlayControl, on);
    };
    hooks.ConfettiShow = [] {
        if (uiManager != nullptr) Raise(uiManager->OnConfettiShow);
    };
    SetRunnerScreenHooks(hooks);
}

UIManager::~UIManager() {
    // Covers a manager destroyed without OnDestroy. The comparisons keep an old instance from
    // wiping the registration of a newer one.
    if (uiManager == this) uiManager = nullptr;
    if (bus == this) bus = nullptr;
    // ShopPrefManager may still point at the object that _shopScreens owns, and that object goes
    // right after this body. The pointer is reset only while it is still this manager's catalogue.
    if (_shopScreens != nullptr && ShopPrefManager::Catalogue() == _shopScreens.get())
        ShopPrefManager::Initialize(nullptr);
}

void UIManager::OnDestroy() {
    // Once another manager has taken over, the static hooks serve that one and must stay in place.
    if (uiManager != this) return;
    uiManager = nullptr;
    bus = nullptr;
    SetRunnerScreenHooks({});
    ServicesGameLink::ShowMessage = {};
    ServicesGameLink::ActivateBanner = {};
}

void UIManager::ShowPopup(const std::string& popupName, UI::OpenType openType,
                          const AnalyticsParameters* openParameters) {
    // This tests for the popup controller only; the name is passed on unchecked.
    if (_popupPanelController == nullptr) {
        ZorvikLogger::WarningLog("Not a valid popup key!!", LogEnvironment::Development);
        return;
    }
    _popupPanelController->ShowPopup(popupName, openType, openParameters, true);
}

void UIManager::ShowMessage(const std::string& message, const engine::RectTransform* buttonTransform) {
    if (_messageController != nullptr) _messageController->ShowMessage(message, buttonTransform);
}

std::string UIManager::GetSprite(const std::string& listId, const std::string& spriteId) const {
    for (const UISpriteDataList& list : _spriteDataCluster) {
        if (list.ListId != listId) continue;
        for (const UISpriteData& data : list.SpriteDatas)
            if (data.Id == spriteId) return data.Image;
        // The first list with a matching ListId decides. If the sprite is not in it, the fallback
        // is returned even when a later list of the same name has one.
        break;
    }
    ZorvikLogger::WarningLog("spriteId cannot found!", LogEnvironment::Development);
    return _spriteDataFallbackImage;
}

engine::SceneObject* UIManager::PoolGetObject(engine::SceneObject* prefab) {
    if (prefab == nullptr) return nullptr;
    // The pool is made on the first request and has to be initialized before it hands anything
    // out. One that was assigned beforehand is used as it is.
    if (_uiPool == nullptr) {
        engine::SceneObject* holder = engine::SceneObject::Create("UIPool", GetTransform());
        _uiPool = holder->AddComponent<SimplePool>();
        _uiPool->Initialize();
    }
    return _uiPool->GetObject(prefab);
}

void UIManager::PoolReturnObject(engine::SceneObject* object) {
    // Before the first PoolGetObject there may be no pool, and then there is nothing to give back,
    // so none is made here.
    if (_uiPool != nullptr) _uiPool->ReturnObject(object);
}

void UIManager::PoolReturnAllObject(engine::SceneObject* prefab) {
    if (_uiPool != nullptr) _uiPool->ReturnAllObjects(prefab);
}

void UIManager::ControlBonusLevelMenuView(bool value) {
    Raise(OnControlBonusLevelMenuView, value);
}

void UIManager::EventUnlocked(ThemeType eventTheme) {
    Raise(OnEventUnlocked, eventTheme);
}

// The event follows the opening, so listeners run after ShowPanel has been called; a missing
// screen raises nothing. The text in what serves the warning only: "chest room" gives "the chest
// room screen is not in this scene".
bool UIManager::ShowFeature(ZorvikPanelController* controller, const char* what) {
    if (controller == nullptr) {
        ZorvikLogger::WarningLog(std::string("the ") + what + " screen is not in this scene",
                                 LogEnvironment::Development);
        return false;
    }
    controller->ShowPanel(UI::OpenType::self_open);
    Raise(OnPanelChanged);
    return true;
}

void UIManager::ShowBoosterUpgradePanel() {
    ShowFeature(_boosterUpgradePanelController, "booster upgrade");
}
void UIManager::ShowDailyMissionsPanel() {
    ShowFeature(_dailyMissionsPanelController, "daily missions");
}
void UIManager::ShowLeaderboardPanel() {
    ShowFeature(_leaderboardPanelController, "leaderboard");
}
void UIManager::ShowEventPanel() {
    ShowFeature(_eventPanelController, "event");
}
void UIManager::ShowBonusLevelPanel() {
    ShowFeature(_bonusLevelPanelController, "bonus level");
}
void UIManager::ShowChestPanel() {
    ShowFeature(_chestPanelController, "chest room");
}

void UIManager::ShowBattlePassPanel(const std::string& openType, int claimablePrizeCount) {
    // Sent ahead of the opening and independent of whether ShowFeature finds the screen.
    AnalyticsManager::Instance()->SendPanelShown(
        PrefManager::GetLevel(), "battle_pass_panel",
        AnalyticsParameters{{"event_theme", BattlePassValues::EventTheme},
                            {"open_type", openType},
                            {"claimable_prizes", claimablePrizeCount}});
    ShowFeature(_battlePassPanelController, "season pass");
}

void UIManager::ShowIdleAreaPanel(UI::OpenType openingSource) {
    // Bypasses ShowFeature because the caller's openingSource has to reach the panel in place of
    // self_open; OnPanelChanged is not raised on this path. The two events here frame the opening
    // and are raised even when the screen is missing.
    Raise(OnFirstClickControl, false);
    if (_idleAreaPanelController == nullptr)
        ZorvikLogger::WarningLog("the idle area screen is not in this scene", LogEnvironment::Development);
    else
        _idleAreaPanelController->ShowPanel(openingSource);
    Raise(OnIdleAreaStart);
}

void UIManager::ActivateShopPanel(bool active, Analytics::EventSource eventSource) {
    // Stored before the shop is looked at and on closing too, so ShopEventSource() returns the
    // source given in the latest call of either kind.
    _shopEventSource = eventSource;
    if (_shopScreens == nullptr) return;
    if (active)
        _shopScreens->ActivatePanel(true, eventSource);
    else
        _shopScreens->HidePanel();
}

void UIManager::OpenShopWithoutEvent() {
    // Opens first, then switches off the warning icon and the gift bar through the bus; both
    // events go out even when there is no shop.
    ActivateShopPanel(true, Analytics::EventSource::gift);
    Raise(OnControlShopWarningIcon, false);
    Raise(OnControlGiftBar, false);
}

void UIManager::ProcessToShop(const std::string& itemId) {
    // The view points into itemId and is valid only as long as the caller's string.
    if (_shopScreens != nullptr) _shopScreens->ProcessToShop(std::string_view(itemId));
}

void UIManager::ProcessToShop(ShopType type, Analytics::EventSource source) {
    if (_shopScreens != nullptr) _shopScreens->ProcessToShop(type, source);
}

const ShopItemData* UIManager::GetShopItemData(const std::string& itemName) const {
    // Null stands both for a manager without a shop and for whatever null the shop itself returns,
    // so callers have to test the result.
    return _shopScreens != nullptr ? _shopScreens->GetShopItemData(itemName) : nullptr;
}

} // namespace StudioZorvik
