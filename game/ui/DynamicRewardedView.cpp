/*
 * Swings an arrow over the reward slots, keeps the reward under it ready at every tween update,
 * and turns a press into a rewarded video whose callbacks settle the payment. Initialize must run
 * first, since it binds the buttons and stores the label colours and button scale that later
 * showings restore. Show then resets the state and starts the swing; the advert's availability
 * answer freezes the slot in HasRewardedProcess, and the finish callback pays the amounts stored
 * there. Delayed calls, routines and advert callbacks can outlive a showing, so they test _armed,
 * _left or _showTicket before they act.
 */
#include "game/ui/DynamicRewardedView.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/records/LeaderboardLocalData.h"
#include "game/framework/FelUtil.h"
#include "game/framework/ZorvikLogger.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/DynamicRewardMultiplier.h"
#include "game/ui/GameWinPanel.h"
#include "game/ui/LevelEndInterstitial.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace StudioZorvik {

namespace {

// Carried by the endless swing only; the arrow's first half swing has no id and is reached through
// its target.
constexpr const char* kSwingId = "Dynamic";
// Stays below the largest 32-bit int, so a product clamped to it can be cast back to int without
// overflow.
constexpr long long kMaxReward = 1'000'000'000;
// The label of the slot the video pays.
const engine::Color kChosenLabel{0x7D / 255.0f, 0x22 / 255.0f, 0xBE / 255.0f, 1.0f};

float LocalZ(const engine::Transform* t) {
    return t->LocalEulerAngles().z;
}

} // namespace

// May be called again with other owners: the pointers and multipliers are renewed, while the block
// under _bound runs once. A second round of AddListener would make one press run its handler
// twice.
void DynamicRewardedView::Initialize(UIManager* uiManager, GameWinPanel* winPanel) {
    _uiManager = uiManager;
    _winPanel = winPanel;
    if (!_bound) {
        _bound = true;
        if (_dynamicRewardedButton != nullptr)
            _dynamicRewardedButton->OnClick().AddListener([this] { OnDynamicRewardedButtonClicked(); });
        if (_getButton != nullptr) _getButton->OnClick().AddListener([this] { GetButton(); });
        if (_continueButton != nullptr) _continueButton->OnClick().AddListener([this] { ContinueButton(); });
        // Has to be read before the first showing, because Show sets this scale to zero and
        // ShowGetScaledIn needs the size to grow back to.
        if (_getButton != nullptr) _getButtonScale = _getButton->GetTransform()->LocalScale();
        // The labels' own colour, given back when the meter shows again.
        for (engine::Text* text : _multiplierTexts)
            _slotColors.push_back(text != nullptr ? text->GetColor() : engine::Color::White());
    }
    SetMultipliers();
}

// Rebuilds the slot values from the remote list and writes them on the labels. A remote list of 2,
// 3 becomes 2, 3, 1, 1, 1, so indexes 0 to 4 from SlotAt are valid once this has run. Entries past
// the fifth are kept but no angle selects them.
void DynamicRewardedView::SetMultipliers() {
    _multipliers.clear();
    for (int m : RemoteValues::GetDynamicRewardedProbability())
        _multipliers.push_back(m);
    // A short remote list leaves the missing slots at the plain reward.
    while (_multipliers.size() < 5)
        _multipliers.push_back(1);
    // Stops at the shorter of the two lists. A label with its own multiplier component gets the
    // number, a bare text gets it written as "x3".
    for (std::size_t i = 0; i < _multiplierTexts.size() && i < _multipliers.size(); ++i) {
        if (DynamicRewardMultiplier* label = SlotLabel(static_cast<int>(i)))
            label->SetMultiplier(_multipliers[i]);
        else if (_multiplierTexts[i] != nullptr)
            _multiplierTexts[i]->SetText("x" + std::to_string(_multipliers[i]));
    }
}

