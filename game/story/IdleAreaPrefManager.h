#pragma once
// Stored progress of the idle story and of its dialogs.

#include "engine/store/PlayerPrefs.h"

#include <string>

namespace StudioZorvik::IdleStory {

class IdleAreaPrefManager {
public:
    IdleAreaPrefManager() = delete;
    /// The interactable the story waits for; -1 before the story has begun.
    static int GetNextInteractionId() { return engine::PlayerPrefs::GetInt("NextInteractionId", -1); }
    static void SetNextInteractionId(int id) { engine::PlayerPrefs::SetInt("NextInteractionId", id); }
    /// The story point that follows the next building; every building loads it at start-up.
    static int GetNextBuildingInteractionId() {
        return engine::PlayerPrefs::GetInt("NextBuildingInteractionId", -1);
    }
    static void SetNextBuildingInteractionId(int id) {
        engine::PlayerPrefs::SetInt("NextBuildingInteractionId", id);
    }
    /// Hair score paid into a story point's unlock fill; above the point's cost it counts as completed.
    static int GetInteractableUnlockFill(int id) {
        return engine::PlayerPrefs::GetInt("InteractionUnlockFill" + std::to_string(id), 0);
    }
    static void SetInteractableUnlockFill(int id, int value) {
        engine::PlayerPrefs::SetInt("InteractionUnlockFill" + std::to_string(id), value);
    }
    /// Name of the last building whose interaction completed; empty before the first.
    static std::string GetLastUnlockedBuilding() {
        return engine::PlayerPrefs::GetString("LastUnlockedBuilding", "");
    }
    static void SetLastUnlockedBuilding(const std::string& name) {
        engine::PlayerPrefs::SetString("LastUnlockedBuilding", name);
    }
    /// How many times the story reached its end.
    static int GetStoryRestartTime() { return engine::PlayerPrefs::GetInt("IdleStoryRestartTime", 0); }
    static void SetStoryRestartTime(int value) { engine::PlayerPrefs::SetInt("IdleStoryRestartTime", value); }
    static bool GetIdleAreaStoryFinished() { return engine::PlayerPrefs::GetInt("IdleAreaFinished", 0) == 1; }
    static void SetIdleAreaStoryFinished(bool finished) {
        engine::PlayerPrefs::SetInt("IdleAreaFinished", finished ? 1 : 0);
    }
};

} // namespace StudioZorvik::IdleStory

namespace StudioZorvik::DialogSystem {

class DialogPrefManager {
public:
    DialogPrefManager() = delete;
    static int GetNextDialogId(int characterId) {
        return engine::PlayerPrefs::GetInt("DialogNextDialogKey" + std::to_string(characterId), 0);
    }
    static void SetNextDialogId(int characterId, int dialogId) {
        engine::PlayerPrefs::SetInt("DialogNextDialogKey" + std::to_string(characterId), dialogId);
    }
    static int GetNextSpeech(int characterId, int dialogId) {
        return engine::PlayerPrefs::GetInt(SpeechKey(characterId, dialogId), 0);
    }
    static void SetNextSpeech(int characterId, int dialogId, int speechId) {
        engine::PlayerPrefs::SetInt(SpeechKey(characterId, dialogId), speechId);
    }

private:
    static std::string SpeechKey(int characterId, int dialogId) {
        return "DialogNextSpeechKey" + std::to_string(characterId) + std::to_string(dialogId);
    }
};

} // namespace StudioZorvik::DialogSystem
