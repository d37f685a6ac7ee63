// The language drop-down of the settings popup as a player uses it in the window: a tap on it lists
// the languages, a tap on one switches every caption of the menu at once, and the season pass, the
// shop, the run and the win screen then open in that language. HR_KEEP_SHOTS keeps the pictures.

#include "GameWindow.h"

#include "game/framework/TextUpdater.h"
#include "game/meta/BattlePassMenuView.h"
#include "game/meta/BattlePassPanel.h"
#include "game/meta/BattlePassPanelController.h"
#include "game/shop/ShopMenuView.h"
#include "game/shop/ShopPanel.h"
#include "game/ui/GameWinPanel.h"
#include "game/ui/TapToStartHints.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Object.h"
#include "engine/gl/Png.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdlib>

using namespace gametest;
using Felmora::TextUpdater;

namespace {

std::string PathOf(engine::Transform* t) {
    std::string path;
    for (; t != nullptr; t = t->Parent())
        path = t->GetSceneObject()->Name() + (path.empty() ? "" : "/") + path;
    return path;
}

/// Every caption bound on the screen now shows its text in the active language; returns how many.
int ExpectBoundCaptionsInTheLanguage(const char* screen) {
    int checked = 0;
    for (TextUpdater* binder : engine::Object::FindObjectsOfType<TextUpdater>()) {
        if (binder->textKey.empty()) continue;
        const std::string want = TextUpdater::CaptionOf(std::string_view(binder->textKey));
        for (const auto& ref : binder->texts)
            if (engine::Text* text = ref.Get()) {
                EXPECT_EQ(text->GetText(), want) << screen << ": " << PathOf(text->GetTransform());
                ++checked;
            }
    }
    return checked;
}

void Shot(GameWindow& game, std::string name) {
    if (const char* keep = std::getenv("HR_KEEP_SHOTS")) {
        // One set of pictures per window size (one per language).
        name.insert(name.size() - 4, "_" + std::to_string(game.Window().Width()));
        engine::gl::Png::Write(std::string(keep) + "/" + name, game.Window().Capture());
    }
}

void TapButton(GameWindow& game, engine::Component* button) {
    ASSERT_NE(button, nullptr);
    std::optional<ScreenBox> box = BoxOf(button->GetTransform());
    ASSERT_TRUE(box) << PathOf(button->GetTransform());
    game.Tap(box->Center());
    game.Seconds(0.6f);
}

std::string TextOf(GameWindow& game, const std::string& path) {
    engine::SceneObject* o = game.Find(path);
    engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "<no text at " + path + ">";
}

/// A language picked in the drop-down, the window it is played in, and words it shows.
struct Picked {
    const char* name; // as the drop-down lists it
    int width, height;
    const char *settings, *language, *shop, *on, *claim;
};

void PrintTo(const Picked& p, std::ostream* os) {
    *os << p.width << "x" << p.height;
}

class LanguageWindowTest : public ::testing::TestWithParam<Picked> {};

TEST_P(LanguageWindowTest, TheSettingsDropDownSwitchesEveryCaptionAtOnceAndTheScreensOpenInIt) {
    HR_REQUIRE_DISPLAY();
    const Picked picked = GetParam();
    GameWindow game(picked.width, picked.height,
                    {{"summer_battle_pass_active", "true"}, {"battle_pass_end_time", "31/12/2099"}});
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    const std::string shopLabel = "MainPanel/ShopButton/OpenButton/Title";
    EXPECT_EQ(TextOf(game, shopLabel), "SHOP");
    Shot(game, "language_menu_en.png");

    std::optional<ScreenBox> settings = game.BoxOf("MainPanel/SettingsButton");
    ASSERT_TRUE(settings);
    game.Tap(settings->Center());
    game.Seconds(0.6f);
    const std::string row = "Popups/SettingsPopupPanel/LanguageRow/";
    engine::SceneObject* dropObject = game.Find(row + "LanguageDropdown");
    ASSERT_TRUE(dropObject && dropObject->ActiveInHierarchy())
        << "the settings popup has no language drop-down";
    auto* dropdown = dropObject->GetComponent<engine::Dropdown>();
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->CaptionText()->GetText(), "English");
    EXPECT_EQ(TextOf(game, row + "Caption"), "LANGUAGE");

