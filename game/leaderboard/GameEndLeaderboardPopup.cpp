/*
 * Fills a fixed set of row views from the week's shared opponents data and plays the player's
 * score gain on them. SetData checks the connection, then either fills the rows at once or
 * requests the opponents and lets a routine wait for the controller's arrival flag. A score gain
 * needs filled rows, so its routine waits on _isCellsFilled, writes the new score to the row and
 * the shared data, counts the label up and ends in OrderCells. OrderCells rearranges _cells
 * itself, so the vector keeps matching the order on screen.
 */
#include "game/leaderboard/GameEndLeaderboardPopup.h"

#include "game/core/PrefManager.h"
#include "game/framework/ZorvikLogger.h"
#include "game/leaderboard/LeaderboardCharacterUpdater.h"
#include "game/leaderboard/LeaderboardPanelController.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ZorvikWebConnection.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace StudioZorvik {

using namespace StudioZorvik::Analytics;

namespace {

void Shown(engine::SceneObject* object, bool on) {
    if (object != nullptr) object->SetActive(on);
}
void Shown(engine::Component* component, bool on) {
    if (component != nullptr) component->GetSceneObject()->SetActive(on);
}

/// Runs `then` with the connection check's answer; without a web client there is no connection.
void CheckConnection(engine::Component* owner, std::function<void(bool)> then) {
    auto* web = WebConnection::ZorvikWebConnection::Instance();
    if (web == nullptr) {
        then(false);
        return;
    }
    // The answer can come after the owner has been destroyed. Callers pass lambdas that hold a raw
    // `this`, so this Ref test is what stops them from running on a dead component.
    engine::Ref<engine::Component> self(owner);
    web->CheckInternetConnection([self, then](bool connected) {
        if (self) then(connected);
    });
}

// Hands out a reference into the shared week data, or to a static empty vector when there is no
// week, so callers can loop without a null test. Fetch it again after every wait, because the week
// data can be replaced in between.
const std::vector<LeaderboardData>& Opponents() {
    static const std::vector<LeaderboardData> none;
    const std::optional<LocalLbData>& week = LeaderboardLocalData::currentLbData;
    return week ? week->opponentsDatas : none;
}

} // namespace

void GameEndLeaderboardPopup::Awake() {
    if (_openLeaderboardPopupButton != nullptr)
        _openLeaderboardPopupButton->OnClick().AddListener([this] { OpenLeaderboardPopup(); });
    if (_retryConnectionButton != nullptr)
        _retryConnectionButton->OnClick().AddListener([this] { RetryConnection(); });
}

// Dropping the flag makes a score added after the next showing wait for a new fill instead of
// using rows left from the last one.
void GameEndLeaderboardPopup::OnDisable() {
    _isCellsFilled = false;
}

void GameEndLeaderboardPopup::OnDestroy() {
    for (LeaderboardFullCell* cell : _cells)
        if (cell != nullptr) engine::Tween::KillTarget(cell);
    engine::Tween::KillTarget(this);
}

// A missing controller counts as "not arrived", so the routines that wait on this keep waiting
// instead of reading through null.
static bool IsOpponentsArrived(const LeaderboardPanelController* controller) {
    return controller != nullptr && controller->IsCurrentOpponentsDataArrived;
}

void GameEndLeaderboardPopup::SetData(bool orderCells) {
    CheckConnection(this, [this, orderCells](bool connected) { SetData(orderCells, connected); });
}

void GameEndLeaderboardPopup::SetData(bool orderCells, bool connected) {
    if (!connected) {
        Shown(_noConnectionObject, true);
        Shown(_openLeaderboardPopupButton, false);
        return;
    }
    Shown(_noConnectionObject, false);
    Shown(_openLeaderboardPopupButton, true);
    if (IsOpponentsArrived(_leaderboardPanelController)) {
        LayOutRows();
        if (!Opponents().empty()) {
            Shown(_loadingObject, false);
            FillCells(orderCells);
        } else {
            Shown(_loadingObject, true);
            StartRoutine(WaitForOpponents());
        }
        return;
    }
    // Lowered before the request so that AddScoreRoutine holds back until WaitForOpponents has
    // filled the rows.
    _isCellsFilled = false;
    Shown(_loadingObject, true);
    if (UIManager* ui = UIManager::Instance()) UIManager::Raise(ui->OnLeaderboardSendCurrentOpponentsRequest);
    StartRoutine(WaitForOpponents());
}

// Row i belongs to cell i and surplus cells are hidden: with 3 rows and 5 cells, cells 0 to 2 are
// on and 3 and 4 off. With no week data every cell goes off.
void GameEndLeaderboardPopup::LayOutRows() {
    const std::vector<LeaderboardData>& rows = Opponents();
    for (std::size_t i = 0; i < _cells.size(); ++i)
        if (_cells[i] != nullptr) _cells[i]->GetSceneObject()->SetActive(i < rows.size());
}

