/*
 * Runs the pass panel and the rows of its list. The panel is the list's data source: GetCellView
 * fetches a reusable row and SetData redraws it from BattlePassPrefManager and the tier's record.
 * Long changes (tier-up, skipped tier, premium unlock) play as chains of delayed calls and tweens,
 * with _animating set until the last link. Rows talk to the panel through the controller:
 * OnSkipTier starts SkipTier, OnScrollerScrolled closes message boxes, OnPremiumActivated removes
 * the locks. _activePointCount is the count the bar shows, which may lag behind the stored one.
 */
#include "game/meta/BattlePassPanel.h"

#include "game/core/BattlePassValues.h"
#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PrefManager.h"
#include "game/framework/FelUtil.h"
#include "game/meta/BattlePassPanelController.h"
#include "game/meta/BattlePassPrefManager.h"
#include "game/meta/ListContent.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/PublisherEvents.h"
#include "game/services/RemainingTimeText.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace StudioZorvik::BattlePass {

namespace {

using Prefs = BattlePassPrefManager;

/// A reward as the player reads it, in the active language; the list's description for a token of a
/// kind the tables do not name.
std::string ShownName(const BattlePassRewardData& reward) {
    std::string name = Felmora::FelUtil::RewardName(reward.RewardId);
    return name.empty() ? reward.Description : name;
}

int K() {
    return BattlePassValues::BattlePassTierUnlockCurrencyCount();
}

int Level() {
    return PrefManager::GetLevel();
}

// Switches the whole scene object and not just the component. Null is allowed, so a row without
// one of its optional pieces still works.
void ShowObject(engine::Component* c, bool on) {
    if (c != nullptr) c->GetSceneObject()->SetActive(on);
}

void SetFill(engine::Image* image, float fill) {
    if (image != nullptr) image->SetFillAmount(fill);
}

void SetAlpha(engine::Image* image, float alpha) {
    if (image == nullptr) return;
    engine::Color c = image->GetColor();
    c.a = alpha;
    image->SetColor(c);
}

void Tapped(const std::string& button, AnalyticsParameters p = {}) {
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->SendButtonTapped(Level(), button, p, EventSource::battle_pass);
}

} // namespace

// ---- Rows

void BattlePassRowView::OnEnable() {
    // SetData binds as well, so whichever comes first does it and _bound stops the other.
    Bind();
}

void BattlePassRowView::OnDisable() {
    // The list reuses rows, so a disabled row drops its tweens, button listeners and controller
    // subscription; OnEnable binds the buttons again and SetData renews the subscription.
    _freeRewardButtonSequence.Kill();
    _premiumRewardButtonSequence.Kill();
    Unbind();
    if (_panelController != nullptr && _listeningToController) {
        _panelController->OnPremiumActivated -= ZORVIK_METHOD(this, &BattlePassRowView::OnPremiumActivated);
        _listeningToController = false;
    }
    // Still needs _panelController, to take this row off OnScrollerScrolled.
    CloseMessageBox();
}

void BattlePassRowView::Bind() {
    // Without this test a second call would add the listeners again and one tap would run each
    // handler twice.
    if (_bound) return;
    _bound = true;
    if (_freeRewardButton) _freeRewardButton->OnClick().AddListener([this] { OnClaimButtonClicked(false); });
    if (_premiumRewardButton)
        _premiumRewardButton->OnClick().AddListener([this] { OnClaimButtonClicked(true); });
    if (_skipTierButton) _skipTierButton->OnClick().AddListener([this] { OnSkipButtonClicked(); });
    if (_freeRewardMessageButton)
        _freeRewardMessageButton->OnClick().AddListener([this] { OnMessageButtonClicked(false); });
    if (_premiumRewardMessageButton)
        _premiumRewardMessageButton->OnClick().AddListener([this] { OnMessageButtonClicked(true); });
}

void BattlePassRowView::Unbind() {
    if (!_bound) return;
    _bound = false;
    for (ZorvikButton* b : {_freeRewardButton, _premiumRewardButton, _skipTierButton,
                            _freeRewardMessageButton, _premiumRewardMessageButton})
        if (b != nullptr) b->OnClick().RemoveAllListeners();
}

