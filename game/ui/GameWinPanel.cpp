/*
 * Runs the three win screens, default, leaderboard and bonus, from showing the reward to paying
 * it. OnShown clears the state of the last showing, picks plain claim or meter and fills in the
 * amounts; the plain Get button comes in after a wait, except on the bonus screen. Get pays the
 * plain reward, the claim button pays a multiplied one after a rewarded video, and both end in
 * RaiseClaimFlight, whose _claimed flag allows one flight per showing. When the leaderboard screen
 * has paid on opening, _creditedAtShow makes Get only lead on and the video pay the difference.
 * OnHide stops the waits, routines and pulse.
 */
#include "game/ui/GameWinPanel.h"

#include "game/core/GameManager.h"
#include "game/core/LeaderboardWeek.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/framework/LanguageRecord.h"
#include "game/framework/SystemExt.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/DynamicRewardedView.h"
#include "game/ui/GameEndPanelController.h"
#include "game/ui/LeaderboardViews.h"
#include "game/ui/LevelEndInterstitial.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace StudioZorvik {

namespace {

// Accepts a null button, so a screen that lacks one needs no check at the call.
void SetShown(ZorvikButton* button, bool shown) {
    if (button != nullptr) button->GetSceneObject()->SetActive(shown);
}

// The claim word and the multiplier sign in the player's language (the English words while no language
// table is loaded).
std::string ClaimWord() {
    const std::string word = Felmora::FelUtil::CLAIM();
    return word.empty() ? "CLAIM" : word;
}

std::string TimesSign() {
    const std::string sign = Felmora::FelUtil::X_TEXT();
    return sign.empty() ? "x" : sign;
}

} // namespace

void GameWinPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    _gameEndPanelController = dynamic_cast<GameEndPanelController*>(panelController);
    // Listeners are added once, however often Initialize runs; a second set would handle each tap
    // twice. The meter views further down are set up on every call.
    if (!_bound) {
        _bound = true;
        if (_getButton != nullptr) {
            _getButton->OnClick().AddListener([this] { OnGetButtonClicked(); });
            _getButtonAlphaGroup = _getButton->GetSceneObject()->GetComponent<engine::CanvasGroup>();
        }
        // The bonus screen has no multiplied claim, so its button and alpha group stay unbound
        // there.
        if (_winPanelType != WinPanelType::Bonus && _claimX3Button != nullptr) {
            _claimX3Button->OnClick().AddListener([this] { OnClaimX3ButtonClicked(); });
            _claimX3AlphaGroup = _claimX3Button->GetSceneObject()->GetComponent<engine::CanvasGroup>();
        }
        if (_winPanelType == WinPanelType::Leaderboard && _leaderboardPopup != nullptr)
            uiManager->OnAddHairScoreToPlayer +=
                ZORVIK_METHOD(_leaderboardPopup, &LevelEndLeaderboardPopup::AddHairScoreToPlayer);
        if (_gameEndPanelController != nullptr)
            uiManager->OnResetUI +=
                ZORVIK_METHOD(_gameEndPanelController, &GameEndPanelController::HidePanel);
    }
    if (_winPanelType == WinPanelType::Default && _defaultDynamicRewardedView != nullptr)
        _defaultDynamicRewardedView->Initialize(uiManager, this);
    if (_winPanelType == WinPanelType::Leaderboard && _leaderboardDynamicRewardedView != nullptr)
        _leaderboardDynamicRewardedView->Initialize(uiManager, this);
}

// True for the default screen only. The leaderboard screen has a meter view of its own and tests
// for it in ShowLeaderboardBranch.
bool GameWinPanel::IsMeterLevel() const {
    return _winPanelType == WinPanelType::Default && _defaultDynamicRewardedView != nullptr &&
           RemoteValues::IsDynamicRewardedLevel();
}

