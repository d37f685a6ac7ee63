/*
 * Offers fever on a button and decides what a tap costs: nothing on the free level, a stored use
 * if there is one, otherwise a rewarded advert. Awake reads the remote settings and picks the
 * campaign look, and Init must run for each level, as it sets the level and the free state that a
 * tap relies on. With the preview on, fever starts before the advert, and previewGranted_
 * remembers that it has to be taken back if the advert is not finished. The button is shown and
 * hidden through its parent object.
 */
#include "game/ui/FeverButton.h"

#include "game/core/DataUtility.h"
#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/player/FeverController.h"
#include "game/runner/player/HairBaseController.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/PublisherEvents.h"
#include "game/services/ServicesGameLink.h"
#include "game/ui/UIManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace StudioZorvik::UI {

namespace {

// Accepts null, so references that a scene leaves empty need no test at the call sites.
void Show(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

void StartFever() {
    if (FeverController* fever = FeverController::instance()) fever->StartFever(true);
}

// The first campaign wins when both are active, in the same order as SetUI, so the event matches
// the look on screen. With neither active nothing is sent.
void CampaignEvent(const char* pexaName, const char* corvaneName) {
    if (RemoteValues::PexaSalesActive())
        PublisherEvents::Send(pexaName, PrefManager::GetLevel());
    else if (RemoteValues::CorvaneSalesActive())
        PublisherEvents::Send(corvaneName, PrefManager::GetLevel());
}

} // namespace

void FeverButton::Awake() {
    _buttonRect = GetTransform();
    if (auto* button = GetComponent<engine::Button>()) {
        engine::Ref<FeverButton> self = this;
        clickListener_ = button->OnClick().AddListener([self] {
            if (self) self->OnFeverButtonClicked();
        });
    }
    _startLevel = RemoteValues::FeverModeStartLevel();
    _freeLevelFrequency = RemoteValues::FreeFeverFrequency();
    SetUI();
    // Fever uses granted as rewards are stored when granted; their icons landing here only show the
    // new count.
    if (UIManager* ui = UIManager::uiManager) {
        ui->OnFeverButtonIncreaseFeverCount += ZORVIK_METHOD(this, &FeverButton::ShowLandedUses);
        countSubscribed_ = true;
    }
}

// Cancels the advert still waiting after a preview and drops the count handler. The flag records
// whether Awake subscribed, as there may have been no UI manager then.
void FeverButton::OnDestroy() {
    previewAd_.Kill();
    if (countSubscribed_)
        if (UIManager* ui = UIManager::uiManager)
            ui->OnFeverButtonIncreaseFeverCount -= ZORVIK_METHOD(this, &FeverButton::ShowLandedUses);
    countSubscribed_ = false;
}

void FeverButton::ShowLandedUses(int) {
    UpdateFeverCountText();
}

void FeverButton::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_defaultObject);
    map.Remap(_pexaObject);
    map.Remap(_corvaneObject);
    map.Remap(_feverCountText);
    map.Remap(_feverText);
    map.Remap(_freeText);
    map.Remap(_adIcon);
    map.Remap(_corvaneAdImage);
}

// The object that is switched on and off in place of the button itself; null when the button has
// no parent, which Show accepts.
engine::SceneObject* FeverButton::Holder() const {
    engine::Transform* parent = GetTransform()->Parent();
    return parent ? parent->GetSceneObject() : nullptr;
}

// Shows exactly one of the three looks. The two text objects are left untouched under the first
// campaign and are shown only in the default look.
void FeverButton::SetUI() {
    const bool pexa = RemoteValues::PexaSalesActive();
    const bool corvane = !pexa && RemoteValues::CorvaneSalesActive();
    if (!pexa) {
        Show(_freeText, !corvane);
        Show(_feverText, !corvane);
    }
    Show(_pexaObject, pexa);
    Show(_corvaneObject, corvane);
    Show(_defaultObject, !pexa && !corvane);
}

// Prepares the button for the current level. With a start level of 5, level 4 hides it, level 5 is
// free if the remote setting says so, and level 6 needs a stored use or an advert.
void FeverButton::Init() {
    _currentLevel = PrefManager::GetLevel();
    if (_currentLevel < _startLevel || FeverRuns()) {
        // A fever that runs already (bought at the start line, from the rush bar) has no use for the
        // button: the run's start shows it only while no fever runs.
        Show(Holder(), false);
        return;
    }
    // The icon is swapped before anything shows or hides it, so the later calls act on the
    // campaign's own icon.
    if (RemoteValues::CorvaneSalesActive() && _corvaneAdImage) _adIcon = _corvaneAdImage;
    _isFree = _currentLevel == _startLevel && RemoteValues::FeverModeFirstIsFree();
    Show(_adIcon, !_isFree);
    // Comes after the icon is set from the free state, because a stored use hides the icon again.
    UpdateFeverCountText();
    CampaignEvent("PEXA_FeverButtonShown", "CORVANE_FeverButtonShown");
}

