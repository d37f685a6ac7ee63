/*
 * Turns a stored week of results into a scrolling list and keeps the player's pinned row in step
 * with it. Showing a panel requests the data, and the callback runs Init, which builds the rows,
 * fills the pinned row and schedules the list reload. The list then calls back through
 * GetNumberOfCells and GetCellView, and each filled view triggers a new decision on whether the
 * pinned row shows. _leaderboardType steers the week used, the visible buttons and the analytics,
 * so it has to be set before Init runs. The popup adds its own opening events and a continue step
 * that waits for last week's result.
 */
#include "game/leaderboard/LeaderboardListPanels.h"

#include "game/core/GameManager.h"
#include "game/core/LanguageInitializer.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/framework/LanguageRecord.h"
#include "game/leaderboard/LeaderboardCharacterUpdater.h"
#include "game/leaderboard/LeaderboardPanelController.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/DelayedCall.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace StudioZorvik {

using namespace StudioZorvik::Analytics;

namespace {

void Shown(engine::SceneObject* object, bool on) {
    if (object != nullptr) object->SetActive(on);
}
void Shown(engine::Component* component, bool on) {
    if (component != nullptr) component->GetSceneObject()->SetActive(on);
}

// Without a language initializer the game counts as English.
bool IsEnglish() {
    LanguageInitializer* language = LanguageInitializer::instance();
    return language == nullptr || language->activeLaneguageType == LanguageType::English;
}

// The parameter is unsigned char because toupper is undefined for negative values, which a plain
// char may hold for bytes above 127.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Replaces one slot only, and prefers "{0}" to "{}": "Week {0}" with "7" becomes "Week 7". A
// pattern without a slot comes back unchanged, so callers test HasSlot first.
std::string FormatFirst(const std::string& pattern, const std::string& value) {
    std::string out = pattern;
    if (const std::size_t at = out.find("{0}"); at != std::string::npos)
        out.replace(at, 3, value);
    else if (const std::size_t plain = out.find("{}"); plain != std::string::npos)
        out.replace(plain, 2, value);
    return out;
}

bool HasSlot(const std::string& caption) {
    return caption.find("{0}") != std::string::npos || caption.find("{}") != std::string::npos;
}

/// The language text a label was authored with: its key's value when the label names a key.
std::string LocalizedCaption(const char* key) {
    const Felmora::LanguageRecord* record = Felmora::LanguageRecord::Active();
    return record != nullptr ? record->Get(key) : std::string();
}

} // namespace

// Treats a row's position as its rank minus one, so rows must come in rank order from 1 without
// gaps, and tiers in ascending order of downLimit. With five rows and tiers starting at 1 and 4,
// the result is header, 1, 2, 3, header, 4, 5.
std::vector<LeaderboardListBase::Row>
LeaderboardListBase::WithTierHeaders(const std::vector<LeaderboardData>& rows,
                                     const std::vector<LeaderboardTier>& tiers) {
    std::vector<Row> out;
    out.reserve(rows.size() + tiers.size());
    for (const LeaderboardData& row : rows) {
        Row r;
        static_cast<LeaderboardData&>(r.data) = row;
        out.push_back(std::move(r));
    }
    const int n = static_cast<int>(rows.size());
    // Goes from the last tier to the first, because an insertion shifts just the rows behind it.
    // In the example above the header for 4 goes in at index 3, then the one for 1 at index 0, and
    // neither position needs correcting.
    for (auto it = tiers.rbegin(); it != tiers.rend(); ++it) {
        // n is the row count before any header went in. The test keeps the insert position inside
        // the vector and leaves an empty week without headers.
        if (it->downLimit > n || it->downLimit < 1) continue;
        Row header;
        header.isHeader = true;
        header.data.tier = *it;
        out.insert(out.begin() + (it->downLimit - 1), std::move(header));
    }
    return out;
}

