#pragma once
// The dialog screen's static bus: camera states during a dialog and the end of a dialog.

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
};

} // namespace StudioZorvik::DialogSystem
