/*
 * Runs the shop screen: tab and sub-tab buttons report clicks to the panel, which decides what is
 * selected and calls back to animate them. Choosing a tab chooses its first sub-tab, and that step
 * fills the item cells, recolours the screen and collects the locked cells of the page on show as
 * candidates for the paid random unlock. Items are granted by that draw, by rewarded ads or by
 * events raised on the UI manager. Equipped kinds gather in changeList while the shop is open, and
 * the exit button hands them to the player character and restores the game status saved on
 * opening. Delayed steps are kept in pending_ so they can be killed with the panel.
 */
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopCommon.h"
#include "game/shop/ShopHandlers.h"

#include "game/core/CanvasManager.h"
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
#include "game/shop/ShopPanelController.h"
#include "game/shop/ShopPanelHost.h"
#include "game/shop/ShopPanelObjectsController.h"
#include "game/shop/ShopPanelShopButton.h"
#include "game/ui/CoinAnimation.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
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

// The item with this id is reported to analytics as the "mummy_character" offer instead of as an
// ordinary shop item. The comparisons in this code change the reporting alone: the reward and
// unlock calls are the same for both cases.
const std::string kMummy = "Player30";
// Pause between two hops of the random unlock's highlight. With six candidates the draw makes 2 *
// 6 = 12 hops, so it lasts about 12 * 0.2 = 2.4 seconds.
constexpr float kStepSeconds = 0.2f;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Can be null, so the callers test it before sending. A missing tracker must not stop a purchase,
// a reward or the exit.
IAnalyticsManager* Tracker() {
    return AnalyticsManager::Instance();
}

int Level() {
    return PrefManager::GetLevel();
}

// Bounds-checked lookup for the colour lists, which may be shorter than the code's indices.
// Callers that recolour an image pass its present colour as the fallback, so a missing entry
// leaves the image as it is.
engine::Color At(const std::vector<engine::Color>& list, std::size_t i, engine::Color fallback) {
    return i < list.size() ? list[i] : fallback;
}

} // namespace

// ---- Tabs and sub-tabs

void ShopPanelTabButton::Initialize(ShopPanelController* controller, ShopPanel* panel) {
    (void)controller;
    _shopPanel = panel;
    // Position, scale and alpha are recorded as the resting look that ButtonActive(false) returns
    // to. They have to be read while the tab is unselected, or the raised pose would become the
    // resting one.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform())) {
        const engine::Vector2 p = rect->AnchoredPosition();
        initialPos = {p.x, p.y, 0};
    }
    initialScale = GetTransform()->LocalScale();
    if (auto* image = GetComponent<engine::Image>()) alpha = image->GetColor().a;
    // The resting look is read again on each call, but the click listener is added once. A second
    // listener would make one tap select the tab and report it twice.
    if (!initialized_) {
        initialized_ = true;
        if (auto* button = GetComponent<engine::Button>()) {
            engine::Ref<ShopPanelTabButton> self(this);
            button->OnClick().AddListener([self] {
                if (self) self->TabButtonFunction(true);
            });
        }
    }
}

// The tab does not select itself: the panel does, then calls ButtonActive on this tab and on the
// others. isEventable is true for a real tap and lets analytics through; the panel passes false
// when it places itself.
void ShopPanelTabButton::TabButtonFunction(bool isEventable) {
    if (_shopPanel) _shopPanel->TabButton(this, isEventable);
}

void ShopPanelTabButton::ButtonActive(bool active) {
    selected_ = active;
    auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform());
    // Both tweens below take the transform as their target, so this one call stops whatever is
    // left of the previous change. Without it, quick taps would leave old and new tweens pulling
    // the tab in different directions.
    engine::Tween::KillTarget(GetTransform());
    if (rect) {
        const engine::Vector3 to = active ? activeAnchorPos : initialPos;
        engine::UiTweens::AnchorPos(rect, {to.x, to.y}, 0.2f)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::TweenClock::PhysicsStep)
            .SetTarget(GetTransform());
    }
    // The scale is worked out from the recorded resting scale, not the current one, so repeated
    // selection does not compound: a resting 1.0 goes to 1.05 each time and not on to 1.1025.
    engine::TransformTweens::Scale(GetTransform(), active ? initialScale * 1.05f : initialScale, 0.2f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep)
        .SetTarget(GetTransform());
    if (auto* image = GetComponent<engine::Image>()) {
        engine::Color c = image->GetColor();
        c.a = active ? 1.0f : alpha;
        image->SetColor(c);
    }
}

void ShopPanelSubTabButton::Initialize(ShopPanelController* controller, ShopPanel* panel) {
    (void)controller;
    _shopPanel = panel;
    // The position among the siblings is used by SubTabButton as an index into the tab's buyTypes
    // and as the SubShopType value. Reordering these objects in the scene therefore changes what
    // each one opens.
    index = GetTransform()->GetSiblingIndex();
    if (auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform())) initialSize = rect->SizeDelta();
    if (!initialized_) {
        initialized_ = true;
        if (auto* button = GetComponent<engine::Button>()) {
            engine::Ref<ShopPanelSubTabButton> self(this);
            button->OnClick().AddListener([self] {
                if (self) self->TabButtonFunction(true);
            });
        }
    }
}

void ShopPanelSubTabButton::TabButtonFunction(bool isEventable) {
    if (_shopPanel) _shopPanel->SubTabButton(this, isEventable);
}

