#pragma once
// Stored progress of the idle story and of its dialogs. Every call goes straight to the preference
// store; a stored flag is an int that reads as true only when it is 1.

#include "game/framework/FelUtil.h"

#include "engine/core/Math.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PreferenceStore.h"

#include <string>
#include <vector>

namespace StudioZorvik::IdleStory {

class IdleAreaInteractable;

class IdleAreaPrefManager {
public:
    IdleAreaPrefManager() = delete;
    /// The story point the story waits for; -1 before the story has begun.
    static int GetNextInteractionId() {
        return engine::PlayerPrefs::GetInt("NextInteractionId", -1, -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit);
    }
    static void SetNextInteractionId(int id) { engine::PlayerPrefs::SetInt("NextInteractionId", id); }
    /// The story point that follows the next building; every building loads it at start-up.
    static int GetNextBuildingInteractionId() {
        return engine::PlayerPrefs::GetInt("NextBuildingInteractionId", -1,
                                           -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit);
    }
    static void SetNextBuildingInteractionId(int id) {
        engine::PlayerPrefs::SetInt("NextBuildingInteractionId", id);
    }
    /// Hair score paid into a story point's unlock fill; above the point's cost it counts as completed.
    static int GetInteractableUnlockFill(int id) {
        return engine::PlayerPrefs::GetInt("InteractionUnlockFill" + std::to_string(id), 0, 0,
                                           engine::PreferenceStore::kIntLimit);
    }
    static void SetInteractableUnlockFill(int id, int value) {
        engine::PlayerPrefs::SetInt("InteractionUnlockFill" + std::to_string(id), value);
    }
    /// The name the player gave the story: the HUD's title and the player's name in dialogs.
    /// The town's name the player gave it; until then the town's own name in the player's language.
    static std::string GetStoryName() {
        return engine::PlayerPrefs::GetString("StoryName",
                                              Felmora::FelUtil::ScreenText("UI_TOWN_NAME", "Miravel"));
    }
    static void SetStoryName(const std::string& name) { engine::PlayerPrefs::SetString("StoryName", name); }
    /// Name of the last building whose interaction completed; empty before the first.
    static std::string GetLastUnlockedBuilding() {
        return engine::PlayerPrefs::GetString("LastUnlockedBuilding", "");
    }
    static void SetLastUnlockedBuilding(const std::string& name) {
        engine::PlayerPrefs::SetString("LastUnlockedBuilding", name);
    }
    static bool GetIdleAreaStoryFinished() {
        return engine::PlayerPrefs::GetInt("IdleAreaFinished", 0, -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit) == 1;
    }
    static void SetIdleAreaStoryFinished(bool finished) {
        engine::PlayerPrefs::SetInt("IdleAreaFinished", finished ? 1 : 0);
    }
    /// How many times the story reached its end.
    static int GetStoryRestartTime() {
        return engine::PlayerPrefs::GetInt("IdleStoryRestartTime", 0, -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit);
    }
    static void SetStoryRestartTime(int value) { engine::PlayerPrefs::SetInt("IdleStoryRestartTime", value); }
    static bool GetIdleAreaRewardClaimed() {
        return engine::PlayerPrefs::GetInt("IdleAreaRewardClaimed", 0, -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit) == 1;
    }
    static void SetIdleAreaRewardClaimed(bool value) {
        engine::PlayerPrefs::SetInt("IdleAreaRewardClaimed", value ? 1 : 0);
    }
    /// How many times the area's screen was shown; the setter counts one more.
    static int GetIdleAreaEntryCount() {
        return engine::PlayerPrefs::GetInt("IdleAreaEntryCountKey", 0, 0, engine::PreferenceStore::kIntLimit);
    }
    static void SetIdleAreaEntryCount() {
        engine::PlayerPrefs::SetInt("IdleAreaEntryCountKey", GetIdleAreaEntryCount() + 1);
    }
    static bool GetIdleAreaNameChangeEntry() {
        return engine::PlayerPrefs::GetInt("IdleAreaNameChangeEntryKey", 0,
                                           -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit) == 1;
    }
    static void SetIdleAreaNameChangeEntry(bool value) {
        engine::PlayerPrefs::SetInt("IdleAreaNameChangeEntryKey", value ? 1 : 0);
    }
    /// A forced opening of the area is pending (a cut point waits).
    static bool GetIdleAreaForceLandingActive() {
        return engine::PlayerPrefs::GetInt("IdleAreaForceLandingActiveKey", 0,
                                           -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit) == 1;
    }
    static void SetIdleAreaForceLandingActive(bool value) {
        engine::PlayerPrefs::SetInt("IdleAreaForceLandingActiveKey", value ? 1 : 0);
    }
    /// A forced opening for a new story is pending.
    static bool GetNewStoryIdleAreaForceLandingActive() {
        return engine::PlayerPrefs::GetInt("NewStoryIdleAreaForceLandingActiveKey", 0,
                                           -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit) == 1;
    }
    static void SetNewStoryIdleAreaForceLandingActive(bool value) {
        engine::PlayerPrefs::SetInt("NewStoryIdleAreaForceLandingActiveKey", value ? 1 : 0);
    }
    /// The building at which the current new story begins; -99 none.
    static int GetNewStoryBuildingId() {
        return engine::PlayerPrefs::GetInt("NewStoryIdleAreaBuildingIdKey", -99,
                                           -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit);
    }
    static void SetNewStoryBuildingId(int id) {
        engine::PlayerPrefs::SetInt("NewStoryIdleAreaBuildingIdKey", id);
    }
    /// A story character's placement; (0, 200, 0) means never placed.
    static engine::Vector3 GetCharacterPosition(int id) { return Triple("IdleCharacterPositionKey", id); }
    static void SetCharacterPosition(int id, engine::Vector3 v) {
        SetTriple("IdleCharacterPositionKey", id, v);
    }
    static engine::Vector3 GetCharacterRotation(int id) { return Triple("IdleCharacterRotationKey", id); }
    static void SetCharacterRotation(int id, engine::Vector3 v) {
        SetTriple("IdleCharacterRotationKey", id, v);
    }
    static int GetLastCompletedInteractionId() {
        return engine::PlayerPrefs::GetInt("LastCompletedInteractionId", 0,
                                           -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit);
    }
    static void SetLastCompletedInteractionId(int id) {
        engine::PlayerPrefs::SetInt("LastCompletedInteractionId", id);
    }
    static bool GetIdleAreaFirstTime() {
        return engine::PlayerPrefs::GetInt("IdleAreaFirstTime", 0, -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit) == 1;
    }
    static void SetIdleAreaFirstTime(bool value) {
        engine::PlayerPrefs::SetInt("IdleAreaFirstTime", value ? 1 : 0);
    }

private:
    static engine::Vector3 Triple(const std::string& key, int id) {
        const std::string k = key + std::to_string(id);
        return {engine::PlayerPrefs::GetFloat(k + "X", 0), engine::PlayerPrefs::GetFloat(k + "Y", 200),
                engine::PlayerPrefs::GetFloat(k + "Z", 0)};
    }
    static void SetTriple(const std::string& key, int id, engine::Vector3 v) {
        const std::string k = key + std::to_string(id);
        engine::PlayerPrefs::SetFloat(k + "X", v.x);
        engine::PlayerPrefs::SetFloat(k + "Y", v.y);
        engine::PlayerPrefs::SetFloat(k + "Z", v.z);
    }
};

} // namespace StudioZorvik::IdleStory

