/*
 * Settles when the button starts whether a longer start costs diamonds or a rewarded advert, then
 * carries out that choice on the click. The diamond path finishes inside the click: it debits the
 * price, grows the hair and starts the run. The advert path goes through callbacks: availability
 * is asked first, then the advert is shown at once or after a preview growth, and the result
 * either starts the run or cuts the hair. startLongerWithAD carries the choice from Start to the
 * click, and previewGrown_ tells the completion step whether the hair has already been lengthened.
 */
#include "game/ui/LongHairButton.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/framework/SystemExt.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/player/HairBaseController.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ServicesGameLink.h"
#include "game/ui/UIManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace StudioZorvik {

namespace {

void Show(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

engine::SceneObject* ParentOf(const engine::Component* c) {
    // A null component and a component at the root both give null, which Show ignores, so the two
    // can be chained without checks.
    if (c == nullptr) return nullptr;
    engine::Transform* parent = c->GetTransform()->Parent();
    return parent ? parent->GetSceneObject() : nullptr;
}

void Toast(const std::string& text, const engine::Transform* at) {
    // The message hook may be unset, in which case the text is dropped.
    if (ServicesGameLink::ShowMessage) ServicesGameLink::ShowMessage(text, at);
}

void FirstClickControl(bool on) {
    if (UIManager* ui = UIManager::uiManager; ui && ui->OnFirstClickControl.Count() > 0)
        ui->OnFirstClickControl.Invoke(on);
}

} // namespace

void LongHairButton::Awake() {
    _buttonRect = GetTransform();
}

void LongHairButton::OnDestroy() {
    // Cancels an advert still waiting out the preview delay, so it does not open after the button
    // is gone.
    previewAd_.Kill();
}

void LongHairButton::RemapReferences(const engine::CloneMap& map) {
    // Only the references placed in the scene need the map. The hair controller and game manager
    // are looked up in Start, and _buttonRect is taken in Awake.
    map.Remap(priceText);
    map.Remap(buttonBottom);
    map.Remap(adIconGO);
}

HairBaseController* LongHairButton::Hair() const {
    // Falls back to the current instance while the stored reference is empty, for example before
    // Start has run. The result can still be null, so callers test it.
    return hairBaseController ? hairBaseController.Get() : HairBaseController::instance;
}

void LongHairButton::Start() {
    hairBaseController = HairBaseController::instance;
    gameManager = GameManager::instance();
    // Hiding the object does not end the method: the payment choice and the click listener below
    // are still set up.
    if (!RemoteValues::HasStartLongerHairButton() || (gameManager && gameManager->debugActive))
        GetSceneObject()->SetActive(false);

    const std::vector<int> modes = RemoteValues::GetStartLongerPurchaseArray();
    const int price = RemoteValues::StartLongerPrice();
    // An empty array (nothing parsed) leaves the badges as placed, like an unknown mode.
    int mode = -1;
    if (!modes.empty()) {
        const int n = static_cast<int>(modes.size());
        // Wraps the saved index into the array, negative values included. With three modes, index
        // 4 gives 1, and index -1 gives (-1 + 3) % 3 = 2.
        mode = modes[((PrefManager::GetStartLongerPurchaseArrayIndex() % n) + n) % n];
    }
    if (mode == PayWithDiamonds) {
        Log::Message("price active");
        // The badge is the text's parent, so the whole badge is toggled and not just the number.
        Show(ParentOf(priceText), true);
        Show(adIconGO, false);
        if (priceText) priceText->SetText(std::to_string(price));
        startLongerWithAD = false;
        // A player who cannot afford the price is moved to the advert instead of being refused.
        // With a price of 100, a balance of 60 switches to the advert and a balance of 100 stays
        // with diamonds.
        if (PrefManager::GetMoney() < price) {
            Log::Message("price !active");
            Show(adIconGO, true);
            Show(ParentOf(priceText), false);
            startLongerWithAD = true;
        }
    } else if (mode == PayWithAd) {
        Log::Message("ad active");
        startLongerWithAD = true;
        Show(adIconGO, true);
    }

    if (auto* button = GetComponent<engine::Button>()) {
        // The listener captures a reference that it tests on each click, so a click arriving after
        // the button is gone does nothing.
        engine::Ref<LongHairButton> self = this;
        button->OnClick().AddListener([self] {
            if (self) self->ButtonLongHair();
        });
    }
}

void LongHairButton::ButtonLongHair() {
    // Set before the payment branches, so it covers both of them; the advert's completed and
    // skipped handlers put the previous location back.
    if (gameManager) gameManager->SetAppClosedLocation(Analytics::AppClosedLocation::start_longer_rw);
    if (startLongerWithAD) {
        AdvertisementManager* ads = AdvertisementManager::Instance();
        if (ads == nullptr) {
            ZorvikLogger::WarningLog("LongHairButton: no advertisement manager", LogEnvironment::Production);
            return;
        }
        engine::Ref<LongHairButton> self = this;
        ads->HasRewardedAD([self](bool ready) {
            if (self) self->OnAdAnswer(ready);
        });
        return;
    }
    const int price = RemoteValues::StartLongerPrice();
    // The balance is read again because it may have changed since Start chose diamonds.
    if (PrefManager::GetMoney() < price) {
        Toast(Felmora::FelUtil::YOU_NEED_MORE_DIAMOND(), _buttonRect);
        return;
    }
    // The debit comes before the analytics call, which reads the balance again and reports it
    // beside the negative amount.
    PrefManager::ChangeMoney(-price, 1.0f, 0.0f);
    if (auto* analytics = Analytics::AnalyticsManager::Instance())
        analytics->SendTransaction(PrefManager::GetLevel(), "diamond", -price, PrefManager::GetMoney(),
                                   Placement);
    MakeLongHair();
    if (gameManager) gameManager->ActiveStatus(GameStatus::InGame);
}

void LongHairButton::OnAdAnswer(bool ready) {
    // Nothing has been changed at this point, so the button stays usable and the player can try
    // again.
    if (!ready) {
        Toast(Felmora::FelUtil::TOAST_MESSAGE_AD(), _buttonRect);
        return;
    }
    // The start surface is switched off first, so that a tap meant for the advert or the preview
    // does not land on it.
    FirstClickControl(false);
    ActivateButton(false);
    // Stored rather than read again later, so that completion acts on what was really done here
    // even if the remote value changes in between.
    previewGrown_ = RemoteValues::StartLongerHasPreview();
    if (!previewGrown_) {
        ShowAd();
        return;
    }
    MakeLongHair();
    engine::Ref<LongHairButton> self = this;
    // The handle is kept so that OnDestroy can cancel the wait.
    previewAd_ = engine::DelayedCall::Run(PreviewAdDelay, [self] {
        if (self) self->ShowAd();
    });
}

void LongHairButton::ShowAd() {
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr) return;
    engine::Ref<LongHairButton> self = this;
    // The first callback handles an advert watched to the end; the other two share one path, so
    // both undo the growth in the same way.
    ads->ShowRewarded(
        Placement, _buttonRect,
        [self] {
            if (self) self->OnRWCompleted();
        },
        [self] {
            if (self) self->OnRWSkipped();
        },
        [self] {
            if (self) self->OnRWSkipped();
        });
}