void LeaderboardListBase::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    // Null when the controller is of another type; the methods below check for that and fall back
    // to week 0 and no tiers.
    _leaderboardPanelController = dynamic_cast<LeaderboardPanelController*>(panelController);
    _cells.clear();
    // The scroll view's viewport and content are its children "Viewport" and "Viewport/Content".
    if (_vScroller != nullptr) {
        // Viewport and content are filled in only where the scroll rect has none, so references
        // set in the scene are kept.
        engine::ScrollRect* scroll = _vScroller->GetScrollRect();
        if (scroll == nullptr) scroll = _vScroller->GetSceneObject()->AddComponent<engine::ScrollRect>();
        engine::Transform* viewport = _vScroller->GetTransform()->Find("Viewport");
        engine::Transform* content = viewport != nullptr ? viewport->Find("Content") : nullptr;
        if (viewport != nullptr && scroll->Viewport() == nullptr)
            scroll->SetViewport(viewport->GetSceneObject()->GetComponent<engine::RectTransform>());
        if (content != nullptr && scroll->Content() == nullptr)
            scroll->SetContent(content->GetSceneObject()->GetComponent<engine::RectTransform>());
    }
    // An id of 0 means not subscribed, so a repeated call does not add a second name listener.
    if (_nameChangedId == 0)
        _nameChangedId = LeaderboardLocalData::onNameChanged.Add([this] { OnNameChanged(); });
    if (_infoButton != nullptr) _infoButton->OnClick().AddListener([this] { OnInfoButtonClicked(); });
}

// Covers a panel destroyed without OnDestroy having run. The callback captures this, so it must
// not outlive the panel; after OnDestroy the id is 0 and nothing is removed twice.
LeaderboardListBase::~LeaderboardListBase() {
    if (_nameChangedId != 0) LeaderboardLocalData::onNameChanged.Remove(_nameChangedId);
}

void LeaderboardListBase::OnDestroy() {
    if (_nameChangedId != 0) LeaderboardLocalData::onNameChanged.Remove(_nameChangedId);
    _nameChangedId = 0;
    // Detaches only if the list still points here, so another panel's data source is left in
    // place.
    if (_vScroller != nullptr && _vScroller->DataSource() == this) _vScroller->SetDataSource(nullptr);
}

// The back button goes through ClosePanel, which also reports the closing and returns the game to
// the main panel, while the go-back button just hides.
void LeaderboardPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    LeaderboardListBase::Initialize(uiManager, panelController);
    if (_backButton != nullptr) _backButton->OnClick().AddListener([this] { ClosePanel(); });
    if (_goBackButton != nullptr) _goBackButton->OnClick().AddListener([this] { Hide(); });
}

// Both back buttons only hide the popup here, so the game status stays as it was. The popup is
// opened and closed through UI manager events.
void LeaderboardPopupPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    LeaderboardListBase::Initialize(uiManager, panelController);
    if (_backButton != nullptr) _backButton->OnClick().AddListener([this] { Hide(); });
    if (_goBackButton != nullptr) _goBackButton->OnClick().AddListener([this] { Hide(); });
    if (_continueButton != nullptr)
        _continueButton->OnClick().AddListener([this] { OnContinueButtonClicked(); });
    if (uiManager != nullptr) {
        uiManager->OnLeaderboardPopupShow += ZORVIK_METHOD(this, &LeaderboardPopupPanel::ShowLeaderboard);
        uiManager->OnLeaderboardPopupBackButtonClicked +=
            ZORVIK_METHOD(this, &LeaderboardPopupPanel::HideIfShown);
    }
}

// The source and type are stored before Show, since Init chooses the week and buttons by type and
// ContinueRoutine passes the source on. Undefined keeps the type from the previous opening.
void LeaderboardPopupPanel::ShowLeaderboard(LeaderboardRewardCollectSource source, LeaderboardType type) {
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnCloseMoneyView);
    UIManager::Raise(LeaderboardPanelController::OnLeaderboardFullScreenOpened);
    _openingSource = source;
    if (type != LeaderboardType::Undefined) _leaderboardType = type;
    Show();
}

void LeaderboardPopupPanel::HideIfShown() {
    if (IsShown()) Hide();
}

void LeaderboardPopupPanel::OnHide() {
    UIManager::Raise(LeaderboardCharacterUpdater::OnShowCharacter);
}

