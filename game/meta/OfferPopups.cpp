/*
 * Trades a watched rewarded ad for a shop item or for diamonds through three popups. In the first
 * offer popup, a remote list gives an unowned item, a delayed call prepares the popup, and a poll
 * in OnShown unlocks the claim button. Its ad result comes back through static actions that must
 * be removed on destroy, and the unlock is raised only when the popup hides. The second offer
 * popup unlocks as soon as the ad succeeds. Both depend on OpenedItemData, which must be set
 * before the reward steps run. The diamond popup keeps no state of its own and reads its amount
 * when needed.
 */
#include "game/meta/OfferPopups.h"

#include "game/character/ShowroomCharacter.h"
#include "game/core/GameManager.h"
#include "game/core/LanguageInitializer.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/ShopItemData.h"
#include "game/framework/FelUtil.h"
#include "game/framework/ZorvikLogger.h"
#include "game/meta/GuardedHandler.h"
#include "game/meta/OfferStage.h"
#include "game/runner/player/PlayerCreater.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shop/OfferCharacterUpdater.h"
#include "game/shop/ShopPanelController.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/DelayedCall.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>

namespace StudioZorvik {

namespace {

int Level() {
    return PrefManager::GetLevel();
}

void SetShown(engine::SceneObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}
void SetShown(engine::Component* c, bool on) {
    if (c != nullptr) c->GetSceneObject()->SetActive(on);
}

const ShopItemData* ItemData(const std::string& id) {
    const ShopCatalogue* catalogue = ShopPrefManager::Catalogue();
    return catalogue != nullptr ? catalogue->GetShopItemData(id) : nullptr;
}

// Empty parts are kept, so positions stay aligned: "a,,b" gives "a", "" and "b". An empty text
// still gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// An empty text counts as blank too, because all_of holds for an empty range. The unsigned char
// parameter matters, since isspace is undefined for negative values.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

// Pairs texts with kinds by position, so the caller's order must match that of the remote text.
// The shorter side sets the limit: "a,b" with four kinds fills just the first two. A text with no
// comma gives an empty map, even when it holds words.
std::map<ShopType, std::string> ParseOfferTexts(const std::string& text, const std::vector<ShopType>& order) {
    std::map<ShopType, std::string> texts;
    if (Blank(text) || text.find(',') == std::string::npos) return texts;
    const std::vector<std::string> parts = Split(text, ',');
    for (std::size_t i = 0; i < order.size() && i < parts.size(); ++i)
        texts[order[i]] = parts[i];
    return texts;
}

// The blanks go first, so that a leading one cannot spoil the tag test below.
std::string OfferCaption(std::string_view part) {
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front())) != 0)
        part.remove_prefix(1);
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back())) != 0)
        part.remove_suffix(1);
    // Only a non-empty run of letters and digits before the first "_" is a tag. "Hair_New cut"
    // becomes "New cut", while "New look_now" stays whole because of the space before its "_", and
    // "_now" keeps its underscore.
    const std::size_t tag = part.find('_');
    if (tag != std::string_view::npos && tag > 0 &&
        std::all_of(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(tag),
                    [](unsigned char c) { return std::isalnum(c) != 0; }))
        part.remove_prefix(tag + 1);
    return Felmora::FelUtil::SceneCaption(part);
}

// List order is priority, so the first id that passes wins. Blanks are removed inside ids as well:
// "hat 1, cap" is read as "hat1" and "cap". With no catalogue the known-item test is left out, and
// PrepareUI then stops when its own lookup finds nothing.
std::string ChooseOfferItem(const std::string& list) {
    std::string compact;
    for (char c : list)
        if (std::isspace(static_cast<unsigned char>(c)) == 0) compact += c;
    for (const std::string& id : Split(compact, ',')) {
        // Doubled or trailing commas leave empty parts, which must not reach the lookups or be
        // returned, as an empty result means that nothing was found.
        if (id.empty()) continue;
        // A remote list may name an item the catalogue does not know: it is skipped.
        if (ShopPrefManager::Catalogue() != nullptr && ItemData(id) == nullptr) {
            ZorvikLogger::WarningLog("offer item " + id + " is not in the catalogue (skipped)",
                                     LogEnvironment::Production);
            continue;
        }
        if (!ShopPrefManager::GetIsBuy(id)) return id;
    }
    return {};
}

