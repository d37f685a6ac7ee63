/*
 * Uses one fill image for two things: the hair gathered toward a fever, and the time left in a
 * running one. feverActive decides between them, since RushCounts turns the rush updates off while
 * it is set. StartBar sets it; CancelBar clears it and takes a new hair baseline. Start has to
 * load the remote settings before CheckRushMode reads isFeverRushMode.
 */
#include "game/ui/legacy/FeverBar.h"
#include "game/runner/player/FeverFill.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/player/FeverController.h"
#include "game/runner/player/HairBaseController.h"

#include "engine/core/CloneMap.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <string>

namespace StudioZorvik {

namespace {
float HairMeasure() {
    HairBaseController* hair = HairBaseController::instance;
    return hair ? hair->GetCurrentHairBoneAverage() : 0.0f;
}
} // namespace

void FeverBar::Awake() {
    GameManager::OnGameStatusInGame += ZORVIK_METHOD(this, &FeverBar::CheckRushMode);
    subscribed_ = true;
}

void FeverBar::OnDestroy() {
    if (subscribed_) GameManager::OnGameStatusInGame -= ZORVIK_METHOD(this, &FeverBar::CheckRushMode);
    subscribed_ = false;
}

void FeverBar::RemapReferences(const engine::CloneMap& map) {
    map.Remap(fillImage);
    map.Remap(canvasGroup);
}

void FeverBar::Start() {
    feverRushThreshold = RemoteValues::FeverRushThreshold();
    isFeverRushMode = RemoteValues::FeverRushModeActive();
    initialHairCount = 0;
    gameManager = GameManager::instance();
}

void FeverBar::TweenFill(float to, float time, const char* id) {
    TweenFeverFill(fillImage, to, time, id);
}

void FeverBar::CheckRushMode() {
    // Only the first run start counts for this object: callOne is set before the level test, so a
    // level below the start level also uses up the call.
    if (callOne) return;
    callOne = true;
    if (PrefManager::GetLevel() < RemoteValues::FeverModeStartLevel()) {
        isFeverLevel = false;
        return;
    }
    isFeverLevel = true;
    if (!isFeverRushMode) return;
    SetRushBar(HairMeasure());
    if (canvasGroup) canvasGroup->SetAlpha(1);
    if (fillImage) fillImage->SetFillAmount(0);
}

void FeverBar::SetRushBar(float totalHairCount) {
    if (!RushCounts()) return;
    currentCount = totalHairCount - initialHairCount;
    // Hair below the baseline moves the baseline down: with a baseline of 10 and a total of 6 the
    // difference is -4, so the baseline becomes 6 and the count 0.
    if (currentCount < 0) {
        initialHairCount = totalHairCount;
        currentCount = 0;
    }
    ratio = FeverRushRatio(currentCount, feverRushThreshold);
    TweenFill(ratio, FillTime, "FeverRushBar");
}

void FeverBar::IncrementRushBar(float count) {
    if (!RushCounts()) return;
    currentCount += count;
    ZorvikLogger::Log("Current " + std::to_string(currentCount));
    ratio = FeverRushRatio(currentCount, feverRushThreshold);
    TweenFill(ratio, FillTime, "FeverRushBar");
    // A fill of 0.99 is enough, so a ratio that rounding leaves just short of 1 still starts the
    // fever.
    if (ratio >= RushFullRatio)
        if (FeverController* fever = FeverController::instance()) fever->StartFever(false);
}

void FeverBar::StartBar(float time, bool playScaleAnim) {
    if (feverActive) return;
    feverActive = true;
    if (playScaleAnim) PlayScaleAnimation();
    TweenFill(0, time, "FeverBar");
}

void FeverBar::PlayScaleAnimation() {
    if (canvasGroup) canvasGroup->SetAlpha(1);
    if (fillImage) fillImage->SetFillAmount(1);
}

void FeverBar::CancelBar() {
    feverActive = false;
    engine::Tween::KillById("FeverBar");
    if (canvasGroup) canvasGroup->SetAlpha(0);
    currentCount = 0;
    // The next rush counts growth from the present hair. Without a hair controller the old
    // baseline stays, as HairMeasure would give 0.
    if (HairBaseController::instance) initialHairCount = HairMeasure();
}

} // namespace StudioZorvik
