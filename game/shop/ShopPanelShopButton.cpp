/*
 * Shows one cell of the shop and turns clicks and finished ads into unlocked or worn items.
 * Initialize gathers the cell's parts; SetButton then gives it an item, closes or opens it, and
 * fills it by BuyType. A click wears an owned item or asks the panel for an ad, while RewardAd and
 * Unlock raise the unlock event and then wear the item. Choices go out as UI manager events first,
 * and the highlight, the stage and the cell follow. Ownership is read again from ShopPrefManager
 * before each use, since isBuy is only a cached copy.
 */
#include "game/shop/ShopPanelShopButton.h"

#include "game/core/DataUtility.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/ShopSprites.h"
#include "game/framework/GameObjectExt.h"
#include "game/shop/ShopCountdown.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopPanelObjectsController.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace StudioZorvik {

namespace {

// This item has rules of its own: it is worn with the default hair style, its offer can end for
// players who do not own it, and the number of ads it takes is a remote value.
const std::string kMummy = "Player30";

using ShopCommon::FindNamed;
using ShopCommon::IsNullSprite;

template <class T> T* Named(engine::SceneObject* root, std::string_view name) {
    engine::SceneObject* o = FindNamed(root, name);
    return o ? o->GetComponent<T>() : nullptr;
}

void Show(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

} // namespace

void ShopPanelShopButton::Initialize(UIManager* uiManager, ShopPanelObjectsController* stage,
                                     ShopPanel* panel) {
    _uiManager = uiManager;
    _shopPanelObjectsController = stage;
    _shopPanel = panel;
    button = GetComponent<ZorvikButton>();
    buttonImage = GetComponent<engine::Image>();
    engine::SceneObject* self = GetSceneObject();
    if (_itemImage == nullptr) _itemImage = Named<engine::Image>(self, "Picture");
    engine::Transform* page = GetTransform()->Parent();
    // Numbers the cells across pages: with a pageItemCount of 9, the fifth cell (index 4) of the
    // third page (index 2) gets 4 + 2 * 9 = 22. The order of cells and pages in the scene
    // therefore matters.
    buttonIndex = GetTransform()->GetSiblingIndex() + (page ? page->GetSiblingIndex() * pageItemCount : 0);
    if (adGo == nullptr) adGo = FindNamed(self, "ADButton");
    if (adText == nullptr && adGo) adText = Named<engine::Text>(adGo, "Label");
    if (lockImage == nullptr) lockImage = FindNamed(self, "LockImage");
    if (_eventImage == nullptr) _eventImage = Named<engine::Image>(self, "EventBadge");
    if (_discountType1 == nullptr) _discountType1 = FindNamed(self, "DiscountTimer");
    if (_discountType2 == nullptr) _discountType2 = FindNamed(self, "DiscountPercent");
    if (_discountType3 == nullptr) _discountType3 = FindNamed(self, "DiscountSale");
    if (_discountText == nullptr && _discountType2)
        _discountText = Named<engine::Text>(_discountType2, "Text");
    if (_oldPriceText == nullptr) _oldPriceText = Named<engine::Text>(self, "OldPrice");
    if (_newPriceText == nullptr) _newPriceText = Named<engine::Text>(self, "NewPrice");
    if (_discountTimeText == nullptr && _discountType1)
        _discountTimeText = ShopCountdown::Find(_discountType1);
    if (_eventImage) _eventImage->GetSceneObject()->SetActive(false);
    if (DataUtility::IsDiscountActive() && _discountTimeText)
        ShopCountdown::Start(_discountTimeText, "ShopPanelShopButton", PrefManager::DiscountEndDate(), {});
    if (button) {
        engine::Ref<ShopPanelShopButton> ref(this);
        button->OnClick().AddListener([ref] {
            if (ref) ref->ButtonClick();
        });
    }
}

// In this mode a locked random or progress item shows its own picture at half alpha with a lock,
// instead of hiding behind a question mark or silhouette. It depends on _subShopType, so SetButton
// sets that before filling.
bool ShopPanelShopButton::VisibleMode() const {
    return RemoteValues::ShopVisible() && _subShopType == SubShopType::Hot;
}

void ShopPanelShopButton::RefreshIsBuy() {
    isBuy = _shopItemData != nullptr && ShopPrefManager::GetIsBuy(_shopItemData->ItemId);
}

void ShopPanelShopButton::SetPicture(const std::string& sprite) {
    if (_itemImage) _itemImage->SetSprite(sprite);
}

void ShopPanelShopButton::SetAlpha(float alpha) {
    if (_itemImage == nullptr) return;
    engine::Color c = _itemImage->GetColor();
    c.a = alpha;
    _itemImage->SetColor(c);
}

void ShopPanelShopButton::Fit() {
    if (_itemImage == nullptr || IsNullSprite(_itemImage->Sprite())) return;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(_itemImage->GetTransform()))
        rect->SetSizeDelta({pictureSize, pictureSize});
    _itemImage->GetTransform()->SetLocalScale({1, 1, 1});
}

