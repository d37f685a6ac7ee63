/*
 * Lays out the start menu and the in-run display by switching shared scene objects on and off for
 * each game state. Initialize connects the panel to the UI manager's events, and the Set...UI
 * methods then apply one whole layout each when the status changes. LateUpdate works beside them
 * each frame, scaling the entry columns to fit and holding back the swipe hint while something
 * covers the menu. Most scene references may be null, so an absent feature drops out of a layout
 * without stopping the rest. Initialize has to run first, because it also records the right
 * column's original placement, which the finish layout restores.
 */
#include "game/ui/MainPanel.h"

#include "game/core/SpriteManager.h"
#include "game/runner/level/LevelManager.h"
#include "game/ui/MenuView.h"

#include "game/core/GameManager.h"
#include "game/core/LanguageInitializer.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/ui/FirstClickController.h"
#include "game/ui/InformationPopupPanel.h"
#include "game/ui/LeaderboardViews.h"
#include "game/ui/LevelBarController.h"
#include "game/ui/MoneyView.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/SaveYourHairView.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace StudioZorvik {

namespace {

bool IsBonusLevel() {
    GameManager* gm = GameManager::instance();
    // Without a game manager the level counts as a normal one, and IsDebug likewise answers false.
    return gm != nullptr && gm->IsBonusLevel;
}

bool IsDebug() {
    GameManager* gm = GameManager::instance();
    return gm != nullptr && gm->debugActive;
}

} // namespace

void MainPanel::HideFeatureMenuViews() {
    for (MenuView* view : _featureMenuViews)
        if (view != nullptr) view->HideView();
}

void MainPanel::SetActive(engine::SceneObject* object, bool active) {
    // Accepts null, so callers can pass optional scene objects directly.
    if (object != nullptr) object->SetActive(active);
}

void MainPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    if (_leaderboardMenuView != nullptr) _leaderboardMenuView->Initialize(uiManager);
    if (_dailyMissionMenuView != nullptr) _dailyMissionMenuView->Initialize(uiManager);
    for (MenuView* view : _featureMenuViews)
        if (view != nullptr) view->Initialize(uiManager);
    // The column's placement is recorded before the bonus entry can change its spacing;
    // SetGameFinishUI puts these values back.
    if (_rightPanel != nullptr) {
        if (auto* rect = _rightPanel->GetComponent<engine::RectTransform>())
            _rightPanelOriginalYPos = rect->AnchoredPosition().y;
        if (auto* group = _rightPanel->GetComponent<engine::VerticalLayoutGroup>())
            _rightPanelOriginalSpacing = group->Spacing();
    }
    if (_moneyView != nullptr) uiManager->SetMoneyUI += ZORVIK_METHOD(_moneyView, &MoneyView::SetMoneyUI);
    if (_settingsButton != nullptr)
        _settingsButton->OnClick().AddListener([this] { OnSettingsButtonClicked(); });

    // Looked up once and captured by both handlers below. It may be null, which SetActive
    // tolerates.
    engine::SceneObject* money = _moneyView != nullptr ? _moneyView->GetSceneObject() : nullptr;
    uiManager->OnOpenMoneyView +=
        ZorvikHandler<>([this, money] { SetActive(money, true); }, "OnOpenMoneyView");
    uiManager->OnCloseMoneyView +=
        ZorvikHandler<>([this, money] { SetActive(money, false); }, "OnCloseMoneyView");
    uiManager->OnConfettiShow += ZorvikHandler<>([this] { SetActive(_confetti, true); }, "OnConfettiShow");
    uiManager->OnConfettiHide += ZorvikHandler<>([this] { SetActive(_confetti, false); }, "OnConfettiHide");
    uiManager->OnCloseBanner += ZORVIK_METHOD(this, &MainPanel::CloseBanner);
    uiManager->OnActivateBanner += ZORVIK_METHOD(this, &MainPanel::ActivateBannerWhiteBox);
    uiManager->OnControlGiftBar += ZORVIK_METHOD(this, &MainPanel::ControlGiftBar);
    uiManager->OnInitializeLevelTexts += ZORVIK_METHOD(this, &MainPanel::InitializeLevelTexts);
    uiManager->OnSwipeToPlayControl += ZORVIK_METHOD(this, &MainPanel::SwipeToPlayControl);
    uiManager->OnFirstClickControl += ZORVIK_METHOD(this, &MainPanel::FirstClickControl);
    uiManager->OnFirstClickControllerPointerDown += ZorvikHandler<engine::PointerEventData*>(
        [this](engine::PointerEventData*) {
            // The controller is tested when the event is raised, not when the handler is added, so
            // a panel without one can still subscribe.
            if (_firstClickController != nullptr) _firstClickController->PointerDown();
        },
        "PointerDown");
    uiManager->OnFirstClickControllerInitialize += ZorvikHandler<bool>(
        [this](bool check) {
            if (_firstClickController != nullptr) _firstClickController->Initialize(check);
        },
        "Initialize");
    uiManager->OnFeverButtonControl += ZORVIK_METHOD(this, &MainPanel::FeverButtonControl);
    uiManager->OnGameEnd += ZORVIK_METHOD(this, &MainPanel::SetEndUI);
    uiManager->OnBonusLevelStarted += ZORVIK_METHOD(this, &MainPanel::BonusLevelStarted);
    // Switches the blocker directly, without touching the timed hide that ShowBlockerForAMoment
    // may have running.
    uiManager->OnControlBlockerObject += ZorvikHandler<bool>(
        [this](bool on) {
            if (_blockerButton != nullptr) SetActive(_blockerButton->GetSceneObject(), on);
        },
        "OnControlBlockerObject");
    uiManager->OnStopBlockerCoroutine += ZORVIK_METHOD(this, &MainPanel::OnStopBlockerCoroutine);
    uiManager->OnControlBonusLevelMenuView += ZORVIK_METHOD(this, &MainPanel::ControlBonusLevelMenuView);
    if (_saveYourHairView != nullptr) _saveYourHairView->Initialize();
    // The booster information page closes into the booster entry.
    if (_boosterMenuView != nullptr)
        if (auto* rect = dynamic_cast<const engine::RectTransform*>(_boosterMenuView->GetTransform()))
            InformationPopupPanel::closePoints[InformationPanelType::BoosterInformationPanel] = rect;
}

void MainPanel::SetRightColumn(float y, float spacing) {
    if (_rightPanel == nullptr) return;
    // Only the vertical position is replaced; the column keeps its current x.
    if (auto* rect = _rightPanel->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
    if (auto* group = _rightPanel->GetComponent<engine::VerticalLayoutGroup>()) group->SetSpacing(spacing);
}

namespace {
/// Scales a column of menu entries down, from its top, until its shown entries fit its height.
void FitColumn(engine::SceneObject* column) {
    // A hidden column is skipped and keeps its last scale until it is shown again.
    if (column == nullptr || !column->ActiveInHierarchy()) return;
    auto* rect = column->GetComponent<engine::RectTransform>();
    auto* group = column->GetComponent<engine::VerticalLayoutGroup>();
    if (rect == nullptr || group == nullptr) return;
    float content = 0;
    int shown = 0;
    engine::Transform* t = column->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        engine::Transform* entry = t->GetChild(i);
        auto* entryRect = dynamic_cast<engine::RectTransform*>(entry);
        // Hidden entries take no room in the layout, so they count neither for height nor for
        // spacing.
        if (entryRect == nullptr || !entry->GetSceneObject()->ActiveSelf()) continue;
        content += entryRect->SizeDelta().y;
        ++shown;
    }
    // Spacing lies only between entries, so n shown entries have n - 1 gaps.
    if (shown > 1) content += group->Spacing() * static_cast<float>(shown - 1);
    const float room = rect->SizeDelta().y;
    // Only ever shrinks. Four entries of 150 with a spacing of 50 need 600 + 150 = 750; in a room
    // of 600 the scale becomes 0.8. With three entries the need is 550, so the scale returns to 1.
    // The test for content above zero prevents a division by zero when no entry is shown.
    const float scale = content > room && content > 0 ? room / content : 1.0f;
    // The sizes measured above are unscaled, so the result does not feed back into the next frame.
    // The tolerance avoids writing the same scale every frame.
    if (std::abs(t->LocalScale().x - scale) > 1e-4f) t->SetLocalScale({scale, scale, 1});
}
} // namespace