void ShopPanelSubTabButton::ButtonActive(bool active) {
    selected_ = active;
    auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform());
    if (rect == nullptr) return;
    engine::Tween::KillTarget(GetTransform());
    // Selection changes the height alone; the current width is kept. Deselecting goes back to the
    // whole size recorded in Initialize.
    const engine::Vector2 to = active ? engine::Vector2{rect->SizeDelta().x, activeHeight} : initialSize;
    engine::UiTweens::SizeDelta(rect, to, 0.2f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep)
        .SetTarget(GetTransform());
}

// ---- The panel

void ShopPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
}

// This overload does the shop's own wiring and does not go through the base class's Initialize.
// The two pointers are refreshed on each call, while everything after the guard runs once, because
// repeating it would add the event handlers and button listeners again.
void ShopPanel::Initialize(UIManager* uiManager, ShopPanelController* controller) {
    _uiManager = uiManager;
    _shopPanelController = controller;
    if (initialized_) return;
    initialized_ = true;
    if (_uiManager) {
        engine::Ref<ShopPanel> self(this);
        _uiManager->OnShopControllerOpenShopUnlockAndSelectItem +=
            ShopHandler<std::string>("UnlockAndSelectItem", [self](std::string id) {
                if (self) self->UnlockAndSelectItem(id);
            });
        _uiManager->OnShopControllerOpenShopAndSelectItem +=
            ShopHandler<std::string>("OpenShopAndSelectItem", [self](std::string id) {
                if (self) self->OpenShopAndSelectItem(id);
            });
        _uiManager->OnUnlockShopItem += ShopHandler<std::string, EventSource>(
            "UnlockShopItem", [self](std::string id, EventSource source) {
                // The event carries just an id, so the item is looked up through the controller.
                // An unknown id is ignored here, with nothing unlocked.
                if (!self || self->_shopPanelController == nullptr) return;
                if (const ShopItemData* item = self->_shopPanelController->GetShopItemData(id))
                    self->UnlockShopItem(*item, source);
            });
        _uiManager->OnOpenShopTabSubTab +=
            ShopHandler<ShopType, SubShopType>("OpenShopTabSubTab", [self](ShopType type, SubShopType sub) {
                if (self) self->OpenShopTabSubTab(type, sub);
            });
        _uiManager->OnSelectShopItem += ShopHandler<std::string>("SelectShopItem", [self](std::string id) {
            if (!self || self->_shopPanelController == nullptr) return;
            if (const ShopItemData* item = self->_shopPanelController->GetShopItemData(id))
                self->SelectShopItem(*item);
        });
        // Lets other code replace the status that the exit button will restore, after OnShown has
        // saved its own.
        _uiManager->OnShopPanelLastStatusChange +=
            ShopHandler<GameStatus>("OnLastStatusChange", [self](GameStatus status) {
                if (self) self->lastStatus = status;
            });
        _uiManager->OnUpdateShopMoneyUI +=
            ShopHandler<float, float>("UpdateMoneyUI", [self](float time, float delay) {
                if (self) self->UpdateMoneyUI(time, delay);
            });
        _uiManager->OnShopPanelCheckRandom +=
            ShopHandler<engine::SceneObject*>("CheckRandom", [self](engine::SceneObject* page) {
                if (self) self->CheckRandom(page);
            });
    }
    if (_shopPanelObjectsController) _shopPanelObjectsController->Initialize(uiManager, controller, this);
    // Lists that were already filled are kept, and the search runs for empty ones alone. It has to
    // come before the loops below, which hand this panel to each cell, tab and sub-tab.
    if (shopButtons.empty()) shopButtons = GetComponentsInChildren<ShopPanelShopButton>(true);
    if (tabButtons.empty()) tabButtons = GetComponentsInChildren<ShopPanelTabButton>(true);
    if (subTabButtons.empty()) subTabButtons = GetComponentsInChildren<ShopPanelSubTabButton>(true);
    for (ShopPanelShopButton* cell : shopButtons)
        cell->Initialize(uiManager, _shopPanelObjectsController, this);
    for (ShopPanelTabButton* tab : tabButtons)
        tab->Initialize(controller, this);
    for (ShopPanelSubTabButton* sub : subTabButtons)
        sub->Initialize(controller, this);
    engine::Ref<ShopPanel> self(this);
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
    // The kinds a discount applies to; a name that is no kind is left out (logged), the rest stand.
    DiscountShopTypes.clear();
    for (const std::string& name : RemoteKind::Split(RemoteValues::ShopDiscountCategory(), ',')) {
        auto type = EnumNames::Parse<ShopType>(name);
        // Parsing is not enough: the kind's name must spell back to exactly the same text. A
        // variant spelling that the parser might accept is thus skipped as well, and logged like
        // an unknown name.
        if (!type || EnumNames::ToString(*type) != name) {
            ZorvikLogger::Log("shop: store_discount_category names no shop kind: \"" + name + "\"",
                              LogEnvironment::Development);
            continue;
        }
        DiscountShopTypes.push_back(*type);
    }
    // The pages of cells sit on a snapping carousel.
    if (_pagesViewport && _pagesContent && _magneticScrollRect == nullptr) {
        engine::SceneObject* holder = _pagesViewport->GetSceneObject();
        // Components already on the viewport object are reused and missing ones are added. This
        // setup, with its two listeners, runs when both the viewport and the content are set and
        // no carousel has been assigned yet.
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
        // The candidates of a random unlock are the page on screen.
        _magneticScrollRect->OnSelectionChanged().AddListener([self](engine::SceneObject* page, int) {
            if (self) self->CheckRandom(page);
        });
    }
}

void ShopPanel::OnDestroy() {
    // The queued calls select tabs, change the game status or carry on an unlock draw, so none of
    // them should still fire once the panel is gone.
    for (auto& h : pending_)
        h.Kill();
}