// Gives null for an index out of range, for an empty text entry and for a text without the
// component, so callers test the result instead of the index.
DynamicRewardMultiplier* DynamicRewardedView::SlotLabel(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(_multiplierTexts.size())) return nullptr;
    engine::Text* text = _multiplierTexts[static_cast<std::size_t>(slot)];
    return text != nullptr ? text->GetComponent<DynamicRewardMultiplier>() : nullptr;
}

// Undoes what HasRewardedProcess did to the chosen label, its colour and its pulse. It covers
// every slot, so it does not depend on _lastIndex still naming the highlighted one.
void DynamicRewardedView::ResetSlotLabels() {
    for (std::size_t i = 0; i < _multiplierTexts.size(); ++i) {
        if (_multiplierTexts[i] != nullptr && i < _slotColors.size())
            _multiplierTexts[i]->SetColor(_slotColors[i]);
        if (DynamicRewardMultiplier* label = SlotLabel(static_cast<int>(i))) label->StopDynamicReward();
    }
}

// Folds the angle into a signed range before comparing, because a swing to the negative side may
// be read as an angle near 360. With a border of 25, a reading of 350 becomes -10 and gives slot
// 3, and 335 becomes -25 and gives slot 4.
int DynamicRewardedView::SlotAt(float angle) const {
    while (angle > 360.0f)
        angle -= 360.0f;
    while (angle < -360.0f)
        angle += 360.0f;
    if (angle > 180.0f) angle -= 360.0f;
    if (angle < -180.0f) angle += 360.0f;
    // Holds an arrow outside the swing to the nearest end, so a stray angle of 90 counts as 25 and
    // gives slot 0.
    angle = std::clamp(angle, -_rotationBorder, _rotationBorder);
    // The limits fall from positive to negative angles and each belongs to the slot above it: 14.5
    // is still slot 0, 5 is slot 1 and -3.75 is slot 2. The order of the tests matters, since each
    // one relies on the higher angles having returned already.
    if (angle >= 14.5f) return 0;
    if (angle >= 5.0f) return 1;
    if (angle >= -3.75f) return 2;
    if (angle >= -13.75f) return 3;
    return 4;
}

// Stores the reward for a slot without paying it. With 200 money and a multiplier of 3, the normal
// meter stores 600 and the leaderboard variant stores 400, as 200 were credited at show time. A
// multiplier of 1 leaves the leaderboard variant with 0 to add.
void DynamicRewardedView::Compute(int slot) {
    GameManager* gm = GameManager::instance();
    // The leaderboard variant has paid the plain reward already: the ad adds the rest.
    const int m = (_multipliers.empty() ? 1 : _multipliers[static_cast<std::size_t>(slot)]) -
                  (_isLeaderboardDynamic ? 1 : 0);
    // The multipliers are held to their range when read; the products are wide and held to what an
    // amount may be all the same.
    auto times = [m](int amount) {
        // The amount is widened before multiplying, so the product cannot overflow an int.
        // 500,000,000 times 3 is held to 1,000,000,000.
        return static_cast<int>(std::clamp(static_cast<long long>(amount) * m, -kMaxReward, kMaxReward));
    };
    // Reads the level's base amounts afresh on each call. That holds only until
    // OnDynamicRewardedFinished writes the multiplied amounts back to the same places; a later
    // Compute would multiply them again.
    _rewardMoney = times(gm != nullptr ? gm->GameWinMoney() : 0);
    _rewardHair = times(gm != nullptr ? gm->GameHairLength : 0);
    _lastIndex = slot;
}

// Runs at every update of the swing, so the stored reward and the button's text move together with
// the arrow. Without a pivot the last stored values stay.
void DynamicRewardedView::CheckStopPoint() {
    if (_arrowPivotPoint == nullptr) return;
    Compute(SlotAt(LocalZ(_arrowPivotPoint)));
    SetButtonTexts();
}