// Redraws the row for a tier. tierData is kept as a pointer into the panel's vector, so that
// vector must not be resized while rows use it. What the previous tier may have left
// (subscription, message box, tweens, button states) is reset, because the list hands out used
// rows.
void BattlePassRowView::SetData(BattlePassPanelController* panelController, BattlePassTierData* tierData) {
    // The old controller is left before the pointer is replaced, so that the row is subscribed
    // once at most.
    if (_panelController != nullptr && _listeningToController)
        _panelController->OnPremiumActivated -= ZORVIK_METHOD(this, &BattlePassRowView::OnPremiumActivated);
    _panelController = panelController;
    _tierData = tierData;
    if (_panelController != nullptr) {
        _panelController->OnPremiumActivated += ZORVIK_METHOD(this, &BattlePassRowView::OnPremiumActivated);
        _listeningToController = true;
    }
    if (_tierData == nullptr) return;
    Bind();
    // Taken once, before Bob has moved the button; a height read on reuse could be anywhere in the
    // bob and the button would drift.
    if (!_startYKnown && _freeRewardButton != nullptr) {
        _rewardButtonStartY = _freeRewardButton->GetTransform()->LocalPosition().y;
        _startYKnown = true;
    }
    CloseMessageBox();
    const int tier = _tierData->TierIndex;
    const int last = Prefs::GetLastUnlockedTier();
    const bool premium = Prefs::GetPremiumActive();
    if (_tierIndexText) _tierIndexText->SetText(std::to_string(tier));
    ShowObject(_tierIndexText, tier != 0);
    ShowObject(_tierTextBackgroundImage, tier != 0);
    ShowObject(_giftImage, tier == 0);
    if (_freeRewardImage) _freeRewardImage->SetSprite(_tierData->FreeRewardData.RewardImage);
    if (_premiumRewardImage) _premiumRewardImage->SetSprite(_tierData->PremiumRewardData.RewardImage);
    if (_freeRewardItemDescriptionText)
        _freeRewardItemDescriptionText->SetText(ShownName(_tierData->FreeRewardData));
    if (_premiumRewardItemDescriptionText)
        _premiumRewardItemDescriptionText->SetText(ShownName(_tierData->PremiumRewardData));
    // The one tier a skip would unlock. With last = 3 that is tier 4, which gets the border lines,
    // the skip button and the shine; tier 5 and up are drawn locked without them.
    const bool next = tier == last + 1;
    SetFill(_topLine, next ? 1.0f : 0.0f);
    SetFill(_bottomLine, next ? 1.0f : 0.0f);
    // A locked tier shows no claim button on either track; the message buttons take its place and
    // explain why. The lock image stands for missing premium, so it is hidden when premium is on,
    // even though the tier itself is locked.
    if (tier > last) {
        SetFill(_tierFillImage, 0);
        ShowObject(_freeRewardStatusImage, false);
        ShowObject(_freeRewardButton, false);
        ShowObject(_freeRewardMessageButton, true);
        if (_premiumRewardStatusImage) _premiumRewardStatusImage->SetSprite(_lockSprite);
        ShowObject(_premiumRewardStatusImage, !premium);
        ShowObject(_premiumRewardButton, false);
        ShowObject(_premiumRewardMessageButton, true);
        _freeRewardButtonSequence.Kill();
        _premiumRewardButtonSequence.Kill();
    } else {
        SetFill(_tierFillImage, 1);
        SetRewardItemsUI();
    }
    ShowObject(_skipTierButton, next && !Prefs::GetAllTiersUnlocked());
    if (_shineImage != nullptr) {
        // A reused row may still be fading its shine, and that tween would overwrite the alpha set
        // below.
        engine::Tween::KillTarget(_shineImage);
        if (next) {
            ShowObject(_shineImage, true);
            SetAlpha(_shineImage, 0);
            engine::UiTweens::Fade(_shineImage, 1.0f, 1.0f).SetTarget(_shineImage);
        } else {
            SetAlpha(_shineImage, 0);
            ShowObject(_shineImage, false);
        }
    }
}

// Tests the tier lock first, then premium, then the collected flag; Claim is what is left once all
// three are ruled out.
BattlePassRewardItemStatus BattlePassRowView::Status(bool isPremium) const {
    if (_tierData == nullptr) return BattlePassRewardItemStatus::Undefined;
    if (_tierData->TierIndex > Prefs::GetLastUnlockedTier()) return BattlePassRewardItemStatus::Locked;
    if (isPremium && !Prefs::GetPremiumActive()) return BattlePassRewardItemStatus::Locked;
    const BattlePassRewardData& reward = isPremium ? _tierData->PremiumRewardData : _tierData->FreeRewardData;
    return reward.IsCollected ? BattlePassRewardItemStatus::Collected : BattlePassRewardItemStatus::Claim;
}

// Starts the endless down and up of a claim button: 10 units below the resting height in one
// second and back in the next. The button is put at its resting height even when it is hidden, so
// it appears there later. Both tracks use the height measured on the free button.
void BattlePassRowView::Bob(ZorvikButton* button, engine::Sequence& sequence) {
    sequence.Kill();
    if (button == nullptr) return;
    engine::Transform* t = button->GetTransform();
    const engine::Vector3 at = t->LocalPosition();
    t->SetLocalPosition({at.x, _rewardButtonStartY, at.z});
    if (!button->GetSceneObject()->ActiveSelf()) return;
    sequence = engine::Tween::NewSequence();
    sequence
        .Append(engine::TransformTweens::LocalMoveY(t, _rewardButtonStartY - 10.0f, 1.0f)
                    .SetEase(engine::Ease::Linear))
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetTarget(t);
}

// Draws the rewards from Status. On each track the claim button and the message button exclude
// each other, so a tap on a reward either claims it or explains it. The Bob calls come after the
// visibility changes because Bob tests whether its button is active.
void BattlePassRowView::SetRewardItemsUI() {
    if (_tierData == nullptr) return;
    const bool premium = Prefs::GetPremiumActive();
    const BattlePassRewardItemStatus free = Status(false);
    const BattlePassRewardItemStatus prem = Status(true);
    if (_freeRewardStatusImage) _freeRewardStatusImage->SetSprite(_tickSprite);
    ShowObject(_freeRewardStatusImage, free == BattlePassRewardItemStatus::Collected);
    ShowObject(_freeRewardButton, free == BattlePassRewardItemStatus::Claim);
    ShowObject(_freeRewardMessageButton, free != BattlePassRewardItemStatus::Claim);
    if (_premiumRewardStatusImage) {
        // The image has two uses: the lock while premium is off, the tick once the reward is
        // collected. Between the two, with premium on and the reward unclaimed, it is hidden.
        _premiumRewardStatusImage->SetSprite(premium ? _tickSprite : _lockSprite);
        ShowObject(_premiumRewardStatusImage, !premium || prem == BattlePassRewardItemStatus::Collected);
    }
    ShowObject(_premiumRewardButton, prem == BattlePassRewardItemStatus::Claim);
    ShowObject(_premiumRewardMessageButton, prem != BattlePassRewardItemStatus::Claim);
    Bob(_freeRewardButton, _freeRewardButtonSequence);
    Bob(_premiumRewardButton, _premiumRewardButtonSequence);
}

