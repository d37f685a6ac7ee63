#pragma once
// The two leaderboard lists: the full-screen LeaderboardPanel (the menu button opens it) and the
// LeaderboardPopupPanel (over the win screen, or a finished week's result). Both show a week's top
// rows in a recycling list with a tier header before the first row of each tier, and pin the
// player's own row at the bottom while the player's place is not on screen.

#include "game/core/records/LeaderboardTypes.h"
#include "game/leaderboard/LeaderboardFullCell.h"
#include "game/ui/ZorvikPanel.h"

#include "engine/routine/Routine.h"
#include "engine/ui/ListView.h"

#include <vector>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {

class LeaderboardPanelController;
class ZorvikButton;

class LeaderboardListBase : public ZorvikPanel, public engine::IListViewDataSource {
public:
    LeaderboardType _leaderboardType = LeaderboardType::Fullscreen;
    engine::ListView* _vScroller = nullptr;
    LeaderboardFullCell* _leaderboardFullCellPrefab = nullptr;
    LeaderboardFullCell* _playerCell = nullptr;
    engine::Text* _remaininTimeText = nullptr;
    engine::Text* _weekCountText = nullptr;
    engine::Text* _tournamentNameText = nullptr;
    ZorvikButton* _backButton = nullptr;
    ZorvikButton* _infoButton = nullptr;
    engine::SceneObject* _tournamentEndedText = nullptr;
    ZorvikButton* _continueButton = nullptr;
    ZorvikButton* _goBackButton = nullptr;
    engine::SceneObject* _loading = nullptr;
    float _cellViewSize = 116.7802f;

    static inline const char* week = "WEEK ";
    static inline const char* daysLeft = " DAYS LEFT";
    static inline const char* dayLeft = " DAY LEFT";

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void OnShown() override;
    void Update() override;
    void OnDestroy() override;
    ~LeaderboardListBase() override;

    void SetLeaderboardType(LeaderboardType type) { _leaderboardType = type; }
    void Init();
    void ClosePanel();
    void OnInfoButtonClicked();
    void OnNameChanged();

    int GetNumberOfCells(engine::ListView* list) override;
    float GetCellViewSize(engine::ListView* list, int dataIndex) override;
    engine::CellView* GetCellView(engine::ListView* list, int dataIndex, int cellIndex) override;

    /// The rows on display: a week's top rows with the tier headers put in.
    struct Row {
        SpecialLeaderboardData data;
        bool isHeader = false;
    };
    const std::vector<Row>& Rows() const { return _playerDatas; }
    const std::vector<LeaderboardFullCell*>& Cells() const { return _cells; }
    bool IsPlayerCellShown() const;

    /// The rows of `rows` with a header row of each tier put before the row of rank downLimit (tiers
    /// whose first rank lies past the rows get none).
    static std::vector<Row> WithTierHeaders(const std::vector<LeaderboardData>& rows,
                                            const std::vector<LeaderboardTier>& tiers);

protected:
    void UpdatePlayerCellVisibility();
    engine::Routine TextRoutine(double secondsLeft);

    LeaderboardPanelController* _leaderboardPanelController = nullptr;
    std::vector<Row> _playerDatas;
    std::vector<LeaderboardTier> _tierInfos;
    std::vector<LeaderboardFullCell*> _cells;
    bool _showShortTime = false;
    std::size_t _nameChangedId = 0;
};

class LeaderboardPanel : public LeaderboardListBase {
public:
    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
};

class LeaderboardPopupPanel : public LeaderboardListBase {
public:
    LeaderboardRewardCollectSource _openingSource = LeaderboardRewardCollectSource::Menu;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void OnHide() override;
    void ShowLeaderboard(LeaderboardRewardCollectSource source, LeaderboardType type);
    void HideIfShown();
    void OnContinueButtonClicked();

private:
    engine::Routine ContinueRoutine();
};

} // namespace StudioZorvik
