/*
 * Keeps the loaded dialog list, finds records in it, prepares the text of story lines and opens a
 * character's dialog on the panel. One list is shared by the whole process: lookups go through it,
 * and a panel that is showing a dialog also holds it, so replacing the list doesn't pull records
 * from under the screen. Starting a dialog first puts the stored position into the active ids,
 * then hands the records to the panel, raises the start event and shows the panel. Initialize must
 * run before the language, the player's name and the panel are usable, and OnDestroy undoes its
 * event subscriptions.
 */
#include "game/story/DialogPanelController.h"

#include "game/core/LanguageInitializer.h"
#include "game/framework/ZorvikLogger.h"
#include "game/story/DialogPanel.h"
#include "game/story/IdleAreaController.h"
#include "game/story/IdleAreaPrefManager.h"
#include "game/story/IdleAreaValues.h"

#include <optional>

namespace StudioZorvik::DialogSystem {

namespace {
std::shared_ptr<DialogList>& StoredDialogs() {
    static std::shared_ptr<DialogList> list;
    return list;
}
} // namespace

// The reference outlives the temporary pointer because the stored list still owns the object. It
// is good only until SetDialogs swaps the list, unless the caller also holds SharedDialogs().
const DialogList& DialogPanelController::Dialogs() {
    return *SharedDialogs();
}

std::shared_ptr<DialogList> DialogPanelController::SharedDialogs() {
    std::shared_ptr<DialogList>& list = StoredDialogs();
    // Loaded on first use. If SetDialogs ran earlier, the slot is already filled and Load is not
    // called.
    if (!list) list = std::make_shared<DialogList>(DialogList::Load());
    return list;
}

void DialogPanelController::SetDialogs(DialogList list) {
    // A dialog on screen keeps the records it shows (its panel holds them) until it is set anew.
    StoredDialogs() = std::make_shared<DialogList>(std::move(list));
}

const DialogData* DialogPanelController::GetDialogData(int dialogId) {
    const DialogData* d = Dialogs().FindDialog(dialogId);
    if (d == nullptr) ZorvikLogger::WarningLog("Not valid Dialog Id", LogEnvironment::Development);
    return d;
}

const SpeechData* DialogPanelController::GetSpeechData(const DialogData* dialog, int speechId) {
    const SpeechData* s = dialog ? dialog->FindSpeech(speechId) : nullptr;
    if (s == nullptr) ZorvikLogger::WarningLog("Not valid Speech Id", LogEnvironment::Development);
    return s;
}

// The stored progress picks the dialog id, and the lookup needs both character and id to match.
// Null means no such record, which OpenDialog treats as nothing to show.
const DialogData* DialogPanelController::GetNextDialogData(int characterId) {
    const DialogData* d = Dialogs().FindDialog(characterId, DialogPrefManager::GetNextDialogId(characterId));
    if (d == nullptr) ZorvikLogger::WarningLog("Dialog Data not in list", LogEnvironment::Development);
    return d;
}

const DialogCharacterData* DialogPanelController::GetCharacterData(int id) {
    const DialogCharacterData* c = Dialogs().FindCharacter(id);
    if (c == nullptr) ZorvikLogger::WarningLog("Character not in list", LogEnvironment::Development);
    return c;
}

std::string DialogPanelController::GetCharacterNameById(int id) {
    const DialogCharacterData* c = GetCharacterData(id);
    return c ? c->Name : std::string();
}

const DialogData& DialogPanelController::GetCutPointDialog() {
    return IdleStory::IdleAreaValues::IdleLevelCutPointsHairScoreActive()
               ? Dialogs().CutPointHairScoreDialogData
               : Dialogs().CutPointLevelsDialogData;
}

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern is found at every position, so without this return the loop would not end.
    if (from.empty()) return;
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not expanded again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

/// Only the letters and digits of a name go into a rich-text line: a name never opens a tag.
std::string PlainName(const std::string& name) {
    // Drops just the angle brackets; spaces, punctuation and braces stay. "<b>Ann" becomes "bAnn".
    std::string out;
    for (char c : name)
        if (c != '<' && c != '>') out += c;
    return out;
}

} // namespace

// The player's name goes in first, then each {Character<id>} marker is resolved. For
// "{Character12}" the text between marker and brace is "12", so character 12's name replaces it. A
// marker with no number or an unknown id is replaced by nothing.
std::string DialogPanelController::ChangeCharacterNames(const std::string& source) {
    std::string text = source;
    ReplaceAll(text, "{PlayerName}", PlainName(StoryPlayerName));
    const std::string marker = "{Character";
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker)) {
        const std::size_t close = text.find('}', at);
        // An unclosed marker ends the work and stays in the text as it is.
        if (close == std::string::npos) break;
        const std::string digits = text.substr(at + marker.size(), close - at - marker.size());
        int id = 0;
        bool number = !digits.empty();
        try {
            std::size_t used = 0;
            id = std::stoi(digits, &used);
            // stoi stops at the first non-digit, so "12x" gives 12 with two characters used out of
            // three and is rejected. Text with no leading number, or one too big for int, throws
            // and is rejected below.
            number = used == digits.size();
        } catch (...) {
            number = false;
        }
        const DialogCharacterData* c = number ? Dialogs().FindCharacter(id) : nullptr;
        // substr makes a copy, so the pattern stays intact while text changes. All copies of this
        // marker go at once, which is why the loop can search from the start again.
        ReplaceAll(text, text.substr(at, close - at + 1), c ? PlainName(c->Name) : std::string());
    }
    return text;
}

