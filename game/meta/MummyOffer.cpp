/*
 * Two classes cooperate here without holding pointers to each other: the menu view opens the popup
 * by name through UIManager, and their common state lives in PrefManager, RemoteValues and
 * DataUtility. Each ShowView decides afresh whether the button stays visible and may then force
 * the popup open. The popup's OnShown marks the force landing as done, which is what stops the
 * view from forcing it again. Finished ads raise a stored count, and once that reaches the remote
 * amount the popup unlocks the item, pays the diamonds and closes itself.
 */
#include "game/meta/MummyOffer.h"

#include "game/character/CharacterChanger.h"
#include "game/character/ShowroomCharacter.h"
#include "game/core/DataUtility.h"
#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/framework/GameObjectExt.h"
#include "game/meta/OfferStage.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RemainingTimeText.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

namespace {

// Built on first use and kept for the life of the program, so the address handed to ShowPopup
// stays valid after the caller returns. The analytics calls work on copies.
const AnalyticsParameters& OfferParameters() {
    static const AnalyticsParameters p{{"offer", "mummy_character"}};
    return p;
}

bool Owned() {
    return PrefManager::IsMummyOfferUnlocked();
}

} // namespace

// ---- menu button -------------------------------------------------------------------------------------

void MummyOfferMenuView::Initialize(UIManager* uiManager) {
    MenuView::Initialize(uiManager);
}

void MummyOfferMenuView::OnFirstTimeShown() {
    MenuView::OnFirstTimeShown();
    // The countdown starts with the first menu (the clock is up by then).
    if (_timerText != nullptr) {
        // The handler runs later, when the countdown ends, so it checks the Ref before touching
        // the view.
        engine::Ref<MummyOfferMenuView> self(this);
        ZorvikAction<> ended;
        ended += ZorvikHandler<>(
            [self] {
                if (self) self->OnTimerEnded();
            },
            "MummyOfferMenuView.OnTimerEnded");
        _timerText->SetEndTime("MummyOfferMenuView", RemoteValues::MummyOfferEndTime(), ended);
    }
}

void MummyOfferMenuView::ShowView() {
    MenuView::ShowView();
    // Either source is enough: the flag set by OnTimerEnded, or the timer itself, which covers an
    // end date that passed without the handler having run. With no timer text only the flag
    // counts.
    const bool passed =
        DataUtility::IsMummyOfferTimeEnded || (_timerText != nullptr && _timerText->IsTimePassed());
    if (!RemoteValues::IsMummyOfferActive() || passed || Owned()) {
        HideView();
        return;
    }
    // HideView deactivates the object, so an earlier hidden showing has to be undone here.
    GetSceneObject()->SetActive(true);
    // A remote value of 0 switches the forced opening off, and showings are then not counted
    // either.
    if (RemoteValues::MummyOfferForceLanding() != 0) ControlForceLanding();
}

void MummyOfferMenuView::HideView() {
    GetSceneObject()->SetActive(false);
}

void MummyOfferMenuView::ControlForceLanding() {
    const bool passed =
        DataUtility::IsMummyOfferTimeEnded || (_timerText != nullptr && _timerText->IsTimePassed());
    // The count is compared before this showing is added. With a remote value of 2, the first two
    // showings see 0 and 1 and do nothing, and the third sees 2 and opens the popup.
    if (!Owned() &&
        PrefManager::MummyOfferForceLandingLevelCount() >= RemoteValues::MummyOfferForceLanding() &&
        !PrefManager::IsMummyOfferForceLandingDone() && !passed && _uiManager != nullptr)
        _uiManager->ShowPopup("MummyPopupPanel", UI::OpenType::forced_open, &OfferParameters());
    PrefManager::SetMummyOfferForceLandingLevelCount(PrefManager::MummyOfferForceLandingLevelCount() + 1);
}

void MummyOfferMenuView::OnButtonClicked() {
    if (_uiManager != nullptr)
        _uiManager->ShowPopup("MummyPopupPanel", UI::OpenType::self_open, &OfferParameters());
}

void MummyOfferMenuView::OnTimerEnded() {
    // The flag is set outside the view, so later ShowView calls keep the button hidden whatever
    // the timer reports.
    DataUtility::IsMummyOfferTimeEnded = true;
    HideView();
}

// ---- popup ---------------------------------------------------------------------------------------------

void MummyPopupPanel::Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) {
    ZorvikPopupPanel::Initialize(uiManager, popupPanelController);
    if (_backButton != nullptr) _backButton->OnClick().AddListener([this] { OnBackButtonClicked(); });
    if (_watchButton != nullptr) _watchButton->OnClick().AddListener([this] { OnWatchButtonClicked(); });
    // The force landing starts afresh in every run of the app.
    PrefManager::SetIsMummyOfferForceLandingDone(false);
    // The count and the done flag are reset together: a leftover count could force the popup at
    // the first showing, and a leftover flag would block it for the whole run.
    PrefManager::SetMummyOfferForceLandingLevelCount(0);
}

void MummyPopupPanel::RefreshWatchText() {
    if (_watchButtonRWText != nullptr)
        _watchButtonRWText->SetText(std::to_string(PrefManager::MummyOfferRWCount()) + "/" +
                                    std::to_string(RemoteValues::MummyOfferUnlockRwAmount()));
}

