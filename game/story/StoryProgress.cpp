/*
 * Holds the story at a cut point until enough levels are played or enough hair score is owned,
 * with its state kept in the preference managers between calls. The two Control methods decide
 * whether a speech or building holds the story and record a new cut point. Level ends and earned
 * score then work down what remains, and a payment or skip releases it. Hair-score changes go
 * through a bus whose handlers run in a fixed order, store first. ModeSwitch converts what is
 * pending once the mode differs, and CheckNewStory queues the next story.
 */
#include "game/story/StoryProgress.h"

#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/records/DialogValues.h"
#include "game/services/AnalyticsManager.h"
#include "game/story/DialogPanelController.h"
#include "game/story/IdleAreaBuilding.h"
#include "game/story/IdleAreaController.h"
#include "game/story/IdleAreaInteractable.h"
#include "game/story/IdleAreaPrefManager.h"
#include "game/story/IdleAreaValues.h"

#include <algorithm>

namespace StudioZorvik::IdleStory {

using DialogSystem::DialogPanelController;
using DialogSystem::DialogPrefManager;
using DialogSystem::DialogValues;

namespace {

// Used twice: as the first handler on the bus, and directly by ChangeHairScore when the bus has no
// handlers.
void StoreChange(int delta) {
    PrefManager::ChangeHairCurrency(delta);
}

int StoredHairScore() {
    return PrefManager::GetHairCurrencyAmount();
}

void SendPassed(const char* passType) {
    Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(StoryProgress::Level(), "cut_point_passed",
                                                                {{"pass_type", passType}});
}

// Called once on each way past a cut point: levels played, hair score paid, or skipped.
void CountUniqueCutPoint() {
    DialogPrefManager::SetUniqueCutPointCount(DialogPrefManager::GetUniqueCutPointCount() + 1);
}

// Without an area the answer is false, so ModeSwitch falls back to the dialog tables. An unknown
// id also gives false, because a dynamic_cast of a null pointer is null.
bool NextIsBuilding(const IdleAreaController* area) {
    if (area == nullptr) return false;
    return dynamic_cast<IdleAreaBuilding*>(
               area->FindInteractableById(IdleAreaPrefManager::GetNextInteractionId())) != nullptr;
}

} // namespace

int StoryProgress::Level() {
    return PrefManager::GetLevel();
}

void StoryProgress::SendIdleEvent(const std::string& name) {
    Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(Level(), name, {});
}

// The old handlers are removed first, so a second call does not store a change twice. StoreChange
// has to be added before HairScoreChanged, which reads the store and takes it to be already
// updated.
void StoryProgress::BindHairScoreBus() {
    UnbindHairScoreBus();
    DialogPanelController::OnGetDialogCurrency = &StoredHairScore;
    DialogPanelController::OnDialogCurrencyChange += ZORVIK_FUNCTION(StoreChange);
    DialogPanelController::OnDialogCurrencyChange += ZORVIK_FUNCTION(&StoryProgress::HairScoreChanged);
}

// The amount getter stays set; it reads the store directly and needs no handler.
void StoryProgress::UnbindHairScoreBus() {
    DialogPanelController::OnDialogCurrencyChange -= ZORVIK_FUNCTION(StoreChange);
    DialogPanelController::OnDialogCurrencyChange -= ZORVIK_FUNCTION(&StoryProgress::HairScoreChanged);
}

bool StoryProgress::HairScoreMode() {
    return IdleAreaValues::IdleLevelCutPointsHairScoreActive();
}

int StoryProgress::OwnedHairScore() {
    return DialogPanelController::OnGetDialogCurrency ? DialogPanelController::OnGetDialogCurrency()
                                                      : StoredHairScore();
}

// With handlers bound, StoreChange does the storing, so the direct path is for an empty bus alone.
// Running both would apply the delta twice.
void StoryProgress::ChangeHairScore(int delta, const std::function<void()>& afterStored) {
    if (DialogPanelController::OnDialogCurrencyChange.Count() == 0) {
        // No bus bound (a test of a lone part): the store still changes.
        StoreChange(delta);
        HairScoreChanged(delta);
        if (afterStored) afterStored();
        return;
    }
    DialogPanelController::OnDialogCurrencyChange.Invoke(delta, afterStored);
}

// Must run after the store has changed, as the earlier amount is worked back from the new one:
// with 150 stored after a gain of 30, the counter gets (120, 30).
void StoryProgress::HairScoreChanged(int delta) {
    const int stored = StoredHairScore();
    if (OnHairScoreShown.Count() > 0) OnHairScoreShown.Invoke(stored - delta, delta);
    // Spending leaves the target alone; a gain of 30 takes a target of 80 to 50. A target of zero
    // or below, such as the -100 set by CheckNewStory, is not touched.
    if (delta > 0 && HairScoreMode()) {
        const int target = DialogPrefManager::GetStoryRemainingTargetHairScore();
        if (target > 0) DialogPrefManager::SetStoryRemainingTargetHairScore(target - delta);
    }
}

void StoryProgress::EarnHairScore(int amount, bool bonusLevel) {
    if (!RemoteValues::IsIdleLevelEndActive() || Level() < RemoteValues::IdleLevelEndStartLevel() ||
        !HairScoreMode() || bonusLevel || amount <= 0)
        return;
    // Reported before the change is made, so the new balance is computed here: 40 owned and 25
    // earned reports 65. PayCutPoint reports after its change and reads the balance as it stands.
    Analytics::AnalyticsManager::Instance()->SendTransaction(Level(), "hair_score", amount,
                                                             OwnedHairScore() + amount, "level_completed");
    ChangeHairScore(amount);
}

bool StoryProgress::LevelEndBookkeeping(bool bonusLevel) {
    if (!RemoteValues::IsIdleLevelEndActive() || IdleAreaPrefManager::GetIdleAreaStoryFinished())
        return false;
    // With 1 remaining, a normal level raises the landing flag and stores 0, and the lowered local
    // value then meets the remaining == 0 test below. A bonus level does not use up a level.
    // Negative values are not counted down.
    int remaining = DialogPrefManager::GetStoryRemainingLevel();
    if (remaining == 1) IdleAreaPrefManager::SetIdleAreaForceLandingActive(true);
    if (remaining > 0 && !bonusLevel) DialogPrefManager::SetStoryRemainingLevel(--remaining);
    // The first visit: the area has not been entered yet and the player is exactly at the start
    // level. This applies in both modes.
    if (IdleAreaPrefManager::GetIdleAreaEntryCount() <= 0 &&
        Level() == RemoteValues::IdleLevelEndStartLevel())
        return true;
    // Later visits open by themselves in level mode alone, once a recorded cut point has no levels
    // left.
    return RemoteValues::IdleLevelForceLandingActive() && !HairScoreMode() && remaining == 0 &&
           PrefManager::LastCutPointLevel() != 0 && IdleAreaPrefManager::GetIdleAreaForceLandingActive();
}

// Has side effects: asking about a new cut point records it and starts its countdown, so the same
// question can be answered differently next time. screenScore is written in hair-score mode only.
bool StoryProgress::ControlDialogCutPoint(int speechId, int& screenScore) {
    if (HairScoreMode()) {
        const int score = DialogValues::GetDialogHairScoreByCutPointId(speechId);
        if (score < 0 || DialogPrefManager::GetPassedDialogCutPoints(speechId)) return false;
        screenScore = score;
        // A cut point already recorded keeps its stored target; computing it again here would
        // overwrite the progress made since.
        if (speechId == DialogPrefManager::GetLastDialogCutPoint()) return true;
        const int owned = OwnedHairScore();
        DialogPrefManager::SetLastDialogCutPoint(speechId);
        // The target is what is still missing: a score of 100 with 30 owned gives 70, and with 130
        // owned gives 0. The negative check above keeps the clamp's upper bound from falling below
        // its lower one.
        DialogPrefManager::SetStoryRemainingTargetHairScore(std::clamp(score - owned, 0, score));
        PrefManager::SetLastCutPointHairScore(score);
        if (owned < score) IdleAreaPrefManager::SetIdleAreaForceLandingActive(true);
        return true;
    }
    // While the level count is not zero the story is held, whichever speech is asked about.
    if (DialogPrefManager::GetStoryRemainingLevel() != 0) return true;
    const int levels = DialogValues::GetDialogLevelByCutPointId(speechId);
    if (levels < 0 || DialogPrefManager::GetPassedDialogCutPoints(speechId)) return false;
    // First meeting with this cut point: its level count is stored and the story held. When the
    // same speech comes back with the count at 0, the code below marks it passed and lets the
    // story go on.
    if (speechId != DialogPrefManager::GetLastDialogCutPoint()) {
        DialogPrefManager::SetLastDialogCutPoint(speechId);
        DialogPrefManager::SetStoryRemainingLevel(levels);
        PrefManager::SetLastCutPointLevel(levels);
        return true;
    }
    DialogPrefManager::SetPassedDialogCutPoints(speechId);
    SendPassed("level_complete");
    CountUniqueCutPoint();
    return false;
}

// Works like the dialog version but keeps no passed mark: building ids are compared by order, and
// an id below the last recorded one no longer holds the story.
bool StoryProgress::ControlBuildingCutPoint(int buildingId, int& screenScore) {
    const int last = DialogPrefManager::GetLastBuildingCutPoint();
    if (HairScoreMode()) {
        const int score = DialogValues::GetBuildingHairScoreByCutPointId(buildingId);
        if (score < 0 || buildingId < last) return false;
        screenScore = score;
        if (buildingId == last) return true;
        const int owned = OwnedHairScore();
        DialogPrefManager::SetLastBuildingCutPoint(buildingId);
        DialogPrefManager::SetStoryRemainingTargetHairScore(std::clamp(score - owned, 0, score));
        PrefManager::SetLastCutPointHairScore(score);
        if (owned < score) IdleAreaPrefManager::SetIdleAreaForceLandingActive(true);
        return true;
    }
    const int levels = DialogValues::GetBuildingLevelByCutPointId(buildingId);
    if (levels < 0 || buildingId < last) return false;
    // A higher id is a new cut point, and its level count replaces whatever count was stored.
    if (buildingId > last) {
        DialogPrefManager::SetLastBuildingCutPoint(buildingId);
        DialogPrefManager::SetStoryRemainingLevel(levels);
        PrefManager::SetLastCutPointLevel(levels);
        return true;
    }
    // Same building as last time: it holds while levels remain, and is reported as passed once
    // none do.
    if (DialogPrefManager::GetStoryRemainingLevel() > 0) return true;
    SendPassed("level_complete");
    CountUniqueCutPoint();
    return false;
}

// The balance is not checked here, so the caller must make sure it covers the score. The negative
// delta leaves the pending target alone in HairScoreChanged.
void StoryProgress::PayCutPoint(const std::string& source, int sourceId, int score, int currentSpeechId,
                                const std::function<void()>& then) {
    // The values are captured by copy, so the callback does not depend on the caller's arguments
    // staying alive.
    ChangeHairScore(-score, [source, sourceId, score, currentSpeechId, then] {
        SendPassed("hair_score");
        Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(
            Level(), "spend_hair_score_tapped", {{"type", source}, {"id", sourceId}, {"hair_score", -score}});
        Analytics::AnalyticsManager::Instance()->SendTransaction(Level(), "hair_score", -score,
                                                                 OwnedHairScore(), "cut_point");
        CountUniqueCutPoint();
        DialogPrefManager::SetPassedDialogCutPoints(currentSpeechId);
        if (then) then();
    });
}

// Clears what is pending without touching the owned hair score. The level count is zeroed in both
// modes; the target and the landing flag matter to hair-score mode and are cleared there.
void StoryProgress::SkipCutPoint(int currentSpeechId) {
    DialogPrefManager::SetStoryRemainingLevel(0);
    if (HairScoreMode()) {
        DialogPrefManager::SetStoryRemainingTargetHairScore(0);
        IdleAreaPrefManager::SetIdleAreaForceLandingActive(false);
    }
    SendPassed("skip_rw");
    CountUniqueCutPoint();
    DialogPrefManager::SetPassedDialogCutPoints(currentSpeechId);
}

// A non-zero last level or last score marks a cut point recorded in that mode. The old marker is
// set to 0 during conversion, so repeated calls in the same mode do not convert it again.
void StoryProgress::ModeSwitch(const IdleAreaController* area) {
    if (IdleAreaPrefManager::GetIdleAreaStoryFinished()) return;
    const bool building = NextIsBuilding(area);
    const int lastLevel = PrefManager::LastCutPointLevel();
    const int lastScore = PrefManager::LastCutPointHairScore();
    if (HairScoreMode() && lastLevel != 0) {
        const int remaining = DialogPrefManager::GetStoryRemainingLevel();
        int score =
            building
                ? DialogValues::GetBuildingHairScoreByCutPointId(DialogPrefManager::GetLastBuildingCutPoint())
                : DialogValues::GetDialogHairScoreByCutPointId(DialogPrefManager::GetLastDialogCutPoint());
        int credit = 0;
        // No usable hair score for this cut point: equal score and credit give a target of 0, and
        // nothing is added to the owned amount.
        if (score <= 0) {
            score = 100;
            credit = 100;
        } else {
            // Levels already played become hair score in proportion. With 4 levels, 1 remaining
            // and a score of 200, played is 0.75, the credit 150 and the new target 50. The branch
            // condition rules out division by zero.
            const float played = static_cast<float>(lastLevel - remaining) / static_cast<float>(lastLevel);
            credit = static_cast<int>(played * static_cast<float>(score));
            // A building whose fill has started, or a dialog cut point already marked, counts as
            // passed and gets no credit.
            const bool passed =
                building
                    ? IdleAreaPrefManager::GetInteractableUnlockFill(
                          IdleAreaPrefManager::GetNextInteractionId()) > 0
                    : DialogPrefManager::GetPassedDialogCutPoints(DialogPrefManager::GetLastDialogCutPoint());
            if (!passed && credit > 0) ChangeHairScore(credit);
        }
        PrefManager::SetLastCutPointLevel(0);
        DialogPrefManager::SetStoryRemainingLevel(0);
        PrefManager::SetLastCutPointHairScore(score);
        // Written after the credit went through the bus, because HairScoreChanged may lower the
        // old target on the way. Setting it earlier would count the credit twice.
        DialogPrefManager::SetStoryRemainingTargetHairScore(score - credit);
        if (OwnedHairScore() < score) IdleAreaPrefManager::SetIdleAreaForceLandingActive(true);
        return;
    }
    if (!HairScoreMode() && lastScore != 0) {
        // Read before the reset below, since the share collected is worked out from it.
        const int target = DialogPrefManager::GetStoryRemainingTargetHairScore();
        const int levels =
            building
                ? DialogValues::GetBuildingLevelByCutPointId(DialogPrefManager::GetLastBuildingCutPoint())
                : DialogValues::GetDialogLevelByCutPointId(DialogPrefManager::GetLastDialogCutPoint());
        PrefManager::SetLastCutPointHairScore(0);
        DialogPrefManager::SetStoryRemainingTargetHairScore(0);
        // The owned hair score goes back to 0 past the bus; the HUD is told all the same.
        const int owned = StoredHairScore();
        PrefManager::ChangeHairCurrency(-owned);
        if (owned != 0 && OnHairScoreShown.Count() > 0) OnHairScoreShown.Invoke(owned, -owned);
        // No level count for this cut point: nothing is left to play, while the non-zero last
        // level still marks one as recorded in level mode.
        if (levels <= 0) {
            PrefManager::SetLastCutPointLevel(3);
            DialogPrefManager::SetStoryRemainingLevel(0);
        } else {
            // The reverse conversion: of a score of 200 with 50 missing, 0.75 is collected, so 4
            // levels leave 1. The cast drops fractions of the levels credited, so 3 levels at half
            // collected leave 2, not 1.
            const float collected = static_cast<float>(lastScore - target) / static_cast<float>(lastScore);
            PrefManager::SetLastCutPointLevel(levels);
            DialogPrefManager::SetStoryRemainingLevel(
                levels - static_cast<int>(collected * static_cast<float>(levels)));
        }
    }
}

// While the finished flag is set, ModeSwitch and LevelEndBookkeeping return at once; CheckNewStory
// clears it when a story follows.
void StoryProgress::FinishStory() {
    IdleAreaPrefManager::SetIdleAreaStoryFinished(true);
    IdleAreaPrefManager::SetStoryRestartTime(IdleAreaPrefManager::GetStoryRestartTime() + 1);
    Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(Level(), "story_finished",
                                                                {{"story_type", "high_school"}});
}

namespace {

// Queues two steps in the store: the building first, with dialog 0, then the character's dialog
// from its first speech.
void ContinueAtCoffeeShop(IdleAreaController* area, int building) {
    // The live building is linked to the character as well, so the loaded area agrees with the
    // store. Without an area, or if the id is no building, the store alone is changed.
    if (area != nullptr)
        if (auto* b = dynamic_cast<IdleAreaBuilding*>(area->FindInteractableById(building)))
            b->NextInteractionId = IdleAreaValues::NewStoryNextInteractionId;
    IdleAreaPrefManager::SetNextInteractionId(building);
    IdleAreaPrefManager::SetNewStoryBuildingId(building);
    DialogPrefManager::SetNextDialogId(building, 0);
    const int character = IdleAreaValues::NewStoryNextInteractionId;
    const int dialog = IdleAreaValues::NewStoryNextInteractionDialogId;
    DialogPrefManager::SetNextDialogId(character, dialog);
    const DialogSystem::DialogData* data = DialogPanelController::GetDialogData(dialog);
    // Falls back to speech 0 when the dialog has no data.
    DialogPrefManager::SetNextSpeech(character, dialog, data ? data->FirstSpeechId() : 0);
}

// Same two steps as ContinueAtCoffeeShop, but taken from the first choice of the last completed
// speech. Returns false before anything is written if the dialog, speech or choice is absent, so
// the caller can still use the fallback.
bool ContinueFromLastChoice(IdleAreaController* area, int dialogId, int speechId) {
    const DialogSystem::DialogData* dialog = DialogPanelController::GetDialogData(dialogId);
    const DialogSystem::SpeechData* speech = dialog ? dialog->FindSpeech(speechId) : nullptr;
    if (speech == nullptr || speech->ChoiceDatas.empty()) return false;
    const DialogSystem::ChoiceData& choice = speech->ChoiceDatas.front();
    const int point = choice.NextInteractionId;
    if (area != nullptr)
        if (auto* b = dynamic_cast<IdleAreaBuilding*>(area->FindInteractableById(point)))
            b->NextInteractionId = choice.AfterBuildingNextInteractionId;
    IdleAreaPrefManager::SetNextInteractionId(point);
    IdleAreaPrefManager::SetNewStoryBuildingId(point);
    DialogPrefManager::SetNextDialogId(point, 0);
    const int character = choice.AfterBuildingNextInteractionId;
    DialogPrefManager::SetNextDialogId(character, choice.NextInteractionsNextDialogId);
    const DialogSystem::DialogData* next =
        DialogPanelController::GetDialogData(choice.NextInteractionsNextDialogId);
    DialogPrefManager::SetNextSpeech(character, choice.NextInteractionsNextDialogId,
                                     next ? next->FirstSpeechId() : 0);
    return true;
}

} // namespace

// Must read the position before a continuation is queued, since queuing overwrites the next
// interaction.
bool StoryProgress::CheckNewStory(IdleAreaController* area) {
    const int c = IdleAreaPrefManager::GetNextInteractionId();
    const int d = DialogPrefManager::GetLastCompletedDialog(c);
    const int s = DialogPrefManager::GetLastCompletedSpeech(c, d);
    const int n = DialogPrefManager::GetNextSpeech(c, d);
    // This exact stored position continues even if the finished flag was not set; any other
    // position needs the flag.
    if (c == 2 && d == 21 && s == 578 && n == -1) {
        IdleAreaPrefManager::SetIdleAreaStoryFinished(false);
        ContinueAtCoffeeShop(area, IdleAreaValues::NewStoryBuildingId);
    } else {
        if (!IdleAreaPrefManager::GetIdleAreaStoryFinished()) return false;
        const bool stored = engine::PlayerPrefs::HasKey("NextInteractionId") ||
                            engine::PlayerPrefs::HasKey("LastUnlockedBuilding");
        // With progress keys stored, the loaded area names the last unlocked building, or -1
        // stands in without an area. With no keys, the configured value is used.
        const int last =
            stored ? (area ? area->LastUnlockedBuildingId() : -1) : IdleAreaValues::LastUnlockedBuildingId;
        int next = -1;
        // The finished flag stays set when no different building follows, so the check can succeed
        // on a later call.
        if (!IdleAreaValues::CheckNewStory(last, next) || next == last) return false;
        IdleAreaPrefManager::SetIdleAreaStoryFinished(false);
        if (engine::PlayerPrefs::HasKey("NextInteractionId") &&
            engine::PlayerPrefs::HasKey("DialogLastCompletedDialogKey2")) {
            if (!ContinueFromLastChoice(area, d, s)) ContinueAtCoffeeShop(area, next);
        } else {
            ContinueAtCoffeeShop(area, next);
        }
    }
    // Negative values mean no countdown is running: HairScoreChanged and LevelEndBookkeeping lower
    // positive amounts alone. The next cut point recorded replaces the one for its mode.
    DialogPrefManager::SetStoryRemainingTargetHairScore(-100);
    DialogPrefManager::SetStoryRemainingLevel(-100);
    IdleAreaPrefManager::SetNewStoryIdleAreaForceLandingActive(true);
    return true;
}

} // namespace StudioZorvik::IdleStory
