/*
 * Opens one chest and pays out what it holds, a prize item or diamonds. The contents are settled
 * either at the tap, from the panel's prize flag, or earlier by SetReward, which lets the chest
 * show a dimmed preview and pay the same contents later. Initiliaze has to run before anything
 * else, because it stores the panel and the closed look that ResetChest restores on later enables.
 * The chest that uses the panel's prize flag clears it, so the next chest doesn't find the same
 * prize still allowed.
 */
#include "game/ui/ChestButton.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/SoundTable.h"
#include "game/core/records/ShopItemData.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/ChestPanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

namespace {

void Play(Felmora::AudioType type) {
    if (GameManager* gm = GameManager::instance())
        if (Felmora::Scriptables::AudioManager* sounds = gm->AudioManager()) sounds->PlayAudio(type);
}

// Gives null both for a missing image and for one whose transform is not a RectTransform, so
// callers can test the result alone.
engine::RectTransform* RectOf(engine::Image* image) {
    return image != nullptr ? dynamic_cast<engine::RectTransform*>(image->GetTransform()) : nullptr;
}

} // namespace

void ChestButton::Awake() {
    _button = GetSceneObject()->GetComponent<ZorvikButton>();
    if (_button != nullptr) _button->OnClick().AddListener([this] { OpenChest(); });
}

// The first enable can come before Initiliaze; a reset then would write an empty sprite and a zero
// size over the chest's real look.
void ChestButton::OnEnable() {
    if (_initialised) ResetChest();
}

// The pulse loops without end and has this component as its target, so it must be stopped before
// the component goes.
void ChestButton::OnDestroy() {
    engine::Tween::KillTarget(this);
}

// Captures the closed look, which must still be untouched here: ResetChest, the preview and the
// prize scale all work from these values.
void ChestButton::Initiliaze(ChestPanel* chestPanel) {
    _chestPanel = chestPanel;
    if (_chestImage != nullptr) _chestSprite = _chestImage->Sprite();
    if (engine::RectTransform* rect = RectOf(_chestImage)) {
        _defaultSize = rect->SizeDelta();
        _defaultAnchPos = rect->AnchoredPosition();
    }
    if (_chestGo != nullptr) _initialScale = _chestGo->GetTransform()->LocalScale();
    _initialised = true;
    StartPulse();
}

// Puts the scale back before starting, because the tween is relative: begun in mid-pulse it would
// take the enlarged size as its base and grow with each restart. From a scale of 1 it swings
// between 1.0 and 1.1, one second each way.
void ChestButton::StartPulse() {
    if (_chestGo == nullptr) return;
    engine::Transform* chest = _chestGo->GetTransform();
    engine::Tween::KillTarget(this);
    chest->SetLocalScale(_initialScale);
    engine::TransformTweens::Scale(chest, engine::Vector3{0.1f, 0.1f, 0.1f}, 1.0f)
        .SetRelative()
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetId(PulseId)
        .SetTarget(this);
}

void ChestButton::ResetChest() {
    // A chest reset during its preview still has dimmed graphics, so their saved alphas go back
    // before the list is dropped.
    for (auto& [graphic, alpha] : _fadedGraphics)
        graphic->SetAlpha(alpha);
    _fadedGraphics.clear();
    if (_chestImage != nullptr) _chestImage->SetSprite(_chestSprite);
    if (engine::RectTransform* rect = RectOf(_chestImage)) {
        rect->SetSizeDelta(_defaultSize);
        rect->SetAnchoredPosition(_defaultAnchPos);
    }
    IsOpen = _isRewardReady = _isAllowPrize = false;
    _bestPrizeSprite.clear();
    _diamondAmount = 100;
    if (_chestGo != nullptr) _chestGo->SetActive(true);
    if (_diamondAreaGo != nullptr) _diamondAreaGo->SetActive(false);
    StartPulse();
}

// Swaps the closed chest for the prize picture. The pulse is stopped first, or it would overwrite
// the scale set below. With an initial scale of 1 a skin gets 0.8 and a hair colour 0.8 * 0.3176,
// about 0.254; the hair offset is undone by ResetChest or by the end of the preview.
void ChestButton::ShowPrizePicture() {
    if (_chestImage != nullptr) _chestImage->SetSprite(_bestPrizeSprite);
    engine::Tween::KillById(PulseId);
    if (_chestGo == nullptr) return;
    const bool hair = _chestPanel != nullptr && _chestPanel->RewardItemData != nullptr &&
                      _chestPanel->RewardItemData->ShopType == ShopType::Hair;
    const float scale = 0.8f * (hair ? HairPrizeScale : 1.0f);
    _chestGo->GetTransform()->SetLocalScale(_initialScale * scale);
    if (hair)
        if (engine::RectTransform* rect = RectOf(_chestImage)) rect->SetAnchoredPosition({0, 27});
}

