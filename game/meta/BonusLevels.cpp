/*
 * Runs the bonus-level list: a row's play button shows a rewarded ad, its callback reaches
 * StartBonusLevel, and OnBonusLevelStart passes the level id on. When the UI manager raises
 * OnBonusLevelComplete, the popup counts the win in PrefManager and notes a pending unlock, while
 * the menu view notes that the list should reopen. The next ShowView of the menu opens the popup,
 * and its OnShown plays the unlock. Unlocked rows and win counts live in PrefManager, so
 * Initialize can rebuild the rows from them; it has to run before the popup is shown.
 */
#include "game/meta/BonusLevels.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/ScrollRectExtensions.h"
#include "game/meta/GuardedHandler.h"
#include "game/runner/level/LevelController.h"
#include "game/runner/level/LevelManager.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

namespace {

// Both overloads accept null, so a prefab may leave out optional parts.
void SetShown(engine::SceneObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}
// Switches the component's whole scene object, not just the component, so everything under it goes
// too.
void SetShown(engine::Component* c, bool on) {
    if (c != nullptr) c->GetSceneObject()->SetActive(on);
}

// Names the level the level manager has loaded now, which is not the level of the tapped row.
// Without a manager or controller the result is "level_0".
std::string LevelIdParameter() {
    Felmora::LevelManager* levels = Felmora::LevelManager::Instance;
    const int id = levels && levels->LevelController ? levels->LevelController->LevelID() : 0;
    return "level_" + std::to_string(id);
}

} // namespace

// The wins a row needs, or -1 when the logic sets no limit. It has to agree with IsComplete: 3
// here matches "wins > 2" there.
int BonusLevelLogic::MaxCompleteCount(int logic) {
    return logic == 1 ? 1 : logic == 2 ? 3 : -1;
}

// Under logic 2, two wins still leave the row open and the third completes it; more wins than
// needed keep it complete.
bool BonusLevelLogic::IsComplete(int logic, int wins) {
    if (logic == 1) return wins > 0;
    if (logic == 2) return wins > 2;
    return false;
}

// ---- row ------------------------------------------------------------------------------------------------

void BonusLevelRow::Initialize(UIManager* uiManager, BonusLevelPopupPanel* popup,
                               const BonusLevelRowData& data) {
    // Meant to run once per row, since each call adds another click listener. The row starts
    // locked, and the popup then opens it from the saved state.
    _uiManager = uiManager;
    _bonusLevelPopupPanel = popup;
    _bonusLevelRowData = data;
    if (_levelSlogan != nullptr) _levelSlogan->SetText(data.LevelSlogan);
    if (_levelImage != nullptr && !data.LevelImage.empty()) _levelImage->SetSprite(data.LevelImage);
    if (_playButton != nullptr) _playButton->OnClick().AddListener([this] { OnPlayButtonClicked(); });
    LockRow();
}

int BonusLevelRow::GetMaxCompleteCount() const {
    return BonusLevelLogic::MaxCompleteCount(RemoteValues::BonusLevelLogic());
}

// Resets every part that the other looks switch, so it can be applied from any state.
void BonusLevelRow::LockRow() {
    SetShown(_playButton, false);
    if (_levelImage != nullptr) _levelImage->SetColor(_levelImageLockedColor);
    if (_borderImage != nullptr) _borderImage->SetColor(_borderLockedColor);
    SetShown(_lockImage, true);
    SetShown(_checkImage, false);
    ControlTopAndBottomFill(false);
    SetShown(_triesPanel, false);
}

// Leaves the check mark and the fill frames as they are. It does show the play button, so on a
// finished row SetComplete has to come after it.
void BonusLevelRow::UnlockRow() {
    SetShown(_playButton, true);
    if (_levelImage != nullptr) _levelImage->SetColor(engine::Color::White());
    if (_borderImage != nullptr) _borderImage->SetColor(_borderUnlockedColor);
    SetShown(_lockImage, false);
    // Tries are shown only under the three-win rule; with a single win there is nothing to count
    // down.
    SetShown(_triesPanel, RemoteValues::BonusLevelLogic() == 2);
}