void BattlePassRowView::OnClaimButtonClicked(bool isPremium) {
    if (_panelController == nullptr || _tierData == nullptr) return;
    ZorvikButton* button = isPremium ? _premiumRewardButton : _freeRewardButton;
    // The controller does the claiming; the row passes the button's transform, or null without a
    // button, and redraws from the record's collected flag afterwards.
    _panelController->ClaimReward(button ? button->GetTransform() : nullptr, _tierData->TierIndex, isPremium);
    // The grant may have closed the panel and disabled this row; its state is set again when shown.
    SetRewardItemsUI();
}

void BattlePassRowView::OnMessageButtonClicked(bool isPremium) {
    if (_panelController == nullptr || _tierData == nullptr) return;
    // Closes boxes that are already open, including this row's own, since a row with an open box
    // listens to this event. It has to come before the new box opens, or it could close that one
    // as well.
    UIManager::Raise(_panelController->OnScrollerScrolled);
    const int tier = _tierData->TierIndex;
    const int last = Prefs::GetLastUnlockedTier();
    const std::string locked = "Collect more " + BattlePassValues::CurrencyName + " to unlock this reward!";
    const std::string collected = "This reward has already been collected";
    std::string message, status;
    if (!isPremium) {
        message = tier > last ? locked : collected;
        status = tier > last ? "locked" : "already_collected";
    } else if (!Prefs::GetPremiumActive()) {
        message = "Activate the " + BattlePassValues::PassName + " to get this reward!";
        status = "activate_premium";
    } else {
        message = tier > last ? locked : collected;
        status = tier > last ? "locked" : "already_collected";
    }
    engine::Text* text = isPremium ? _premiumRewardMessageBoxText : _freeRewardMessageBoxText;
    if (text != nullptr) {
        text->SetText(message);
        if (engine::Transform* box = text->GetTransform()->Parent()) box->GetSceneObject()->SetActive(true);
    }
    if (!_listeningToScroll) {
        _panelController->OnScrollerScrolled += ZORVIK_METHOD(this, &BattlePassRowView::CloseMessageBox);
        _listeningToScroll = true;
    }
    const int track = isPremium ? 1 : 0;
    // Each track has its own ten-second timer; killing the old one keeps an earlier tap from
    // closing the new box too soon. Slot 0 is free, 1 is premium.
    _messageClose[track].Kill();
    engine::Ref<BattlePassRowView> self = this;
    _messageClose[track] = engine::DelayedCall::Run(10.0f, [self, text] {
        if (self.Get() != nullptr && text != nullptr)
            if (engine::Transform* box = text->GetTransform()->Parent())
                box->GetSceneObject()->SetActive(false);
    });
    Tapped("battle_pass_reward_icon", AnalyticsParameters{{"event_theme", BattlePassValues::EventTheme},
                                                          {"tier_type", isPremium ? "premium" : "free"},
                                                          {"reward_status", status}});
}

// Empty while the box is hidden, so the answer is what the player can read and not the text left
// from an earlier tap.
std::string BattlePassRowView::MessageText(bool isPremium) const {
    engine::Text* text = isPremium ? _premiumRewardMessageBoxText : _freeRewardMessageBoxText;
    if (text == nullptr) return {};
    engine::Transform* box = text->GetTransform()->Parent();
    if (box != nullptr && !box->GetSceneObject()->ActiveSelf()) return {};
    return text->GetText();
}

// Also the handler of OnScrollerScrolled, so it takes itself off the event here; the next opened
// box subscribes again. Killing both timers keeps an old one from closing a later box.
void BattlePassRowView::CloseMessageBox() {
    for (engine::Text* text : {_freeRewardMessageBoxText, _premiumRewardMessageBoxText})
        if (text != nullptr)
            if (engine::Transform* box = text->GetTransform()->Parent())
                box->GetSceneObject()->SetActive(false);
    _messageClose[0].Kill();
    _messageClose[1].Kill();
    if (_listeningToScroll && _panelController != nullptr)
        _panelController->OnScrollerScrolled -= ZORVIK_METHOD(this, &BattlePassRowView::CloseMessageBox);
    _listeningToScroll = false;
}

void BattlePassRowView::OnSkipButtonClicked() {
    if (_panelController == nullptr) return;
    Tapped("battle_pass_skip_tier_button",
           AnalyticsParameters{{"event_theme", BattlePassValues::EventTheme}});
    engine::Ref<BattlePassRowView> self = this;
    // Held on its own, because the row may be gone when the popup answers; the skip is still
    // raised then.
    BattlePassPanelController* controller = _panelController;
    _panelController->OpenSkipTierPopupPanel(
        _skipTierButton ? _skipTierButton->EventName : "battle_pass_skip_tier",
        _skipTierButton ? _skipTierButton->GetTransform() : nullptr, [self, controller] {
            if (BattlePassRowView* row = self.Get()) {
                ShowObject(row->_skipTierButton, false);
                if (row->_shineImage != nullptr)
                    engine::UiTweens::Fade(row->_shineImage, 0.0f, 1.0f).SetTarget(row->_shineImage);
            }
            UIManager::Raise(controller->OnSkipTier);
        });
}

