/*
 * Drives the pass's menu entry and the in-run plus-one. ShowView banks the run's points and starts
 * a chain of delayed calls: Begin offers the invitation, FlyIn sends the icons,
 * SetBattlePassButtonUI moves the bar, and its completion releases the menu and lets
 * ControlBattlePassForceLanding update the badge or open the panel. _step and _progressFillTween
 * hold the link of the chain that is running, which is how Update notices a chain that was cut
 * off. _animating and the menu block go together, so a new way out of the chain has to end in
 * Release or HideView.
 */
#include "game/meta/BattlePassMenuView.h"

#include "game/core/BattlePassValues.h"
#include "game/core/DataUtility.h"
#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PrefManager.h"
#include "game/framework/FelUtil.h"
#include "game/meta/BattlePassPanelController.h"
#include "game/meta/BattlePassPrefManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/services/RemainingTimeText.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIObjectMovement.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace StudioZorvik::BattlePass {

namespace {

using Prefs = BattlePassPrefManager;

// Points needed for one tier. The bar code divides by it and takes remainders with it, so it must
// not be zero.
int K() {
    return BattlePassValues::BattlePassTierUnlockCurrencyCount();
}

std::string Over(int value) {
    return std::to_string(value) + "/" + std::to_string(K());
}

void SetLocalY(engine::Transform* t, float y) {
    const engine::Vector3 at = t->LocalPosition();
    t->SetLocalPosition({at.x, y, at.z});
}

} // namespace

// ---- Pickup view

void BattlePassCurrencyView::Initialize(UIManager* uiManager) {
    _uiManager = uiManager;
    _canvasGroup = GetSceneObject()->GetComponent<engine::CanvasGroup>();
    // The resting heights are kept so that ShowView can start again from them after an earlier
    // showing has moved the pieces.
    if (_iconRect) _iconInitialYPos = _iconRect->LocalPosition().y;
    if (_plusOneCircleRect) _plusOneInitialYPos = _plusOneCircleRect->LocalPosition().y;
    if (_subscribed) return;
    _subscribed = true;
    PlayerController::OnPlayerTouchedBattlePassCurrency +=
        ZORVIK_METHOD(this, &BattlePassCurrencyView::ShowView);
}

void BattlePassCurrencyView::OnDestroy() {
    _sequence.Kill();
    if (_subscribed)
        PlayerController::OnPlayerTouchedBattlePassCurrency -=
            ZORVIK_METHOD(this, &BattlePassCurrencyView::ShowView);
    // Cleared so that the destructor does not take the handler off a second time.
    _subscribed = false;
}

// The view starts inactive, so it may never wake and never get OnDestroy.
BattlePassCurrencyView::~BattlePassCurrencyView() {
    if (_subscribed)
        PlayerController::OnPlayerTouchedBattlePassCurrency -=
            ZORVIK_METHOD(this, &BattlePassCurrencyView::ShowView);
}

// Restarts the whole animation on a touch: the running sequence is killed first, then the pieces
// go back to their starting heights, so a second token taken mid-flight does not continue from
// halfway.
void BattlePassCurrencyView::ShowView(engine::Collider*) {
    GetSceneObject()->SetActive(true);
    if (_canvasGroup) _canvasGroup->SetAlpha(1);
    _sequence.Kill();
    if (_iconRect == nullptr) return;
    SetLocalY(_iconRect, _iconInitialYPos);
    if (_plusOneCircleRect) {
        _plusOneCircleRect->GetSceneObject()->SetActive(true);
        SetLocalY(_plusOneCircleRect, _plusOneInitialYPos);
    }
    if (GameManager* gm = GameManager::instance())
        if (Felmora::ParticleManager* particles = gm->ParticleManager())
            particles->GetParticle(Felmora::ParticleType::KeyCollectParticle, nullptr, {}, "UI", true, -1,
                                   _iconRect->Position(), engine::Vector3{0.75f, 0.75f, 0.75f},
                                   engine::Vector3{}, 1.5f);
    _iconRect->SetLocalScale({0.2f, 0.2f, 0.2f});
    _sequence = engine::Tween::NewSequence();
    _sequence.Append(engine::TransformTweens::Scale(_iconRect, 1.0f, 0.75f).SetEase(engine::Ease::OutBounce))
        .Append(engine::TransformTweens::LocalMoveY(_iconRect, _iconFinalYPos, 2.0f)
                    .SetEase(engine::Ease::OutQuart));
    if (_plusOneCircleRect)
        _sequence.Join(engine::TransformTweens::LocalMoveY(_plusOneCircleRect, _plusOneFinalYPos, 2.0f)
                           .SetEase(engine::Ease::OutQuart));
    // The callbacks hold an engine::Ref and test it, so a view that is gone by then is left alone.
    engine::Ref<BattlePassCurrencyView> self = this;
    // With a canvas group the one-second fade, joined to the two-second rise, hides the view when
    // it completes. Without one the hiding is appended after the scale and the rise, at 0.75 + 2 =
    // 2.75 seconds.
    if (_canvasGroup)
        _sequence.Join(
            engine::UiTweens::Fade(_canvasGroup, 0.0f, 1.0f).SetEase(engine::Ease::Linear).OnComplete([self] {
                if (BattlePassCurrencyView* view = self.Get()) view->HideView();
            }));
    else
        _sequence.AppendCallback([self] {
            if (BattlePassCurrencyView* view = self.Get()) view->HideView();
        });
    _sequence.SetUpdate(engine::TweenClock::PhysicsStep).SetTarget(this);
}

