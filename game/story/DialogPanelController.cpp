#include "game/story/DialogPanelController.h"

#include "game/story/IdleAreaPrefManager.h"

namespace StudioZorvik::DialogSystem {

void DialogPanelController::StartDialog(int characterId) {
    ActiveCharacterId = characterId;
    ActiveDialogId = DialogPrefManager::GetNextDialogId(characterId);
    ActiveSpeechId = DialogPrefManager::GetNextSpeech(characterId, ActiveDialogId);
    if (OnDialogStart.Count() > 0) OnDialogStart.Invoke();
}

} // namespace StudioZorvik::DialogSystem
