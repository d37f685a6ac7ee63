/*
 * Drives a LanguageParser from raw text to finished record. LoadData turns the text of a language
 * file into a list of values, one for each line that is not blank, and SetLocalizationBase hands
 * those values out by position, so the order of lines carries the meaning and the key names do
 * not. SetLanguage runs the same path for a language's own file and returns the parser's one
 * record, which later loads refill. The last test works on a bare LocalizationBase and needs no
 * engine.
 */
#include "game/core/LanguageParser.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace StudioZorvik;

namespace {

/// A file of `count` lines "K<i>,text<i>", with line `at` replaced when given.
std::string File(int count, int at = -1, const std::string& line = {}) {
    // Each line ends in a newline, the last one too, and that must not add a value: File(4) has to
    // load as exactly 4 values.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i == at ? line : "K" + std::to_string(i) + ",text" + std::to_string(i)) + "\n";
    return text;
}

class LanguageParserTest : public ::testing::Test {
protected:
    // Some cases provoke warnings and errors on purpose. LogCapture still sees them while stderr
    // is off.
    void SetUp() override { engine::Log::SetStderr(false); }
    // Declared before parser because members are initialised in this order, and the scene object
    // is created in parser's initialiser.
    engine::Engine eng;
    LanguageParser* parser = engine::SceneObject::Create("Language")->AddComponent<LanguageParser>();
};

TEST_F(LanguageParserTest, LineRules) {
    struct Case {
        int line;
        std::string text;
        std::string expected;
    } cases[] = {
        {3, "KEY,one, two", "one, two"},             // commas inside the text stay
        {3, "KEY,\"quoted\"", "quoted"},             // quotes go
        {3, "KEY,a\\nb", "anb"},                     // outside the story a backslash just goes
        {200, "KEY,a\\nb", "a\r\nb"},                // in the story it is a line break
        {3, "KEY,and/or", "andor"},                  // a slash goes
        {3, "KEY,<b>\"x\"/y</b>", "<b>\"x\"/y</b>"}, // a closing tag keeps both
        {3, "KEY,crlf\r", "crlf\r"},                 // nothing is trimmed
        {3, "NOSEPARATOR", ""},                      // keeps its place, without a text
    };
    for (const Case& c : cases) {
        std::vector<std::string> values = parser->LoadData(File(c.line + 1, c.line, c.text));
        ASSERT_EQ(values.size(), static_cast<std::size_t>(c.line + 1)) << c.text;
        EXPECT_EQ(values[static_cast<std::size_t>(c.line)], c.expected) << c.text;
    }
}

TEST_F(LanguageParserTest, BlankLinesShiftLinesButNotValues) {
    std::vector<std::string> values = parser->LoadData(File(14, 10, "   \r"));
    ASSERT_EQ(values.size(), 13u);
    EXPECT_EQ(values[10], "text11");
}

TEST_F(LanguageParserTest, FillsKeysThenStorySpeeches) {
    // The first 137 values (0 to 136) fill keys and the rest become speeches, so 140 lines leave
    // three: text137 to text139.
    parser->SetLocalizationBase(parser->LoadData(File(140)), true);
    LocalizationBase& record = parser->ActiveRecord();
    EXPECT_EQ(record.Get(LangVal::SWIPETOPLAY), "text0");
    EXPECT_EQ(record.Get(LangVal::MOREKEYS), "text136");
    EXPECT_EQ(record.Get(LangVal::Reserved45), "text45");
    // praise texts: NICEHAIR, CHIC, CLASSY, SUPERLONG, RAPUNZEL
    EXPECT_EQ(record.VISUAL_FEEDBACK_TEXTS[2], "text43");
    EXPECT_EQ(record.VISUAL_FEEDBACK_TEXTS[4], "text42");
    ASSERT_EQ(record.IdleStorySpeeches.size(), 3u);
    // A speech is stored under its value index plus one: text137 is found at 138.
    EXPECT_EQ(record.IdleStorySpeeches.at(138), "text137");
    EXPECT_EQ(record.IdleStorySpeeches.at(140), "text139");

    struct Case {
        int count;
        bool idle;
        std::size_t speeches;
        std::string first;
    } cases[] = {
        {138, true, 1, "text137"},  // exactly one speech
        {137, true, 1, "text137"},  // none in the file: the earlier one stays
        {150, false, 1, "text137"}, // switch off: the earlier one stays
    };
    // The rows build on each other. The first cuts three speeches down to one, which shows that a
    // new set replaces the old; the other two then expect that single speech to survive.
    for (const Case& c : cases) {
        parser->SetLocalizationBase(parser->LoadData(File(c.count)), c.idle);
        EXPECT_EQ(record.IdleStorySpeeches.size(), c.speeches) << c.count;
        EXPECT_EQ(record.IdleStorySpeeches.at(138), c.first) << c.count;
    }
}

TEST_F(LanguageParserTest, ShippedFilesLoadAndMissingOnesFallBackToEnglish) {
    LocalizationBase* english = parser->SetLanguage(LanguageType::English, true);
    EXPECT_EQ(english->Get(LangVal::SHOP), "Shop");
    EXPECT_EQ(english->Get(LangVal::LOADING), "Loading...");
    EXPECT_FALSE(english->IdleStorySpeeches.empty());

    EXPECT_EQ(parser->SetLanguage(LanguageType::Turkish, true)->Get(LangVal::SHOP), "Mağaza");
    // The pointer taken for English now reads Turkish texts, so the English checks had to come
    // before this load.
    EXPECT_EQ(parser->SetLanguage(LanguageType::Turkish, true), english); // one record, refilled

    engine::LogCapture log;
    // The record held Turkish until here, so "Shop" can only come from loading English again, not
    // from leftovers.
    EXPECT_EQ(parser->SetLanguage(LanguageType::Korean, true)->Get(LangVal::SHOP), "Shop");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "falls back to English"));
}