// ---- just for you ----------------------------------------------------------------------------------

void JustForYouPopUpPanel::Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) {
    ZorvikPopupPanel::Initialize(uiManager, popupPanelController);
    if (!RemoteValues::just_for_you_active() || uiManager == nullptr) return;
    // Which runs of the app offer: the counter climbs to the session setting, then a run offers.
    if (PrefManager::JustForYouSessionCounter() != RemoteValues::just_for_you_session()) {
        // With a setting of 3 and a counter of 1, two runs only count up to 2 and 3, and the next
        // run subscribes. ShowOffer then puts the counter back to 1.
        PrefManager::SetJustForYouSessionCounter(PrefManager::JustForYouSessionCounter() + 1);
        return;
    }
    // Guards against a second subscription, which would start the offer twice for one event.
    // OnDestroy relies on the same flag to know whether there is anything to remove.
    if (!_subscribed) {
        _subscribed = true;
        uiManager->OnShowJustForYouOffer += ZORVIK_METHOD(this, &JustForYouPopUpPanel::ShowOffer);
    }
}

// The two Rw actions are static and outlive this popup, so its handlers have to leave them here.
void JustForYouPopUpPanel::OnDestroy() {
    if (_subscribed && _uiManager != nullptr)
        _uiManager->OnShowJustForYouOffer -= ZORVIK_METHOD(this, &JustForYouPopUpPanel::ShowOffer);
    _subscribed = false;
    OnRwCompleted -= _onRwCompleted;
    OnRwFailed -= _onRwFailed;
}

// The counter restarts before the item is chosen, so a run that finds no item still uses up its
// turn. Preparation waits 0.1 seconds, and the reference is tested again then because the popup
// may be gone by that time.
void JustForYouPopUpPanel::ShowOffer() {
    PrefManager::SetJustForYouSessionCounter(1);
    if (!SetOfferItemName()) return;
    engine::Ref<JustForYouPopUpPanel> self(this);
    engine::DelayedCall::Run(0.1f, [self] {
        if (self) self->PrepareUI();
    });
}

// Stores the choice in the static name, which PrepareUI looks up later and the claim event
// reports. With nothing to offer, the name is left empty.
bool JustForYouPopUpPanel::SetOfferItemName() {
    offerItemName = ChooseOfferItem(RemoteValues::just_for_you_type());
    return !offerItemName.empty();
}

// Runs for every offer, while the listeners are attached just the first time. The item has to be
// known before the popup is shown, since the caption, the preview updater and the later reward all
// read it.
void JustForYouPopUpPanel::PrepareUI() {
    if (!_wired) {
        _wired = true;
        if (_claimButton != nullptr) _claimButton->OnClick().AddListener([this] { OnClaimButtonClicked(); });
        if (loseButton != nullptr) loseButton->OnClick().AddListener([this] { LoseButton(); });
        if (continueButton != nullptr) continueButton->OnClick().AddListener([this] { ContinueButton(); });
        // Both handlers are kept in members so that OnDestroy can remove the very ones added here.
        _onRwCompleted =
            GuardedHandler(this, &JustForYouPopUpPanel::SendUnlockItemInfo, "SendUnlockItemInfo");
        _onRwFailed = GuardedHandler(this, &JustForYouPopUpPanel::OnAdSkipped, "OnAdSkipped");
        OnRwCompleted += _onRwCompleted;
        OnRwFailed += _onRwFailed;
    }
    const std::string text = RemoteValues::just_for_you_type_offer_text();
    // Values are merged into offerTexts key by key, so a remote text that parses to nothing leaves
    // earlier entries in place.
    for (auto& [type, value] :
         ParseOfferTexts(text, {ShopType::Player, ShopType::Accessory, ShopType::Hair, ShopType::HairStyle}))
        offerTexts[type] = value;
    rot = true;
    OpenedItemData = ItemData(offerItemName);
    if (OpenedItemData == nullptr) return; // nothing to show
    // The updater gets its item before OnShown switches it off and on, because that switch makes
    // it dress the preview.
    if (offerCharacterUpdater != nullptr) {
        offerCharacterUpdater->OpenedItemData = OpenedItemData;
        offerCharacterUpdater->rotateAfterEquiped = false;
    }
    // A kind without an entry leaves the text field as it was.
    if (offerText != nullptr)
        if (auto it = offerTexts.find(OpenedItemData->ShopType); it != offerTexts.end())
            offerText->SetText(OfferCaption(it->second));
    SetShown(accessoryParent, true);
    if (_popupPanelController != nullptr)
        _popupPanelController->ShowPopup("JustForYouPopUpPanel", UI::OpenType::self_open, nullptr, true);
    AnalyticsManager::Instance()->SendPanelPopped(Level(), "just_for_you_opened");
}

