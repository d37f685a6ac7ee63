// The daily-missions screen as the window draws it, opened from the menu of a booted game.

#include "GlTestSupport.h"

#include "game/core/PrefManager.h"
#include "game/core/records/ShopItemData.h"
#include "game/meta/DailyMissionMenuView.h"
#include "game/meta/DailyMissionsPanel.h"
#include "game/meta/DailyMissionsPanelController.h"
#include "game/meta/DailyMissionsPrefManager.h"
#include "game/meta/NewDailyMissionItemRow.h"
#include "game/meta/NewDailyMissionPanel.h"
#include "game/meta/NewDailyMissionRewardView.h"
#include "game/scene/Boot.h"
#include "game/services/ZorvikTime.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/gl/Png.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

using namespace StudioZorvik;
using namespace StudioZorvik::DailyMissions;
using engine::gl::PixelImage;
using engine::gl::testing::Near;

namespace {

/// The centre of a UI rectangle as image pixels (rows from the top).
bool CentreOf(engine::Component* c, int height, int& x, int& y) {
    // A null component and one without a RectTransform both end as a null rect, so the caller gets
    // false and x and y keep their old values.
    auto* rect = c ? dynamic_cast<engine::RectTransform*>(c->GetTransform()) : nullptr;
    std::array<engine::Vector2, 4> corners;
    if (rect == nullptr || !rect->GetScreenCorners(corners)) return false;
    // Corners 0 and 2 are opposite each other, so their average is the centre: (100, 200) and
    // (300, 260) give (200, 230).
    x = static_cast<int>((corners[0].x + corners[2].x) / 2);
    // Screen y grows upwards while picture rows grow downwards. In a window 1280 high, a centre at
    // y 230 is row 1280 - 1 - 230 = 1049.
    y = height - 1 - static_cast<int>((corners[0].y + corners[2].y) / 2);
    return true;
}

/// How many pixels of a UI rectangle differ from a colour (by more than a tolerance).
int PixelsUnlike(const PixelImage& img, engine::Component* c, int height, engine::Color colour) {
    auto* rect = c ? dynamic_cast<engine::RectTransform*>(c->GetTransform()) : nullptr;
    std::array<engine::Vector2, 4> corners;
    // Zero makes a missing rectangle fail the callers' "more than 40" checks instead of passing
    // them.
    if (rect == nullptr || !rect->GetScreenCorners(corners)) return 0;
    int unlike = 0;
    // Stays 2 pixels inside each edge, so that a blended border is not counted, and looks at every
    // second pixel both ways. The result is therefore about a quarter of the true number: 40
    // samples stand for some 160 pixels.
    for (int x = static_cast<int>(corners[0].x) + 2; x < static_cast<int>(corners[2].x) - 2; x += 2)
        for (int y = static_cast<int>(corners[0].y) + 2; y < static_cast<int>(corners[2].y) - 2; y += 2)
            if (!Near(img, x, height - 1 - y, colour, 24)) ++unlike;
    return unlike;
}

/// The carousel's cell that shows a day, or null.
NewDailyMissionRewardView* CellOf(int day) {
    // Cells are told apart by their object's name, which carries the day counted from 0. Inactive
    // cells are passed over, so a day whose cell is not shown gives null.
    for (auto* cell : engine::Object::FindObjectsOfType<NewDailyMissionRewardView>())
        if (cell->GetSceneObject()->ActiveInHierarchy() &&
            cell->GetSceneObject()->Name() == "Cell " + std::to_string(day))
            return cell;
    return nullptr;
}

/// A booted game with daily missions on, its clock at noon of a day of October 2022 and no time server
/// (the screens fill from the device's clock at once), and a 720 x 1280 window to draw it in.
struct DailyMissionsGame {
    // The order matters: the clock and the user's settings file are in place before the game is
    // built. The game is not started here, so that each test can assert that Start succeeds.
    explicit DailyMissionsGame(int day, const std::map<std::string, std::string>& remote = {}) {
        engine::Log::SetStderr(false);
        // A hook shared by the whole process. It takes the day by value, because it is called long
        // after the constructor has returned. The time it gives is the same on each call, so no
        // day can roll over during a test.
        ZorvikTime::DeviceUtcNow = [day] {
            DateTime t = DateTime::FromDate(2022, 10, day, DateTimeKind::Utc).value();
            // Noon as ticks: 12 hours of 3600 seconds each. The LL suffix keeps the product in 64
            // bits, which a tick count needs.
            t.ticks += 12LL * 3600 * DateTime::TicksPerSecond;
            return t;
        };
        const std::filesystem::path user = std::filesystem::path(data.Path()) / "user";
        // Comes before the write, since an output stream creates the file but not its folder.
        std::filesystem::create_directories(user);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the game is built.
        std::ofstream(user / engine::SdkSettings::kUserFileName) << R"({"hosts": {"time_service": ""}})";
        BootOptions options;
        options.dataDir = user.string();
        // A fixed seed, so that random choices repeat from run to run.
        options.seed = 5;
        options.remoteValues["daily_mission_active_v2"] = "true";
        options.remoteValues["daily_mission_start_level"] = "1";
        // Applied last, so a test's own values win over the two defaults above.
        for (const auto& [key, value] : remote)
            options.remoteValues[key] = value;
        boot = std::make_unique<GameBoot>(options);
        window.width = 720;
        window.height = 1280;
        window.vsync = false;
        window.audio = false;
    }
    // Takes the clock hook away again, or the next test in the process would run on this one's
    // date. This body runs before the members go, so the game is destroyed with the hook already
    // cleared.
    ~DailyMissionsGame() { ZorvikTime::DeviceUtcNow = {}; }
    // A copy's destructor would clear the shared clock while the other object still relies on it.
    DailyMissionsGame(const DailyMissionsGame&) = delete;
    DailyMissionsGame& operator=(const DailyMissionsGame&) = delete;

