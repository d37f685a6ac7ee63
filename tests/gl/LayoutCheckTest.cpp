// Every screen of the canvas through the layout check, at the phone's 720 x 1280 and at a wide and a
// narrow window: the menu, the HUD of a run, then every panel and every popup the canvas holds, found
// by walking it (so screens added later are checked as well), each shown the way the game shows it.

#include "LayoutCheck.h"
#include "GameWindow.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/services/AdvertisementManager.h"
#include "game/ui/MainPanel.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/ZorvikButton.h"
#include "game/ui/ZorvikPanel.h"
#include "game/ui/ZorvikPopupPanel.h"

#include "engine/gl/Png.h"
#include "engine/gl/TextRasterizer.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <functional>
#include <set>

using namespace gametest;

namespace {

struct WindowSize {
    const char* name;
    int width, height;
    /// The win screen with its multiplier meter (a remote switch) instead of the plain claim.
    bool meter;
    /// Every feature the remote values can switch on, on, and the player far enough to see them all.
    bool features = false;
};

void PrintTo(const WindowSize& s, std::ostream* os) {
    *os << s.name << " " << s.width << "x" << s.height << (s.meter ? " with the meter" : "")
        << (s.features ? " with every feature on" : "");
}

class LayoutCheckTest : public ::testing::TestWithParam<WindowSize> {};

TEST_P(LayoutCheckTest, EveryScreenAndPopupPasses) {
    HR_REQUIRE_DISPLAY();
    const WindowSize size = GetParam();
    std::map<std::string, std::string> remote =
        size.features ? EveryFeatureOn() : std::map<std::string, std::string>{};
    if (size.meter) remote["dynamic_reward_panel_start_level"] = "1";
    GameWindow game(size.width, size.height, remote);
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    if (size.features) {
        // Far on, where every entry of the menu has opened (the menu lays itself out again).
        PrefManager::SetLevel(20);
        if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::MainPanel);
        game.Seconds(1.0f);
    }
    engine::gl::TextRasterizer fonts(engine::gl::WindowOptions{}.fontPath);
    ASSERT_TRUE(fonts.Ok());
    std::vector<std::string> problems;
    // A folder to keep a picture of every screen checked in, to look at them.
    const char* keep = std::getenv("HR_KEEP_SHOTS");
    // A part of the screens' names, to look at a few (the rest are not shown at all).
    const char* only = std::getenv("HR_LAYOUT_ONLY");
    auto wanted = [&](const std::string& screen) {
        return only == nullptr || screen.find(only) != std::string::npos;
    };
    auto check = [&](const std::string& screen) {
        for (std::string& p : layoutcheck::Check(std::string(size.name) + " " + screen, game.Boot().Engine(),
                                                 game.Window(), fonts))
            problems.push_back(std::move(p));
        if (keep) {
            std::string name = std::string(size.name) + "_" + screen;
            for (char& c : name)
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
            engine::gl::Png::Write(std::string(keep) + "/" + name + ".png", game.Window().Capture());
        }
    };
    check("menu");

    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    engine::Transform* canvas = ui->GetSceneObject()->GetTransform();
    // Panels (the menu is the ground they open over) and popups, in canvas order.
    std::vector<ZorvikPanel*> panels;
    Walk(canvas, [&](engine::Transform* t) {
        for (ZorvikPanel* p : t->GetSceneObject()->GetComponents<ZorvikPanel>())
            if (dynamic_cast<MainPanel*>(p) == nullptr && dynamic_cast<ZorvikPopupPanel*>(p) == nullptr)
                panels.push_back(p);
    });
    EXPECT_GE(panels.size(), 3u) << "the walk found too few screens";
    // Screens are shown out of their flows, so the menu's status is put back after each one (the shop,
    // for one, leaves it to its own exit button).
    const GameStatus ground = GameWindow::Status();
    auto backToMenu = [&] {
        if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(ground);
    };
    for (ZorvikPanel* panel : panels) {
        if (!wanted(NameOf(panel->GetTransform()))) continue;
        // The story's screens open in the story area, where the menu has put its entries away.
        if (NameOf(panel->GetTransform()).rfind("IdleArea/", 0) == 0)
            if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::IdleArea);
        panel->Show();
        // Long enough for what comes in late (Get after its wait, the meter's swing).
        game.Seconds(4.0f);
        // A popup the game opened by itself meanwhile (an offer's first showing) would hide the screen:
        // the popups are checked on their own below.
        if (PopupPanelController* popups = ui->_popupPanelController) {
            for (int i = 0; i < 4 && popups->ActivePopup() != nullptr; ++i)
                popups->HidePopup();
            if (popups->ActivePopup() == nullptr) popups->HideBackground();
            game.Seconds(0.3f);
        }
        const std::string name = NameOf(panel->GetTransform());
        check(name);
        // A screen with tabs is checked on each of them, tapped the way a player picks one: a tab's look
        // (its info line, its colours, the picked tab grown) only shows once it is picked.
        std::vector<std::string> tabs;
        Walk(panel->GetTransform(), [&](engine::Transform* t) {
            // "HairColorTab", "TrendySubTab"; the older shop's "TabHair", "SubTabHot".
            const std::string& n = t->GetSceneObject()->Name();
            auto leads = [&n](const std::string& word) {
                return n.size() > word.size() && n.rfind(word, 0) == 0 &&
                       std::isupper(static_cast<unsigned char>(n[word.size()])) != 0;
            };
            const bool tab =
                (n.size() > 3 && n.compare(n.size() - 3, 3, "Tab") == 0) || leads("Tab") || leads("SubTab");
            if (tab && t->GetSceneObject()->GetComponent<ZorvikButton>() != nullptr)
                tabs.push_back(NameOf(t));
        });
        for (const std::string& tab : tabs) {
            engine::SceneObject* button = game.Find(tab);
            std::optional<ScreenBox> box = button ? BoxOf(button->GetTransform()) : std::nullopt;
            if (!box || !button->ActiveInHierarchy()) continue;
            game.Tap(box->Center());
            game.Seconds(1.0f);
            check(tab);
        }
        panel->Hide();
        backToMenu();
        game.Seconds(0.3f);
    }
    if (PopupPanelController* popups = ui->_popupPanelController)
        WalkPopups(
            game, *popups, check,
            [&] {
                // A popup may open a screen behind it (the showroom opens the shop): closed with it.
                for (ZorvikPanel* panel : panels)
                    if (panel->IsShown()) panel->Hide();
                backToMenu();
            },
            wanted);

    // The run's HUD, with the finger down, once the menu's input blocker has gone again.
    ASSERT_EQ(GameWindow::Status(), GameStatus::MainPanel);
    game.Seconds(1.0f);
    const engine::Vector2 start{game.Width() * 0.5f, game.Window().Height() * 0.5f};
    const engine::RaycastResult under = engine::UISystem::Current()->Raycast(start);
    game.Tap(start);
    game.Press({game.Width() * 0.5f, game.Window().Height() * 0.35f});
    game.Seconds(1.5f);
    EXPECT_EQ(GameWindow::Status(), GameStatus::InGame)
        << "the tap landed on " << (under.IsValid() ? NameOf(under.object->GetTransform()) : "nothing");
    check("run HUD");
    game.Release();

    // The win screen the way a won run reaches it (the meter's swing, the gift box filling, the buttons
    // that come in late), at once and when all of it has come in.
    if (wanted("won level")) {
        ASSERT_TRUE(GameWindow::EndRunAsWon(60));
        game.Seconds(1.5f);
        check("won level");
        game.Seconds(4.0f);
        check("won level, settled");
    }

    for (const std::string& p : problems)
        ADD_FAILURE() << p;
}

