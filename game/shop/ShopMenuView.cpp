/*
 * Runs the shop button on the main menu: its seasonal decorations, discount badge, new-shop badge
 * animation and the wobbling icon that shows a random unlock is affordable. Initialize subscribes
 * to the game status events, which then show or hide the view, and asks for the time. The answer
 * decides whether a discount period is resumed, started or marked as passed. The period's end date
 * and ids live in PrefManager, so they carry over between calls. Callbacks hold a reference to the
 * view and test it first, since they may fire after it is gone.
 */
#include "game/shop/ShopMenuView.h"
#include "game/framework/FelUtil.h"
#include "game/shop/ShopHandlers.h"

#include "game/core/DataUtility.h"
#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/runner/level/LevelManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shop/ShopCountdown.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

namespace {

// The address keeps the ids of different icons apart, while the same icon gives the same id each
// time. ControlWarningIcon relies on that to stop what an earlier call started.
std::string WarningTweenId(const engine::SceneObject* icon) {
    return "ShopWarningIcon" + std::to_string(reinterpret_cast<std::uintptr_t>(icon));
}

void Show(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

// Without a level manager, or with a negative count, this is 0, which BadgeShows treats as a
// multiple of any interval.
int PassedLevels() {
    Felmora::LevelManager* levels = Felmora::LevelManager::instance();
    return levels ? std::max(0, levels->PassedLevelCount) : 0;
}

} // namespace

// Can be called again: handlers are added the first time only, while icons, decorations and
// discount period are refreshed on each call. The first call therefore needs the real UI manager,
// as its events are subscribed only then.
void ShopMenuView::Initialize(UIManager* uiManager) {
    _uiManager = uiManager;
    engine::Ref<ShopMenuView> self(this);
    if (!subscribed_) {
        subscribed_ = true;
        if (_openPanelButton)
            _openPanelButton->OnClick().AddListener([self] {
                if (self) self->OnOpenShop();
            });
        if (_uiManager) {
            _uiManager->OnDiscountTimeEnd += ShopHandler<>("OnDiscountTimeEnd", [self] {
                if (self) self->OnDiscountTimeEnd();
            });
            _uiManager->OnControlShopWarningIcon +=
                ShopHandler<bool>("ControlWarningIcon", [self](bool show) {
                    if (self) self->ControlWarningIcon(show);
                });
        }
        // The menu shows the button; a run, the story area and the shop hide it.
        onMenu_ = ShopHandler<>("ShowView", [self] {
            // These two handlers are kept as members because OnDestroy has to remove the very same
            // ones from GameManager's static events, which outlive the view.
            if (self) self->ShowView(false);
        });
        onHide_ = ShopHandler<>("HideView", [self] {
            if (self) self->HideView();
        });
        GameManager::OnGameStatusMainPanel += onMenu_;
        GameManager::OnGameStatusInGame += onHide_;
        GameManager::OnGameStatusIdleArea += onHide_;
    }
    // The countdown widget has no file key; it is looked up below the discount container, inactive
    // objects included, and kept once found.
    if (_discountTimeText == nullptr && _discountContainer)
        _discountTimeText = ShopCountdown::Find(_discountContainer->GetSceneObject());
    if (_ombrelImageObject) Show(_ombrelImageObject, DataUtility::DirectSalesActive());
    // Exactly one of the two icons is on, decided by the same remote switch.
    Show(_shopOldIcon, !RemoteValues::IsNewShopIconActive());
    Show(_shopNewIcon, RemoteValues::IsNewShopIconActive());
    SetDecorations();
    // The callback may run right here or later, so nothing after this call could count on the
    // period being settled.
    ShopCountdown::FetchServerTime([self](const DateTime& now) {
        if (self) self->RunPeriodBookkeeping(now);
    });
}

// Killing the delayed call ends a badge round that is still waiting. The UI manager's handlers
// stay subscribed and do nothing once their reference to the view is empty.
void ShopMenuView::OnDestroy() {
    badgeCall_.Kill();
    if (subscribed_) {
        GameManager::OnGameStatusMainPanel -= onMenu_;
        GameManager::OnGameStatusInGame -= onHide_;
        GameManager::OnGameStatusIdleArea -= onHide_;
    }
}

void ShopMenuView::SetDecorations() {
    Show(_shopHalloweenHatObject, DataUtility::IsHalloweenThemeActive());
    Show(_shopChristmasHatObject, DataUtility::IsChristmasThemeActive());
    Show(_shopValentinesObject, DataUtility::IsValentinesThemeActive());
}

void ShopMenuView::SetDiscountVisible(bool visible) {
    if (_discountContainer) _discountContainer->GetSceneObject()->SetActive(visible);
}

void ShopMenuView::OnDiscountTimeEnd() {
    SetDiscountVisible(false);
    PrefManager::SetLastPassedDiscountId(PrefManager::LastPassedDiscountId() + 1);
}

// The end is not handled here but raised on the UI manager, so it comes back to OnDiscountTimeEnd
// through the handler from Initialize and reaches other subscribers too. The end date is read from
// PrefManager, so it must be stored before this is called.
void ShopMenuView::StartCountdown() {
    if (_discountTimeText == nullptr) return;
    UIManager* ui = _uiManager;
    ShopCountdown::Start(_discountTimeText, TimerId, PrefManager::DiscountEndDate(), [ui] {
        if (ui) UIManager::Raise(ui->OnDiscountTimeEnd);
    });
}

// Settles the discount period in order: mark an ended one as passed, hide the badge if no discount
// is active, resume a period still running, or else start a new one from the given time.
void ShopMenuView::RunPeriodBookkeeping(const DateTime& now) {
    const DateTime end = PrefManager::DiscountEndDate();
    const bool stored = end.ToBinary() != 0;
    // The ended period is marked only while the remote id is still the one it was started for.
    // With a new remote id the mark is left alone, and the new discount can start further down.
    if (stored && now.ticks > end.ticks && RemoteValues::ShopDiscountID() == PrefManager::ActiveDiscountId())
        PrefManager::SetLastPassedDiscountId(RemoteValues::ShopDiscountID());
    if (!DataUtility::IsDiscountActive()) {
        SetDiscountVisible(false);
        return;
    }
    // A running period keeps its stored end, so calling Initialize again does not lengthen it. The
    // exact end moment still counts as running, matching the strict comparison above.
    if (stored && now.ticks <= end.ticks) {
        StartCountdown();
        return;
    }
    DateTime newEnd = now;
    // The cast makes the whole product 64 bits wide, as tick counts outgrow an int. The duration
    // is in hours: 48 gives 172,800 seconds before the tick factor.
    newEnd.ticks +=
        static_cast<std::int64_t>(RemoteValues::ShopDiscountDuration()) * 3600 * DateTime::TicksPerSecond;
    // Stored before the countdown starts, because StartCountdown reads the end date back. The
    // active id follows, so that a later call can tell which discount this period belonged to.
    PrefManager::SetDiscountEndDate(newEnd);
    StartCountdown();
    PrefManager::SetActiveDiscountId(RemoteValues::ShopDiscountID());
}

// With an interval of 5 the badge shows after 0, 5 or 10 passed levels but not after 7. An
// interval of 0 turns it off and must be tested before the remainder, which would divide by zero.
bool ShopMenuView::BadgeShows(int passedLevels) {
    const int every = RemoteValues::ShopDiscountBadgeLevel();
    return DataUtility::IsDiscountActive() && every != 0 && passedLevels % every == 0;
}

void ShopMenuView::ShowView(bool isLevelEnd) {
    GetSceneObject()->SetActive(true);
    // The flag keeps a second animation loop from starting while one runs. The object is activated
    // first because ActiveInHierarchy depends on the parents as well.
    if (!_isNewShopBadgeRoutineActive && _shopNewIcon && _shopNewIcon->ActiveInHierarchy() &&
        _shopNewIcon->GetTransform()->ChildCount() > 0 &&
        _shopNewIcon->GetTransform()->GetChild(0)->GetSceneObject()->ActiveSelf()) {
        _isNewShopBadgeRoutineActive = true;
        // The resting height is read once here and handed from round to round, so it is never
        // taken from a badge in mid-move.
        BadgeStep(_shopNewIcon->GetTransform()->GetChild(0)->LocalPosition().y);
    }
    engine::Transform* frame = _openPanelButton ? _openPanelButton->GetTransform()->Parent() : nullptr;
    // At a level's end the frame is only shrunk, and the discount badge keeps its last state. The
    // menu goes through ButtonLook, which enlarges the frame under the same condition.
    if (!isLevelEnd) {
        ButtonLook();
    } else if ((RemoteValues::LeaderboardActive() || DataUtility::DirectSalesActive()) && frame) {
        frame->SetLocalScale({0.8f, 0.8f, 0.8f});
    }
    ControlWarningIcon(true);
}

void ShopMenuView::HideView() {
    GetSceneObject()->SetActive(false);
}

void ShopMenuView::ButtonLook() {
    engine::Transform* frame = _openPanelButton ? _openPanelButton->GetTransform()->Parent() : nullptr;
    if ((RemoteValues::LeaderboardActive() || DataUtility::DirectSalesActive()) && frame)
        frame->SetLocalScale({1.136382f, 1.136382f, 1.136382f});
    SetDecorations();
    if (!BadgeShows(PassedLevels())) {
        SetDiscountVisible(false);
        return;
    }
    SetDiscountVisible(true);
    // All three texts are switched off before the discount type turns its own back on, so nothing
    // of a previous type stays visible.
    if (_timeOfferText) _timeOfferText->GetSceneObject()->SetActive(false);
    if (_discountText) _discountText->GetSceneObject()->SetActive(false);
    if (_discountTimeText) ShopCountdown::ObjectOf(_discountTimeText)->SetActive(false);
    // Type 3 shows a sale caption, type 2 the discount multiplier, and type 1 the offer text with
    // the running countdown on a different background.
    switch (RemoteValues::ShopDiscountType()) {
    case 3:
        if (_discountContainer) _discountContainer->SetSprite(_discountSprite);
        if (_discountText) {
            _discountText->GetSceneObject()->SetActive(true);
            _discountText->SetText(Felmora::FelUtil::ScreenText("UI_BIG_SALE", "BIG SALE"));
        }
        break;
    case 2:
        if (_discountContainer) _discountContainer->SetSprite(_discountSprite);
        if (_discountText) {
            _discountText->GetSceneObject()->SetActive(true);
            _discountText->SetText("百分之" + std::to_string(RemoteValues::ShopDiscountMultiplier()) +
                                   " OFF");
        }
        break;
    case 1:
        if (_discountContainer) _discountContainer->SetSprite(_timerDiscountSprite);
        if (_timeOfferText) _timeOfferText->GetSceneObject()->SetActive(true);
        if (_discountTimeText) ShopCountdown::ObjectOf(_discountTimeText)->SetActive(true);
        break;
    default:
        break; // the badge stays, empty
    }
}

// One round waits 2.25 s, moves the badge to height 25 in 1.5 s and back in 0.25 s, 4 s in all.
// Its last completion calls this method again, so the loop lasts until the check at the top ends
// it.
void ShopMenuView::BadgeStep(float rememberedY) {
    engine::Ref<ShopMenuView> self(this);
    engine::Transform* frame = _openPanelButton ? _openPanelButton->GetTransform()->Parent() : nullptr;
    engine::Transform* badge = _shopNewIcon && _shopNewIcon->GetTransform()->ChildCount() > 0
                                   ? _shopNewIcon->GetTransform()->GetChild(0)
                                   : nullptr;
    // When the button is no longer visible the badge's tweens are stopped and its height restored.
    // Clearing the flag lets the next ShowView start the loop afresh.
    if (badge == nullptr || frame == nullptr || !frame->GetSceneObject()->ActiveInHierarchy()) {
        if (badge) {
            engine::Tween::KillTarget(badge);
            engine::Vector3 p = badge->LocalPosition();
            badge->SetLocalPosition({p.x, rememberedY, p.z});
        }
        _isNewShopBadgeRoutineActive = false;
        return;
    }
    badgeCall_ = engine::DelayedCall::Run(2.25f, [self, rememberedY] {
        if (!self) return;
        // The badge is looked up again because the icon's children may have changed during the
        // wait. Both moves name it as their target, which is how the stop above finds them.
        engine::Transform* b = self->_shopNewIcon && self->_shopNewIcon->GetTransform()->ChildCount() > 0
                                   ? self->_shopNewIcon->GetTransform()->GetChild(0)
                                   : nullptr;
        if (b == nullptr) return;
        engine::TransformTweens::LocalMoveY(b, 25, 1.5f)
            .SetEase(engine::Ease::OutElastic)
            .SetTarget(b)
            .OnComplete([self, b, rememberedY] {
                if (!self) return;
                engine::TransformTweens::LocalMoveY(b, rememberedY, 0.25f)
                    .SetEase(engine::Ease::Linear)
                    .SetTarget(b)
                    .OnComplete([self, rememberedY] {
                        if (self) self->BadgeStep(rememberedY);
                    });
            });
    });
}

// Clears the earlier wobble and rotation first, so repeated calls do not stack. Asking to show is
// not enough: at a price of 500, 500 diamonds show the icon and 499 hide it. The headless shop
// visit takes this icon as its sign to start.
void ShopMenuView::ControlWarningIcon(bool show) {
    if (_warningIconObject == nullptr) return;
    const std::string id = WarningTweenId(_warningIconObject);
    engine::Tween::KillById(id.c_str());
    engine::Transform* icon = _warningIconObject->GetTransform();
    icon->SetLocalEulerAngles({0, 0, 0});
    if (show && PrefManager::GetMoney() >= RemoteValues::ShopUnlockItemPrice()) {
        _warningIconObject->SetActive(true);
        // A single turn from 0 to 25 degrees leads into an endless swing between 25 and -25. Both
        // parts carry the same id, so KillById stops whichever is running.
        engine::TransformTweens::LocalRotate(icon, {0, 0, 25}, 0.25f)
            .SetEase(engine::Ease::Linear)
            .SetId(id.c_str())
            .SetUpdate(engine::TweenClock::PhysicsStep, true)
            .OnComplete([icon, id] {
                engine::TransformTweens::LocalRotate(icon, {0, 0, -25}, 0.3125f)
                    .SetEase(engine::Ease::InOutQuad)
                    .SetLoops(-1, engine::LoopType::Yoyo)
                    .SetId(id.c_str())
                    .SetUpdate(engine::TweenClock::PhysicsStep, true);
            });
    } else {
        _warningIconObject->SetActive(false);
    }
}

// The shop opens only if the UI manager has one; recording the location, reporting the tap and
// hiding the warning icon do not depend on that.
void ShopMenuView::OnOpenShop() {
    if (ShopScreens* shop = _uiManager ? _uiManager->Shop() : nullptr)
        shop->ActivatePanel(true, EventSource::menu);
    if (GameManager* game = GameManager::instance()) game->SetAppClosedLocation(AppClosedLocation::shop_menu);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->SendButtonTapped(PrefManager::GetLevel(), "shop_button");
    ControlWarningIcon(false);
    if (_uiManager) UIManager::Raise(_uiManager->OnControlGiftBar, false);
}

void RegisterShopMenuView(engine::ComponentRegistry& r) {
    // The countdown widget's type is registered along with the view, and ShopCountdown skips it if
    // the name is already known.
    ShopCountdown::Register(r);
    r.Register<ShopMenuView>("ShopMenuView")
        .Field("_openPanelButton", &ShopMenuView::_openPanelButton)
        .Field("_warningIconObject", &ShopMenuView::_warningIconObject)
        .Field("_ombrelImageObject", &ShopMenuView::_ombrelImageObject)
        .Field("_discountContainer", &ShopMenuView::_discountContainer)
        .Field("_timeOfferText", &ShopMenuView::_timeOfferText)
        .Field("_discountText", &ShopMenuView::_discountText)
        .Field("_shopHalloweenHatObject", &ShopMenuView::_shopHalloweenHatObject)
        .Field("_shopChristmasHatObject", &ShopMenuView::_shopChristmasHatObject)
        .Field("_shopValentinesObject", &ShopMenuView::_shopValentinesObject)
        .Field("_shopOldIcon", &ShopMenuView::_shopOldIcon)
        .Field("_shopNewIcon", &ShopMenuView::_shopNewIcon);
}

} // namespace StudioZorvik
