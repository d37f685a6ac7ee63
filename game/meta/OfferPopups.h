#pragma once
// Popups that trade a rewarded ad for a reward:
// - JustForYouPopUpPanel: every few runs of the app, once enough levels were passed in the run, offers
//   the first not-yet-owned item of a remote list for one ad, shows it on a preview character and then
//   sends the player to the shop wearing it.
// - SpecialOfferPopUpPanel: the same kind of offer behind "rw_offer_active"; nothing names its item, so
//   it never opens.
// - NeedMoreDiamondPopupPanel: opened when an upgrade cannot be paid; one ad grants the shop's
//   free-diamond amount.

#include "game/core/records/ShopTypes.h"
#include "game/framework/ZorvikAction.h"
#include "game/ui/ZorvikPopupPanel.h"

#include "engine/routine/Routine.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik {

class OfferCharacterUpdater;
class OfferStage;
class ZorvikButton;
struct ShopItemData;

/// The offer texts of a remote text, split at ","; `order` gives the kind of each element.
std::map<ShopType, std::string> ParseOfferTexts(const std::string& text, const std::vector<ShopType>& order);
/// What an offer text shows: its words without the blanks around them and the kind's tag before "_"
/// ("Player_Unlocked new Character" shows "Unlocked new Character"), in the active language when the
/// tables hold the words.
std::string OfferCaption(std::string_view part);
/// The first id of the remote list (blanks removed, split at ",") that is a known catalogue item and
/// not owned; empty when there is none.
std::string ChooseOfferItem(const std::string& list);

class JustForYouPopUpPanel : public ZorvikPopupPanel {
public:
    static inline ZorvikAction<> OnRwCompleted;
    static inline ZorvikAction<> OnRwFailed;
    static inline std::string offerItemName;

    engine::SceneObject* platform = nullptr;
    engine::SceneObject* accessoryParent = nullptr;
    engine::SceneObject* buttonLoading = nullptr;
    engine::SceneObject* buttonText = nullptr;
    engine::SceneObject* giftImage = nullptr;
    ZorvikButton* _claimButton = nullptr;
    ZorvikButton* loseButton = nullptr;
    ZorvikButton* continueButton = nullptr;
    engine::Transform* shineIamge = nullptr;
    engine::Transform* loadingIcon = nullptr;
    engine::Text* offerText = nullptr;
    OfferCharacterUpdater* offerCharacterUpdater = nullptr;
    OfferStage* _offerStage = nullptr;

    const ShopItemData* OpenedItemData = nullptr;
    std::map<ShopType, std::string> offerTexts;
    bool hasRewarded = false;
    bool rot = false;
    bool adCompleted = false;

    void Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) override;
    void OnShown() override;
    void OnHide() override;
    void Update() override;
    void OnDestroy() override;

    /// The offer handler: resets the run counter, chooses the item and prepares the popup.
    void ShowOffer();
    bool SetOfferItemName();
    void PrepareUI();
    void ActivateButton(bool enable);
    void OnClaimButtonClicked();
    void SendUnlockItemInfo();
    void OnAdSkipped();
    void LoseButton();
    void ContinueButton();
    void OpenShopOnHide();

private:
    engine::Routine CheckRewarded();
    bool _wired = false;
    bool _subscribed = false;
    ZorvikHandler<> _onRwCompleted;
    ZorvikHandler<> _onRwFailed;
};

class SpecialOfferPopUpPanel : public ZorvikPopupPanel {
public:
    static inline SpecialOfferPopUpPanel* instance = nullptr;
    static inline std::string offerItemName;

    engine::SceneObject* platform = nullptr;
    engine::SceneObject* accessoryParent = nullptr;
    ZorvikButton* _notOfferClaimButton = nullptr;
    ZorvikButton* loseButton = nullptr;
    engine::Text* offerText = nullptr;
    OfferCharacterUpdater* offerCharacterUpdater = nullptr;
    std::map<ShopType, std::string> offerTexts;
    const ShopItemData* OpenedItemData = nullptr;

    void Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) override;
    void OnDestroy() override;
    /// Opens the offer when the switch is on and an unowned item is named; false otherwise.
    bool PrepareUI();
    void OnNotOfferClaimButtonClicked();
    void OnNotOfferClaimRewardedFinished();
    void OnNotOfferClaimRewardedSkippedOrFailed();
};

class NeedMoreDiamondPopupPanel : public ZorvikPopupPanel {
public:
    ZorvikButton* _exitButton = nullptr;
    ZorvikButton* _getFreeButton = nullptr;
    engine::Text* _getFreeButtonText = nullptr;

    void Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) override;
    void OnShown() override;
    void OnGetFreeButtonClicked();
    void GiveRewardedDiamond();
    static int DiamondCount();
};

} // namespace StudioZorvik