void MainPanel::LateUpdate() {
    // Measured each frame, so an entry shown or hidden by any other code is taken into account
    // without having to notify the panel.
    FitColumn(_leftPanel);
    FitColumn(_rightPanel);
    HoldSwipeHintUnderScreens();
}

void MainPanel::HoldSwipeHintUnderScreens() {
    if (_swipeToPlayGO == nullptr) return;
    GameManager* gm = GameManager::instance();
    PopupPanelController* popups = _uiManager != nullptr ? _uiManager->_popupPanelController : nullptr;
    // Covered means that the menu is not the current status or that a popup is open over it. The
    // branches below then hide and remember, restore, or forget the hint when the run has begun.
    const bool covered = gm == nullptr || gm->ActiveStatus() != GameStatus::MainPanel ||
                         (popups != nullptr && popups->ActivePopup() != nullptr);
    // The hint (its card and the looping hand) waits under a screen or popup opened over the menu and
    // comes back with the menu: a popup's see-through stage window would show it playing on the stage.
    InfiniteHandAnim* hand = InfiniteHandAnim::instance();
    if (covered && gm != nullptr && gm->ActiveStatus() != GameStatus::InGame) {
        // The flag is set only when this method does the hiding, so a hint that was already off
        // for another reason is not brought back later.
        if (_swipeToPlayGO->ActiveSelf()) {
            _swipeToPlayGO->SetActive(false);
            _swipeHintHeld = true;
        }
        if (hand != nullptr && hand->GetSceneObject()->ActiveSelf()) {
            // The animation is stopped while the hand's object is still active, and the object is
            // switched off afterwards.
            hand->PlayAnimation(false, HandAnims::Infinty);
            hand->GetSceneObject()->SetActive(false);
            _handHeld = true;
        }
    } else if (!covered) {
        if (_swipeHintHeld) {
            _swipeHintHeld = false;
            // Goes through the common switch, so debug mode still keeps the hint from being shown.
            SwipeToPlayControl(true);
        }
        if (_handHeld) {
            // Cleared even if the hand is not played again, so a surface that has already been
            // tapped does not bring it back on a later frame.
            _handHeld = false;
            // Only while the start surface still waits for its tap.
            if (hand != nullptr && _firstClickControlGO != nullptr &&
                _firstClickControlGO->ActiveInHierarchy())
                hand->PlayAnimation(true, HandAnims::Infinty);
        }
    } else if (gm != nullptr && gm->ActiveStatus() == GameStatus::InGame) {
        _swipeHintHeld = _handHeld = false; // the run took the tap: the hint is done
    }
}

void MainPanel::ControlBonusLevelMenuView(bool value) {
    if (_rightPanel == nullptr) return;
    auto* group = _rightPanel->GetComponent<engine::VerticalLayoutGroup>();
    // Tighter while the bonus entry shows, never so tight that entries lie over each other (each
    // entry's box holds all it draws).
    if (group != nullptr) group->SetSpacing(value ? 20.0f : 50.0f);
}

void MainPanel::ShowBlockerForAMoment() {
    if (_blockerButton == nullptr) return;
    engine::SceneObject* blocker = _blockerButton->GetSceneObject();
    blocker->SetActive(true);
    // A running timer is cancelled before a new one starts, so each call gives the full time.
    // Shown at 0 s and again at 0.4 s, the blocker goes at 1.0 s instead of at 0.6 s.
    _blockerHide.Kill();
    _blockerHide = engine::DelayedCall::Run(
        0.6f, [blocker] { blocker->SetActive(false); }, true);
}