namespace StudioZorvik::DialogSystem {

class DialogPrefManager {
public:
    DialogPrefManager() = delete;
    static int GetNextDialogId(int characterId) {
        return engine::PlayerPrefs::GetInt("DialogNextDialogKey" + std::to_string(characterId), 0,
                                           -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit);
    }
    static void SetNextDialogId(int characterId, int dialogId) {
        engine::PlayerPrefs::SetInt("DialogNextDialogKey" + std::to_string(characterId), dialogId);
    }
    static int GetLastCompletedDialog(int characterId) {
        return engine::PlayerPrefs::GetInt("DialogLastCompletedDialogKey" + std::to_string(characterId), -1,
                                           -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit);
    }
    static void SetLastCompletedDialog(int characterId, int dialogId) {
        engine::PlayerPrefs::SetInt("DialogLastCompletedDialogKey" + std::to_string(characterId), dialogId);
    }
    static int GetNextSpeech(int characterId, int dialogId) {
        return engine::PlayerPrefs::GetInt(Pair("DialogNextSpeechKey", characterId, dialogId), 0,
                                           -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit);
    }
    static void SetNextSpeech(int characterId, int dialogId, int speechId) {
        engine::PlayerPrefs::SetInt(Pair("DialogNextSpeechKey", characterId, dialogId), speechId);
    }
    static int GetLastCompletedSpeech(int characterId, int dialogId) {
        return engine::PlayerPrefs::GetInt(Pair("DialogLastCompletedSpeechKey", characterId, dialogId), -1,
                                           -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit);
    }
    static void SetLastCompletedSpeech(int characterId, int dialogId, int speechId) {
        engine::PlayerPrefs::SetInt(Pair("DialogLastCompletedSpeechKey", characterId, dialogId), speechId);
    }
    /// Level mode: levels still to win before the pending cut point opens; -100 marks a new story
    /// not yet at its first cut point.
    static int GetStoryRemainingLevel() {
        // -100: the new story's first cut point is not reached yet.
        return engine::PlayerPrefs::GetInt("StoryRemainingLevelKey", 0, -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit);
    }
    static void SetStoryRemainingLevel(int n) { engine::PlayerPrefs::SetInt("StoryRemainingLevelKey", n); }
    /// Hair-score mode: hair score still to collect for the pending cut point; -1 none yet.
    static int GetStoryRemainingTargetHairScore() {
        return engine::PlayerPrefs::GetInt("RemainingTargetHairScoreKey", -1,
                                           -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit);
    }
    static void SetStoryRemainingTargetHairScore(int n) {
        engine::PlayerPrefs::SetInt("RemainingTargetHairScoreKey", n);
    }
    static int GetLastDialogCutPoint() {
        return engine::PlayerPrefs::GetInt("LastDialogCutPointKey", -100, -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit);
    }
    static void SetLastDialogCutPoint(int id) { engine::PlayerPrefs::SetInt("LastDialogCutPointKey", id); }
    static int GetLastBuildingCutPoint() {
        return engine::PlayerPrefs::GetInt("LastBuildingCutPointKey", -100,
                                           -engine::PreferenceStore::kIntLimit,
                                           engine::PreferenceStore::kIntLimit);
    }
    static void SetLastBuildingCutPoint(int id) {
        engine::PlayerPrefs::SetInt("LastBuildingCutPointKey", id);
    }
    /// The passed dialog cut points, stored as "id," one after another.
    static bool GetPassedDialogCutPoints(int id) {
        const std::string stored = engine::PlayerPrefs::GetString("PassedDialogCutPointsKey", "");
        const std::string wanted = std::to_string(id);
        std::size_t start = 0;
        while (start <= stored.size()) {
            const std::size_t comma = stored.find(',', start);
            const std::size_t end = comma == std::string::npos ? stored.size() : comma;
            if (stored.compare(start, end - start, wanted) == 0) return true;
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return false;
    }
    static void SetPassedDialogCutPoints(int id) {
        engine::PlayerPrefs::SetString("PassedDialogCutPointsKey",
                                       engine::PlayerPrefs::GetString("PassedDialogCutPointsKey", "") +
                                           std::to_string(id) + ",");
    }
    /// 1 + the number of cut points passed so far.
    static int GetUniqueCutPointCount() {
        return engine::PlayerPrefs::GetInt("UniqueCutPointCountKey", 1, 0,
                                           engine::PreferenceStore::kIntLimit);
    }
    static void SetUniqueCutPointCount(int n) { engine::PlayerPrefs::SetInt("UniqueCutPointCountKey", n); }

private:
    static std::string Pair(const char* key, int characterId, int dialogId) {
        return key + std::to_string(characterId) + std::to_string(dialogId);
    }
};

} // namespace StudioZorvik::DialogSystem