void LongHairButton::OnRWCompleted() {
    if (gameManager) gameManager->ActiveStatus(GameStatus::InGame);
    if (OnStartLongerActivated.Count() > 0) OnStartLongerActivated.Invoke();
    // With a preview the hair was already lengthened in OnAdAnswer, and a second call would ask
    // for the growth again.
    if (!previewGrown_) MakeLongHair();
    if (gameManager) gameManager->SetPreviousAppClosedLocation();
}

void LongHairButton::OnRWSkipped() {
    FirstClickControl(true);
    if (HairBaseController* hair = Hair()) hair->CutHairManually();
    if (gameManager) gameManager->SetPreviousAppClosedLocation();
}

void LongHairButton::MakeLongHair() {
    if (HairBaseController* hair = Hair()) hair->MakeLongHair(-1);
}

void LongHairButton::ActivateButton(bool active) {
    // The object itself stays active; only its button, image, lower part and first child are
    // switched.
    if (auto* button = GetComponent<engine::Button>()) button->SetInteractable(active);
    if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(active);
    Show(buttonBottom, active);
    if (GetTransform()->ChildCount() > 0) GetTransform()->GetChild(0)->GetSceneObject()->SetActive(active);
}

void LongHairButton::RemoveHair() {
    if (HairBaseController* hair = Hair()) hair->CutHairManually();
}

} // namespace StudioZorvik
