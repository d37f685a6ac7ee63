#pragma once
// The prize showroom: one cosmetic item presented as a reward on a turning platform (hair colours and
// skins) or stand (hair styles and accessories), over the shop it opens behind itself. Three cases: a
// gift from the gift box (claim with a rewarded ad, or lose), an item taken on the lane (the same,
// with the lane label), and a prize from a season-pass gift box (claim without an ad).
//
// Each SetItem belongs to the show request that follows it: requests wait in the popup queue, and so do
// their items here, so a second request never changes the item on screen or what its buttons grant.
//
// The preview is 3D: a stage made from `_stageTemplate` (the shop's preview character on the turning
// platform, the turning stand, and a camera drawing the layers "Showroom" and "UI" into the render
// target the popup's RawImage shows). Skins and hair colours are dressed on the character through the
// shop's preview steps (it wears the player's hair style, so a colour has strands to show on); hair
// styles and accessories stand alone on the stand.

#include "game/core/records/ColorSpray.h"
#include "game/framework/GameStatus.h"
#include "game/ui/ZorvikPopupPanel.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"

#include <deque>
#include <string>
#include <vector>

namespace engine {
class Renderer;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik {

class ShowroomCharacter;
class ZorvikButton;
struct ShopItemData;

class CharacterShowroomPopupPanel : public ZorvikPopupPanel {
public:
    static inline bool GiftProgressResettable = false;
    static inline bool CheckGiftResettable = false;
    static constexpr const char* PlatformTweenId = "PlatformTween";
    static constexpr const char* AccessoryParentTweenId = "AccessoryParentTween";

    static constexpr const char* StandLayer = "Showroom";

    /// The dressed preview character; the stage's one when the data leaves it empty.
    ShowroomCharacter* ShowroomCharacterRef = nullptr;
    /// The turning platform carrying the character and the turning stand; the stage's "Platform" and
    /// "Stand" when the data leaves them empty.
    engine::Transform* _platform = nullptr;
    engine::Transform* _accessoryParent = nullptr;
    /// The 3D stage, made once at initialisation and up only while the popup is.
    engine::SceneObject* _stageTemplate = nullptr;
    ZorvikButton* _loseButton = nullptr;
    ZorvikButton* _claimButton = nullptr;
    ZorvikButton* _claimPrizeButton = nullptr;
    engine::Text* _itemOnLaneTakedText = nullptr;
    /// The item's name under the preview.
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

    /// The preview character in a skin, on the platform, wearing the player's hair style.
    void CreateCharacter(const std::string& characterName);
    /// A hair colour on the preview's strands and cap (with createCharacter: on "Player0").
    void ShowroomHair(const std::string& hairMaterialName, bool createCharacter);
    void ShowroomHairStyle(const std::string& itemName);
    void ShowroomAccessory(const std::string& accessoryName);
    /// Renderer i takes rainbow material i modulo their count, one slot.
    static void ChangeHairColor(const RainBowSpray& spray, const std::vector<engine::Renderer*>& renderers);

    engine::SceneObject* Stage() const { return _stage.Get(); }
    engine::SceneObject* StandItem() const { return _mLastInstantiatedItem.Get(); }
    const std::vector<engine::Renderer*>& HairRenderers() const { return _hairRenderers; }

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
    /// Opens the shop behind the showroom (when the scene has one).
    void OpenShopBehind();
    void HideSelf();
    void MakeStage();
    void PlaceOnStand(engine::SceneObject* prefab);

    engine::Ref<engine::SceneObject> _stage;
    engine::Ref<engine::SceneObject> _mLastInstantiatedItem;
    std::vector<engine::Renderer*> _hairRenderers;
    engine::Transform* _hairParent = nullptr;
    std::deque<Request> _requests;
    const ShopItemData* _shopItemData = nullptr;
    bool _isPrize = false;
    GameStatus _statusBefore = GameStatus::MainPanel;
    engine::Quaternion _accessoryParentInitialRotation{};
    engine::Quaternion _platformInitialRotation{};
    engine::DelayedCallHandle _lastStatus, _showLose, _hideShopCharacter;
};

} // namespace StudioZorvik
