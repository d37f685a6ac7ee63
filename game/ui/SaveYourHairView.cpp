/*
 * Offers the player a short, timed chance to get back hair just lost in a run. A cut reported by
 * the player controller is counted a moment later, and one above the remote threshold shows the
 * view and starts a bar that hides it again when it runs out. Pressing the button spends a stored
 * use or, with none left, shows a rewarded ad; both end in OnRewardedFinished, which raises the
 * shield and hair events with the counted loss. The bar tween doubles as the timer and as the sign
 * that cuts belong to one offer.
 */
#include "game/ui/SaveYourHairView.h"

#include "game/framework/SystemExt.h"

#include "game/core/GameManager.h"
#include "game/core/LanguageInitializer.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/framework/LanguageRecord.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/player/PlayerController.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>

namespace StudioZorvik {

void SaveYourHairView::Start() {
    Initialize();
}

void SaveYourHairView::Initialize() {
    // Guards against a second call, which would subscribe every handler twice and, for example,
    // add a granted count two times over.
    if (_initialized) return;
    _initialized = true;
    if (_saveYourHairButton != nullptr)
        _saveYourHairButton->OnClick().AddListener([this] { OnSaveYourHairButtonClicked(); });
    PlayerController::OnPlayerLostHair += ZORVIK_METHOD(this, &SaveYourHairView::OnPlayerLostHair);
    GameManager::OnGameStatusFinish += ZORVIK_METHOD(this, &SaveYourHairView::HideView);
    LanguageInitializer::OnLanguageChange += ZORVIK_METHOD(this, &SaveYourHairView::OnLanguageChanged);
    if (UIManager* ui = UIManager::Instance())
        ui->OnSaveYourHairButtonIncreaseSaveYourHairCount +=
            ZORVIK_METHOD(this, &SaveYourHairView::IncreaseSaveYourHairCount);
    SetDescription();
    if (_view != nullptr) _view->SetActive(false);
}

void SaveYourHairView::OnDestroy() {
    // Without Initialize there is nothing to unsubscribe. The UI manager is looked up again below
    // because it may already be gone at teardown.
    if (!_initialized) return;
    engine::Tween::KillById(BarTweenId);
    PlayerController::OnPlayerLostHair -= ZORVIK_METHOD(this, &SaveYourHairView::OnPlayerLostHair);
    GameManager::OnGameStatusFinish -= ZORVIK_METHOD(this, &SaveYourHairView::HideView);
    LanguageInitializer::OnLanguageChange -= ZORVIK_METHOD(this, &SaveYourHairView::OnLanguageChanged);
    if (UIManager* ui = UIManager::Instance())
        ui->OnSaveYourHairButtonIncreaseSaveYourHairCount -=
            ZORVIK_METHOD(this, &SaveYourHairView::IncreaseSaveYourHairCount);
}

void SaveYourHairView::SetDescription() {
    if (_saveYourHairDescText == nullptr) return;
    const Felmora::LanguageRecord* record = Felmora::LanguageRecord::Active();
    // With no active language record the English phrase is used, giving "SAVE YOUR HAIR" after
    // upper-casing. The UTF-8 version is needed because translations can hold letters outside
    // ASCII.
    std::string text = record != nullptr ? record->Get("SAVEYOURHAIR") : std::string("save your hair");
    _saveYourHairDescText->SetText(StudioZorvik::SystemExt::ToUpperUtf8(text));
}

bool SaveYourHairView::IsShown() const {
    return _view != nullptr && _view->ActiveInHierarchy();
}

void SaveYourHairView::OnPlayerLostHair(int hairLength, int hairLoss) {
    // The feature switch and the in-game status are tested when the cut is reported, not again
    // after the delay. The Ref is tested inside the callback because the view may be destroyed in
    // the meantime.
    GameManager* gm = GameManager::instance();
    if (!RemoteValues::SaveYourHairActive() || gm == nullptr || gm->ActiveStatus() != GameStatus::InGame)
        return;
    engine::Ref<SaveYourHairView> self(this);
    engine::DelayedCall::Run(0.01f, [self, hairLength, hairLoss] {
        if (self) self->CountCut(hairLength, hairLoss);
    });
}

void SaveYourHairView::CountCut(int hairLength, int hairLoss) {
    // While the bar runs, cuts add up, and a repeated report with the same hair length is ignored.
    // Say the last length is 10 and the total 3: a report of length 8, loss 2 makes the total 5,
    // and a second report of length 8 changes nothing. With no bar running, the cut replaces the
    // old figures.
    if (engine::Tween::IsPlayingId(BarTweenId)) {
        if (hairLength != _lastHairLength) {
            _lastHairLength = hairLength;
            _lastCuttedHairCount += hairLoss;
        }
    } else {
        _lastHairLength = hairLength;
        _lastCuttedHairCount = hairLoss;
    }
    ZorvikLogger::SpecialLog("hairLength: " + std::to_string(hairLength) +
                                 " - hairLoss: " + std::to_string(hairLoss),
                             LogEnvironment::Development);
    // Strictly greater, and compared with this cut alone, not the running total: with an amount of
    // 3, a loss of 3 does not show the view but a loss of 4 does.
    if (hairLoss > RemoteValues::SaveYourHairAmount()) ShowView();
}

void SaveYourHairView::ShowView() {
    if (_view != nullptr) _view->SetActive(true);
    StartBarAnimation();
    UpdateSaveYourHairCountText();
    AnalyticsManager::Instance()->SendPanelShown(PrefManager::GetLevel(), "save_your_hair");
}

void SaveYourHairView::StartBarAnimation() {
    if (_barImage == nullptr) return;
    engine::Ref<SaveYourHairView> self(this);
    // Linear on the physics clock, so the bar falls evenly over the remote duration. Its
    // completion is what closes an unanswered offer.
    engine::UiTweens::FillAmount(_barImage, BarEnd, static_cast<float>(RemoteValues::SaveYourHairDuration()))
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep)
        .SetId(BarTweenId)
        .SetTarget(_barImage)
        .OnComplete([self] {
            if (self) self->HideView();
        });
}