// The leaderboard variant shows the amounts the advert would add, money and hair apart. The normal
// meter shows the whole multiplied money under its claim label and leaves the hair out.
void DynamicRewardedView::SetButtonTexts() {
    if (_isLeaderboardDynamic) {
        if (_buttonDiamondText != nullptr) _buttonDiamondText->SetText(std::to_string(_rewardMoney));
        if (_buttonHairText != nullptr) _buttonHairText->SetText(std::to_string(_rewardHair));
        return;
    }
    if (_buttonDiamondText != nullptr)
        _buttonDiamondText->SetText("<size=40>" + Felmora::FelUtil::ScreenText("UI_CLAIM", "CLAIM") +
                                    "</size>\n" + std::to_string(_rewardMoney));
}

// Starts a fresh showing. The flags are reset before anything is scheduled, because the delayed
// calls read them, and the multipliers are set before StartDynamicAnimation, which computes a
// reward at once.
void DynamicRewardedView::Show(bool isLeaderboardDynamic) {
    GetSceneObject()->SetActive(true);
    _isLeaderboardDynamic = isLeaderboardDynamic;
    _armed = true;
    _left = false;
    RewardedClaimed = false;
    ResetSlotLabels();
    SetMultipliers();
    ControlContinueButton(true,
                          _continueButton != nullptr && _continueButton->GetSceneObject()->ActiveSelf());
    ControlGetButton(false, false);
    // Drops the Get button's delayed appearance from an earlier showing, which would otherwise
    // bring the button up too soon in this one.
    _showGet.Kill();
    if (_isLeaderboardDynamic) {
        ControlContinueButton(true, false);
        if (_getButtonText != nullptr)
            _getButtonText->SetText(Felmora::FelUtil::ScreenText("UI_NO_THANKS", "NO THANKS"));
        if (_rewardPlusText != nullptr) _rewardPlusText->SetText("");
        if (_hairPlusText != nullptr) _hairPlusText->SetText("");
        ControlDynamicRWButton(false, false);
        // Shown from the win screen's own activation, this meter is not yet active in the hierarchy
        // when it is shown again: the routine runs on the screen, and stops with this showing.
        engine::Component* owner = _winPanel != nullptr ? static_cast<engine::Component*>(_winPanel) : this;
        // The ticket is raised and handed over in one step, so this routine alone matches
        // _showTicket and one left from an earlier showing ends at its next check.
        engine::StartRoutine(owner, LeaderboardRoutine(++_showTicket));
    } else {
        if (_getButton != nullptr) _getButton->GetTransform()->SetLocalScale({0, 0, 0});
        engine::Ref<DynamicRewardedView> self(this);
        // The plain way out appears only after the remote delay, and only if the video button has
        // not been pressed and the meter is still armed by then.
        _showGet = engine::DelayedCall::Run(static_cast<float>(RemoteValues::LoseButtonDelay()), [self] {
            if (self && !self->RewardedClaimed && self->_armed) self->ShowGetScaledIn();
        });
        ControlDynamicRWButton(true, true);
        GameManager* gm = GameManager::instance();
        if (_getButtonText != nullptr)
            _getButtonText->SetText(std::to_string(gm != nullptr ? gm->GameWinMoney() : 0));
    }
    StartDynamicAnimation();
}

// Scales the button to zero before activating it, so it does not appear at full size for a moment,
// then grows it to the stored scale in 0.2 seconds. An earlier tween on the same transform is
// killed so that two do not write one scale.
void DynamicRewardedView::ShowGetScaledIn() {
    if (_getButton == nullptr) return;
    engine::Transform* t = _getButton->GetTransform();
    t->SetLocalScale({0, 0, 0});
    ControlGetButton(true, true);
    engine::Tween::KillTarget(t);
    engine::TransformTweens::Scale(t, _getButtonScale, 0.2f).SetEase(engine::Ease::Linear).SetTarget(t);
}