// Writes the present balance at once, without counting. UpdateMoneyUI later reads this text back
// as the starting number of its animation.
void ShopPanel::ShowPrice() {
    if (randomUnlockText) randomUnlockText->SetText(std::to_string(randomUnlockPrice));
    if (adMoneyText) adMoneyText->SetText(std::to_string(adMoneyPrice));
    if (moneyText) moneyText->SetText(std::to_string(PrefManager::GetMoney()));
}

void ShopPanel::Start() {
    started_ = true;
    if (ShopPanelTabButton* player = FindTab(ShopType::Player)) TabButton(player, false);
    randomUnlockPrice = RemoteValues::ShopUnlockItemPrice();
    adMoneyPrice = RemoteValues::ShopFreeMoneyButton();
    ShowPrice();
    if (PlayerController::instance) PlayerController::instance->SetCanMove(false);
    // Has the last word on the price: it starts again from the remote full price, applies the
    // discount if one is running and redraws, replacing the value shown a few lines above.
    SetDiscountSettings(DataUtility::IsDiscountActive());
}

void ShopPanel::OnHide() {
    if (_shopPanelController && _shopPanelController->Host())
        _shopPanelController->Host()->SetStageVisible(false);
}

void ShopPanel::OnShown() {
    ZorvikPanel::OnShown();
    if (_shopPanelController && _shopPanelController->Host())
        _shopPanelController->Host()->SetStageVisible(true);
    if (_shopPanelObjectsController)
        _shopPanelObjectsController->SetViewport(
            {stageViewport.x, stageViewport.y, stageViewport.z, stageViewport.w});
    GameManager* game = GameManager::instance();
    if (game) {
        // The status must be saved before it is changed to Shop. Saved afterwards, it would be
        // Shop itself, and the exit button would put the game back into the shop state.
        lastStatus = game->ActiveStatus();
        game->ActiveStatus(GameStatus::Shop);
    }
    if (PlayerController::instance) PlayerController::instance->SetCanMove(false);
    // Starts a new visit: kinds equipped last time must not be announced to the player again on
    // exit.
    changeList.clear();
    // The unlock price may still hold a discounted value from the tab used last, so it is read
    // afresh. The ad reward is read here just when it is still zero, that is, when Start has not
    // set it.
    randomUnlockPrice = RemoteValues::ShopUnlockItemPrice();
    if (adMoneyPrice == 0) adMoneyPrice = RemoteValues::ShopFreeMoneyButton();
    ShowPrice();
    engine::Ref<ShopPanel> self(this);
    // The default placement on the Player tab waits 0.02 seconds. The OpenShopTabSubTab,
    // OpenActiveItemPanel and OpenItemPanel requests use the same delay, so one made after this
    // point falls due no earlier than the default and is not meant to be undone by it.
    pending_.push_back(engine::DelayedCall::Run(0.02f, [self] {
        if (!self) return;
        if (ShopPanelTabButton* player = self->FindTab(ShopType::Player)) self->TabButton(player, false);
        const auto& kinds = self->DiscountShopTypes;
        self->SetDiscountSettings(DataUtility::IsDiscountActive() &&
                                  std::find(kinds.begin(), kinds.end(), ShopType::Player) != kinds.end());
        // The remote value is compared with the lower-case name, so it must itself be in lower
        // case to match. Any other value leaves the first sub-tab, which TabButton has just
        // selected.
        if (RemoteValues::ShopOpeningSubCategory() == Lower(EnumNames::ToString(SubShopType::Star))) {
            if (ShopPanelSubTabButton* star = self->FindSubTab(SubShopType::Star))
                self->SubTabButton(star, false);
            if (self->_magneticScrollRect) self->_magneticScrollRect->JumpToPage(0, false);
        }
    }));
    if (_uiManager) UIManager::Raise(_uiManager->OnLeaderboardPopupBackButtonClicked);
    // Without a discount the old price is hidden right away instead of showing until the delayed
    // step above runs.
    if (!DataUtility::IsDiscountActive()) {
        if (OldPriceText) OldPriceText->GetSceneObject()->SetActive(false);
        randomUnlockPrice = RemoteValues::ShopUnlockItemPrice();
        ShowPrice();
    }
}

void ShopPanel::OpenShop(EventSource source) {
    // Remembered for the whole visit: most analytics events sent by the panel name this source as
    // the place the shop was opened from.
    _eventSource = source;
    if (_uiManager) UIManager::Raise(_uiManager->OnShopOpened);
}

ShopPanelTabButton* ShopPanel::FindTab(ShopType type) const {
    for (ShopPanelTabButton* tab : tabButtons)
        if (tab->shopType == type) return tab;
    return nullptr;
}

ShopPanelSubTabButton* ShopPanel::FindSubTab(SubShopType type) const {
    for (ShopPanelSubTabButton* sub : subTabButtons)
        if (sub->subShopType == type) return sub;
    return nullptr;
}

// Analytics calls the Player kind "skin"; the other kinds use their own name in lower case. These
// strings become parts of event names, so changing them splits the collected data.
std::string ShopPanel::GetShopTypeEventName(ShopType type) {
    return type == ShopType::Player ? "skin" : Lower(EnumNames::ToString(type));
}

std::string ShopPanel::GetShopTypeEventName() const {
    return GetShopTypeEventName(activeShopType);
}