// The menu's columns with every one of their entries shown at once (the most any player meets): the
// entries stay clear of the shop and fever buttons and of each other, their texts inside them.
TEST(MenuColumnsTest, EveryEntryShownAtOnceStillLaysOut) {
    HR_REQUIRE_DISPLAY();
    for (const WindowSize& size :
         {WindowSize{"Phone", 720, 1280, false, true}, WindowSize{"Wide", 960, 1280, false, true},
          WindowSize{"Small", 540, 960, false, true}}) {
        GameWindow game(size.width, size.height, EveryFeatureOn());
        ASSERT_TRUE(game.Ok());
        ASSERT_TRUE(game.ReachMenu());
        for (const char* column : {"MainPanel/LeftPanel", "MainPanel/RightPanel"}) {
            engine::SceneObject* c = game.Find(column);
            ASSERT_NE(c, nullptr) << column;
            for (int i = 0; i < c->GetTransform()->ChildCount(); ++i)
                c->GetTransform()->GetChild(i)->GetSceneObject()->SetActive(true);
        }
        game.Step(2);
        engine::gl::TextRasterizer fonts(engine::gl::WindowOptions{}.fontPath);
        ASSERT_TRUE(fonts.Ok());
        for (const std::string& p : layoutcheck::Check(std::string(size.name) + " menu, every entry",
                                                       game.Boot().Engine(), game.Window(), fonts))
            ADD_FAILURE() << p;
    }
}