// Runs the timed steps of the leaderboard variant: credit, the video button after 1.5 seconds,
// then the Get button after the remote delay. The ticket is a copy, so it keeps the number of the
// showing that started the routine.
engine::Routine DynamicRewardedView::LeaderboardRoutine(int ticket) {
    // The plain reward is credited at once and counted up without flying icons.
    if (_uiManager != nullptr) {
        // The start position goes out before the flight is raised, so that the flight has its
        // origin when it begins.
        if (_diamondRewardIcon != nullptr)
            UIManager::Raise(_uiManager->OnMoneyParticleFlySetStartPosition, _diamondRewardIcon->Position());
        UIManager::Raise(_uiManager->OnMoneyParticleFlyMoneyFly, true, EventInfoType::diamond,
                         EventInfoType::level_completed, true, true, false);
    }
    co_await engine::WaitForSeconds(1.5f);
    // Hide stops the routines of this component, but this one usually runs on the win screen and
    // goes on waiting. If it holds ticket 1, Hide raises the counter to 2 and the next leaderboard
    // showing to 3, so the old routine leaves here.
    if (!_armed || ticket != _showTicket) co_return;
    ControlDynamicRWButton(true, true);
    co_await engine::WaitForSeconds(static_cast<float>(RemoteValues::LoseButtonDelay()));
    if (!RewardedClaimed && _armed && ticket == _showTicket) ShowGetScaledIn();
}

// Used after a paid leaderboard advert: Get goes away at once and Continue comes 1.5 seconds
// later. It runs on this component, so the StopAllRoutines in Hide and HideDynamicRW ends it.
engine::Routine DynamicRewardedView::ContinueRoutine() {
    ControlGetButton(false, false);
    co_await engine::WaitForSeconds(1.5f);
    ControlContinueButton(true, true);
}

void DynamicRewardedView::ControlContinueButton(bool interactable, bool active) {
    if (_continueButton == nullptr) return;
    _continueButton->GetSceneObject()->SetActive(active);
    _continueButton->SetInteractable(interactable);
}

// The arrow starts at the middle, so the first leg covers half the swing and the loop covers all
// of it. With the default border of 25 and time of 0.6, that is 25 degrees in 0.6 seconds and then
// 50 degrees in 1.2, which keeps the speed the same.
void DynamicRewardedView::StartDynamicAnimation() {
    if (_arrowPivotPoint == nullptr) return;
    engine::Transform* arrow = _arrowPivotPoint;
    // A swing left from an earlier showing would turn the same arrow against the new one.
    engine::Tween::KillTarget(arrow);
    arrow->SetLocalEulerAngles({0, 0, 0});
    // Fills in the reward and button text for the middle slot now, since the first leg waits 0.25
    // seconds before it moves.
    CheckStopPoint();
    const float border = _rotationBorder;
    const float time = _animationTime;
    engine::TransformTweens::LocalRotate(arrow, {0, 0, -border}, time)
        .SetDelay(0.25f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetTarget(arrow)
        .OnUpdate([this] { CheckStopPoint(); })
        .OnComplete([this, arrow, border, time] {
            // Starts from the negative border, where the first leg ended, and runs back and forth
            // without end until StopArrow kills it.
            engine::TransformTweens::LocalRotate(arrow, {0, 0, border}, 2 * time)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetId(kSwingId)
                .SetUpdate(engine::TweenClock::PhysicsStep, true)
                .SetTarget(arrow)
                .OnUpdate([this] { CheckStopPoint(); });
        });
}

// Both kills together cover either leg: the id finds the endless swing, the target also finds the
// first leg.
void DynamicRewardedView::StopArrow() {
    engine::Tween::KillById(kSwingId);
    if (_arrowPivotPoint != nullptr) engine::Tween::KillTarget(_arrowPivotPoint);
}

// Ends the showing from any state. Disarming and raising the ticket come first, so a pending
// routine or an advert's late finish callback finds the showing over.
void DynamicRewardedView::Hide() {
    _armed = false;
    ++_showTicket;
    _showGet.Kill();
    engine::StopAllRoutines(this);
    StopArrow();
    ResetSlotLabels();
    ControlGetButton(false, false);
    if (_isLeaderboardDynamic) ControlContinueButton(false, false);
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnMoneyParticleFlyCloseDiamonds);
    GetSceneObject()->SetActive(false);
}