// Tints the picture only when it has no sprite, so it has to run after the fill methods have
// picked one. A sub-tab past the end of noThumbnailColors keeps its colour.
void ShopPanelShopButton::NullTint() {
    if (_itemImage == nullptr || _shopPanel == nullptr || !IsNullSprite(_itemImage->Sprite())) return;
    const auto i = static_cast<std::size_t>(_subShopType);
    if (i < _shopPanel->noThumbnailColors.size()) _itemImage->SetColor(_shopPanel->noThumbnailColors[i]);
}

ShopCommon::DiscountBadges ShopPanelShopButton::Badges() const {
    return {_discountType1, _discountType2, _discountType3, _discountText, _oldPriceText, _newPriceText};
}

void ShopPanelShopButton::ShowDiscountBadge(bool show) {
    ShopCommon::HideDiscountBadges(Badges());
    if (!show) return;
    ShopCommon::ShowDiscountBadge(Badges(), _shopPanel != nullptr, _shopPanel ? _shopPanel->OldPrice : 0,
                                  _shopPanel ? _shopPanel->NewPrice : 0);
}

int ShopPanelShopButton::VisibleDiscountBadge() const {
    return ShopCommon::VisibleDiscountBadge(Badges());
}

void ShopPanelShopButton::SetButton(const ShopItemData* item, BuyType type, engine::Color colour,
                                    bool closed) {
    _shopItemData = item;
    if (_eventImage) _eventImage->GetSceneObject()->SetActive(false);
    if (buttonImage) buttonImage->SetColor(colour);
    if (_itemImage) _itemImage->SetColor(engine::Color::White());
    bool close = closed || item == nullptr;
    // While kMummy is worn, only the default hair style can be chosen, so the other styles are
    // closed.
    if (!close && item->ShopType == ShopType::HairStyle &&
        item->ItemId != ShopPrefManager::DEFAULT_HAIRSTYLE &&
        ShopPrefManager::GetActiveItem(ShopType::Player) == kMummy)
        close = true;
    if (!close && item->ItemId == kMummy && !ShopPrefManager::GetIsBuy(kMummy) &&
        DataUtility::IsMummyOfferTimeEnded)
        close = true;
    if (close) {
        CloseButton();
        return;
    }
    // These members are set before SetIconScale and the fill methods, which read the name, type
    // and sub-tab from them.
    ItemName = item->ItemId;
    SetPicture(item->ItemImage);
    _shopType = item->ShopType;
    _subShopType = item->SubShopType;
    buttonColor = colour;
    buyType = type;
    SetIconScale(_shopType, buyType);
    ShowDiscountBadge(false);
    // OpenButton turns the ad area and the lock on whatever the type; the fill method chosen below
    // turns off what does not apply, so it has to come second.
    OpenButton();
    switch (buyType) {
    case BuyType::Ad:
        FillAdArea();
        break;
    case BuyType::RandomUnlock:
        FillRandomArea();
        break;
    case BuyType::Progress:
        FillProgressArea();
        break;
    case BuyType::Exclusive:
        FillExclusiveArea();
        break;
    }
    if (_shopPanel && ShopPrefManager::GetActiveItem(_shopType) == ItemName)
        _shopPanel->SetLighter(GetTransform());
}

void ShopPanelShopButton::OpenButton() {
    Show(adGo, true);
    if (_itemImage) _itemImage->SetEnabled(true);
    SetAlpha(1);
    if (button) button->SetInteractable(true);
    if (buttonImage) {
        engine::Color c = buttonImage->GetColor();
        c.a = 1;
        buttonImage->SetColor(c);
    }
    isActive = true;
    Show(lockImage, true);
    // The first cell speaks for its whole page: opening it shows the page, and closing it in
    // CloseButton hides it.
    if (GetTransform()->GetSiblingIndex() == 0 && GetTransform()->Parent())
        GetTransform()->Parent()->GetSceneObject()->SetActive(true);
}

void ShopPanelShopButton::CloseButton() {
    Show(adGo, false);
    if (_itemImage) _itemImage->SetEnabled(false);
    if (button) button->SetInteractable(false);
    if (buttonImage) {
        engine::Color c = buttonImage->GetColor();
        c.a = 0.6f;
        buttonImage->SetColor(c);
    }
    isActive = false;
    // Without an item, clicks, selection and ad rewards stop at their first test. The types and
    // buyType keep their old values, so they say nothing about a closed cell.
    _shopItemData = nullptr;
    ItemName.clear();
    Show(lockImage, false);
    ShowDiscountBadge(false);
    if (GetTransform()->GetSiblingIndex() == 0 && GetTransform()->Parent())
        GetTransform()->Parent()->GetSceneObject()->SetActive(false);
}