// With every feature on (the most buttons any menu shows), the runner waiting at the start line is
// seen whole: no button of the menu lies over more than a sliver of her.
TEST(MenuColumnsTest, TheRunnerAtTheStartStandsClearOfTheMenusButtons) {
    HR_REQUIRE_DISPLAY();
    for (const WindowSize& size :
         {WindowSize{"Phone", 720, 1280, false, true}, WindowSize{"Wide", 960, 1280, false, true},
          WindowSize{"Small", 540, 960, false, true}}) {
        SCOPED_TRACE(size.name);
        GameWindow game(size.width, size.height, EveryFeatureOn());
        ASSERT_TRUE(game.Ok());
        ASSERT_TRUE(game.ReachMenu());
        PrefManager::SetLevel(18);
        if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::MainPanel);
        game.Seconds(1.0f);
        PlayerController* player = PlayerController::instance;
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(camera, nullptr);
        // The runner's box on the screen, from the corners of everything drawn of her.
        std::optional<ScreenBox> runner;
        for (engine::Renderer* r :
             player->GetSceneObject()->GetComponentsInChildren<engine::Renderer>(false)) {
            const engine::Bounds b = r->GetBounds();
            for (int corner = 0; corner < 8; ++corner) {
                const engine::Vector3 c{corner & 1 ? b.max().x : b.min().x,
                                        corner & 2 ? b.max().y : b.min().y,
                                        corner & 4 ? b.max().z : b.min().z};
                const engine::Vector3 s = camera->WorldToScreenPoint(c);
                if (s.z <= 0) continue;
                if (!runner) runner = ScreenBox{s.x, s.y, s.x, s.y};
                runner = ScreenBox{std::min(runner->left, s.x), std::min(runner->bottom, s.y),
                                   std::max(runner->right, s.x), std::max(runner->top, s.y)};
            }
        }
        ASSERT_TRUE(runner.has_value());
        ASSERT_GT(runner->Height(), 40.0f) << "the runner is not in view";
        const float area = runner->Width() * runner->Height();
        engine::SceneObject* menu = game.Find("MainPanel");
        ASSERT_NE(menu, nullptr);
        int buttons = 0;
        Walk(menu->GetTransform(), [&](engine::Transform* t) {
            if (!t->GetSceneObject()->ActiveInHierarchy() ||
                !t->GetSceneObject()->GetComponent<ZorvikButton>())
                return;
            const std::optional<ScreenBox> box = BoxOf(t);
            if (!box) return;
            ++buttons;
            const float w = std::min(box->right, runner->right) - std::max(box->left, runner->left);
            const float h = std::min(box->top, runner->top) - std::max(box->bottom, runner->bottom);
            if (w > 0 && h > 0) {
                EXPECT_LT(w * h, 0.08f * area) << t->GetSceneObject()->Name() << " lies over the runner";
            }
        });
        EXPECT_GT(buttons, 8) << "the menu's buttons were not shown";
    }
}