void BattlePassRowView::OnPremiumActivated() {
    // Closes message boxes that may still ask for premium.
    if (_panelController != nullptr) UIManager::Raise(_panelController->OnScrollerScrolled);
    ShowObject(_premiumRewardStatusImage, false);
    if (_premiumRewardStatusImage == nullptr) return;
    if (GameManager* gm = GameManager::instance())
        if (Felmora::ParticleManager* particles = gm->ParticleManager())
            particles->GetParticle(Felmora::ParticleType::HairCollectParticle, nullptr, {}, "UI", true, 10,
                                   _premiumRewardStatusImage->GetTransform()->Position(),
                                   engine::Vector3{0.8f, 0.8f, 0.8f}, engine::Vector3{}, 2.0f);
}

// Plays the unlocking of this row. The border lines drain for one second, then the tier fill
// starts to rise, the claim buttons appear and onComplete runs. The stored tier was raised by the
// caller beforehand; the row is drawn directly as unclaimed and does not ask Status.
void BattlePassRowView::UnlockTier(std::function<void()> onComplete) {
    ShowObject(_skipTierButton, false);
    ShowObject(_shineImage, false);
    SetFill(_topLine, 1);
    SetFill(_bottomLine, 1);
    SetFill(_tierFillImage, 0);
    engine::Ref<BattlePassRowView> self = this;
    auto afterBorders = [self, onComplete] {
        BattlePassRowView* row = self.Get();
        if (row == nullptr) {
            // The panel's scroll and the end of its animation hang on this callback, so it runs
            // even when the row is gone.
            if (onComplete) onComplete();
            return;
        }
        if (row->_tierFillImage)
            engine::UiTweens::FillAmount(row->_tierFillImage, 1.0f, 1.0f).SetTarget(row->_tierFillImage);
        const bool premium = Prefs::GetPremiumActive();
        ShowObject(row->_freeRewardStatusImage, false);
        ShowObject(row->_freeRewardButton, true);
        ShowObject(row->_freeRewardMessageButton, false);
        if (row->_premiumRewardStatusImage) row->_premiumRewardStatusImage->SetSprite(row->_lockSprite);
        ShowObject(row->_premiumRewardStatusImage, !premium);
        ShowObject(row->_premiumRewardButton, premium);
        ShowObject(row->_premiumRewardMessageButton, !premium);
        row->Bob(row->_freeRewardButton, row->_freeRewardButtonSequence);
        row->Bob(row->_premiumRewardButton, row->_premiumRewardButtonSequence);
        if (onComplete) onComplete();
    };
    if (_topLine != nullptr) {
        engine::UiTweens::FillAmount(_topLine, 0.0f, 1.0f).SetTarget(_topLine);
        if (_bottomLine) engine::UiTweens::FillAmount(_bottomLine, 0.0f, 1.0f).SetTarget(_bottomLine);
        engine::DelayedCall::Run(1.0f, afterBorders);
    } else {
        afterBorders();
    }
}

// Grows the claim button from nothing to full size over the given time. The premium flag is not
// stored yet at this point, so the buttons are switched by hand rather than through Status.
void BattlePassRowView::UnlockPremiumReward(float duration) {
    if (_tierData == nullptr || _premiumRewardButton == nullptr) return;
    if (_tierData->PremiumRewardData.IsCollected) return;
    ShowObject(_premiumRewardButton, true);
    ShowObject(_premiumRewardMessageButton, false);
    engine::Transform* t = _premiumRewardButton->GetTransform();
    t->SetLocalScale({0, 0, 0});
    engine::TransformTweens::Scale(t, 1.0f, duration).SetTarget(t);
}

// Marks the row as the next tier after a tier-up or a skip, matching what SetData draws for such a
// row but with the lines growing from empty.
void BattlePassRowView::FillBorders() {
    SetFill(_topLine, 0);
    SetFill(_bottomLine, 0);
    if (_topLine) engine::UiTweens::FillAmount(_topLine, 1.0f, 1.0f).SetTarget(_topLine);
    if (_bottomLine) engine::UiTweens::FillAmount(_bottomLine, 1.0f, 1.0f).SetTarget(_bottomLine);
    ShowObject(_skipTierButton, !Prefs::GetAllTiersUnlocked());
    if (_shineImage != nullptr) {
        ShowObject(_shineImage, true);
        SetAlpha(_shineImage, 0);
        engine::UiTweens::Fade(_shineImage, 1.0f, 1.0f).SetTarget(_shineImage);
    }
}

// Empties the lines at once, so that FillBorders can grow them after the scroll.
void BattlePassRowView::CloseBorders() {
    SetFill(_topLine, 0);
    SetFill(_bottomLine, 0);
}

// ---- Panel

void BattlePassPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    _cells.clear();
    _battlePassPanelController = dynamic_cast<BattlePassPanelController*>(panelController);
    HookListContent(_scroller);
    _activePointCount = Prefs::GetBattlePassPointCount();
    if (_exitButton) _exitButton->OnClick().AddListener([this] { OnExitButtonClicked(); });
    if (_unlockPremiumButton)
        _unlockPremiumButton->OnClick().AddListener([this] { OnUnlockPremiumButtonClicked(); });
    BattlePassPanelController* controller = _battlePassPanelController;
    if (_infoPopupButton)
        _infoPopupButton->OnClick().AddListener([controller] {
            if (controller) controller->OpenInfoPopupPanel("info_button");
        });
    if (_progressBarButton)
        _progressBarButton->OnClick().AddListener([controller] {
            if (controller) controller->OpenInfoPopupPanel("progress_bar");
        });
    // The rows raise this event from the skip popup's callback; it is their way to SkipTier.
    if (controller != nullptr) controller->OnSkipTier += ZORVIK_METHOD(this, &BattlePassPanel::SkipTier);
    if (_scroller != nullptr)
        _scrollListener =
            _scroller->OnScrolled().AddListener([controller](engine::ListView*, engine::Vector2, float) {
                if (controller) UIManager::Raise(controller->OnScrollerScrolled);
            });
    if (_unlockPremiumButtonShineRect)
        _unlockButtonShineStartX = _unlockPremiumButtonShineRect->LocalPosition().x;
    // Points left from before that are enough for a tier are converted here without animation. The
    // tier count comes from RemoteTierCount and not from _tierDatas; without a controller it is 0.
    const int tiers = controller ? BattlePassPanelController::RemoteTierCount() : 0;
    BattlePassPanelController::TurnPointsIntoTiers(tiers);
    BattlePassPanelController::CompleteIfLastTier(tiers);
    _activePointCount = Prefs::GetBattlePassPointCount();
    // Premium is stored at the end of its animation. If the ads were all watched but the animation
    // did not finish, this grants it when the panel is next set up.
    if (Prefs::GetPremiumUnlockRwCount() >= BattlePassValues::BattlePassPremiumUnlockRwAmount() &&
        !Prefs::GetPremiumActive()) {
        ShowObject(_unlockPremiumButton, false);
        Prefs::SetPremiumActive(true);
    }
}

void BattlePassPanel::SetBar(float fill, const std::string& text) {
    SetFill(_progressBarImage, fill);
    if (_progressBarText) _progressBarText->SetText(text);
}

void BattlePassPanel::RefreshPremiumButtonText() {
    if (_unlockPremiumButtonText)
        _unlockPremiumButtonText->SetText(
            Felmora::FelUtil::ScreenText("UI_UNLOCK", "UNLOCK") + " " +
            std::to_string(Prefs::GetPremiumUnlockRwCount()) + "/" +
            std::to_string(BattlePassValues::BattlePassPremiumUnlockRwAmount()));
}

void BattlePassPanel::OnShown() {
    ZorvikPanel::OnShown();
    if (!_timerSet && _battlePassTimeText != nullptr) {
        _timerSet = true;
        _battlePassTimeText->SetEndTime("BattlePassPanel", BattlePassValues::BattlePassEndTime(), {});
    }
    if (_nextTierText) _nextTierText->SetText(std::to_string(Prefs::GetNextTier()));
    RefreshPremiumButtonText();
    if (Prefs::GetAllTiersUnlocked()) {
        SetBar(1, "Completed");
        if (_nextTierText)
            if (engine::Transform* p = _nextTierText->GetTransform()->Parent())
                p->GetSceneObject()->SetActive(false);
    } else {
        // Draws the count the bar last had, not the stored one, so that FillProgressBar can move
        // the bar up to the new points.
        SetBar(static_cast<float>(_activePointCount) / K(),
               std::to_string(_activePointCount) + "/" + std::to_string(K()));
    }
    if (Prefs::GetPremiumActive()) ShowObject(_unlockPremiumButton, false);
    StartShine();
    engine::Ref<BattlePassPanel> self = this;
    _layoutCall.Kill();
    // The list is loaded a moment after showing, to let the layout settle. The panel may have been
    // closed in between, so that is tested first. The bar then fills if the stored points differ
    // from those it was drawn with.
    _layoutCall = engine::DelayedCall::Run(0.02f, [self] {
        BattlePassPanel* panel = self.Get();
        if (panel == nullptr || !panel->IsShown() || panel->_scroller == nullptr) return;
        panel->_scroller->SetDataSource(panel);
        panel->_scroller->ReloadData(0);
        panel->PositionList();
        if (panel->_activePointCount != Prefs::GetBattlePassPointCount()) panel->FillProgressBar();
    });
}

void BattlePassPanel::StartShine() {
    _shineSequence.Kill();
    _unlockShineAnimation.Kill();
    if (_unlockPremiumButtonShineRect != nullptr) {
        engine::RectTransform* shine = _unlockPremiumButtonShineRect;
        const engine::Vector3 at = shine->LocalPosition();
        shine->SetLocalPosition({_unlockButtonShineStartX, at.y, at.z});
        _unlockShineAnimation = engine::TransformTweens::LocalMoveX(shine, 300.0f, 2.0f)
                                    .SetEase(engine::Ease::OutQuint)
                                    .SetLoops(-1, engine::LoopType::Restart)
                                    .SetTarget(shine);
    }
    if (_premiumTextShineRect != nullptr) {
        engine::RectTransform* shine = _premiumTextShineRect;
        _shineSequence = engine::Tween::NewSequence();
        // Four seconds per round: one full turn while shrinking to 0.01, one while growing back to
        // full size, so the loop joins without a jump.
        _shineSequence
            .Append(engine::TransformTweens::LocalRotate(shine, {0, 0, 360}, 2.0f,
                                                         engine::RotateMode::FastBeyond360)
                        .SetRelative()
                        .SetEase(engine::Ease::Linear))
            .Join(engine::TransformTweens::Scale(shine, 0.01f, 2.0f).SetEase(engine::Ease::Linear))
            .Append(engine::TransformTweens::LocalRotate(shine, {0, 0, 360}, 2.0f,
                                                         engine::RotateMode::FastBeyond360)
                        .SetRelative()
                        .SetEase(engine::Ease::Linear))
            .Join(engine::TransformTweens::Scale(shine, 1.0f, 2.0f).SetEase(engine::Ease::Linear))
            .SetLoops(-1)
            .SetTarget(shine);
    }
}

