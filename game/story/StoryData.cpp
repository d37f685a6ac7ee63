/*
 * Turns the story's JSON text into the records of a DialogList and checks that they fit together.
 * Load fetches the text and hands it to FromString, which parses it, fills the lists through the
 * small readers and ends with Validate. The readers add no errors: a missing key or one of the
 * wrong type becomes a default, and problems are recorded through Fail by the callers or by
 * Validate. A list with errors is still returned, so ask Valid() before using it.
 */
#include "game/story/StoryData.h"

#include "engine/assets/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/Resources.h"

#include <set>

namespace StudioZorvik::DialogSystem {

namespace {

using Json = nlohmann::json;

// Only a JSON integer counts: 5 is read, while 5.0 and "5" give the fallback, just like a missing
// key.
int Int(const Json& j, const char* key, int fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

std::string Str(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

engine::Color Colour(const Json& j, const char* key, engine::Color fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    engine::Color c = fallback;
    std::string error;
    // A failed read returns the fallback and not c, so a colour that was read only in part never
    // gets out.
    if (!engine::FieldCodec<engine::Color>::Read(*it, c, error, {})) return fallback;
    return c;
}

// The match is exact, so "npc" or a missing owner makes the speech the narrator's.
SpeechOwner Owner(const std::string& name) {
    if (name == "Player") return SpeechOwner::Player;
    if (name == "NPC") return SpeechOwner::NPC;
    return SpeechOwner::Narrator;
}

DialogData ReadDialog(const Json& j) {
    DialogData d;
    // A non-object still yields a dialog, with id 0 and no speeches, which Validate then reports.
    if (!j.is_object()) return d;
    d.Id = Int(j, "Id", 0);
    d.CharacterId = Int(j, "CharacterId", 0);
    auto speeches = j.find("Speeches");
    if (speeches == j.end() || !speeches->is_array()) return d;
    for (const Json& s : *speeches) {
        if (!s.is_object()) continue;
        SpeechData speech;
        speech.Id = Int(s, "Id", 0);
        speech.TranslationId = Int(s, "TranslationId", 0);
        speech.Owner = Owner(Str(s, "Owner"));
        speech.SpeechText = Str(s, "Text");
        auto choices = s.find("Choices");
        if (choices != s.end() && choices->is_array()) {
            for (const Json& c : *choices) {
                if (!c.is_object()) continue;
                ChoiceData choice;
                choice.TranslationId = Int(c, "TranslationId", 0);
                choice.ChoiceText = Str(c, "Text");
                // A choice without this key ends the dialog, since -1 is the end mark.
                choice.NextSpeechId = Int(c, "NextSpeechId", -1);
                choice.Price = Int(c, "Price", 0);
                choice.SetNextInteractionAfterBuilding =
                    c.value("SetNextInteractionAfterBuilding", false) == true;
                choice.NextInteractionId = Int(c, "NextInteractionId", 0);
                choice.AfterBuildingNextInteractionId = Int(c, "AfterBuildingNextInteractionId", -1);
                choice.NextInteractionsNextDialogId = Int(c, "NextInteractionsNextDialogId", 0);
                speech.ChoiceDatas.push_back(std::move(choice));
            }
        }
        d.SpeechDatas.push_back(std::move(speech));
    }
    return d;
}

} // namespace

// Ids are compared, not positions, and the first match wins. The pointer refers into SpeechDatas,
// so it is good only until that vector changes or goes away.
const SpeechData* DialogData::FindSpeech(int speechId) const {
    for (const SpeechData& s : SpeechDatas)
        if (s.Id == speechId) return &s;
    return nullptr;
}

const DialogData* DialogList::FindDialog(int dialogId) const {
    for (const DialogData& d : DialogDatas)
        if (d.Id == dialogId) return &d;
    return nullptr;
}

// Stricter than the lookup by id alone: a dialog that exists but belongs to another character
// gives null.
const DialogData* DialogList::FindDialog(int characterId, int dialogId) const {
    for (const DialogData& d : DialogDatas)
        if (d.Id == dialogId && d.CharacterId == characterId) return &d;
    return nullptr;
}

const DialogCharacterData* DialogList::FindCharacter(int id) const {
    for (const DialogCharacterData& c : CharacterDatas)
        if (c.Id == id) return &c;
    return nullptr;
}

DialogList DialogList::Load(const std::string& resourcePath) {
    std::optional<std::string> text = engine::Resources::LoadText(resourcePath);
    if (!text) {
        DialogList list;
        list.Fail(resourcePath, "the file is missing");
        return list;
    }
    return FromString(*text, resourcePath);
}

DialogList DialogList::FromString(const std::string& text, const std::string& fileName) {
    DialogList list;
    const Json doc = engine::json::Parse(text, fileName, {true});
    // Returning here skips Validate, so a broken file gives this one error instead of a string of
    // complaints about empty lists.
    if (doc.is_discarded() || !doc.is_object()) {
        list.Fail(fileName, "not a JSON object");
        return list;
    }
    if (auto it = doc.find("CutPointLevels"); it != doc.end())
        list.CutPointLevelsDialogData = ReadDialog(*it);
    if (auto it = doc.find("CutPointHairScore"); it != doc.end())
        list.CutPointHairScoreDialogData = ReadDialog(*it);
    if (auto it = doc.find("Dialogs"); it != doc.end() && it->is_array())
        for (const Json& d : *it)
            list.DialogDatas.push_back(ReadDialog(d));
    if (auto it = doc.find("Characters"); it != doc.end() && it->is_array())
        for (const Json& c : *it) {
            // Unlike a dialog, a character that is not an object is dropped; it shows up in
            // Validate only if a dialog names its id.
            if (!c.is_object()) continue;
            DialogCharacterData ch;
            ch.Id = Int(c, "Id", 0);
            ch.Name = Str(c, "Name");
            ch.CharacterImage = Str(c, "Image");
            // The member's own default is passed as the fallback, so the default colours are kept
            // in one place, the struct.
            ch.NameTagColor = Colour(c, "NameTagColor", ch.NameTagColor);
            ch.SpeechBoxShadowColor = Colour(c, "SpeechBoxShadowColor", ch.SpeechBoxShadowColor);
            ch.SpeechBoxArrowColor = Colour(c, "SpeechBoxArrowColor", ch.SpeechBoxArrowColor);
            list.CharacterDatas.push_back(std::move(ch));
        }
    list.Validate(fileName);
    return list;
}

void DialogList::Fail(const std::string& fileName, const std::string& what) {
    const std::string line = fileName + ": " + what;
    errors_.push_back(line);
    engine::Log::Error("story data " + line);
}

// Runs after the lists are filled because references may point forward: a choice in the first
// dialog can name the last one. Problems are collected without stopping, so one load shows them
// all.
void DialogList::Validate(const std::string& fileName) {
    if (DialogDatas.empty()) Fail(fileName, "no dialogs");
    if (CutPointLevelsDialogData.SpeechDatas.empty()) Fail(fileName, "the level cut-point text is missing");
    if (CutPointHairScoreDialogData.SpeechDatas.empty())
        Fail(fileName, "the hair-score cut-point text is missing");
    std::set<int> dialogIds;
    for (const DialogData& d : DialogDatas) {
        const std::string where = "dialog " + std::to_string(d.Id);
        if (!dialogIds.insert(d.Id).second) Fail(fileName, where + " is there twice");
        if (d.SpeechDatas.empty()) Fail(fileName, where + " has no speech");
        // -1 is left out here because the narrator is checked once at the end, which avoids one
        // error per dialog.
        if (d.CharacterId != -1 && FindCharacter(d.CharacterId) == nullptr)
            Fail(fileName,
                 where + " names character " + std::to_string(d.CharacterId) + ", which is missing");
        // The set is new for each dialog: speech 1 may occur in many dialogs, but only once in
        // each.
        std::set<int> speechIds;
        for (const SpeechData& s : d.SpeechDatas)
            if (!speechIds.insert(s.Id).second)
                Fail(fileName, where + " has speech " + std::to_string(s.Id) + " twice");
        for (const SpeechData& s : d.SpeechDatas) {
            const std::string at = where + " speech " + std::to_string(s.Id);
            if (s.ChoiceDatas.empty()) Fail(fileName, at + " has no choice");
            for (const ChoiceData& c : s.ChoiceDatas) {
                // Speech ids are looked up within the same dialog. A choice leading to speech 4
                // stops here, because its next-dialog id matters only at the end; checking its
                // default of 0 would demand a dialog 0.
                if (c.NextSpeechId != -1) {
                    if (d.FindSpeech(c.NextSpeechId) == nullptr)
                        Fail(fileName, at + " leads to speech " + std::to_string(c.NextSpeechId) +
                                           ", which is missing");
                    continue;
                }
                // The dialog's end: the dialog the next character plays has to exist, also at the
                // story's end.
                if (FindDialog(c.NextInteractionsNextDialogId) == nullptr)
                    Fail(fileName, at + " names next dialog " +
                                       std::to_string(c.NextInteractionsNextDialogId) + ", which is missing");
            }
        }
    }
    if (FindCharacter(-1) == nullptr) Fail(fileName, "character -1 (the narrator) is missing");
}

} // namespace StudioZorvik::DialogSystem