void BattlePassCurrencyView::HideView() {
    GetSceneObject()->SetActive(false);
}

// ---- Menu entry

void BattlePassMenuView::Initialize(UIManager* uiManager) {
    MenuView::Initialize(uiManager);
    instance_ = this;
    // Set up ahead of the checks below, so the pickup view is subscribed even when the pass is not
    // active.
    if (_currencyView != nullptr) _currencyView->Initialize(uiManager);
    if (!BattlePassValues::IsBattlePassActive() || _set || uiManager == nullptr) return;
    // Guards the rest against a second run, which would add the handlers again and could take a
    // text's mid-slide height for its resting place.
    _set = true;
    if (_nameText) {
        _nameTextStartPosition = _nameText->GetTransform()->LocalPosition();
        _bottomPoint = _nameTextStartPosition.y;
    }
    // AnimateTexts slides the two texts between these heights: the name rests at _bottomPoint and
    // the prize line at _topPoint.
    if (_claimYourPrizeText) _topPoint = _claimYourPrizeText->GetTransform()->LocalPosition().y;
    uiManager->OnIdleAreaFinish +=
        ZorvikHandler<>([this] { _isFinishedIdleArea = true; }, "BattlePassIdleAreaFinish");
    // CanShown reads this flag, so the entry stays away from its next showing on.
    _onTimeEnded += ZorvikHandler<>([] { DataUtility::IsBattlePassTimeEnded = true; }, "BattlePassTimeEnded");
}

void BattlePassMenuView::OnFirstTimeShown() {
    MenuView::OnFirstTimeShown();
    // The clock's countdowns are set once the scene's clock is up (the menu's first showing).
    if (_set && _timerText)
        _timerText->SetEndTime("BattlePassMenuView", BattlePassValues::BattlePassEndTime(), _onTimeEnded);
}

void BattlePassMenuView::OnDestroy() {
    KillAll();
    if (instance_ == this) instance_ = nullptr;
}

BattlePassMenuView::~BattlePassMenuView() {
    if (instance_ == this) instance_ = nullptr;
}

// The end of the season is tested twice, by the flag that _onTimeEnded sets and by the timer
// itself. An entry without a timer text is judged by the other conditions.
bool BattlePassMenuView::CanShown() {
    return MenuView::CanShown() && BattlePassValues::IsBattlePassActive() &&
           !DataUtility::IsBattlePassTimeEnded && (_timerText == nullptr || !_timerText->IsTimePassed()) &&
           PrefManager::GetLevel() >= BattlePassValues::BattlePassStartLevel();
}

// Raised again by later steps of the chain, so the menu is blocked anew if something released it
// between two steps.
void BattlePassMenuView::Block() {
    if (_uiManager == nullptr) return;
    UIManager::Raise(_uiManager->OnFirstClickControl, false);
    UIManager::Raise(_uiManager->OnControlBlockerObject, true);
}

// Clears _animating ahead of the null test, so Update stops watching and OnButtonClicked can get
// past that flag even without a UIManager.
void BattlePassMenuView::Release() {
    _animating = false;
    if (_uiManager == nullptr) return;
    UIManager::Raise(_uiManager->OnFirstClickControl, true);
    UIManager::Raise(_uiManager->OnControlBlockerObject, false);
}