// Cancels the pending steps just as Hide does, but leaves the object active and does not touch the
// arrow or the slot labels.
void DynamicRewardedView::HideDynamicRW() {
    _armed = false;
    ++_showTicket;
    _showGet.Kill();
    engine::StopAllRoutines(this);
    ControlDynamicRWButton(false, false);
    ControlGetButton(false, false);
    if (_rewardPlusText != nullptr) _rewardPlusText->SetText("");
    if (_hairPlusText != nullptr) _hairPlusText->SetText("");
    ControlContinueButton(false, false);
}

// Leaves the ticket alone, because the leaderboard routine and the delayed Get also test _armed.
// An advert that finishes after this pays nothing for the same reason. The video button stays in
// view without taking presses.
void DynamicRewardedView::Disarm() {
    _armed = false;
    _showGet.Kill();
    ControlDynamicRWButton(false, GetSceneObject()->ActiveSelf());
}

void DynamicRewardedView::ControlDynamicRWButton(bool interactable, bool active) {
    if (_dynamicRewardedButton == nullptr) return;
    _dynamicRewardedButton->GetSceneObject()->SetActive(active);
    _dynamicRewardedButton->SetInteractable(interactable);
}

void DynamicRewardedView::ControlGetButton(bool interactable, bool active) {
    if (_getButton == nullptr) return;
    _getButton->GetSceneObject()->SetActive(active);
    _getButton->SetInteractable(interactable);
}

// Starts the advert and leaves the outcome to its callbacks. The view is held in a Ref that each
// callback tests, since an answer may arrive after the view is gone.
void DynamicRewardedView::OnDynamicRewardedButtonClicked() {
    if (!_armed) return;
    // The leaderboard variant brings up its way out with the first press, because setting
    // RewardedClaimed below cancels the delayed appearance.
    if (!RewardedClaimed && _isLeaderboardDynamic) ControlGetButton(true, true);
    // Marks that the button was pressed, not that a reward was paid. It stays set when no advert
    // is ready, and that case shows Get itself.
    RewardedClaimed = true;
    if (GameManager* gm = GameManager::instance()) gm->SetAppClosedLocation(AppClosedLocation::dynamic_3x_rw);
    AdvertisementManager* ads = AdvertisementManager::Instance();
    // Without an advertisement manager the press is handled like one with no advert ready, so the
    // player still gets the plain way out.
    if (ads == nullptr) {
        HasRewardedProcess(false);
        return;
    }
    engine::Ref<DynamicRewardedView> self(this);
    ads->ShowRewarded(
        _dynamicRewardedButton->EventName, _dynamicRewardedButton->GetTransform(),
        [self] {
            if (self) self->OnDynamicRewardedFinished();
        },
        [self] {
            if (self) self->OnDynamicRewardedSkippedOrFailed();
        },
        [self] {
            if (self) self->OnDynamicRewardedSkippedOrFailed();
        },
        [self](bool has) {
            if (self) self->HasRewardedProcess(has);
        });
}

