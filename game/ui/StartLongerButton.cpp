/*
 * Offers a run that starts with long hair, paid for with a stored use, a rewarded ad or diamonds.
 * OnEnable chooses between ad and diamonds and keeps the choice in _startLongerWithAD, which the
 * click handler reads later. A click takes a stored use first, whatever that choice was. With the
 * preview on, the hair grows before the ad is shown and is removed again if the ad brings no
 * reward. The ad callbacks and delayed calls hold a Ref to the component and test it, since they
 * may run after it is gone.
 */
#include "game/ui/StartLongerButton.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/runner/player/HairBaseController.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/PublisherEvents.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

namespace {

void SetShown(engine::SceneObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}
// Gives the object that holds a text, so that callers can switch the whole badge and not just the
// text in it. A missing text or parent gives null, which SetShown ignores.
engine::SceneObject* ParentOf(engine::Text* text) {
    if (text == nullptr || text->GetTransform()->Parent() == nullptr) return nullptr;
    return text->GetTransform()->Parent()->GetSceneObject();
}
void Location(AppClosedLocation location) {
    if (GameManager* gm = GameManager::instance()) gm->SetAppClosedLocation(location);
}
void PreviousLocation() {
    if (GameManager* gm = GameManager::instance()) gm->SetPreviousAppClosedLocation();
}
void FirstClick(bool on) {
    if (UIManager* ui = UIManager::Instance()) UIManager::Raise(ui->OnFirstClickControl, on);
}

} // namespace

int StartLongerButton::PaymentMode() {
    const std::vector<int> modes = RemoteValues::GetStartLongerPurchaseArray();
    if (modes.empty()) return PayWithAd;
    const int n = static_cast<int>(modes.size());
    // The double remainder keeps a negative index in range: with three modes, index -1 gives -1,
    // then 2, and so the last mode, while index 4 gives 1.
    return modes[((PrefManager::GetStartLongerPurchaseArrayIndex() % n) + n) % n];
}

void StartLongerButton::Awake() {
    _startLongerButton = GetSceneObject()->GetComponent<ZorvikButton>();
    if (_startLongerButton != nullptr)
        _startLongerButton->OnClick().AddListener([this] { OnStartLongerButtonClicked(); });
    // SetUI may point _adIcon at another icon, so it has to run before OnEnable shows or hides
    // that icon.
    SetUI();
}

void StartLongerButton::Start() {
    if (UIManager* ui = UIManager::Instance(); ui != nullptr && !_subscribed) {
        ui->OnStartLongerButtonIncreaseStartLongerCount +=
            ZORVIK_METHOD(this, &StartLongerButton::IncreseStartLongerCount);
        // Keeps the handler from being added twice and tells OnDestroy whether there is one to
        // remove.
        _subscribed = true;
    }
}

void StartLongerButton::OnDestroy() {
    _later.Kill();
    if (UIManager* ui = UIManager::Instance(); ui != nullptr && _subscribed)
        ui->OnStartLongerButtonIncreaseStartLongerCount -=
            ZORVIK_METHOD(this, &StartLongerButton::IncreseStartLongerCount);
}

void StartLongerButton::SetUI() {
    const bool corvane = RemoteValues::CorvaneSalesActive();
    SetShown(_defaultObject, !corvane);
    SetShown(_corvaneObject, corvane);
    if (corvane && _corvaneAdIcon != nullptr) _adIcon = _corvaneAdIcon;
}

void StartLongerButton::OnEnable() {
    SetShown(_freeText, true);
    const int mode = PaymentMode();
    const int price = RemoteValues::StartLongerPrice();
    if (mode == PayWithDiamonds) {
        SetShown(ParentOf(_priceText), true);
        SetShown(_freeText, false);
        SetShown(_adIcon, false);
        if (_priceText != nullptr) _priceText->SetText(std::to_string(price));
        _startLongerWithAD = false;
        // Too few diamonds turn the offer into an ad: at a price of 100, a player with 99 sees the
        // ad icon in place of the price, and one with 100 sees the price.
        if (PrefManager::GetMoney() < price) {
            SetShown(_adIcon, true);
            SetShown(ParentOf(_priceText), false);
            _startLongerWithAD = true;
        }
    } else if (mode == PayWithAd) {
        _startLongerWithAD = true;
        SetShown(ParentOf(_priceText), false);
        SetShown(_adIcon, true);
    }
    // Has to come after the payment is chosen: a stored use hides the ad icon shown above, and
    // without one the icon follows _startLongerWithAD.
    UpdateStartLongerCountText();
    if (RemoteValues::CorvaneSalesActive())
        PublisherEvents::Send("CORVANE_StartLongerButtonShown", PrefManager::GetLevel(), {});
}

void StartLongerButton::UpdateStartLongerCountText() {
    const int uses = PrefManager::StartLongerCount();
    engine::SceneObject* badge = ParentOf(_startLongerCountText);
    if (uses <= 0) {
        SetShown(badge, false);
        SetShown(_adIcon, _startLongerWithAD);
        return;
    }
    if (_startLongerCountText != nullptr) _startLongerCountText->SetText(std::to_string(uses));
    SetShown(badge, true);
    SetShown(_adIcon, false);
}

