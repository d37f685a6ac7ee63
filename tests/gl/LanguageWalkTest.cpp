// A player who picks another language in the settings popup reads no English caption anywhere after:
// the language is switched through the drop-down, then the menu, every panel and popup of the canvas
// (found by walking it, so screens added later are checked too), a run's HUD and the win screen are
// shown, then a story dialog, every information page and the just-for-you offer, and no visible text
// reads as an English caption (or story line) of the tables whose translation differs. The words the
// game's data hold (the daily missions' descriptions, the event's texts, the pages, the offer's text, the
// story's lines) must each have been read translated.
// The texts must also still fit their boxes in the longer words of the language.

#include "GameWindow.h"
#include "LayoutCheck.h"

#include "support/CaptionShape.h"

#include "game/core/LanguageParser.h"
#include "game/core/LanguageSelector.h"
#include "game/core/PrefManager.h"
#include "game/framework/EnumNames.h"
#include "game/meta/DailyMissionsScreen.h"
#include "game/story/DialogPanel.h"
#include "game/story/DialogPanelController.h"
#include "game/story/IdleAreaPrefManager.h"
#include "game/ui/InformationPopupPanel.h"
#include "game/ui/MainPanel.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/ZorvikPanel.h"
#include "game/ui/ZorvikPopupPanel.h"

#include "engine/gl/Png.h"
#include "engine/gl/TextRasterizer.h"
#include "engine/platform/Resources.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>

using namespace gametest;