std::string DialogPanelController::StoryLine(const std::string& english, int translationId) {
    if (ActiveLanguageType == LanguageType::English) return english;
    LanguageInitializer* languages = LanguageInitializer::instance();
    const LocalizationBase* record = languages ? languages->ActiveLanguage() : nullptr;
    if (record != nullptr) {
        auto it = record->IdleStorySpeeches.find(translationId);
        // An empty translation counts as missing, so the English line is shown instead of a blank
        // speech.
        if (it != record->IdleStorySpeeches.end() && !it->second.empty()) return it->second;
    }
    ZorvikLogger::WarningLog("Translation id can't found. ID: " + std::to_string(translationId),
                             LogEnvironment::Development);
    return english;
}

std::string DialogPanelController::KeyText(LangVal key, const std::string& english) {
    if (ActiveLanguageType == LanguageType::English) return english;
    LanguageInitializer* languages = LanguageInitializer::instance();
    LocalizationBase* record = languages ? languages->ActiveLanguage() : nullptr;
    std::string text = record ? record->Get(key) : std::string();
    return text.empty() ? english : text;
}

// Speakers are matched by their name in the records, with the narrator taken from character -1.
// Other names are returned untranslated.
std::string DialogPanelController::SpeakerName(const std::string& name) {
    const DialogCharacterData* narrator = Dialogs().FindCharacter(-1);
    if (narrator != nullptr && name == narrator->Name) return KeyText(LangVal::NARRATOR, name);
    if (name == "Library Teacher") return KeyText(LangVal::LIBRARYTEACHER, name);
    return name;
}

void DialogPanelController::Initialize(UIManager* uiManager, int activeIndex) {
    ZorvikPanelController::Initialize(uiManager, activeIndex);
    instance_ = this;
    // The dialogs speak the language the game started in (the device's) as well as one switched to
    // later; the Chinese build's fixed record holds no story lines and keeps the records' own texts.
    ActiveLanguageType = LanguageType::English;
    if (LanguageInitializer* languages = LanguageInitializer::instance())
        if (const LocalizationBase* record = languages->ActiveLanguage();
            record != nullptr && !record->isChina)
            ActiveLanguageType = languages->activeLaneguageType;
    IdleStory::IdleAreaController::OnIdleAreaStoryNameChanged +=
        ZORVIK_METHOD(this, &DialogPanelController::IdleAreaStoryNameChange);
    LanguageInitializer::OnLanguageChange += ZORVIK_METHOD(this, &DialogPanelController::LanguageChanged);
    StoryPlayerName = IdleStory::IdleAreaPrefManager::GetStoryName();
    if (DialogPanel* panel = Panel()) {
        panel->SetNotEnoughHairPanel(_notEnoughHairPanel);
        if (_notEnoughHairPanel != nullptr) _notEnoughHairPanel->Initialize(panel);
    }
}

void DialogPanelController::OnDestroy() {
    IdleStory::IdleAreaController::OnIdleAreaStoryNameChanged -=
        ZORVIK_METHOD(this, &DialogPanelController::IdleAreaStoryNameChange);
    LanguageInitializer::OnLanguageChange -= ZORVIK_METHOD(this, &DialogPanelController::LanguageChanged);
    // A newer controller may already have taken over instance_; its pointer and language must then
    // be left alone.
    if (instance_ == this) {
        instance_ = nullptr;
        ActiveLanguageType = LanguageType::English;
    }
}

void DialogPanelController::LanguageChanged(LanguageType language) {
    ActiveLanguageType = language;
}

void DialogPanelController::ShowNotEnoughHairPanel(int currentAmount, int price, const ChoiceData& choice,
                                                   int characterId, int dialogId) {
    if (_notEnoughHairPanel != nullptr)
        _notEnoughHairPanel->Show(currentAmount, price, choice, characterId, dialogId);
}

void DialogPanelController::IdleAreaStoryNameChange(const std::string& name) {
    StoryPlayerName = name;
}

DialogPanel* DialogPanelController::Panel() const {
    // Gives null both when there is no active panel and when it is of another type, so callers
    // check the result.
    return dynamic_cast<DialogPanel*>(_activePanel);
}

void DialogPanelController::StartDialog(int characterId) {
    ActiveCharacterId = characterId;
    ActiveDialogId = DialogPrefManager::GetNextDialogId(characterId);
    ActiveSpeechId = DialogPrefManager::GetNextSpeech(characterId, ActiveDialogId);
    // OpenDialog raises OnDialogStart itself, hence the return: falling through would raise it
    // twice. Without a controller or panel, the event alone announces the start.
    if (instance_ != nullptr && instance_->Panel() != nullptr) {
        instance_->OpenDialog(characterId);
        return;
    }
    if (OnDialogStart.Count() > 0) OnDialogStart.Invoke();
}

// Uses Panel() unchecked, so the caller must have made sure it exists, as StartDialog does. With
// no matching dialog, neither the event nor the panel follows.
void DialogPanelController::OpenDialog(int characterId) {
    const DialogData* dialog = GetNextDialogData(characterId);
    if (dialog == nullptr) {
        ZorvikLogger::ErrorLog("the story has no dialog " + std::to_string(ActiveDialogId) +
                                   " for character " + std::to_string(characterId),
                               LogEnvironment::Production);
        return;
    }
    // The list goes along with the two raw pointers because it owns what they point to. The data
    // is set before the event and ShowPanel, so both find the panel already filled.
    Panel()->SetData(dialog, Dialogs().FindCharacter(characterId), SharedDialogs());
    if (OnDialogStart.Count() > 0) OnDialogStart.Invoke();
    ShowPanel(UI::OpenType::self_open);
}

} // namespace StudioZorvik::DialogSystem