// Callers must have checked that RewardItemData is not null, as it is used here untested. The
// unlock is raised before the item is made active, and rewardedSource only selects the source
// reported with both events.
void ChestButton::GivePrize(bool rewardedSource) {
    const ShopItemData* item = _chestPanel->RewardItemData;
    _chestPanel->IsPrized = true;
    Play(Felmora::AudioType::BigPrize);
    if (UIManager* ui = UIManager::Instance())
        UIManager::Raise(ui->OnUnlockShopItem, item->ItemId,
                         rewardedSource ? EventSource::chest_rw : EventSource::chest);
    ShopPrefManager::SetActiveItem(item->ShopType, item->ItemId);
    AnalyticsManager::Instance()->SendShopEquipped(PrefManager::GetLevel(), item->ShopType, item->ItemId,
                                                   rewardedSource ? EventInfoType::chest_rw
                                                                  : EventInfoType::chest);
}

void ChestButton::GiveDiamonds(int amount, bool rewardedSource) {
    _chestPanel->CoinAnimation(GetTransform());
    // Sent before the money changes, because the new balance is worked out here: with 250 held and
    // 100 won it reports 350. After ChangeMoney the amount could be counted twice.
    AnalyticsManager::Instance()->SendTransaction(PrefManager::GetLevel(), "diamond", amount,
                                                  PrefManager::GetMoney() + amount,
                                                  rewardedSource ? "chest_rw" : "chest");
    PrefManager::ChangeMoney(amount, 1.0f, 0.0f);
}

void ChestButton::OpenChest() {
    // Taps are ignored while the panel is animating, which includes the preview: its delayed call
    // clears IsInAnimation.
    if (_chestPanel == nullptr || IsOpen || _chestPanel->IsInAnimation) return;
    if (_isRewardReady) {
        OpenPreDeterminedChest(true);
        return;
    }
    // The panel can refuse the opening; the chest then stays closed and its prize flag is not
    // touched.
    if (!_chestPanel->OpenChest(this)) return;
    IsOpen = true;
    const bool rewarded = _chestPanel->IsMoreKeyRewardedWatched;
    int diamonds = 0;
    // Three outcomes: the prize item; 100 diamonds when a prize is allowed but there is no item to
    // give; otherwise a random amount. The first leaves diamonds at 0, which skips the diamond
    // display and payout below.
    if (_chestPanel->IsAllowPrize && _chestPanel->RewardItemData != nullptr) {
        _chestPanel->IsAllowPrize = false;
        _bestPrizeSprite = _chestPanel->BestPrizeSprite;
        _isAllowPrize = true;
        GivePrize(rewarded);
        ShowPrizePicture();
        StartPulse();
    } else if (_chestPanel->IsAllowPrize) {
        _chestPanel->IsAllowPrize = false;
        _chestPanel->IsPrized = true;
        diamonds = 100;
        Play(Felmora::AudioType::BigPrize);
    } else {
        diamonds = ChestPanel::RandomDiamonds();
        Play(Felmora::AudioType::ChestDiamondEarn);
    }
    if (diamonds > 0) {
        _diamondAmount = diamonds;
        if (_chestGo != nullptr) _chestGo->SetActive(false);
        if (_diamondAreaGo != nullptr) _diamondAreaGo->SetActive(true);
        if (_diamondCountText != nullptr) _diamondCountText->SetText(std::to_string(diamonds));
        GiveDiamonds(diamonds, rewarded);
    }
    // Runs after the prize flags have been updated, so the panel works from the result of this
    // opening.
    _chestPanel->UpdateProbability();
}

// Fixes the contents without showing or paying them. The panel's prize flag is taken now, so that
// chests prepared after this one can't hold the same prize. A second call changes nothing, which
// keeps the contents the player may already have seen.
void ChestButton::SetReward() {
    if (_chestPanel == nullptr || IsOpen || _isRewardReady) return;
    if (_chestPanel->IsAllowPrize && _chestPanel->RewardItemData != nullptr) {
        _isAllowPrize = true;
        _bestPrizeSprite = _chestPanel->BestPrizeSprite;
        _chestPanel->IsAllowPrize = false;
    } else if (_chestPanel->IsAllowPrize) {
        _diamondAmount = 100;
        _chestPanel->IsAllowPrize = false;
    } else {
        _diamondAmount = ChestPanel::RandomDiamonds();
    }
    _isRewardReady = true;
}