namespace {

using testsupport::CaptionLetters;
using testsupport::CaptionShape;

/// Every English caption whose translation in `language` reads otherwise, by its shape (with the forms
/// "<caption> {}" and "<caption> {}/{}" that the screens write with a count beside the words).
std::set<std::string> EnglishOnlyShapes(const std::string& language) {
    std::map<std::string, std::string> english, translated;
    StudioZorvik::LanguageParser parser;
    auto load = [&](const std::string& file, std::map<std::string, std::string>& out) {
        for (const char* table : {"_ui", "_items"})
            if (auto text = engine::Resources::LoadText("Languages/" + file + table + ".txt"))
                for (auto& [key, value] : StudioZorvik::LanguageParser::LoadCaptions(*text))
                    out[key] = value;
        if (auto text = engine::Resources::LoadText("Languages/" + file + ".txt")) {
            const std::vector<std::string> values = parser.LoadData(*text);
            for (int i = 0; i < StudioZorvik::LangValCount && i < static_cast<int>(values.size()); ++i)
                out["#" + std::to_string(i)] = values[static_cast<std::size_t>(i)];
        }
    };
    load("en_US", english);
    load(language, translated);
    std::set<std::string> shapes;
    for (const auto& [key, text] : english) {
        auto it = translated.find(key);
        if (it == translated.end()) continue; // the table check reports missing keys
        std::stringstream parts(text), theirs(it->second);
        for (std::string part, other; std::getline(parts, part, '|');) {
            if (!std::getline(theirs, other, '|')) other.clear();
            const std::string shape = CaptionShape(part);
            if (CaptionLetters(shape) < 2 || shape == CaptionShape(other)) continue;
            shapes.insert(shape);
            shapes.insert(shape + " {}");
            shapes.insert(shape + " {}/{}");
        }
    }
    return shapes;
}

/// The story's speeches and choices (the language files' lines after the key texts) as the dialog shows
/// them, with the names put in: the English ones whose translation in `language` reads otherwise go
/// into `english`, the language's own into `translated`.
void StoryShapes(const std::string& language, std::set<std::string>& english,
                 std::set<std::string>& translated) {
    StudioZorvik::LanguageParser parser;
    auto lines = [&](const std::string& file) {
        auto text = engine::Resources::LoadText("Languages/" + file + ".txt");
        return text ? parser.LoadData(*text) : std::vector<std::string>();
    };
    const std::vector<std::string> ours = lines("en_US"), theirs = lines(language);
    using StudioZorvik::DialogSystem::DialogPanelController;
    for (std::size_t i = StudioZorvik::LangValCount; i < ours.size(); ++i) {
        const std::string shape = CaptionShape(DialogPanelController::ChangeCharacterNames(ours[i]));
        const std::string other =
            i < theirs.size() ? CaptionShape(DialogPanelController::ChangeCharacterNames(theirs[i])) : "";
        if (CaptionLetters(shape) < 2 || shape == other) continue;
        english.insert(shape);
        translated.insert(other);
    }
}

/// The words the game's data hold (a daily mission's description, the event's texts, the information
/// pages, the offers' texts) as `language` reads them, by what they are: the walk must see each of them,
/// so a screen that shows them in English, or stops showing them, is found.
std::map<std::string, std::set<std::string>> DataTextShapes(const std::string& language) {
    static const std::pair<const char*, const char*> kGroups[] = {
        {"a daily mission's description", "MISSION_"},
        {"the Halloween event's description", "UI_A_SPOOKY_LOOK_FOR_THE_WHOLE_WORLD"},
        {"the first information page's title", "UI_HOW_TO_PLAY"},
        {"the moving-roads information page's text", "UI_SOME_ROADS_SLIDE_FROM_SIDE_TO_SIDE_WAIT"},
        {"the just-for-you offer's text", "UI_UNLOCKED_NEW_"}};
    std::map<std::string, std::set<std::string>> shapes;
    auto text = engine::Resources::LoadText("Languages/" + language + "_ui.txt");
    if (!text) return shapes;
    for (const auto& [key, value] : StudioZorvik::LanguageParser::LoadCaptions(*text))
        for (const auto& [what, prefix] : kGroups)
            if (key.rfind(prefix, 0) == 0) {
                std::stringstream parts(value);
                for (std::string part; std::getline(parts, part, '|');)
                    shapes[what].insert(CaptionShape(part));
            }
    return shapes;
}

bool SeenAny(const std::set<std::string>& seen, const std::set<std::string>& shapes) {
    for (const std::string& shape : shapes)
        if (seen.count(shape) > 0) return true;
    return false;
}

/// The visible texts of the canvas (developer tools left out) that read as an English caption; every
/// visible text's shape goes into `seen`.
std::vector<std::string> EnglishOnScreen(const std::string& screen, const std::set<std::string>& english,
                                         std::set<std::string>* seen = nullptr) {
    std::vector<std::string> found;
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return {screen + ": no UI"};
    Walk(ui->GetSceneObject()->GetTransform(), [&](engine::Transform* t) {
        auto* text = t->GetSceneObject()->GetComponent<engine::Text>();
        if (text == nullptr || !text->Enabled() || !t->GetSceneObject()->ActiveInHierarchy()) return;
        const std::string path = NameOf(t);
        if (path.rfind("DevTools/", 0) == 0) return;
        if (seen != nullptr) seen->insert(CaptionShape(text->GetText()));
        if (english.count(CaptionShape(text->GetText())))
            found.push_back(screen + ": " + path + " reads \"" + text->GetText() + "\"");
    });
    return found;
}

/// Opens the settings popup from the menu, picks the language in its drop-down by its own name and
/// closes the popup again, with taps where a player puts them.
void PickLanguage(GameWindow& game, StudioZorvik::LanguageType language) {
    std::optional<ScreenBox> settings = game.BoxOf("MainPanel/SettingsButton");
    ASSERT_TRUE(settings);
    game.Tap(settings->Center());
    game.Seconds(0.6f);
    engine::SceneObject* drop = game.Find("Popups/SettingsPopupPanel/LanguageRow/LanguageDropdown");
    ASSERT_TRUE(drop && drop->ActiveInHierarchy());
    auto* dropdown = drop->GetComponent<engine::Dropdown>();
    ASSERT_NE(dropdown, nullptr);
    std::optional<ScreenBox> box = BoxOf(drop->GetTransform());
    ASSERT_TRUE(box);
    game.Tap(box->Center());
    game.Seconds(0.6f);
    ASSERT_TRUE(dropdown->IsExpanded());
    const std::string wanted = StudioZorvik::LanguageSelector::NativeName(language);
    engine::Transform* option = nullptr;
    for (engine::Transform* item : dropdown->ListObject()->GetTransform()->Children())
        if (const auto* label = item->GetSceneObject()->GetComponentInChildren<engine::Text>())
            if (label->GetText() == wanted) option = item;
    ASSERT_NE(option, nullptr) << "the drop-down does not list " << wanted;
    std::optional<ScreenBox> at = BoxOf(option);
    ASSERT_TRUE(at);
    game.Tap(at->Center());
    game.Seconds(0.6f);
    EXPECT_EQ(dropdown->CaptionText()->GetText(), wanted);
    std::optional<ScreenBox> exit = game.BoxOf("Popups/SettingsPopupPanel/ExitButton");
    ASSERT_TRUE(exit);
    game.Tap(exit->Center());
    game.Seconds(1.0f);
}

struct Walked {
    StudioZorvik::LanguageType language;
    const char* file;
};

void PrintTo(const Walked& w, std::ostream* os) {
    *os << w.file;
}

class LanguageWalkTest : public ::testing::TestWithParam<Walked> {};

TEST_P(LanguageWalkTest, NoScreenShowsAnEnglishCaptionAfterTheSwitch) {
    HR_REQUIRE_DISPLAY();
    const Walked walked = GetParam();
    // Every feature on, the season pass running too, so the walk reaches its screens.
    std::map<std::string, std::string> remote = EveryFeatureOn();
    remote["battle_pass_end_time"] = "31/12/2099";
    GameWindow game(720, 1280, remote);
    ASSERT_TRUE(game.Ok());
    // This run of the app is one that offers just for you (the offer comes every second run).
    engine::PlayerPrefs::SetInt("JustForYouSessionCounter", 2);
    ASSERT_TRUE(game.ReachMenu());
    PrefManager::SetLevel(20);
    if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::MainPanel);
    game.Seconds(1.0f);
    std::set<std::string> english = EnglishOnlyShapes(walked.file), storyLines;
    ASSERT_GT(english.size(), 300u);
    StoryShapes(walked.file, english, storyLines);
    ASSERT_GT(storyLines.size(), 30u) << walked.file << " translates too few story lines";
    // The menu reads English before the switch: the check sees what it should.
    EXPECT_FALSE(EnglishOnScreen("menu before", english).empty());
    PickLanguage(game, walked.language);
    if (HasFatalFailure()) return;