    /// Steps to the menu; its daily-missions entry once shown, or null.
    DailyMissionMenuView* MenuEntry() {
        // An upper limit of 2000 frames, about 33 s of game time, so that an entry that never
        // appears ends in null and not in an endless loop. The entry is looked for only once the
        // main panel is up, and it must be active in the hierarchy, not merely exist.
        for (int frame = 0; frame < 2000; ++frame) {
            boot->Engine().Step(1.0f / 60);
            if (!boot->AtMainPanel()) continue;
            auto* view = engine::Object::FindObjectOfType<DailyMissionMenuView>();
            if (view != nullptr && view->GetSceneObject()->ActiveInHierarchy()) return view;
        }
        return nullptr;
    }

    // Declared before the game so that it is destroyed after it: the folder is there for as long
    // as the game may use it.
    testsupport::TempFolder data;
    std::unique_ptr<GameBoot> boot;
    engine::gl::WindowOptions window;
};

} // namespace

// Goes the player's way, from the menu entry to the filled screen, then checks it twice: by the
// state of its widgets and by the pixels of a saved picture.
TEST(DailyMissionsScreenTest, TheMenuEntryOpensTheScreenWithItsRowsAndClaimButton) {
    HR_REQUIRE_DISPLAY();
    // Day 4 of the built-in cycle (it pays the accessory Bag1; day 2 the character Player6).
    DailyMissionsGame game(27);
    ASSERT_TRUE(game.boot->Start());
    GameBoot& boot = *game.boot;
    const testsupport::TempFolder& data = game.data;
    const engine::gl::WindowOptions& window = game.window;

    // To the menu, then a tap on the entry; the screen fills once the server time has been read.
    DailyMissionMenuView* entry = game.MenuEntry();
    ASSERT_NE(entry, nullptr) << "the menu entry was never shown";
    entry->_button->Press();
    auto* controller = DailyMissionsPanelController::Instance();
    ASSERT_NE(controller, nullptr);
    NewDailyMissionPanel* panel = controller->LivePanel();
    ASSERT_NE(panel, nullptr);
    // The limit is in real time, not frames. The loop runs frames as fast as it can, so a count of
    // them could be used up before something that takes real time has finished.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int stepped = 0;
    while (!panel->IsFilled() && std::chrono::steady_clock::now() < deadline) {
        boot.Engine().Step(1.0f / 60);
        ++stepped;
    }
    ASSERT_TRUE(panel->GetSceneObject()->ActiveInHierarchy());
    ASSERT_TRUE(panel->IsFilled()) << "after " << stepped << " frames";
    const std::string file = data.Path() + "/daily.png";
    // The carousel slides from the first day to today (0.25 s a day) before the shot.
    ASSERT_TRUE(engine::gl::RenderToPng(boot.Engine(), 150, file, {}, window));
    // Keeps a copy only when the variable is set, since the picture otherwise lives in the test's
    // own temporary folder. A copy from an earlier run is replaced.
    if (const char* keep = std::getenv("HR_KEEP_SHOTS"))
        std::filesystem::copy_file(file, std::string(keep) + "/daily_missions.png",
                                   std::filesystem::copy_options::overwrite_existing);

    // Reads the saved file back, so the checks below cover the PNG as well as the drawing.
    PixelImage img;
    ASSERT_TRUE(engine::gl::Png::Read(file, img));

    int x = 0, y = 0;
    const engine::Color card{20 / 255.0f, 26 / 255.0f, 61 / 255.0f, 1};
    ASSERT_TRUE(CentreOf(panel->_claimButton, window.height, x, y));
    // Sampled 160 pixels left of the centre and 24 below it, as rows count downwards. If the
    // button were not drawn, the card's colour would be found there.
    EXPECT_FALSE(Near(img, x - 160, y + 24, card, 20)) << "the claim button is drawn over the card";
    EXPECT_EQ(panel->_claimButtonText->GetText(), "Completed 0/5");
    // A row passes only with a mission behind it and words on it, so rows left blank by a partial
    // fill are caught.
    for (NewDailyMissionItemRow* row : panel->_dailyMissionItemViews) {
        EXPECT_NE(row->missionId, 0);
        EXPECT_FALSE(row->ShownText().empty());
    }
    // The first row's background shows between its bar and its buttons.
    NewDailyMissionItemRow* first = panel->_dailyMissionItemViews.front();
    ASSERT_TRUE(CentreOf(first, window.height, x, y));
    // The expected colour is read from the row itself, so restyling the row does not break the
    // test.
    EXPECT_TRUE(Near(img, x + 104, y + 48, first->MainBGImage->GetColor(), 30));
}