void GameWinPanel::OnShown() {
    ZorvikPanel::OnShown();
    // The claim's word in the language of now; its amount follows when the button comes in.
    if (_claimButtonRewardText != nullptr) _claimButtonRewardText->SetText(ClaimWord());
    // Without a UI manager nothing can be paid or led on, so only the claim word is set.
    if (_uiManager == nullptr) return;
    _claimed = false;
    SetButtonInteractable(true);
    // Must be cleared before ShowLeaderboardBranch, which sets it again when it pays on opening. A
    // value left from the last showing would make Get skip the payment.
    _creditedAtShow = false;
    GameManager* gm = GameManager::instance();
    if (gm != nullptr) gm->SetAppClosedLocation(AppClosedLocation::level_end_success);
    const bool bonusLevel = gm != nullptr && gm->IsBonusLevel;
    if (_winPanelType == WinPanelType::Leaderboard && RemoteValues::LeaderboardActive() && !bonusLevel) {
        ShowLeaderboardBranch();
    } else if (_winPanelType == WinPanelType::Default) {
        // Meter and claim button stand for the same offer, so one is hidden whenever the other
        // shows.
        if (IsMeterLevel()) {
            _defaultDynamicRewardedView->Show(false);
            SetShown(_claimX3Button, false);
        } else {
            if (_defaultDynamicRewardedView != nullptr) _defaultDynamicRewardedView->Hide();
            SetShown(_claimX3Button, true);
        }
    }
    // Comes after the branch above. For the default screen it hides Get and starts its wait; for
    // the leaderboard screen it fills only the two reward texts.
    SetGameWinFields();
    if (_winPanelType == WinPanelType::Bonus) {
        // A bonus win must not advance the stored level. This also keeps NextButton from counting
        // gift progress, so it is counted here.
        if (_gameEndPanelController != nullptr) _gameEndPanelController->IncrementLevel = false;
        PrefManager::IncrementGiftProgress();
    }
}

// Ends everything that could act on a closed screen: Get's wait, the remaining-time step, a
// LeadOnAfter still waiting and the claim pulse, which would loop for ever.
void GameWinPanel::OnHide() {
    _showGet.Kill();
    _remainingText.Kill();
    _showShortTime = false;
    engine::StopAllRoutines(this);
    if (_claimX3Button != nullptr) engine::Tween::KillTarget(_claimX3Button->GetTransform());
}

// Writes the amounts for this screen's type. On the default screen a win of 50 with multiplier 3
// shows 50 on Get, the sign with 3 on the advert badge and 150 on the claim button.
void GameWinPanel::SetGameWinFields() {
    GameManager* gm = GameManager::instance();
    const int w = gm != nullptr ? gm->GameWinMoney() : 0;
    if (_winPanelType == WinPanelType::Bonus) {
        // The bonus screen offers nothing else, so Get shows at once without the wait.
        SetShown(_getButton, true);
        if (_getButtonRewardText != nullptr) _getButtonRewardText->SetText(std::to_string(w));
        return;
    }
    if (_winPanelType == WinPanelType::Leaderboard) {
        if (_rewardDiamondText != nullptr) _rewardDiamondText->SetText(std::to_string(w));
        if (_rewardHairText != nullptr)
            _rewardHairText->SetText(std::to_string(gm != nullptr ? gm->GameHairLength : 0));
        // Buttons, pulse and wait were already set by ShowLeaderboardBranch.
        return;
    }
    const int m = RemoteValues::GameEndRewardMultiplier();
    // Hidden until ShowGetAfterWaiting brings it in.
    SetShown(_getButton, false);
    if (_adMultiplierText != nullptr) _adMultiplierText->SetText(TimesSign() + std::to_string(m));
    if (_getButtonRewardText != nullptr) _getButtonRewardText->SetText(std::to_string(w));
    if (_claimButtonRewardText != nullptr)
        _claimButtonRewardText->SetText(ClaimWord() + " <size=60>" + std::to_string(w * m) + "</size>");
    StartClaimPulse();
    ShowGetAfterWaiting(IsMeterLevel());
}

void GameWinPanel::StartClaimPulse() {
    if (_claimX3Button != nullptr) {
        engine::Transform* t = _claimX3Button->GetTransform();
        // Restarting from scale 1 with the old tween gone keeps repeated showings from stacking
        // pulses.
        engine::Tween::KillTarget(t);
        t->SetLocalScale({1, 1, 1});
        engine::TransformTweens::Scale(t, engine::Vector3{1.04f, 1.04f, 1.04f}, 0.75f)
            .SetEase(engine::Ease::OutBack, 2.0f)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(engine::TweenClock::PhysicsStep, true)
            .SetTarget(t);
    }
}