void BattlePassMenuView::ShowView() {
    MenuView::ShowView();
    if (_uiManager == nullptr) return;
    if (!CanShown()) {
        HideView();
        return;
    }
    KillAll();
    UIManager::Raise(_uiManager->OnStopBlockerCoroutine);
    _animating = true;
    Block();
    GetSceneObject()->SetActive(true);
    // Read before the new points are added; SetBattlePassButtonUI compares the two counts to see
    // whether the bar passed a full tier.
    _oldPoint = Prefs::GetBattlePassPointCount();
    GameManager* gm = GameManager::instance();
    _gainedPoint = gm != nullptr ? gm->GameBattlePassPoint() : 0;
    if (_gainedPoint != 0) BattlePassPanelController::AddBattlePassPoint(_gainedPoint);
    // Emptied once banked, so showing the menu again does not add the same points twice.
    if (gm != nullptr) gm->GameBattlePassPoint(0);
    if (_isFinishedIdleArea) {
        engine::Ref<BattlePassMenuView> self = this;
        _step = engine::DelayedCall::Run(2.5f, [self] {
            if (BattlePassMenuView* view = self.Get()) {
                // Cleared here and not at the start, so an entry hidden during the wait will wait
                // again at its next showing.
                view->_isFinishedIdleArea = false;
                view->Block();
                view->Begin();
            }
        });
        return;
    }
    Begin();
}

void BattlePassMenuView::Begin() {
    ControlPopupForceLanding();
    // No icons fly when nothing was gained or when there are fewer icons than points, as with 3
    // points and 2 icons. The check also keeps FlyIn's index inside _battlePassObjects.
    if (_gainedPoint <= 0 || _gainedPoint > static_cast<int>(_battlePassObjects.size())) {
        SetBattlePassButtonUI();
        return;
    }
    FlyIn(0);
}

void BattlePassMenuView::FlyIn(int icon) {
    engine::Ref<BattlePassMenuView> self = this;
    if (icon < _gainedPoint) {
        if (UIObjectMovement* point = _battlePassObjects[static_cast<std::size_t>(icon)]) {
            engine::Transform* button = _button ? _button->GetTransform() : GetTransform();
            point->StartAnimation([self, button] {
                BattlePassMenuView* view = self.Get();
                if (view == nullptr) return;
                // Icons follow each other faster than a pulse of 0.6 seconds lasts, so the earlier
                // pulse is killed before a new one scales the same button.
                view->_buttonScaleSequence.Kill();
                view->_buttonScaleSequence = engine::Tween::NewSequence();
                view->_buttonScaleSequence.Append(engine::TransformTweens::Scale(button, 0.8f, 0.3f))
                    .Append(engine::TransformTweens::Scale(button, 1.0f, 0.3f))
                    .SetTarget(button);
            });
        }
        _step = engine::DelayedCall::Run(0.25f, [self, icon] {
            if (BattlePassMenuView* view = self.Get()) {
                view->Block();
                view->FlyIn(icon + 1);
            }
        });
        return;
    }
    // After the last icon: the menu stays blocked while the icons land, then the bar moves.
    if (_uiManager) UIManager::Raise(_uiManager->OnFirstClickControl, false);
    _step = engine::DelayedCall::Run(0.25f, [self] {
        BattlePassMenuView* view = self.Get();
        if (view == nullptr) return;
        if (view->_uiManager) UIManager::Raise(view->_uiManager->OnFirstClickControl, false);
        view->_step = engine::DelayedCall::Run(1.0f, [self] {
            BattlePassMenuView* v = self.Get();
            if (v == nullptr) return;
            for (std::size_t i = 0; i < v->_battlePassObjects.size() && i < 2; ++i)
                if (UIObjectMovement* point = v->_battlePassObjects[i])
                    point->GetSceneObject()->SetActive(false);
            v->SetBattlePassButtonUI();
        });
    });
}

