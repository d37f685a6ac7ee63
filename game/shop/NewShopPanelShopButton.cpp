/*
 * Drives one cell of the shop grid: it shows a single item in the look its sub-tab asks for and
 * decides what a tap on it does. Initialize wires up the child objects, SetButton then binds an
 * item and picks one of four fill methods, and UpdateButton runs the same choice again for the
 * item already bound. A tap on an owned item selects it and stages it in the preview, while a tap
 * on an unowned ad item starts a rewarded ad whose completion adds to a count and may unlock the
 * item. Ownership, the active item and ad counts come from ShopPrefManager, and _isBuy is just a
 * cached copy that the fills read again.
 */
#include "game/shop/NewShopPanelShopButton.h"

#include "game/core/DataUtility.h"
#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/ShopSprites.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shop/NewShopPanel.h"
#include "game/shop/NewShopPanelObjectsController.h"
#include "game/shop/ShopCountdown.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>

namespace StudioZorvik {

namespace {

// This item id has rules of its own: while it is the active player, hair styles other than the
// default are closed, its ad goal comes from a remote value, selecting it resets the hair style,
// and unlocking it through ads also pays money.
const std::string kMummy = "Player30";

using ShopCommon::FindNamed;
using ShopCommon::IsNullSprite;

// A null root gives null rather than failing, so a lookup inside an absent child, such as the
// label of a missing ad button, simply leaves that reference empty.
template <class T> T* Named(engine::SceneObject* root, std::string_view name) {
    engine::SceneObject* o = root ? FindNamed(root, name) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

void Show(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

// The enum value is used as an index, so the colour lists must follow the order of SubShopType. A
// list that is too short or empty yields the fallback; SetButton passes the image's present colour
// there, which leaves the image as it was.
engine::Color At(const std::vector<engine::Color>& list, SubShopType sub, engine::Color fallback) {
    const auto i = static_cast<std::size_t>(sub);
    return i < list.size() ? list[i] : fallback;
}

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold for bytes above 127.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Star items are unlocked by ads in every tab, Hot items just among hair styles. For example, Hot
// with HairStyle is ad mode, but Hot with Hair is not and gets the random look instead.
bool IsAdMode(ShopType type, SubShopType sub) {
    return sub == SubShopType::Star || (sub == SubShopType::Hot && type == ShopType::HairStyle);
}

} // namespace

// References that are already set are kept, and the rest are looked up by child name, so renaming
// a child in the scene breaks its lookup without an error. The method can run again: the three
// owners are replaced, but the click listener is not added twice.
void NewShopPanelShopButton::Initialize(UIManager* uiManager, NewShopPanelObjectsController* preview,
                                        NewShopPanel* panel) {
    _shopPanel = panel;
    _shopPanelObjectsController = preview;
    _uiManager = uiManager;
    _button = GetComponent<ZorvikButton>();
    engine::SceneObject* self = GetSceneObject();
    if (_buttonBGImage == nullptr) _buttonBGImage = Named<engine::Image>(self, "Background");
    if (_itemImage == nullptr) _itemImage = Named<engine::Image>(self, "Picture");
    if (_borderImage == nullptr) _borderImage = GetComponent<engine::Image>();
    if (_adButtonGameObject == nullptr) _adButtonGameObject = FindNamed(self, "ADButton");
    // Searches inside the ad button, so it has to come after the line that finds that object.
    if (_adText == nullptr) _adText = Named<engine::Text>(_adButtonGameObject, "Label");
    if (_adButtonBorderImage == nullptr && _adButtonGameObject)
        _adButtonBorderImage = _adButtonGameObject->GetComponent<engine::Image>();
    if (_adButtonIconImage == nullptr) _adButtonIconImage = Named<engine::Image>(_adButtonGameObject, "Icon");
    if (_lockImageGameObject == nullptr) _lockImageGameObject = FindNamed(self, "LockImage");
    if (_eventImage == nullptr) _eventImage = Named<engine::Image>(self, "EventBadge");
    if (_discountType1 == nullptr) _discountType1 = FindNamed(self, "DiscountTimer");
    if (_discountType2 == nullptr) _discountType2 = FindNamed(self, "DiscountPercent");
    if (_discountType3 == nullptr) _discountType3 = FindNamed(self, "DiscountSale");
    if (_discountText == nullptr) _discountText = Named<engine::Text>(_discountType2, "Text");
    if (_oldPriceText == nullptr) _oldPriceText = Named<engine::Text>(self, "OldPrice");
    if (_newPriceText == nullptr) _newPriceText = Named<engine::Text>(self, "NewPrice");
    if (_discountTimeText == nullptr && _discountType1)
        _discountTimeText = ShopCountdown::Find(_discountType1);
    if (_eventImage) _eventImage->GetSceneObject()->SetActive(false);
    if (DataUtility::IsDiscountActive() && _discountTimeText)
        ShopCountdown::Start(_discountTimeText, "ShopPanelShopButton", PrefManager::DiscountEndDate(), {});
    // The listener holds a Ref and tests it before the call instead of capturing a bare this. The
    // initialized_ test keeps a second Initialize from adding another listener, which would handle
    // each tap twice.
    if (_button && !initialized_) {
        engine::Ref<NewShopPanelShopButton> ref(this);
        _button->OnClick().AddListener([ref] {
            if (ref) ref->OnButtonClicked();
        });
    }
    initialized_ = true;
    if (_itemImage)
        if (auto* rect = dynamic_cast<engine::RectTransform*>(_itemImage->GetTransform())) {
            rect->SetOffsetMin({0, 0});
            rect->SetOffsetMax({0, 0});
        }
}

std::string NewShopPanelShopButton::Picture() const {
    return _itemImage ? _itemImage->Sprite() : std::string();
}

// The colour is also kept in border_, so BorderGradient can report it when the cell has no border
// image.
void NewShopPanelShopButton::SetBorderGradient(engine::Color border) {
    border_ = border;
    if (_borderImage) _borderImage->SetColor(border);
}

engine::Color NewShopPanelShopButton::BorderGradient() const {
    return border_;
}

// Binds the cell to an item, or closes it. The record is kept as a pointer, not copied, so it must
// stay alive until the next SetButton or Close. Background and border colours are applied before
// the closing checks, so a closed cell has them too.
void NewShopPanelShopButton::SetButton(const ShopItemData* item, SubShopType subType,
                                       engine::Color background, engine::Color normalBorder,
                                       engine::Color selectedBorder, engine::Color questionMark,
                                       bool closed) {
    _shopItemData = item;
    if (_eventImage) _eventImage->GetSceneObject()->SetActive(false);
    _normalBorderGradient = normalBorder;
    _selectedBorderGradient = selectedBorder;
    SetBorderGradient(normalBorder);
    _questionMarkColor = questionMark;
    if (_buttonBGImage) _buttonBGImage->SetColor(background);
    if (_itemImage) _itemImage->SetColor(engine::Color::White());
    bool close = closed || item == nullptr;
    // While kMummy is the active player the default hair style stays available and the other
    // styles are closed.
    if (!close && item->ShopType == ShopType::HairStyle &&
        item->ItemId != ShopPrefManager::DEFAULT_HAIRSTYLE &&
        ShopPrefManager::GetActiveItem(ShopType::Player) == kMummy)
        close = true;
    if (!close && item->ItemId == kMummy && !ShopPrefManager::GetIsBuy(kMummy) &&
        DataUtility::IsMummyOfferTimeEnded)
        close = true;
    if (close) {
        Close();
        return;
    }
    _itemName = item->ItemId;
    // The sprite must be set before SetItemIcon runs, since that method picks its insets by
    // looking at the sprite on the image.
    if (_itemImage) _itemImage->SetSprite(item->ItemImage);
    if (_adButtonBorderImage)
        _adButtonBorderImage->SetColor(At(_adButtonBorderColors, subType, _adButtonBorderImage->GetColor()));
    if (_adButtonIconImage)
        _adButtonIconImage->SetColor(At(_adButtonIconColors, subType, _adButtonIconImage->GetColor()));
    // The fills, SetItemIcon and Discounted read these two members, so they are set before any of
    // those is called.
    _shopType = item->ShopType;
    _subShopType = subType;
    SetItemIcon(_shopType, _subShopType);
    HideDiscountBadges();
    // Open turns on both the ad area and the lock, so it has to run before the fill, which then
    // hides the parts its look does not use. In the other order a fill's choices would be
    // overwritten.
    Open();
    if (IsAdMode(_shopType, _subShopType))
        FillAdArea();
    else if (_subShopType == SubShopType::Hot)
        FillRandomArea();
    else if (_subShopType == SubShopType::Trendy)
        FillProgressArea();
    else
        FillExclusiveArea();
    // Rebinding cells loses track of which one is selected, so the cell that receives the active
    // item reports itself to the panel.
    if (_shopPanel && ShopPrefManager::GetActiveItem(_shopType) == _itemName)
        _shopPanel->SetSelectedShopButton(this);
}

void NewShopPanelShopButton::Open() {
    Show(_adButtonGameObject, true);
    if (_itemImage) _itemImage->SetEnabled(true);
    if (_button) _button->SetInteractable(true);
    _isActive = true;
    Show(_lockImageGameObject, true);
    if (_buttonBGImage) {
        engine::Color c = _buttonBGImage->GetColor();
        c.a = 1;
        _buttonBGImage->SetColor(c);
    }
    // The first cell stands for its whole row: opening it shows the parent and closing it hides
    // the parent with all its cells. A row therefore shows later cells only while its first cell
    // is open.
    if (GetTransform()->GetSiblingIndex() == 0 && GetTransform()->Parent())
        GetTransform()->Parent()->GetSceneObject()->SetActive(true);
}

// Forgets the item as well as hiding it. The null record and empty name are what make
// OnButtonClicked, SelectItem, WatchAd and RewardAd return early on a closed cell. The type and
// sub-type keep their last values.
void NewShopPanelShopButton::Close() {
    Show(_adButtonGameObject, false);
    if (_itemImage) _itemImage->SetEnabled(false);
    if (_button) _button->SetInteractable(false);
    _isActive = false;
    _isBuy = false;
    _shopItemData = nullptr;
    _itemName.clear();
    Show(_lockImageGameObject, false);
    HideDiscountBadges();
    if (_buttonBGImage) {
        engine::Color c = _buttonBGImage->GetColor();
        c.a = 0.5f;
        _buttonBGImage->SetColor(c);
    }
    if (GetTransform()->GetSiblingIndex() == 0 && GetTransform()->Parent())
        GetTransform()->Parent()->GetSceneObject()->SetActive(false);
}

// Sets the picture's offsets from the sprite now on the image, so call it after any sprite change.
// The question mark is inset by 40 on each side, and other pictures use zero offsets apart from
// the raised star hair colour.
void NewShopPanelShopButton::SetItemIcon(ShopType type, SubShopType subType) {
    if (_itemImage == nullptr) return;
    auto* rect = dynamic_cast<engine::RectTransform*>(_itemImage->GetTransform());
    const ShopSprites& sprites = ShopSprites::Shared();
    const std::string& sprite = _itemImage->Sprite();
    engine::Vector2 lo{0, 0}, hi{0, 0};
    if (sprite == sprites.questionSprite) {
        lo = {40, 40};
        hi = {-40, -40};
    } else if (sprite != sprites.noThumbnail) {
        // A real picture loses any tint left from a question mark. The question mark and the
        // missing-thumbnail sprite skip this branch, so the tint a fill gave them survives.
        _itemImage->SetColor(engine::Color::White());
        // Ownership is read again here because the raised position below depends on it. Equal
        // offsets of {0, 35} move the picture up by 35 without changing its size.
        _isBuy = _shopItemData != nullptr && ShopPrefManager::GetIsBuy(_shopItemData->ItemId);
        // A locked star hair colour stands above its ad area.
        if (type == ShopType::Hair && subType == SubShopType::Star && !_isBuy) lo = hi = {0, 35};
    }
    if (rect) {
        rect->SetOffsetMin(lo);
        rect->SetOffsetMax(hi);
    }
}

ShopCommon::DiscountBadges NewShopPanelShopButton::Badges() const {
    return {_discountType1, _discountType2, _discountType3, _discountText, _oldPriceText, _newPriceText};
}

void NewShopPanelShopButton::HideDiscountBadges() {
    ShopCommon::HideDiscountBadges(Badges());
}

// Tells whether the item's type is among those the panel has on discount; without a panel nothing
// is.
bool NewShopPanelShopButton::Discounted() const {
    if (_shopPanel == nullptr) return false;
    const auto& kinds = _shopPanel->DiscountShopTypes;
    return std::find(kinds.begin(), kinds.end(), _shopType) != kinds.end();
}

void NewShopPanelShopButton::ShowDiscountBadge() {
    ShopCommon::ShowDiscountBadge(Badges(), _shopPanel != nullptr, _shopPanel ? _shopPanel->OldPrice : 0,
                                  _shopPanel ? _shopPanel->NewPrice : 0);
}

int NewShopPanelShopButton::VisibleDiscountBadge() const {
    return ShopCommon::VisibleDiscountBadge(Badges());
}

// Tints placeholders only, going by the current sprite. It must follow the choice of sprite, or it
// would judge the previous picture.
void NewShopPanelShopButton::QuestionTint() {
    if (_itemImage == nullptr) return;
    const std::string& sprite = _itemImage->Sprite();
    if (IsNullSprite(sprite) || sprite == ShopSprites::Shared().questionSprite)
        _itemImage->SetColor(_questionMarkColor);
}

// The look of Hot items outside hair styles. When RemoteValues::ShopVisible() is true, the picture
// set by SetButton stays and a lock marks unowned items. When it is false, the lock is gone and
// unowned items are disguised by a silhouette or a question mark.
void NewShopPanelShopButton::FillRandomArea() {
    Show(_adButtonGameObject, false);
    if (_eventImage) _eventImage->GetSceneObject()->SetActive(false);
    _isBuy = ShopPrefManager::GetIsBuy(_itemName);
    const ShopSprites& sprites = ShopSprites::Shared();
    if (!RemoteValues::ShopVisible()) {
        Show(_lockImageGameObject, false);
        if (_isBuy) {
            // An earlier fill may have put a question mark or silhouette here, so the item's own
            // picture is restored once it is owned.
            if (_itemImage && _shopItemData) _itemImage->SetSprite(_shopItemData->ItemImage);
            HideDiscountBadges();
        } else {
            if (DataUtility::IsDiscountActive() && Discounted())
                ShowDiscountBadge();
            else
                HideDiscountBadges();
            // Both conditions are needed: with icon type 2 but a type that is not discounted, the
            // cell still shows the question mark.
            const bool silhouette = RemoteValues::ShopIconType() == 2 && Discounted();
            if (_itemImage)
                _itemImage->SetSprite(silhouette ? sprites.GetSilhouetteSprite(_shopType, _itemName)
                                                 : sprites.questionSprite);
        }
    } else {
        Show(_lockImageGameObject, !_isBuy);
    }
    QuestionTint();
    SetItemIcon(_shopType, _subShopType);
}

// Gives the number of ads shown in the label. RewardAd repeats the same three cases to decide on
// the unlock, so change both together or the label will promise a different goal. The id match is
// case-sensitive and finds the text anywhere, so "OmbrelHair1" uses the Ombrel value.
int NewShopPanelShopButton::AdsNeeded() const {
    if (_itemName == kMummy) return RemoteValues::MummyOfferUnlockRwAmount();
    if (_itemName.find("Ombrel") != std::string::npos) return RemoteValues::OmbrelItemsUnlockRwAmount();
    return 3;
}

// With one ad counted for an ordinary item this gives "1/3"; a closed cell, having no name, gives
// an empty text.
std::string NewShopPanelShopButton::AdLabel() const {
    if (_itemName.empty()) return {};
    return std::to_string(ShopPrefManager::GetAdCount(_itemName)) + "/" + std::to_string(AdsNeeded());
}

void NewShopPanelShopButton::FillAdArea() {
    _isBuy = ShopPrefManager::GetIsBuy(_itemName);
    Show(_lockImageGameObject, false);
    if (_eventImage) _eventImage->GetSceneObject()->SetActive(false);
    if (_itemImage && _shopPanel && IsNullSprite(_itemImage->Sprite()))
        _itemImage->SetColor(At(_shopPanel->NoThumbnailColors(), _subShopType, engine::Color::White()));
    if (_isBuy) {
        Show(_adButtonGameObject, false);
    } else {
        Show(_adButtonGameObject, true);
        if (_adText) _adText->SetText(AdLabel());
    }
    SetItemIcon(_shopType, _subShopType);
}

// The look of Trendy items: no ad area and no lock, with a question mark in place of the picture
// until the item is owned.
void NewShopPanelShopButton::FillProgressArea() {
    Show(_adButtonGameObject, false);
    if (_eventImage) _eventImage->GetSceneObject()->SetActive(false);
    _isBuy = ShopPrefManager::GetIsBuy(_itemName);
    Show(_lockImageGameObject, false);
    if (!_isBuy && _itemImage) _itemImage->SetSprite(ShopSprites::Shared().questionSprite);
    QuestionTint();
    SetItemIcon(_shopType, _subShopType);
}

std::string NewShopPanelShopButton::EventIcon() const {
    return ShopCommon::ThemeIcon(
        _shopItemData, {_halloweenIcon, _christmasIcon, _valentinesIcon, _springBreakIcon, _summerIcon});
}

// The look for the remaining sub-types. The lock is shown first and taken away if the item is
// owned, and the event badge appears only when the item's theme yields an icon.
void NewShopPanelShopButton::FillExclusiveArea() {
    Show(_adButtonGameObject, false);
    _isBuy = ShopPrefManager::GetIsBuy(_itemName);
    Show(_lockImageGameObject, true);
    if (_eventImage) {
        const std::string icon = EventIcon();
        _eventImage->GetSceneObject()->SetActive(!icon.empty());
        if (!icon.empty()) _eventImage->SetSprite(icon);
    }
    if (_isBuy) Show(_lockImageGameObject, false);
    if (_itemImage && IsNullSprite(_itemImage->Sprite())) _itemImage->SetColor(_questionMarkColor);
    SetItemIcon(_shopType, _subShopType);
}

// Refreshes the bound item after its count or ownership changes. The test order matches SetButton
// and must stay so: ad mode comes first because a Hot hair style would otherwise be taken by the
// Hot branch.
void NewShopPanelShopButton::UpdateButton() {
    if (IsAdMode(_shopType, _subShopType))
        FillAdArea();
    else if (_subShopType == SubShopType::Hot)
        FillRandomArea();
    else if (_subShopType == SubShopType::Trendy)
        FillProgressArea();
    else
        FillExclusiveArea();
}

void NewShopPanelShopButton::OnButtonClicked() {
    if (!_isActive || _shopItemData == nullptr) return;
    // Ownership may have changed since the cell was filled, so it is read again before the tap is
    // decided. An unowned item outside ad mode does nothing when tapped.
    _isBuy = ShopPrefManager::GetIsBuy(_itemName);
    if (_isBuy)
        SelectItem();
    else if (IsAdMode(_shopType, _subShopType))
        WatchAd();
}

// Makes the item active through the select event and stages it in the preview. An item that is
// already active returns early, so repeated taps neither raise the event nor restart the preview.
void NewShopPanelShopButton::SelectItem() {
    if (_uiManager == nullptr || _itemName.empty()) return;
    if (ShopPrefManager::GetActiveItem(_shopType) == _itemName) return;
    if (_shopPanel) _shopPanel->SetSelectedShopButton(this);
    // The hair style goes back to the default first when kMummy is chosen or when another hair
    // colour replaces "OmbrelHair1". In that case two select events are raised, the default style
    // and then the tapped item, and the preview is staged twice in the same order.
    if ((_shopType == ShopType::Hair && ShopPrefManager::GetActiveItem(ShopType::Hair) == "OmbrelHair1") ||
        _itemName == kMummy) {
        UIManager::Raise(_uiManager->OnSelectShopItem, ShopPrefManager::DEFAULT_HAIRSTYLE);
        SetBorderGradient(_selectedBorderGradient);
        if (_shopPanelObjectsController)
            _shopPanelObjectsController->CreatePrefab(ShopType::HairStyle,
                                                      ShopPrefManager::DEFAULT_HAIRSTYLE);
    }
    // Local copies keep the preview on the same item even if a listener of the select event
    // rebinds this cell.
    const std::string id = _itemName;
    const ShopType type = _shopType;
    UIManager::Raise(_uiManager->OnSelectShopItem, id);
    SetBorderGradient(_selectedBorderGradient);
    if (_shopPanelObjectsController) _shopPanelObjectsController->CreatePrefab(type, id);
}

// Unlocks without checking ads or ownership, so the caller must have decided that the item is
// earned. The type is returned even if the cell has no item and nothing was unlocked.
ShopType NewShopPanelShopButton::Unlock() {
    const ShopType type = _shopType;
    if (_uiManager && !_itemName.empty()) {
        UIManager::Raise(_uiManager->OnUnlockShopItem, _itemName, EventSource::Undefined);
        SelectItem();
        UpdateButton();
        SetItemIcon(_shopType, _subShopType);
    }
    return type;
}

void NewShopPanelShopButton::WatchAd() {
    if (_shopItemData == nullptr) return;
    if (GameManager* game = GameManager::instance())
        game->SetAppClosedLocation(AppClosedLocation::shop_3x_rw);
    const std::string id = _itemName;
    const int level = PrefManager::GetLevel();
    // The tap is reported before the ad manager is checked, so it is counted even when no ad can
    // be requested. The rw_count sent here excludes the ad about to be shown: 0 for the first one.
    if (IAnalyticsManager* tracker = AnalyticsManager::Instance()) {
        AnalyticsParameters p;
        if (id == kMummy) {
            p.Set("offer", std::string("mummy_character"));
            tracker->SendButtonTapped(level, "rw_limited_time_offer", p, EventSource::Undefined);
        } else {
            p.Set("item", id);
            p.Set("k", std::string("v"));
            p.Set("rw_count", ShopPrefManager::GetAdCount(id));
            tracker->SendButtonTapped(
                level, "rw_shop_" + (_shopPanel ? _shopPanel->GetShopTypeEventName() : "") + "_unlock_item",
                p, _shopPanel ? _shopPanel->GetEventSource() : EventSource::Undefined);
        }
    }
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr || _button == nullptr) return;
    // The ad finishes later, when this cell may no longer exist, so the callback tests a Ref
    // before giving the reward.
    engine::Ref<NewShopPanelShopButton> self(this);
    ads->ShowRewarded(
        _button->EventName, GetTransform(),
        [self] {
            if (self) self->GiveShopAdsButtonReward();
        },
        [] {}, [] {});
}

void NewShopPanelShopButton::GiveShopAdsButtonReward() {
    // The id is copied before RewardAd, whose events may lead to this cell being rebound; the
    // report must name the item the reward was for.
    const std::string id = _itemName;
    RewardAd();
    if (GameManager* game = GameManager::instance()) game->SetPreviousAppClosedLocation();
    IAnalyticsManager* tracker = AnalyticsManager::Instance();
    if (tracker == nullptr) return;
    AnalyticsParameters p;
    if (id == kMummy) {
        p.Set("offer", std::string("mummy_character"));
        tracker->SendAdsStatus(PrefManager::GetLevel(),
                               AdvertisementEventStatus::rw_limited_time_offer_completed, p,
                               EnumNames::ToString(EventSource::Undefined));
    } else {
        p.Set("source", EnumNames::ToString(EventSource::shop_ad_button));
        p.Set("shop_tab", _shopPanel ? _shopPanel->GetShopTypeEventName() : std::string());
        p.Set("item", Lower(id));
        // Read after RewardAd has added this ad, so the first completed ad reports 1 where the tap
        // reported 0.
        p.Set("rw_count", ShopPrefManager::GetAdCount(id));
        tracker->SendAdsStatus(
            PrefManager::GetLevel(), AdvertisementEventStatus::rw_ad_completed, p,
            EnumNames::ToString(_shopPanel ? _shopPanel->GetEventSource() : EventSource::Undefined));
    }
}

// Counts one finished ad and unlocks the item when its goal is reached. For an ordinary item,
// counts 1 and 2 only change the label, and count 3 raises the unlock event and selects the item.
void NewShopPanelShopButton::RewardAd() {
    if (_uiManager == nullptr || _itemName.empty()) return;
    const std::string id = _itemName;
    ShopPrefManager::IncrementAdCount(id);
    const int count = ShopPrefManager::GetAdCount(id);
    auto unlock = [&] {
        UIManager::Raise(_uiManager->OnUnlockShopItem, id, EventSource::Undefined);
        SelectItem();
        SetItemIcon(_shopType, _subShopType);
    };
    const bool sponsor = id.find("Ombrel") != std::string::npos;
    if (id != kMummy && !sponsor) {
        if (count >= 3) unlock();
    } else if (id == kMummy) {
        // Comparing with >= rather than == still unlocks if the remote goal drops below the stored
        // count: with 4 ads counted and a goal lowered to 3, the next ad makes 5 and unlocks.
        if (count >= RemoteValues::MummyOfferUnlockRwAmount()) {
            unlock();
            PrefManager::ChangeMoney(1000, 1.0f);
        }
    } else if (count >= RemoteValues::OmbrelItemsUnlockRwAmount()) {
        unlock();
    }
    // Runs whether or not the goal was reached, so the label moves on, for example from "1/3" to
    // "2/3", or the ad area disappears once the item is owned.
    UpdateButton();
}

} // namespace StudioZorvik