void BonusLevelRow::ControlTopAndBottomFill(bool on) {
    SetShown(_topFillImage, on);
    SetShown(_bottomFillImage, on);
}

// Runs both frame halves from one fill amount to another, then sets the exact end value and calls
// done. The end step is a separate delayed call, not a tween callback, so it needs its own check
// that it is still wanted.
void BonusLevelRow::Fill(float from, float to, float time, std::function<void()> done) {
    for (engine::Image* image : {_topFillImage, _bottomFillImage})
        if (image != nullptr) image->SetFillAmount(from);
    // Each run takes a new number. If a second Fill starts before the first one ends, the first
    // one's delayed call finds a different number and drops out, so its done never runs.
    const int ticket = ++_unlockTicket;
    if (_topFillImage != nullptr) engine::UiTweens::FillAmount(_topFillImage, to, time);
    if (_bottomFillImage != nullptr) engine::UiTweens::FillAmount(_bottomFillImage, to, time);
    // The row can be destroyed during the delay, so the callback holds a Ref and tests it before
    // touching the row.
    engine::Ref<BonusLevelRow> self(this);
    engine::DelayedCall::Run(time, [self, ticket, to, done] {
        if (!self || self->_unlockTicket != ticket) return;
        for (engine::Image* image : {self->_topFillImage, self->_bottomFillImage})
            if (image != nullptr) image->SetFillAmount(to);
        if (done) done();
    });
}

// Marks the newest open row with a full frame at once, without a tween.
void BonusLevelRow::SetCurrentRow() {
    ControlTopAndBottomFill(true);
    for (engine::Image* image : {_topFillImage, _bottomFillImage})
        if (image != nullptr) image->SetFillAmount(1);
}

// Gives the row its finished look: check mark on, play button, tries and frame off. With animation
// the frame first drains from 1 to 0 and the rest changes only at the end; without it, time is
// ignored.
void BonusLevelRow::SetComplete(bool withAnimation, float time) {
    auto completed = [this] {
        ControlTopAndBottomFill(false);
        SetShown(_playButton, false);
        SetShown(_checkImage, true);
        SetShown(_triesPanel, false);
    };
    if (!withAnimation) {
        completed();
        return;
    }
    ControlTopAndBottomFill(true);
    engine::Ref<BonusLevelRow> self(this);
    Fill(1, 0, time, [self] {
        if (!self) return;
        self->ControlTopAndBottomFill(false);
        SetShown(self->_playButton, false);
        SetShown(self->_checkImage, true);
        SetShown(self->_triesPanel, false);
    });
}

// The frame fills first and UnlockRow runs at the end, so the row can't be played until the
// animation is over.
void BonusLevelRow::UnlockRowAnimation(float time) {
    ControlTopAndBottomFill(true);
    engine::Ref<BonusLevelRow> self(this);
    Fill(0, 1, time, [self] {
        if (self) self->UnlockRow();
    });
}

// Shows the wins still needed, not the wins made: under logic 2 a row with one win reads "2/3".
// The popup calls it only under that logic, as the maximum is -1 when there is no limit.
void BonusLevelRow::UpdateTriesCount(int rowIndex) {
    if (_levelCompleteCount == nullptr) return;
    const int max = GetMaxCompleteCount();
    _levelCompleteCount->SetText(std::to_string(max - PrefManager::GetBonusLevelCompleteCount(rowIndex)) +
                                 "/" + std::to_string(max));
}

// The three look queries read the state of the scene objects instead of a stored flag, so they
// report what the player sees at that moment, even halfway through an animation.
bool BonusLevelRow::IsPlayable() const {
    return _playButton != nullptr && _playButton->GetSceneObject()->ActiveSelf();
}
bool BonusLevelRow::IsCompleteLook() const {
    return _checkImage != nullptr && _checkImage->ActiveSelf();
}
bool BonusLevelRow::IsLockedLook() const {
    return _lockImage != nullptr && _lockImage->ActiveSelf();
}

