#include "game/meta/DailyMissionsPanelController.h"

#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/ZorvikLogger.h"
#include "game/meta/DailyMissionsPanel.h"
#include "game/meta/NewDailyMissionPanel.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RemainingTimeText.h"
#include "game/services/ZorvikTime.h"
#include "game/ui/UIManager.h"

#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"

namespace StudioZorvik::DailyMissions {

namespace {

/// The next UTC midnight after a time.
DateTime NextMidnight(const DateTime& t) {
    return {t.ticks - t.ticks % DateTime::TicksPerDay + DateTime::TicksPerDay, DateTimeKind::Utc};
}

} // namespace

void DailyMissionsPanelController::Awake() {
    _instance = this;
}

void DailyMissionsPanelController::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void DailyMissionsPanelController::Initialize(UIManager* uiManager, int) {
    _uiManager = uiManager;
    // The older layout stands first in the panel list; unless chosen it gets only the framework's
    // plain initialisation and is never shown.
    _dailyMissionsPanel = _panels.empty() ? nullptr : dynamic_cast<DailyMissionsPanel*>(_panels.front());
    if (_dailyMissionsPanel != nullptr) _dailyMissionsPanel->ZorvikPanel::Initialize(uiManager, this);
    _newDailyMissionsPanel = dynamic_cast<NewDailyMissionPanel*>(GetPanel(typeid(NewDailyMissionPanel)));
    _usesOlderPanel = RemoteValues::DailyMissionOlderPanelActive() && _dailyMissionsPanel != nullptr;
    if (!_usesOlderPanel && _newDailyMissionsPanel == nullptr) {
        ZorvikLogger::ErrorLog("DailyMissionsPanelController: no daily-missions panel among the panels");
        return;
    }
    InitializeActivePanel();
    if (_subscribed) return;
    _subscribed = true;
    OnNewDay += ZORVIK_METHOD(this, &DailyMissionsPanelController::MoveNewDay);
    if (uiManager != nullptr) {
        uiManager->OnSetDailyMissionRemainingText +=
            ZORVIK_METHOD(this, &DailyMissionsPanelController::SetRemainingText);
        uiManager->OnEventUnlocked += ZORVIK_METHOD(this, &DailyMissionsPanelController::OnEventUnlocked);
    }
}

void DailyMissionsPanelController::InitializeActivePanel() {
    if (_usesOlderPanel) {
        _activePanel = _dailyMissionsPanel;
        _dailyMissionsPanel->Initialize();
    } else if (_newDailyMissionsPanel != nullptr) {
        _activePanel = _newDailyMissionsPanel;
        _newDailyMissionsPanel->Initialize(_uiManager, this);
    }
}

DailyMissionsScreen* DailyMissionsPanelController::ActiveScreen() const {
    if (_usesOlderPanel) return _dailyMissionsPanel;
    return _newDailyMissionsPanel;
}

void DailyMissionsPanelController::OnEventUnlocked(ThemeType theme) {
    // The Halloween event can switch daily missions on.
    if (theme == ThemeType::halloween_theme) InitializeActivePanel();
}

void DailyMissionsPanelController::ShowPanel(UI::OpenType) {
    ControlDailyMissionsMenuButtonInteractable(false);
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->SendButtonTapped(PrefManager::GetLevel(), "daily_missions_menu_button");
    ZorvikPanelController::ShowPanel(UI::OpenType::self_open);
}

void DailyMissionsPanelController::ControlDailyMissionsMenuButtonInteractable(bool interactable) {
    if (_uiManager != nullptr)
        UIManager::Raise(_uiManager->OnControlDailyMissionMenuViewButtonInteractable, interactable);
}

void DailyMissionsPanelController::CheckExlamationMark() {
    DailyMissionsScreen* screen = ActiveScreen();
    if (_uiManager == nullptr || screen == nullptr) return;
    UIManager::Raise(_uiManager->OnCheckDailyMissionCompletedButNotDoneExist,
                     screen->IsCompletedButNotDoneExist());
}

void DailyMissionsPanelController::DayChanged() {
    if (_usesOlderPanel)
        _dailyMissionsPanel->DayChanged();
    else if (_newDailyMissionsPanel != nullptr)
        _newDailyMissionsPanel->DayChanged();
}

void DailyMissionsPanelController::RewindNextDay() {
    if (_usesOlderPanel)
        _dailyMissionsPanel->RewindNextDay();
    else if (_newDailyMissionsPanel != nullptr)
        _newDailyMissionsPanel->RewindNextDay();
}

void DailyMissionsPanelController::SetRemainingText(std::string id, TimeSystem::RemainingTimeText* text) {
    if (_remainingTimeTexts.count(id) > 0 || text == nullptr) return;
    _remainingTimeTexts[id] = text;
    SetTimer(id, text);
}

void DailyMissionsPanelController::SetTimer(const std::string& id, TimeSystem::RemainingTimeText* text) {
    // The countdown runs to the next midnight of the server time, so it starts once that time is known.
    ZorvikTime* time = ZorvikTime::Instance();
    if (time == nullptr) return;
    engine::Ref<DailyMissionsPanelController> self(this);
    engine::Ref<TimeSystem::RemainingTimeText> target(text);
    auto start = [self, target, id] {
        ZorvikTime* now = ZorvikTime::Instance();
        if (self.Get() == nullptr || target.Get() == nullptr || now == nullptr) return;
        target->SetEndTime(id, NextMidnight(now->NowDateTime), self->OnNewDay);
    };
    if (time->IsResultComplete)
        start();
    else
        time->GetUniversalTime(start);
}

void DailyMissionsPanelController::MoveNewDay() {
    // Armed again once the server time's walk has put the ended countdowns away (they end inside it,
    // and a countdown of a name still listed is not added again: the midnight after would never come).
    engine::Ref<DailyMissionsPanelController> self(this);
    // The next midnight is taken from a fresh server time (the last one read is from before this one).
    engine::DelayedCall::Run(0.0f, [self] {
        ZorvikTime* time = ZorvikTime::Instance();
        if (self.Get() == nullptr || time == nullptr) return;
        time->GetUniversalTime([self] {
            DailyMissionsPanelController* controller = self.Get();
            ZorvikTime* now = ZorvikTime::Instance();
            if (controller == nullptr || now == nullptr) return;
            for (auto& [id, text] : controller->_remainingTimeTexts)
                if (text != nullptr)
                    text->SetEndTime(id, NextMidnight(now->NowDateTime), controller->OnNewDay);
        });
    });
    // An app left open past midnight rolls to the new day from a fresh server time.
    if (_usesOlderPanel) {
        _dailyMissionsPanel->RefreshDayFromServer();
    } else if (_newDailyMissionsPanel != nullptr) {
        _newDailyMissionsPanel->RefreshDayFromServer();
    }
}

} // namespace StudioZorvik::DailyMissions
