// The screens that show a dressed 3D character inside the UI, drawn in the window: the prize showroom
// for each kind of item, and the win screen's mini leaderboard with the player's own character (the
// leaderboard against the development leaderboard server, in-process), with the leaderboard's popups.
// The picture of the preview must hold the character or item (colours other than its background),
// and each popup's main button must be drawn where it is. HR_SCREENS_PNG_DIR keeps the pictures.

#include "GlTestSupport.h"

#include "game/core/GameManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/GameResult.h"
#include "game/core/records/LeaderboardLocalData.h"
#include "game/core/records/ShopItemData.h"
#include "game/leaderboard/GameEndLeaderboardPopup.h"
#include "game/leaderboard/LeaderboardCharacterUpdater.h"
#include "game/leaderboard/LeaderboardPanelController.h"
#include "game/leaderboard/LeaderboardPopups.h"
#include "game/scene/Boot.h"
#include "game/ui/CharacterShowroomPopupPanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "support/TempFolder.h"

#include "LeaderboardServer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/gl/Png.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

using namespace StudioZorvik;
using engine::gl::PixelImage;
using engine::gl::Rgba8;

namespace {

// Gives the first match, or null when there is none. Callers that need the object to be showing
// check ActiveInHierarchy themselves.
template <class T> T* Find() {
    std::vector<T*> all = engine::Object::FindObjectsOfType<T>(true);
    return all.empty() ? nullptr : all.front();
}

// The edges are inclusive pixel positions. A default box, or one whose edges have crossed, is not
// Ok.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0; // picture rows from the top
    // More than 8 pixels are needed each way, so that the shares measured in the box mean
    // something: from left 10, a right edge of 18 fails and 19 passes.
    bool Ok() const { return right > left + 8 && bottom > top + 8; }
};

// Screen corners count y from the bottom and pictures from the top, so y is turned over: in a
// 640-row picture a top corner at y = 600 becomes row 639 - 600 + 2 = 41. The inset keeps blended
// edge pixels out. Clamping to the picture makes a rectangle that lies wholly outside come out
// with crossed edges, which Ok() rejects.
Box OnPicture(const engine::Component* c, const PixelImage& img, int inset = 2) {
    auto* rect = dynamic_cast<engine::RectTransform*>(c->GetTransform());
    std::array<engine::Vector2, 4> corners;
    // A component without a RectTransform, or one without screen corners, yields the empty box, so
    // callers need only test Ok().
    if (rect == nullptr || !rect->GetScreenCorners(corners)) return {};
    Box b;
    b.left = std::max(0, static_cast<int>(corners[0].x) + inset);
    b.right = std::min(img.Width() - 1, static_cast<int>(corners[2].x) - inset);
    b.top = std::max(0, img.Height() - 1 - static_cast<int>(corners[2].y) + inset);
    b.bottom = std::min(img.Height() - 1, img.Height() - 1 - static_cast<int>(corners[0].y) - inset);
    return b;
}