void BonusLevelRow::OnPlayButtonClicked() {
    AnalyticsManager::Instance()->SendEvent(PrefManager::GetLevel(), "rw_bonus_level_play_tapped",
                                            AnalyticsParameters{{"LevelID", LevelIdParameter()}});
    // The ad may end after the list is gone, so the callback checks the Ref. The level starts only
    // from this callback; without an ad manager the tap sends its event and nothing more.
    engine::Ref<BonusLevelRow> self(this);
    if (AdvertisementManager* ads = AdvertisementManager::Instance())
        ads->ShowRewarded(_playButton ? _playButton->EventName : "rw_bonus_level_play",
                          _playButton ? _playButton->GetTransform() : nullptr,
                          [self] {
                              if (self) self->OnRewardedFinished();
                          },
                          {}, {});
}

// The event goes out before StartBonusLevel, so its LevelID is read before any listener of the
// start event can act.
void BonusLevelRow::OnRewardedFinished() {
    AnalyticsManager::Instance()->SendEvent(PrefManager::GetLevel(), "rw_bonus_level_play_completed",
                                            AnalyticsParameters{{"LevelID", LevelIdParameter()}});
    if (_bonusLevelPopupPanel != nullptr)
        _bonusLevelPopupPanel->StartBonusLevel(_bonusLevelRowData.Level, this);
}

// ---- popup
// -------------------------------------------------------------------------------------------------

void BonusLevelPopupPanel::Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) {
    ZorvikPopupPanel::Initialize(uiManager, popupPanelController);
    // The flag keeps a repeated Initialize from subscribing twice, which would count each win
    // double.
    if (uiManager != nullptr && !_subscribed) {
        _subscribed = true;
        uiManager->OnBonusLevelComplete += ZORVIK_METHOD(this, &BonusLevelPopupPanel::OnBonusLevelComplete);
    }
    if (_exitButton != nullptr) _exitButton->OnClick().AddListener([this] { OnExitButtonClicked(); });
    PrefManager::SetBonusLevelUnlocked(0); // the first row is always open
    _lastUnlockedRowIndex = 0;
    if (_scrollRect != nullptr) {
        // A content already set on the scroll view wins over _content, while a given viewport
        // replaces the present one.
        if (_content != nullptr && _scrollRect->Content() == nullptr) _scrollRect->SetContent(_content);
        if (_viewport != nullptr) _scrollRect->SetViewport(_viewport);
    }
    // With no scroll content the rows go straight under the panel, and PlaceRow then leaves their
    // positions alone.
    engine::Transform* content =
        _scrollRect && _scrollRect->Content() ? _scrollRect->Content() : GetTransform();
    for (std::size_t i = 0; i < _bonusLevels.size() && _bonusLevelRowPrefab != nullptr; ++i) {
        engine::SceneObject* made = engine::Object::Instantiate(_bonusLevelRowPrefab, content);
        made->GetTransform()->SetLocalScale({1, 1, 1});
        made->SetName("Row" + std::to_string(i));
        made->SetActive(true);
        auto* row = made->GetComponent<BonusLevelRow>();
        if (row == nullptr) continue;
        row->Initialize(uiManager, this, _bonusLevels[i]);
        _bonusLevelRows.push_back(row);
        PlaceRow(row, i);
        const int index = static_cast<int>(i);
        // Rows are visited in order, so _lastUnlockedRowIndex ends on the highest row saved as
        // unlocked. SetComplete comes after UnlockRow because it hides the play button that
        // UnlockRow shows.
        if (PrefManager::GetBonusLevelUnlocked(index)) {
            row->UnlockRow();
            _lastUnlockedRowIndex = index;
            if (IsBonusLevelCompleted(index)) row->SetComplete(false, 0);
        }
    }
    // The bounds test also covers an empty list. This waits until after the loop, as SetComplete
    // turns the frame off and the newest row should have it even when finished.
    if (_lastUnlockedRowIndex < static_cast<int>(_bonusLevelRows.size()))
        _bonusLevelRows[static_cast<std::size_t>(_lastUnlockedRowIndex)]->SetCurrentRow();
}

