#pragma once
// The rules of the story's progress that outlive a visit: the hair-score bus, the dialog and building
// cut points in both modes (levels or hair score), passing a cut point, the level-end bookkeeping,
// the switch between the modes, the story's end and the continuation into a new story. Every rule
// reads and writes the preference store at once and runs to its end within one call.

#include "game/framework/ZorvikAction.h"

#include <functional>
#include <string>

namespace StudioZorvik::IdleStory {

class IdleAreaController;

class StoryProgress {
public:
    StoryProgress() = delete;

    /// (amount before the change, change): the HUD's hair-score counter. Raised for every change of
    /// the owned hair score, also the mode switch's reset that goes past the bus.
    static inline ZorvikAction<int, int> OnHairScoreShown;
    /// The level end asked for the area to open: the menu opens it by itself once the next level is
    /// built (the area is entered from the menu, never over the level-end screens).
    static inline bool PendingOpening = false;

    /// Binds the hair-score bus: the owned amount is the store's, and a change goes to the store
    /// first, then to HairScoreChanged. Safe to call again (one binding).
    static void BindHairScoreBus();
    static void UnbindHairScoreBus();

    static bool HairScoreMode();
    static int OwnedHairScore();
    /// Raises the bus's change; `afterStored` runs once every handler has run.
    static void ChangeHairScore(int delta, const std::function<void()>& afterStored = {});
    /// The bus's own handler, after the store changed: the HUD counter, then a positive change
    /// lowers the pending hair-score target.
    static void HairScoreChanged(int delta);

    /// A won level's hair score (the ladder step reached), when the story earns in this mode.
    static void EarnHairScore(int amount, bool bonusLevel);
    /// The level end of a won level (before the next level is built). True when the area's screens
    /// are to be opened now.
    static bool LevelEndBookkeeping(bool bonusLevel);

    /// Whether the speech about to be shown is a cut point; sets the screen's score.
    static bool ControlDialogCutPoint(int speechId, int& screenScore);
    /// Whether a building whose fill completed holds the story; sets the screen's score.
    static bool ControlBuildingCutPoint(int buildingId, int& screenScore);

    /// Paying a hair-score cut point (only offered when the owned amount covers it); `then` runs after
    /// the payment is stored and reported.
    static void PayCutPoint(const std::string& source, int sourceId, int score, int currentSpeechId,
                            const std::function<void()>& then);
    /// A finished rewarded skip of a cut point.
    static void SkipCutPoint(int currentSpeechId);

    /// Each time the menu refreshes the story button: converts a cut point pending in the other mode.
    static void ModeSwitch(const IdleAreaController* area);
    /// The story reached its end.
    static void FinishStory();
    /// After the menu shows the unlocked button: starts a new story when one follows. True when the
    /// story continues.
    static bool CheckNewStory(IdleAreaController* area);

    /// The level the analytics events carry.
    static int Level();
    static void SendIdleEvent(const std::string& name);
};

} // namespace StudioZorvik::IdleStory