// Opens the screen on the seventh day, then goes back through the carousel and checks three
// earlier days, each with a different kind of reward.
TEST(DailyMissionsScreenTest, TheDayRewardCellsShowTheItemDressedOrTurning) {
    HR_REQUIRE_DISPLAY();
    // The 30th is day 7 of the cycle, just as the 27th is day 4, so there are six earlier days to
    // scroll back to.
    DailyMissionsGame game(30);
    ASSERT_TRUE(game.boot->Start());
    GameBoot& boot = *game.boot;
    const testsupport::TempFolder& data = game.data;
    const engine::gl::WindowOptions& window = game.window;
    for (int frame = 0; frame < 2000 && !boot.AtMainPanel(); ++frame)
        boot.Engine().Step(1.0f / 60);
    ASSERT_TRUE(boot.AtMainPanel());
    auto* controller = DailyMissionsPanelController::Instance();
    ASSERT_NE(controller, nullptr);
    NewDailyMissionPanel* panel = controller->LivePanel();
    // Opens the screen through the manager, without the menu entry, because only the cells matter
    // here.
    UIManager::Instance()->ShowDailyMissionsPanel();
    for (int frame = 0; frame < 600 && !panel->IsFilled(); ++frame)
        boot.Engine().Step(1.0f / 60);
    ASSERT_TRUE(panel->IsFilled());

    const engine::Color cellBack{0x2B / 255.0f, 0x2B / 255.0f, 0x55 / 255.0f, 1};
    // The day counts from 0, as in the cells' names, so day 6 of the cycle is written as 5.
    struct Shot {
        int day;
        const char* item;
        const char* file;
    };
    // Shared by all three shots, so it limits the presses of the whole test. At one day a press,
    // going from 6 to 5, 3 and 1 takes 1 + 2 + 2 = 5 of the 10 allowed.
    int lefts = 0;
    // Day 7 of the cycle: day 6 pays a hair colour, day 4 an accessory, day 2 a character.
    for (const Shot& shot :
         {Shot{5, "TrendyHair1", "daily_missions_hair.png"}, Shot{3, "Bag1", "daily_missions_accessory.png"},
          Shot{1, "Player6", "daily_missions_character.png"}}) {
        // The loop only ever goes left, which is why the shots are listed from the latest day to
        // the earliest. The 30 frames after each press give the slide half a second to settle
        // before the index is read again.
        while (panel->ScrollCurrentDayIndex() > shot.day && lefts < 10) {
            panel->_rewardLeftButton->Press();
            ++lefts;
            for (int f = 0; f < 30; ++f)
                boot.Engine().Step(1.0f / 60);
        }
        const std::string file = data.Path() + "/" + shot.file;
        ASSERT_TRUE(engine::gl::RenderToPng(boot.Engine(), 150, file, {}, window));
        if (const char* keep = std::getenv("HR_KEEP_SHOTS"))
            std::filesystem::copy_file(file, std::string(keep) + "/" + shot.file,
                                       std::filesystem::copy_options::overwrite_existing);
        // Looked up anew for each shot, after the scrolling, because only a cell that is shown now
        // can be found.
        NewDailyMissionRewardView* cell = CellOf(shot.day);
        ASSERT_NE(cell, nullptr) << shot.item;
        ASSERT_NE(cell->RewardItem(), nullptr) << shot.item;
        EXPECT_EQ(cell->RewardItem()->ItemId, shot.item);
        ASSERT_NE(cell->_preview, nullptr);
        EXPECT_TRUE(cell->_preview->GetSceneObject()->ActiveInHierarchy()) << shot.item;
        // Ties the picture to this cell's own target, so that an item drawn for another cell does
        // not pass.
        EXPECT_EQ(cell->_preview->Texture(), cell->TargetName());
        PixelImage img;
        ASSERT_TRUE(engine::gl::Png::Read(file, img));
        // The stage's picture holds more than the cell's plain background: the item is drawn.
        EXPECT_GT(PixelsUnlike(img, cell->_preview, window.height, cellBack), 40) << shot.item;
    }
}