void BonusLevelPopupPanel::OnDestroy() {
    if (_subscribed && _uiManager != nullptr)
        _uiManager->OnBonusLevelComplete -= ZORVIK_METHOD(this, &BonusLevelPopupPanel::OnBonusLevelComplete);
    _subscribed = false;
}

void BonusLevelPopupPanel::PlaceRow(BonusLevelRow* row, std::size_t index) {
    // The rows stand one under another from the top of the list's content, which grows to hold them.
    auto* rect = dynamic_cast<engine::RectTransform*>(row->GetTransform());
    // Positions are measured from the middle of the content, so the top edge is half its height.
    // With five levels and rows 200 high, the content needs 5 * (200 + 20) = 1100; row 0 sits at
    // 550 - 100 = 450 and row 1 at 230.
    auto* content = _scrollRect != nullptr ? _scrollRect->Content() : nullptr;
    if (rect == nullptr || content == nullptr) return;
    const float h = rect->SizeDelta().y;
    // Uses the number of configured levels, not of rows made so far, so the first call already
    // grows the content to its full height and later rows don't shift the earlier ones.
    const float height = static_cast<float>(_bonusLevels.size()) * (h + RowSpacing);
    if (content->SizeDelta().y < height) content->SetSizeDelta({content->SizeDelta().x, height});
    const float top = content->SizeDelta().y / 2;
    rect->SetAnchoredPosition({0, top - h / 2 - static_cast<float>(index) * (h + RowSpacing)});
}

// Judged by the current remote logic each time, so a row with one win is complete under logic 1
// and open again under logic 2.
bool BonusLevelPopupPanel::IsBonusLevelCompleted(int rowIndex) const {
    return BonusLevelLogic::IsComplete(RemoteValues::BonusLevelLogic(),
                                       PrefManager::GetBonusLevelCompleteCount(rowIndex));
}

// Gives -1 for null too, since the list holds no null rows; callers use that as "no row was
// played".
int BonusLevelPopupPanel::IndexOf(const BonusLevelRow* row) const {
    for (std::size_t i = 0; i < _bonusLevelRows.size(); ++i)
        if (_bonusLevelRows[i] == row) return static_cast<int>(i);
    return -1;
}

// Decides what an opening shows: the end of the last row, a plain scroll to the newest row, or the
// unlock of the next one.
void BonusLevelPopupPanel::OnShown() {
    ZorvikPopupPanel::OnShown();
    // An opening by the player counts as well, so the menu's first forced opening no longer comes
    // after it.
    if (!PrefManager::BonusLevelPopupForceLandingDone())
        PrefManager::SetBonusLevelPopupForceLandingDone(true);
    if (_bonusLevelRows.empty()) return;
    if (RemoteValues::BonusLevelLogic() == 2)
        for (std::size_t i = 0; i < _bonusLevelRows.size(); ++i)
            _bonusLevelRows[i]->UpdateTriesCount(static_cast<int>(i));
    const int last = static_cast<int>(_bonusLevelRows.size()) - 1;
    // The last row has no successor, so its completion is played here and not in UnlockNextRow.
    // Clearing _selectedRow keeps the next opening from playing it again.
    if (_selectedRow != nullptr && IndexOf(_selectedRow) == last && IsBonusLevelCompleted(last)) {
        _selectedRow->SetComplete(true, 1.0f);
        _lastUnlockedRowIndex = last;
        _selectedRow = nullptr;
        return;
    }
    if (!_nextRowUnlocked) {
        ScrollToTarget(dynamic_cast<engine::RectTransform*>(
                           _bonusLevelRows[static_cast<std::size_t>(_lastUnlockedRowIndex)]->GetTransform()),
                       1.0f);
        return;
    }
    // The unlock is saved before its animation, so closing the game meanwhile doesn't lose it. It
    // has to be read off _lastUnlockedRowIndex before the routine raises that index.
    PrefManager::SetBonusLevelUnlocked(_lastUnlockedRowIndex + 1);
    engine::StartRoutine(this, UnlockNextRow());
    // Cleared so that one win plays one unlock; the next opening only scrolls.
    _nextRowUnlocked = false;
}