TEST_F(LanguageParserTest, ShortFileKeepsThePreviousTexts) {
    parser->SetLanguage(LanguageType::English, true);
    parser->languageNames = {{LanguageType::English, "en_US"}, {LanguageType::German, "../outside"}};
    engine::LogCapture log;
    EXPECT_EQ(parser->SetLanguage(LanguageType::German, true)->Get(LangVal::SHOP), "Shop");
    // The table is replaced as a whole, so English has no name any more and cannot serve as the
    // fallback. The record then keeps the texts it already had.
    parser->languageNames = {{LanguageType::German, "de_DE"}};
    EXPECT_EQ(parser->SetLanguage(LanguageType::German, true)->Get(LangVal::SHOP), "Shop");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "no language file could be loaded"));
}

// The system name decides when it is known. With "Unknown" the culture names are looked at, where
// en-US does not stop ko-KR from winning, and then the locale code, which gives Hindi for "hi" but
// leaves "de" at English.
TEST_F(LanguageParserTest, SystemLanguageChoice) {
    struct Case {
        std::string system, culture, uiCulture, locale;
        LanguageType expected;
    } cases[] = {
        {"English", "", "", "", LanguageType::English},
        {"Greek", "", "", "", LanguageType::English},
        {"Norwegian", "", "", "", LanguageType::English},
        {"SerboCroatian", "", "", "", LanguageType::Serbian},
        {"ChineseTraditional", "", "", "", LanguageType::Chinese},
        {"ChineseSimplified", "", "", "", LanguageType::Chinese},
        {"Turkish", "", "", "", LanguageType::Turkish},
        {"Unknown", "fr-FR", "", "", LanguageType::French},
        {"Unknown", "en-US", "ko-KR", "", LanguageType::Korean},
        {"Unknown", "xx-YY", "", "hi", LanguageType::Hindi},
        {"Unknown", "xx-YY", "", "de", LanguageType::English},
        {"Unknown", "", "", "", LanguageType::English},
    };
    for (const Case& c : cases) {
        engine::PlatformFacts facts;
        facts.systemLanguage = c.system;
        facts.cultureName = c.culture;
        facts.uiCultureName = c.uiCulture;
        facts.localeLanguageCode = c.locale;
        // Lasts until the end of the loop body, so no row sees the facts of the one before.
        engine::ScopedPlatformFacts scoped(facts);
        EXPECT_EQ(parser->GetLanguageTypeFromSystemLanguage(), c.expected) << c.system << " " << c.culture;
    }
}

// With isChina set, Get reads the fixed fields and ignores langValues. Some keys share a field
// (TOOSHORT and FAIL), and one joins two fields with a space: "tap" and "fever" give "tap fever".
TEST(LocalizationBaseTest, FixedFieldRecord) {
    LocalizationBase record;
    record.isChina = true;
    record.SetFixed("FAIL", "F");
    record.SetFixed("TAP_FOR_TEXT", "tap");
    record.SetFixed("FEVER_MODE", "fever");
    record.SetFixed("DIAMOND", "dia");
    record.VISUAL_FEEDBACK_TEXTS = {"a", "b", "c", "d", "e"};
    record.langValues[LangVal::SETTINGS] = "table text";
    EXPECT_EQ(record.Get(LangVal::TOOSHORT), "F");
    EXPECT_EQ(record.Get(LangVal::FAIL), "F");
    EXPECT_EQ(record.Get(LangVal::TAPFORFEVERMODE), "tap fever");
    EXPECT_EQ(record.Get(LangVal::SETTINGS), ""); // key 4 has no fixed field
    EXPECT_EQ(record.Get(LangVal::DIAMOND), "dia");
    EXPECT_EQ(record.Get(LangVal::SUPERLONG), "d");
    EXPECT_EQ(record.Get(LangVal::CLASSY), "c");
    EXPECT_EQ(record.Get(LangVal::UPGRADES), "");
    EXPECT_FALSE(record.SetFixed("NOT_A_FIELD", "x"));
    // Only the source of the lookup changes here. SETTINGS now comes from the table, and SHOP,
    // which has no entry there, reads as empty.
    record.isChina = false;
    EXPECT_EQ(record.Get(LangVal::SETTINGS), "table text");
    EXPECT_EQ(record.Get(LangVal::SHOP), "");
}

} // namespace