// The active tab and kind are set first because SubTabButton, called further down, reads both.
// Selecting a tab, even the current one, goes back to its first sub-tab.
void ShopPanel::TabButton(ShopPanelTabButton* tab, bool isEventable) {
    if (tab == nullptr) return;
    activeTabButton = tab;
    activeShopType = tab->shopType;
    for (ShopPanelTabButton* other : tabButtons)
        if (other != tab) other->ButtonActive(false);
    tab->ButtonActive(true);
    // A tab shows as many sub-tabs as it has buy types, and a placeholder stands in for each
    // hidden one. With three buy types and four sub-tab buttons, the first three show and the
    // fourth gives way to its placeholder.
    const std::size_t shown = tab->buyTypes.size();
    for (std::size_t i = 0; i < subTabButtons.size(); ++i) {
        const bool visible = i < shown;
        subTabButtons[i]->GetSceneObject()->SetActive(visible);
        if (i < subTabButtonsEmptyObjects.size() && subTabButtonsEmptyObjects[i])
            subTabButtonsEmptyObjects[i]->SetActive(!visible);
    }
    // The flag is passed on, so one tap on a tab reports the first sub-tab's event and then the
    // tab's own.
    if (!subTabButtons.empty()) SubTabButton(subTabButtons.front(), isEventable);
    if (_shopPanelObjectsController)
        _shopPanelObjectsController->CreatePrefab(activeShopType,
                                                  ShopPrefManager::GetActiveItem(activeShopType));
    // The discount depends on the tab: it must be running and its remote category list must
    // contain this kind. Moving to a kind outside the list brings the full price back.
    SetDiscountSettings(DataUtility::IsDiscountActive() &&
                        std::find(DiscountShopTypes.begin(), DiscountShopTypes.end(), activeShopType) !=
                            DiscountShopTypes.end());
    if (isEventable && Tracker())
        Tracker()->SendButtonTapped(Level(), "shop_" + GetShopTypeEventName() + "_button", _eventSource);
}

// Does the real refresh of the screen. It needs an active tab, and an index that the tab has no
// buy type for returns before the selection changes, though the highlight is already hidden by
// then.
void ShopPanel::SubTabButton(ShopPanelSubTabButton* subTab, bool isEventable) {
    if (subTab == nullptr || activeTabButton == nullptr) return;
    if (lightImage) lightImage->SetActive(false);
    engine::Color cellColour = engine::Color::White();
    const int i = subTab->Index();
    if (i < 0 || i >= static_cast<int>(activeTabButton->buyTypes.size())) return;
    // One index picks both values: a sub-tab at index 2 uses the tab's third buy type and the
    // SubShopType whose value is 2. The enum's order and the buttons' order must therefore stay in
    // step.
    activeBuyType_ = activeTabButton->buyTypes[static_cast<std::size_t>(i)];
    activeSubShopType = static_cast<SubShopType>(i);
    activeSubTabButton = subTab;
    for (ShopPanelSubTabButton* other : subTabButtons)
        if (other != subTab) other->ButtonActive(false);
    subTab->ButtonActive(true);
    engine::Color highlight = At(_lighterColors, 0, engine::Color::White());
    if (exclusiveEnvironment) exclusiveEnvironment->SetActive(false);
    const auto ui = static_cast<std::size_t>(i);
    // The first three sub-tabs each use the colour entry of their own index. The fourth has a
    // seasonal look, and any further one keeps the present colours with white cells.
    if (i <= 2) {
        if (tabImage) tabImage->SetColor(At(_bottomTabBackgrounds, ui, tabImage->GetColor()));
        if (skyImage) skyImage->SetColor(At(_shopSkyBackgrounds, ui, skyImage->GetColor()));
        if (_shopPanelObjectsController)
            _shopPanelObjectsController->SetSkyColor(At(_shopSkyBackgrounds, ui, engine::Color::White()));
        cellColour = At(thumbnailColors, ui, cellColour);
    } else if (i == 3) {
        if (tabImage) tabImage->SetColor(At(_bottomTabBackgrounds, 3, tabImage->GetColor()));
        // All three conditions are needed: the event is switched on remotely, this player has not
        // finished it, and the theme is unlocked. Otherwise the fourth sub-tab keeps its normal
        // sky.
        const bool halloween = RemoteValues::IsHalloweenActive() && !PrefManager::IsHalloweenEventEnded() &&
                               PrefManager::IsHalloweenThemeUnlocked();
        // Entry 4 is the Halloween sky and entry 3 the normal one. If the list holds four colours,
        // index 4 is out of range and the image keeps the colour it has.
        if (skyImage) skyImage->SetColor(At(_shopSkyBackgrounds, halloween ? 4 : 3, skyImage->GetColor()));
        if (_shopPanelObjectsController)
            _shopPanelObjectsController->SetSkyColor(
                At(_shopSkyBackgrounds, halloween ? 4 : 3, engine::Color::White()));
        if (halloween && exclusiveEnvironment) exclusiveEnvironment->SetActive(true);
        highlight = At(_lighterColors, 1, highlight);
        cellColour = At(thumbnailColors, 3, cellColour);
    }
    if (lightImage)
        if (auto* image = lightImage->GetComponent<engine::Image>()) image->SetColor(highlight);
    if (infoText) {
        engine::Color colour = engine::Color::White();
        if (activeSubShopType == SubShopType::Exclusive)
            if (auto* image = subTab->GetComponent<engine::Image>()) colour = image->GetColor();
        infoText->SetColor(colour);
    }
    // The paid draw and the free-diamond ad belong to random-unlock sub-tabs, so both buttons are
    // hidden for the other buy types.
    const bool unlockButtons = activeBuyType_ == BuyType::RandomUnlock;
    if (_randomUnlockButton) _randomUnlockButton->GetSceneObject()->SetActive(unlockButtons);
    if (_getFreeMoneyAdButton) _getFreeMoneyAdButton->GetSceneObject()->SetActive(unlockButtons);
    std::string info;
    switch (activeBuyType_) {
    case BuyType::Ad:
        info = ShopCommon::Caption("WATCHVIDEOSUNLOCKSPECIAL", "Watch videos to unlock special items");
        break;
    case BuyType::RandomUnlock:
        break;
    case BuyType::Progress:
        info = ShopCommon::Caption("UNLOCKSPECIALITEMS", "Play levels to unlock special items");
        break;
    // The hint shows while the battle pass is on, its time has not ended and the player is no
    // further than its start level. With a start level of 10, level 10 still sees it and level 11
    // gets an empty text.
    case BuyType::Exclusive:
        if (RemoteValues::IsBattlePassActive() &&
            PrefManager::GetLevel() <= RemoteValues::BattlePassStartLevel() &&
            !DataUtility::IsBattlePassTimeEnded)
            info = "UNLOCK exclusive items as you play Zaro Diva!";
        break;
    }
    // Set even when empty, so the hint of the previous sub-tab does not stay on screen.
    if (infoText) infoText->SetText(info);
    const auto items = _shopPanelController
                           ? _shopPanelController->GetShopItems(activeShopType, activeSubShopType)
                           : std::vector<const ShopItemData*>{};
    // The cells are reused between sub-tabs, so each one is set again, including those left over.
    // With nine items and twelve cells, the last three receive a null item and a true final flag
    // instead of keeping their old contents.
    for (std::size_t k = 0; k < shopButtons.size(); ++k) {
        const ShopItemData* item = k < items.size() ? items[k] : nullptr;
        shopButtons[k]->SetButton(item, activeBuyType_, cellColour, item == nullptr);
    }
    if (_magneticScrollRect) {
        _magneticScrollRect->ArrangeElements();
        _magneticScrollRect->SetIndicatorSelectedColor(cellColour);
        // Has to follow the filling of the cells, since it looks for locked ones on the page.
        // Without a carousel, the parent of the first cell is treated as the page.
        CheckRandom(_magneticScrollRect->CurrentPageObject());
    } else if (!shopButtons.empty() && shopButtons.front()->GetTransform()->Parent()) {
        CheckRandom(shopButtons.front()->GetTransform()->Parent()->GetSceneObject());
    }
    if (_shopPanelObjectsController) _shopPanelObjectsController->UpdatePlatform(activeSubShopType);
    if (isEventable && Tracker())
        Tracker()->SendButtonTapped(Level(),
                                    "shop_" + GetShopTypeEventName() + "_" +
                                        Lower(EnumNames::ToString(activeSubShopType)) + "_tab_button",
                                    _eventSource);
}