engine::Routine GameEndLeaderboardPopup::WaitForOpponents() {
    while (true) {
        engine::WaitUntil arrived([this] { return IsOpponentsArrived(_leaderboardPanelController); });
        co_await arrived;
        LayOutRows();
        if (!Opponents().empty()) break;
        Shown(_loadingObject, true);
        // The arrival flag can be up while the list is still empty. Giving up a frame here keeps
        // the loop from testing the same state over and over without letting the game run.
        engine::NextFrame next;
        co_await next;
    }
    Shown(_loadingObject, false);
    FillCells(false);
}

void GameEndLeaderboardPopup::FillCells(bool orderCells) {
    const std::vector<LeaderboardData>& rows = Opponents();
    for (std::size_t i = 0; i < rows.size() && i < _cells.size(); ++i) {
        LeaderboardFullCell* cell = _cells[i];
        if (cell == nullptr) continue;
        cell->SetData(&rows[i], rows[i].is_my_record, _leaderboardPanelController);
        if (rows[i].is_my_record) cell->CloseEditButton();
    }
    // Set once the pass over the rows is done, even if there were none, and this is what releases
    // a waiting AddScoreRoutine.
    _isCellsFilled = true;
    if (orderCells) OrderCells();
}

// Hidden cells are passed over, since LayOutRows switches a cell off without clearing what it
// showed before.
LeaderboardFullCell* GameEndLeaderboardPopup::PlayerCell() const {
    for (LeaderboardFullCell* cell : _cells)
        if (cell != nullptr && cell->GetSceneObject()->ActiveSelf() && cell->ShowsPlayer()) return cell;
    return nullptr;
}

void GameEndLeaderboardPopup::AddHairScoreToPlayer(int addScore) {
    CheckConnection(this, [this, addScore](bool connected) {
        if (!connected) return;
        // A call that comes while an earlier one is still waiting replaces it, so only the later
        // score is applied.
        if (addScoreRoutine.IsRunning()) engine::StopRoutine(addScoreRoutine);
        addScoreRoutine = StartRoutine(AddScoreRoutine(addScore));
    });
}

engine::Routine GameEndLeaderboardPopup::AddScoreRoutine(int addScore) {
    engine::WaitUntil filled([this] { return _isCellsFilled; });
    co_await filled;
    LeaderboardFullCell* cell = PlayerCell();
    if (cell != nullptr && cell->hairScoreLabel != nullptr)
        if (UIManager* ui = UIManager::Instance())
            UIManager::Raise(ui->OnMoneyParticleFlyHairFly, cell->hairScoreLabel->GetTransform()->Parent());
    engine::WaitForSeconds wait(1.0f);
    co_await wait;
    // Looked up again because the rows may have been refilled or reordered during the one-second
    // wait.
    cell = PlayerCell();
    if (cell == nullptr) {
        ZorvikLogger::Log("Player not in the data", LogEnvironment::Development);
        co_return;
    }
    UIManager::Raise(LeaderboardPanelController::OnPlayerAddedHairScore, addScore);
    const int from = cell->playerData->score;
    const int to = from + addScore;
    // The new score goes into the cell's record, the matching shared row and the week's own player
    // record, so a later FillCells shows the same number. With 120 and a gain of 30, all of them
    // hold 150 before the label starts to count.
    cell->playerData->score = to;
    if (LeaderboardLocalData::currentLbData) {
        LocalLbData& week = *LeaderboardLocalData::currentLbData;
        for (LeaderboardData& row : week.opponentsDatas)
            if (row.is_my_record) row.score = to;
        if (week.playerData) week.playerData->score = to;
    }
    // The count-up runs on after this routine has ended, so its callbacks hold Refs and test them
    // rather than using the raw pointers.
    engine::Ref<LeaderboardFullCell> view(cell);
    engine::Ref<GameEndLeaderboardPopup> self(this);
    engine::Tween::Counter(from, to, 1.0f,
                           [view](int value) {
                               if (view && view->hairScoreLabel != nullptr)
                                   view->hairScoreLabel->SetText(std::to_string(value));
                           })
        .SetTarget(cell)
        .OnComplete([view, self, to] {
            if (view && view->hairScoreLabel != nullptr) view->hairScoreLabel->SetText(std::to_string(to));
            if (self) self->OrderCells();
        });
}