    TapButton(game, dropdown);
    ASSERT_TRUE(dropdown->IsExpanded()) << "a tap on the drop-down lists no languages";
    std::vector<std::string> listed;
    engine::Transform* chinese = nullptr;
    for (engine::Transform* item : dropdown->ListObject()->GetTransform()->Children()) {
        const auto* label = item->GetSceneObject()->GetComponentInChildren<engine::Text>();
        listed.push_back(label ? label->GetText() : "");
        if (label && label->GetText() == picked.name) chinese = item;
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"العربية", "English", "עברית", "Türkçe", "中文"}));
    ASSERT_NE(chinese, nullptr);
    std::optional<ScreenBox> option = BoxOf(chinese);
    ASSERT_TRUE(option);
    game.Tap(option->Center());
    game.Step(2);

    // At once: the popup over the menu and the menu under it.
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->CaptionText()->GetText(), picked.name);
    EXPECT_EQ(TextOf(game, "Popups/SettingsPopupPanel/Title"), picked.settings);
    EXPECT_EQ(TextOf(game, row + "Caption"), picked.language);
    EXPECT_EQ(TextOf(game, shopLabel), picked.shop);
    EXPECT_EQ(TextOf(game, "Popups/SettingsPopupPanel/SoundRow/SoundSwitch/State"), picked.on);
    EXPECT_GT(ExpectBoundCaptionsInTheLanguage("menu and settings"), 10);
    Shot(game, "language_settings_zh.png");
    TapButton(game, game.Find("Popups/SettingsPopupPanel/ExitButton")->GetComponent<ZorvikButton>());
    EXPECT_GT(ExpectBoundCaptionsInTheLanguage("menu"), 3);
    // The swipe hint waits under the popup; back on the menu its tip reads in the new language.
    game.Step(2);
    ASSERT_TRUE(game.Find("MainPanel/SwipeToPlay")->ActiveInHierarchy());
    const std::vector<std::string> tips = TipText::Tips();
    EXPECT_NE(std::find(tips.begin(), tips.end(), TextOf(game, "MainPanel/SwipeToPlay/Tip")), tips.end())
        << "the menu's tip stayed in English: " << TextOf(game, "MainPanel/SwipeToPlay/Tip");
    Shot(game, "language_menu_zh.png");

    // The season pass from its menu entry.
    StudioZorvik::BattlePass::BattlePassMenuView* pass =
        StudioZorvik::BattlePass::BattlePassMenuView::Instance();
    ASSERT_NE(pass, nullptr);
    for (int i = 0; i < 600 && (!pass->GetSceneObject()->ActiveInHierarchy() || pass->IsAnimating()); ++i)
        game.Step();
    TapButton(game, pass->_button);
    game.Seconds(2.0f);
    auto* controller = StudioZorvik::BattlePass::BattlePassPanelController::Instance();
    auto* panel = controller ? controller->Panel() : nullptr;
    ASSERT_TRUE(panel && panel->IsShown()) << "the season pass did not open";
    EXPECT_GT(ExpectBoundCaptionsInTheLanguage("season pass"), 5);
    Shot(game, "language_season_pass_zh.png");
    TapButton(game, panel->_exitButton);

    // The shop from its menu button.
    auto* shopButton = engine::Object::FindObjectOfType<ShopMenuView>();
    ASSERT_NE(shopButton, nullptr);
    TapButton(game, shopButton->_openPanelButton);
    auto* shop = engine::Object::FindObjectOfType<ShopPanel>();
    ASSERT_TRUE(shop && shop->IsShown()) << "the shop did not open";
    EXPECT_GT(ExpectBoundCaptionsInTheLanguage("shop"), 5);
    Shot(game, "language_shop_zh.png");
    TapButton(game, shop->_exitButton);
    game.Seconds(1.0f);

    // A run, then its win screen.
    ASSERT_EQ(GameWindow::Status(), GameStatus::MainPanel);
    game.Tap({game.Width() * 0.5f, game.Window().Height() * 0.5f});
    game.Seconds(0.5f);
    ASSERT_EQ(GameWindow::Status(), GameStatus::InGame);
    ExpectBoundCaptionsInTheLanguage("run");
    Shot(game, "language_run_zh.png");
    ASSERT_TRUE(GameWindow::EndRunAsWon(40));
    game.Seconds(4.0f);
    ASSERT_TRUE(game.Find("GameEnd/WinPanel")->ActiveInHierarchy());
    EXPECT_GT(ExpectBoundCaptionsInTheLanguage("win screen"), 1);
    EXPECT_EQ(TextOf(game, "GameEnd/WinPanel/ClaimX3Button/Label").rfind(picked.claim, 0), 0u)
        << TextOf(game, "GameEnd/WinPanel/ClaimX3Button/Label");
    Shot(game, "language_win_zh.png");
}

// Chinese on a small window, Arabic (right to left) at the phone's size.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageWindowTest,
                         ::testing::Values(Picked{"中文", 360, 640, "设置", "语言", "商店", "开", "领取"},
                                           Picked{"العربية", 720, 1280, "الإعدادات", "اللغة", "المتجر",
                                                  "تشغيل", "استلم"}),
                         [](const ::testing::TestParamInfo<Picked>& info) {
                             return std::string(info.param.width == 360 ? "Chinese" : "Arabic");
                         });

} // namespace