// adCompleted picks one of two layouts: gift, claim and lose before the ad, platform and continue
// after it. The stage character must be handed to the updater and its viewer before the updater is
// enabled again.
void JustForYouPopUpPanel::OnShown() {
    ZorvikPopupPanel::OnShown();
    SetShown(platform, adCompleted);
    SetShown(continueButton, adCompleted);
    SetShown(giftImage, !adCompleted);
    SetShown(_claimButton, !adCompleted);
    SetShown(loseButton, !adCompleted);
    if (_offerStage != nullptr && offerCharacterUpdater != nullptr) {
        offerCharacterUpdater->ShowroomCharacter = _offerStage->ShowStage();
        if (auto* viewer = offerCharacterUpdater->GetComponent<OfferItemViewer>();
            viewer != nullptr && offerCharacterUpdater->ShowroomCharacter != nullptr) {
            viewer->ShowroomCharacterRef = offerCharacterUpdater->ShowroomCharacter;
            // The offered skin's character stays where it stands on the stage.
            viewer->platform = offerCharacterUpdater->ShowroomCharacter->GetTransform()->Parent();
        }
        // Off and on: the updater dresses the preview when enabled.
        offerCharacterUpdater->GetSceneObject()->SetActive(false);
        offerCharacterUpdater->GetSceneObject()->SetActive(true);
    }
    // The flag must be cleared before the routine starts. An earlier OnHide leaves it true, and
    // the loop would then end at once with the claim button never refreshed.
    hasRewarded = false;
    engine::StartRoutine(this, CheckRewarded());
}

// Asks about once a second whether a rewarded ad is ready. The answer goes through ActivateButton,
// which writes hasRewarded and so ends the loop on true; OnHide ends it by setting the same flag.
// Without an ad manager the button is enabled and polling stops.
engine::Routine JustForYouPopUpPanel::CheckRewarded() {
    while (!hasRewarded) {
        AdvertisementManager* ads = AdvertisementManager::Instance();
        if (ads == nullptr) {
            ActivateButton(true);
            co_return;
        }
        engine::Ref<JustForYouPopUpPanel> self(this);
        ads->HasRewardedAD([self](bool ready) {
            if (self) self->ActivateButton(ready);
        });
        co_await engine::WaitForSeconds(1.0f);
    }
}

// Besides swapping the label and the loading sign, this writes the flag that CheckRewarded loops
// on, so enabling the button also stops the poll.
void JustForYouPopUpPanel::ActivateButton(bool enable) {
    if (_claimButton != nullptr) _claimButton->SetInteractable(enable);
    SetShown(buttonText, enable);
    SetShown(buttonLoading, !enable);
    hasRewarded = enable;
}

// Scaling by the frame time keeps the speed independent of the frame rate: a frame of 0.02 seconds
// turns the shine by 0.6 and the loading icon by 1.2. OnHide clears rot, which stops both.
void JustForYouPopUpPanel::Update() {
    if (!rot) return;
    const float dt = engine::Time::DeltaTime();
    if (shineIamge != nullptr) shineIamge->Rotate({0, 0, 30 * dt});
    if (loadingIcon != nullptr) loadingIcon->Rotate({0, 0, 60 * dt});
}

