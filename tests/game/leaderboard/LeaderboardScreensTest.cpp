// The list's pinned own row while the list scrolls, and the mini leaderboard's ordering walk after a
// run's hair is added to the player's row.

#include "game/leaderboard/GameEndLeaderboardPopup.h"
#include "game/leaderboard/LeaderboardListPanels.h"

#include "engine/core/Core.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

using namespace StudioZorvik;

namespace {

// Scores fall by one per rank, so rank order and score order agree. A myRank outside 1 to n marks
// no row as the player's: Rows(100, 500) is a full list that the player is missing from.
std::vector<LeaderboardData> Rows(int n, int myRank) {
    std::vector<LeaderboardData> rows;
    for (int rank = 1; rank <= n; ++rank)
        rows.push_back(
            {rank == myRank ? "me" : "p" + std::to_string(rank), rank, 10000 - rank, "", rank == myRank});
    return rows;
}

// Builds the screens on a real engine and canvas. The engine is a member, so it exists before the
// constructor body makes any UI, and it outlives every panel a test adds.
class LeaderboardScreensTest : public ::testing::Test {
protected:
    LeaderboardScreensTest() {
        eng.System<engine::InputSystem>()->SetScreenSize(720, 1280);
        canvas = engine::UIFactory::CreateCanvas("Canvas");
        eng.Step(1.0f / 60.0f);
    }
    ~LeaderboardScreensTest() override {
        // The week data is static and would outlive the fixture, so it is cleared here to keep one
        // test's player and rows out of the next.
        LeaderboardLocalData::currentLbData.reset();
        LeaderboardLocalData::previousLbData.reset();
    }
    /// A row view with its rank, name and score labels.
    LeaderboardFullCell* Cell(const std::string& name, engine::Transform* parent, engine::Vector2 at = {}) {
        engine::Image* image = engine::UIFactory::CreateImage(name, parent, at, {640, 100});
        // The labels are children of the image's object, so moving the row moves its texts along
        // with it.
        auto* cell = image->GetSceneObject()->AddComponent<LeaderboardFullCell>();
        cell->background = image;
        cell->idLabel = engine::UIFactory::CreateText("Rank", image->GetTransform(), "");
        cell->nameLabel = engine::UIFactory::CreateText("Name", image->GetTransform(), "");
        cell->hairScoreLabel = engine::UIFactory::CreateText("Score", image->GetTransform(), "");
        return cell;
    }
    /// A full-screen list with its scroll view, row template and pinned row.
    LeaderboardPanel* List() {
        engine::RectTransform* holder =
            engine::UIFactory::CreateRect("Panel", canvas->GetTransform(), {}, {720, 1280});
        auto* panel = holder->GetSceneObject()->AddComponent<LeaderboardPanel>();
        engine::Image* frame = engine::UIFactory::CreateImage("List", holder, {}, {660, 880});
        frame->GetSceneObject()->AddComponent<engine::ScrollRect>();
        engine::RectTransform* viewport = engine::UIFactory::CreateRect("Viewport", frame->GetTransform());
        viewport->StretchToParent();
        viewport->GetSceneObject()->AddComponent<engine::RectMask2D>();
        engine::UIFactory::CreateRect("Content", viewport);
        panel->_vScroller = frame->GetSceneObject()->AddComponent<engine::ListView>();
        panel->_leaderboardFullCellPrefab = Cell("CellTemplate", holder);
        // The template is only there to be copied, so it is switched off and does not show as a
        // row of its own.
        panel->_leaderboardFullCellPrefab->GetSceneObject()->SetActive(false);
        panel->_playerCell = Cell("PlayerCell", holder, {0, -530});
        // With 110 units a row and a list 880 units high, eight row heights fit on screen. The
        // scroll positions in the pinned row test count on this number.
        panel->_cellViewSize = 110;
        // The view, the template, the pinned row and the row size are all in place before the
        // panel is initialized.
        panel->Initialize(nullptr, nullptr);
        return panel;
    }
    // Puts a new week into the static data, has the panel read it again and runs five short
    // frames, so that the checks see a settled list. It can be called repeatedly on one panel.
    void Show(LeaderboardPanel* panel, int rows, int myRank) {
        std::vector<LeaderboardData> top = Rows(rows, myRank);
        LocalLbData week(top, {}, 0, false);
        // The player's place is given apart from the rows, so the panel knows it even when no row
        // is the player's.
        week.playerData = LeaderboardData{"me", myRank, 5, "", true};
        LeaderboardLocalData::currentLbData = week;
        panel->Init();
        for (int i = 0; i < 5; ++i)
            eng.Step(0.02f);
    }