// Takes the answer on whether an advert is ready. On no, the arrow keeps swinging and Get appears
// at once; on yes, the slot is fixed before the video, and the amounts computed here are the ones
// paid at its end.
void DynamicRewardedView::HasRewardedProcess(bool hasRewarded) {
    if (!hasRewarded) {
        ControlGetButton(true, true);
        // Show left the scale at zero and the delayed growth no longer comes after a press, so the
        // button would be active but invisible without this.
        if (_getButton != nullptr) _getButton->GetTransform()->SetLocalScale({1, 1, 1});
        return;
    }
    // Stopping comes before reading the angle, so no later tween update can replace the slot and
    // amounts that are stored next.
    StopArrow();
    if (_arrowPivotPoint != nullptr) Compute(SlotAt(LocalZ(_arrowPivotPoint)));
    // The chosen slot's label pulses and takes the highlight while the video plays.
    if (DynamicRewardMultiplier* label = SlotLabel(_lastIndex)) label->AnimateDynamicReward();
    if (_lastIndex < static_cast<int>(_multiplierTexts.size()) && _multiplierTexts[_lastIndex] != nullptr)
        _multiplierTexts[_lastIndex]->SetColor(kChosenLabel);
    // Reports the slot's full multiplier, in the leaderboard variant too, where the stored reward
    // is one share smaller.
    AnalyticsManager::Instance()->SendDynamicRewardedMultiplier(
        PrefManager::GetLevel(), _multipliers[static_cast<std::size_t>(_lastIndex)]);
    ControlDynamicRWButton(false, true);
    ControlGetButton(true, false);
}

// Pays at most once per showing: _armed is cleared before anything is raised, so a second finish
// callback returns at the guard.
void DynamicRewardedView::OnDynamicRewardedFinished() {
    // The plain claim may have been taken while the video played: it was paid, nothing more is.
    if (!_armed || _left || (_winPanel != nullptr && _winPanel->Claimed())) return;
    _armed = false;
    // Raised for the middle slot by its index, whatever multiplier the remote list puts there.
    if (_lastIndex == 2 && OnDynamicRewardedSuccesfullyMultipliedBy5.Count() > 0)
        OnDynamicRewardedSuccesfullyMultipliedBy5.Invoke();
    GameManager* gm = GameManager::instance();
    if (gm != nullptr) {
        gm->SetPreviousAppClosedLocation();
        // The stored amounts replace the level's amounts before the flight is raised, so listeners
        // that read them find the multiplied reward. In the leaderboard variant that is only the
        // part still to be added.
        gm->GameWinMoney(_rewardMoney);
        gm->GameHairLength = _rewardHair;
    }
    ControlDynamicRWButton(false, true);
    ControlGetButton(true, false);
    if (_uiManager == nullptr) return;
    if (_isLeaderboardDynamic) {
        PayLeaderboardAd();
        return;
    }
    if (_buttonDiamondImage != nullptr)
        UIManager::Raise(_uiManager->OnMoneyParticleFlySetStartPosition, _buttonDiamondImage->Position());
    UIManager::Raise(_uiManager->OnMoneyParticleFlyMoneyFly, true, EventInfoType::diamond,
                     EventInfoType::level_completed_dynamic_claimx3, false, true, false);
    if (_winPanel != nullptr) _winPanel->SetButtonInteractable(false);
}