// The result travels through the static actions rather than a direct call, so PrepareUI must have
// subscribed the handlers first. The same failure function is passed for both failure callbacks.
void JustForYouPopUpPanel::OnClaimButtonClicked() {
    AnalyticsManager::Instance()->SendButtonTapped(Level(), "rw_just_for_you_claimed",
                                                   AnalyticsParameters{{"offer_item_name", offerItemName}},
                                                   EventSource::Undefined);
    engine::Ref<JustForYouPopUpPanel> self(this);
    auto failed = [] {
        if (OnRwFailed.Count() > 0) OnRwFailed.Invoke();
    };
    if (AdvertisementManager* ads = AdvertisementManager::Instance())
        ads->ShowRewarded(
            _claimButton ? _claimButton->EventName : "rw_just_for_you",
            _claimButton ? _claimButton->GetTransform() : nullptr,
            [] {
                if (OnRwCompleted.Count() > 0) OnRwCompleted.Invoke();
            },
            failed, failed,
            [self](bool ready) {
                // Once this callback reports true, the button is locked against further taps.
                // OnAdSkipped unlocks it again when the ad brings no reward.
                if (ready && self && self->_claimButton != nullptr)
                    self->_claimButton->SetInteractable(false);
            });
}

// Switches the open popup to its after-ad layout, the same one OnShown picks when adCompleted is
// set. The item becomes the active one here, but OnUnlockShopItem is raised only in
// OpenShopOnHide, which OnHide calls because adCompleted is now true.
void JustForYouPopUpPanel::SendUnlockItemInfo() {
    if (OpenedItemData == nullptr) return;
    adCompleted = true;
    SetShown(platform, true);
    SetShown(continueButton, true);
    SetShown(giftImage, false);
    SetShown(_claimButton, false);
    SetShown(loseButton, false);
    ShopPrefManager::SetActiveItem(OpenedItemData->ShopType, OpenedItemData->ItemId);
    if (_uiManager != nullptr) _uiManager->OpenShopWithoutEvent();
}

// HidePopup names no popup, so the test makes sure that this one is active before anything is
// closed. The button is enabled in either case, ready for another try.
void JustForYouPopUpPanel::OnAdSkipped() {
    if (_popupPanelController != nullptr && _popupPanelController->ActivePopup() == this)
        _popupPanelController->HidePopup();
    if (_claimButton != nullptr) _claimButton->SetInteractable(true);
}

// Closing this way leaves adCompleted false, so OnHide does not go on to the shop and nothing is
// unlocked.
void JustForYouPopUpPanel::LoseButton() {
    if (_popupPanelController != nullptr) _popupPanelController->HidePopup();
    AnalyticsManager::Instance()->SendButtonTapped(Level(), "rw_offer_closed");
}

// Hiding is enough here: the button is shown only after the ad, and OnHide then finishes the
// reward through OpenShopOnHide.
void JustForYouPopUpPanel::ContinueButton() {
    if (_popupPanelController != nullptr) _popupPanelController->HidePopup();
}

// The stage is put away before the shop opens, so the preview does not stay on beside it. The shop
// step runs only when an ad was completed.
void JustForYouPopUpPanel::OnHide() {
    ZorvikPopupPanel::OnHide();
    hasRewarded = true; // ends the poll
    rot = false;
    if (_offerStage != nullptr) _offerStage->HideStage();
    if (adCompleted) OpenShopOnHide();
}

// Finishes the reward in order: open the shop, raise the unlock, report it, move to the item, then
// refresh the player. The unlock comes before ProcessToShop, so the shop is sent to an item whose
// unlock has already been announced.
void JustForYouPopUpPanel::OpenShopOnHide() {
    if (OpenedItemData == nullptr || _uiManager == nullptr) return;
    // A copy keeps the id and kind steady through the calls below, whatever they do to
    // OpenedItemData.
    const ShopItemData item = *OpenedItemData;
    adCompleted = false; // the item is given once
    _uiManager->OpenShopWithoutEvent();
    UIManager::Raise(_uiManager->OnUnlockShopItem, item.ItemId, EventSource::Undefined);
    AnalyticsManager::Instance()->SendShopEquipped(Level(), item.ShopType, item.ItemId,
                                                   EventInfoType::claim_button);
    _uiManager->ProcessToShop(item.ItemId);
    UIManager::Raise(_uiManager->OnControlShopPlayerPlayAnimation, true);
    // Only the kind of the won item is passed, so the update is asked for that kind alone.
    if (auto* creater = engine::Object::FindObjectOfType<PlayerCreater>(true))
        creater->UpdateCharacter({item.ShopType}, "", "", true);
    if (GameManager* gm = GameManager::instance()) gm->SetPreviousAppClosedLocation();
}

