/*
 * Runs the shop screen: tabs, sub-tabs, item cells, unlocking, equipping and leaving. Initialize
 * connects the UI manager's events and the buttons once, and OnShown switches the game to the Shop
 * status and queues the first tab selection. Selecting a tab leads on to a sub-tab selection,
 * which refills the cells and collects the locked ones of the current page for the random unlock.
 * That unlock is paid first and then played as delayed steps, while unlocking_ holds back a second
 * start and the exit. Equipped kinds gather in _changeList until the exit passes them to the
 * character.
 */
#include "game/shop/NewShopPanel.h"
#include "game/shop/ShopCommon.h"
#include "game/shop/ShopHandlers.h"

#include "game/core/DataUtility.h"
#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteKinds.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/SoundTable.h"
#include "game/framework/FelUtil.h"
#include "game/framework/LanguageRecord.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerCreater.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shop/LastUnlockedHairColors.h"
#include "game/shop/NewShopPanelObjectsController.h"
#include "game/shop/NewShopPanelShopButton.h"
#include "game/shop/ShopPanelController.h"
#include "game/shop/ShopPanelHost.h"
#include "game/ui/CoinAnimation.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>

namespace StudioZorvik {

namespace {

// UnlockShopItem reports this item id as a limited-time offer instead of an ordinary shop unlock.
const std::string kMummy = "Player30";
// The pause between two highlight steps of the random unlock. Six candidates make twelve steps, so
// the pick comes after 12 * 0.2 = 2.4 s.
constexpr float kStepSeconds = 0.2f;
// The order must match the sub-tab buttons collected in Initialize and the empty placeholders,
// because OnShopTypeButtonClicked reads these lists with one shared index.
constexpr SubShopType kSubTypes[] = {SubShopType::Hot, SubShopType::Trendy, SubShopType::Star,
                                     SubShopType::Exclusive};

std::string Lower(std::string text) {
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

IAnalyticsManager* Tracker() {
    return AnalyticsManager::Instance();
}

int Level() {
    return PrefManager::GetLevel();
}

bool Contains(const std::vector<ShopType>& kinds, ShopType type) {
    return std::find(kinds.begin(), kinds.end(), type) != kinds.end();
}

} // namespace

// Runs a call after a delay and keeps its handle so that OnDestroy can cancel it. Callers capture
// a raw this, which is valid only because of that cancelling and the reference test around the
// call. Use this method, not DelayedCall directly, for delayed work on the panel.
void NewShopPanel::Later(float seconds, std::function<void()> call) {
    // Handles that have finished are dropped on each new request, otherwise the list would grow
    // for as long as the panel lives.
    std::erase_if(pending_, [](const engine::DelayedCallHandle& h) { return h.HasRun(); });
    engine::Ref<NewShopPanel> self(this);
    pending_.push_back(engine::DelayedCall::Run(seconds, [self, call = std::move(call)] {
        if (self) call();
    }));
}

void NewShopPanel::OnDestroy() {
    for (auto& h : pending_)
        h.Kill();
}

// The numeric value of the selected sub-tab is the index, so the colour lists must be filled in
// enum order. A list that is too short gives the fallback instead of reading past its end.
engine::Color NewShopPanel::SubColor(const std::vector<engine::Color>& list, engine::Color fallback) const {
    const auto i = static_cast<std::size_t>(_selectedSubShopType);
    return i < list.size() ? list[i] : fallback;
}

// Gives the word for a shop kind inside analytics event names. Three kinds have fixed words; the
// others use their enum name in lower case.
std::string NewShopPanel::GetShopTypeEventName(ShopType type) {
    switch (type) {
    case ShopType::Player:
        return "skin";
    case ShopType::HeadAccessory:
        return "head_accessory";
    case ShopType::HandAccessory:
        return "hand_accessory";
    default:
        return Lower(EnumNames::ToString(type));
    }
}

// Reads the current selection, so _selectedShopType has to be set before an event name is built;
// UnlockShopItem does this for items that come from outside the open tab.
std::string NewShopPanel::GetShopTypeEventName() const {
    return GetShopTypeEventName(_selectedShopType);
}

// Differs from GetShopTypeEventName: Player is not renamed to skin and the enum name keeps its
// capitals. Swapping the two would change the reported values.
std::string NewShopPanel::KindWord(ShopType type) {
    if (type == ShopType::HeadAccessory) return "head_accessory";
    if (type == ShopType::HandAccessory) return "hand_accessory";
    return EnumNames::ToString(type);
}

// This overload does none of the shop wiring and leaves initialized_ as it is, so a panel set up
// through it alone returns early from OnShown.
void NewShopPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
}

void NewShopPanel::Initialize(UIManager* uiManager, ShopPanelController* controller) {
    ZorvikPanel::Initialize(uiManager, controller ? controller->Host() : nullptr);
    _shopPanelController = controller;
    // The base setup and the controller pointer are refreshed on each call, but the wiring below
    // runs once; a second pass would add the button listeners again and make one tap act twice.
    if (initialized_) return;
    initialized_ = true;
    // The handlers capture this reference and test it before use, so an event raised after the
    // panel is gone does nothing.
    engine::Ref<NewShopPanel> self(this);
    if (_uiManager) {
        _uiManager->OnShopControllerOpenShopUnlockAndSelectItem +=
            ShopHandler<std::string>("NewShopUnlockAndSelectItem", [self](std::string id) {
                if (self) self->UnlockAndSelectItem(id);
            });
        _uiManager->OnShopControllerOpenShopAndSelectItem +=
            ShopHandler<std::string>("NewShopOpenShopAndSelectItem", [self](std::string id) {
                if (self) self->OpenShopAndSelectItem(id);
            });
        _uiManager->OnUnlockShopItem += ShopHandler<std::string, EventSource>(
            "NewShopUnlockShopItem", [self](std::string id, EventSource source) {
                if (!self || self->_shopPanelController == nullptr) return;
                // The event carries just an id. One that the controller does not know is ignored
                // here without a log.
                if (const ShopItemData* item = self->_shopPanelController->GetShopItemData(id))
                    self->UnlockShopItem(*item, source);
            });
        _uiManager->OnOpenShopTabSubTab += ShopHandler<ShopType, SubShopType>(
            "NewShopOpenShopTabSubTab", [self](ShopType type, SubShopType sub) {
                if (self) self->OpenShopTabSubTab(type, sub);
            });
        _uiManager->OnSelectShopItem +=
            ShopHandler<std::string>("NewShopSelectShopItem", [self](std::string id) {
                if (!self || self->_shopPanelController == nullptr) return;
                if (const ShopItemData* item = self->_shopPanelController->GetShopItemData(id))
                    self->SelectShopItem(*item);
            });
        // Lets other code replace the status that the exit will restore.
        _uiManager->OnShopPanelLastStatusChange +=
            ShopHandler<GameStatus>("NewShopOnLastStatusChange", [self](GameStatus status) {
                if (self) self->_lastStatus = status;
            });
        _uiManager->OnUpdateShopMoneyUI +=
            ShopHandler<float, float>("NewShopUpdateMoneyUI", [self](float t, float d) {
                if (self) self->UpdateMoneyUI(t, d);
            });
        _uiManager->OnShopPanelCheckRandom +=
            ShopHandler<engine::SceneObject*>("NewShopCheckRandom", [self](engine::SceneObject* page) {
                if (self) self->CheckRandom(page);
            });
    }
    // Tabs and the sub-tabs that have items under each.
    const std::pair<ZorvikButton*, ShopType> tabs[] = {
        {_hairColorShopTypeButton, ShopType::Hair},
        {_hairStyleShopTypeButton, ShopType::HairStyle},
        {_playerShopTypeButton, ShopType::Player},
        {_handAccessoryShopTypeButton, ShopType::HandAccessory},
        {_headAccessoryShopTypeButton, ShopType::HeadAccessory}};
    _shopTypeButtons.clear();
    for (const auto& [button, type] : tabs) {
        // A tab missing from the layout is left out of the list and the maps, so TabButton later
        // returns null for its kind.
        if (button == nullptr) continue;
        _shopTypeButtonShopTypeDictionary[button] = type;
        std::vector<SubShopType> subs;
        // Without a controller the sub-tab list stays empty, and choosing this tab then hides the
        // sub-tab buttons.
        if (_shopPanelController)
            for (SubShopType sub : kSubTypes)
                if (!_shopPanelController->GetShopItems(type, sub).empty()) subs.push_back(sub);
        _shopTypeButtonSubShopTypeDictionary[button] = subs;
        _shopTypeButtons.push_back(button);
    }
    const std::pair<ZorvikButton*, SubShopType> subTabs[] = {
        {_hotSubShopTypeButton, SubShopType::Hot},
        {_trendySubShopTypeButton, SubShopType::Trendy},
        {_starSubShopTypeButton, SubShopType::Star},
        {_exclusiveSubShopTypeButton, SubShopType::Exclusive}};
    _subShopTypeButtons.clear();
    // Unlike the tabs, a missing sub-tab button is kept as null. Dropping it would shift the later
    // entries and break the shared index with kSubTypes.
    for (const auto& [button, sub] : subTabs) {
        _subShopTypeSubShopTypeButtonDictionary[sub] = button;
        _subShopTypeButtons.push_back(button);
    }
    // A real tap passes true so that it is reported; most selections made by code pass false.
    for (ZorvikButton* button : _shopTypeButtons)
        button->OnClick().AddListener([self, button] {
            if (self) self->OnShopTypeButtonClicked(button, true);
        });
    for (ZorvikButton* button : _subShopTypeButtons)
        if (button)
            button->OnClick().AddListener([self, button] {
                if (self) self->OnSubShopTypeButtonClicked(button, true);
            });
    if (_shopPanelObjectsController) _shopPanelObjectsController->Initialize(uiManager, controller, this);
    _shopButtons.clear();
    // Every cell switched on in the layout (the panel itself is still hidden here).
    for (NewShopPanelShopButton* cell : GetComponentsInChildren<NewShopPanelShopButton>(true)) {
        if (!cell->GetSceneObject()->ActiveSelf()) continue;
        _shopButtons.push_back(cell);
        cell->Initialize(uiManager, _shopPanelObjectsController, this);
    }
    if (_getFreeMoneyAdButton)
        _getFreeMoneyAdButton->OnClick().AddListener([self] {
            if (self) self->OnGetFreeMoneyAdButtonClicked();
        });
    if (_randomUnlockButton)
        _randomUnlockButton->OnClick().AddListener([self] {
            if (self) self->OnRandomUnlockButtonClicked();
        });
    if (_exitButton)
        _exitButton->OnClick().AddListener([self] {
            if (self) self->OnExitButtonClicked();
        });
    // The pages sit on a snapping carousel; the page it settles on gives the random-unlock candidates.
    if (_pagesViewport && _pagesContent && _magneticScrollRect == nullptr) {
        engine::SceneObject* holder = _pagesViewport->GetSceneObject();
        // Scroll and carousel components already on the viewport object are reused, and one is
        // added only where it is missing.
        auto* scroll = holder->GetComponent<engine::ScrollRect>();
        if (scroll == nullptr) scroll = holder->AddComponent<engine::ScrollRect>();
        scroll->SetViewport(_pagesViewport);
        scroll->SetContent(_pagesContent);
        scroll->SetHorizontal(true);
        scroll->SetVertical(false);
        _magneticScrollRect = holder->GetComponent<engine::Carousel>();
        if (_magneticScrollRect == nullptr) _magneticScrollRect = holder->AddComponent<engine::Carousel>();
        if (_pageIndicator)
            _magneticScrollRect->SetPageIndicator(_pageIndicator, engine::Color{1, 1, 1, 0.4f},
                                                  engine::Color::White());
        _magneticScrollRect->OnScrollCompleted().AddListener([self](engine::SwipeDirection d) {
            if (self) self->SendShopScrollEvent(d);
        });
        // When another page is selected, its locked cells replace the current random-unlock
        // candidates.
        _magneticScrollRect->OnSelectionChanged().AddListener([self](engine::SceneObject* page, int) {
            if (self) self->CheckRandom(page);
        });
    }
    // The kinds a discount applies to; a name that is no kind is left out (logged), the rest stand.
    DiscountShopTypes.clear();
    for (const std::string& name : RemoteKind::Split(RemoteValues::ShopDiscountCategory(), ',')) {
        auto type = EnumNames::Parse<ShopType>(name);
        // Parse alone is not enough: the parsed kind must also turn back into exactly the same
        // text, so a spelling that Parse accepts but ToString would write differently is rejected.
        if (!type || EnumNames::ToString(*type) != name) {
            ZorvikLogger::Log("shop: store_discount_category names no shop kind: \"" + name + "\"",
                              LogEnvironment::Development);
            continue;
        }
        DiscountShopTypes.push_back(*type);
    }
    MoveLegacyAccessory();
}

void NewShopPanel::MoveLegacyAccessory() {
    // An accessory worn from the legacy shop moves to its own slot here.
    const std::string legacy = ShopPrefManager::GetActiveItem(ShopType::Accessory);
    // The legacy slot is emptied even when its id is unknown, so the move is not repeated at the
    // next start. Without a controller nothing is touched, and the worn item stays for a later
    // attempt.
    if (legacy != ShopPrefManager::NULL_ACCESSORY && _shopPanelController) {
        if (const ShopItemData* item = _shopPanelController->GetShopItemData(legacy)) {
            // The item is marked as bought before it is worn, so that the new slot does not hold
            // an item the player does not own.
            ShopPrefManager::SetBuy(item->ItemId);
            ShopPrefManager::SetActiveItem(item->ShopType, item->ItemId);
        }
        ShopPrefManager::SetActiveItem(ShopType::Accessory, ShopPrefManager::NULL_ACCESSORY);
    }
}

// Sets equal left and right margins and keeps the vertical offsets. The right margin is negated
// because the maximum offset is measured from the right anchor, where inward is negative. A margin
// of 40 gives 40 on the left and -40 on the right.
void NewShopPanel::SetTablet() {
    if (_subShopTypeParent == nullptr) return;
    const engine::Vector2 lo = _subShopTypeParent->OffsetMin();
    const engine::Vector2 hi = _subShopTypeParent->OffsetMax();
    _subShopTypeParent->SetOffsetMin({_tabletSubShopTypeParentMargin, lo.y});
    _subShopTypeParent->SetOffsetMax({-_tabletSubShopTypeParentMargin, hi.y});
}

// Writes the three numbers at once, without animation. Call it after each change of
// _randomUnlockPrice, or the button shows the old price.
void NewShopPanel::ShowPrices() {
    if (_randomUnlockText) _randomUnlockText->SetText(std::to_string(_randomUnlockPrice));
    if (_adMoneyText) _adMoneyText->SetText(std::to_string(_adMoneyPrice));
    if (_moneyText) _moneyText->SetText(std::to_string(PrefManager::GetMoney()));
}

void NewShopPanel::OnHide() {
    if (_shopPanelController && _shopPanelController->Host())
        _shopPanelController->Host()->SetStageVisible(false);
}

// Prepares the screen in two stages: status, movement and prices are set at once, while the tab
// selection that fills the cells waits for the delayed call.
void NewShopPanel::OnShown() {
    ZorvikPanel::OnShown();
    // A panel the shop controller did not pick is only a layout (the layout check shows every panel).
    if (!initialized_) return;
    if (ShopPanelHost* host = _shopPanelController ? _shopPanelController->Host() : nullptr) {
        host->SetStageVisible(true);
        if (engine::SceneObject* stage = host->Stage())
            if (auto* camera = stage->GetComponentInChildren<engine::Camera>(true)) {
                // The stage is drawn only in this part of the screen, so the shop interface can
                // surround it.
                camera->SetRect({stageViewport.x, stageViewport.y, stageViewport.z, stageViewport.w});
                camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
            }
    }
    if (_firstTimeShown) {
        _firstTimeShown = false;
        // The cells are filled once the panel is on screen (the selection below, 0.02 s later): a cell
        // filled while its page is still switched off would keep its old look.
        _randomUnlockPrice = RemoteValues::ShopUnlockItemPrice();
        _adMoneyPrice = RemoteValues::ShopFreeMoneyButton();
        ShowPrices();
        if (PlayerController::instance) PlayerController::instance->SetCanMove(false);
        SetDiscountSettings(DataUtility::IsDiscountActive());
    }
    GameManager* game = GameManager::instance();
    if (game) {
        // The old status must be read before the Shop status is set; the exit returns to whatever
        // is stored here.
        _lastStatus = game->ActiveStatus();
        game->ActiveStatus(GameStatus::Shop);
    }
    if (PlayerController::instance) PlayerController::instance->SetCanMove(false);
    // Each visit starts with an empty list, so the exit reports only kinds equipped since the
    // panel was shown.
    _changeList.clear();
    _randomUnlockPrice = RemoteValues::ShopUnlockItemPrice();
    ShowPrices();
    Later(0.02f, [this] {
        // The order matters: selecting a tab resets the sub-tab to Hot, so the optional switch to
        // Star has to come after it.
        if (ZorvikButton* player = TabButton(ShopType::Player)) OnShopTypeButtonClicked(player, false);
        SetDiscountSettings(DataUtility::IsDiscountActive() && Contains(DiscountShopTypes, ShopType::Player));
        // The remote value is compared with the lower-case name of Star; any other text leaves the
        // Hot sub-tab open.
        if (RemoteValues::ShopOpeningSubCategory() == Lower(EnumNames::ToString(SubShopType::Star))) {
            if (ZorvikButton* star = SubTabButton(SubShopType::Star)) OnSubShopTypeButtonClicked(star, false);
            if (_magneticScrollRect) _magneticScrollRect->JumpToPage(0, false);
        }
    });
    if (_uiManager) UIManager::Raise(_uiManager->OnLeaderboardPopupBackButtonClicked);
    // This runs before the delayed selection above, so without a discount the old price is already
    // hidden and the full price shown in the meantime.
    if (!DataUtility::IsDiscountActive()) {
        if (_oldPriceText) _oldPriceText->GetSceneObject()->SetActive(false);
        _randomUnlockPrice = RemoteValues::ShopUnlockItemPrice();
        ShowPrices();
    }
}

void NewShopPanel::OpenShop(EventSource source) {
    // Kept for the whole visit: tab taps, swipes and equips report this source, and so do unlocks
    // that bring no source of their own.
    _eventSource = source;
    if (_uiManager) UIManager::Raise(_uiManager->OnShopOpened);
}

// Accessory has no tab of its own in this shop, so it becomes the hand or the head tab with
// roughly equal chance. Each call draws again, so take the result once and reuse it.
ShopType NewShopPanel::OpeningType(ShopType type) const {
    if (type != ShopType::Accessory) return type;
    return engine::Random::Value() > 0.5f ? ShopType::HandAccessory : ShopType::HeadAccessory;
}

// Searches the map backwards, from kind to button. Null means the layout has no such tab, and the
// callers then skip the selection.
ZorvikButton* NewShopPanel::TabButton(ShopType type) const {
    for (const auto& [button, kind] : _shopTypeButtonShopTypeDictionary)
        if (kind == type) return button;
    return nullptr;
}

ZorvikButton* NewShopPanel::SubTabButton(SubShopType type) const {
    auto it = _subShopTypeSubShopTypeButtonDictionary.find(type);
    return it == _subShopTypeSubShopTypeButtonDictionary.end() ? nullptr : it->second;
}

// Returns a copy, which is empty when the kind has no tab.
std::vector<SubShopType> NewShopPanel::SubTabsOf(ShopType type) const {
    ZorvikButton* tab = TabButton(type);
    auto it =
        tab ? _shopTypeButtonSubShopTypeDictionary.find(tab) : _shopTypeButtonSubShopTypeDictionary.end();
    return it == _shopTypeButtonSubShopTypeDictionary.end() ? std::vector<SubShopType>{} : it->second;
}

// Opens the shop at the place of one item. The needed values are copied out of the item first, so
// the delayed call does not depend on the item pointer.
void NewShopPanel::OpenActiveItemPanel(ShopType type, const std::string& itemId) {
    const ShopItemData* item = _shopPanelController ? _shopPanelController->GetShopItemData(itemId) : nullptr;
    if (item == nullptr) return;
    const SubShopType sub = item->SubShopType;
    // Whole-number division gives a page counted from zero, with six items to a page: Order 5 is
    // on page 0, Order 6 on page 1 and Order 13 on page 2.
    const int page = item->Order / 6;
    Later(0.02f, [this, type, sub, page] {
        // Go from tab to sub-tab to page. The tab selection falls back to Hot and the sub-tab
        // selection arranges the pages anew, so doing the page jump earlier could lose it.
        if (ZorvikButton* tab = TabButton(OpeningType(type))) OnShopTypeButtonClicked(tab, false);
        if (ZorvikButton* subTab = SubTabButton(sub)) OnSubShopTypeButtonClicked(subTab, false);
        if (_magneticScrollRect) _magneticScrollRect->JumpToPage(page, false);
    });
}

void NewShopPanel::OpenItemPanel(ShopType type) {
    Later(0.02f, [this, type] {
        if (ZorvikButton* tab = TabButton(OpeningType(type))) OnShopTypeButtonClicked(tab, false);
    });
}

// Unlike the other two ways of opening a place in the shop, this one passes true and so reports
// both selections as button taps.
void NewShopPanel::OpenShopTabSubTab(ShopType type, SubShopType subType) {
    Later(0.02f, [this, type, subType] {
        if (ZorvikButton* tab = TabButton(OpeningType(type))) OnShopTypeButtonClicked(tab, true);
        if (ZorvikButton* subTab = SubTabButton(subType)) OnSubShopTypeButtonClicked(subTab, true);
        if (_magneticScrollRect) _magneticScrollRect->JumpToPage(0, false);
    });
}

void NewShopPanel::Emphasize(const std::vector<ZorvikButton*>& buttons, ZorvikButton* selected) {
    for (ZorvikButton* button : buttons) {
        if (button == nullptr) continue;
        engine::Transform* t = button->GetTransform();
        // A scale animation still running on this button is stopped first; otherwise two of them
        // would pull the same scale toward different values.
        engine::Tween::KillTarget(t);
        const float scale = button == selected ? 1.25f : 1.0f;
        engine::TransformTweens::Scale(t, {scale, scale, scale}, 0.25f)
            .SetEase(engine::Ease::InOutSine)
            .SetTarget(t);
    }
}

// Makes a tab current, then lets the sub-tab selection refill the cells. A button that is not in
// the map, null included, changes nothing.
void NewShopPanel::OnShopTypeButtonClicked(ZorvikButton* button, bool reported) {
    auto kind = _shopTypeButtonShopTypeDictionary.find(button);
    if (kind == _shopTypeButtonShopTypeDictionary.end()) return;
    _selectedShopTypeButton = button;
    _selectedShopType = kind->second;
    Emphasize(_shopTypeButtons, button);
    const std::vector<SubShopType>& subs = _shopTypeButtonSubShopTypeDictionary[button];
    // One index covers the button, its kind in kSubTypes and its placeholder. A sub-tab without
    // items hides its button and shows the placeholder, which keeps the row filled.
    for (std::size_t i = 0; i < _subShopTypeButtons.size(); ++i) {
        ZorvikButton* sub = _subShopTypeButtons[i];
        const bool shown = std::find(subs.begin(), subs.end(), kSubTypes[i]) != subs.end();
        if (sub) sub->GetSceneObject()->SetActive(shown);
        if (i < _emptySubShopTypeButtons.size() && _emptySubShopTypeButtons[i])
            _emptySubShopTypeButtons[i]->SetActive(!shown);
    }
    // This needs _selectedShopType to be set already, because the items are looked up by it. It
    // passes false, so one tap on a tab does not also send a sub-tab event.
    OnSubShopTypeButtonClicked(SubTabButton(SubShopType::Hot), false);
    // The preview starts with the item that is currently active for this kind.
    if (_shopPanelObjectsController)
        _shopPanelObjectsController->CreatePrefab(_selectedShopType,
                                                  ShopPrefManager::GetActiveItem(_selectedShopType));
    // The discount covers only some kinds, so the price is worked out again on each tab change.
    SetDiscountSettings(DataUtility::IsDiscountActive() && Contains(DiscountShopTypes, _selectedShopType));
    if (reported && Tracker())
        Tracker()->SendButtonTapped(Level(), "shop_" + GetShopTypeEventName() + "_button", _eventSource);
}

// Makes a sub-tab current and redraws what depends on it: colours, buttons, info text, cells and
// random-unlock candidates. A null or unknown button counts as Hot.
void NewShopPanel::OnSubShopTypeButtonClicked(ZorvikButton* button, bool reported) {
    _selectedSubShopType = SubShopType::Hot;
    for (const auto& [sub, b] : _subShopTypeSubShopTypeButtonDictionary)
        if (b == button && button != nullptr) _selectedSubShopType = sub;
    _selectedSubShopTypeButton = button;
    Emphasize(_subShopTypeButtons, button);
    if (_bottomPanelImage)
        _bottomPanelImage->SetColor(SubColor(_bottomPanelBGGradients, _bottomPanelImage->GetColor()));
    // Hair styles are unlocked by ads on their Hot sub-tab.
    SubShopType look = _selectedSubShopType;
    if (look == SubShopType::Hot && _selectedShopType == ShopType::HairStyle) look = SubShopType::Star;
    const bool unlockButtons = look == SubShopType::Hot;
    if (_randomUnlockButton) _randomUnlockButton->GetSceneObject()->SetActive(unlockButtons);
    if (_getFreeMoneyAdButton) _getFreeMoneyAdButton->GetSceneObject()->SetActive(unlockButtons);
    // Stays empty for Hot, and for Exclusive unless the battle pass is active, has not ended and
    // the player's level is not above its start level. The empty text then clears the message of
    // the previous sub-tab.
    std::string info;
    if (look == SubShopType::Star)
        info = Felmora::FelUtil::WATCH_FOR_SPECIAL_TEXT();
    else if (look == SubShopType::Trendy)
        info = Felmora::FelUtil::PLAY_FOR_SPECIAL_TEXT();
    else if (look == SubShopType::Exclusive && RemoteValues::IsBattlePassActive() &&
             PrefManager::GetLevel() <= RemoteValues::BattlePassStartLevel() &&
             !DataUtility::IsBattlePassTimeEnded)
        info = "UNLOCK exclusive items as you play Zaro Diva!";
    if (_infoText) {
        _infoText->SetText(info);
        _infoText->SetColor(SubColor(_questionMarkColors, _infoText->GetColor()));
    }
    const auto items = _shopPanelController
                           ? _shopPanelController->GetShopItems(_selectedShopType, _selectedSubShopType)
                           : std::vector<const ShopItemData*>{};
    const engine::Color filled = SubColor(_thumbnailColors, engine::Color::White());
    const engine::Color empty = SubColor(_noThumbnailColors, engine::Color::White());
    const engine::Color border = SubColor(_normalShopButtonBorderGradients, engine::Color::White());
    const engine::Color question = SubColor(_questionMarkColors, engine::Color::White());
    // Cleared before the refill, so that a later SetSelectedShopButton does not repaint a cell
    // that now shows a different item.
    _selectedShopButton = nullptr;
    // Each cell is set again, also those without an item, or old items would remain visible. With
    // 18 cells and 14 items, cells 14 to 17 get a null item and the empty colour; items beyond the
    // last cell are not shown.
    for (std::size_t i = 0; i < _shopButtons.size(); ++i) {
        const ShopItemData* item = i < items.size() ? items[i] : nullptr;
        _shopButtons[i]->SetButton(item, _selectedSubShopType, item ? filled : empty, border,
                                   _selectedShopButtonBorderGradient, question, item == nullptr);
    }
    if (_magneticScrollRect) {
        // The candidates are collected after the cells are filled, since they are read from the
        // cells of the page and not from the item list.
        _magneticScrollRect->ArrangeElements();
        CheckRandom(_magneticScrollRect->CurrentPageObject());
        // The colour is captured by value, so choosing another sub-tab before the delay ends does
        // not alter this call; the newer selection queues its own.
        Later(1.5f * engine::Time::FixedDeltaTime(), [this, filled] {
            if (_magneticScrollRect) _magneticScrollRect->SetIndicatorSelectedColor(filled);
        });
    } else if (!_shopButtons.empty() && _shopButtons.front()->GetTransform()->Parent()) {
        // Without a carousel the parent of the first cell serves as the single page.
        CheckRandom(_shopButtons.front()->GetTransform()->Parent()->GetSceneObject());
    }
    if (reported && Tracker())
        Tracker()->SendButtonTapped(Level(),
                                    "shop_" + GetShopTypeEventName() + "_" +
                                        Lower(EnumNames::ToString(_selectedSubShopType)) + "_tab_button",
                                    _eventSource);
}

// Sets the random-unlock price and the old-price label. It starts from the full remote price each
// time, so repeated calls do not apply the discount twice.
void NewShopPanel::SetDiscountSettings(bool discounted) {
    const int full = RemoteValues::ShopUnlockItemPrice();
    _randomUnlockPrice = full;
    if (!discounted) {
        if (_oldPriceText) _oldPriceText->GetSceneObject()->SetActive(false);
        ShowPrices();
        return;
    }
    if (_oldPriceText) {
        _oldPriceText->GetSceneObject()->SetActive(true);
        _oldPriceText->SetText(std::to_string(full));
    }
    // OldPrice and NewPrice are written only for a discount, so after it ends they still hold the
    // last discounted pair.
    OldPrice = full;
    _randomUnlockPrice = ShopCommon::DiscountedPrice(full);
    NewPrice = _randomUnlockPrice;
    ShowPrices();
}

void NewShopPanel::SetSelectedShopButton(NewShopPanelShopButton* cell) {
    // The previous cell gets its normal border back, except when the same cell is chosen again.
    // Passing null just clears the selection.
    if (_selectedShopButton && _selectedShopButton != cell)
        _selectedShopButton->SetBorderGradient(
            SubColor(_normalShopButtonBorderGradients, engine::Color::White()));
    _selectedShopButton = cell;
    if (cell) cell->SetBorderGradient(_selectedShopButtonBorderGradient);
}

void NewShopPanel::SetButtonAlpha(ZorvikButton* button, float alpha) {
    ShopCommon::SetButtonAlpha(button, alpha);
}

// Turns the click blocker on and fades both unlock buttons. Each call with true needs one with
// false on every way out of the random unlock, or the panel stays blocked.
void NewShopPanel::SetBlocker(bool on) {
    if (_clickBlocker) _clickBlocker->SetActive(on);
    SetButtonAlpha(_getFreeMoneyAdButton, on ? 0.5f : 1.0f);
    SetButtonAlpha(_randomUnlockButton, on ? 0.5f : 1.0f);
}

// Refreshes the candidates from a page, then the state of the unlock button. Null means keep the
// present list, which WalkStep uses after it has removed the unlocked cell itself.
void NewShopPanel::CheckRandom(engine::SceneObject* page) {
    if (page != nullptr) _activeShopButtons = ShopCommon::LockedCells<NewShopPanelShopButton>(page);
    const bool any = !_activeShopButtons.empty();
    // During a running unlock the button stays disabled even if a page change brings new
    // candidates.
    if (_randomUnlockButton) _randomUnlockButton->SetInteractable(any && !unlocking_);
    SetButtonAlpha(_randomUnlockButton, any ? 1.0f : 0.5f);
}

void NewShopPanel::OnRandomUnlockButtonClicked() {
    if (unlocking_) return;
    // The price is paid before the walk begins. When the payment is refused nothing has changed
    // yet, so there is no state to undo.
    if (!ShopCommon::PayForRandomUnlock(_activeShopButtons.empty(), _randomUnlockPrice, _uiManager,
                                        _moneyText))
        return;
    unlocking_ = true;
    SetBlocker(true);
    if (_randomUnlockButton) _randomUnlockButton->SetInteractable(false);
    // Step 0 runs at once and no cell is lit yet, hence the null.
    WalkStep(0, nullptr);
}

// One step of the random-unlock walk, which queues its own successor. It lights a random candidate
// for each of 2 * n steps and then unlocks one. With three candidates, steps 0 to 5 light cells
// and step 6 makes the pick.
void NewShopPanel::WalkStep(int step, NewShopPanelShopButton* lit) {
    const engine::Color normal = SubColor(_normalShopButtonBorderGradients, engine::Color::White());
    // The cell lit by the previous step goes back to normal first, so at most one is highlighted
    // by the walk.
    if (lit) lit->SetBorderGradient(normal);
    if (_activeShopButtons.empty()) { // every candidate went away meanwhile
        ZorvikLogger::Log("Unexpected situation", LogEnvironment::Development);
        unlocking_ = false;
        SetBlocker(false);
        CheckRandom(nullptr);
        return;
    }
    // Counted again on each step, because a page change during the walk can replace the list. The
    // length of the walk then follows the new count.
    const int n = static_cast<int>(_activeShopButtons.size());
    if (step < 2 * n) {
        NewShopPanelShopButton* next =
            _activeShopButtons[static_cast<std::size_t>(engine::Random::Range(0, n))];
        next->SetBorderGradient(_selectedShopButtonBorderGradient);
        Later(kStepSeconds, [this, step, next] { WalkStep(step + 1, next); });
        return;
    }
    // The winner is a fresh draw and need not be the cell that was lit last.
    NewShopPanelShopButton* picked =
        _activeShopButtons[static_cast<std::size_t>(engine::Random::Range(0, n))];
    picked->Unlock();
    ShopCommon::ReportRandomUnlock(GetShopTypeEventName(), _randomUnlockPrice, _eventSource);
    // Taking the cell out by hand keeps the list right without reading the page again.
    std::erase(_activeShopButtons, picked);
    // Must be cleared before CheckRandom, which would otherwise leave the unlock button disabled.
    unlocking_ = false;
    SetBlocker(false);
    CheckRandom(nullptr);
}

// Offers a rewarded ad for money. The tap is reported before the ad service is looked up, so it
// counts even when no ad can be shown.
void NewShopPanel::OnGetFreeMoneyAdButtonClicked() {
    if (GameManager* game = GameManager::instance())
        game->SetAppClosedLocation(AppClosedLocation::shop_getfree_rw);
    if (Tracker())
        Tracker()->SendButtonTapped(Level(), "rw_shop_" + GetShopTypeEventName() + "_get_free_button",
                                    _eventSource);
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr || _getFreeMoneyAdButton == nullptr) return;
    engine::Ref<NewShopPanel> self(this);
    ads->ShowRewarded(
        _getFreeMoneyAdButton->EventName, _getFreeMoneyAdButton->GetTransform(),
        [self] {
            if (!self) return;
            if (GameManager* g = GameManager::instance()) g->SetPreviousAppClosedLocation();
            // The money is credited before any animation, so the reward does not depend on the
            // coin burst; only the label catches up later.
            PrefManager::ChangeMoney(self->_adMoneyPrice, 1.0f);
            if (Tracker())
                Tracker()->SendTransaction(Level(), "diamond", self->_adMoneyPrice, PrefManager::GetMoney(),
                                           "rw_shop_" + self->GetShopTypeEventName() + "_" +
                                               EnumNames::ToString(EventSource::get_free_button) + "_tapped");
            UIManager* ui = self->_uiManager;
            engine::SceneObject* burst =
                ui && self->_coinAnimationPrefab ? ui->PoolGetObject(self->_coinAnimationPrefab) : nullptr;
            auto* coins = burst ? burst->GetComponent<CoinAnimation>() : nullptr;
            // Without a coin animation the pooled object, if there is one, goes back at once and
            // the label is updated directly.
            if (coins == nullptr) {
                if (burst && ui) ui->PoolReturnObject(burst);
                self->UpdateMoneyUI(0.35f, 0);
                return;
            }
            burst->GetTransform()->SetParent(self->GetTransform(), false);
            burst->SetActive(true);
            coins->SetTargetTransform(self->_coinAnimationTarget);
            // The burst may be destroyed while the coins fly; the reference then tests false and
            // nothing is returned to the pool.
            engine::Ref<engine::SceneObject> made(burst);
            coins->AnimateCoin(self->_getFreeMoneyAdButton->GetTransform(), [ui, made] {
                if (ui && made) ui->PoolReturnObject(made.Get());
                // The label starts counting when the coins have finished. Raising the event leads
                // back to UpdateMoneyUI through the handler added in Initialize.
                if (ui) UIManager::Raise(ui->OnUpdateShopMoneyUI, 0.35f, 0.0f);
            });
        },
        [] {}, [] {});
}