void ShopPanelShopButton::SetIconScale(ShopType type, BuyType type2) {
    RefreshIsBuy();
    if (_itemImage == nullptr) return;
    auto* rect = dynamic_cast<engine::RectTransform*>(_itemImage->GetTransform());
    if (rect == nullptr) return;
    // Hair that is owned or unlocked by ads sits 27 units higher, except on the Exclusive sub-tab.
    // A random-unlock hair thus moves from 0 to 27 once owned, which is why the unlock paths call
    // this method again.
    if (type == ShopType::Hair && (isBuy || type2 == BuyType::Ad) && _subShopType != SubShopType::Exclusive) {
        rect->SetAnchoredPosition({0, 27});
    } else {
        rect->SetAnchoredPosition({0, 0});
        rect->SetLocalScale({1, 1, 1});
    }
}

// Shows ads watched against ads needed, as in "1/3". The fixed 3 goes with the count > 2 test in
// RewardAd, and the two have to change together.
std::string ShopPanelShopButton::AdLabel() const {
    if (_shopItemData == nullptr) return {};
    const std::string count = std::to_string(ShopPrefManager::GetAdCount(_shopItemData->ItemId));
    if (_shopItemData->ItemId == kMummy)
        return count + "/" + std::to_string(RemoteValues::MummyOfferUnlockRwAmount());
    if (_shopItemData->ItemId.find("Ombrel") != std::string::npos)
        return count + "/" + std::to_string(RemoteValues::OmbrelItemsUnlockRwAmount());
    return count + "/3";
}

void ShopPanelShopButton::FillAdArea() {
    RefreshIsBuy();
    Show(lockImage, false);
    if (_eventImage) _eventImage->GetSceneObject()->SetActive(false);
    Fit();
    if (isBuy) {
        Show(adGo, false);
    } else {
        Show(adGo, true);
        if (adText) adText->SetText(AdLabel());
    }
    NullTint();
}

void ShopPanelShopButton::FillRandomArea() {
    Show(adGo, false);
    if (_eventImage) _eventImage->GetSceneObject()->SetActive(false);
    RefreshIsBuy();
    const ShopSprites& sprites = ShopSprites::Shared();
    if (!VisibleMode()) {
        Show(lockImage, false);
        if (isBuy) {
            // An earlier fill may have left a question mark or silhouette here, so the item's own
            // picture is put back.
            if (_shopItemData) SetPicture(_shopItemData->ItemImage);
            Fit();
            ShowDiscountBadge(false);
        } else {
            const bool discounted =
                _shopPanel && DataUtility::IsDiscountActive() && _subShopType == SubShopType::Hot &&
                std::find(_shopPanel->DiscountShopTypes.begin(), _shopPanel->DiscountShopTypes.end(),
                          _shopType) != _shopPanel->DiscountShopTypes.end();
            ShowDiscountBadge(discounted);
            // The silhouette needs ShopIconType 2 and a type listed by the panel, but, unlike the
            // badge above, neither a running discount nor the Hot sub-tab. Other locked items get
            // the question mark.
            const bool silhouette =
                RemoteValues::ShopIconType() == 2 && _shopPanel &&
                std::find(_shopPanel->DiscountShopTypes.begin(), _shopPanel->DiscountShopTypes.end(),
                          _shopType) != _shopPanel->DiscountShopTypes.end();
            SetPicture(silhouette ? sprites.GetSilhouetteSprite(_shopType, ItemName)
                                  : sprites.questionSprite);
            Fit();
        }
    } else {
        Fit();
        Show(lockImage, !isBuy);
        SetAlpha(isBuy ? 1.0f : 0.5f);
    }
    NullTint();
}

// A locked item gets the question mark with no discount badge or silhouette, unless VisibleMode
// lets its picture show at alpha 0.5 with a lock.
void ShopPanelShopButton::FillProgressArea() {
    Show(adGo, false);
    if (_eventImage) _eventImage->GetSceneObject()->SetActive(false);
    RefreshIsBuy();
    if (!VisibleMode()) {
        Show(lockImage, false);
        if (!isBuy) SetPicture(ShopSprites::Shared().questionSprite);
        Fit();
    } else {
        Fit();
        Show(lockImage, !isBuy);
        SetAlpha(isBuy ? 1.0f : 0.5f);
    }
    NullTint();
}

