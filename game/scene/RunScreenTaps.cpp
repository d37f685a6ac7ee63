#include "game/scene/RunScreenTaps.h"

#include "game/meta/BattlePassPanel.h"
#include "game/meta/BonusLevels.h"
#include "game/meta/BoosterUpgradeScreens.h"
#include "game/meta/DailyMissionsPanel.h"
#include "game/meta/EventPanel.h"
#include "game/meta/MummyOffer.h"
#include "game/meta/NewDailyMissionPanel.h"
#include "game/meta/OfferPopups.h"
#include "game/shop/NewShopPanel.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopPanelController.h"
#include "game/story/DialogPanel.h"
#include "game/story/IdleAreaPanelController.h"
#include "game/ui/CharacterShowroomPopupPanel.h"
#include "game/ui/ChestButton.h"
#include "game/ui/ChestPanel.h"
#include "game/ui/GiftBoxView.h"
#include "game/ui/InformationPopupPanel.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace StudioZorvik {

namespace {

bool Pressable(engine::Button* button) {
    return button != nullptr && button->GetSceneObject()->ActiveInHierarchy() && button->IsInteractable();
}

/// Every component of the given types in the loaded scenes, shown or not, in the order a search of the
/// scenes meets them. One walk finds them all, and which of the types a component is is worked out
/// once per class of component (the scenes hold tens of thousands of components of a few dozen classes).
template <class... T> class ComponentsOfTypes {
public:
    /// Searches again when an object or component was made since the last search, the engine is
    /// another one, or one found is gone.
    void Refresh() {
        engine::Engine* e = engine::Engine::Current();
        if (e == engine_ && e != nullptr && e->LastInstanceId() == lastId_ && !AnyGone()) return;
        engine_ = e;
        lastId_ = e != nullptr ? e->LastInstanceId() : 0;
        (std::get<std::vector<engine::Ref<T>>>(found_).clear(), ...);
        for (engine::Component* c : engine::Object::FindObjectsOfType<engine::Component>(true)) {
            auto [kind, fresh] = kinds_.try_emplace(std::type_index(typeid(*c)), 0u);
            if (fresh) kind->second = Kinds(c);
            if (kind->second == 0) continue;
            unsigned bit = 0;
            (AddIf<T>(c, kind->second, bit), ...);
        }
    }

    template <class U> const std::vector<engine::Ref<U>>& All() const {
        return std::get<std::vector<engine::Ref<U>>>(found_);
    }

    /// The first one on screen, or null.
    template <class U> U* Shown() const {
        for (const engine::Ref<U>& ref : All<U>())
            if (U* u = ref.Get(); u != nullptr && u->GetSceneObject()->ActiveInHierarchy()) return u;
        return nullptr;
    }

private:
    /// One bit per type in T..., set where the component is one.
    static unsigned Kinds(engine::Component* c) {
        unsigned kinds = 0, bit = 0;
        ((kinds |= dynamic_cast<T*>(c) != nullptr ? 1u << bit : 0u, ++bit), ...);
        return kinds;
    }
    template <class U> void AddIf(engine::Component* c, unsigned kinds, unsigned& bit) {
        if ((kinds & (1u << bit)) != 0)
            std::get<std::vector<engine::Ref<U>>>(found_).emplace_back(dynamic_cast<U*>(c));
        ++bit;
    }
    bool AnyGone() const {
        return (std::any_of(All<T>().begin(), All<T>().end(),
                            [](const engine::Ref<T>& r) { return r.IsExpired(); }) ||
                ...);
    }

    engine::Engine* engine_ = nullptr;
    int lastId_ = 0;
    std::tuple<std::vector<engine::Ref<T>>...> found_;
    std::unordered_map<std::type_index, unsigned> kinds_;
};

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

struct RunScreenTaps::Found
    : ComponentsOfTypes<ChestPanel, GiftBoxView, CharacterShowroomPopupPanel, EventPanel, MummyPopupPanel,
                        JustForYouPopUpPanel, BonusLevelPopupPanel, DialogSystem::DialogPanel,
                        IdleStory::IdleAreaPanel, BattlePass::BattlePassPanel, InformationPopupPanel,
                        LockedFeatureInfoPopupPanel, DailyMissions::NewDailyMissionPanel,
                        DailyMissions::DailyMissionsPanel, BoosterSystem::BoosterUpgradePanel> {};

RunScreenTaps::Found& RunScreenTaps::Screens() {
    if (!found_) found_ = std::make_shared<Found>();
    found_->Refresh();
    return *found_;
}

bool RunScreenTaps::Serve() {
    const Found& found = Screens();
    if (ChestPanel* room = found.Shown<ChestPanel>()) {
        met_.insert("chest room");
        return ServeChestRoom(room);
    }
    for (const engine::Ref<GiftBoxView>& ref : found.All<GiftBoxView>())
        if (GiftBoxView* box = ref.Get(); box != nullptr && box->GetSceneObject()->ActiveInHierarchy() &&
                                          box->_view != nullptr && box->_view->ActiveInHierarchy())
            met_.insert("gift box");
    if (auto* showroom = found.Shown<CharacterShowroomPopupPanel>()) {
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
    if (auto* event = found.Shown<EventPanel>()) {
        met_.insert("event");
        if (Pressable(event->_exitButton)) event->_exitButton->Press();
        return true;
    }
    if (auto* offer = found.Shown<MummyPopupPanel>()) {
        met_.insert("offer");
        if (Pressable(offer->_backButton)) offer->_backButton->Press();
        return true;
    }
    if (auto* offer = found.Shown<JustForYouPopUpPanel>()) {
        met_.insert("offer");
        for (ZorvikButton* close : {offer->loseButton, offer->continueButton})
            if (Pressable(close)) {
                close->Press();
                break;
            }
        return true;
    }
    if (auto* list = found.Shown<BonusLevelPopupPanel>()) {
        met_.insert("bonus levels");
        if (Pressable(list->_exitButton)) list->_exitButton->Press();
        return true;
    }
    // An information page is read and closed once its close button shows.
    if (auto* page = found.Shown<InformationPopupPanel>()) {
        met_.insert("information");
        engine::Button* close =
            page->closeButObject != nullptr ? page->closeButObject->GetComponent<engine::Button>() : nullptr;
        if (Pressable(close)) close->Press();
        return true;
    }
    if (auto* locked = found.Shown<LockedFeatureInfoPopupPanel>()) {
        met_.insert("locked feature");
        if (Pressable(locked->_exitButton)) locked->_exitButton->Press();
        return true;
    }
    // The daily missions (opened by themselves at the menu) and the booster upgrades: looked at, closed.
    if (auto* missions = found.Shown<DailyMissions::NewDailyMissionPanel>()) {
        met_.insert("daily missions");
        if (Pressable(missions->_exitButton)) missions->_exitButton->Press();
        return true;
    }
    if (auto* missions = found.Shown<DailyMissions::DailyMissionsPanel>()) {
        met_.insert("daily missions");
        if (Pressable(missions->_exitButton)) missions->_exitButton->Press();
        return true;
    }
    if (auto* boosters = found.Shown<BoosterSystem::BoosterUpgradePanel>()) {
        met_.insert("booster upgrades");
        if (Pressable(boosters->_exitButton)) boosters->_exitButton->Press();
        return true;
    }
    // A claimed prize opens the shop on it; the player looks and goes back.
    UIManager* ui = UIManager::Instance();
    // The story area opened by itself at the menu: a player plays runs, so it closes a dialog there
    // and goes back to the levels.
    if (auto* dialog = found.Shown<DialogSystem::DialogPanel>()) {
        met_.insert("story");
        if (Pressable(dialog->_backButton)) dialog->_backButton->Press();
        return true;
    }
    if (auto* area = found.Shown<IdleStory::IdleAreaPanel>()) {
        met_.insert("story");
        if (Pressable(area->_backButton)) area->_backButton->Press();
        return true;
    }
    // The season pass's panel can also land by itself on the menu (after the story area, say): the
    // play's own pass visit after each level claims; here it is only closed.
    if (auto* pass = found.Shown<BattlePass::BattlePassPanel>()) {
        met_.insert("season pass");
        if (Pressable(pass->_exitButton)) pass->_exitButton->Press();
        return true;
    }
    const ShopPanelController* shops = ShopPanelController::Of(ui);
    if (shops == nullptr) return false;
    if (ShopPanel* shop = shops->ActiveShopPanel(); shop != nullptr && shop->IsShown()) {
        met_.insert("shop");
        if (!shop->IsUnlocking() && Pressable(shop->_exitButton)) shop->_exitButton->Press();
        return true;
    }
    if (NewShopPanel* shop = shops->ActiveNewShopPanel(); shop != nullptr && shop->IsShown()) {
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
    for (const char* name :
         {"chest room", "gift box", "showroom", "shop", "event", "offer", "bonus levels", "story",
          "season pass", "information", "locked feature", "daily missions", "booster upgrades"})
        if (met_.count(name) != 0) out += std::string(" ") + name;
    return out;
}

} // namespace StudioZorvik