// ---- special offer (its item is never named) --------------------------------------------------------

void SpecialOfferPopUpPanel::Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) {
    ZorvikPopupPanel::Initialize(uiManager, popupPanelController);
    instance = this;
    if (_notOfferClaimButton != nullptr)
        _notOfferClaimButton->OnClick().AddListener([this] { OnNotOfferClaimButtonClicked(); });
    if (loseButton != nullptr)
        loseButton->OnClick().AddListener([this] {
            OnNotOfferClaimRewardedSkippedOrFailed();
            AnalyticsManager::Instance()->SendButtonTapped(Level(), "rw_offer_closed");
        });
    // This text lists its kinds in another order than the first popup's: in "a,b,c,d" the Player
    // text is "d" here, but "a" there.
    offerTexts = ParseOfferTexts(RemoteValues::RW_offer_text(), {ShopType::Accessory, ShopType::HairStyle,
                                                                 ShopType::Hair, ShopType::Player});
    engine::Ref<SpecialOfferPopUpPanel> self(this);
    // The short delay lets Initialize return before the popup can open. The result of PrepareUI is
    // not used here.
    engine::DelayedCall::Run(0.02f, [self] {
        if (self) self->PrepareUI();
    });
}

void SpecialOfferPopUpPanel::OnDestroy() {
    // Cleared only when it still points here, so destroying an older panel does not wipe out a
    // newer one's entry.
    if (instance == this) instance = nullptr;
}

// Every check comes before the first visible step, so a false result means that no shop or popup
// was opened and no event was sent.
bool SpecialOfferPopUpPanel::PrepareUI() {
    // The item id doubles as the preference key: a stored 1 rules the item out, and a missing
    // entry reads as 0 and lets it through.
    if (!RemoteValues::NotificationOfferActive() || Blank(offerItemName) ||
        engine::PlayerPrefs::GetInt(offerItemName, 0, -engine::PreferenceStore::kIntLimit,
                                    engine::PreferenceStore::kIntLimit) == 1)
        return false;
    OpenedItemData = ItemData(offerItemName);
    if (OpenedItemData == nullptr) return false;
    if (offerCharacterUpdater != nullptr) offerCharacterUpdater->OpenedItemData = OpenedItemData;
    if (offerText != nullptr)
        if (auto it = offerTexts.find(OpenedItemData->ShopType); it != offerTexts.end())
            offerText->SetText(OfferCaption(it->second));
    if (_uiManager != nullptr) _uiManager->OpenShopWithoutEvent();
    SetShown(platform, true);
    SetShown(accessoryParent, true);
    if (_popupPanelController != nullptr)
        _popupPanelController->ShowPopup("SpecialOfferPopUpPanel", UI::OpenType::self_open, nullptr, true);
    AnalyticsManager::Instance()->SendPanelPopped(Level(), "RW_offer_opened");
    return true;
}

void SpecialOfferPopUpPanel::OnNotOfferClaimButtonClicked() {
    AnalyticsManager::Instance()->SendButtonTapped(Level(), "RW_offer_buton_tapped",
                                                   AnalyticsParameters{{"offer_item_name", offerItemName}},
                                                   EventSource::Undefined);
    // The callbacks hold a reference and test it, because the popup may be gone when the ad ends.
    engine::Ref<SpecialOfferPopUpPanel> self(this);
    auto failed = [self] {
        if (self) self->OnNotOfferClaimRewardedSkippedOrFailed();
    };
    if (AdvertisementManager* ads = AdvertisementManager::Instance())
        ads->ShowRewarded(
            _notOfferClaimButton ? _notOfferClaimButton->EventName : "rw_offer",
            _notOfferClaimButton ? _notOfferClaimButton->GetTransform() : nullptr,
            [self] {
                if (self) self->OnNotOfferClaimRewardedFinished();
            },
            failed, failed);
}