// Unlike a progress item, a locked exclusive one keeps its own picture outside VisibleMode and is
// marked by the lock alone. The event badge appears only when GetEventImage finds an icon; an
// empty name means there is none.
void ShopPanelShopButton::FillExclusiveArea() {
    Show(adGo, false);
    RefreshIsBuy();
    Show(lockImage, true);
    if (_eventImage) {
        const std::string badge = GetEventImage();
        _eventImage->GetSceneObject()->SetActive(!badge.empty());
        if (!badge.empty()) _eventImage->SetSprite(badge);
    }
    if (isBuy) Show(lockImage, false);
    Fit();
    if (VisibleMode()) SetAlpha(isBuy ? 1.0f : 0.5f);
    NullTint();
}

std::string ShopPanelShopButton::GetEventImage() const {
    return ShopCommon::ThemeIcon(
        _shopItemData, {_halloweenIcon, _christmasIcon, _valentinesIcon, _springBreakIcon, _summerIcon});
}

void ShopPanelShopButton::UpdateButton() {
    switch (buyType) {
    case BuyType::Progress:
    case BuyType::Exclusive:
        FillProgressArea();
        break;
    case BuyType::RandomUnlock:
        FillRandomArea();
        break;
    case BuyType::Ad:
        FillAdArea();
        break;
    }
}

void ShopPanelShopButton::ButtonClick() {
    if (!isActive || _shopItemData == nullptr) return;
    RefreshIsBuy();
    if (isBuy) {
        SelectItem();
    } else if (buyType == BuyType::Ad && _shopPanel) {
        _shopPanel->WatchAd(this);
    }
}

void ShopPanelShopButton::SelectItem() {
    if (_shopItemData == nullptr || _uiManager == nullptr) return;
    if (ShopPrefManager::GetActiveItem(_shopType) == ItemName) return;
    auto straightenHair = [&] {
        // The event goes first because the stage's HairStyle case reads the active style from
        // ShopPrefManager, not the id it is given.
        UIManager::Raise(_uiManager->OnSelectShopItem, ShopPrefManager::DEFAULT_HAIRSTYLE);
        if (_shopPanel) _shopPanel->SetLighter(GetTransform());
        if (_shopPanelObjectsController)
            _shopPanelObjectsController->CreatePrefab(ShopType::HairStyle,
                                                      ShopPrefManager::DEFAULT_HAIRSTYLE);
    };
    if (_shopType == ShopType::Hair && ShopPrefManager::GetActiveItem(ShopType::Hair) == "OmbrelHair1")
        straightenHair();
    if (ItemName == kMummy) straightenHair();
    // Copied so that the stage gets the item that was picked even if a handler of the event
    // refills this cell.
    const std::string id = ItemName;
    const ShopType type = _shopType;
    UIManager::Raise(_uiManager->OnSelectShopItem, id);
    if (_shopPanel) _shopPanel->SetLighter(GetTransform());
    if (_shopPanelObjectsController) _shopPanelObjectsController->CreatePrefab(type, id);
}

void ShopPanelShopButton::RewardAd() {
    if (_shopItemData == nullptr || _uiManager == nullptr) return;
    const std::string id = _shopItemData->ItemId;
    // Counts the ad before testing it. Under the fixed rule the first two ads only change the
    // label to "1/3" and "2/3"; the third makes the count 3, which passes count > 2 and unlocks
    // the item.
    ShopPrefManager::IncrementAdCount(id);
    const int count = ShopPrefManager::GetAdCount(id);
    auto unlock = [&] {
        UIManager::Raise(_uiManager->OnUnlockShopItem, id, EventSource::Undefined);
        SelectItem();
        SetIconScale(_shopType, buyType);
    };
    const bool sponsor = id.find("Ombrel") != std::string::npos;
    if (id != kMummy && !sponsor) {
        if (count > 2) unlock();
    } else if (id == kMummy) {
        // For this item and the "Ombrel" ones the target is remote: with a value of 5, the fourth
        // ad only updates the label and the fifth unlocks.
        if (count >= RemoteValues::MummyOfferUnlockRwAmount()) {
            unlock();
            PrefManager::ChangeMoney(1000, 1.0f);
        }
    } else if (count >= RemoteValues::OmbrelItemsUnlockRwAmount()) {
        unlock();
    }
    UpdateButton();
}

ShopType ShopPanelShopButton::Unlock() {
    // Taken first, so the caller gets the type the cell had on entry, even when there is nothing
    // to unlock or an event handler changes the cell.
    const ShopType type = _shopType;
    if (_shopItemData && _uiManager) {
        UIManager::Raise(_uiManager->OnUnlockShopItem, _shopItemData->ItemId, EventSource::Undefined);
        SelectItem();
        UpdateButton();
        SetIconScale(_shopType, buyType);
    }
    return type;
}

} // namespace StudioZorvik
