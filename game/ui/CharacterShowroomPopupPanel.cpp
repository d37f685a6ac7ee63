/*
 * Presents a shop item on a turning stage and lets the player claim it by watching an ad, take it
 * as a prize, or give it up. SetItem queues requests; OnShown takes the oldest, opens the shop
 * behind the popup and has UnlockItem dress the stage. The button handlers finish through
 * HideSelf, and OnHide stops timers and tweens and puts the stage and game status back. Whether
 * the item came from the lane is shared by the whole file, and it decides the reported source and
 * whether gift progress may be reset.
 */
#include "game/ui/CharacterShowroomPopupPanel.h"

#include "game/framework/FelUtil.h"
#include "game/framework/TransformExt.h"

#include "game/character/Accessory.h"
#include "game/character/CharacterChanger.h"
#include "game/character/HairInfo.h"
#include "game/character/ModelInfo.h"
#include "game/character/ShowroomCharacter.h"
#include "game/core/GameManager.h"
#include "game/core/MaterialManager.h"
#include "game/core/PrefManager.h"
#include "game/core/PrefabManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/ShopItemData.h"
#include "game/framework/GameObjectExt.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/RunScreenShop.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <functional>

namespace StudioZorvik {

namespace {

/// The run picked up the item on the lane (from the pickup until the next level is built).
bool itemOnLaneTaken = false;

// Takes null so that callers can pass scene references that were not assigned.
void SetShown(engine::Component* c, bool on) {
    if (c != nullptr) c->GetSceneObject()->SetActive(on);
}

int Level() {
    return PrefManager::GetLevel();
}

// One static handler serves both adding and removing, so the two refer to the same subscription.
// It captures nothing and touches the file's flag alone, so it does not depend on a panel being
// alive.
const ZorvikHandler<engine::Collider*>& LaneItemTaken() {
    static const ZorvikHandler<engine::Collider*> handler([](engine::Collider*) { itemOnLaneTaken = true; },
                                                          "ShowroomLaneItemTaken");
    return handler;
}

const ZorvikHandler<int>& LevelBuilt() {
    static const ZorvikHandler<int> handler([](int) { itemOnLaneTaken = false; }, "ShowroomLevelBuilt");
    return handler;
}

/// The claim pulse's id: the claim button's own hash.
engine::TweenKey PulseId(const engine::Transform* claim) {
    // The same button gives the same key, so a new pulse can find and stop the one before it.
    return engine::TweenKey(static_cast<int>(std::hash<const void*>{}(claim)));
}

} // namespace

// True from either source: the flag set by the pickup event, or the item GameManager still holds.
bool CharacterShowroomPopupPanel::ItemOnLane() {
    const GameManager* gm = GameManager::instance();
    return itemOnLaneTaken || (gm != nullptr && gm->TakedOnLaneItem.has_value());
}

// Does nothing once a stage exists or when there is no template. The panel owns the instance and
// destroys it in OnDestroy.
void CharacterShowroomPopupPanel::MakeStage() {
    if (_stage || _stageTemplate == nullptr) return;
    engine::SceneObject* stage = engine::Object::Instantiate(_stageTemplate);
    stage->SetActive(false);
    _stage = stage;
    // The search has to include inactive objects, as the stage was switched off just above.
    // References that are already set are kept.
    if (ShowroomCharacterRef == nullptr)
        ShowroomCharacterRef = stage->GetComponentInChildren<ShowroomCharacter>(true);
    if (_platform == nullptr) _platform = stage->GetTransform()->Find("Platform");
    if (_accessoryParent == nullptr) _accessoryParent = stage->GetTransform()->Find("Stand");
}

// uiManager must not be null, as its event is used without a check.
void CharacterShowroomPopupPanel::Initialize(UIManager* uiManager,
                                             PopupPanelController* popupPanelController) {
    ZorvikPopupPanel::Initialize(uiManager, popupPanelController);
    // Comes before the rotations are read, because the platform and stand may be found only on the
    // new stage.
    MakeStage();
    // The starting rotations are kept so that StopTurning can undo whatever angle the turning
    // ended at.
    if (_accessoryParent != nullptr) _accessoryParentInitialRotation = _accessoryParent->Rotation();
    if (_platform != nullptr) _platformInitialRotation = _platform->Rotation();
    if (_claimButton != nullptr) _claimButton->OnClick().AddListener([this] { OnClaimButtonClicked(); });
    if (_loseButton != nullptr) _loseButton->OnClick().AddListener([this] { OnLoseButtonClicked(); });
    if (_claimPrizeButton != nullptr)
        _claimPrizeButton->OnClick().AddListener([this] { OnClaimPrizeButtonClicked(); });
    uiManager->OnCharacterShowroomPopupPanelSetItem +=
        ZORVIK_METHOD(this, &CharacterShowroomPopupPanel::SetItem);
    // Removed before being added, so running Initialize again does not subscribe the shared
    // handlers twice.
    PlayerController::OnPlayerCollectedItemOnLane -= LaneItemTaken();
    PlayerController::OnPlayerCollectedItemOnLane += LaneItemTaken();
    Felmora::LevelManager::OnLevelCreated -= LevelBuilt();
    Felmora::LevelManager::OnLevelCreated += LevelBuilt();
}

void CharacterShowroomPopupPanel::OnDestroy() {
    // The event is touched only if the manager is still the current instance, as it may have been
    // destroyed or replaced before this panel.
    if (_uiManager != nullptr && UIManager::Instance() == _uiManager)
        _uiManager->OnCharacterShowroomPopupPanelSetItem -=
            ZORVIK_METHOD(this, &CharacterShowroomPopupPanel::SetItem);
    PlayerController::OnPlayerCollectedItemOnLane -= LaneItemTaken();
    Felmora::LevelManager::OnLevelCreated -= LevelBuilt();
    engine::Tween::KillTarget(this);
    if (_stage) engine::Object::Destroy(_stage.Get());
}

// Only queues the request. Several can wait, and each showing uses up one, so a later request does
// not replace an earlier one.
void CharacterShowroomPopupPanel::SetItem(std::string itemName, bool isPrize) {
    _requests.push_back({std::move(itemName), isPrize});
}

void CharacterShowroomPopupPanel::OnShown() {
    ZorvikPopupPanel::OnShown();
    // This showing's own item: the oldest request not yet shown.
    if (!_requests.empty()) {
        // A copy, because pop_front destroys the element a reference would point to.
        const Request request = _requests.front();
        _requests.pop_front();
        const ShopCatalogue* catalogue = ShopPrefManager::Catalogue();
        // A missing catalogue leaves no item, which UnlockItem answers by closing the panel.
        _shopItemData = catalogue != nullptr ? catalogue->GetShopItemData(request.itemName) : nullptr;
        _isPrize = request.isPrize;
    } else {
        _shopItemData = nullptr;
    }
    GameManager* gm = GameManager::instance();
    if (gm != nullptr) {
        // Saved before it is overwritten; OnHide and the shop's exit at a level end both use it.
        _statusBefore = gm->ActiveStatus();
        gm->ActiveStatus(GameStatus::ShowroomPanel);
    }
    // The shop opens behind the showroom; at a level end its exit goes back to the level's screens.
    OpenShopBehind();
    if (gm != nullptr && gm->gameFinish && _uiManager != nullptr)
        UIManager::Raise(_uiManager->OnShopPanelLastStatusChange, _statusBefore);
    // The delayed calls below hold this reference and test it before using the panel, which may be
    // gone by the time they run.
    engine::Ref<CharacterShowroomPopupPanel> self(this);
    // Outside a level end, the shop's exit is pointed at the main panel half a second later.
    // gameFinish is read again when the call runs, so a level that ended meanwhile keeps the
    // status set above.
    _lastStatus = engine::DelayedCall::Run(0.5f, [self] {
        GameManager* g = GameManager::instance();
        if (self && g != nullptr && !g->gameFinish && self->_uiManager != nullptr)
            UIManager::Raise(self->_uiManager->OnShopPanelLastStatusChange, GameStatus::MainPanel);
    });
    // Lowered for each showing; closing or claiming raises it again if CheckGiftResettable allows
    // it.
    GiftProgressResettable = false;
    if (_stage) _stage->SetActive(true);
    if (_claimButton != nullptr) _claimButton->SetInteractable(true);
    // Exactly one of the two claim buttons is offered, and the lose button starts hidden in both
    // cases.
    SetShown(_claimButton, !_isPrize);
    SetShown(_claimPrizeButton, _isPrize);
    SetShown(_loseButton, false);
    // False means the panel has already been closed, so the timers and the pulse below must not
    // start behind it.
    if (!UnlockItem()) return;
    if (!_isPrize) {
        // The way out without claiming appears after a remotely set delay. A prize has no lose
        // button to wait for.
        _showLose = engine::DelayedCall::Run(static_cast<float>(RemoteValues::LoseButtonDelay()), [self] {
            if (self) SetShown(self->_loseButton, true);
        });
        if (_claimButton != nullptr) {
            engine::Transform* claim = _claimButton->GetTransform();
            // Any pulse left over is stopped before the scale goes back to 1; otherwise it could
            // overwrite the reset. The new one swings between 1 and 1.04, taking 0.75 seconds each
            // way.
            engine::Tween::KillById(PulseId(claim));
            claim->SetLocalScale({1, 1, 1});
            engine::TransformTweens::Scale(claim, 1.04f, 0.75f)
                .SetEase(engine::Ease::OutBack, 2.0f)
                .SetUpdate(engine::TweenClock::PhysicsStep, true)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetId(PulseId(claim))
                .SetTarget(this);
        }
    }
    // Hides the shop's own character shortly after the shop opened behind the popup; OnHide raises
    // the same event with true to bring it back.
    _hideShopCharacter = engine::DelayedCall::Run(0.05f, [self] {
        if (self && self->_uiManager != nullptr)
            UIManager::Raise(self->_uiManager->OnControlShopShowroomCharacter, false);
    });
    if (gm != nullptr) gm->SetAppClosedLocation(AppClosedLocation::gift_screen);
}

// Returns false after closing the panel when there is no item to show, and true otherwise.
bool CharacterShowroomPopupPanel::UnlockItem() {
    // Set before the item check, because ClosePanel reads it to decide whether gift progress may
    // be reset. A lane item does not allow the reset.
    CheckGiftResettable = !ItemOnLane();
    SetShown(_itemOnLaneTakedText, ItemOnLane());
    if (_shopItemData == nullptr) {
        ClosePanel();
        return false;
    }
    if (_previewName != nullptr) _previewName->SetText(Felmora::FelUtil::ItemName(_shopItemData->ItemId));
    // The look from the previous showing is removed at once, so it is not on the stand together
    // with the new one.
    if (_mLastInstantiatedItem) engine::Object::DestroyImmediate(_mLastInstantiatedItem.Get());
    _mLastInstantiatedItem = nullptr;
    const ShopItemData& item = *_shopItemData;
    // The platform carries the character, the stand what is shown without one.
    const bool onCharacter = item.ShopType == ShopType::Hair || item.ShopType == ShopType::Player;
    SetShown(_platform, onCharacter);
    SetShown(_accessoryParent, !onCharacter);
    switch (item.ShopType) {
    case ShopType::Hair:
        // A hair colour needs someone to wear it, so true asks for the default character to be
        // made first.
        ShowroomHair(item.ItemId, true);
        break;
    case ShopType::Player:
        // The character has to come first, since it collects the strands that ShowroomHair paints.
        // Passing false keeps ShowroomHair from replacing it with the default one.
        CreateCharacter(item.ItemId);
        ShowroomHair(ShopPrefManager::GetActiveItem(ShopType::Hair), false);
        break;
    case ShopType::HairStyle:
        ShowroomHairStyle(item.ItemId);
        break;
    case ShopType::Accessory:
    case ShopType::HeadAccessory:
    case ShopType::HandAccessory:
        ShowroomAccessory(item.ItemId);
        break;
    default:
        break;
    }
    return true;
}

// Dresses the preview model, gives it the active hair style and collects the strand renderers for
// ShowroomHair.
void CharacterShowroomPopupPanel::CreateCharacter(const std::string& characterName) {
    // Cleared before the early return, so a failed attempt leaves no strands from the previous
    // model to be painted.
    _hairRenderers.clear();
    _hairParent = nullptr;
    ShowroomCharacter* preview = ShowroomCharacterRef;
    if (preview == nullptr || preview->CharacterChanger == nullptr) return;
    preview->GetSceneObject()->SetActive(true);
    preview->CharacterChanger->SetDress(characterName);
    SkinSystem::ModelInfo* model = preview->Model();
    // Placed under the platform so that the model turns with it.
    if (model != nullptr && _platform != nullptr) model->SetParent(_platform, true);
    // The preview models come without strands: the player's own hair style gives the colour a place.
    const bool swapped = preview->SetHairType(ShopPrefManager::GetActiveItem(ShopType::HairStyle));
    if (engine::SceneObject* hair = preview->Hair()) {
        _hairParent = hair->GetTransform();
        // The preview's stored hair scale is applied only when the style was not swapped in; a
        // swapped style keeps the scale it came with.
        if (!swapped) _hairParent->SetLocalScale(preview->hairScale);
        _hairRenderers = hair->GetComponentsInChildren<engine::Renderer>(false);
    }
    StartTurning(_platform, PlatformTweenId);
    preview->PlayAnimation(0);
    preview->GetTransform()->SetLocalPosition({0, 0, 0.069f});
}

// Colours the preview's hair, creating the default character first if asked. An empty name,
// missing materials or an unknown rainbow colour returns before the character is touched.
void CharacterShowroomPopupPanel::ShowroomHair(const std::string& hairMaterialName, bool createCharacter) {
    if (hairMaterialName.empty()) return;
    GameManager* gm = GameManager::instance();
    const Felmora::MaterialManager* materials = gm != nullptr ? gm->MaterialManager() : nullptr;
    if (materials == nullptr) return;
    // The name alone chooses the path: rainbow colours spread several materials over the strands,
    // while the others put one material on all of them.
    if (hairMaterialName.find("Rainbow") != std::string::npos) {
        const Felmora::RainbowHair* rainbow = materials->GetRainBowHair(hairMaterialName);
        if (rainbow == nullptr) return;
        if (createCharacter) CreateCharacter(ShopPrefManager::DEFAULT_PLAYER);
        if (ShowroomCharacterRef != nullptr) ShowroomCharacterRef->IgnoreMaterialSet = true;
        // The same head material serves for the head and for the hair bridge.
        RainBowSpray spray;
        spray.rainBowCollectableHairMaterial = rainbow->collectableHairColor;
        spray.rainBowHeadMaterial = rainbow->headMaterial;
        spray.rainBowHeadHairBridgeMaterial = rainbow->headMaterial;
        spray.rainBowMaterials = rainbow->rainbowMaterials;
        spray.rainBowName = EnumNames::ParseOr(rainbow->type, RainbowHairTypes::Rainbow_Jestrel);
        SkinSystem::ModelInfo* model = ShowroomCharacterRef ? ShowroomCharacterRef->Model() : nullptr;
        // The hair info takes its colour by the head material's name, so it is skipped when there
        // is no such material.
        if (model != nullptr && model->ActiveHairInfo && rainbow->headMaterial)
            model->ActiveHairInfo->SetColor(rainbow->headMaterial->Name());
        ChangeHairColor(spray, _hairRenderers);
        return;
    }
    const Felmora::InGameGradientMaterial* gradient =
        materials->GetShowroomGradientHairMaterial(hairMaterialName);
    // A name without a showroom material of its own falls back to this one; if that is missing
    // too, the preview stays as it is.
    if (gradient == nullptr) gradient = materials->GetShowroomGradientHairMaterial("BunnyCharacterHair");
    if (gradient == nullptr) return;
    // Must come before the strands are painted below, because creating the character replaces the
    // renderer list.
    if (createCharacter) CreateCharacter(ShopPrefManager::DEFAULT_PLAYER);
    SkinSystem::ModelInfo* model = ShowroomCharacterRef ? ShowroomCharacterRef->Model() : nullptr;
    if (model != nullptr && model->ActiveHairInfo && gradient->characterHeadMat)
        model->ActiveHairInfo->SetColor(gradient->characterHeadMat->Name());
    if (gradient->hairMat)
        for (engine::Renderer* strand : _hairRenderers)
            strand->SetSharedMaterials({gradient->hairMat});
}

// Deals the materials out in turn: with 3 materials, 5 strands get 0, 1, 2, 0, 1. The empty check
// also keeps the modulo from dividing by zero.
void CharacterShowroomPopupPanel::ChangeHairColor(const RainBowSpray& spray,
                                                  const std::vector<engine::Renderer*>& renderers) {
    if (spray.rainBowMaterials.empty()) return;
    for (std::size_t i = 0; i < renderers.size(); ++i)
        renderers[i]->SetSharedMaterials({spray.rainBowMaterials[i % spray.rainBowMaterials.size()]});
}

// Puts a copy of the look on the stand and starts the stand turning. A null prefab is accepted, so
// callers can pass a failed lookup straight in.
void CharacterShowroomPopupPanel::PlaceOnStand(engine::SceneObject* prefab) {
    if (prefab == nullptr || _accessoryParent == nullptr) return;
    engine::SceneObject* made = engine::Object::Instantiate(prefab, _accessoryParent);
    // Remembered so that the next UnlockItem can remove it; until then the copy stays on the
    // stand, even while the stage is hidden.
    _mLastInstantiatedItem = made;
    // The copy is switched on explicitly, in case the prefab was stored inactive.
    made->SetActive(true);
    GameObjectExt::SetLayerRecursively(made, StandLayer);
    engine::Transform* t = made->GetTransform();
    if (const auto* accessory = made->GetComponent<SkinSystem::Accessory>()) {
        // The look's own showroom pose on the stand.
        t->SetLocalPosition(accessory->InShowroomTransform.Position);
        t->SetLocalEulerAngles(accessory->InShowroomTransform.Rotation);
        t->SetLocalScale(accessory->InShowroomTransform.Scale);
    } else {
        // A look without one stands upright, filling the stand's size (its scale) and centred on its
        // axis, whatever size and pivot it was made with.
        t->SetLocalPosition({0, 0, 0});
        // The rotation is set in world space, so the stand's own tilt does not carry over.
        // Position, rotation and scale are all reset before the fit, which then starts from a
        // known pose.
        t->SetRotation(engine::Quaternion::Identity());
        t->SetLocalScale({1, 1, 1});
        TransformExt::FitAndCentre(t, _accessoryParent->LossyScale().y, _accessoryParent->Position());
    }
    // Started last, so the look is placed while the stand has not yet begun this turn.
    StartTurning(_accessoryParent, AccessoryParentTweenId);
}

// A style found under neither name leaves the stand empty, as PlaceOnStand ignores a null prefab.
void CharacterShowroomPopupPanel::ShowroomHairStyle(const std::string& itemName) {
    GameManager* gm = GameManager::instance();
    const Felmora::PrefabManager* prefabs = gm != nullptr ? gm->PrefabManager() : nullptr;
    if (prefabs == nullptr) return;
    // A style's showroom look goes by its id or, as shipped, by "Showroom" + the id.
    engine::SceneObject* prefab = prefabs->GetShowroomHairTypePrefab(itemName);
    if (prefab == nullptr) prefab = prefabs->GetShowroomHairTypePrefab("Showroom" + itemName);
    PlaceOnStand(prefab);
}

// The stand uses the same prefab as the game itself, which is why PlaceOnStand looks for a
// showroom pose on it.
void CharacterShowroomPopupPanel::ShowroomAccessory(const std::string& accessoryName) {
    GameManager* gm = GameManager::instance();
    const Felmora::PrefabManager* prefabs = gm != nullptr ? gm->PrefabManager() : nullptr;
    if (prefabs != nullptr) PlaceOnStand(prefabs->GetInGameAccessory(accessoryName));
}

void CharacterShowroomPopupPanel::StartTurning(engine::Transform* t, const char* id) {
    if (t == nullptr) return;
    // One tween per id: a second one would turn the same transform at the same time.
    engine::Tween::KillById(id);
    // Each loop lasts 3 seconds at even speed and goes on from where the last ended, so the
    // turning does not jump back. With the panel as target, OnHide can stop it together with the
    // other tweens.
    engine::TransformTweens::LocalRotate(t, engine::Vector3{-90, 0, -180}, 3.0f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetLoops(-1, engine::LoopType::Incremental)
        .SetId(id)
        .SetTarget(this);
}

void CharacterShowroomPopupPanel::StopTurning(engine::Transform* t, const char* id,
                                              engine::Quaternion initial) {
    // The tween is stopped before the rotation is restored, or its next step could overwrite it.
    // It is stopped even when the transform is null.
    engine::Tween::KillById(id);
    if (t != nullptr) t->SetRotation(initial);
}

// Goes through the controller while this is its active popup, so that the controller does the
// hiding itself; otherwise the panel hides directly.
void CharacterShowroomPopupPanel::HideSelf() {
    if (_popupPanelController != nullptr && _popupPanelController->ActivePopup() == this)
        _popupPanelController->HidePopup();
    else
        Hide();
}

// The way out without the item, used by the lose button and by UnlockItem when there is nothing to
// show.
void CharacterShowroomPopupPanel::ClosePanel() {
    if (CheckGiftResettable) GiftProgressResettable = true;
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnControlShopPlayerPlayAnimation, true);
    AnalyticsManager::Instance()->SendButtonTapped(Level(), "progress_gift_lose_button");
    HideSelf();
}

// Only starts the ad; the item is unlocked in the callback that calls SendUnlockItemInfo. Without
// an ad manager the panel stays open.
void CharacterShowroomPopupPanel::OnClaimButtonClicked() {
    // Read once, so the button name and the app-closed location agree on where the item came from.
    const bool lane = ItemOnLane();
    const std::string name = lane ? "item_on_lane_claim_button" : "progress_gift_claim_button";
    AnalyticsManager::Instance()->SendButtonTapped(Level(), name);
    GameManager* gm = GameManager::instance();
    if (gm != nullptr)
        gm->SetAppClosedLocation(lane ? AppClosedLocation::item_on_lane_claim_rw
                                      : AppClosedLocation::gift_claim_rw);
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr) return;
    engine::Ref<CharacterShowroomPopupPanel> self(this);
    ads->ShowRewarded(
        name, _claimButton != nullptr ? _claimButton->GetTransform() : nullptr,
        [self] {
            if (self) self->SendUnlockItemInfo();
        },
        [self] {
            if (self) self->OnAdSkipped();
        },
        [self] {
            if (self) self->OnAdSkipped();
        },
        [self](bool available) {
            // An unavailable ad changes nothing, so the player can press again. An available one
            // moves the gift index forward, which OnAdSkipped moves back, and the disabled button
            // prevents a second request meanwhile.
            if (!self || !available) return;
            PrefManager::IncrementGiftIndex();
            if (self->_claimButton != nullptr) self->_claimButton->SetInteractable(false);
        });
}