// The largest difference in one colour channel, with alpha left out: (10, 20, 30) against (15, 60,
// 30) gives 40.
int Distance(Rgba8 a, Rgba8 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

/// The share of the box's pixels that differ from `background` by more than 40 in a channel.
double ShareOtherThan(const PixelImage& img, const Box& b, Rgba8 background) {
    // The total grows in the loop's own step, so it counts matching and other pixels alike. An
    // empty box gives 0 instead of dividing by zero.
    int other = 0, total = 0;
    for (int y = b.top; y <= b.bottom; ++y)
        for (int x = b.left; x <= b.right; ++x, ++total)
            if (Distance(img.At(x, y), background) > 40) ++other;
    return total > 0 ? static_cast<double>(other) / total : 0;
}

/// The share of the box's pixels near the button's own colour; some, not all (a label is on it).
double ShareNear(const PixelImage& img, const Box& b, Rgba8 colour) {
    // A distance of exactly 40 counts as near here and as not different in ShareOtherThan, so for
    // the same colour the two shares of a box add up to 1.
    int near = 0, total = 0;
    for (int y = b.top; y <= b.bottom; ++y)
        for (int x = b.left; x <= b.right; ++x, ++total)
            if (Distance(img.At(x, y), colour) <= 40) ++near;
    return total > 0 ? static_cast<double>(near) / total : 0;
}

// With the variable set, pictures go to that folder and stay there; otherwise they go to the
// temporary folder of the test.
std::string PictureFile(const testsupport::TempFolder& data, const std::string& name) {
    const char* keep = std::getenv("HR_SCREENS_PNG_DIR");
    return (keep ? std::string(keep) : data.Path()) + "/" + name + ".png";
}

/// Boots the game in a fresh data folder, opens the screen on the frame after the menu is up, draws
/// `frames` frames, writes the last to `file` and hands it to `inspect` while the game still runs.
void Play(const std::string& dataDir, const std::map<std::string, std::string>& remote, int frames,
          const std::function<void()>& open, const std::string& file,
          const std::function<void(const PixelImage&)>& inspect) {
    BootOptions options;
    options.dataDir = dataDir;
    options.seed = 5;
    options.remoteValues = remote;
    // The game is local to this function, so objects found by `inspect` are gone once Play
    // returns. Nothing may hold on to them between two calls.
    GameBoot boot(options);
    ASSERT_TRUE(boot.Start()) << file;
    engine::gl::WindowOptions window;
    window.width = 360;
    window.height = 640;
    window.vsync = false;
    window.audio = false;
    // Stays -1 until the screen has been opened, which both keeps `open` from running twice and
    // tells afterwards whether it ran.
    int openedAt = -1;
    auto script = [&](int frame, engine::InputSystem&) {
        // The menu must be up and frame 50 past. `frames` therefore has to be well above 50: with
        // 110, fewer than 60 frames are left for the screen to open and settle.
        if (openedAt < 0 && boot.AtMainPanel() && frame > 50) {
            openedAt = frame;
            open();
        }
    };
    ASSERT_TRUE(engine::gl::RenderToPng(boot.Engine(), frames, file, script, window)) << file;
    // The picture is written even if the menu never appeared, so this has to be checked before the
    // picture is judged.
    ASSERT_GE(openedAt, 0) << file << ": the menu never came";
    PixelImage img;
    ASSERT_TRUE(engine::gl::Png::Read(file, img)) << file;
    inspect(img);
}

TEST(PreviewScreensWindowTest, TheShowroomShowsEachKindOfItemIn3D) {
    HR_REQUIRE_DISPLAY();
    engine::Log::SetStderr(false);
    // The popup's stage background, behind the preview picture.
    const Rgba8 stageBack{0x2C, 0x3C, 0x78, 0xFF};
    // Each item gets a fresh folder and a new game, so nothing saved for one can affect the next.
    for (const char* itemId :
         {"TrendyHair0", "Rainbow_GreenToBlue", "Player5", "BraidHair", "TrendyAccessory4"}) {
        testsupport::TempFolder data;
        Play(
            data.Path() + "/user", {}, 110,
            [&] {
                // The item is handed over first and the popup opened second; the check on Item()
                // below confirms that the popup holds this one.
                UIManager::Instance()->OnCharacterShowroomPopupPanelSetItem.Invoke(itemId, false);
                UIManager::Instance()->ShowPopup("CharacterShowroomPopupPanel", UI::OpenType::self_open,
                                                 nullptr);
            },
            PictureFile(data, std::string("showroom_") + itemId),
            [&](const PixelImage& img) {
                auto* popup = Find<CharacterShowroomPopupPanel>();
                ASSERT_NE(popup, nullptr);
                ASSERT_NE(popup->Item(), nullptr) << itemId;
                EXPECT_EQ(popup->Item()->ItemId, itemId);
                // The preview is reached by way of the name label: up to their common parent, then
                // down to the child called "Preview".
                engine::Transform* preview = popup->_previewName->GetTransform()->Parent()->Find("Preview");
                ASSERT_NE(preview, nullptr);
                const Box box = OnPicture(preview, img);
                ASSERT_TRUE(box.Ok()) << itemId;
                // Whatever is not the stage colour counts as the item. The lower bound catches an
                // empty preview, the upper one a preview that paints over the whole stage.
                const double share = ShareOtherThan(img, box, stageBack);
                // A pair of earrings seen edge-on covers under 2 percent of the picture; an empty one none.
                EXPECT_GT(share, 0.01) << itemId << ": nothing is drawn in the preview";
                EXPECT_LT(share, 0.6) << itemId << ": the preview hides the popup's stage";
            });
    }
}

/// The development leaderboard server with a week of opponents, and a data folder pointed at it.
class LeaderboardOnline {
public:
    // A constructor cannot use ASSERT, so a server that fails to start is recorded with EXPECT.
    // The game's side of the shared secret is set through the environment, and therefore has to be
    // in place before a game is booted.
    LeaderboardOnline() {
        lbserver::ServerOptions options;
        options.secret = "preview-window-secret";
        server_ = std::make_unique<lbserver::LeaderboardServer>(options);
        EXPECT_TRUE(server_->Start()) << server_->Error();
        const char* names[] = {"Mira", "Kofi", "Aylin", "Jonas", "Lea", "Tomas", "Ines", "Ravi"};
        // The scores run from 60 to 305 in steps of 35, so no two opponents tie.
        for (int i = 0; i < 8; ++i)
            server_->AddScore(Board(), "opponent-" + std::to_string(i), names[i], 60 + 35 * i);
        // The old value is copied into a string, because the pointer from getenv may no longer be
        // valid after setenv.
        if (const char* before = std::getenv("HR_GAME_SECRET")) secretBefore_ = before;
        ::setenv("HR_GAME_SECRET", options.secret.c_str(), 1);
    }
    // Puts the environment back as it was, removing the variable if it was not set before, so that
    // later tests in the same process are not affected.
    ~LeaderboardOnline() {
        if (secretBefore_)
            ::setenv("HR_GAME_SECRET", secretBefore_->c_str(), 1);
        else
            ::unsetenv("HR_GAME_SECRET");
    }
    // One name for the board, used for the opponents' scores and for last week's result in the
    // popup test.
    static std::string Board() { return "tressvale-leaderboard"; }
    /// Writes the SDK settings of a data folder: every host is this server.
    void PointAt(const std::string& dataDir) const {
        // The folder is made here because an output stream does not create missing folders, and
        // the game that would use it has not started yet. PointAt must therefore be called before
        // Play with the same folder.
        std::filesystem::create_directories(dataDir);
        const std::string url = server_->Url();
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete when the function returns. The raw strings leave gaps that the address
        // fills, giving for example a time service of the server's address followed by /v2/time.
        std::ofstream(dataDir + "/sdk_settings.json")
            << R"({"hosts": {"leaderboard_api": ")" << url << R"(", "publisher_api": ")" << url
            << R"(", "time_service": ")" << url << R"(/v2/time", "connectivity_probe": ")" << url
            << R"(/"}})";
    }

