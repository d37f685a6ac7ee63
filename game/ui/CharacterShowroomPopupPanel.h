#pragma once
// The prize showroom: one cosmetic item presented as a reward on a turning platform (hair colours and
// skins) or stand (hair styles and accessories), over the shop it opens behind itself. Three cases: a
// gift from the gift box (claim with a rewarded ad, or lose), an item taken on the lane (the same,
// with the lane label), and a prize from a season-pass gift box (claim without an ad).
//
// Each SetItem belongs to the show request that follows it: requests wait in the popup queue, and so do
// their items here, so a second request never changes the item on screen or what its buttons grant.
//
// The preview is drawn flat for now (the item's picture and name on the platform); the dressed preview
// character belongs with the shop's preview characters.

#include "game/framework/GameStatus.h"
#include "game/ui/ZorvikPopupPanel.h"

#include "engine/core/Math.h"
#include "engine/routine/DelayedCall.h"

#include <deque>
#include <string>

namespace engine {
class Image;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik {

class ZorvikButton;
struct ShopItemData;

class CharacterShowroomPopupPanel : public ZorvikPopupPanel {
public:
    static inline bool GiftProgressResettable = false;
    static inline bool CheckGiftResettable = false;
    static constexpr const char* PlatformTweenId = "PlatformTween";
    static constexpr const char* AccessoryParentTweenId = "AccessoryParentTween";

    engine::Transform* _platform = nullptr;
    engine::Transform* _accessoryParent = nullptr;
    ZorvikButton* _loseButton = nullptr;
    ZorvikButton* _claimButton = nullptr;
    ZorvikButton* _claimPrizeButton = nullptr;
    engine::Text* _itemOnLaneTakedText = nullptr;
    /// The preview: the item's picture and its name.
    engine::Image* _previewImage = nullptr;
    engine::Text* _previewName = nullptr;

    void Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) override;
    void OnDestroy() override;
    void OnShown() override;
    void OnHide() override;

    void SetItem(std::string itemName, bool isPrize);
    bool UnlockItem();
    void ClosePanel();
    void OnClaimButtonClicked();
    void OnLoseButtonClicked();
    void OnClaimPrizeButtonClicked();
    void SendUnlockItemInfo();
    void OnAdSkipped();

    const ShopItemData* Item() const { return _shopItemData; }
    bool IsPrize() const { return _isPrize; }
    std::size_t WaitingItems() const { return _requests.size(); }

private:
    struct Request {
        std::string itemName;
        bool isPrize = false;
    };
    static bool ItemOnLane();
    void StartTurning(engine::Transform* t, const char* id);
    void StopTurning(engine::Transform* t, const char* id, engine::Quaternion initial);
    void HideSelf();

    std::deque<Request> _requests;
    const ShopItemData* _shopItemData = nullptr;
    bool _isPrize = false;
    GameStatus _statusBefore = GameStatus::MainPanel;
    engine::Quaternion _accessoryParentInitialRotation{};
    engine::Quaternion _platformInitialRotation{};
    engine::DelayedCallHandle _lastStatus, _showLose, _hideShopCharacter;
};

} // namespace StudioZorvik