// The played row's frame drains during the first second, then the list scrolls, and 0.75 s later
// the new row starts to fill, before the one-second scroll has ended. The new row becomes playable
// about 2.75 s after the start.
engine::Routine BonusLevelPopupPanel::UnlockNextRow() {
    if (_selectedRow != nullptr) {
        const int played = IndexOf(_selectedRow);
        if (played >= 0 && IsBonusLevelCompleted(played)) {
            _selectedRow->SetComplete(true, 1.0f);
        } else {
            // Reached when the next row opens before this one is finished, as after one of three
            // wins. Only the frame goes, because the row stays playable and gets no check mark.
            _selectedRow->ControlTopAndBottomFill(true);
            engine::Ref<BonusLevelRow> row(_selectedRow);
            engine::UiTweens::FillAmount(_selectedRow->_topFillImage, 0, 1.0f);
            engine::UiTweens::FillAmount(_selectedRow->_bottomFillImage, 0, 1.0f);
            engine::DelayedCall::Run(1.0f, [row] {
                if (row) row->ControlTopAndBottomFill(false);
            });
        }
    }
    // Clamped to the last row, so the index stays valid for the lookup after the wait.
    _lastUnlockedRowIndex = std::min(_lastUnlockedRowIndex + 1, static_cast<int>(_bonusLevelRows.size()) - 1);
    co_await engine::WaitForSeconds(1.0f);
    BonusLevelRow* next = _bonusLevelRows[static_cast<std::size_t>(_lastUnlockedRowIndex)];
    ScrollToTarget(dynamic_cast<engine::RectTransform*>(next->GetTransform()), 1.0f);
    co_await engine::WaitForSeconds(0.75f);
    next->UnlockRowAnimation(1.0f);
}

void BonusLevelPopupPanel::ScrollToTarget(engine::RectTransform* row, float time) {
    if (_scrollRect == nullptr || row == nullptr) return;
    // The flag is false until the first scroll and true from then on, so this branch serves the
    // later scrolls, which start at once.
    if (_firstTimeInSession) {
        ScrollRectExtensions::ScrollToTarget(_scrollRect, row, ScrollSnapPos::Top, time,
                                             engine::Ease::InOutSine);
        return;
    }
    // The first scroll of a run waits two physics steps for the list's layout.
    _firstTimeInSession = true;
    // Both objects may be gone when the delay ends, so they are held as Refs and tested.
    engine::Ref<engine::ScrollRect> view(_scrollRect);
    engine::Ref<engine::RectTransform> target(row);
    engine::DelayedCall::Run(2 * engine::Time::FixedDeltaTime(), [view, target, time] {
        if (view && target)
            ScrollRectExtensions::ScrollToTarget(view.Get(), target.Get(), ScrollSnapPos::Top, time,
                                                 engine::Ease::InOutSine);
    });
}

void BonusLevelPopupPanel::StartBonusLevel(int levelId, BonusLevelRow* row) {
    // Remembered before the event is raised, because OnBonusLevelComplete finds the row to credit
    // through it.
    _selectedRow = row;
    if (OnBonusLevelStart.Count() > 0) OnBonusLevelStart.Invoke(levelId);
    // The list is done with once its level runs: a second opening of it waiting in the queue (the
    // menu's forced opening, made while the level was being built) must not come up over the run.
    if (_popupPanelController != nullptr) {
        _popupPanelController->DropQueued(this);
        // Hides only when this panel is the active one, so another popup on top is not closed by
        // mistake.
        if (_popupPanelController->ActivePopup() == this) _popupPanelController->HidePopup();
    }
}