// Begins from the full remote price each time, so calling it repeatedly does not discount a price
// that is already discounted. Both branches end in ShowPrice, which keeps the button's text equal
// to the amount that will be charged.
void ShopPanel::SetDiscountSettings(bool active) {
    const int full = RemoteValues::ShopUnlockItemPrice();
    randomUnlockPrice = full;
    if (!active) {
        if (OldPriceText) OldPriceText->GetSceneObject()->SetActive(false);
        ShowPrice();
        return;
    }
    if (OldPriceText) {
        OldPriceText->GetSceneObject()->SetActive(true);
        OldPriceText->SetText(std::to_string(full));
    }
    OldPrice = full;
    randomUnlockPrice = ShopCommon::DiscountedPrice(full);
    NewPrice = randomUnlockPrice;
    ShowPrice();
}

// A single highlight object is moved from cell to cell. Its local position is cleared after the
// change of parent so that it sits at the new cell's origin, and SubTabButton hides it when the
// cells are refilled.
void ShopPanel::SetLighter(engine::Transform* cell) {
    if (lightImage == nullptr || cell == nullptr) return;
    lightImage->SetActive(true);
    lightImage->GetTransform()->SetParent(cell, false);
    lightImage->GetTransform()->SetLocalPosition({0, 0, 0});
    lightImage->GetTransform()->SetAsFirstSibling();
}

void ShopPanel::SetButtonAlpha(ZorvikButton* button, float alpha) {
    ShopCommon::SetButtonAlpha(button, alpha);
}

// Blocks or frees the screen around a draw. It changes the blocker and the buttons' opacity but
// not whether the unlock button can be pressed, which is why CheckRandom is called after it when a
// draw ends.
void ShopPanel::SetActiveControl(bool active) {
    if (clickBlocker) clickBlocker->SetActive(!active);
    SetButtonAlpha(_getFreeMoneyAdButton, active ? 1.0f : 0.5f);
    SetButtonAlpha(_randomUnlockButton, active ? 1.0f : 0.5f);
}

// A page replaces the list of candidates; null keeps the present list and just refreshes the
// button. The button can be pressed when there is a candidate and no draw is running, while its
// opacity follows the candidates alone.
void ShopPanel::CheckRandom(engine::SceneObject* page) {
    if (page != nullptr) activeShopButtons = ShopCommon::LockedCells<ShopPanelShopButton>(page);
    const bool any = !activeShopButtons.empty();
    if (_randomUnlockButton) _randomUnlockButton->SetInteractable(any && !unlocking_);
    SetButtonAlpha(_randomUnlockButton, any ? 1.0f : 0.5f);
}

void ShopPanel::OnRandomUnlockButtonClicked() {
    if (unlocking_) return;
    // Comes before unlocking_ is set, so a refusal, for example with no candidates on the page,
    // leaves the panel as usable as before.
    if (!ShopCommon::PayForRandomUnlock(activeShopButtons.empty(), randomUnlockPrice, _uiManager, moneyText))
        return;
    unlocking_ = true;
    SetActiveControl(false);
    if (_randomUnlockButton) _randomUnlockButton->SetInteractable(false);
    UnlockStep(0, nullptr);
}