// Counts the money label from the number it shows now to the stored amount. With 120 on the label
// and 170 stored, it runs from 120 to 170.
void NewShopPanel::UpdateMoneyUI(float time, float delay) {
    if (_moneyText == nullptr) return;
    int shown = PrefManager::GetMoney();
    try {
        // Text that is not a number, or is too large for int, makes stoi throw. The count then
        // starts at the stored amount and shows no visible change.
        shown = std::stoi(_moneyText->GetText());
    } catch (const std::exception&) {
    }
    engine::UiTweens::Counter(_moneyText, shown, PrefManager::GetMoney(), time)
        .SetDelay(delay)
        .SetTarget(_moneyText);
}

// Marks an item as owned and reports it, but does not equip it; SelectShopItem does that.
void NewShopPanel::UnlockShopItem(const ShopItemData& item, EventSource source) {
    if (_uiManager) UIManager::Raise(_uiManager->OnShopItemUnlocked, item.ShopType);
    // Stored before the analytics below, so that the remaining count is taken with this item
    // already owned.
    ShopPrefManager::SetBuy(item.ItemId);
    // The event names are built from the selected kind, so it has to follow the item, which may
    // belong to another tab than the open one.
    _selectedShopType = item.ShopType;
    // An undefined source is replaced by the one the shop was opened with.
    const EventSource effective = source != EventSource::Undefined ? source : _eventSource;
    if (Tracker()) {
        if (item.ItemId == kMummy) {
            AnalyticsParameters p;
            p.Set("offer", std::string("mummy_character"));
            Tracker()->SendLimitedTimeOfferUnlocked(Level(), p);
        } else {
            Tracker()->SendShopUnlockItem(Level(),
                                          "shop_unlock_" + GetShopTypeEventName() + "_" +
                                              Lower(EnumNames::ToString(item.SubShopType)),
                                          item.ItemId, effective);
        }
        Tracker()->SendShopItemTypeStatus(Level(), KindWord(item.ShopType),
                                          ShopPrefManager::RemainingItemCount(item.ShopType), effective);
    }
    // Only hair colours enter the recent list, and only while the rotation is switched on.
    if (RemoteValues::NewHairRotationActive() && item.ShopType == ShopType::Hair)
        LastUnlockedHairColors::AddUnlocked(item.ItemId);
}