void BonusLevelPopupPanel::OnExitButtonClicked() {
    if (_popupPanelController != nullptr) _popupPanelController->HidePopup();
}

// Books a win for the row that started the level. Without such a row, as when no level was started
// from the list, nothing is counted.
void BonusLevelPopupPanel::OnBonusLevelComplete() {
    const int i = IndexOf(_selectedRow);
    if (i < 0) return;
    // Raised first, so the completion tests below include this win.
    PrefManager::SetBonusLevelCompleteCount(i, PrefManager::GetBonusLevelCompleteCount(i) + 1);
    // A replayed older row brings no unlock animation, so it takes its finished look at once,
    // ready for the next opening.
    if (i != _lastUnlockedRowIndex && IsBonusLevelCompleted(i)) _selectedRow->SetComplete(false, 0);
    // One win is enough here, even if the row itself needs three. With four rows and row 1 newest,
    // next is 2 and still locked, so the unlock is pending. For row 3, next is min(4, 3) = 3,
    // already unlocked, and nothing is pending.
    const int next = std::min(_lastUnlockedRowIndex + 1, static_cast<int>(_bonusLevelRows.size()) - 1);
    if (i == _lastUnlockedRowIndex && PrefManager::GetBonusLevelCompleteCount(i) > 0 &&
        !PrefManager::GetBonusLevelUnlocked(next))
        _nextRowUnlocked = true;
}

// ---- menu button
// -------------------------------------------------------------------------------------------

void BonusLevelMenuView::Initialize(UIManager* uiManager) {
    // Set before the early return, since ShowView and HideView use it even when the feature is
    // off.
    _uiManager = uiManager;
    if (!RemoteValues::IsBonusLevelActive()) return;
    MenuView::Initialize(uiManager);
    // Level loads are followed only while the first forced opening is still due. The handler is
    // kept in a field so that the same one can be removed later.
    if (!PrefManager::BonusLevelPopupForceLandingDone() && !_subscribedLevels) {
        _bonusLevelStartLevel = -1;
        _subscribedLevels = true;
        _onNextLevelLoaded =
            GuardedHandler(this, &BonusLevelMenuView::NextLevelLoaded, "BonusLevelMenuView.NextLevelLoaded");
        GameManager::OnNextLevelLoaded += _onNextLevelLoaded;
    }
    if (uiManager != nullptr && !_subscribedComplete) {
        _subscribedComplete = true;
        uiManager->OnBonusLevelComplete += ZORVIK_METHOD(this, &BonusLevelMenuView::BonusLevelComplete);
    }
    if (_openLockedFeatureInfoPanelButton != nullptr)
        _openLockedFeatureInfoPanelButton->OnClick().AddListener(
            [this] { OpenLockedFeatureInfoPanelButtonClicked(); });
}

// Removes only what was added, then clears both flags so a second call does nothing.
void BonusLevelMenuView::OnDestroy() {
    if (_subscribedLevels) GameManager::OnNextLevelLoaded -= _onNextLevelLoaded;
    if (_subscribedComplete && _uiManager != nullptr)
        _uiManager->OnBonusLevelComplete -= ZORVIK_METHOD(this, &BonusLevelMenuView::BonusLevelComplete);
    _subscribedLevels = _subscribedComplete = false;
}

// The view is withheld while a bonus level is loaded and until the player's level reaches the
// remote start level.
bool BonusLevelMenuView::Showable() const {
    GameManager* gm = GameManager::instance();
    return _uiManager != nullptr && RemoteValues::IsBonusLevelActive() &&
           PrefManager::GetLevel() >= RemoteValues::BonusLevelStartLevel() && !(gm && gm->IsBonusLevel);
}