private:
    // The server lives as long as this object, so the object must outlast the games that talk to
    // it.
    std::unique_ptr<lbserver::LeaderboardServer> server_;
    std::optional<std::string> secretBefore_;
};

const std::map<std::string, std::string> kLeaderboardOn = {{"leaderboard_active_v404", "true"}};

TEST(PreviewScreensWindowTest, TheWinScreensMiniLeaderboardStandsThePlayersCharacterBesideIt) {
    HR_REQUIRE_DISPLAY();
    engine::Log::SetStderr(false);
    // Created before Play and destroyed after it, so the server answers for the game's whole run.
    LeaderboardOnline online;
    testsupport::TempFolder data;
    online.PointAt(data.Path() + "/user");
    Play(
        data.Path() + "/user", kLeaderboardOn, 330,
        [] {
            // The hair length is set before the end of the game is announced, so listeners to the
            // event find it already in place.
            GameManager::instance()->GameHairLength = 140;
            UIManager::Instance()->OnGameEnd.Invoke(GameResult::Win, 0.0f);
        },
        PictureFile(data, "leaderboard_win"),
        [](const PixelImage& img) {
            auto* character = Find<LeaderboardCharacterUpdater>();
            ASSERT_NE(character, nullptr);
            // Find alone does not prove that the character is showing, so its active state and
            // that of its stage are checked separately.
            ASSERT_TRUE(character->GetSceneObject()->ActiveInHierarchy())
                << "the win screen shows the character";
            ASSERT_NE(character->Stage(), nullptr);
            EXPECT_TRUE(character->Stage()->ActiveInHierarchy());
            const Box box = OnPicture(character, img);
            ASSERT_TRUE(box.Ok());
            // There is no fixed background colour here, as the win screen shows through around the
            // character. The box's top left pixel stands for it, which needs the character to stay
            // out of that corner.
            const double share = ShareOtherThan(img, box, img.At(box.left, box.top));
            EXPECT_GT(share, 0.08) << "the character is drawn in its picture";
            EXPECT_LT(share, 0.7) << "around the character, the win screen shows through";
            auto* mini = Find<GameEndLeaderboardPopup>();
            ASSERT_NE(mini, nullptr);
            // The cells must be filled by the last of the 330 frames, so this also depends on the
            // server's answers arriving during the run.
            EXPECT_TRUE(mini->IsCellsFilled()) << "the opponents arrived from the server";
        });
}