// One hop of the draw, which continues by queuing itself with the next step number. The list is
// read anew each time because a page change can replace it. With three candidates, steps 0 to 5
// move the highlight and step 6, about 1.2 seconds in, unlocks.
void ShopPanel::UnlockStep(int step, ShopPanelShopButton* picked) {
    // Also releases the panel. If this returned with unlocking_ still set, the unlock and exit
    // buttons would go on ignoring taps.
    if (activeShopButtons.empty()) { // every candidate went away meanwhile
        unlocking_ = false;
        SetActiveControl(true);
        CheckRandom(nullptr);
        return;
    }
    const int n = static_cast<int>(activeShopButtons.size());
    picked = activeShopButtons[static_cast<std::size_t>(engine::Random::Range(0, n))];
    if (step >= 2 * n) {
        FinishUnlock(picked);
        return;
    }
    SetLighter(picked->GetTransform());
    engine::Ref<ShopPanel> self(this);
    pending_.push_back(engine::DelayedCall::Run(kStepSeconds, [self, step] {
        if (self) self->UnlockStep(step + 1, nullptr);
    }));
}

void ShopPanel::FinishUnlock(ShopPanelShopButton* picked) {
    picked->Unlock();
    ShopCommon::ReportRandomUnlock(GetShopTypeEventName(), randomUnlockPrice, _eventSource);
    // The order matters from here on. The cell leaves the list first, so it is no longer counted
    // as a candidate; unlocking_ is cleared before CheckRandom reads it; and SetActiveControl sets
    // full opacity, which CheckRandom then lowers to 0.5 if that was the last locked cell.
    std::erase(activeShopButtons, picked);
    unlocking_ = false;
    SetActiveControl(true);
    CheckRandom(nullptr);
}

void ShopPanel::OnGetFreeMoneyAdButtonClicked() {
    GameManager* game = GameManager::instance();
    // Records that a rewarded ad from this spot is in progress; the reward callback puts the
    // previous location back.
    if (game) game->SetAppClosedLocation(AppClosedLocation::shop_getfree_rw);
    if (Tracker())
        Tracker()->SendButtonTapped(Level(), "rw_shop_" + GetShopTypeEventName() + "_get_free_button",
                                    _eventSource);
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr || _getFreeMoneyAdButton == nullptr) return;
    engine::Ref<ShopPanel> self(this);
    ads->ShowRewarded(
        _getFreeMoneyAdButton->EventName, _getFreeMoneyAdButton->GetTransform(),
        [self] {
            if (!self) return;
            if (GameManager* g = GameManager::instance()) g->SetPreviousAppClosedLocation();
            // The balance changes before the transaction is sent, so the reported total already
            // includes the reward. The coin animation below affects the display alone, and the
            // diamonds are granted even if it cannot run.
            PrefManager::ChangeMoney(self->adMoneyPrice, 1.0f);
            if (Tracker())
                Tracker()->SendTransaction(Level(), "diamond", self->adMoneyPrice, PrefManager::GetMoney(),
                                           "rw_shop_" + self->GetShopTypeEventName() + "_" +
                                               EnumNames::ToString(EventSource::get_free_button) + "_tapped");
            UIManager* ui = self->_uiManager;
            engine::SceneObject* burst =
                ui && self->coinAnimationPrefab ? ui->PoolGetObject(self->coinAnimationPrefab) : nullptr;
            // With no UI manager, no prefab or no object from the pool, the counter runs at once.
            // Otherwise it starts when the coins finish, after the burst has gone back to the
            // pool.
            if (burst == nullptr) {
                self->UpdateMoneyUI(0.35f, 0);
                return;
            }
            burst->GetTransform()->SetParent(self->GetTransform(), false);
            burst->SetActive(true);
            if (auto* coins = burst->GetComponent<CoinAnimation>()) {
                coins->SetTargetTransform(self->_coinAnimationTarget);
                engine::Ref<engine::SceneObject> made(burst);
                coins->AnimateCoin(self->_getFreeMoneyAdButton->GetTransform(), [ui, made] {
                    if (ui && made) ui->PoolReturnObject(made.Get());
                    if (ui) UIManager::Raise(ui->OnUpdateShopMoneyUI, 0.35f, 0.0f);
                });
            }
        },
        [] {}, [] {});
}

void ShopPanel::WatchAd(ShopPanelShopButton* cell) {
    if (cell == nullptr || cell->Item() == nullptr) return;
    if (GameManager* game = GameManager::instance())
        game->SetAppClosedLocation(AppClosedLocation::shop_3x_rw);
    // GiveShopAdsButtonReward takes the cell from this field, not from the callback, so the field
    // has to be set before the ad is shown.
    activeAdButton = cell;
    const std::string id = cell->Item()->ItemId;
    if (Tracker()) {
        if (id == kMummy) {
            AnalyticsParameters p;
            p.Set("offer", std::string("mummy_character"));
            Tracker()->SendButtonTapped(Level(), "rw_limited_time_offer", p, EventSource::Undefined);
        } else {
            AnalyticsParameters p;
            p.Set("item", id);
            p.Set("k", std::string("v"));
            p.Set("rw_count", ShopPrefManager::GetAdCount(id));
            Tracker()->SendButtonTapped(Level(), "rw_shop_" + GetShopTypeEventName() + "_unlock_item", p,
                                        _eventSource);
        }
    }
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr || cell->Button() == nullptr) return;
    engine::Ref<ShopPanel> self(this);
    ads->ShowRewarded(
        cell->Button()->EventName, cell->GetTransform(),
        [self] {
            if (self) self->GiveShopAdsButtonReward();
        },
        [] {}, [] {});
}

