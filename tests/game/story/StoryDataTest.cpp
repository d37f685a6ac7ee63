// The story data as it loads: the shipped story is whole, a record that names a missing one is an
// error line naming the file and the id, and names go into the texts.

#include "StoryFixture.h"

#include "game/story/StoryData.h"

namespace {

using namespace storytest;
using DialogSystem::DialogList;

TEST(StoryDataTest, TheShippedStoryIsWhole) {
    engine::Log::SetStderr(false);
    const DialogList list = DialogList::Load();
    EXPECT_TRUE(list.Valid()) << (list.Errors().empty() ? "" : list.Errors().front());
    ASSERT_NE(list.FindDialog(-1, 0), nullptr) << "the story begins with the narrator's dialog 0";
    ASSERT_NE(list.FindDialog(2, 21), nullptr);
    EXPECT_NE(list.FindDialog(2, 21)->FindSpeech(578), nullptr) << "the speech the new story starts from";
    EXPECT_NE(list.FindDialog(2, 22), nullptr);
    EXPECT_EQ(list.FindDialog(3, 21), nullptr) << "a dialog belongs to its character";
}

TEST(StoryDataTest, AMissingRecordIsNamedAndTheStoryIsRefused) {
    engine::Log::SetStderr(false);
    engine::LogCapture log;
    struct Case {
        const char* what;
        const char* json;
        const char* error;
    };
    const std::string cut = R"("CutPointLevels": {"Speeches": [{"Id": 1, "Text": "x", "Choices": [{}]}]},
        "CutPointHairScore": {"Speeches": [{"Id": 1, "Text": "x", "Choices": [{}]}]},
        "Characters": [{"Id": -1, "Name": "Guide"}, {"Id": 2, "Name": "Mira"}],)";
    const Case cases[] = {
        {"a missing speech", R"("Dialogs": [{"Id": 0, "CharacterId": 2, "Speeches": [
             {"Id": 0, "Choices": [{"NextSpeechId": 5}]}]}])", "dialog 0 speech 0 leads to speech 5"},
        {"a missing next dialog", R"("Dialogs": [{"Id": 0, "CharacterId": 2, "Speeches": [
             {"Id": 0, "Choices": [{"NextSpeechId": -1, "NextInteractionsNextDialogId": 9}]}]}])",
         "names next dialog 9"},
        {"a missing character", R"("Dialogs": [{"Id": 0, "CharacterId": 4, "Speeches": [
             {"Id": 0, "Choices": [{"NextSpeechId": -1}]}]}])", "names character 4"},
        {"a speech without a choice", R"("Dialogs": [{"Id": 0, "CharacterId": 2, "Speeches": [{"Id": 0}]}])",
         "speech 0 has no choice"},
    };
    for (const Case& c : cases) {
        log.Clear();
        const DialogList list = DialogList::FromString("{" + cut + c.json + "}", "Story/Test.json");
        EXPECT_FALSE(list.Valid()) << c.what;
        ASSERT_FALSE(list.Errors().empty()) << c.what;
        EXPECT_NE(list.Errors().front().find(c.error), std::string::npos) << c.what << ": " << list.Errors().front();
        EXPECT_NE(list.Errors().front().find("Story/Test.json"), std::string::npos) << c.what;
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, c.error)) << c.what;
    }
    EXPECT_FALSE(DialogList::FromString("not json", "Story/Bad.json").Valid());
}

TEST(StoryDataTest, NamesReplaceTheirMarkers) {
    engine::Log::SetStderr(false);
    DialogPanelController::SetDialogs(DialogList::FromString(
        R"({"Characters": [{"Id": 3, "Name": "Ada"}, {"Id": -1, "Name": "Guide"}]})", "Story/Names.json"));
    DialogPanelController::StoryPlayerName = "Sam<b>";
    EXPECT_EQ(DialogPanelController::ChangeCharacterNames("{Character3} and {Character5}, {Character3}! {PlayerName}"),
              "Ada and , Ada! Samb")
        << "an unknown id becomes empty; a name never opens a tag";
    DialogPanelController::StoryPlayerName = "Miravel";
    DialogPanelController::SetDialogs(DialogList::Load());
}

} // namespace