TEST(PreviewScreensWindowTest, TheLeaderboardsPopupsDrawTheirMainButtonsWhereTheyAre) {
    HR_REQUIRE_DISPLAY();
    engine::Log::SetStderr(false);
    LeaderboardOnline online;
    // Static, so the lambda below can use it without a capture and the pointer passed to the event
    // stays valid after `open` has returned.
    static const LeaderboardData lastWeek{"Mira", 3, 980, LeaderboardOnline::Board(), true};
    // The button is a function and not a pointer because the popup belongs to a game that Play has
    // yet to boot; it is looked up only while the picture is being inspected.
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<engine::Component*()> button;
    };
    const Case cases[] = {
        {"leaderboard_end_of_week",
         [] {
             UIManager::Instance()->OnLeaderboardEndPopupPanelShow.Invoke(
                 &lastWeek, LeaderboardRewardCollectSource::Menu);
         },
         [] { return Find<LeaderboardEndPopupPanel>()->_collectButton; }},
        {"leaderboard_collect_reward",
         [] { UIManager::Instance()->OnLeaderboardCollectRewardPopupShow.Invoke(140, 250, false); },
         [] { return Find<LeaderboardCollectRewardPopupPanel>()->_collectButton; }},
        {"leaderboard_name_change", [] { UIManager::Instance()->OnLeaderboardNameChangePopupShow.Invoke(); },
         [] { return Find<LeaderboardNameChangePopupPanel>()->_enterButton; }},
    };
    // The three games share one server, but each has its own data folder, which must be pointed at
    // the server before the boot.
    for (const Case& c : cases) {
        testsupport::TempFolder data;
        online.PointAt(data.Path() + "/user");
        Play(data.Path() + "/user", kLeaderboardOn, 150, c.open, PictureFile(data, c.name),
             [&](const PixelImage& img) {
                 engine::Component* button = c.button();
                 ASSERT_NE(button, nullptr) << c.name;
                 ASSERT_TRUE(button->GetSceneObject()->ActiveInHierarchy())
                     << c.name << ": its button is not shown";
                 const Box box = OnPicture(button, img);
                 ASSERT_TRUE(box.Ok()) << c.name << ": the button is off screen";
                 // The expected colour is read from the button's own image, so a change of the
                 // button's colour in the game needs no change here.
                 auto* image = button->GetSceneObject()->GetComponent<engine::Image>();
                 ASSERT_NE(image, nullptr) << c.name;
                 // More than a third of the box must have this colour, which shows the button is
                 // drawn at its place. The share must stay below 1, since the label has to cover
                 // some of the pixels.
                 const double share = ShareNear(img, box, Rgba8::From(image->GetColor()));
                 EXPECT_GT(share, 0.33) << c.name << ": the button is not drawn in its colour where it is";
                 EXPECT_LT(share, 1.0) << c.name << ": nothing (no label) is drawn on the button";
             });
    }
}

} // namespace