// The menu's LONGER HAIR in each way of paying for it (an ad, diamonds the player has, diamonds the
// player lacks, which falls back on an ad) and with uses left: what it shows reads and nothing lies over
// its words.
TEST(MenuColumnsTest, LongerHairReadsInEachWayOfPaying) {
    HR_REQUIRE_DISPLAY();
    std::map<std::string, std::string> remote = EveryFeatureOn();
    remote["start_longer_purchase_array"] = "0,1"; // an ad, then diamonds
    GameWindow game(720, 1280, remote);
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    PrefManager::SetLevel(18);
    engine::gl::TextRasterizer fonts(engine::gl::WindowOptions{}.fontPath);
    ASSERT_TRUE(fonts.Ok());
    engine::SceneObject* button = game.Find("MainPanel/StartLongerHolder/StartLongerButton");
    ASSERT_NE(button, nullptr);
    std::set<std::string> looks;
    for (int index = 0; index < 2; ++index)
        for (int money : {0, 100000}) {
            PrefManager::SetStartLongerPurchaseArrayIndex(index);
            PrefManager::SetMoney(money);
            if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::MainPanel);
            game.Seconds(1.0f);
            // Shown again, so it picks its way of paying afresh.
            button->SetActive(false);
            button->SetActive(true);
            game.Step(2);
            std::string look;
            Walk(button->GetTransform(), [&](engine::Transform* t) {
                if (t->GetSceneObject()->ActiveInHierarchy()) look += t->GetSceneObject()->Name() + " ";
            });
            looks.insert(look);
            for (const std::string& p :
                 layoutcheck::Check(fmt::format("menu, longer hair way {} with {} diamonds", index, money),
                                    game.Boot().Engine(), game.Window(), fonts))
                ADD_FAILURE() << p;
        }
    EXPECT_EQ(looks.size(), 3u) << "the button did not show each way of paying";
}

bool IsUnder(const engine::Transform* t, const engine::Transform* root) {
    for (; t != nullptr; t = t->Parent())
        if (t == root) return true;
    return false;
}

/// Whether the button shows the ad mark: a drawn picture of it on the button or inside it.
bool CarriesAdMark(engine::Transform* button) {
    bool found = false;
    Walk(button, [&](engine::Transform* t) {
        auto* image = t->GetSceneObject()->GetComponent<engine::Image>();
        found = found || (image != nullptr && t->GetSceneObject()->ActiveInHierarchy() && image->Enabled() &&
                          image->Sprite() == "AdIcon" && image->GetColor().a > 0.5f);
    });
    return found;
}

/// The buttons of a screen a player can tap now: drawn, on, and the first thing under their middle.
std::vector<std::string> TappableButtons(engine::Transform* root) {
    std::vector<std::string> paths;
    Walk(root, [&](engine::Transform* t) {
        auto* button = t->GetSceneObject()->GetComponent<engine::Button>();
        if (button == nullptr || !t->GetSceneObject()->ActiveInHierarchy() || !button->IsInteractable())
            return;
        const std::string path = NameOf(t);
        // The menu's play surface starts the run; the run's screens are checked by the runs.
        if (path.find("TapToStart") != std::string::npos) return;
        std::optional<ScreenBox> box = BoxOf(t);
        if (!box || box->Width() < 4 || box->Height() < 4) return;
        const engine::RaycastResult hit = engine::UISystem::Current()->Raycast(box->Center());
        if (!hit.IsValid() || !IsUnder(hit.object->GetTransform(), t)) return;
        paths.push_back(path);
    });
    return paths;
}