// Ranks are swapped along with places, so the set of ranks stays the same. With scores 100, 80,
// 120 at ranks 1, 2, 3, the bottom row first passes 80 and takes rank 2, then passes 100 and takes
// rank 1, leaving 120, 100, 80.
void GameEndLeaderboardPopup::OrderCells() {
    if (!mInitialized) {
        mInitialized = true;
        // Resting positions are read from the transforms only on the first call. Later calls rely
        // on DefPosition, as a transform may be caught halfway through a move.
        for (LeaderboardFullCell* cell : _cells)
            if (cell != nullptr) cell->DefPosition = cell->GetTransform()->Position();
    }
    std::vector<LeaderboardFullCell*> views = _cells;
    auto hasRow = [](const LeaderboardFullCell* c) {
        return c != nullptr && c->GetSceneObject()->ActiveSelf() && c->playerData.has_value();
    };
    // One walk from the bottom pair up: a row with a higher score than the row above takes its rank
    // and moves up a place, so it climbs past every lower score above it.
    for (std::size_t i = views.size(); i-- > 1;) {
        LeaderboardFullCell* lower = views[i];
        LeaderboardFullCell* upper = views[i - 1];
        if (!hasRow(lower) || !hasRow(upper)) continue;
        if (lower->playerData->score > upper->playerData->score) {
            std::swap(lower->playerData->rank, upper->playerData->rank);
            std::swap(views[i], views[i - 1]);
        }
    }
    // Slots are read from _cells, which still has the old top-to-bottom order, so this must come
    // before _cells is replaced by the sorted views.
    std::vector<engine::Vector3> slots;
    for (LeaderboardFullCell* cell : _cells)
        slots.push_back(cell != nullptr ? cell->DefPosition : engine::Vector3{});
    // Null, hidden or empty cells count as rank 6000, which puts them behind rows of lower rank,
    // and the stable sort keeps their order among themselves.
    std::stable_sort(views.begin(), views.end(),
                     [&](const LeaderboardFullCell* a, const LeaderboardFullCell* b) {
                         const int ra = hasRow(a) ? a->playerData->rank : 6000;
                         const int rb = hasRow(b) ? b->playerData->rank : 6000;
                         return ra < rb;
                     });
    for (std::size_t k = 0; k < views.size(); ++k) {
        LeaderboardFullCell* cell = views[k];
        if (cell == nullptr) continue;
        // A move still running from an earlier ordering would pull the row towards its old slot.
        engine::Tween::KillTarget(cell->GetTransform());
        engine::TransformTweens::Move(cell->GetTransform(), slots[k], 0.4f);
        cell->DefPosition = slots[k];
    }
    _cells = views;
    for (LeaderboardFullCell* cell : _cells)
        if (cell != nullptr) cell->UpdateRank();
    StartRoutine(RefreshRankRoutine());
}

engine::Routine GameEndLeaderboardPopup::RefreshRankRoutine() {
    if (UIManager* ui = UIManager::Instance()) UIManager::Raise(ui->OnLeaderboardSendCurrentOpponentsRequest);
    engine::WaitUntil arrived([this] { return IsOpponentsArrived(_leaderboardPanelController); });
    co_await arrived;
    if (LeaderboardFullCell* cell = PlayerCell()) cell->UpdateRank();
}

// The connection is checked anew on each tap, as it may have gone since SetData. If it has, the
// button gives way to the no-connection view and the popup is not raised.
void GameEndLeaderboardPopup::OpenLeaderboardPopup() {
    CheckConnection(this, [this](bool connected) {
        if (!connected) {
            Shown(_openLeaderboardPopupButton, false);
            Shown(_noConnectionObject, true);
            return;
        }
        if (UIManager* ui = UIManager::Instance())
            UIManager::Raise(ui->OnLeaderboardPopupShow, LeaderboardRewardCollectSource::Level_end,
                             LeaderboardType::Popup);
        UIManager::Raise(LeaderboardCharacterUpdater::OnHideCharacter);
        AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), "mini_leaderboard");
    });
}

void GameEndLeaderboardPopup::RetryConnection() {
    if (UIManager* ui = UIManager::Instance()) UIManager::Raise(ui->OnLeaderboardSendCurrentOpponentsRequest);
    StartRoutine(RetryRoutine());
}

// The no-connection view stays up until opponents have arrived, and the arrival flag is first
// tested at the end of the frame rather than straight after the request.
engine::Routine GameEndLeaderboardPopup::RetryRoutine() {
    engine::WaitForEndOfFrame endOfFrame;
    co_await endOfFrame;
    engine::WaitUntil arrived([this] { return IsOpponentsArrived(_leaderboardPanelController); });
    co_await arrived;
    Shown(_openLeaderboardPopupButton, true);
    Shown(_noConnectionObject, false);
    FillCells(false);
}

} // namespace StudioZorvik