void SaveYourHairView::HideView() {
    // Killing the tween first stops the old countdown from acting on a later offer; the bar is
    // then refilled for the next one. The counted loss is kept, so an ad that finishes after the
    // view has closed can still give the hair back.
    engine::Tween::KillById(BarTweenId);
    if (_view != nullptr) _view->SetActive(false);
    if (_barImage != nullptr) _barImage->SetFillAmount(1.0f);
}

void SaveYourHairView::UpdateSaveYourHairCountText() {
    const int uses = PrefManager::SaveYourHairCount();
    engine::SceneObject* badge = nullptr;
    if (_saveYourHairCountText != nullptr && _saveYourHairCountText->GetTransform()->Parent() != nullptr)
        badge = _saveYourHairCountText->GetTransform()->Parent()->GetSceneObject();
    // With 2 uses the badge reads "2" and the ad icon is off. At 0 the text keeps its old number,
    // but the badge around it is hidden and the ad icon takes its place.
    if (uses > 0 && _saveYourHairCountText != nullptr) _saveYourHairCountText->SetText(std::to_string(uses));
    if (badge != nullptr) badge->SetActive(uses > 0);
    if (_adIcon != nullptr) _adIcon->SetActive(uses <= 0);
}

void SaveYourHairView::IncreaseSaveYourHairCount(int count) {
    PrefManager::SetSaveYourHairCount(PrefManager::SaveYourHairCount() + count);
    UpdateSaveYourHairCountText();
}

void SaveYourHairView::DecreaseSaveYourHairCount(int count) {
    // Does not stop at zero; the click handler makes sure at least one use is stored before
    // calling it.
    PrefManager::SetSaveYourHairCount(PrefManager::SaveYourHairCount() - count);
    UpdateSaveYourHairCountText();
}

void SaveYourHairView::OnSaveYourHairButtonClicked() {
    // Reported before anything is granted, because OnRewardedFinished resets the counted loss to
    // -1.
    AnalyticsParameters parameters;
    parameters.Set("hair_loss", _lastCuttedHairCount);
    AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), "rw_save_your_hair", parameters,
                                                   EventSource::save_your_hair);
    // No use is spent on the ad path. The reward waits for the first callback; the other two do
    // nothing, so the offer stays as it was.
    if (PrefManager::SaveYourHairCount() < 1) {
        AdvertisementManager* ads = AdvertisementManager::Instance();
        if (ads == nullptr || _saveYourHairButton == nullptr) return;
        engine::Ref<SaveYourHairView> self(this);
        ads->ShowRewarded(
            _saveYourHairButton->EventName, _saveYourHairButton->GetTransform(),
            [self] {
                if (self) self->OnRewardedFinished();
            },
            [] {}, [] {});
        return;
    }
    OnRewardedFinished();
    DecreaseSaveYourHairCount(1);
}

// Shared by both paths. The shield event goes out before the hair is returned, and the loss is
// passed on before it is reset; -1 then marks that no cut is pending.
void SaveYourHairView::OnRewardedFinished() {
    if (PlayerController::OnPlayerSaveHairShieldActive.Count() > 0)
        PlayerController::OnPlayerSaveHairShieldActive.Invoke();
    if (PlayerController::OnAddPlayerCuttedHair.Count() > 0)
        PlayerController::OnAddPlayerCuttedHair.Invoke(_lastCuttedHairCount);
    _lastCuttedHairCount = -1;
    _lastHairLength = -1;
    HideView();
}

} // namespace StudioZorvik