// Checks that the remote switch brings up the older screen in place of the newer one, with its
// reward taken from the remote list.
TEST(DailyMissionsScreenTest, TheOlderScreenOpensFromTheMenuEntryWhenSwitchedOn) {
    HR_REQUIRE_DISPLAY();
    DailyMissionsGame game(
        27, {{"daily_mission_older_panel_active", "true"}, {"daily_mission_reward_list", "Player6,1500d"}});
    ASSERT_TRUE(game.boot->Start());
    GameBoot& boot = *game.boot;
    const testsupport::TempFolder& data = game.data;
    const engine::gl::WindowOptions& window = game.window;
    DailyMissionMenuView* entry = game.MenuEntry();
    ASSERT_NE(entry, nullptr) << "the menu entry was never shown";
    auto* controller = DailyMissionsPanelController::Instance();
    ASSERT_NE(controller, nullptr);
    // Asserted before the older panel is fetched and used, so that a switch without effect stops
    // the test here.
    ASSERT_TRUE(controller->UsesOlderPanel());
    DailyMissionsPanel* older = controller->OlderPanel();
    // Here the panel fills before the entry is pressed: filling does not wait for the screen to be
    // opened.
    for (int frame = 0; frame < 600 && !older->IsFilled(); ++frame)
        boot.Engine().Step(1.0f / 60);
    ASSERT_TRUE(older->IsFilled());
    entry->_button->Press();
    const std::string file = data.Path() + "/older.png";
    ASSERT_TRUE(engine::gl::RenderToPng(boot.Engine(), 60, file, {}, window));
    if (const char* keep = std::getenv("HR_KEEP_SHOTS"))
        std::filesystem::copy_file(file, std::string(keep) + "/daily_missions_older.png",
                                   std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(older->GetSceneObject()->ActiveInHierarchy());
    // The entry must open one screen only; with both active, one would lie over the other.
    EXPECT_FALSE(controller->LivePanel()->GetSceneObject()->ActiveInHierarchy());
    EXPECT_EQ(older->ClaimButtonText->GetText(), "Completed 0/5");
    for (DailyMissionItemView* row : older->ItemViews)
        EXPECT_FALSE(row->ShownText().empty());
    // GetDayReward takes both flags by reference, so they need variables even though only the
    // returned item is compared. That item is the first of the list "Player6,1500d" given above.
    bool gift = false, diamond = false;
    EXPECT_EQ(DailyMissionsPrefManager::GetDayReward(gift, diamond), "Player6");
    PixelImage img;
    ASSERT_TRUE(engine::gl::Png::Read(file, img));
    // The reward's picture holds the dressed character, not only the reward area's plain colour.
    const engine::Color area{0x2B / 255.0f, 0x2B / 255.0f, 0x55 / 255.0f, 1};
    EXPECT_GT(PixelsUnlike(img, older->_rewardPreview, window.height, area), 40);
}