// Unlike the first popup, the whole reward is given at once instead of on hide. The popup closes
// only after the shop and the player have been updated.
void SpecialOfferPopUpPanel::OnNotOfferClaimRewardedFinished() {
    if (OpenedItemData == nullptr || _uiManager == nullptr) return;
    const ShopItemData item = *OpenedItemData;
    UIManager::Raise(_uiManager->OnUnlockShopItem, item.ItemId, EventSource::Undefined);
    ShopPrefManager::SetActiveItem(item.ShopType, item.ItemId);
    AnalyticsManager::Instance()->SendShopEquipped(Level(), item.ShopType, item.ItemId,
                                                   EventInfoType::claim_button);
    _uiManager->ProcessToShop(item.ItemId);
    UIManager::Raise(_uiManager->OnControlShopPlayerPlayAnimation, true);
    if (auto* creater = engine::Object::FindObjectOfType<PlayerCreater>(true))
        creater->UpdateCharacter({item.ShopType}, "", "", true);
    if (_popupPanelController != nullptr) _popupPanelController->HidePopup();
    if (GameManager* gm = GameManager::instance()) gm->SetPreviousAppClosedLocation();
}

// Serves failed ads and the lose button alike. It raises no unlock, yet still moves the shop to
// the offered item when one is set, and makes the claim button usable for another try.
void SpecialOfferPopUpPanel::OnNotOfferClaimRewardedSkippedOrFailed() {
    if (_popupPanelController != nullptr) _popupPanelController->HidePopup();
    if (_uiManager != nullptr) {
        _uiManager->OpenShopWithoutEvent();
        UIManager::Raise(_uiManager->OnControlShopPlayerPlayAnimation, true);
        if (OpenedItemData != nullptr) _uiManager->ProcessToShop(OpenedItemData->ItemId);
    }
    if (_notOfferClaimButton != nullptr) _notOfferClaimButton->SetInteractable(true);
}

// ---- need more diamonds ------------------------------------------------------------------------------

int NeedMoreDiamondPopupPanel::DiamondCount() {
    // Read anew on each call, so the caption and the reward both take the value current at their
    // own moment.
    return RemoteValues::ShopFreeMoneyButton();
}

void NeedMoreDiamondPopupPanel::Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) {
    ZorvikPopupPanel::Initialize(uiManager, popupPanelController);
    if (_exitButton != nullptr)
        _exitButton->OnClick().AddListener([this] {
            if (_popupPanelController != nullptr) _popupPanelController->HidePopup();
        });
    if (_getFreeButton != nullptr)
        _getFreeButton->OnClick().AddListener([this] { OnGetFreeButtonClicked(); });
}

void NeedMoreDiamondPopupPanel::OnShown() {
    ZorvikPopupPanel::OnShown();
    // The caption is rebuilt at each showing, so a changed amount appears the next time the popup
    // opens. With 50, the pattern here reads "GET FREE" with 50 on the line below.
    if (_getFreeButtonText == nullptr) return;
    _getFreeButtonText->SetText(
        Felmora::FelUtil::ScreenText("UI_GET_FREE_N", "GET FREE\n{}", DiamondCount()));
}

// The last two callbacks are empty, so an ad that fails or is skipped leaves the popup open and
// the money unchanged.
void NeedMoreDiamondPopupPanel::OnGetFreeButtonClicked() {
    engine::Ref<NeedMoreDiamondPopupPanel> self(this);
    if (AdvertisementManager* ads = AdvertisementManager::Instance())
        ads->ShowRewarded(_getFreeButton ? _getFreeButton->EventName : "get_free_button",
                          _getFreeButton ? _getFreeButton->GetTransform() : nullptr,
                          [self] {
                              if (self) self->GiveRewardedDiamond();
                          },
                          {}, {});
}

void NeedMoreDiamondPopupPanel::GiveRewardedDiamond() {
    // The amount is read once, so the money granted and the sum reported cannot differ.
    const int amount = DiamondCount();
    PrefManager::ChangeMoney(amount, 1.0f, 0.0f);
    // An EventName of "x" is reported as "x_tapped"; without a button the source is
    // "get_free_button_tapped".
    const std::string source =
        (_getFreeButton ? _getFreeButton->EventName : std::string("get_free_button")) + "_tapped";
    AnalyticsManager::Instance()->SendTransaction(Level(), "diamond", amount, PrefManager::GetMoney(),
                                                  source);
    // The popup may have been closed while the ad ran, and another one must not be closed in its
    // place.
    if (_popupPanelController != nullptr && _popupPanelController->ActivePopup() == this)
        _popupPanelController->HidePopup();
}

} // namespace StudioZorvik
