// The story data as it loads: the shipped story is whole, a record that names a missing one is an
// error line naming the file and the id, and names go into the texts.

#include "StoryFixture.h"

#include "game/core/LanguageParser.h"
#include "game/core/records/DialogValues.h"
#include "game/story/StoryData.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Resources.h"

#include <set>

namespace {

using namespace storytest;
using DialogSystem::DialogList;

// Checks the real data, not a sample. The ids picked out are ones the progress code counts on:
// CheckNewStory() goes from dialog 21 of character 2, ended at speech 578, to dialog 22.
TEST(StoryDataTest, TheShippedStoryIsWhole) {
    engine::Log::SetStderr(false);
    const DialogList list = DialogList::Load();
    EXPECT_TRUE(list.Valid()) << (list.Errors().empty() ? "" : list.Errors().front());
    ASSERT_NE(list.FindDialog(-1, 0), nullptr) << "the story begins with the narrator's dialog 0";
    // A hard stop, because the next line looks inside this dialog and would otherwise follow a
    // null pointer.
    ASSERT_NE(list.FindDialog(2, 21), nullptr);
    EXPECT_NE(list.FindDialog(2, 21)->FindSpeech(578), nullptr) << "the speech the new story starts from";
    EXPECT_NE(list.FindDialog(2, 22), nullptr);
    // Dialog 21 exists for character 2, so this shows that the lookup needs both ids to match. A
    // search by dialog id alone would find it here.
    EXPECT_EQ(list.FindDialog(3, 21), nullptr) << "a dialog belongs to its character";
}

// Every speech and every worded choice has its own story line in each language file, and the English
// line says what the record says (the dialogs show the record's text in English).
TEST(StoryDataTest, EveryStoryLineHasItsTranslationInEachLanguage) {
    engine::Log::SetStderr(false);
    // The parser is a component and needs a scene object to sit on, so an engine has to exist
    // before it and outlive it.
    engine::Engine eng;
    LanguageParser* parser = engine::SceneObject::Create("Language")->AddComponent<LanguageParser>();
    const DialogList list = DialogList::Load();
    std::vector<std::pair<int, std::string>> lines;
    // Gathers id and text pairs from one dialog. A choice without words is skipped, as it has
    // nothing to translate.
    auto speechLines = [&](const DialogSystem::DialogData& d) {
        for (const DialogSystem::SpeechData& s : d.SpeechDatas) {
            lines.emplace_back(s.TranslationId, s.SpeechText);
            for (const DialogSystem::ChoiceData& c : s.ChoiceDatas)
                if (!c.ChoiceText.empty()) lines.emplace_back(c.TranslationId, c.ChoiceText);
        }
    };
    // The two cut-point dialogs are held apart from DialogDatas, so the loop over that list would
    // miss their lines.
    speechLines(list.CutPointLevelsDialogData);
    speechLines(list.CutPointHairScoreDialogData);
    for (const DialogSystem::DialogData& d : list.DialogDatas)
        speechLines(d);
    std::set<int> ids;
    for (const auto& [id, text] : lines) {
        EXPECT_GE(id, DialogSystem::DialogValues::StorySpeechesTranslationStartId) << text;
        // insert() reports false for an id already in the set. Two texts sharing an id would share
        // one line in the language files, and one of them would show the wrong words.
        EXPECT_TRUE(ids.insert(id).second) << "translation id " << id << " is used twice";
    }
    for (const char* file : {"en_US.txt", "tr_TR.txt"}) {
        std::optional<std::string> text = engine::Resources::LoadText(std::string("Languages/") + file);
        ASSERT_TRUE(text.has_value()) << file;
        const std::vector<std::string> values = parser->LoadData(*text);
        for (const auto& [id, english] : lines) {
            // Translation ids count from 1 and the parsed values from 0, so id n is read at n - 1.
            // The last usable id therefore equals the size, and a larger one must stop the test
            // before the access.
            ASSERT_LE(static_cast<std::size_t>(id), values.size()) << file << " has no line " << id;
            const std::string& line = values[static_cast<std::size_t>(id - 1)];
            EXPECT_FALSE(line.empty()) << file << " line " << id;
            if (std::string(file) == "en_US.txt") {
                // The record's text is English, so only that file can be compared word for word.
                // For the Turkish file a line that is not empty has to do.
                EXPECT_EQ(line, english) << "line " << id;
            }
        }
    }
}

TEST(StoryDataTest, AMissingRecordIsNamedAndTheStoryIsRefused) {
    engine::Log::SetStderr(false);
    engine::LogCapture log;
    struct Case {
        const char* what;
        const char* json;
        const char* error;
    };
    // Shared by the cases so that the cut-point dialogs and characters 2 and -1 are in order and
    // the one broken link in "Dialogs" is what gets reported. It ends in a comma because the
    // case's own part is appended to it.
    const std::string cut = R"("CutPointLevels": {"Speeches": [{"Id": 1, "Text": "x", "Choices": [{}]}]},
        "CutPointHairScore": {"Speeches": [{"Id": 1, "Text": "x", "Choices": [{}]}]},
        "Characters": [{"Id": -1, "Name": "Guide"}, {"Id": 2, "Name": "Mira"}],)";
    const Case cases[] = {
        {"a missing speech", R"("Dialogs": [{"Id": 0, "CharacterId": 2, "Speeches": [
             {"Id": 0, "Choices": [{"NextSpeechId": 5}]}]}])",
         "dialog 0 speech 0 leads to speech 5"},
        {"a missing next dialog", R"("Dialogs": [{"Id": 0, "CharacterId": 2, "Speeches": [
             {"Id": 0, "Choices": [{"NextSpeechId": -1, "NextInteractionsNextDialogId": 9}]}]}])",
         "names next dialog 9"},
        {"a missing character", R"("Dialogs": [{"Id": 0, "CharacterId": 4, "Speeches": [
             {"Id": 0, "Choices": [{"NextSpeechId": -1}]}]}])",
         "names character 4"},
        {"a speech without a choice", R"("Dialogs": [{"Id": 0, "CharacterId": 2, "Speeches": [{"Id": 0}]}])",
         "speech 0 has no choice"},
    };
    for (const Case& c : cases) {
        // The capture is emptied for each case, so that a match found in it can only come from the
        // list loaded next.
        log.Clear();
        const DialogList list = DialogList::FromString("{" + cut + c.json + "}", "Story/Test.json");
        EXPECT_FALSE(list.Valid()) << c.what;
        ASSERT_FALSE(list.Errors().empty()) << c.what;
        // Looks at the first error, the one that the other tests print and a reader sees first.
        // The message is matched in part, as the file's name is in it too.
        EXPECT_NE(list.Errors().front().find(c.error), std::string::npos)
            << c.what << ": " << list.Errors().front();
        EXPECT_NE(list.Errors().front().find("Story/Test.json"), std::string::npos) << c.what;
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, c.error)) << c.what;
    }
    // Text that cannot be parsed gives a list that is not valid, not an exception, so callers can
    // handle it like a broken story.
    EXPECT_FALSE(DialogList::FromString("not json", "Story/Bad.json").Valid());
}

TEST(StoryDataTest, NamesReplaceTheirMarkers) {
    engine::Log::SetStderr(false);
    DialogPanelController::SetDialogs(DialogList::FromString(
        R"({"Characters": [{"Id": 3, "Name": "Ada"}, {"Id": -1, "Name": "Guide"}]})", "Story/Names.json"));
    DialogPanelController::StoryPlayerName = "Sam<b>";
    // Character 3 is replaced in both places. Character 5 is not in the list, so its marker
    // vanishes and leaves "and ,". From the player's name the < and > are dropped but the letter
    // between them stays: Sam<b> becomes Samb.
    EXPECT_EQ(DialogPanelController::ChangeCharacterNames(
                  "{Character3} and {Character5}, {Character3}! {PlayerName}"),
              "Ada and , Ada! Samb")
        << "an unknown id becomes empty; a name never opens a tag";
    // The name and the dialogs are static, so they are put back for the tests that follow in the
    // same process. The rename test, for one, expects to find Miravel.
    DialogPanelController::StoryPlayerName = "Miravel";
    DialogPanelController::SetDialogs(DialogList::Load());
}

} // namespace