void BattlePassPanel::OnHide() {
    ZorvikPanel::OnHide();
    _shineSequence.Kill();
    _unlockShineAnimation.Kill();
    _layoutCall.Kill();
    // Closed before its tier-up began (or before it was laid out): the points that make a tier become
    // that tier now. Left as points, the forced landing would open the panel again at every menu.
    if (_tierDatas != nullptr && !_animating && !Prefs::GetAllTiersUnlocked() &&
        Prefs::GetBattlePassPointCount() >= K()) {
        // A tier-up that is already running is kept out by _animating, since StartTierUp converted
        // its points at the start.
        const int tiers = static_cast<int>(_tierDatas->size());
        BattlePassPanelController::TurnPointsIntoTiers(tiers);
        BattlePassPanelController::CompleteIfLastTier(tiers);
        _activePointCount = Prefs::GetBattlePassPointCount();
    }
    // Left set, this would make Update start a tier-up for points that have been converted
    // already.
    _tierUpPending = false;
    if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::MainPanel);
}

int BattlePassPanel::GetNumberOfCells(engine::ListView*) {
    return _tierDatas ? static_cast<int>(_tierDatas->size()) : 0;
}

float BattlePassPanel::GetCellViewSize(engine::ListView*, int) {
    return _rowHeight;
}

engine::CellView* BattlePassPanel::GetCellView(engine::ListView* list, int dataIndex, int) {
    auto* row = dynamic_cast<BattlePassRowView*>(list->GetCellView(_rowTemplate));
    if (row == nullptr || _tierDatas == nullptr) return row;
    row->GetSceneObject()->SetName("Cell " + std::to_string(dataIndex));
    // Rows come back for different tiers, so each is entered once. The refs let the refresh loops
    // pass over rows that are gone.
    if (std::none_of(_cells.begin(), _cells.end(),
                     [row](const engine::Ref<BattlePassRowView>& r) { return r.Get() == row; }))
        _cells.emplace_back(row);
    row->SetData(_battlePassPanelController, &(*_tierDatas)[static_cast<std::size_t>(dataIndex)]);
    return row;
}

// Null when the list has no row for this tier at the moment, for example when it is scrolled away,
// so callers test the result. Tier index and list index are the same number here.
BattlePassRowView* BattlePassPanel::RowOf(int tierIndex) const {
    if (_scroller == nullptr) return nullptr;
    return dynamic_cast<BattlePassRowView*>(_scroller->GetCellViewAtDataIndex(tierIndex));
}

// Clamps at the first row, which PositionList relies on: with last = 0 it asks for row -1.
void BattlePassPanel::JumpTo(int row) {
    _lastScrollTarget = std::max(0, row);
    if (_scroller) _scroller->JumpToDataIndex(_lastScrollTarget);
}