// Raises the credit, shows the added amounts and passes the added hair on to the leaderboard. The
// money goes out first, so it is credited even when there is no leaderboard week or no row for the
// player.
void DynamicRewardedView::PayLeaderboardAd() {
    // The added reward is credited once: with flying icons from the reward icon while the show-time
    // flight is on, else counted up in place.
    const bool flying = RemoteValues::LevelEndDiamondAnimationActive();
    if (flying && _diamondRewardIcon != nullptr)
        UIManager::Raise(_uiManager->OnMoneyParticleFlySetStartPosition, _diamondRewardIcon->Position());
    UIManager::Raise(_uiManager->OnMoneyParticleFlyMoneyFly, true, EventInfoType::diamond,
                     flying ? EventInfoType::level_completed : EventInfoType::level_completed_dynamic_claimx3,
                     !flying, true, false);
    engine::StartRoutine(this, ContinueRoutine());
    ControlDynamicRWButton(false, false);
    if (_rewardPlusText != nullptr) _rewardPlusText->SetText("+" + std::to_string(_rewardMoney));
    if (_hairPlusText != nullptr) _hairPlusText->SetText("+" + std::to_string(_rewardHair));
    const std::optional<LocalLbData>& week = LeaderboardLocalData::currentLbData;
    // Read before the score events below, which may change the row. The transaction reports the
    // balance as this value plus the added hair: 120 before and 30 added give 150.
    const int ownBefore = week && week->playerData ? week->playerData->score : 0;
    UIManager::Raise(_uiManager->OnLeaderboardSendScoreRequest, _rewardHair, false);
    UIManager::Raise(_uiManager->OnAddHairScoreToPlayer, _rewardHair);
    if (!week) return;
    if (!week->playerData) {
        ZorvikLogger::ErrorLog(
            "Error Method : DynamicRewardedView.WaitAfterRewarded() | no own row in the week",
            LogEnvironment::Production);
        return;
    }
    AnalyticsManager::Instance()->SendTransaction(PrefManager::GetLevel(), "leaderboard_score", _rewardHair,
                                                  _rewardHair + ownBefore, "level_completed_dynamic_claimx3");
}

// Shared exit of Get and Continue. Setting _left makes a second press of either button return
// early and keeps a late finish callback from paying, while Get stays visible but takes no
// presses.
void DynamicRewardedView::LeaveLeaderboardVariant() {
    _left = true;
    _armed = false;
    _showGet.Kill();
    ControlDynamicRWButton(true, false);
    ControlGetButton(false, true);
    ControlContinueButton(false,
                          _continueButton != nullptr && _continueButton->GetSceneObject()->ActiveSelf());
    if (GameManager* gm = GameManager::instance()) gm->SetAppClosedLocation(AppClosedLocation::tap_to_start);
}

// Both conditions are tested before any state changes, so without a UI manager the buttons stay as
// they were.
void DynamicRewardedView::ContinueButton() {
    if (_left || _uiManager == nullptr) return;
    LeaveLeaderboardVariant();
    UIManager::Raise(_uiManager->OnMoneyParticleFlyCloseHairs);
    // False: the level was stored when the win screen opened.
    UIManager::Raise(_uiManager->OnCallAfterMoneyFly, false);
}

// The player falls back to what the plain buttons give: the normal meter claims the plain reward,
// while the leaderboard variant, which has credited it already, just moves on.
void DynamicRewardedView::OnDynamicRewardedSkippedOrFailed() {
    if (_isLeaderboardDynamic)
        ContinueButton();
    else
        GetButton();
}

// Acts as the way out in the leaderboard variant and as the plain claim in the normal meter. Only
// the normal meter pays here, and the win screen's Claimed state keeps it to one payment.
void DynamicRewardedView::GetButton() {
    if (_isLeaderboardDynamic) {
        if (_left || _uiManager == nullptr) return;
        AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), "claim_button");
        LeaveLeaderboardVariant();
        // The follow-up holds the UI manager and not this view, because it may run after an
        // interstitial and needs nothing from the meter.
        engine::Ref<UIManager> ui(_uiManager);
        auto leadOn = [ui] {
            if (ui) UIManager::Raise(ui->OnCallAfterMoneyFly, false);
        };
        if (LevelEndInterstitial::OnButtons())
            LevelEndInterstitial::ShowThen("level_completed", ADType::ClaimButton, leadOn);
        else
            leadOn();
        return;
    }
    if (_winPanel == nullptr || _winPanel->Claimed()) return;
    ControlDynamicRWButton(true, false);
    ControlGetButton(false, true);
    // The win screen's plain claim: one flight, one credit.
    _winPanel->OnGetButtonClicked();
    if (GameManager* gm = GameManager::instance()) gm->SetAppClosedLocation(AppClosedLocation::tap_to_start);
}

} // namespace StudioZorvik