// Brings Get in after the configured number of seconds. A new call replaces a wait still running,
// and OnHide kills it, so the button does not turn up after the screen has closed.
void GameWinPanel::ShowGetAfterWaiting(bool meter) {
    ZorvikButton* get = _getButton;
    _showGet.Kill();
    _showGet =
        engine::DelayedCall::Run(static_cast<float>(RemoteValues::GetButtonWaitingTime()), [get, meter] {
            if (get == nullptr) return;
            get->GetSceneObject()->SetActive(true);
            // On meter levels the meter brings Get in (scaled, and taking taps) once its own wait is
            // over; the plain claim's Get takes taps as soon as it shows.
            if (!meter) {
                get->GetTransform()->SetLocalScale({1, 1, 1});
                get->SetInteractable(true);
            }
        });
}

// Sets up the leaderboard screen: remaining time, the player's added hair, then either the meter
// or the plain claim. It may also pay the level's diamonds right here.
void GameWinPanel::ShowLeaderboardBranch() {
    GameManager* gm = GameManager::instance();
    ShowRemainingText();
    if (_leaderboardPopup != nullptr) {
        _leaderboardPopup->SetData(false);
        _leaderboardPopup->AddHairScoreToPlayer(gm != nullptr ? gm->GameHairLength : 0);
    }
    // Settled before the payment below, because a meter level must not be paid at this point.
    const bool meter = RemoteValues::IsDynamicRewardedLevel() && _leaderboardDynamicRewardedView != nullptr;
    if (RemoteValues::LevelEndDiamondAnimationActive() && !meter) {
        // The level's diamonds fly and are credited at once. On meter levels the meter's own flight
        // pays them: every flight request credits, so this one is not raised there.
        if (_leaderboardDiamondIcon != nullptr)
            UIManager::Raise(_uiManager->OnMoneyParticleFlySetStartPosition,
                             _leaderboardDiamondIcon->Position());
        UIManager::Raise(_uiManager->OnMoneyParticleFlyMoneyFly, true, EventInfoType::diamond,
                         EventInfoType::level_completed, false, true, false);
        // From here on Get only leads on, and a finished video pays just the part above the plain
        // reward.
        _creditedAtShow = true;
    }
    if (meter) {
        _leaderboardDynamicRewardedView->Show(true);
        SetShown(_claimX3Button, false);
        SetShown(_getButton, false);
        // Leaves before the claim texts, the pulse and Get's wait, which belong to the plain
        // claim.
        return;
    }
    if (_leaderboardDynamicRewardedView != nullptr) _leaderboardDynamicRewardedView->HideDynamicRW();
    SetShown(_claimX3Button, true);
    SetShown(_getButton, false);
    const int w = gm != nullptr ? gm->GameWinMoney() : 0;
    const int m = RemoteValues::GameEndRewardMultiplier();
    if (_adMultiplierText != nullptr) _adMultiplierText->SetText(TimesSign() + std::to_string(m));
    if (_getButtonRewardText != nullptr) _getButtonRewardText->SetText(std::to_string(w));
    if (_claimButtonRewardText != nullptr)
        _claimButtonRewardText->SetText(ClaimWord() + " <size=60>" + std::to_string(w * m) + "</size>");
    StartClaimPulse();
    // The level was stored as passed when this screen opened.
    if (_gameEndPanelController != nullptr) _gameEndPanelController->IncrementLevel = false;
    ShowGetAfterWaiting(false);
}

