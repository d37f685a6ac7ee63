#include "game/ui/CharacterShowroomPopupPanel.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shop/ShopItemData.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/RunScreenShop.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>

namespace StudioZorvik {

namespace {

/// The run picked up the item on the lane (from the pickup until the next level is built).
bool itemOnLaneTaken = false;

void SetShown(engine::Component* c, bool on) {
    if (c != nullptr) c->GetSceneObject()->SetActive(on);
}

int Level() {
    return PrefManager::GetLevel();
}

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
    return engine::TweenKey(static_cast<int>(std::hash<const void*>{}(claim)));
}

} // namespace

bool CharacterShowroomPopupPanel::ItemOnLane() {
    return itemOnLaneTaken;
}

void CharacterShowroomPopupPanel::Initialize(UIManager* uiManager,
                                             PopupPanelController* popupPanelController) {
    ZorvikPopupPanel::Initialize(uiManager, popupPanelController);
    if (_accessoryParent != nullptr) _accessoryParentInitialRotation = _accessoryParent->Rotation();
    if (_platform != nullptr) _platformInitialRotation = _platform->Rotation();
    if (_claimButton != nullptr) _claimButton->OnClick().AddListener([this] { OnClaimButtonClicked(); });
    if (_loseButton != nullptr) _loseButton->OnClick().AddListener([this] { OnLoseButtonClicked(); });
    if (_claimPrizeButton != nullptr)
        _claimPrizeButton->OnClick().AddListener([this] { OnClaimPrizeButtonClicked(); });
    uiManager->OnCharacterShowroomPopupPanelSetItem +=
        ZORVIK_METHOD(this, &CharacterShowroomPopupPanel::SetItem);
    PlayerController::OnPlayerCollectedItemOnLane -= LaneItemTaken();
    PlayerController::OnPlayerCollectedItemOnLane += LaneItemTaken();
    Felmora::LevelManager::OnLevelCreated -= LevelBuilt();
    Felmora::LevelManager::OnLevelCreated += LevelBuilt();
}

void CharacterShowroomPopupPanel::OnDestroy() {
    if (_uiManager != nullptr && UIManager::Instance() == _uiManager)
        _uiManager->OnCharacterShowroomPopupPanelSetItem -=
            ZORVIK_METHOD(this, &CharacterShowroomPopupPanel::SetItem);
    PlayerController::OnPlayerCollectedItemOnLane -= LaneItemTaken();
    Felmora::LevelManager::OnLevelCreated -= LevelBuilt();
    engine::Tween::KillTarget(this);
}

void CharacterShowroomPopupPanel::SetItem(std::string itemName, bool isPrize) {
    _requests.push_back({std::move(itemName), isPrize});
}