// Keeps each kind once, in the order of its first change, so equipping three hats in one visit
// still raises one change event for that kind on exit.
void NewShopPanel::AddChangeList(ShopType type) {
    if (!Contains(_changeList, type)) _changeList.push_back(type);
}

// Stores the item as active at once. The game character is not rebuilt here; the kind is noted in
// _changeList and handled on exit.
void NewShopPanel::SelectShopItem(const ShopItemData& item) {
    ShopPrefManager::SetActiveItem(item.ShopType, item.ItemId);
    AddChangeList(item.ShopType);
    if (Tracker())
        Tracker()->SendShopEquipped(Level(),
                                    "shop_equipped_" + GetShopTypeEventName() + "_" +
                                        Lower(EnumNames::ToString(item.SubShopType)),
                                    item.AnalyticsName(), _eventSource);
    // When the colour was unlocked just before, it is already last in the list and this call
    // returns without writing.
    if (RemoteValues::NewHairRotationActive() && item.ShopType == ShopType::Hair)
        LastUnlockedHairColors::MoveSelectedToLast(item.ItemId);
}

void NewShopPanel::UnlockAndSelectItem(const std::string& itemId) {
    if (_shopPanelController == nullptr) return;
    const ShopItemData* item = _shopPanelController->GetShopItemData(itemId);
    if (item == nullptr) {
        // Logged for production too, because a caller expected the player to receive something.
        ZorvikLogger::WarningLog("shop: no item \"" + itemId + "\" to unlock; nothing granted",
                                 LogEnvironment::Production);
        return;
    }
    if (_uiManager) UIManager::Raise(_uiManager->OnControlShopPlayerPlayAnimation, true);
    // The shop is brought to the item first, then the item is unlocked and finally equipped, so
    // that it is owned by the time it becomes active.
    _shopPanelController->ProcessToShop(*item);
    UnlockShopItem(*item, EventSource::Undefined);
    SelectShopItem(*item);
    // OnShown records the previous status in _lastStatus. The delay lets this assignment come
    // after it, so the exit leads to the main panel.
    Later(0.05f, [this] {
        if (GameManager* game = GameManager::instance()) game->ActiveStatus(GameStatus::Shop);
        _lastStatus = GameStatus::MainPanel;
    });
}