// Builds the days line from the first usable source: the label's own text if it holds {0}, then
// the language caption, then English words. With 3 days, "{0} days left" becomes "3 DAYS LEFT".
std::string GameWinPanel::RemainingDaysText(int days, const std::string& current,
                                            const std::string& daysCaption) {
    auto upper = [](std::string text) {
        // Works byte by byte. The unsigned char matters, as toupper is undefined for the negative
        // values a plain char can take.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return text;
    };
    auto format = [&](const std::string& pattern) {
        std::string out = pattern;
        // Only the first {0} is filled in; a pattern without one comes back merely in upper case.
        const std::size_t at = out.find("{0}");
        if (at != std::string::npos) out.replace(at, 3, std::to_string(days));
        return upper(out);
    };
    if (current.find("{0}") != std::string::npos) return format(current);
    const std::string caption = SystemExt::FormatCurlyBraces(daysCaption);
    // all_of is true for an empty string, so a missing caption counts as blank and the English
    // words are used: "1 DAY", "3 DAYS".
    const bool blank =
        std::all_of(caption.begin(), caption.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (blank) return std::to_string(days) + (days <= 1 ? " DAY" : " DAYS");
    if (caption.find("{0}") != std::string::npos) return format(caption);
    // No space is put in between, so the caption must bring its own: 3 with " TAGE" gives "3
    // TAGE". The case is left as it is.
    return std::to_string(days) + caption;
}

// Writes the days line after a very short delay, or hands the label over to Update when less than
// a day is left. An earlier pending step is dropped first.
void GameWinPanel::ShowRemainingText() {
    _remainingText.Kill();
    engine::Ref<GameWinPanel> self(this);
    _remainingText = engine::DelayedCall::Run(0.01f, [self] {
        if (!self) return;
        // Whole days, rounded down: 200000 seconds give 2, and 80000 give 0, which switches to the
        // running countdown.
        const int days = static_cast<int>(std::floor(LeaderboardWeek::TimeRemaining / 86400.0));
        if (days <= 0) {
            self->_showShortTime = true;
            return;
        }
        self->_showShortTime = false;
        if (self->_remainingTimeText == nullptr) return;
        const Felmora::LanguageRecord* record = Felmora::LanguageRecord::Active();
        const std::string caption = record != nullptr ? record->Get("DAYS") : std::string();
        // The label's present text is passed as the pattern. Once its {0} has been filled in it is
        // gone, so later showings fall through to the caption.
        self->_remainingTimeText->SetText(
            RemainingDaysText(days, self->_remainingTimeText->GetText(), caption));
    });
}

// During the last day this asks on every frame for the label to be redrawn with the time left. It
// rests while the leaderboard is off or its timer is stopped.
void GameWinPanel::Update() {
    if (!_showShortTime || _uiManager == nullptr) return;
    if (!RemoteValues::LeaderboardActive() || !LeaderboardWeek::TimerIsRunning) return;
    UIManager::Raise(_uiManager->OnLeaderboardDisplayTime, static_cast<float>(LeaderboardWeek::TimeRemaining),
                     _remainingTimeText);
}

// Leads on by itself after the wait, through the same event that takes the end-panel controller to
// NextButton. It runs as a routine of this panel, so OnHide ends it.
engine::Routine GameWinPanel::LeadOnAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnCallAfterMoneyFly, true);
}

// Switches both buttons together, so neither can be tapped while the other's claim is under way;
// at half alpha they look switched off.
void GameWinPanel::SetButtonInteractable(bool interactable) {
    if (_getButton != nullptr) _getButton->SetInteractable(interactable);
    if (_claimX3Button != nullptr) _claimX3Button->SetInteractable(interactable);
    if (_getButtonAlphaGroup != nullptr) _getButtonAlphaGroup->SetAlpha(interactable ? 1.0f : 0.5f);
    if (_claimX3AlphaGroup != nullptr) _claimX3AlphaGroup->SetAlpha(interactable ? 1.0f : 0.5f);
}

// Requests the paying flight. Each request credits, so _claimed is set before anything is raised
// and a second call does nothing. No amount is passed along: the video path changes GameWinMoney
// before it calls, and multiplied only picks the event's source name.
void GameWinPanel::RaiseClaimFlight(engine::Transform* from, bool multiplied) {
    if (_claimed) return;
    _claimed = true;
    SetButtonInteractable(false);
    // The meter's own offer ends with the plain claim: its ad cannot pay on top of this flight.
    if (_defaultDynamicRewardedView != nullptr) _defaultDynamicRewardedView->Disarm();
    if (from != nullptr) UIManager::Raise(_uiManager->OnMoneyParticleFlySetStartPosition, from->Position());
    UIManager::Raise(_uiManager->OnMoneyParticleFlyMoneyFly, true, EventInfoType::diamond,
                     multiplied ? EventInfoType::level_completed_claimx3 : EventInfoType::level_completed,
                     false, true, false);
}