// A tap on any button that asks for a rewarded ad finds the ad mark on it: every screen and popup, with
// every feature on, each of its buttons tapped once from a freshly shown screen. No ad is ready, so a
// tap that would start one only shows the not-ready toast.
TEST(AdMarkTest, EveryButtonWhoseTapStartsARewardedAdCarriesTheAdMark) {
    HR_REQUIRE_DISPLAY();
    GameWindow game(360, 640, EveryFeatureOn(), R"({"ads": {"rewarded_available": false}})");
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    PrefManager::SetLevel(20);
    if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::MainPanel);
    game.Seconds(1.0f);
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    AdvertisementManager* ads = AdvertisementManager::Instance();
    ASSERT_NE(ads, nullptr);
    engine::Transform* canvas = ui->GetSceneObject()->GetTransform();
    std::vector<ZorvikPanel*> panels;
    Walk(canvas, [&](engine::Transform* t) {
        for (ZorvikPanel* p : t->GetSceneObject()->GetComponents<ZorvikPanel>())
            if (dynamic_cast<MainPanel*>(p) == nullptr && dynamic_cast<ZorvikPopupPanel*>(p) == nullptr &&
                NameOf(p->GetTransform()).rfind("IdleArea/", 0) != 0)
                panels.push_back(p);
    });
    struct Screen {
        std::string name;
        std::function<engine::Transform*()> show;
    };
    std::vector<Screen> screens;
    screens.push_back({"menu", [&] { return game.Find("MainPanel")->GetTransform(); }});
    // The win screen the way a won run reaches it (its buttons are bound by the level end).
    screens.push_back({"won level", [&]() -> engine::Transform* {
                           if (!GameWindow::EndRunAsWon(60)) return nullptr;
                           game.Seconds(3.0f);
                           for (ZorvikPanel* p : panels)
                               if (p->IsShown() && NameOf(p->GetTransform()).find("Win") != std::string::npos)
                                   return p->GetTransform();
                           return nullptr;
                       }});
    for (ZorvikPanel* p : panels)
        screens.push_back({NameOf(p->GetTransform()), [p] {
                               p->Show();
                               return p->GetTransform();
                           }});
    PopupPanelController* popups = ui->_popupPanelController;
    if (popups != nullptr)
        for (const PopupPanelData& data : popups->_popupPanelDatas)
            screens.push_back(
                {"popup " + data.PopupKey, [popups, key = data.PopupKey]() -> engine::Transform* {
                     popups->ShowPopup(key, UI::OpenType::self_open, nullptr, false);
                     ZorvikPopupPanel* shown = popups->ActivePopup();
                     return shown ? shown->GetTransform() : nullptr;
                 }});
    auto reset = [&] {
        if (popups != nullptr)
            for (int i = 0; i < 4 && popups->ActivePopup() != nullptr; ++i)
                popups->HidePopup();
        for (ZorvikPanel* p : panels)
            if (p->IsShown()) p->Hide();
        if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::MainPanel);
        game.Seconds(0.15f);
    };
    const char* only = std::getenv("HR_ADMARK_ONLY"); // a part of the screens' names, to look at a few
    int adButtons = 0;
    std::vector<std::string> unmarked;
    for (const Screen& screen : screens) {
        if (only != nullptr && screen.name.find(only) == std::string::npos) continue;
        engine::Transform* root = screen.show();
        game.Seconds(1.0f);
        if (root == nullptr) {
            reset();
            continue;
        }
        const std::vector<std::string> buttons = TappableButtons(root);
        reset();
        for (const std::string& path : buttons) {
            root = screen.show();
            game.Seconds(0.8f);
            engine::SceneObject* button = game.Find(path);
            std::optional<ScreenBox> box = button ? BoxOf(button->GetTransform()) : std::nullopt;
            if (box && button->ActiveInHierarchy()) {
                const bool marked = CarriesAdMark(button->GetTransform());
                const int asked = ads->RewardedAsks();
                game.Tap(box->Center());
                game.Step(3);
                if (only != nullptr)
                    std::printf("%s: %s asks %d marked %d\n", screen.name.c_str(), path.c_str(),
                                ads->RewardedAsks() - asked, marked);
                if (ads->RewardedAsks() > asked) {
                    ++adButtons;
                    if (!marked) unmarked.push_back(screen.name + ": " + path);
                }
            }
            reset();
        }
    }
    // Out of their flows it reaches second chance, the meter's claim and the pass's premium unlock at least.
    EXPECT_GE(adButtons, 3) << "the probe found too few ad buttons to be probing at all";
    for (const std::string& u : unmarked)
        ADD_FAILURE() << u << ": its tap asks for a rewarded ad, and it carries no ad mark";
}