// Three outcomes: the open button, the greyed button that leads to the locked-feature popup, or no
// button at all. The UI manager is told which in each case.
void BonusLevelMenuView::ShowView() {
    MenuView::ShowView();
    if (Showable()) {
        GetSceneObject()->SetActive(true);
        SetShown(_openLockedFeatureInfoPanelButton, false);
        SetShown(_colorEffect, true);
        if (_background != nullptr) _background->SetColor(_defaultColor);
        if (_uiManager != nullptr) _uiManager->ControlBonusLevelMenuView(true);
        // Checked on every showing of the open button, so a pending forced opening comes up when
        // the player is back in the menu.
        CheckForceLanding();
        return;
    }
    if (RemoteValues::LockedFeatureInfoPopupActive()) {
        GetSceneObject()->SetActive(true);
        SetShown(_openLockedFeatureInfoPanelButton, true);
        SetShown(_colorEffect, false);
        if (_background != nullptr) _background->SetColor(_lockedColor);
        if (_uiManager != nullptr) _uiManager->ControlBonusLevelMenuView(true);
        return;
    }
    HideView();
}

void BonusLevelMenuView::HideView() {
    GetSceneObject()->SetActive(false);
    if (_uiManager != nullptr) _uiManager->ControlBonusLevelMenuView(false);
}

// Keeps the first level loaded at or above the start level as the point to count from; -1 means
// not yet set, and later loads don't move it.
void BonusLevelMenuView::NextLevelLoaded() {
    if (_bonusLevelStartLevel == -1 && PrefManager::GetLevel() >= RemoteValues::BonusLevelStartLevel())
        _bonusLevelStartLevel = PrefManager::GetLevel();
}

// Two reasons to open the list unasked, the first introduction and a won bonus level, with at most
// one opening per call. If counting began at level 10 and the remote distance is 3, the
// introduction comes at level 13.
void BonusLevelMenuView::CheckForceLanding() {
    if (_uiManager == nullptr) return;
    if (RemoteValues::IsBonusLevelForceLandingActive() && !PrefManager::BonusLevelPopupForceLandingDone() &&
        _bonusLevelStartLevel != -1 &&
        PrefManager::GetLevel() - _bonusLevelStartLevel >= RemoteValues::BonusLevelForceLandingLevel()) {
        _uiManager->ShowPopup("BonusLevelPopupPanel", UI::OpenType::forced_open);
        PrefManager::SetBonusLevelPopupForceLandingDone(true);
        // Any value but -1 stops NextLevelLoaded from setting it again; the subscription has done
        // its work and is dropped as well.
        _bonusLevelStartLevel = 0;
        if (_subscribedLevels) GameManager::OnNextLevelLoaded -= _onNextLevelLoaded;
        _subscribedLevels = false;
        return;
    }
    // Cleared with the opening, so each return to the menu doesn't bring the list up again.
    if (_canForceLand) {
        _uiManager->ShowPopup("BonusLevelPopupPanel", UI::OpenType::forced_open);
        _canForceLand = false;
    }
}

// Opens nothing itself, because the win is reported outside the menu; CheckForceLanding picks the
// flag up on the next showing.
void BonusLevelMenuView::BonusLevelComplete() {
    _canForceLand = true;
}

void BonusLevelMenuView::OnButtonClicked() {
    if (_uiManager != nullptr) _uiManager->ShowPopup("BonusLevelPopupPanel", UI::OpenType::self_open);
}

void BonusLevelMenuView::OpenLockedFeatureInfoPanelButtonClicked() {
    if (_uiManager == nullptr) return;
    AnalyticsParameters p{{"feature_type", "bonus_levels"}};
    _uiManager->ShowPopup("LockedFeatureInfoPopupPanel", UI::OpenType::self_open, &p);
}

} // namespace StudioZorvik
