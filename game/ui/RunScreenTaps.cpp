#include "game/ui/RunScreenTaps.h"

#include "game/meta/BattlePassPanel.h"
#include "game/meta/BonusLevels.h"
#include "game/meta/EventPanel.h"
#include "game/meta/MummyOffer.h"
#include "game/meta/OfferPopups.h"
#include "game/shop/NewShopPanel.h"
#include "game/shop/ShopPanel.h"
#include "game/story/DialogPanel.h"
#include "game/story/IdleAreaPanelController.h"
#include "game/ui/CharacterShowroomPopupPanel.h"
#include "game/ui/ChestButton.h"
#include "game/ui/ChestPanel.h"
#include "game/ui/GiftBoxView.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace StudioZorvik {

namespace {

bool Pressable(ZorvikButton* button) {
    return button != nullptr && button->GetSceneObject()->ActiveInHierarchy() && button->IsInteractable();
}

template <class T> T* Shown() {
    for (T* t : engine::Object::FindObjectsOfType<T>())
        if (t->GetSceneObject()->ActiveInHierarchy()) return t;
    return nullptr;
}

bool ServeChestRoom(ChestPanel* room) {
    if (room->KeyCount() > 0 && !room->IsInAnimation)
        for (ChestButton* chest : room->_chestButtons)
            if (chest != nullptr && !chest->IsOpen && Pressable(chest->Button())) {
                chest->Button()->Press();
                return true;
            }
    if (Pressable(room->_continueButton)) {
        room->_continueButton->Press();
        return true;
    }
    return false;
}

} // namespace

bool RunScreenTaps::Serve() {
    if (ChestPanel* room = Shown<ChestPanel>()) {
        met_.insert("chest room");
        return ServeChestRoom(room);
    }
    for (GiftBoxView* box : engine::Object::FindObjectsOfType<GiftBoxView>())
        if (box->_view != nullptr && box->_view->ActiveInHierarchy()) met_.insert("gift box");
    if (auto* showroom = Shown<CharacterShowroomPopupPanel>()) {
        met_.insert("showroom");
        // A prize is claimed; a gift is let go once its lose button shows (the claim wants an ad).
        if (Pressable(showroom->_claimPrizeButton)) {
            showroom->_claimPrizeButton->Press();
            return true;
        }
        if (Pressable(showroom->_loseButton)) {
            showroom->_loseButton->Press();
            return true;
        }
        return true; // waiting for its lose button
    }
    // The seasonal event screen and the offers that open by themselves: the player looks and closes them.
    if (auto* event = Shown<EventPanel>()) {
        met_.insert("event");
        if (Pressable(event->_exitButton)) event->_exitButton->Press();
        return true;
    }
    if (auto* offer = Shown<MummyPopupPanel>()) {
        met_.insert("offer");
        if (Pressable(offer->_backButton)) offer->_backButton->Press();
        return true;
    }
    if (auto* offer = Shown<JustForYouPopUpPanel>()) {
        met_.insert("offer");
        for (ZorvikButton* close : {offer->loseButton, offer->continueButton})
            if (Pressable(close)) {
                close->Press();
                break;
            }
        return true;
    }
    if (auto* list = Shown<BonusLevelPopupPanel>()) {
        met_.insert("bonus levels");
        if (Pressable(list->_exitButton)) list->_exitButton->Press();
        return true;
    }
    // A claimed prize opens the shop on it; the player looks and goes back.
    UIManager* ui = UIManager::Instance();
    // The story area opened by itself at the menu: a player plays runs, so it closes a dialog there
    // and goes back to the levels.
    if (auto* dialog = Shown<DialogSystem::DialogPanel>()) {
        met_.insert("story");
        if (Pressable(dialog->_backButton)) dialog->_backButton->Press();
        return true;
    }
    if (auto* area = Shown<IdleStory::IdleAreaPanel>()) {
        met_.insert("story");
        if (Pressable(area->_backButton)) area->_backButton->Press();
        return true;
    }
    // The season pass's panel can also land by itself on the menu (after the story area, say): the
    // play's own pass visit after each level claims; here it is only closed.
    if (auto* pass = Shown<BattlePass::BattlePassPanel>()) {
        met_.insert("season pass");
        if (Pressable(pass->_exitButton)) pass->_exitButton->Press();
        return true;
    }
    if (ui == nullptr) return false;
    if (ShopPanel* shop = ui->shopPanelController.ActiveShopPanel(); shop != nullptr && shop->IsShown()) {
        met_.insert("shop");
        if (!shop->IsUnlocking() && Pressable(shop->_exitButton)) shop->_exitButton->Press();
        return true;
    }
    if (NewShopPanel* shop = ui->shopPanelController.ActiveNewShopPanel();
        shop != nullptr && shop->IsShown()) {
        met_.insert("shop");
        if (!shop->IsUnlocking() && Pressable(shop->_exitButton)) shop->_exitButton->Press();
        return true;
    }
    return false;
}

bool RunScreenTaps::PopupOnScreen() {
    UIManager* ui = UIManager::Instance();
    return ui != nullptr && ui->_popupPanelController != nullptr &&
           ui->_popupPanelController->ActivePopup() != nullptr;
}

std::string RunScreenTaps::Summary() const {
    std::string out;
    for (const char* name : {"chest room", "gift box", "showroom", "shop", "event", "offer", "bonus levels",
                             "story", "season pass"})
        if (met_.count(name) != 0) out += std::string(" ") + name;
    return out;
}

} // namespace StudioZorvik
