/*
 * Turns hair gained during a run into a fill level, starts fever when the bar is full, and then
 * empties the same bar as a countdown. Events from the game status and the UI manager drive it:
 * CheckRushMode opens the rush bar, SetRushBar and IncrementRushBar move it, and StartBar and
 * CancelBar enclose a fever. _feverActive switches between the two uses, since rush counting is
 * ignored while it is set. The rush fill and the countdown use separate tween ids, so one can be
 * killed without the other.
 */
#include "game/ui/FeverBar.h"
#include "game/runner/player/FeverFill.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/player/FeverController.h"
#include "game/runner/player/HairBaseController.h"
#include "game/ui/ScaleAnimation.h"
#include "game/ui/UIManager.h"

#include "engine/core/CloneMap.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <string>

namespace StudioZorvik::UI {

namespace {
// Reads as zero hair when no hair controller exists.
float HairMeasure() {
    HairBaseController* hair = HairBaseController::instance;
    return hair ? hair->GetCurrentHairBoneAverage() : 0.0f;
}
} // namespace

void FeverBar::Awake() {
    GameManager::OnGameStatusInGame += ZORVIK_METHOD(this, &FeverBar::CheckRushMode);
    if (UIManager* ui = UIManager::uiManager) {
        ui->OnFeverBarPlayScaleAnimation += ZORVIK_METHOD(this, &FeverBar::PlayScaleAnimation);
        ui->OnFeverBarStartBar += ZORVIK_METHOD(this, &FeverBar::StartBar);
        ui->OnFeverBarCancelBar += ZORVIK_METHOD(this, &FeverBar::CancelBar);
        ui->OnFeverBarIncrementRushBar += ZORVIK_METHOD(this, &FeverBar::IncrementRushBar);
        ui->OnFeverBarSetRushBar += ZORVIK_METHOD(this, &FeverBar::SetRushBar);
    }
    subscribed_ = true;
}

// Removes each handler added in Awake and kills both tweens, so neither an event nor a running
// fill reaches the bar after it is destroyed.
void FeverBar::OnDestroy() {
    if (!subscribed_) return;
    GameManager::OnGameStatusInGame -= ZORVIK_METHOD(this, &FeverBar::CheckRushMode);
    if (UIManager* ui = UIManager::uiManager) {
        ui->OnFeverBarPlayScaleAnimation -= ZORVIK_METHOD(this, &FeverBar::PlayScaleAnimation);
        ui->OnFeverBarStartBar -= ZORVIK_METHOD(this, &FeverBar::StartBar);
        ui->OnFeverBarCancelBar -= ZORVIK_METHOD(this, &FeverBar::CancelBar);
        ui->OnFeverBarIncrementRushBar -= ZORVIK_METHOD(this, &FeverBar::IncrementRushBar);
        ui->OnFeverBarSetRushBar -= ZORVIK_METHOD(this, &FeverBar::SetRushBar);
    }
    subscribed_ = false;
    engine::Tween::KillById("FeverRushBar");
    engine::Tween::KillById("FeverBar");
}

void FeverBar::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_fillImage);
    map.Remap(_canvasGroup);
}

void FeverBar::Start() {
    _feverRushThreshold = RemoteValues::FeverRushThreshold();
    _isFeverRushMode = RemoteValues::FeverRushModeActive();
    _initialHairCount = 0;
    if (RemoteValues::PexaSalesActive() && _fillImage && !_pexaFillSprite.empty())
        _fillImage->SetSprite(_pexaFillSprite);
}

void FeverBar::TweenFill(float to, float time, const char* id) {
    TweenFeverFill(_fillImage, to, time, id);
}

// Does its work once: _callOne is set only when the fever level is reached, and later runs then
// return at the top.
void FeverBar::CheckRushMode() {
    if (_callOne) return;
    if (PrefManager::GetLevel() < RemoteValues::FeverModeStartLevel()) {
        // Asked again at the next run: a session that starts below the fever level still gets the
        // rush bar once it gets there.
        _isFeverLevel = false;
        return;
    }
    _callOne = true;
    _isFeverLevel = true;
    if (!_isFeverRushMode) return;
    // _isFeverLevel has to be set before this call, or RushCounts would reject it.
    SetRushBar(HairMeasure());
    if (_canvasGroup) _canvasGroup->SetAlpha(1);
    PopAnimation(true);
    if (_fillImage) _fillImage->SetFillAmount(0);
}

void FeverBar::PopAnimation(bool active) {
    if (auto* pop = GetComponent<ScaleAnimation>()) pop->PlayAnimation(active);
}

// Sets the count from a total, measured against the baseline in _initialHairCount. With a baseline
// of 20, a total of 32 counts as 12. A total of 15 would give -5, so the baseline drops to 15 and
// the count to 0, and hair gained from there counts at once. This path never starts fever, even
// with a full bar.
void FeverBar::SetRushBar(float totalHairCount) {
    if (!RushCounts()) return;
    _currentCount = totalHairCount - _initialHairCount;
    if (_currentCount < 0) {
        _initialHairCount = totalHairCount;
        _currentCount = 0;
    }
    _ratio = FeverRushRatio(_currentCount, _feverRushThreshold);
    TweenFill(_ratio, FillTime, "FeverRushBar");
}

// Adds to the running count and is the one place here that starts fever, once the ratio reaches
// RushFullRatio.
void FeverBar::IncrementRushBar(float count) {
    if (!RushCounts()) return;
    _currentCount += count;
    ZorvikLogger::Log("Current " + std::to_string(_currentCount));
    _ratio = FeverRushRatio(_currentCount, _feverRushThreshold);
    TweenFill(_ratio, FillTime, "FeverRushBar");
    if (_ratio >= RushFullRatio)
        if (FeverController* fever = FeverController::instance()) fever->StartFever(false);
}

// A second start during a fever is ignored, so the running countdown is not restarted. The flag is
// set before the listeners are told, so rush updates they cause are already ignored.
void FeverBar::StartBar(float time, bool playScaleAnim) {
    if (_feverActive) return;
    _feverActive = true;
    if (UIManager* ui = UIManager::uiManager; ui && ui->OnFeverBarControlIsFeverActive.Count() > 0)
        ui->OnFeverBarControlIsFeverActive.Invoke(true);
    // Has to come before the countdown tween, because it sets the fill to full; without it the bar
    // keeps the fill it had.
    if (playScaleAnim) PlayScaleAnimation();
    TweenFill(0, time, "FeverBar");
}

void FeverBar::PlayScaleAnimation() {
    if (_canvasGroup) _canvasGroup->SetAlpha(1);
    if (_fillImage) _fillImage->SetFillAmount(1);
    PopAnimation(true);
}

// Ends the countdown and opens rush counting again from zero.
void FeverBar::CancelBar() {
    _feverActive = false;
    if (UIManager* ui = UIManager::uiManager; ui && ui->OnFeverBarControlIsFeverActive.Count() > 0)
        ui->OnFeverBarControlIsFeverActive.Invoke(false);
    engine::Tween::KillById("FeverBar");
    if (_canvasGroup) _canvasGroup->SetAlpha(0);
    PopAnimation(false);
    _currentCount = 0;
    // Hair gained during the fever becomes part of the new baseline and does not count towards the
    // next one. Without a hair controller the old baseline stays, as a reading of zero would make
    // all later hair count as gained.
    if (HairBaseController::instance) _initialHairCount = HairMeasure();
}

} // namespace StudioZorvik::UI