void StartLongerButton::IncreseStartLongerCount(int count) {
    PrefManager::SetStartLongerCount(PrefManager::StartLongerCount() + count);
    UpdateStartLongerCountText();
}

void StartLongerButton::DecreseStartLongerCount(int count) {
    // The click handler passes 1, so with this check the stored number stops at 0.
    if (PrefManager::StartLongerCount() > 0)
        PrefManager::SetStartLongerCount(PrefManager::StartLongerCount() - count);
    UpdateStartLongerCountText();
}

void StartLongerButton::MakeLongHair() {
    if (HairBaseController* hair = HairBaseController::instance) hair->MakeLongHair(-1);
}

void StartLongerButton::RemoveHair() {
    if (HairBaseController* hair = HairBaseController::instance) hair->CutHairManually();
}

// Switches off the parent, which hides this button together with whatever else the parent holds.
void StartLongerButton::Close() {
    engine::Transform* parent = GetTransform()->Parent();
    if (parent != nullptr) parent->GetSceneObject()->SetActive(false);
}

// No ads manager counts as a failed ad, so the click is undone here too. Of the three callbacks,
// the first gives the reward and the other two both lead to OnRewardedSkippedOrFailed.
void StartLongerButton::ShowRewarded() {
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr) {
        OnRewardedSkippedOrFailed();
        return;
    }
    engine::Ref<StartLongerButton> self(this);
    ads->ShowRewarded(
        Placement, GetTransform(),
        [self] {
            if (self) self->OnRewardedFinished();
        },
        [self] {
            if (self) self->OnRewardedSkippedOrFailed();
        },
        [self] {
            if (self) self->OnRewardedSkippedOrFailed();
        });
}

void StartLongerButton::OnStartLongerButtonClicked() {
    if (RemoteValues::CorvaneSalesActive())
        PublisherEvents::Send("CORVANE_StartLongerButtonClick", PrefManager::GetLevel(), {});
    Location(AppClosedLocation::start_longer_rw);
    engine::Ref<StartLongerButton> self(this);
    const bool preview = RemoteValues::StartLongerHasPreview();
    // A stored use needs no ad and no diamonds, so it goes straight to OnRewardedFinished, after
    // the preview delay if there is a preview. The call is kept in _later so that OnDestroy can
    // stop it.
    if (PrefManager::StartLongerCount() > 0) {
        FirstClick(false);
        if (preview) {
            MakeLongHair();
            _later = engine::DelayedCall::Run(PreviewDelay, [self] {
                if (self) self->OnRewardedFinished();
            });
        } else {
            OnRewardedFinished();
        }
        AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), Placement);
        DecreseStartLongerCount(1);
        Close();
        return;
    }
    const engine::RectTransform* rect = dynamic_cast<const engine::RectTransform*>(GetTransform());
    if (_startLongerWithAD) {
        AdvertisementManager* ads = AdvertisementManager::Instance();
        if (ads == nullptr) return;
        ads->HasRewardedAD([self, preview, rect](bool available) {
            // The answer may come after the component is destroyed. This test has to precede any
            // use of self and of rect, which is this object's own transform.
            if (!self) return;
            // Without an ad the button stays open and no hair has grown, so the player can simply
            // try again.
            if (!available) {
                if (UIManager* ui = UIManager::Instance())
                    ui->ShowMessage(Felmora::FelUtil::TOAST_MESSAGE_AD(), rect);
                return;
            }
            FirstClick(false);
            self->Close();
            if (preview) {
                self->MakeLongHair();
                // The component's object is now hidden: the ad is asked for by a call of its own.
                self->_later = engine::DelayedCall::Run(PreviewDelay, [self] {
                    if (self) self->ShowRewarded();
                });
            } else {
                self->ShowRewarded();
            }
        });
        return;
    }
    const int price = RemoteValues::StartLongerPrice();
    // Tested again at the click, because the money may have changed since OnEnable chose diamonds.
    if (PrefManager::GetMoney() < price) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowMessage(Felmora::FelUtil::YOU_NEED_MORE_DIAMOND(), rect);
        return;
    }
    PrefManager::ChangeMoney(-price, 1.0f, 0.0f);
    AnalyticsManager::Instance()->SendTransaction(PrefManager::GetLevel(), "diamond", -price,
                                                  PrefManager::GetMoney(), Placement);
    // Diamonds are paid on the spot, so the hair grows at once, with neither the preview delay nor
    // the reward callbacks.
    MakeLongHair();
    if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::InGame);
}

void StartLongerButton::OnRewardedFinished() {
    if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::InGame);
    if (UIManager* ui = UIManager::Instance()) UIManager::Raise(ui->OnStartLongerActivated);
    // With the preview on, the hair was already grown at the click, so it must not be grown a
    // second time here.
    if (!RemoteValues::StartLongerHasPreview()) MakeLongHair();
    PreviousLocation();
}

// Undoes what the click began: OnFirstClickControl, raised with false before the ad, is raised
// with true again, the preview hair is removed and the earlier app-closed location is asked for.
void StartLongerButton::OnRewardedSkippedOrFailed() {
    FirstClick(true);
    RemoveHair();
    PreviousLocation();
}

} // namespace StudioZorvik
