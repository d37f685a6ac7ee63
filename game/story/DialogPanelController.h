#pragma once
// The dialog screen's controller and the dialog system's static bus: the hair score (read and changed
// through OnGetDialogCurrency and OnDialogCurrencyChange), a dialog that starts or ends, the camera
// states during a dialog, a building cut point passed, and leaving the area from a dialog. It looks
// dialogs up in the story data (Story/Dialogs.json) and opens the DialogPanel with the character's next
// dialog.

#include "game/core/LangVal.h"
#include "game/core/LanguageType.h"
#include "game/framework/EnumNames.h"
#include "game/framework/ZorvikAction.h"
#include "game/story/StoryData.h"
#include "game/ui/ZorvikPanelController.h"

#include <functional>
#include <memory>
#include <string>

namespace StudioZorvik::DialogSystem {

ZORVIK_ENUM(DialogCameraState, int, Undefined = 0, Normal = 1, CloseUp = 2, Choice = 3);

class DialogPanel;
class DialogNotEnoughHairPanel;
struct ChoiceData;

class DialogPanelController : public ZorvikPanelController {
public:
    /// The owned hair score.
    static inline std::function<int()> OnGetDialogCurrency;
    /// A change of the hair score, negative for a payment.
    static inline ZorvikAction<int> OnDialogCurrencyChange;
    static inline ZorvikAction<DialogCameraState> OnSetCameraState;
    /// (character id, next interaction id) when a dialog ends.
    static inline ZorvikAction<int, int> OnDialogFinish;
    /// A dialog or a building's cut-point screen opens.
    static inline ZorvikAction<> OnDialogStart;
    static inline ZorvikAction<> OnDialogPanelClosed;
    static inline ZorvikAction<> OnCutPointDialogShow;
    /// A building cut point was paid or skipped: the waiting story point goes on.
    static inline ZorvikAction<> OnCutPointSkipped;
    /// Leave the area (the cut-point screen's play-levels button).
    static inline ZorvikAction<> OnCloseIdleArea;

    /// The story character whose dialog runs, and the dialog and speech it started at; -1 before any.
    static inline int ActiveCharacterId = -1;
    static inline int ActiveDialogId = -1;
    static inline int ActiveSpeechId = -1;

    /// The player's name in the dialogs (the story name).
    static inline std::string StoryPlayerName = "Miravel";
    /// The language the dialogs speak: English (the records' own texts) until the first language switch.
    static inline LanguageType ActiveLanguageType = LanguageType::English;

    /// The offer shown when a choice costs more hair score than the player owns.
    DialogNotEnoughHairPanel* _notEnoughHairPanel = nullptr;

    /// A story line in the dialogs' language: the record's own text in English, otherwise the active
    /// language's story line of that translation id (the record's text when the language has none).
    static std::string StoryLine(const std::string& english, int translationId);
    /// A key text of the active language in any language but English; `english` otherwise or when the
    /// language leaves it empty.
    static std::string KeyText(LangVal key, const std::string& english);
    /// A speaker's name as shown: the narrator's and the library teacher's are translated.
    static std::string SpeakerName(const std::string& name);

    /// The story data, read and checked on first use.
    static const DialogList& Dialogs();
    static std::shared_ptr<DialogList> SharedDialogs();
    /// Replaces the story data (tests, a reload after an edit).
    static void SetDialogs(DialogList list);
    static const DialogData* GetDialogData(int dialogId);
    static const SpeechData* GetSpeechData(const DialogData* dialog, int speechId);
    /// The character's stored next dialog, or none.
    static const DialogData* GetNextDialogData(int characterId);
    static const DialogCharacterData* GetCharacterData(int id);
    static std::string GetCharacterNameById(int id);
    /// The cut-point text of the current mode.
    static const DialogData& GetCutPointDialog();
    /// "{PlayerName}" and every "{Character<id>}" marker replaced by the names.
    static std::string ChangeCharacterNames(const std::string& text);

    /// The scene's dialog screen once initialised.
    static DialogPanelController* Instance() { return instance_; }

    void Initialize(UIManager* uiManager, int activeIndex) override;
    void OnDestroy() override;
    /// Starts the character's next dialog at its stored speech: the panel shows it and OnDialogStart is
    /// raised. Without a dialog screen in the scene only the event is raised.
    static void StartDialog(int characterId);
    void IdleAreaStoryNameChange(const std::string& name);
    void LanguageChanged(LanguageType language);
    DialogPanel* Panel() const;
    void ShowNotEnoughHairPanel(int currentAmount, int price, const ChoiceData& choice, int characterId,
                                int dialogId);

private:
    void OpenDialog(int characterId);
    static inline DialogPanelController* instance_ = nullptr;
};

} // namespace StudioZorvik::DialogSystem
