/*
 * Turns a tap into a fever, at once when it is free and otherwise through a rewarded advert. Init
 * prepares the button, FeverButtonFunction picks the path, and ShowAd hands over a grant and a
 * take-back callback. previewGranted_ ties these together: it records that a fever was given
 * before its advert was finished. The callbacks that use the button hold a Ref and test it first,
 * since the button may be gone when they run.
 */
#include "game/ui/legacy/FeverButton.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/framework/TransformExt.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/player/FeverController.h"
#include "game/runner/player/HairBaseController.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ServicesGameLink.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace StudioZorvik {

namespace {

void StartFever() {
    if (FeverController* fever = FeverController::instance()) fever->StartFever(true);
}

} // namespace

void FeverButton::Awake() {
    if (engine::Transform* icon = TransformExt::FindDeepChild(GetTransform(), "AdIcon"))
        adIcon = icon->GetSceneObject();
    _buttonRect = GetTransform();
}

// Drops a preview advert that is still waiting for its delay.
void FeverButton::OnDestroy() {
    previewAd_.Kill();
}

// The parent is what gets hidden and shown, not the button's own object; a button without a parent
// gives null, which the callers test for.
engine::SceneObject* FeverButton::Holder() const {
    engine::Transform* parent = GetTransform()->Parent();
    return parent ? parent->GetSceneObject() : nullptr;
}

void FeverButton::Init() {
    image = GetComponent<engine::Image>();
    startLevel = RemoteValues::FeverModeStartLevel();
    freeLevelFrequency = RemoteValues::FreeFeverFrequency();
    currentLevel = PrefManager::GetLevel();
    if (currentLevel < startLevel) {
        if (engine::SceneObject* holder = Holder()) holder->SetActive(false);
        return;
    }
    if (auto* button = GetComponent<engine::Button>()) {
        // Init runs from both Start and OnEnable, so the earlier listener must go first; otherwise
        // one tap would run FeverButtonFunction several times.
        button->OnClick().RemoveAllListeners();
        engine::Ref<FeverButton> self = this;
        button->OnClick().AddListener([self] {
            if (self) self->FeverButtonFunction();
        });
    }
    // With a start level of 2 and the first-is-free setting on, level 2 gives a free fever and
    // hides the advert icon, while level 3 needs the advert and shows it.
    isFree = currentLevel == startLevel && RemoteValues::FeverModeFirstIsFree();
    if (adIcon) adIcon->SetActive(!isFree);
}

void FeverButton::FeverButtonFunction() {
    if (isFree) {
        StartFever();
        if (auto* analytics = Analytics::AnalyticsManager::Instance())
            analytics->SendButtonTapped(PrefManager::GetLevel(), Placement);
        Close();
        return;
    }
    if (GameManager* game = GameManager::instance())
        game->SetAppClosedLocation(Analytics::AppClosedLocation::fever_rw);
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr) {
        ZorvikLogger::WarningLog("FeverButton: no advertisement manager, no rewarded fever",
                                 LogEnvironment::Production);
        return;
    }
    engine::Ref<FeverButton> self = this;
    ads->HasRewardedAD([self](bool ready) {
        if (!self) return;
        if (!ready) {
            if (ServicesGameLink::ShowMessage)
                ServicesGameLink::ShowMessage(Felmora::FelUtil::TOAST_MESSAGE_AD(), nullptr);
            return;
        }
        // With a preview the fever starts now and the advert follows after PreviewAdDelay, 1
        // second. Without one the advert comes first and the fever waits for the grant callback.
        self->previewGranted_ = RemoteValues::FeverModeHasPreview();
        if (self->previewGranted_) {
            StartFever();
            self->previewAd_ = engine::DelayedCall::Run(PreviewAdDelay, [self] {
                if (self) self->ShowAd();
            });
        } else {
            self->ShowAd();
        }
        self->Close();
    });
}

void FeverButton::ShowAd() {
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr) return;
    engine::Ref<FeverButton> self = this;
    auto takeBack = [self] {
        if (self) self->RewardedSkippedOrFailed();
    };
    // Clearing the flag lets the player keep the fever: a take-back call after this finds nothing
    // to remove. The fever starts even when the button is gone, because StartFever does not use
    // it.
    auto grant = [self] {
        if (self) self->previewGranted_ = false;
        StartFever();
    };
    ads->ShowRewarded(Placement, _buttonRect, grant, takeBack, takeBack);
}

void FeverButton::Close() {
    if (engine::SceneObject* holder = Holder()) holder->SetActive(false);
}

void FeverButton::RewardedSkippedOrFailed() {
    // Only a preview grants anything before the advert ends: without one there is nothing to take
    // back, and the player's own hair and a fever from the rush bar stay.
    if (previewGranted_) {
        if (HairBaseController* hair = HairBaseController::instance)
            hair->RemoveHairBone(FeverController::FeverHairBones);
        if (FeverController* fever = FeverController::instance()) fever->CancelFever();
    }
    previewGranted_ = false;
    if (GameManager* game = GameManager::instance()) {
        // Close hid the holder. It comes back for another try only in these two statuses; in any
        // other it stays hidden.
        const GameStatus status = game->ActiveStatus();
        if (status == GameStatus::InGame || status == GameStatus::MainPanel)
            if (engine::SceneObject* holder = Holder()) holder->SetActive(true);
    }
}

} // namespace StudioZorvik