void BattlePassMenuView::SetBattlePassButtonUI() {
    const int current = Prefs::GetBattlePassPointCount();
    const int k = K();
    const int rest = current % k;
    const float fill = static_cast<float>(rest) / k;
    engine::Ref<BattlePassMenuView> self = this;
    _progressFillTween.Kill();
    // True when the new points carried the bar over a full tier. With k = 5, going from 3 to 6
    // compares 3 >= 1, so the bar fills to 5/5 in half a second, empties, and refills to 1/5.
    // Going from 6 to 8 compares 1 >= 3 and falls through to the branches below, where the plain
    // fill goes to 3/5.
    if (current >= k && _oldPoint % k >= current % k && _gainedPoint != 0) {
        if (_progressText) _progressText->SetText(Over(k));
        auto second = [self, rest, fill, current] {
            BattlePassMenuView* view = self.Get();
            if (view == nullptr) return;
            if (view->_progressImage) view->_progressImage->SetFillAmount(0);
            if (view->_progressText) view->_progressText->SetText(Over(rest));
            auto done = [self, current] {
                if (BattlePassMenuView* v = self.Get()) {
                    // Released before the landing check, because that check may open the panel,
                    // which should find the entry's animation over.
                    v->Release();
                    v->ControlBattlePassForceLanding(current);
                }
            };
            if (view->_progressImage)
                view->_progressFillTween = engine::UiTweens::FillAmount(view->_progressImage, fill, 1.0f)
                                               .SetTarget(view->_progressImage)
                                               .OnComplete(done);
            else
                done();
        };
        if (_progressImage)
            _progressFillTween = engine::UiTweens::FillAmount(_progressImage, 1.0f, 0.5f)
                                     .SetTarget(_progressImage)
                                     .OnComplete(second);
        else
            second();
        return;
    }
    if (Prefs::GetAllTiersUnlocked()) {
        if (_progressText) _progressText->SetText(Felmora::FelUtil::ScreenText("COMPLETED", "Completed"));
        if (_progressImage) _progressImage->SetFillAmount(1);
        if (BattlePassPanelController::OnAllTiersUnlocked.Count() > 0)
            BattlePassPanelController::OnAllTiersUnlocked.Invoke();
        Release();
        return;
    }
    if (_progressText) _progressText->SetText(Over(std::min(rest, k)));
    auto done = [self, current] {
        if (BattlePassMenuView* v = self.Get()) {
            v->Release();
            v->ControlBattlePassForceLanding(current);
        }
    };
    if (_progressImage)
        _progressFillTween = engine::UiTweens::FillAmount(_progressImage, fill, 1.0f)
                                 .SetTarget(_progressImage)
                                 .OnComplete(done);
    else
        done();
}

// Closes a cut-off animation without ControlBattlePassForceLanding, so the panel does not open by
// itself after one.
void BattlePassMenuView::Update() {
    // Every step of the entry's animation is a delayed call or the bar's tween, and a level build kills
    // every tween in the scene: an animation cut off that way ends here with the bar where it would have
    // stopped, and the menu is not left blocked.
    if (!_animating || _step.IsAlive() || _progressFillTween.IsActive()) return;
    const int k = K();
    const int current = Prefs::GetBattlePassPointCount();
    // A completed pass keeps the bar and the text it already has.
    if (!Prefs::GetAllTiersUnlocked()) {
        if (_progressImage) _progressImage->SetFillAmount(static_cast<float>(current % k) / k);
        if (_progressText) _progressText->SetText(Over(current % k));
    }
    Release();
}

int BattlePassMenuView::GetClaimableRewardCount(int currentPoint) {
    return Prefs::GetUnclaimedPrizeCountWithPoints(currentPoint);
}

bool BattlePassMenuView::IsBattlePassForceLanding() const {
    return BattlePassValues::BattlePassForceLandingActive() && Prefs::GetBattlePassPointCount() >= K();
}