// Handles the plain claim, and also the fallback after a skipped or failed video.
void GameWinPanel::OnGetButtonClicked() {
    if (_claimed) return;
    // After an unpaid video the buttons are still off from its start; this turns them on again
    // before the claim goes on.
    SetButtonInteractable(true);
    GameManager* gm = GameManager::instance();
    const bool bonus = gm != nullptr && gm->IsBonusLevel;
    if (_winPanelType == WinPanelType::Bonus) {
        AnalyticsManager::Instance()->SendBonusLevelEvent(
            PrefManager::GetLevel(), "claim_button_tapped",
            AnalyticsParameters{{"LevelID", GameEndPanelController::LevelIdParameter()}});
        UIManager::Raise(_uiManager->OnBonusLevelComplete);
    } else {
        AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), "claim_button");
    }
    engine::Transform* from = _getButton != nullptr ? _getButton->GetTransform() : nullptr;
    // A flight here would pay the same diamonds a second time.
    if (_creditedAtShow) {
        // The diamonds were paid when the screen opened: Get only leads on.
        _claimed = true;
        SetButtonInteractable(false);
        UIManager::Raise(_uiManager->OnCallAfterMoneyFly, true);
        UIManager::Raise(_uiManager->OnFirstClickControl, false);
        return;
    }
    if (LevelEndInterstitial::OnButtons()) {
        // _claimed is set only when the interstitial's callback raises the flight, so until then
        // the disabled buttons are what stops a second tap.
        SetButtonInteractable(false);
        engine::Ref<GameWinPanel> self(this);
        LevelEndInterstitial::ShowThen(bonus ? "bonus_level_completed" : "level_completed",
                                       ADType::ClaimButton, [self, from] {
                                           if (self) self->RaiseClaimFlight(from, false);
                                       });
    } else {
        RaiseClaimFlight(from, false);
    }
    // Raised as soon as the claim is requested, without waiting for an interstitial to end.
    UIManager::Raise(_uiManager->OnFirstClickControl, false);
}

// Asks for the rewarded video behind the multiplied claim. The buttons go off only once it has
// started, so a request that starts nothing leaves them as they were.
void GameWinPanel::OnClaimX3ButtonClicked() {
    if (_claimed) return;
    AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), "claimx3_button");
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr || _claimX3Button == nullptr) return;
    engine::Ref<GameWinPanel> self(this);
    ads->ShowRewarded(
        _claimX3Button->EventName, _claimX3Button->GetTransform(),
        [self] {
            if (self) self->OnClaimX3ButtonRewardedFinished();
        },
        [self] {
            if (self) self->OnClaimX3ButtonRewardedSkippedOrFailed();
        },
        [self] {
            if (self) self->OnClaimX3ButtonRewardedSkippedOrFailed();
        },
        [self](bool started) {
            if (self && started) self->SetButtonInteractable(false);
        });
}

void GameWinPanel::OnClaimX3ButtonRewardedFinished() {
    // If the plain claim has already gone out, the win money must not be multiplied afterwards.
    if (_claimed) return;
    const int m = RemoteValues::GameEndRewardMultiplier();
    if (_creditedAtShow) {
        // The plain reward was paid when the screen opened: the ad adds the rest of the multiplied
        // one. Flights do not lead on while the show-time flight is on, so the screen does.
        if (GameManager* gm = GameManager::instance()) gm->GameWinMoney(gm->GameWinMoney() * (m - 1));
        RaiseClaimFlight(_claimDiamondPosition, true);
        engine::StartRoutine(this, LeadOnAfter(3.5f));
        return;
    }
    // Nothing was paid yet, so one flight carries the whole amount: 50 with multiplier 3 gives
    // 150.
    if (GameManager* gm = GameManager::instance()) gm->GameWinMoney(gm->GameWinMoney() * m);
    RaiseClaimFlight(_claimDiamondPosition, true);
}

// The player still gets the plain reward, by the same path as a tap on Get, including its tap
// event and a possible interstitial.
void GameWinPanel::OnClaimX3ButtonRewardedSkippedOrFailed() {
    OnGetButtonClicked();
}

} // namespace StudioZorvik