// Fills the texts that need no board data, then asks for the data. The list itself waits for the
// callback.
void LeaderboardListBase::OnShown() {
    ZorvikPanel::OnShown();
    // The remote name is English; other languages read the tournament's name from their tables.
    if (_tournamentNameText != nullptr)
        _tournamentNameText->SetText(
            IsEnglish() ? RemoteValues::TournamentName()
                        : Felmora::FelUtil::ScreenText("UI_HAIR_TOURNAMENT", "HAIR TOURNAMENT"));
    // Stays on until Init switches it off at its end.
    Shown(_loading, true);
    // The week, in the language of now, also while no board has come (offline).
    if (_weekCountText != nullptr) {
        const int weekCount =
            _leaderboardPanelController != nullptr ? _leaderboardPanelController->WeekCount : 0;
        _weekCountText->SetText(Felmora::FelUtil::ScreenText("UI_WEEK_N", "WEEK {}", weekCount));
    }
    if (_uiManager == nullptr) return;
    // The answer may come after the panel was destroyed or hidden, so the callback holds a Ref and
    // checks both before it calls Init.
    engine::Ref<LeaderboardListBase> self(this);
    UIManager::Raise(_uiManager->OnGetCurrentLeaderboardData, std::function<void()>([self] {
                         if (self && self->IsShown()) self->Init();
                     }));
}

// Rebuilds the whole display from the stored weeks, so it can run again on each opening.
void LeaderboardListBase::Init() {
    if (!PrefManager::IsTierInfoOpened() && _leaderboardType == LeaderboardType::Fullscreen &&
        _uiManager != nullptr)
        UIManager::Raise(_uiManager->OnLeaderboardTierInfoPopupShow);
    Shown(_playerCell, false);
    // A finished week's result reads the previous week; the other types read the current one.
    const std::optional<LocalLbData>& source = _leaderboardType == LeaderboardType::EndResult
                                                   ? LeaderboardLocalData::previousLbData
                                                   : LeaderboardLocalData::currentLbData;
    const double secondsLeft = LeaderboardPanelController::TimeRemaining;
    _tierInfos = _leaderboardPanelController != nullptr ? _leaderboardPanelController->TierInfos
                                                        : std::vector<LeaderboardTier>{};
    _playerDatas =
        WithTierHeaders(source ? source->playersDatas : std::vector<LeaderboardData>{}, _tierInfos);
    if (_playerCell != nullptr) {
        const std::optional<LocalLbData>& current = LeaderboardLocalData::currentLbData;
        const LeaderboardData* own = current && current->playerData ? &*current->playerData : nullptr;
        _playerCell->SetData(own, true, _leaderboardPanelController);
        // SetData switches the view on, or off for a null row. It is held off here until
        // UpdatePlayerCellVisibility has filled cells to judge by.
        _playerCell->GetSceneObject()->SetActive(false);
        // Has to follow SetData, which shows the edit button on the pinned row.
        if (_leaderboardType != LeaderboardType::Fullscreen) _playerCell->CloseEditButton();
    }
    engine::Ref<LeaderboardListBase> self(this);
    // The longer delay places this after the reload scheduled below at 0.01 s, so the pinned row
    // is moved to the end of its siblings after the reload call.
    engine::DelayedCall::Run(0.02f, [self] {
        if (self && self->_playerCell != nullptr) self->_playerCell->GetTransform()->SetAsLastSibling();
    });
    engine::DelayedCall::Run(0.01f, [self] {
        if (!self || self->_vScroller == nullptr) return;
        self->_vScroller->SetDataSource(self.Get());
        self->_vScroller->ReloadData(0);
    });
    StartRoutine(TextRoutine(secondsLeft));
    // An end result swaps the week, the time and the back button for the ended text and the
    // continue button. The info button belongs to Fullscreen alone, and the go-back button to
    // Popup alone.
    const bool endResult = _leaderboardType == LeaderboardType::EndResult;
    if (_weekCountText != nullptr) Shown(_weekCountText, !endResult);
    if (_remaininTimeText != nullptr) Shown(_remaininTimeText, !endResult);
    Shown(_backButton, !endResult);
    Shown(_infoButton, _leaderboardType == LeaderboardType::Fullscreen);
    Shown(_tournamentEndedText, endResult);
    Shown(_continueButton, endResult);
    Shown(_goBackButton, _leaderboardType == LeaderboardType::Popup);
    Shown(_loading, false);
}