void ShopPanel::GiveShopAdsButtonReward() {
    ShopPanelShopButton* cell = activeAdButton;
    if (cell == nullptr || cell->Item() == nullptr) return;
    // Copied before RewardAd runs, so the report names the advertised item whatever that call does
    // to the cell. The ad count below is read after it, whereas WatchAd reports the count from
    // before.
    const std::string id = cell->Item()->ItemId;
    cell->RewardAd();
    if (GameManager* game = GameManager::instance()) game->SetPreviousAppClosedLocation();
    if (Tracker() == nullptr) return;
    if (id == kMummy) {
        AnalyticsParameters p;
        p.Set("offer", std::string("mummy_character"));
        Tracker()->SendAdsStatus(Level(), AdvertisementEventStatus::rw_limited_time_offer_completed, p,
                                 EnumNames::ToString(EventSource::Undefined));
    } else {
        AnalyticsParameters p;
        p.Set("source", EnumNames::ToString(EventSource::shop_ad_button));
        p.Set("shop_tab", GetShopTypeEventName());
        p.Set("item", Lower(id));
        p.Set("rw_count", ShopPrefManager::GetAdCount(id));
        Tracker()->SendAdsStatus(Level(), AdvertisementEventStatus::rw_ad_completed, p,
                                 EnumNames::ToString(_eventSource));
    }
}

// Listeners of OnShopItemUnlocked run before the purchase is stored, so they must not expect to
// find the item already owned. The remaining count sent further down is read after SetBuy.
void ShopPanel::UnlockShopItem(const ShopItemData& item, EventSource source) {
    if (_uiManager) UIManager::Raise(_uiManager->OnShopItemUnlocked, item.ShopType);
    ShopPrefManager::SetBuy(item.ItemId);
    activeShopType = item.ShopType;
    // A caller that passes Undefined, as UnlockAndSelectItem does, gets the source the shop was
    // opened from.
    const EventSource effective = source != EventSource::Undefined ? source : _eventSource;
    if (Tracker()) {
        if (item.ItemId == kMummy) {
            AnalyticsParameters p;
            p.Set("offer", std::string("mummy_character"));
            Tracker()->SendLimitedTimeOfferUnlocked(Level(), p);
        } else {
            Tracker()->SendShopUnlockItem(Level(),
                                          "shop_unlock_" + GetShopTypeEventName(item.ShopType) + "_" +
                                              Lower(EnumNames::ToString(item.SubShopType)),
                                          item.ItemId, effective);
        }
        Tracker()->SendShopItemTypeStatus(Level(), EnumNames::ToString(item.ShopType),
                                          ShopPrefManager::RemainingItemCount(item.ShopType), effective);
    }
    if (RemoteValues::NewHairRotationActive() && item.ShopType == ShopType::Hair)
        LastUnlockedHairColors::AddUnlocked(item.ItemId);
}

void ShopPanel::AddChangeList(ShopType type) {
    // Keeps each kind once, in the order first equipped: Hair, Player, Hair gives Hair, Player. On
    // exit the player is thus told once about each changed kind.
    if (std::find(changeList.begin(), changeList.end(), type) == changeList.end()) changeList.push_back(type);
}

// Stores the item as given, so the caller must pass one the player may equip. The kind is noted
// too, and the character in the game takes over the change when the shop is left.
void ShopPanel::SelectShopItem(const ShopItemData& item) {
    ShopPrefManager::SetActiveItem(item.ShopType, item.ItemId);
    AddChangeList(item.ShopType);
    if (Tracker())
        Tracker()->SendShopEquipped(Level(),
                                    "shop_equipped_" + GetShopTypeEventName(item.ShopType) + "_" +
                                        Lower(EnumNames::ToString(item.SubShopType)),
                                    item.AnalyticsName(), _eventSource);
    if (RemoteValues::NewHairRotationActive() && item.ShopType == ShopType::Hair)
        LastUnlockedHairColors::MoveSelectedToLast(item.ItemId);
}

void ShopPanel::UnlockAndSelectItem(const std::string& itemId) {
    if (_shopPanelController == nullptr) return;
    const ShopItemData* item = _shopPanelController->GetShopItemData(itemId);
    if (item == nullptr) {
        ZorvikLogger::WarningLog("shop: no item \"" + itemId + "\" to unlock; nothing granted",
                                 LogEnvironment::Production);
        return;
    }
    if (_uiManager) UIManager::Raise(_uiManager->OnControlShopPlayerPlayAnimation, true);
    _shopPanelController->ProcessToShop(*item);
    UnlockShopItem(*item, EventSource::Undefined);
    SelectShopItem(*item);
    engine::Ref<ShopPanel> self(this);
    // Runs late on purpose of order: an OnShown within these 0.05 seconds saves whatever status
    // was active, and this then sets lastStatus to MainPanel, so the exit button leads to the main
    // menu.
    pending_.push_back(engine::DelayedCall::Run(0.05f, [self] {
        if (!self) return;
        if (GameManager* game = GameManager::instance()) game->ActiveStatus(GameStatus::Shop);
        self->lastStatus = GameStatus::MainPanel;
    }));
}

// Equips without unlocking, and leaves the game status and lastStatus alone, unlike
// UnlockAndSelectItem. An unknown id does nothing.
void ShopPanel::OpenShopAndSelectItem(const std::string& itemId) {
    if (_shopPanelController == nullptr) return;
    const ShopItemData* item = _shopPanelController->GetShopItemData(itemId);
    if (item == nullptr) return;
    _shopPanelController->ProcessToShop(*item);
    SelectShopItem(*item);
    if (_uiManager) UIManager::Raise(_uiManager->OnControlShopPlayerPlayAnimation, true);
}