// Shows contents fixed by SetReward. With giveReward the panel must first accept the opening, then
// the contents are paid; without it nothing is paid and IsOpen stays false, so the chest can still
// be opened later.
void ChestButton::OpenPreDeterminedChest(bool giveReward) {
    if (_chestPanel == nullptr) return;
    if (giveReward) {
        if (!_chestPanel->OpenChest(this)) return;
        IsOpen = true;
    }
    const bool rewarded = _chestPanel->IsMoreKeyRewardedWatched;
    if (_isAllowPrize && _chestPanel->RewardItemData != nullptr) {
        ShowPrizePicture();
        if (giveReward) {
            GivePrize(rewarded);
            StartPulse();
        }
        return;
    }
    if (_chestGo != nullptr) _chestGo->SetActive(false);
    if (_diamondAreaGo != nullptr) _diamondAreaGo->SetActive(true);
    if (_diamondCountText != nullptr) _diamondCountText->SetText(std::to_string(_diamondAmount));
    if (giveReward) {
        Play(Felmora::AudioType::ChestDiamondEarn);
        GiveDiamonds(_diamondAmount, rewarded);
    }
}

void ChestButton::ShowRewardTransparent() {
    OpenPreDeterminedChest(false);
    DelayedContentCorrection();
}

// Dims the revealed contents, then closes the chest again after the configured time. Each
// graphic's own alpha is saved because they may differ, and a single restored value would flatten
// them.
void ChestButton::DelayedContentCorrection() {
    _fadedGraphics.clear();
    for (engine::Graphic* graphic : GetComponentsInChildren<engine::Graphic>(true)) {
        _fadedGraphics.emplace_back(graphic, graphic->GetColor().a);
        graphic->SetAlpha(0.4f);
    }
    // The call can outlive the chest, so it holds a Ref and gives up when the chest is gone.
    engine::Ref<ChestButton> self(this);
    engine::DelayedCall::Run(RemoteValues::chest_item_show_duration(), [self] {
        if (!self) return;
        // Cleared before the IsOpen test, so that a chest opened in the meantime doesn't leave the
        // panel locked against taps.
        if (self->_chestPanel != nullptr) self->_chestPanel->IsInAnimation = false;
        if (self->IsOpen) return; // opened meanwhile by more keys
        if (self->_diamondAreaGo != nullptr) self->_diamondAreaGo->SetActive(false);
        if (self->_chestGo != nullptr) {
            self->_chestGo->SetActive(true);
            self->_chestGo->GetTransform()->SetLocalScale(self->_initialScale * 0.8f);
        }
        if (self->_chestImage != nullptr) self->_chestImage->SetSprite(self->_chestSprite);
        if (engine::RectTransform* rect = RectOf(self->_chestImage)) {
            rect->SetSizeDelta(self->_defaultSize);
            rect->SetAnchoredPosition(self->_defaultAnchPos);
        }
        for (auto& [graphic, alpha] : self->_fadedGraphics)
            graphic->SetAlpha(alpha);
        self->_fadedGraphics.clear();
    });
}

// Asks the panel for no opening and doesn't look at IsInAnimation, unlike a tap. Payouts are
// reported as coming from a rewarded source.
void ChestButton::OpenDirect() {
    if (_chestPanel == nullptr || IsOpen) return;
    IsOpen = true;
    if (_chestPanel->IsAllowPrize && _chestPanel->RewardItemData != nullptr) {
        _chestPanel->IsAllowPrize = false;
        _isAllowPrize = true;
        _bestPrizeSprite = _chestPanel->BestPrizeSprite;
        GivePrize(true);
        ShowPrizePicture();
        StartPulse();
        return;
    }
    int diamonds;
    engine::Transform* from;
    if (_chestPanel->IsAllowPrize) {
        _chestPanel->IsAllowPrize = false;
        _chestPanel->IsPrized = true;
        diamonds = 100;
        from = GetTransform();
        Play(Felmora::AudioType::BigPrize);
    } else {
        // An amount fixed in advance is kept, so a chest previewed with 40 diamonds pays 40 and
        // not a new roll.
        diamonds = _isRewardReady ? _diamondAmount : ChestPanel::RandomDiamonds();
        from = nullptr;
        Play(Felmora::AudioType::ChestDiamondEarn);
    }
    _diamondAmount = diamonds;
    if (_chestGo != nullptr) _chestGo->SetActive(false);
    if (_diamondAreaGo != nullptr) _diamondAreaGo->SetActive(true);
    if (_diamondCountText != nullptr) _diamondCountText->SetText(std::to_string(diamonds));
    _chestPanel->CoinAnimation(from);
    // As in GiveDiamonds, the balance is reported before the money changes.
    AnalyticsManager::Instance()->SendTransaction(PrefManager::GetLevel(), "diamond", diamonds,
                                                  PrefManager::GetMoney() + diamonds, "chest_rw");
    PrefManager::ChangeMoney(diamonds, 1.0f, 0.0f);
}

} // namespace StudioZorvik