// Waits for the end of the frame, then rewrites the week text and chooses between a fixed day
// count and the running clock. The seconds are the value Init read, not a fresh one.
engine::Routine LeaderboardListBase::TextRoutine(double secondsLeft) {
    engine::WaitForEndOfFrame endOfFrame;
    co_await endOfFrame;
    const int weekCount = _leaderboardPanelController != nullptr ? _leaderboardPanelController->WeekCount : 0;
    if (_weekCountText != nullptr) {
        const std::string caption = LocalizedCaption("WEEK");
        // A translation without a slot could not show the number, so the English text is used
        // instead.
        _weekCountText->SetText(HasSlot(caption) ? Upper(FormatFirst(caption, std::to_string(weekCount)))
                                                 : week + std::to_string(weekCount));
    }
    // Whole days, rounded down, with negative time taken as zero. 90000 s is 1.04 days and gives
    // "1 DAY LEFT" in the fallback text; 80000 s gives 0 and leaves the label to Update.
    const long long days = static_cast<long long>(std::floor(std::max(0.0, secondsLeft) / 86400.0));
    if (days >= 1) {
        _showShortTime = false;
        if (_remaininTimeText != nullptr) {
            const std::string caption = LocalizedCaption("DAYSLEFT");
            _remaininTimeText->SetText(HasSlot(caption)
                                           ? Upper(FormatFirst(caption, std::to_string(days)))
                                           : std::to_string(days) + (days == 1 ? dayLeft : daysLeft));
        }
    } else {
        _showShortTime = true;
    }
}

// Runs the clock for the last day only. It sends the seconds together with the label to the
// display event instead of formatting them here.
void LeaderboardListBase::Update() {
    if (!_showShortTime || !LeaderboardPanelController::TimerIsRunning || _uiManager == nullptr) return;
    UIManager::Raise(_uiManager->OnLeaderboardDisplayTime,
                     static_cast<float>(LeaderboardPanelController::TimeRemaining), _remaininTimeText);
}

// Counts the headers too, so a dataIndex is a position in _playerDatas and not a rank.
int LeaderboardListBase::GetNumberOfCells(engine::ListView*) {
    return static_cast<int>(_playerDatas.size());
}

float LeaderboardListBase::GetCellViewSize(engine::ListView*, int) {
    return _cellViewSize;
}

// The cast relies on the list returning a view made from the prefab passed in, which is a
// LeaderboardFullCell.
engine::CellView* LeaderboardListBase::GetCellView(engine::ListView* list, int dataIndex, int) {
    auto* view = static_cast<LeaderboardFullCell*>(list->GetCellView(_leaderboardFullCellPrefab));
    if (view == nullptr) return nullptr;
    view->GetSceneObject()->SetName("Cell " + std::to_string(dataIndex));
    // Views are reused while scrolling, so each pointer is recorded once. OnNameChanged and the
    // pinned row's check search this list.
    if (std::find(_cells.begin(), _cells.end(), view) == _cells.end()) _cells.push_back(view);
    const Row& row = _playerDatas[static_cast<std::size_t>(dataIndex)];
    if (row.isHeader)
        view->SetSpecialcell(row.data);
    else
        view->SetData(&row.data, false, _leaderboardPanelController);
    // Must come after the fill, because it reads the contents of the views, this one included.
    UpdatePlayerCellVisibility();
    // The name can be edited from the full-screen list only, and SetData has just switched the
    // button on for the player's row.
    if (_leaderboardType != LeaderboardType::Fullscreen && view->ShowsPlayer()) view->CloseEditButton();
    return view;
}

