#pragma once
// Fixed numbers of the story's texts (which language-file lines hold story speeches), the visit's
// choice counters and the cut-point tables read from the remote values.

#include "game/core/RemoteValues.h"

namespace StudioZorvik::DialogSystem {

class DialogValues {
public:
    DialogValues() = delete;

    static constexpr int FirstStoryLine = 126;
    static constexpr int LastStoryLine = 804;

    /// Translation id of the first story speech (the value after the 137 key texts of a language file).
    static inline int StorySpeechesTranslationStartId = 138;

    /// True for the lines of a language file that hold story speeches.
    static constexpr bool IsStoryLine(int lineNumber) {
        return lineNumber >= FirstStoryLine && lineNumber <= LastStoryLine;
    }

    /// Choices taken and hair score paid for choices in this visit; zeroed at every area start.
    static inline int SelectedChoiceCount = 0;
    static inline int SpentHairScoreValue = 0;

    // The cut-point tables, parsed on every read.
    static RemoteDictionary StoryCutPoints() { return RemoteValues::GetIdleLevelCutPoints(); }
    static RemoteDictionary StoryCutPointsHairScore() {
        return RemoteValues::GetIdleLevelCutPointsHairScore();
    }
    static RemoteDictionary BuildingsCutPoints() { return RemoteValues::GetIdleLevelBuildingsCutPoints(); }
    static RemoteDictionary BuildingsCutPointsHairScore() {
        return RemoteValues::GetIdleLevelBuildingsCutPointsHairScore();
    }
    static bool DialogSkipButtonActive() { return RemoteValues::IdleLevelSkipButtonActive(); }
    static int NotEnoughRwMinPercentage() { return RemoteValues::IdleLevelEndNotEnoughHairProportion(); }

    /// The value under the id in the matching table, or -1.
    static int GetDialogLevelByCutPointId(int id) { return Lookup(StoryCutPoints(), id); }
    static int GetDialogHairScoreByCutPointId(int id) { return Lookup(StoryCutPointsHairScore(), id); }
    static int GetBuildingLevelByCutPointId(int id) { return Lookup(BuildingsCutPoints(), id); }
    static int GetBuildingHairScoreByCutPointId(int id) { return Lookup(BuildingsCutPointsHairScore(), id); }

private:
    static int Lookup(const RemoteDictionary& table, int id) {
        const int* value = table.Find(id);
        return value ? *value : -1;
    }
};

} // namespace StudioZorvik::DialogSystem