/// Whether anything of the subtree is drawn with some colour (a covered screen is drawn at alpha 0).
bool DrawsAnything(engine::Transform* root) {
    for (const engine::CanvasDrawList& list : engine::UISystem::Current()->BuildDrawLists())
        for (const engine::UIDrawItem& item : list.items)
            if (item.graphic->GetTransform()->IsChildOf(root) && item.color.a > 0.01f) return true;
    return false;
}

/// The path of what a tap at the point lands on ("" for nothing).
std::string TapLandsOn(engine::Vector2 at) {
    const engine::RaycastResult hit = engine::UISystem::Current()->Raycast(at);
    return hit.IsValid() ? NameOf(hit.object->GetTransform()) : "";
}

// Each screen draws over the one it opened over, and only the top one takes taps: the gift claimed on
// the win screen opens the shop over it (the shop looks through to its preview stage, where the win
// screen must not show), leaving the shop brings the win screen back, and every other screen opened
// over the win screen lies over it too.
TEST(ScreenLayersTest, AScreenOpenedOverAnotherDrawsOverItAndAloneTakesTaps) {
    HR_REQUIRE_DISPLAY();
    std::map<std::string, std::string> remote = EveryFeatureOn();
    remote["dynamic_reward_panel_start_level"] = "1";
    GameWindow game(720, 1280, remote);
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    // The level before a gift: this win fills the gift box.
    PrefManager::SetLevel(5);
    PrefManager::SetGiftProgress(4);
    ASSERT_NE(GameManager::instance(), nullptr);
    GameManager::instance()->NextLevel(false);
    game.Seconds(2.0f);
    game.Tap({360, 640});
    game.Seconds(0.5f);
    ASSERT_TRUE(GameWindow::EndRunAsWon(40));
    game.Seconds(5.0f);
    std::optional<ScreenBox> claim = game.BoxOf("Popups/CharacterShowroomPopupPanel/ClaimButton");
    ASSERT_TRUE(claim) << "the gift did not open into the showroom";
    game.Tap(claim->Center());
    game.Seconds(5.0f); // the claim's ad, then the shop the showroom opened behind it
    engine::SceneObject* gameEnd = game.Find("GameEnd");
    engine::SceneObject* shop = game.Find("Shop");
    ASSERT_TRUE(gameEnd && shop);
    engine::SceneObject* exit = nullptr;
    Walk(shop->GetTransform(), [&](engine::Transform* t) {
        if (exit == nullptr && t->GetSceneObject()->Name() == "ExitButton" &&
            t->GetSceneObject()->ActiveInHierarchy())
            exit = t->GetSceneObject();
    });
    ASSERT_NE(exit, nullptr) << "the claim did not open the shop";

    std::vector<engine::Transform*> winButtons;
    Walk(gameEnd->GetTransform(), [&](engine::Transform* t) {
        if (t->GetSceneObject()->ActiveInHierarchy() && t->GetSceneObject()->GetComponent<ZorvikButton>())
            winButtons.push_back(t);
    });
    ASSERT_FALSE(winButtons.empty());
    EXPECT_FALSE(DrawsAnything(gameEnd->GetTransform())) << "the win screen shows through the shop";
    for (engine::Transform* b : winButtons)
        if (std::optional<ScreenBox> box = gametest::BoxOf(b)) {
            EXPECT_EQ(TapLandsOn(box->Center()).rfind("GameEnd/", 0), std::string::npos)
                << NameOf(b) << " still takes taps under the shop";
        }

    // Out of the shop: the win screen is back, and its buttons take taps again.
    std::optional<ScreenBox> exitBox = gametest::BoxOf(exit->GetTransform());
    ASSERT_TRUE(exitBox);
    game.Tap(exitBox->Center());
    game.Seconds(1.0f);
    // The running offer may show its popup by itself now; it is closed, as a player would.
    if (PopupPanelController* popups = UIManager::Instance()->_popupPanelController)
        for (int i = 0; i < 4 && popups->ActivePopup() != nullptr; ++i) {
            popups->HidePopup();
            game.Seconds(0.3f);
        }
    EXPECT_TRUE(DrawsAnything(gameEnd->GetTransform())) << "the win screen stayed hidden after the shop";
    int taking = 0;
    for (engine::Transform* b : winButtons)
        if (std::optional<ScreenBox> box = gametest::BoxOf(b);
            box && b->GetSceneObject()->ActiveInHierarchy())
            taking += TapLandsOn(box->Center()).rfind("GameEnd/", 0) == 0 ? 1 : 0;
    EXPECT_GT(taking, 0) << "no button of the win screen takes a tap after the shop closed";

    // Every other screen of the canvas opened over the win screen lies over it (a passing notice is no
    // screen: it leaves the taps to what lies under it).
    std::vector<ZorvikPanel*> panels;
    Walk(UIManager::Instance()->GetTransform(), [&](engine::Transform* t) {
        for (ZorvikPanel* p : t->GetSceneObject()->GetComponents<ZorvikPanel>())
            if (p->IsScreen() && dynamic_cast<MainPanel*>(p) == nullptr &&
                !t->IsChildOf(gameEnd->GetTransform()) && !t->GetSceneObject()->ActiveInHierarchy())
                panels.push_back(p);
    });
    EXPECT_GE(panels.size(), 10u);
    for (ZorvikPanel* panel : panels) {
        panel->Show();
        game.Step(2);
        std::optional<ScreenBox> box = gametest::BoxOf(panel->GetTransform());
        if (box && box->Width() > 4) {
            EXPECT_EQ(TapLandsOn(box->Center()).rfind("GameEnd/", 0), std::string::npos)
                << NameOf(panel->GetTransform()) << ": a tap in its middle reaches the win screen beneath";
        }
        for (engine::Transform* b : winButtons)
            if (std::optional<ScreenBox> wb = gametest::BoxOf(b);
                wb && b->GetSceneObject()->ActiveInHierarchy()) {
                EXPECT_EQ(TapLandsOn(wb->Center()).rfind("GameEnd/", 0), std::string::npos)
                    << NameOf(b) << " takes taps under " << NameOf(panel->GetTransform());
            }
        panel->Hide();
        game.Step(2);
    }
}

// The phone's size, a wide window (a tablet held upright) and a narrow tall phone.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LayoutCheckTest,
    ::testing::Values(WindowSize{"Phone", 720, 1280, false}, WindowSize{"PhoneMeter", 720, 1280, true},
                      WindowSize{"Wide", 960, 1280, true}, WindowSize{"Narrow", 720, 1560, false},
                      WindowSize{"Small", 540, 960, false},
                      WindowSize{"PhoneFeatures", 720, 1280, true, true},
                      WindowSize{"WideFeatures", 960, 1280, false, true},
                      WindowSize{"SmallFeatures", 540, 960, true, true}),
    [](const ::testing::TestParamInfo<WindowSize>& info) { return std::string(info.param.name); });

} // namespace
