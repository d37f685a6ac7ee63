#pragma once
// The story as data: dialogs with their speeches and choices, the dialog characters, and the two texts
// of the cut-point screen. Read from "Story/Dialogs.json" and checked as it loads: every speech, dialog
// and character another record names has to exist; a missing one is an error line naming the file and
// the id, and the story is marked unusable (the area stays closed) instead of pointing at nothing.

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace StudioZorvik::DialogSystem {

enum class SpeechOwner { Player = 1, Narrator = 2, NPC = 3 };

struct ChoiceData {
    int TranslationId = 0;
    /// Empty for a plain "continue".
    std::string ChoiceText;
    /// -1 ends the dialog.
    int NextSpeechId = -1;
    int Price = 0;
    bool SetNextInteractionAfterBuilding = false;
    /// The story point that comes next once the dialog ends; -2 ends the story.
    int NextInteractionId = 0;
    /// The story point that follows the building named in NextInteractionId.
    int AfterBuildingNextInteractionId = -1;
    /// The dialog the next character plays.
    int NextInteractionsNextDialogId = 0;
};

struct SpeechData {
    int Id = 0;
    int TranslationId = 0;
    SpeechOwner Owner = SpeechOwner::Narrator;
    std::string SpeechText;
    std::vector<ChoiceData> ChoiceDatas;
};

struct DialogData {
    int Id = 0;
    int CharacterId = 0;
    std::vector<SpeechData> SpeechDatas;

    const SpeechData* FindSpeech(int speechId) const;
    int FirstSpeechId() const { return SpeechDatas.empty() ? 0 : SpeechDatas.front().Id; }
};

struct DialogCharacterData {
    int Id = 0;
    std::string Name;
    std::string CharacterImage;
    engine::Color NameTagColor{0.2f, 0.2f, 0.4f, 1};
    engine::Color SpeechBoxShadowColor{0, 0, 0, 0.5f};
    engine::Color SpeechBoxArrowColor{1, 1, 1, 1};
};

class DialogList {
public:
    /// The cut-point screen's text in level mode ("{}" the levels left) and in hair-score mode
    /// ("{HairScoreCount}" the score).
    DialogData CutPointLevelsDialogData;
    DialogData CutPointHairScoreDialogData;
    std::vector<DialogData> DialogDatas;
    std::vector<DialogCharacterData> CharacterDatas;

    /// Reads and checks the file; with errors the list is kept but not Valid().
    static DialogList Load(const std::string& resourcePath = "Story/Dialogs.json");
    static DialogList FromString(const std::string& json, const std::string& fileName);

    bool Valid() const { return errors_.empty(); }
    const std::vector<std::string>& Errors() const { return errors_; }

    const DialogData* FindDialog(int dialogId) const;
    const DialogData* FindDialog(int characterId, int dialogId) const;
    const DialogCharacterData* FindCharacter(int id) const;

private:
    void Validate(const std::string& fileName);
    void Fail(const std::string& fileName, const std::string& what);
    std::vector<std::string> errors_;
};

} // namespace StudioZorvik::DialogSystem
