#pragma once
// The dialog screen's static bus: the dialog that starts, camera states during a dialog and the end
// of a dialog.

#include "game/framework/EnumNames.h"
#include "game/framework/ZorvikAction.h"

namespace StudioZorvik::DialogSystem {

ZORVIK_ENUM(DialogCameraState, int, Undefined = 0, Normal = 1, CloseUp = 2, Choice = 3);

class DialogPanelController {
public:
    DialogPanelController() = delete;
    static inline ZorvikAction<DialogCameraState> OnSetCameraState;
    /// (character id, next interaction id) when a dialog ends.
    static inline ZorvikAction<int, int> OnDialogFinish;
    /// A dialog opens.
    static inline ZorvikAction<> OnDialogStart;

    /// The story character whose dialog runs, and the dialog and speech it runs at; -1 before any.
    static inline int ActiveCharacterId = -1;
    static inline int ActiveDialogId = -1;
    static inline int ActiveSpeechId = -1;

    /// Starts the character's next dialog at its stored speech and raises OnDialogStart.
    static void StartDialog(int characterId);
};

} // namespace StudioZorvik::DialogSystem