// Completes a claim: the item is unlocked, made active and reported, and then shown in the run
// screen's shop if there is one.
void CharacterShowroomPopupPanel::SendUnlockItemInfo() {
    if (_shopItemData == nullptr) return;
    const bool lane = ItemOnLane();
    if (CheckGiftResettable) GiftProgressResettable = true;
    const ShopItemData& item = *_shopItemData;
    // The unlock is announced before the item is made active, so listeners hear of it before it is
    // in use.
    if (_uiManager != nullptr)
        UIManager::Raise(_uiManager->OnUnlockShopItem, item.ItemId,
                         lane ? EventSource::item_on_lane : EventSource::gift);
    ShopPrefManager::SetActiveItem(item.ShopType, item.ItemId);
    AnalyticsManager::Instance()->SendShopEquipped(Level(), item.ShopType, item.ItemId,
                                                   lane ? EventInfoType::item_on_lane
                                                        : EventInfoType::gift_progress);
    if (RunScreenShop::HasShop()) RunScreenShop::Open(item.ItemId);
    HideSelf();
    if (_uiManager != nullptr) {
        // The new shop picks its animation by item type, while the older one just gets an on
        // signal.
        if (RemoteValues::NewShopActive())
            UIManager::Raise(_uiManager->OnControlNewShopPlayerPlayAnimation, item.ShopType);
        else
            UIManager::Raise(_uiManager->OnControlShopPlayerPlayAnimation, true);
    }
    if (GameManager* gm = GameManager::instance()) gm->SetPreviousAppClosedLocation();
}