void BattlePassPanel::ScrollTo(int row, float time, std::function<void()> onComplete) {
    // A row above the first (L = 0 with tier 0 claimed) is the first.
    _lastScrollTarget = std::max(0, row);
    // Without a list the callback runs at once, so an animation that waits for the scroll still
    // ends.
    if (_scroller == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    _scroller->JumpToDataIndex(_lastScrollTarget, 0, 0, engine::UIEase::Linear, time, std::move(onComplete));
}

// Chooses the opening movement. With a reward waiting, the list starts at the top and runs down to
// the last unlocked tier in one second, past the unclaimed rows. With none it makes a short glide:
// for last = 6 it starts at row 5 and moves to 6 in half a second.
void BattlePassPanel::PositionList() {
    if (_tierDatas == nullptr) return;
    const int last = std::min(Prefs::GetLastUnlockedTier(), static_cast<int>(_tierDatas->size()) - 1);
    const bool premium = Prefs::GetPremiumActive();
    bool unclaimed = false;
    for (int t = 0; t <= last && !unclaimed; ++t) {
        const BattlePassTierData& tier = (*_tierDatas)[static_cast<std::size_t>(t)];
        unclaimed = !tier.FreeRewardData.IsCollected || (premium && !tier.PremiumRewardData.IsCollected);
    }
    if (unclaimed) {
        JumpTo(0);
        ScrollTo(last, 1.0f);
    } else {
        JumpTo(last - 1);
        ScrollTo(last, 0.5f);
    }
}

void BattlePassPanel::FillProgressBar() {
    // With p = 7 and K() = 5 the bar fills completely, the text reads 5/5, and a tier-up is left
    // pending unless all tiers are unlocked. The bar is not tweened when the count went down.
    const int p = Prefs::GetBattlePassPointCount();
    if (p >= _activePointCount && _progressBarImage != nullptr)
        engine::UiTweens::FillAmount(_progressBarImage, std::min(1.0f, static_cast<float>(p) / K()), 1.0f)
            .SetTarget(_progressBarImage);
    if (_progressBarText)
        _progressBarText->SetText(std::to_string(std::min(p, K())) + "/" + std::to_string(K()));
    _activePointCount = p;
    // Just marked here; Update starts it when the list has come to rest, because PositionList has
    // set it scrolling a moment before.
    if (p >= K() && !Prefs::GetAllTiersUnlocked()) _tierUpPending = true;
}

void BattlePassPanel::Update() {
    if (!_tierUpPending) return;
    engine::ScrollRect* scroll = _scroller ? _scroller->GetScrollRect() : nullptr;
    if (scroll != nullptr && (scroll->Velocity().y != 0 || scroll->Velocity().x != 0)) return;
    _tierUpPending = false;
    StartTierUp();
}

// Stores the new tiers before the unlock animation plays, so closing the panel midway loses no
// progress; what follows shows the stored result. The one-second wait leaves the bar time to
// finish filling.
void BattlePassPanel::StartTierUp() {
    if (_tierDatas == nullptr) return;
    _animating = true;
    BattlePassPanelController::TurnPointsIntoTiers(static_cast<int>(_tierDatas->size()));
    _activePointCount = Prefs::GetBattlePassPointCount();
    engine::Ref<BattlePassPanel> self = this;
    _stepCall.Kill();
    _stepCall = engine::DelayedCall::Run(
        1.0f,
        [self] {
            if (BattlePassPanel* panel = self.Get()) panel->FinishTierUp();
        },
        true);
}

// Shows the stored result in order: the bar empties and refills to the remainder, the row of the
// new tier unlocks, the list scrolls there, and the following row gets its borders. If several
// tiers were gained at once, one row plays the unlock and the others are redrawn at the end.
void BattlePassPanel::FinishTierUp() {
    const int n = static_cast<int>(_tierDatas->size());
    SetFill(_progressBarImage, 0);
    if (_progressBarImage)
        engine::UiTweens::FillAmount(_progressBarImage, static_cast<float>(_activePointCount) / K(), 1.0f)
            .SetTarget(_progressBarImage);
    if (_progressBarText)
        _progressBarText->SetText(std::to_string(_activePointCount) + "/" + std::to_string(K()));
    const int last = Prefs::GetLastUnlockedTier();
    if (BattlePassRowView* next = RowOf(last + 1)) next->CloseBorders();
    engine::Ref<BattlePassPanel> self = this;
    auto afterUnlock = [self, last] {
        BattlePassPanel* panel = self.Get();
        if (panel == nullptr) return;
        panel->ScrollTo(last, 1.0f, [self, last] {
            BattlePassPanel* p = self.Get();
            if (p == nullptr) return;
            if (BattlePassRowView* next = p->RowOf(last + 1)) next->FillBorders();
            std::string reward = (*p->_tierDatas)[static_cast<std::size_t>(last)].FreeRewardData.RewardId;
            if (Prefs::GetPremiumActive())
                reward += "," + (*p->_tierDatas)[static_cast<std::size_t>(last)].PremiumRewardData.RewardId;
            BattlePassPanelController::SendPassEvent(
                "tier_unlocked",
                AnalyticsParameters{{"tier_type", Prefs::GetPremiumActive() ? "premium" : "free"},
                                    {"reward", reward},
                                    {"tier_order", last},
                                    {"unclaimed_prize_count", Prefs::GetUnclaimedPrizeCount()}});
            if (p->_nextTierText) p->_nextTierText->SetText(std::to_string(last + 1));
            // Rows passed over by a multi-tier jump take their state afresh.
            for (const engine::Ref<BattlePassRowView>& row : p->_cells)
                if (BattlePassRowView* r = row.Get();
                    r && r->IsShown() && r->TierIndex() != last && r->TierIndex() >= 0)
                    r->SetData(p->_battlePassPanelController,
                               &(*p->_tierDatas)[static_cast<std::size_t>(r->TierIndex())]);
            p->_animating = false;
        });
    };
    // The row can be out of view; then the unlock is skipped and the scroll starts at once.
    if (BattlePassRowView* row = RowOf(last))
        row->UnlockTier(afterUnlock);
    else
        afterUnlock();
    if (last + 1 >= n) Complete(true);
}

// tweenFill is true after a tier-up and false after a skip, where the bar is set full at once. The
// next-tier number has nothing left to announce, so its parent is hidden with it.
void BattlePassPanel::Complete(bool tweenFill) {
    const int n = _tierDatas ? static_cast<int>(_tierDatas->size()) : 0;
    BattlePassPanelController::CompleteIfLastTier(n);
    if (_progressBarText) _progressBarText->SetText(Felmora::FelUtil::ScreenText("COMPLETED", "Completed"));
    if (_progressBarImage != nullptr) {
        if (tweenFill)
            engine::UiTweens::FillAmount(_progressBarImage, 1.0f, 1.0f).SetTarget(_progressBarImage);
        else
            _progressBarImage->SetFillAmount(1.0f);
    }
    if (_nextTierText)
        if (engine::Transform* p = _nextTierText->GetTransform()->Parent())
            p->GetSceneObject()->SetActive(false);
}

void BattlePassPanel::SkipTier() {
    if (_tierDatas == nullptr) return;
    const int n = static_cast<int>(_tierDatas->size());
    // Taken before SkipOneTier raises the stored tier. With tier 3 unlocked this is row 4, the one
    // to unlock; afterwards the same expression would give row 5.
    BattlePassRowView* row = RowOf(Prefs::GetLastUnlockedTier() + 1);
    BattlePassPanelController::SkipOneTier(n);
    const int last = Prefs::GetLastUnlockedTier();
    engine::Ref<BattlePassPanel> self = this;
    _animating = true;
    auto afterUnlock = [self, last] {
        BattlePassPanel* panel = self.Get();
        if (panel == nullptr) return;
        panel->ScrollTo(last, 1.0f, [self, last] {
            BattlePassPanel* p = self.Get();
            if (p == nullptr) return;
            if (BattlePassRowView* next = p->RowOf(last + 1)) next->FillBorders();
            BattlePassPanelController::SendPassEvent("tier_skipped",
                                                     AnalyticsParameters{{"skipped_tier", last}});
            if (p->_nextTierText) p->_nextTierText->SetText(std::to_string(last + 1));
            p->_animating = false;
        });
    };
    if (row != nullptr)
        row->UnlockTier(afterUnlock);
    else
        afterUnlock();
    if (last + 1 >= n) Complete(false);
}

void BattlePassPanel::OnExitButtonClicked() {
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->SendPanelHide(Level(), EventName);
    if (_panelController != nullptr) _panelController->HidePanel();
}

void BattlePassPanel::OnUnlockPremiumButtonClicked() {
    const std::string event =
        _unlockPremiumButton ? _unlockPremiumButton->EventName : "battle_pass_premium_button";
    Tapped("rw_" + event, AnalyticsParameters{{"event_theme", BattlePassValues::EventTheme},
                                              {"current_tier", Prefs::GetNextTier()}});
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr) return;
    engine::Ref<BattlePassPanel> self = this;
    // A finished ad counts towards premium in OnPremiumAdFinished; a skipped one is reported and
    // changes no count.
    ads->ShowRewarded(
        event, _unlockPremiumButton ? _unlockPremiumButton->GetTransform() : nullptr,
        [self] {
            if (BattlePassPanel* panel = self.Get()) panel->OnPremiumAdFinished();
        },
        [] {
            PublisherEvents::Send("rw_battle_pass_premium_skipped", Level(),
                                  {{"current_tier", Prefs::GetNextTier()}});
        },
        [] {});
}