    engine::Engine eng;
    engine::Canvas* canvas = nullptr;
};

TEST_F(LeaderboardScreensTest, ThePinnedRowShowsWhileThePlayersPlaceIsBelowTheRowsOnScreen) {
    LeaderboardPanel* panel = List();
    Show(panel, 100, 50);
    ASSERT_FALSE(panel->Cells().empty());
    EXPECT_TRUE(panel->IsPlayerCellShown()) << "every row on screen ranks better";

    engine::ListView* list = panel->_vScroller;
    // The view now spans 4840 to 5720 units, which is list places 44 to 51 counted from zero. Rank
    // 50 has place 49 when only player rows stand before it.
    list->SetScrollPosition(44 * 110.0f);
    eng.Step(0.02f);
    EXPECT_FALSE(panel->IsPlayerCellShown()) << "the player's own row is on screen";
    // At the end of the list the player's place lies above the rows on screen. The pinned row
    // stands for a place further down, so it stays hidden here too.
    list->SetScrollPosition(list->ScrollSize());
    eng.Step(0.02f);
    EXPECT_FALSE(panel->IsPlayerCellShown()) << "worse ranks on screen";
    list->SetScrollPosition(0);
    eng.Step(0.02f);
    EXPECT_TRUE(panel->IsPlayerCellShown()) << "back at the top";
    EXPECT_LE(panel->Cells().size(), 14u) << "views are recycled, not one per row";

    Show(panel, 100, 3);
    EXPECT_FALSE(panel->IsPlayerCellShown()) << "the player's row is among the first rows";
    // Rank 500 among 100 rows: no row is marked as the player's, and the place is below the last
    // one wherever the list is scrolled.
    Show(panel, 100, 500);
    EXPECT_TRUE(panel->IsPlayerCellShown()) << "the player is not in the top rows";
    // The player's data still says rank 1 here, so the lack of rows alone has to hide the pinned
    // row.
    Show(panel, 0, 1);
    EXPECT_FALSE(panel->IsPlayerCellShown()) << "an empty list shows no rows and no pinned row";
}

TEST_F(LeaderboardScreensTest, TheMiniLeaderboardsRowClimbsPastTheLowerScoresInOneWalk) {
    struct Case {
        int added;
        std::vector<std::string> order;
        std::vector<int> ranks;
    };
    // The player starts third with 1000 points, below A with 1200 and B with 1100. Adding 150
    // gives 1150, which passes B but not A; adding 300 gives 1300, which passes both. The ranks
    // stay 5 to 8 from top to bottom, because they belong to the slots and not to the names.
    const Case cases[] = {{150, {"A", "me", "B", "C"}, {5, 6, 7, 8}},
                          {300, {"me", "A", "B", "C"}, {5, 6, 7, 8}},
                          {100, {"A", "B", "me", "C"}, {5, 6, 7, 8}}, // a tie does not climb
                          {0, {"A", "B", "me", "C"}, {5, 6, 7, 8}}};
    for (const Case& c : cases) {
        engine::RectTransform* holder =
            engine::UIFactory::CreateRect("Mini", canvas->GetTransform(), {}, {620, 420});
        auto* mini = holder->GetSceneObject()->AddComponent<GameEndLeaderboardPopup>();
        const std::vector<LeaderboardData> rows = {{"A", 5, 1200, "", false},
                                                   {"B", 6, 1100, "", false},
                                                   {"me", 7, 1000, "", true},
                                                   {"C", 8, 950, "", false}};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            LeaderboardFullCell* cell = Cell("Row" + std::to_string(i), holder, {0, 150.0f - 80.0f * i});
            cell->SetData(&rows[i], rows[i].is_my_record, nullptr);
            mini->_cells.push_back(cell);
        }
        // The slot positions are noted before the walk, since the rows themselves move during it.
        std::vector<engine::Vector3> slots;
        for (LeaderboardFullCell* cell : mini->_cells)
            slots.push_back(cell->GetTransform()->Position());
        // Index 2 is the player's row, still in its starting place. Its score has to change before
        // OrderCells compares the rows.
        mini->_cells[2]->playerData->score += c.added;
        mini->OrderCells();
        // Thirty frames of 0.02 seconds give the walk 0.6 seconds to finish before names, ranks
        // and positions are read.
        for (int i = 0; i < 30; ++i)
            eng.Step(0.02f);
        std::vector<std::string> order;
        std::vector<int> ranks;
        for (LeaderboardFullCell* cell : mini->_cells) {
            order.push_back(cell->playerData->username);
            ranks.push_back(cell->playerData->rank);
            // The label has to follow the new rank as well; a row whose data alone changed would
            // show its old number.
            EXPECT_EQ(cell->idLabel->GetText(), std::to_string(cell->playerData->rank));
        }
        EXPECT_EQ(order, c.order) << c.added;
        EXPECT_EQ(ranks, c.ranks) << c.added;
        // The popup's own list is reordered too, so entry k must end at the place where entry k
        // stood before the walk.
        for (std::size_t k = 0; k < mini->_cells.size(); ++k) {
            const engine::Vector3 at = mini->_cells[k]->GetTransform()->Position();
            EXPECT_NEAR(at.y, slots[k].y, 0.01f) << "row " << order[k] << " moved into slot " << k;
        }
        // The popups of all cases share one canvas and one engine, so a finished one is switched
        // off before the next is built.
        holder->GetSceneObject()->SetActive(false);
    }
}

} // namespace