// Hides the pinned row when the player's own row is in an active view, or when the list has
// scrolled past it. For own rank 12, views holding ranks 5 to 10 keep it shown, while views
// holding 13 to 18 hide it. A player who is not among the rows keeps the pinned row.
void LeaderboardListBase::UpdatePlayerCellVisibility() {
    if (_playerCell == nullptr || !_playerCell->playerData) return;
    // Views stay in _cells after they are switched off, so inactive ones must not count.
    auto visible = [](const LeaderboardFullCell* c) {
        return c->GetSceneObject()->ActiveSelf() && c->playerData.has_value();
    };
    bool show = true;
    if (std::any_of(_cells.begin(), _cells.end(),
                    [&](const LeaderboardFullCell* c) { return visible(c) && c->ShowsPlayer(); })) {
        show = false;
    } else {
        const auto own = std::find_if(_playerDatas.begin(), _playerDatas.end(),
                                      [](const Row& r) { return !r.isHeader && r.data.is_my_record; });
        if (own != _playerDatas.end()) {
            const int ownRank = own->data.rank;
            // Headers are left out because their rank is zero and says nothing about the scroll
            // position.
            show = std::none_of(_cells.begin(), _cells.end(), [&](const LeaderboardFullCell* c) {
                return visible(c) && !c->isSpecial && c->playerData->rank >= ownRank;
            });
        }
    }
    _playerCell->GetSceneObject()->SetActive(show);
}

bool LeaderboardListBase::IsPlayerCellShown() const {
    return _playerCell != nullptr && _playerCell->GetSceneObject()->ActiveSelf();
}

// Updates the label in place without a reload. The search stops at the first view with the
// player's row, and the pinned row is updated even while hidden.
void LeaderboardListBase::OnNameChanged() {
    for (LeaderboardFullCell* c : _cells) {
        if (c->ShowsPlayer()) {
            c->SetLocalName();
            break;
        }
    }
    if (_playerCell != nullptr) _playerCell->SetLocalName();
}

// Reports "mini" for Popup and "menu" for Fullscreen; an end result sends no closing event. The
// money view is reopened last, after the panel is hidden.
void LeaderboardListBase::ClosePanel() {
    if (_leaderboardType == LeaderboardType::Popup)
        AnalyticsManager::Instance()->SendLeaderboardClosed(PrefManager::GetLevel(), "mini");
    else if (_leaderboardType == LeaderboardType::Fullscreen)
        AnalyticsManager::Instance()->SendLeaderboardClosed(PrefManager::GetLevel(), "menu");
    if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::MainPanel);
    Hide();
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnOpenMoneyView);
}

void LeaderboardListBase::OnInfoButtonClicked() {
    AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), "leaderboard_info_button");
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnLeaderboardTierInfoPopupShow);
}

void LeaderboardPopupPanel::OnContinueButtonClicked() {
    StartRoutine(ContinueRoutine());
}

// Looks for last week's player result at once and then every half second, up to 3 s: seven checks,
// at 0, 0.5 and so on to 3.0. If none comes, the popup closes without opening the end panel.
engine::Routine LeaderboardPopupPanel::ContinueRoutine() {
    float elapsed = 0;
    engine::CanvasGroup* group = _continueButton != nullptr
                                     ? _continueButton->GetSceneObject()->GetComponent<engine::CanvasGroup>()
                                     : nullptr;
    if (group != nullptr) group->SetAlpha(0.5f);
    // Keeps a second tap from starting another routine during the wait.
    if (_continueButton != nullptr) _continueButton->SetInteractable(false);
    while (true) {
        // Read anew on each pass, since the data may arrive while the routine is suspended.
        const std::optional<LocalLbData>& previous = LeaderboardLocalData::previousLbData;
        if (previous && previous->playerData) {
            // The pointer leads into previousLbData itself, so it is good only until that value is
            // replaced or cleared.
            if (_uiManager != nullptr)
                UIManager::Raise(_uiManager->OnLeaderboardEndPopupPanelShow, &*previous->playerData,
                                 _openingSource);
            break;
        }
        if (elapsed >= 3.0f) break;
        engine::WaitForSecondsRealtime wait(0.5f);
        co_await wait;
        elapsed += 0.5f;
    }
    // The button is restored on both outcomes, because the same panel object can be shown again.
    if (group != nullptr) group->SetAlpha(1.0f);
    if (_continueButton != nullptr) _continueButton->SetInteractable(true);
    Hide();
}

} // namespace StudioZorvik