// Shared by showing, losing and skipping an ad. Without a run screen shop it does nothing.
void CharacterShowroomPopupPanel::OpenShopBehind() {
    if (_uiManager != nullptr && RunScreenShop::HasShop()) _uiManager->OpenShopWithoutEvent();
}

// Undoes the claim attempt: the gift index goes back a step and the claim button works again. The
// item is not unlocked, and GiftProgressResettable is not raised here.
void CharacterShowroomPopupPanel::OnAdSkipped() {
    OpenShopBehind();
    PrefManager::DecrementGiftIndex();
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnControlShopPlayerPlayAnimation, true);
    if (_claimButton != nullptr) _claimButton->SetInteractable(true);
    SetShown(_loseButton, true);
    HideSelf();
}

// The shop is opened first, so it is already there when the popup goes away.
void CharacterShowroomPopupPanel::OnLoseButtonClicked() {
    OpenShopBehind();
    ClosePanel();
}

// A prize needs no ad and does not touch the gift index or gift progress. The item is also
// selected in the shop, which the ad claim does not do.
void CharacterShowroomPopupPanel::OnClaimPrizeButtonClicked() {
    if (_shopItemData == nullptr) return;
    const ShopItemData& item = *_shopItemData;
    if (_uiManager != nullptr) {
        UIManager::Raise(_uiManager->OnUnlockShopItem, item.ItemId, EventSource::Undefined);
        UIManager::Raise(_uiManager->OnSelectShopItem, item.ItemId);
        UIManager::Raise(_uiManager->OnControlShopPlayerPlayAnimation, true);
    }
    // A prize is the item's own from now on, shop or not.
    ShopPrefManager::SetActiveItem(item.ShopType, item.ItemId);
    if (RunScreenShop::HasShop()) RunScreenShop::Open(item.ItemId);
    AnalyticsManager::Instance()->SendShopEquipped(Level(), item.ShopType, item.ItemId,
                                                   EventInfoType::claim_button);
    if (GameManager* gm = GameManager::instance()) gm->SetPreviousAppClosedLocation();
    HideSelf();
}