// Works in two modes. With the forced landing on, enough points for a tier open the panel and the
// badge is left alone. Otherwise the claimable rewards decide: none hides the prize line and the
// badge, some show them and start the sliding texts, and reaching the configured amount opens the
// panel one time, remembered in PrefManager.
void BattlePassMenuView::ControlBattlePassForceLanding(int currentPoint) {
    if (_uiManager == nullptr) return;
    if (BattlePassValues::BattlePassForceLandingActive()) {
        if (currentPoint >= K())
            _uiManager->ShowBattlePassPanel("forced",
                                            GetClaimableRewardCount(Prefs::GetBattlePassPointCount()));
        return;
    }
    const int n = GetClaimableRewardCount(currentPoint);
    engine::SceneObject* badge = _badgePrizeCountText && _badgePrizeCountText->GetTransform()->Parent()
                                     ? _badgePrizeCountText->GetTransform()->Parent()->GetSceneObject()
                                     : nullptr;
    if (n == 0) {
        if (_claimYourPrizeText) _claimYourPrizeText->GetSceneObject()->SetActive(false);
        if (badge) badge->SetActive(false);
        StopTexts();
        // StopTexts leaves the name wherever the slide had it, so it is put back by hand.
        if (_nameText) _nameText->GetTransform()->SetLocalPosition(_nameTextStartPosition);
        return;
    }
    if (_claimYourPrizeText) _claimYourPrizeText->GetSceneObject()->SetActive(true);
    if (badge) badge->SetActive(true);
    AnimateTexts();
    if (_badgePrizeCountText) _badgePrizeCountText->SetText(std::to_string(n));
    if (n >= BattlePassValues::BattlePassClaimPrizeTierAmount() &&
        !PrefManager::IsBattlePassForceLandingDone()) {
        // Stored before the panel opens, so later showings find it done.
        PrefManager::SetIsBattlePassForceLandingDone(true);
        _uiManager->ShowBattlePassPanel("forced", GetClaimableRewardCount(Prefs::GetBattlePassPointCount()));
    }
}

void BattlePassMenuView::AnimateTexts() {
    _nameTextSequence.Kill();
    if (_nameText == nullptr || _claimYourPrizeText == nullptr) return;
    engine::Transform* name = _nameText->GetTransform();
    engine::Transform* prize = _claimYourPrizeText->GetTransform();
    // One round is four slides of 2.5 seconds: name up, prize line down, prize line up, name down.
    // It ends where it began, so the endless loop has no jump.
    _nameTextSequence = engine::Tween::NewSequence();
    _nameTextSequence
        .Append(engine::TransformTweens::LocalMoveY(name, _topPoint, 2.5f).SetEase(engine::Ease::OutQuint))
        .Append(
            engine::TransformTweens::LocalMoveY(prize, _bottomPoint, 2.5f).SetEase(engine::Ease::OutQuint))
        .Append(engine::TransformTweens::LocalMoveY(prize, _topPoint, 2.5f).SetEase(engine::Ease::OutQuint))
        .Append(engine::TransformTweens::LocalMoveY(name, _bottomPoint, 2.5f).SetEase(engine::Ease::OutQuint))
        .SetLoops(-1)
        .SetTarget(this);
}

void BattlePassMenuView::StopTexts() {
    _nameTextSequence.Kill();
}

void BattlePassMenuView::ControlPopupForceLanding() {
    if (_uiManager == nullptr) return;
    // Begin comes here at every showing that gets that far, so the stored done flag is what keeps
    // this to one invitation. A player who has already collected pass currency does not get it.
    if (!BattlePassValues::BattlePassPopupForceLandingActive() ||
        PrefManager::BattlePassLevelCompletedCount() < BattlePassValues::BattlePassPopupForceLandingLevel() ||
        PrefManager::BattlePassPopupForceLandingDone() || PrefManager::BattlePassCurrencyCollected() ||
        (_timerText != nullptr && _timerText->IsTimePassed()) || DataUtility::IsBattlePassTimeEnded)
        return;
    PrefManager::SetBattlePassPopupForceLandingDone(true);
    _uiManager->ShowPopup("BattlePassPopupPanel", UI::OpenType::self_open);
}

void BattlePassMenuView::OnButtonClicked() {
    if (_uiManager == nullptr || _animating) return;
    _uiManager->ShowBattlePassPanel("self", GetClaimableRewardCount(Prefs::GetBattlePassPointCount()));
}

void BattlePassMenuView::KillAll() {
    _step.Kill();
    _nameTextSequence.Kill();
    _buttonScaleSequence.Kill();
    _progressFillTween.Kill();
    for (UIObjectMovement* point : _battlePassObjects)
        if (point != nullptr) point->StopAnimation();
}

void BattlePassMenuView::HideView() {
    MenuView::HideView();
    // Kills the chain first, so no later step can block the menu again once the entry is hidden.
    KillAll();
    // Left in the middle of its animation (the story area, the shop): the menu is not left blocked.
    if (_animating && _uiManager != nullptr) UIManager::Raise(_uiManager->OnControlBlockerObject, false);
    _animating = false;
    GetSceneObject()->SetActive(false);
}

} // namespace StudioZorvik::BattlePass