void MainPanel::OnStopBlockerCoroutine() {
    // Cancels only the pending hide. A blocker that is showing stays until OnControlBlockerObject
    // or a new timed show turns it off.
    _blockerHide.Kill();
}

void MainPanel::SetMainPanelUI() {
    // The blocker comes up before anything else is switched, so it covers the menu while the
    // layout settles.
    ShowBlockerForAMoment();
    UIManager::Raise(_uiManager->OnConfettiHide);
    SetActive(_startLongerButtonParent, RemoteValues::HasStartLongerHairButton());
    if (_levelText != nullptr) SetActive(_levelText->GetSceneObject(), true);
    // The start level itself counts: with a start level of 5, the button appears from level 5 on.
    // Below it the object is left as it is.
    if (PrefManager::GetLevel() >= RemoteValues::FeverModeStartLevel() && _feverObject != nullptr) {
        // Off and on again: the fever button runs its enable step anew.
        _feverObject->SetActive(false);
        _feverObject->SetActive(true);
    }
    if (_moneyView != nullptr) SetActive(_moneyView->GetSceneObject(), true);
    SetActive(_diamondDebugButtonGO, RemoteValues::IsDebugActive());
    if (_settingsButton != nullptr) SetActive(_settingsButton->GetSceneObject(), true);
    InitializeLevelTexts();
    if (_levelBar != nullptr) SetActive(_levelBar->GetSceneObject(), false);
    if (RemoteValues::BannerToggle()) ActivateBannerWhiteBox();
    // The entries are shown in a first pass and told about the finished layout in a second one, so
    // an opening started by one entry finds the others already visible.
    if (_leaderboardMenuView != nullptr) _leaderboardMenuView->ShowView();
    if (_dailyMissionMenuView != nullptr) _dailyMissionMenuView->ShowView();
    for (MenuView* view : _featureMenuViews)
        if (view != nullptr) view->ShowView();
    // The features' own openings come after every entry of the menu is shown.
    if (_dailyMissionMenuView != nullptr) _dailyMissionMenuView->OnMenuLaidOut();
    for (MenuView* view : _featureMenuViews)
        if (view != nullptr) view->OnMenuLaidOut();
    // Where reward icons fly to: the buttons that spend them.
    if (_feverObject != nullptr)
        UIManager::Raise(_uiManager->OnFeverButtonSetPosition, _feverObject->GetTransform()->Position());
    if (_startLongerButtonParent != nullptr)
        UIManager::Raise(_uiManager->OnStartLongerButtonSetPosition,
                         _startLongerButtonParent->GetTransform()->Position());
    if (_saveYourHairView != nullptr)
        UIManager::Raise(_uiManager->OnSaveYourHairButtonSetPosition,
                         _saveYourHairView->GetTransform()->Position());
    // An exact match, not a minimum: with a value of 5 the offer is raised at 5 passed levels and
    // no longer at 6. It is raised again if the menu is laid out while the count is still 5.
    if (Felmora::LevelManager* levels = Felmora::LevelManager::Instance;
        levels != nullptr && levels->PassedLevelCount == RemoteValues::JustForYouLevel())
        UIManager::Raise(_uiManager->OnShowJustForYouOffer);
    // The controller is reset before its surface is switched on, so the first tap meets a prepared
    // controller.
    if (_firstClickController != nullptr) _firstClickController->Initialize(false);
    UIManager::Raise(_uiManager->OnFirstClickControl, true);
    if (GameManager* gm = GameManager::instance()) gm->AppClosedLocation = AppClosedLocation::tap_to_start;
}