void CharacterShowroomPopupPanel::OnShown() {
    ZorvikPopupPanel::OnShown();
    // This showing's own item: the oldest request not yet shown.
    if (!_requests.empty()) {
        const Request request = _requests.front();
        _requests.pop_front();
        const ShopPanelController* catalogue = ShopPrefManager::Catalogue();
        _shopItemData = catalogue != nullptr ? catalogue->GetShopItemData(request.itemName) : nullptr;
        _isPrize = request.isPrize;
    } else {
        _shopItemData = nullptr;
    }
    GameManager* gm = GameManager::instance();
    if (gm != nullptr) {
        _statusBefore = gm->ActiveStatus();
        gm->ActiveStatus(GameStatus::ShowroomPanel);
    }
    engine::Ref<CharacterShowroomPopupPanel> self(this);
    _lastStatus = engine::DelayedCall::Run(0.5f, [self] {
        GameManager* g = GameManager::instance();
        if (self && g != nullptr && !g->gameFinish && self->_uiManager != nullptr)
            UIManager::Raise(self->_uiManager->OnShopPanelLastStatusChange, GameStatus::MainPanel);
    });
    GiftProgressResettable = false;
    if (_claimButton != nullptr) _claimButton->SetInteractable(true);
    SetShown(_claimButton, !_isPrize);
    SetShown(_claimPrizeButton, _isPrize);
    SetShown(_loseButton, false);
    if (!UnlockItem()) return;
    if (!_isPrize) {
        _showLose = engine::DelayedCall::Run(static_cast<float>(RemoteValues::LoseButtonDelay()), [self] {
            if (self) SetShown(self->_loseButton, true);
        });
        if (_claimButton != nullptr) {
            engine::Transform* claim = _claimButton->GetTransform();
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
    _hideShopCharacter = engine::DelayedCall::Run(0.05f, [self] {
        if (self && self->_uiManager != nullptr)
            UIManager::Raise(self->_uiManager->OnControlShopShowroomCharacter, false);
    });
    if (gm != nullptr) gm->SetAppClosedLocation(AppClosedLocation::gift_screen);
}

bool CharacterShowroomPopupPanel::UnlockItem() {
    CheckGiftResettable = !ItemOnLane();
    SetShown(_itemOnLaneTakedText, ItemOnLane());
    if (_shopItemData == nullptr) {
        ClosePanel();
        return false;
    }
    if (_previewImage != nullptr) _previewImage->SetSprite(_shopItemData->ItemId);
    if (_previewName != nullptr) _previewName->SetText(_shopItemData->ItemId);
    switch (_shopItemData->ShopType) {
    case ShopType::Hair:
    case ShopType::Player:
        StartTurning(_platform, PlatformTweenId);
        SetShown(_accessoryParent, false);
        SetShown(_platform, true);
        break;
    default:
        StartTurning(_accessoryParent, AccessoryParentTweenId);
        SetShown(_platform, false);
        SetShown(_accessoryParent, true);
        break;
    }
    return true;
}

void CharacterShowroomPopupPanel::StartTurning(engine::Transform* t, const char* id) {
    if (t == nullptr) return;
    engine::Tween::KillById(id);
    engine::TransformTweens::LocalRotate(t, engine::Vector3{-90, 0, -180}, 3.0f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetLoops(-1, engine::LoopType::Incremental)
        .SetId(id)
        .SetTarget(this);
}

void CharacterShowroomPopupPanel::StopTurning(engine::Transform* t, const char* id,
                                              engine::Quaternion initial) {
    engine::Tween::KillById(id);
    if (t != nullptr) t->SetRotation(initial);
}

void CharacterShowroomPopupPanel::HideSelf() {
    if (_popupPanelController != nullptr && _popupPanelController->ActivePopup() == this)
        _popupPanelController->HidePopup();
    else
        Hide();
}

void CharacterShowroomPopupPanel::ClosePanel() {
    if (CheckGiftResettable) GiftProgressResettable = true;
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnControlShopPlayerPlayAnimation, true);
    AnalyticsManager::Instance()->SendButtonTapped(Level(), "progress_gift_lose_button");
    HideSelf();
}

void CharacterShowroomPopupPanel::OnClaimButtonClicked() {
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
            if (!self || !available) return;
            PrefManager::IncrementGiftIndex();
            if (self->_claimButton != nullptr) self->_claimButton->SetInteractable(false);
        });
}

void CharacterShowroomPopupPanel::SendUnlockItemInfo() {
    if (_shopItemData == nullptr) return;
    const bool lane = ItemOnLane();
    if (CheckGiftResettable) GiftProgressResettable = true;
    const ShopItemData& item = *_shopItemData;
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
        if (RemoteValues::NewShopActive())
            UIManager::Raise(_uiManager->OnControlNewShopPlayerPlayAnimation, item.ShopType);
        else
            UIManager::Raise(_uiManager->OnControlShopPlayerPlayAnimation, true);
    }
    if (GameManager* gm = GameManager::instance()) gm->SetPreviousAppClosedLocation();
}

void CharacterShowroomPopupPanel::OnAdSkipped() {
    PrefManager::DecrementGiftIndex();
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnControlShopPlayerPlayAnimation, true);
    if (_claimButton != nullptr) _claimButton->SetInteractable(true);
    SetShown(_loseButton, true);
    HideSelf();
}

void CharacterShowroomPopupPanel::OnLoseButtonClicked() {
    ClosePanel();
}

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

void CharacterShowroomPopupPanel::OnHide() {
    _lastStatus.Kill();
    _showLose.Kill();
    _hideShopCharacter.Kill();
    engine::Tween::KillTarget(this);
    StopTurning(_accessoryParent, AccessoryParentTweenId, _accessoryParentInitialRotation);
    StopTurning(_platform, PlatformTweenId, _platformInitialRotation);
    GameManager* gm = GameManager::instance();
    if (gm != nullptr) gm->SetAppClosedLocation(AppClosedLocation::shop_gift);
    if (_uiManager != nullptr) UIManager::Raise(_uiManager->OnControlShopShowroomCharacter, true);
    // The screen the showroom came over takes over again (the shop keeps its own status).
    if (gm != nullptr && gm->ActiveStatus() == GameStatus::ShowroomPanel)
        gm->ActiveStatus(_statusBefore);
}

} // namespace StudioZorvik