// The badge is the parent of the count text. Stored uses show the badge and hide the advert icon;
// with none left the badge goes and the icon returns, unless this level is free.
void FeverButton::UpdateFeverCountText() {
    const int count = PrefManager::FeverCount();
    engine::SceneObject* badge = nullptr;
    if (_feverCountText)
        if (engine::Transform* parent = _feverCountText->GetTransform()->Parent())
            badge = parent->GetSceneObject();
    if (count <= 0) {
        Show(badge, false);
        Show(_adIcon, !_isFree);
        return;
    }
    if (_feverCountText) _feverCountText->SetText(std::to_string(count));
    Show(badge, true);
    Show(_adIcon, false);
}

bool FeverButton::FeverRuns() {
    const FeverController* fever = FeverController::instance();
    return fever && fever->IsFeverActive();
}

// The free level is tested together with the stored uses and both start fever at once. Only when
// neither applies does the tap lead to an advert.
void FeverButton::OnFeverButtonClicked() {
    // A tap during a fever would spend a use (or an advert) on a start that does nothing.
    if (FeverRuns()) {
        Close();
        return;
    }
    CampaignEvent("PEXA_FeverButtonClick", "CORVANE_FeverButtonClick");
    const int level = PrefManager::GetLevel();
    if (_isFree || PrefManager::FeverCount() > 0) {
        StartFever();
        if (auto* analytics = Analytics::AnalyticsManager::Instance())
            analytics->SendButtonTapped(level, Placement);
        // A free start leaves the stored uses alone, even when the player has some.
        if (!_isFree) DecreseFeverCount(1);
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
    // The answer may come later, so the Ref is tested first. When no advert is ready the player
    // gets a message and the button stays open for another try.
    ads->HasRewardedAD([self](bool ready) {
        if (!self) return;
        if (!ready) {
            if (ServicesGameLink::ShowMessage)
                ServicesGameLink::ShowMessage(Felmora::FelUtil::TOAST_MESSAGE_AD(), nullptr);
            return;
        }
        // Stored in a member because the advert's result arrives in another callback, which needs
        // to know whether fever was given in advance.
        self->previewGranted_ = RemoteValues::FeverModeHasPreview();
        if (self->previewGranted_) {
            StartFever();
            // The preview lets the player run with fever for PreviewAdDelay before the advert.
            // Direct sales are checked when the delay ends, so one that became active meanwhile
            // still prevents the advert.
            self->previewAd_ = engine::DelayedCall::Run(PreviewAdDelay, [self] {
                if (self && !DataUtility::DirectSalesActive()) self->ShowAd();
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
    // Skipping and failing share this one handler, so both take back a preview in the same way.
    auto takeBack = [self] {
        if (self) self->RewardedSkippedOrFailed();
    };
    // A finished advert grants the fever; with the preview it runs already and StartFever does nothing.
    auto grant = [self] {
        if (self) self->previewGranted_ = false;
        StartFever();
    };
    ads->ShowRewarded(Placement, _buttonRect, grant, takeBack, takeBack);
}

// Never stores a negative count: taking 3 from 1 leaves 0. With nothing stored only the display is
// refreshed.
void FeverButton::DecreseFeverCount(int count) {
    const int stored = PrefManager::FeverCount();
    if (stored > 0) PrefManager::SetFeverCount(std::max(0, stored - count));
    UpdateFeverCountText();
}

void FeverButton::IncreseFeverCount(int count) {
    PrefManager::SetFeverCount(PrefManager::FeverCount() + count);
    UpdateFeverCountText();
}

void FeverButton::Close() {
    Show(Holder(), false);
}

void FeverButton::RewardedSkippedOrFailed() {
    // Only a preview grants anything before the advert ends: without one there is nothing to take
    // back, and the player's own hair and a fever from the rush bar stay.
    if (previewGranted_) {
        // The hair and the fever are removed together, since the preview start gave both.
        if (HairBaseController* hair = HairBaseController::instance)
            hair->RemoveHairBone(FeverController::FeverHairBones);
        if (FeverController* fever = FeverController::instance()) fever->CancelFever();
    }
    // Cleared after the take-back, so a repeated callback cannot remove the hair a second time.
    previewGranted_ = false;
    if (GameManager* game = GameManager::instance()) {
        // The button returns for another try only while the game is in a run or on the main panel,
        // so an advert that ends on another screen does not bring it up there.
        const GameStatus status = game->ActiveStatus();
        if (status == GameStatus::InGame || status == GameStatus::MainPanel) Show(Holder(), true);
    }
}

} // namespace StudioZorvik::UI