void MainPanel::SetInGameUI() {
    if (_moneyView != nullptr) SetActive(_moneyView->GetSceneObject(), false);
    SetActive(_diamondDebugButtonGO, false);
    if (_settingsButton != nullptr) SetActive(_settingsButton->GetSceneObject(), true);
    // Does nothing in debug mode, where the hint is left as it was.
    SwipeToPlayControl(false);
    if (_levelBar != nullptr) SetActive(_levelBar->GetSceneObject(), true);
    SetActive(_startLongerButtonParent, false);
    // In rush mode a visible fever button is hidden and a hidden one is left alone. Otherwise the
    // event asks for the button, and FeverButtonControl still refuses it on a bonus level or in
    // debug mode.
    if (_feverObject != nullptr && _feverObject->ActiveSelf() && RemoteValues::FeverRushModeActive())
        _feverObject->SetActive(false);
    else if (!RemoteValues::FeverRushModeActive())
        UIManager::Raise(_uiManager->OnFeverButtonControl, true);
    if (_leaderboardMenuView != nullptr) _leaderboardMenuView->HideView();
    if (_dailyMissionMenuView != nullptr) _dailyMissionMenuView->HideView();
    HideFeatureMenuViews();
}

void MainPanel::SetGameFinishUI() {
    if (_moneyView != nullptr) SetActive(_moneyView->GetSceneObject(), true);
    if (_settingsButton != nullptr) SetActive(_settingsButton->GetSceneObject(), false);
    SetActive(_feverObject, false);
    // The bar is closed through its own method, and only while it is really visible; a bar hidden
    // by itself or by a parent is left alone.
    if (_levelBar != nullptr && _levelBar->GetSceneObject()->ActiveInHierarchy()) _levelBar->CloseBar();
    // Undoes the spacing that ControlBonusLevelMenuView may have set, returning to the values
    // recorded in Initialize.
    SetRightColumn(_rightPanelOriginalYPos, _rightPanelOriginalSpacing);
}

void MainPanel::SetShopPanelUI() {
    // The money view, level texts and settings button are not touched here, so they keep the state
    // of the previous layout.
    SetActive(_startLongerButtonParent, false);
    SetActive(_feverObject, false);
    if (_leaderboardMenuView != nullptr) _leaderboardMenuView->HideView();
    if (_dailyMissionMenuView != nullptr) _dailyMissionMenuView->HideView();
    HideFeatureMenuViews();
}

void MainPanel::SetIdleAreaUI() {
    if (_moneyView != nullptr) SetActive(_moneyView->GetSceneObject(), false);
    if (_levelText != nullptr) SetActive(_levelText->GetSceneObject(), false);
    if (_levelNumberText != nullptr) SetActive(_levelNumberText->GetSceneObject(), false);
    if (_levelBar != nullptr) SetActive(_levelBar->GetSceneObject(), false);
    // Switched directly rather than through SwipeToPlayControl, which would ignore the request in
    // debug mode.
    SetActive(_swipeToPlayGO, false);
    SetActive(_feverObject, false);
    SetActive(_diamondDebugButtonGO, false);
    SetActive(_startLongerButtonParent, false);
    if (_settingsButton != nullptr) SetActive(_settingsButton->GetSceneObject(), false);
    if (_leaderboardMenuView != nullptr) _leaderboardMenuView->HideView();
    if (_dailyMissionMenuView != nullptr) _dailyMissionMenuView->HideView();
    HideFeatureMenuViews();
    engine::SceneObject* hint = _swipeToPlayGO;
    // Hides the hint a second time, in case something switches it on again during the half second
    // after the change of area.
    engine::DelayedCall::Run(0.5f, [hint] {
        if (hint != nullptr) hint->SetActive(false);
    });
}

// Subscribed to the game-end event but changes nothing; the finish layout is applied by
// SetGameFinishUI when the status changes.
void MainPanel::SetEndUI(GameResult, float) {}

