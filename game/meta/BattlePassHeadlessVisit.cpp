/*
 * Plays the season pass's part of an automated run by tapping its real buttons through an
 * InputDriver. VisitBattlePass lets the menu entry settle, finds out whether a reward waits, gets
 * the panel open, claims at most one reward and closes the panel again, building its report line
 * as it goes. Waits are bounded frame counts, so a screen that does not appear costs time but does
 * not hang the run. The tier state comes from BattlePassPrefManager and is read again once the
 * panel has settled, since showing the panel can unlock tiers.
 */
#include "game/meta/BattlePassHeadlessVisit.h"

#include "game/meta/BattlePassMenuView.h"
#include "game/meta/BattlePassPanel.h"
#include "game/meta/BattlePassPanelController.h"
#include "game/meta/BattlePassPopups.h"
#include "game/meta/BattlePassPrefManager.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <functional>

namespace StudioZorvik::BattlePass {

namespace {

// Rounds down and adds one, so the result covers at least one frame: 1 second at 0.25 per frame
// gives 5. A frame time of zero or less counts as 1/60.
int Frames(float seconds, float frameDelta) {
    return static_cast<int>(seconds / (frameDelta > 0 ? frameDelta : 1.0f / 60.0f)) + 1;
}

// A null button gives a null rect, and that test comes first, so the later ones may use both
// pointers.
bool Tap(engine::InputDriver& finger, ZorvikButton* button) {
    auto* rect = button ? dynamic_cast<engine::RectTransform*>(button->GetTransform()) : nullptr;
    return rect != nullptr && rect->GetSceneObject()->ActiveInHierarchy() && button->IsInteractable() &&
           finger.TapOn(rect);
}

bool StepUntil(engine::InputDriver& finger, float frameDelta, float seconds,
               const std::function<bool()>& done) {
    for (int i = 0; i < Frames(seconds, frameDelta); ++i) {
        if (done()) return true;
        finger.Step();
    }
    // Checked once more because the last step may be the one that met the condition.
    return done();
}

} // namespace

void WaitForBattlePassMenu(engine::InputDriver& finger, float frameDelta) {
    BattlePassMenuView* view = BattlePassMenuView::Instance();
    if (view == nullptr) return;
    StepUntil(finger, frameDelta, 10.0f, [&] { return !view->IsAnimating(); });
}

std::string VisitBattlePass(engine::InputDriver& finger, float frameDelta) {
    BattlePassMenuView* view = BattlePassMenuView::Instance();
    BattlePassPanelController* controller = BattlePassPanelController::Instance();
    if (view == nullptr || controller == nullptr || controller->Panel() == nullptr ||
        !view->GetSceneObject()->ActiveInHierarchy())
        return {};
    BattlePassPanel* panel = controller->Panel();
    StepUntil(finger, frameDelta, 10.0f, [&] { return !view->IsAnimating(); });
    std::string words = " pass +" + std::to_string(view->GainedPoint());
    // Limited to the tiers the controller holds, as it is used as an index below; with no tiers it
    // is -1 and the loop does not run.
    const int last = std::min(BattlePassPrefManager::GetLastUnlockedTier(), controller->TierCount() - 1);
    const bool premium = BattlePassPrefManager::GetPremiumActive();
    bool ready = false;
    for (int tier = 0; tier <= last && !ready; ++tier)
        ready = !BattlePassPrefManager::GetTierRewardClaimStatus(tier, false) ||
                (premium && !BattlePassPrefManager::GetTierRewardClaimStatus(tier, true));
    bool byItself = panel->IsShown();
    // The one-time invitation: its continue leads to the panel.
    UIManager* ui = UIManager::Instance();
    auto* invitation = ui && ui->_popupPanelController
                           ? dynamic_cast<BattlePassPopupPanel*>(ui->_popupPanelController->ActivePopup())
                           : nullptr;
    if (invitation != nullptr) {
        words += " invited";
        Tap(finger, invitation->_continueButton);
        byItself = true;
    } else if (!byItself && ready) {
        Tap(finger, view->_button);
    }
    if (!StepUntil(finger, frameDelta, 1.0f, [&] { return panel->IsShown(); })) return words;
    words += byItself ? " panel opened by itself" : " panel opened";
    // The layout after showing, a tier-up and its scroll.
    finger.Step(Frames(0.1f, frameDelta));
    StepUntil(finger, frameDelta, 8.0f, [&] { return !panel->IsAnimating(); });
    finger.Step(Frames(1.2f, frameDelta));
    // Read afresh, because the panel's tier-up turns points into tiers after the first reading
    // above.
    const int unlocked = std::min(BattlePassPrefManager::GetLastUnlockedTier(), controller->TierCount() - 1);
    for (int tier = 0; tier <= unlocked; ++tier) {
        for (bool track : {false, true}) {
            if (track && !premium) continue;
            if (BattlePassPrefManager::GetTierRewardClaimStatus(tier, track)) continue;
            // The list may have no row for a tier that is scrolled away, so it is moved there
            // before RowOf asks.
            if (panel->_scroller != nullptr) panel->_scroller->JumpToDataIndex(tier);
            finger.Step(2);
            BattlePassRowView* row = panel->RowOf(tier);
            ZorvikButton* claim =
                row ? (track ? row->_premiumRewardButton : row->_freeRewardButton) : nullptr;
            const std::string token =
                controller->TierDatas()[static_cast<std::size_t>(tier)].FreeRewardData.RewardId;
            if (!Tap(finger, claim)) continue;
            words +=
                " claimed " +
                (track ? controller->TierDatas()[static_cast<std::size_t>(tier)].PremiumRewardData.RewardId
                       : token);
            finger.Step(Frames(0.5f, frameDelta));
            // Ends the outer loop too, so one visit claims one reward; the break just leaves the
            // track loop.
            tier = unlocked + 1;
            break;
        }
    }
    // A reward that opened another screen (the shop, the showroom) closed the panel on its own.
    if (panel->IsShown()) {
        Tap(finger, panel->_exitButton);
        StepUntil(finger, frameDelta, 1.0f, [&] { return !panel->IsShown(); });
    }
    return words;
}

} // namespace StudioZorvik::BattlePass