void BattlePassPanel::OnPremiumAdFinished() {
    PublisherEvents::Send("rw_battle_pass_premium_completed", Level(),
                          {{"current_tier", Prefs::GetNextTier()}});
    // If 3 ads are needed and 2 are stored, this one makes 3 and starts the premium animation;
    // with 1 stored just the button text changes, to 2/3.
    Prefs::SetPremiumUnlockRwCount(Prefs::GetPremiumUnlockRwCount() + 1);
    RefreshPremiumButtonText();
    if (Prefs::GetPremiumUnlockRwCount() >= BattlePassValues::BattlePassPremiumUnlockRwAmount() &&
        !Prefs::GetPremiumActive()) {
        ShowObject(_unlockPremiumButton, false);
        StartPremiumAnimation();
    }
}

// The exit button is off until EndPremiumAnimation, because premium is stored there and not here.
// The first reward appears after half a step, which gives the list time to be back at the top.
void BattlePassPanel::StartPremiumAnimation() {
    _animating = true;
    if (_exitButton) _exitButton->SetInteractable(false);
    JumpTo(0);
    engine::Ref<BattlePassPanel> self = this;
    _stepCall.Kill();
    _stepCall = engine::DelayedCall::Run(
        PremiumStep * 0.5f,
        [self] {
            if (BattlePassPanel* panel = self.Get()) panel->PremiumStepAt(0);
        },
        true);
}

// Handles one tier and schedules the next through _stepCall. With last = 2 the tiers 0, 1 and 2
// come at 0.5, 1.5 and 2.5 steps, and the call for tier 3 at 3.5 ends the animation. A tier
// without a row in view is passed over, but the scroll and the timing go on.
void BattlePassPanel::PremiumStepAt(int tier) {
    const int last = Prefs::GetLastUnlockedTier();
    if (tier > last || _tierDatas == nullptr || tier >= static_cast<int>(_tierDatas->size())) {
        EndPremiumAnimation();
        return;
    }
    if (BattlePassRowView* row = RowOf(tier)) row->UnlockPremiumReward(PremiumStep);
    ScrollTo(tier, PremiumStep);
    engine::Ref<BattlePassPanel> self = this;
    _stepCall = engine::DelayedCall::Run(
        PremiumStep,
        [self, tier] {
            if (BattlePassPanel* panel = self.Get()) panel->PremiumStepAt(tier + 1);
        },
        true);
}

void BattlePassPanel::EndPremiumAnimation() {
    const int n = _tierDatas ? static_cast<int>(_tierDatas->size()) : 0;
    // Premium that arrives after the last tier was unlocked opens the whole premium track at once,
    // so that is reported too.
    if (Prefs::GetLastUnlockedTier() >= n - 1)
        BattlePassPanelController::SendPassEvent("all_tiers_unlocked",
                                                 AnalyticsParameters{{"tier_type", "premium"}});
    if (_battlePassPanelController) UIManager::Raise(_battlePassPanelController->OnPremiumActivated);
    // Must come before the loop below: SetRewardItemsUI asks GetPremiumActive and would draw the
    // locks again. Rows of locked tiers are left out, their lock images having gone with the event
    // above.
    Prefs::SetPremiumActive(true);
    for (const engine::Ref<BattlePassRowView>& row : _cells)
        if (BattlePassRowView* r = row.Get();
            r && r->IsShown() && r->TierIndex() <= Prefs::GetLastUnlockedTier())
            r->SetRewardItemsUI();
    if (_exitButton) _exitButton->SetInteractable(true);
    BattlePassPanelController::SendPassEvent("premium_unlocked",
                                             AnalyticsParameters{{"current_tier", Prefs::GetNextTier()}});
    _animating = false;
}

} // namespace StudioZorvik::BattlePass