// Undoes what OnShown set up, whichever way the panel was closed.
void CharacterShowroomPopupPanel::OnHide() {
    // A delayed call still waiting could otherwise change the shop's exit, show the lose button or
    // hide the shop's character after the panel has closed.
    _lastStatus.Kill();
    _showLose.Kill();
    _hideShopCharacter.Kill();
    engine::Tween::KillTarget(this);
    // Both are put back whichever one was turning, so the next item starts from the same angle.
    StopTurning(_accessoryParent, AccessoryParentTweenId, _accessoryParentInitialRotation);
    StopTurning(_platform, PlatformTweenId, _platformInitialRotation);
    if (ShowroomCharacterRef != nullptr) ShowroomCharacterRef->GetSceneObject()->SetActive(false);
    if (_stage) _stage->SetActive(false);
    GameManager* gm = GameManager::instance();
    if (gm != nullptr) gm->SetAppClosedLocation(AppClosedLocation::shop_gift);
    // Brings the shop's character back. The delayed call that hides it was stopped above, so it
    // cannot run after this.
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnControlShopShowroomCharacter, true);
    // The screen the showroom came over takes over again (the shop keeps its own status).
    if (gm != nullptr && gm->ActiveStatus() == GameStatus::ShowroomPanel) gm->ActiveStatus(_statusBefore);
}

} // namespace StudioZorvik
