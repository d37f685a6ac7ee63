/*
 * Checks which language the game starts in, how a switch reaches texts and screens, and that a
 * chosen language outlasts a restart. A switch goes through the initializer, which loads the
 * texts, tells the screens and the bound labels, and raises its own event last. It also answers
 * the static hooks of ZorvikTime for unit texts and reading direction, so those follow the active
 * language and must go when the initializer does.
 */
#include "BootFixture.h"

#include "game/core/LanguageInitializer.h"
#include "game/core/LanguageSelector.h"
#include "game/core/PrefManager.h"
#include "game/services/ZorvikTime.h"
#include "game/ui/UIManager.h"
#include "support/TempFolder.h"

#include "game/framework/TextUpdater.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

#include <algorithm>

using namespace StudioZorvik;
using coretest::BootedGame;
using TimeSystem::ZorvikTime;

namespace {

class LanguageInitializerTest : public BootedGame {
protected:
    // Read at each call, since one test boots the game several times.
    LanguageInitializer* initializer() { return LanguageInitializer::instance(); }
};

TEST_F(LanguageInitializerTest, StartsInTheSystemLanguage) {
    // Two ways of falling back are told apart. Greek is not among the supported types, so the type
    // itself becomes English. German keeps its type and only its texts come out in English.
    struct Case {
        std::string system;
        LanguageType expected;
        std::string shop;
    } cases[] = {
        {"Turkish", LanguageType::Turkish, "Mağaza"},
        {"Greek", LanguageType::English, "Shop"},
        {"German", LanguageType::German, "Shop"}, // no German file ships: English texts
    };
    for (const Case& c : cases) {
        engine::PlatformFacts facts = engine::Platform::Facts();
        facts.systemLanguage = c.system;
        // Must be in place before the boot, when the system language is read. It ends with each
        // pass of the loop.
        engine::ScopedPlatformFacts scoped(facts);
        Boot({}, true);
        ASSERT_NE(initializer(), nullptr);
        EXPECT_EQ(initializer()->activeLaneguageType, c.expected) << c.system;
        EXPECT_EQ(initializer()->ActiveLanguage()->Get(LangVal::SHOP), c.shop) << c.system;
        // Ends the game while its faked facts still hold, and clears the way for the next boot.
        boot.reset();
    }
}

TEST_F(LanguageInitializerTest, ASwitchReloadsTheTextsAndTellsTheScreens) {
    // The leaderboard is switched on because its tier event is among those expected.
    Boot({{"leaderboard_active_v404", "true"}});
    std::vector<std::string> raised;
    ZorvikHandler<> texts([&] { raised.push_back("texts"); }, "Texts");
    ZorvikHandler<> tiers([&] { raised.push_back("tiers"); }, "Tiers");
    ZorvikHandler<LanguageType> changed([&](LanguageType t) { raised.push_back(EnumNames::ToString(t)); },
                                        "Changed");
    UIManager::uiManager->OnInitializeLevelTexts += texts;
    UIManager::uiManager->OnLeaderboardSetTierInfos += tiers;
    LanguageInitializer::OnLanguageChange += changed;

    initializer()->UpdateDebugLanguage(LanguageType::Turkish);
    // The order counts: the general event comes last, so its listeners find the texts and tiers
    // already handled.
    EXPECT_EQ(raised, (std::vector<std::string>{"texts", "tiers", "Turkish"}));
    EXPECT_EQ(initializer()->ActiveLanguage()->Get(LangVal::SETTINGS), "Ayarlar");
    EXPECT_FALSE(ZorvikTime::OnIsRightToLeftLanguages.Invoke());

    for (LanguageType rtl : {LanguageType::Arabic, LanguageType::Hebrew}) {
        initializer()->UpdateDebugLanguage(rtl);
        EXPECT_TRUE(ZorvikTime::OnIsRightToLeftLanguages.Invoke()) << EnumNames::ToString(rtl);
    }
    // Going back to English shows that the reading direction is worked out from the active
    // language and does not stick after Hebrew.
    initializer()->UpdateDebugLanguage(LanguageType::English);
    EXPECT_FALSE(ZorvikTime::OnIsRightToLeftLanguages.Invoke());
    EXPECT_EQ(ZorvikTime::OnHourTextLocalization.Invoke(), "h");
    EXPECT_EQ(ZorvikTime::OnDayTextLocalization.Invoke(), "d");

    // The event is static and the handler refers to a local list, so it is removed before the test
    // ends.
    LanguageInitializer::OnLanguageChange -= changed;
}

TEST_F(LanguageInitializerTest, BoundTextsFollowTheSwitch) {
    Boot();
    EXPECT_EQ(Felmora::TextUpdater::CaptionOf(Felmora::TextName::SHOP), "Shop");
    engine::SceneObject* label = engine::SceneObject::Create("ShopLabel");
    auto* text = label->AddComponent<engine::Text>();
    auto* binder = label->AddComponent<Felmora::TextUpdater>();
    binder->textName = Felmora::TextName::SHOP;
    binder->texts = {engine::Ref<engine::Text>(text)};
    // The first text is asked for by hand; after the switch below the label must change with no
    // further call from here.
    binder->UpdateText();
    EXPECT_EQ(text->GetText(), "Shop");

    initializer()->UpdateDebugLanguage(LanguageType::Turkish);
    EXPECT_EQ(text->GetText(), "Mağaza");
    EXPECT_EQ(Felmora::TextUpdater::CaptionOf(Felmora::TextName::SHOP), "Mağaza");
    const auto& found = initializer()->textUpdaters;
    // The initializer must know the label exactly once: missing, it would not be updated, and
    // listed twice, it would be updated twice.
    EXPECT_EQ(std::count_if(found.begin(), found.end(), [&](const auto& ref) { return ref.Get() == binder; }),
              1);
}

TEST_F(LanguageInitializerTest, TheDropDownListsTheLanguagesWithTablesAndKeepsTheChoice) {
    Boot();
    engine::SceneObject* object = engine::SceneObject::Create("LanguageDropdown");
    auto* dropdown = object->AddComponent<engine::Dropdown>();
    // The selector fills the drop-down beside it when it starts, so the drop-down is added first
    // and a step follows.
    object->AddComponent<LanguageSelector>();
    Step(); // Start
    std::vector<std::string> shown;
    for (const auto& option : dropdown->Options())
        shown.push_back(option.text);
    // In value order, each by its own name.
    EXPECT_EQ(shown, (std::vector<std::string>{"العربية", "English", "עברית", "Türkçe", "中文"}));
    EXPECT_EQ(dropdown->Value(), 1); // the active language
    // The value is a position in the list shown, not the number of the language type: 3 is the
    // fourth entry, Turkish.
    dropdown->SetValue(3);
    EXPECT_EQ(initializer()->activeLaneguageType, LanguageType::Turkish);
    EXPECT_EQ(initializer()->ActiveLanguage()->Get(LangVal::SHOP), "Mağaza");
    // The choice is also stored, by the name of the type, which is what the next launch reads.
    EXPECT_EQ(PrefManager::GetLanguage(), "Turkish");
    dropdown->SetValue(4);
    EXPECT_EQ(initializer()->ActiveLanguage()->Get(std::string_view("UI_SETTINGS")), "设置");
    dropdown->SetValue(0);
    EXPECT_EQ(initializer()->activeLaneguageType, LanguageType::Arabic);
    EXPECT_EQ(initializer()->ActiveLanguage()->Get(std::string_view("UI_SETTINGS")), "الإعدادات");
    EXPECT_EQ(initializer()->ActiveLanguage()->Get(std::string_view("ITEM_Bag2")), "حقيبة صفراء");
}

TEST_F(LanguageInitializerTest, AChosenLanguageWinsOverTheSystemLanguageAtTheNextLaunch) {
    // Declared outside the loop, so that the second launch finds what the first one stored.
    testsupport::TempFolder data;
    // The entries say what is stored when each launch begins: nothing for the first, then the
    // Turkish that the first pass leaves behind.
    for (const char* stored : {"", "Turkish"}) {
        BootOptions options;
        options.dataDir = data.Path();
        options.frames = 5;
        // Belongs to one pass of the loop, so the first game has ended before the second starts.
        GameBoot launch(options);
        ASSERT_TRUE(launch.Start());
        launch.Run();
        ASSERT_NE(initializer(), nullptr);
        if (*stored == '\0') {
            EXPECT_EQ(initializer()->activeLaneguageType, LanguageType::English);
            PrefManager::SetLanguage("Turkish"); // as the settings' drop-down keeps it
        } else {
            EXPECT_EQ(initializer()->activeLaneguageType, LanguageType::Turkish);
            EXPECT_EQ(initializer()->ActiveLanguage()->Get(LangVal::SHOP), "Mağaza");
        }
    }
}

TEST_F(LanguageInitializerTest, UnitTextsLoseTheirCarriageReturns) {
    Boot();
    LocalizationBase& record = initializer()->Parser()->ActiveRecord();
    // Written straight into the active record, as a text file with Windows line ends would leave
    // it. The hook gives back "sa", without the carriage return.
    record.langValues[LangVal::H_HOUR] = "sa\r";
    record.langValues[LangVal::D_DAY] = "g\r";
    EXPECT_EQ(ZorvikTime::OnHourTextLocalization.Invoke(), "sa");
    EXPECT_EQ(ZorvikTime::OnDayTextLocalization.Invoke(), "g");
}

TEST_F(LanguageInitializerTest, TheHooksGoWithTheInitializer) {
    Boot();
    boot.reset();
    // The hooks are static and outlive the game. One left behind would call into an initializer
    // that no longer exists.
    EXPECT_FALSE(ZorvikTime::OnIsRightToLeftLanguages.HasHandlers());
    EXPECT_FALSE(ZorvikTime::OnHourTextLocalization.HasHandlers());
}

} // namespace
