#include "game/ui/UIManager.h"
#include "game/ui/ZorvikPanelController.h"

#include "game/core/ShopPrefManager.h"
#include "game/framework/SimplePool.h"
#include "game/framework/ZorvikLogger.h"
#include "game/services/ServicesGameLink.h"
#include "game/story/DialogPanelController.h"
#include "game/ui/GameEndPanelController.h"
#include "game/leaderboard/LeaderboardPanelController.h"
#include "game/ui/MainPanelController.h"
#include "game/ui/MessageController.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/RunnerScreenLinks.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace StudioZorvik {

const std::vector<UIManager::BusEntry>& UIManager::BusTable() {
    static const std::vector<BusEntry> table = {
        {"MainPanel", "OnPanelChanged"},
#define ZORVIK_UI_EVENT(family, name, args) {#family, #name},
#include "game/ui/UIEvents.inc"
#undef ZORVIK_UI_EVENT
    };
    return table;
}

void UIManager::ShowDialogPanel(int characterId) {
    DialogSystem::DialogPanelController::StartDialog(characterId);
}

void UIManager::ShowLeaderboardPanel() {
    if (_leaderboardPanelController != nullptr) _leaderboardPanelController->ShowPanel(UI::OpenType::self_open);
    Raise(OnPanelChanged);
}

void UIManager::Initialize() {
    uiManager = this;
    shopPanelController.Initialize(this, 0);
    if (_popupPanelController != nullptr) _popupPanelController->Initialize(this);
    if (_mainPanelController != nullptr) _mainPanelController->Initialize(this, 0);
    if (_gameEndPanelController != nullptr) _gameEndPanelController->Initialize(this, 0);
    // The features' screens, in the order the canvas lists them.
    for (ZorvikPanelController* controller : _featurePanelControllers)
        if (controller != nullptr) controller->Initialize(this, 0);
    if (_leaderboardPanelController != nullptr) _leaderboardPanelController->Initialize(this, 0);
    LinkRunner();
    ServicesGameLink::ShowMessage = [](const std::string& message, const engine::Transform* button) {
        if (uiManager != nullptr)
            uiManager->ShowMessage(message, dynamic_cast<const engine::RectTransform*>(button));
    };
    ServicesGameLink::ActivateBanner = [] {
        if (uiManager != nullptr) Raise(uiManager->OnActivateBanner);
    };
}

void UIManager::LinkRunner() {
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
    if (uiManager == this) uiManager = nullptr;
    if (ShopPrefManager::Catalogue() == &shopPanelController) ShopPrefManager::Initialize(nullptr);
}

void UIManager::OnDestroy() {
    if (uiManager != this) return;
    uiManager = nullptr;
    SetRunnerScreenHooks({});
    ServicesGameLink::ShowMessage = {};
    ServicesGameLink::ActivateBanner = {};
}

void UIManager::ShowPopup(const std::string& popupName, UI::OpenType openType,
                          const AnalyticsParameters* openParameters) {
    if (_popupPanelController == nullptr) {
        ZorvikLogger::WarningLog("Not a valid popup key!!", LogEnvironment::Development);
        return;
    }
    _popupPanelController->ShowPopup(popupName, openType, openParameters, true);
}

void UIManager::ShowMessage(const std::string& message, const engine::RectTransform* buttonTransform) {
    if (_messageController != nullptr) _messageController->ShowMessage(message, buttonTransform);
}

void UIManager::UpdateMoneyUI(float time, float delay) {
    Raise(SetMoneyUI, time, delay);
}

std::string UIManager::GetSprite(const std::string& listId, const std::string& spriteId) const {
    for (const UISpriteDataList& list : _spriteDataCluster) {
        if (list.ListId != listId) continue;
        for (const UISpriteData& data : list.SpriteDatas)
            if (data.Id == spriteId) return data.Image;
        break;
    }
    ZorvikLogger::WarningLog("spriteId cannot found!", LogEnvironment::Development);
    return _spriteDataFallbackImage;
}

engine::SceneObject* UIManager::PoolGetObject(engine::SceneObject* prefab) {
    if (prefab == nullptr) return nullptr;
    if (_uiPool == nullptr) {
        engine::SceneObject* holder = engine::SceneObject::Create("UIPool", GetTransform());
        _uiPool = holder->AddComponent<SimplePool>();
        _uiPool->Initialize();
    }
    return _uiPool->GetObject(prefab);
}

void UIManager::PoolReturnObject(engine::SceneObject* object) {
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

} // namespace StudioZorvik