void MainPanel::BonusLevelStarted() {
    if (_leaderboardMenuView != nullptr) _leaderboardMenuView->HideView();
    if (_dailyMissionMenuView != nullptr) _dailyMissionMenuView->HideView();
    HideFeatureMenuViews();
    SetActive(_feverObject, false);
    SetActive(_startLongerButtonParent, false);
    if (_levelText != nullptr) {
        // Longer than "Lv.12": smaller, and smaller still in a language with a longer name, so it stays
        // on one line in its box, clear of the diamonds beside it.
        _levelText->SetFontSize(30);
        // Best fit picks a size between 18 and 30. InitializeLevelTexts switches it off again, so
        // the fixed sizes apply once a normal level is labelled.
        _levelText->SetResizeTextMaxSize(30);
        _levelText->SetResizeTextMinSize(18);
        _levelText->SetResizeTextForBestFit(true);
        _levelText->SetText(Felmora::FelUtil::ScreenText("UI_BONUS_LEVEL", "BONUS LEVEL"));
    }
    if (_levelNumberText != nullptr) SetActive(_levelNumberText->GetSceneObject(), false);
    // The pointer is copied so that the delayed call uses the bar itself and does not need the
    // panel.
    LevelBarController* bar = _levelBar;
    engine::DelayedCall::Run(1.0f, [bar] {
        if (bar != nullptr) bar->ActivateLevelText(false);
    });
}

void MainPanel::InitializeLevelTexts() {
    if (_levelText == nullptr) return;
    const std::string number = std::to_string(PrefManager::GetLevel());
    LanguageInitializer* language = LanguageInitializer::instance();
    const bool chinese = language != nullptr && language->chinaBuild;
    // With no language object the text is treated as English, so a label is still written.
    const bool english = language == nullptr || language->activeLaneguageType == LanguageType::English;
    // Undoes the best fit left by a bonus level; otherwise the font sizes set below would not be
    // final.
    _levelText->SetResizeTextForBestFit(false);
    // Label and number share one text here: level 12 in English becomes "Lv.12", and the separate
    // number is hidden so that it does not appear twice.
    if (english || chinese) {
        _levelText->SetFontSize(40);
        _levelText->SetText(
            (chinese ? Felmora::FelUtil::LVL_TEXT() : Felmora::FelUtil::ScreenText("UI_LV", "Lv.")) + number);
        if (_levelNumberText != nullptr) SetActive(_levelNumberText->GetSceneObject(), false);
        return;
    }
    // Other languages: the localized label with the number beside it.
    if (_levelNumberText != nullptr) {
        SetActive(_levelNumberText->GetSceneObject(), true);
        _levelNumberText->SetText(number);
    }
    _levelText->SetFontSize(33);
    _levelText->SetText(Felmora::FelUtil::LVL_TEXT());
}

void MainPanel::FirstClickControl(bool active) {
    SetActive(_firstClickControlGO, active);
}

void MainPanel::SwipeToPlayControl(bool active) {
    // In debug mode requests to show and requests to hide are both ignored.
    if (_swipeToPlayGO == nullptr || IsDebug()) return;
    if (_swipeToPlayGO->ActiveSelf() != active) _swipeToPlayGO->SetActive(active);
}

void MainPanel::FeverButtonControl(bool feverButtonActive) {
    if (_feverObject == nullptr || IsDebug()) return;
    if (_feverObject->ActiveSelf() == feverButtonActive) return;
    // Only showing is refused on a bonus level. A request to hide has to pass, or a button left
    // from the menu would stay on.
    if (feverButtonActive && IsBonusLevel()) return;
    _feverObject->SetActive(feverButtonActive);
}

void MainPanel::ActivateBannerWhiteBox() {
    if (_bannerWhiteBox == nullptr) return;
    auto* rect = _bannerWhiteBox->GetComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    // The width is read back and kept; only the height depends on the device.
    const engine::Vector2 size = rect->SizeDelta();
    rect->SetSizeDelta({size.x, BannerBoxHeight(Felmora::SystemControlManager::IsIpad(),
                                                Felmora::SystemControlManager::AboveIphone8())});
}

float MainPanel::BannerBoxHeight(bool tablet, bool tallerThan16By9) {
    // A tablet's banner is the lowest; a phone taller than 16:9 keeps a lower box than a 16:9 one.
    if (tablet) return 126.5f;
    return tallerThan16By9 ? 146.5f : 210.99998f;
}

void MainPanel::CloseBanner() {
    SetActive(_bannerWhiteBox, false);
}

void MainPanel::OnSettingsButtonClicked() {
    _uiManager->ShowPopup("SettingsPopupPanel", UI::OpenType::self_open);
}

} // namespace StudioZorvik