void MummyPopupPanel::OnShown() {
    ZorvikPopupPanel::OnShown();
    // This also happens when the player opened the popup from the button, so a manual opening uses
    // up the forced one.
    PrefManager::SetIsMummyOfferForceLandingDone(true);
    // The panel can be shown many times, but the countdown is set up once. Its end action is empty
    // because the menu view handles the end of the offer.
    if (_remainingTime != nullptr && !_countdownStarted) {
        _countdownStarted = true;
        _remainingTime->SetEndTime("MummyPopupPanel", RemoteValues::MummyOfferEndTime(), {});
    }
    RefreshWatchText();
    _showroomCharacter = _offerStage != nullptr ? _offerStage->ShowStage() : nullptr;
    // Without a stage or a character the popup still works, since the countdown and the ad count
    // are already set; only the preview is left out.
    if (_showroomCharacter == nullptr) return;
    if (_showroomCharacter->CharacterChanger != nullptr)
        _showroomCharacter->CharacterChanger->SetDress(DataUtility::LimitedTimeOffer1RW);
    // The same HasHair answer drives this flag and the branch below: an owned hair item is applied
    // with SetHair, otherwise SetMaterial is used.
    _showroomCharacter->IgnoreMaterialSet = ShopPrefManager::HasHair();
    GameObjectExt::SetLayerRecursively(_showroomCharacter->GetSceneObject(), ShowroomCharacter::Layer);
    _showroomCharacter->SetHairType(ShopPrefManager::GetActiveItem(ShopType::HairStyle));
    if (ShopPrefManager::HasHair())
        _showroomCharacter->SetHair(ShopPrefManager::GetActiveItem(ShopType::Hair));
    else
        _showroomCharacter->SetMaterial();
    _showroomCharacter->PlayAnimation(0);
}

void MummyPopupPanel::OnHide() {
    ZorvikPopupPanel::OnHide();
    if (_offerStage != nullptr) _offerStage->HideStage();
}

void MummyPopupPanel::OnBackButtonClicked() {
    AnalyticsParameters p = OfferParameters();
    AnalyticsManager::Instance()->SendPanelHide(PrefManager::GetLevel(), "limited_time_offer_panel", p);
    if (_popupPanelController != nullptr) _popupPanelController->HidePopup();
}

void MummyPopupPanel::OnWatchButtonClicked() {
    // The reward callback may arrive long after this method returns, so it holds a Ref and does
    // nothing if the panel is gone.
    engine::Ref<MummyPopupPanel> self(this);
    if (AdvertisementManager* ads = AdvertisementManager::Instance())
        ads->ShowRewarded(_watchButton ? _watchButton->EventName : "rw_limited_time_offer",
                          _watchButton ? _watchButton->GetTransform() : nullptr,
                          [self] {
                              if (self) self->OnRewardedFinished();
                          },
                          {}, {});
    // The tap is reported as soon as the ad has been requested, whether or not it completes, and
    // also when there is no ad manager. Completion is reported separately in OnRewardedFinished.
    AnalyticsParameters p = OfferParameters();
    AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), "rw_limited_time_offer", p,
                                                   EventSource::Undefined);
}

void MummyPopupPanel::OnRewardedFinished() {
    PrefManager::SetMummyOfferRWCount(0); // adds one
    // The count is read back after the update. With an amount of 3 and 2 ads stored, this ad makes
    // it 3 and unlocks; further ads find the offer owned and pay nothing more.
    if (PrefManager::MummyOfferRWCount() >= RemoteValues::MummyOfferUnlockRwAmount() && !Owned())
        UnlockMummyOffer();
    RefreshWatchText();
    AnalyticsParameters p = OfferParameters();
    AnalyticsManager::Instance()->SendAdsStatus(
        PrefManager::GetLevel(), AdvertisementEventStatus::rw_limited_time_offer_completed, p, "Undefined");
}

void MummyPopupPanel::UnlockMummyOffer() {
    const std::string& id = DataUtility::LimitedTimeOffer1RW;
    if (_uiManager != nullptr) {
        // The shop is opened first, then the unlock is raised before the selection, so listeners
        // hear of the item as unlocked before it is selected.
        _uiManager->ProcessToShop(id);
        UIManager::Raise(_uiManager->OnUnlockShopItem, id, EventSource::Undefined);
        UIManager::Raise(_uiManager->OnSelectShopItem, id);
        UIManager::Raise(_uiManager->OnControlShopPlayerPlayAnimation, true);
    }
    if (GameManager* gm = GameManager::instance()) gm->SetPreviousAppClosedLocation();
    AnalyticsParameters p = OfferParameters();
    AnalyticsManager::Instance()->SendLimitedTimeOfferUnlocked(PrefManager::GetLevel(), p);
    AnalyticsManager::Instance()->SendShopEquipped(PrefManager::GetLevel(), ShopType::Player,
                                                   "limited_time_offer_1", EventInfoType::shop_unlock_skin);
    PrefManager::ChangeMoney(UnlockDiamonds, 1.0f, 0.0f);
    // HidePopup takes no argument, so the check keeps it from closing some other popup that became
    // active during the steps above.
    if (_popupPanelController != nullptr && _popupPanelController->ActivePopup() == this)
        _popupPanelController->HidePopup();
}

} // namespace StudioZorvik