// Equips without unlocking or granting anything, and leaves _lastStatus alone, so the exit returns
// to the status recorded before.
void NewShopPanel::OpenShopAndSelectItem(const std::string& itemId) {
    if (_shopPanelController == nullptr) return;
    const ShopItemData* item = _shopPanelController->GetShopItemData(itemId);
    if (item == nullptr) return;
    _shopPanelController->ProcessToShop(*item);
    SelectShopItem(*item);
    if (_uiManager) UIManager::Raise(_uiManager->OnControlShopPlayerPlayAnimation, true);
}

// Reports a finished swipe with the current kind, sub-tab and direction in the name. On the Player
// tab the name begins with shop_skin_.
void NewShopPanel::SendShopScrollEvent(engine::SwipeDirection swipe) {
    if (Tracker() == nullptr) return;
    Tracker()->SendShopTabSwipe(Level(),
                                "shop_" + GetShopTypeEventName() + "_" +
                                    Lower(EnumNames::ToString(_selectedSubShopType)) + "_tab_swipe_" +
                                    Lower(std::string(engine::SwipeDirectionName(swipe))),
                                _eventSource);
}

// Leaves the shop: restores the camera, status and movement, passes on the equipped kinds and then
// hides the panel.
void NewShopPanel::OnExitButtonClicked() {
    // A random unlock has already been paid for, so the player cannot leave until the walk has
    // ended.
    if (unlocking_) return;
    if (_uiManager) UIManager::Raise(_uiManager->OnShopClosed);
    UIManager::Raise(UIManager::OnPanelChanged);
    GameManager* game = GameManager::instance();
    if (game) {
        game->SetPreviousAppClosedLocation();
        if (game->_runCamera)
            if (auto* camera = game->_runCamera->GetComponent<engine::Camera>()) camera->SetEnabled(true);
        // Restored before the checks below, which read the status again and expect the one from
        // before the shop.
        game->ActiveStatus(_lastStatus);
        if (game->gameFinish) {
            // After a finished run the equipped kinds are dropped, so no change events follow and
            // UpdateCharacter receives an empty list.
            _changeList.clear();
            // A shop opened from the chest panel has to resume the end of the game, so the win is
            // raised again without delay.
            if (game->ActiveStatus() == GameStatus::ChestPanel && _uiManager)
                UIManager::Raise(_uiManager->OnGameEnd, GameResult::Win, 0.0f);
        }
    }
    engine::Haptics::MediumImpact();
    if (PlayerController::instance) PlayerController::instance->SetCanMove(true);
    if (!(game && game->debugActive) && _uiManager) UIManager::Raise(_uiManager->OnControlGiftBar, true);
    // Listeners hear of each changed kind separately, while the character creator below takes the
    // whole list in one call.
    if (_uiManager)
        for (ShopType type : _changeList)
            UIManager::Raise(_uiManager->OnPlayerChangedItem, type);
    if (PlayerCreater* creater = PlayerCreater::instance())
        creater->UpdateCharacter(_changeList, "", "", true);
    if (Tracker()) Tracker()->SendButtonTapped(Level(), "shop_exit_button");
    // The controller hides the panel when there is one; otherwise the panel hides itself.
    if (_shopPanelController)
        _shopPanelController->HidePanel();
    else
        Hide();
}

} // namespace StudioZorvik