    engine::gl::TextRasterizer fonts(engine::gl::WindowOptions{}.fontPath);
    ASSERT_TRUE(fonts.Ok());
    std::vector<std::string> problems;
    std::set<std::string> seen;
    int screens = 0;
    const char* keep = std::getenv("HR_KEEP_SHOTS");
    auto check = [&](const std::string& screen) {
        ++screens;
        for (std::string& p : EnglishOnScreen(screen, english, &seen))
            problems.push_back(std::move(p));
        for (std::string& p : layoutcheck::Check(screen, game.Boot().Engine(), game.Window(), fonts))
            if (p.find("text fits") != std::string::npos) problems.push_back(std::move(p));
        if (keep) {
            std::string name = std::string(walked.file) + "_" + screen;
            for (char& c : name)
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
            engine::gl::Png::Write(std::string(keep) + "/" + name + ".png", game.Window().Capture());
        }
    };
    check("menu");

    // A run from the menu (a tap again should the first land while the menu's input still waits), then
    // its win screen.
    for (int attempt = 0; attempt < 3 && GameWindow::Status() != GameStatus::InGame; ++attempt) {
        game.Seconds(1.0f);
        game.Tap({game.Width() * 0.5f, game.Window().Height() * 0.5f});
        game.Press({game.Width() * 0.5f, game.Window().Height() * 0.35f});
        game.Seconds(1.5f);
        if (GameWindow::Status() != GameStatus::InGame) game.Release();
    }
    EXPECT_EQ(GameWindow::Status(), GameStatus::InGame);
    check("run HUD");
    game.Release();
    ASSERT_TRUE(GameWindow::EndRunAsWon(40));
    game.Seconds(4.0f);
    check("win screen");
    // Back on the menu for the panels and popups.
    if (UIManager* u = UIManager::Instance())
        if (engine::SceneObject* end =
                u->GetSceneObject()->GetTransform()->Find("GameEnd") != nullptr
                    ? u->GetSceneObject()->GetTransform()->Find("GameEnd")->GetSceneObject()
                    : nullptr)
            for (int i = 0; i < end->GetTransform()->ChildCount(); ++i)
                end->GetTransform()->GetChild(i)->GetSceneObject()->SetActive(false);
    if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::MainPanel);
    game.Seconds(1.0f);

    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    std::vector<ZorvikPanel*> panels;
    Walk(ui->GetSceneObject()->GetTransform(), [&](engine::Transform* t) {
        for (ZorvikPanel* p : t->GetSceneObject()->GetComponents<ZorvikPanel>())
            if (dynamic_cast<MainPanel*>(p) == nullptr && dynamic_cast<ZorvikPopupPanel*>(p) == nullptr &&
                NameOf(p->GetTransform()).rfind("DevTools/", 0) != 0)
                panels.push_back(p);
    });
    const std::set<std::string> missions = DataTextShapes(walked.file)["a daily mission's description"];
    const GameStatus ground = GameStatus::MainPanel;
    auto backToMenu = [&] {
        if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(ground);
    };
    for (ZorvikPanel* panel : panels) {
        if (NameOf(panel->GetTransform()).rfind("IdleArea/", 0) == 0)
            if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::IdleArea);
        panel->Show();
        game.Seconds(4.0f);
        check(NameOf(panel->GetTransform()));
        // On a loaded machine the day's missions were once not yet written in after four seconds (seen
        // now and then in the Chinese walk): a missions screen gets a few more to show a description.
        if (dynamic_cast<DailyMissions::DailyMissionsScreen*>(panel) != nullptr)
            for (int extra = 0; extra < 8 && !SeenAny(seen, missions); ++extra) {
                game.Seconds(1.0f);
                check(NameOf(panel->GetTransform()));
            }
        panel->Hide();
        backToMenu();
        game.Seconds(0.3f);
    }
    if (PopupPanelController* popups = ui->_popupPanelController)
        WalkPopups(game, *popups, check, backToMenu);

    // Each information page as it opens on its own at the menu or a run's start.
    InformationPopupPanel* info = nullptr;
    for (const PopupPanelData& data : ui->_popupPanelController->_popupPanelDatas)
        if (auto* page = dynamic_cast<InformationPopupPanel*>(data.PopupPanel)) info = page;
    ASSERT_NE(info, nullptr);
    for (std::size_t type = 0; type < EnumNames::Count<InformationPanelType>(); ++type) {
        info->ShowByType(static_cast<InformationPanelType>(type));
        game.Seconds(1.5f);
        check("information page " +
              std::string(EnumNames::ToString(static_cast<InformationPanelType>(type))));
        ui->_popupPanelController->HidePopup();
        backToMenu();
        game.Seconds(0.5f);
    }
    // A story dialog: Mira's question at the school and its two answers, typed out.
    if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::IdleArea);
    game.Seconds(0.5f);
    {
        using namespace StudioZorvik::DialogSystem;
        DialogPrefManager::SetNextDialogId(2, 1);
        DialogPrefManager::SetNextSpeech(2, 1, 12);
        DialogPrefManager::SetLastCompletedSpeech(2, 1, 11);
        DialogPanelController::StartDialog(2);
        game.Seconds(0.2f);
        DialogPanel* dialog =
            DialogPanelController::Instance() ? DialogPanelController::Instance()->Panel() : nullptr;
        ASSERT_NE(dialog, nullptr);
        dialog->OnCompleteButton();
        game.Seconds(1.0f);
        check("story dialog");
        bool read = false;
        for (const std::string& line : storyLines)
            read = read || seen.count(line) > 0;
        EXPECT_TRUE(read) << "the dialog shows none of the story's lines in " << walked.file;
        dialog->OnBackButton();
        game.Seconds(0.5f);
    }
    backToMenu();
    game.Seconds(0.5f);
    // The just-for-you offer, as the menu raises it once enough levels were played.
    UIManager::Raise(ui->OnShowJustForYouOffer);
    game.Seconds(1.5f);
    check("just-for-you offer");
    ui->_popupPanelController->HidePopup();
    backToMenu();
    game.Seconds(0.5f);

    for (const auto& [what, shapes] : DataTextShapes(walked.file)) {
        bool shown = false;
        for (const std::string& shape : shapes)
            shown = shown || seen.count(shape) > 0;
        EXPECT_TRUE(shown) << "the walk never read " << what << " in " << walked.file;
    }
    EXPECT_EQ(DataTextShapes(walked.file).size(), 5u)
        << "a kind of data text has no caption in " << walked.file;
    EXPECT_GT(screens, 20) << "the walk found too few screens";
    for (const std::string& p : problems)
        ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWalkTest,
                         ::testing::Values(Walked{StudioZorvik::LanguageType::Turkish, "tr_TR"},
                                           Walked{StudioZorvik::LanguageType::Arabic, "ar_SA"},
                                           Walked{StudioZorvik::LanguageType::Chinese, "zh_CN"}),
                         [](const ::testing::TestParamInfo<Walked>& info) {
                             return std::string(info.param.file);
                         });

} // namespace