// Works from the outside in, because selecting a tab resets the sub-tab and selecting a sub-tab
// rearranges the pages. A null subType keeps the tab's first sub-tab, and a negative page leaves
// the carousel where it is.
void ShopPanel::PlaceAt(ShopType type, const SubShopType* subType, int page, bool reported) {
    ShopPanelTabButton* tab = FindTab(type);
    if (tab == nullptr) return;
    TabButton(tab, reported);
    if (subType != nullptr)
        if (ShopPanelSubTabButton* sub = FindSubTab(*subType)) SubTabButton(sub, reported);
    if (page >= 0 && _magneticScrollRect) _magneticScrollRect->JumpToPage(page, false);
}

void ShopPanel::OpenShopTabSubTab(ShopType type, SubShopType subType) {
    engine::Ref<ShopPanel> self(this);
    pending_.push_back(engine::DelayedCall::Run(0.02f, [self, type, subType] {
        if (self) self->PlaceAt(type, &subType, 0, false);
    }));
}

void ShopPanel::OpenActiveItemPanel(ShopType type, const std::string& itemId) {
    const ShopItemData* item = _shopPanelController ? _shopPanelController->GetShopItemData(itemId) : nullptr;
    if (item == nullptr) return;
    // The sub-type and page are copied out now, so the delayed call does not depend on the item
    // pointer.
    const SubShopType sub = item->SubShopType;
    // Six cells make a page and pages count from zero: an item with Order 13 gives 13 / 6 = 2, the
    // third page, which holds orders 12 to 17.
    const int page = item->Order / 6;
    engine::Ref<ShopPanel> self(this);
    pending_.push_back(engine::DelayedCall::Run(0.02f, [self, type, sub, page] {
        if (self) self->PlaceAt(type, &sub, page, false);
    }));
}

void ShopPanel::OpenItemPanel(ShopType type) {
    engine::Ref<ShopPanel> self(this);
    pending_.push_back(engine::DelayedCall::Run(0.02f, [self, type] {
        if (self) self->PlaceAt(type, nullptr, -1, false);
    }));
}

void ShopPanel::UpdateMoneyUI(float time, float delay) {
    if (moneyText == nullptr) return;
    int shown = 0;
    // Counting starts from the number on screen: with "250" shown and a balance of 300, it runs
    // from 250 to 300. std::stoi throws on empty or non-numeric text, and the counter then starts
    // at the balance itself, so no false change is shown.
    try {
        shown = std::stoi(moneyText->GetText());
    } catch (const std::exception&) {
        shown = PrefManager::GetMoney();
    }
    engine::UiTweens::Counter(moneyText, shown, PrefManager::GetMoney(), time)
        .SetDelay(delay)
        .SetTarget(moneyText);
}

void ShopPanel::SendShopScrollEvent(engine::SwipeDirection swipe) {
    if (Tracker() == nullptr) return;
    Tracker()->SendShopTabSwipe(Level(),
                                "shop_" + GetShopTypeEventName() + "_" +
                                    Lower(EnumNames::ToString(activeSubShopType)) + "_tab_swipe_" +
                                    Lower(std::string(engine::SwipeDirectionName(swipe))),
                                _eventSource);
}

void ShopPanel::OnExitButtonClicked() {
    // Leaving is refused during a draw, so a paid unlock can reach FinishUnlock before the status
    // is restored and the panel hidden.
    if (unlocking_) return;
    if (_uiManager) UIManager::Raise(_uiManager->OnShopClosed);
    UIManager::Raise(UIManager::OnPanelChanged);
    GameManager* game = GameManager::instance();
    if (game) {
        game->SetPreviousAppClosedLocation();
        if (game->_runCamera)
            if (auto* camera = game->_runCamera->GetComponent<engine::Camera>()) camera->SetEnabled(true);
        game->ActiveStatus(lastStatus);
        // After a finished game the list is emptied, so the loop below announces no kinds and the
        // character update gets an empty list. If the restored status is ChestPanel, the
        // end-of-game event is raised with a win and no delay. The check has to follow the
        // restoring of lastStatus, since it reads the active status.
        if (game->gameFinish) {
            changeList.clear();
            if (game->ActiveStatus() == GameStatus::ChestPanel && _uiManager)
                UIManager::Raise(_uiManager->OnGameEnd, GameResult::Win, 0.0f);
        }
    }
    engine::Haptics::MediumImpact();
    if (PlayerController::instance) PlayerController::instance->SetCanMove(true);
    if (game && game->debugActive) {
        // The debug panel's canvas comes back on top (when the scene has one).
    } else if (_uiManager) {
        UIManager::Raise(_uiManager->OnControlGiftBar, true);
    }
    if (_shopPanelObjectsController) _shopPanelObjectsController->DestroyAllChild();
    // Each equipped kind is announced separately, then the whole list goes to the character in one
    // update. Both come after the gameFinish branch, which may have cleared the list.
    if (_uiManager)
        for (ShopType type : changeList)
            UIManager::Raise(_uiManager->OnPlayerChangedItem, type);
    if (PlayerCreater* creater = PlayerCreater::instance())
        creater->UpdateCharacter(changeList, "", "", true);
    if (Tracker()) Tracker()->SendButtonTapped(Level(), "shop_exit_button");
    // The controller closes the panel when there is one; Hide is the fallback for a panel without
    // it.
    if (_shopPanelController)
        _shopPanelController->HidePanel();
    else
        Hide();
}

} // namespace StudioZorvik
