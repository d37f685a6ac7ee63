/*
 * Runs one visit to the chest room as a chain of steps over a shared key count. ResetPanel puts
 * the flags, the prize draw and the keys back at each showing, and OpenChest takes one key per
 * call. The last key starts DelayedContent, which leads to ShowOffer, where the player watches a
 * rewarded ad or continues to the shop. The timed steps live in two handles that are stopped
 * whenever the visit moves on or ends. The controller at the end publishes the hook that shows the
 * panel.
 */
#include "game/ui/ChestPanel.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/ShopItemData.h"
#include "game/framework/FelUtil.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/player/RunnerLinks.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/ChestButton.h"
#include "game/ui/ChestKeyUI.h"
#include "game/ui/CoinAnimation.h"
#include "game/ui/RunScreenShop.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace StudioZorvik {

namespace {

// Only the presence of this preference matters here; the stored text is not read.
constexpr const char* FirstKeyPanel = "FirstKeyPanel";
constexpr const char* OfferPulseId = "ChestOffer";

void SetShown(engine::SceneObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}
void SetShown(engine::Component* c, bool on) {
    if (c != nullptr) c->GetSceneObject()->SetActive(on);
}
void SetLocation(AppClosedLocation location) {
    if (GameManager* gm = GameManager::instance()) gm->SetAppClosedLocation(location);
}
void RestoreLocation() {
    if (GameManager* gm = GameManager::instance()) gm->SetPreviousAppClosedLocation();
}
const engine::Transform* RectOf(ZorvikButton* button) {
    return button != nullptr ? button->GetTransform() : nullptr;
}

} // namespace

// The integer Range leaves out its upper bound, so the draw is 3 to 6, times ten.
int ChestPanel::RandomDiamonds() {
    return 10 * engine::Random::Range(3, 7);
}

void ChestPanel::Awake() {
    if (_moreKeysButton != nullptr)
        _moreKeysButton->OnClick().AddListener([this] { OnMoreKeysButtonClicked(); });
    if (_openAllButton != nullptr)
        _openAllButton->OnClick().AddListener([this] { OnOpenAllButtonClicked(); });
    if (_continueButton != nullptr)
        _continueButton->OnClick().AddListener([this] { OnContinueButtonClicked(); });
}

void ChestPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    for (ChestButton* chest : _chestButtons)
        if (chest != nullptr) chest->Initiliaze(this);
}

void ChestPanel::OnShown() {
    ZorvikPanel::OnShown();
    ResetPanel();
}

// A hidden panel must not bring up the offer or the continue button later, and the endless pulse
// would not stop by itself.
void ChestPanel::OnHide() {
    StopDelayedContent();
    engine::Tween::KillById(OfferPulseId);
}

void ChestPanel::ResetPanel() {
    if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::ChestPanel);
    SetShown(_continueButton, false);
    SetShown(_keyBase, true);
    if (_keyBase != nullptr)
        for (int i = 0; i < _keyBase->GetTransform()->ChildCount(); ++i)
            _keyBase->GetTransform()->GetChild(i)->GetSceneObject()->SetActive(true);
    SetShown(_keyBoxImage, true);
    SetShown(_chestRewardedABContentGO, false);
    SetShown(_tapChest, true);

    _randomPrizeIndex = -1;
    // Cleared before the roll below, which may raise IsAllowPrize again for this visit.
    IsMoreKeyRewardedWatched = IsInAnimation = IsAllowPrize = IsPrized = false;
    RewardItemData = nullptr;

    const bool newLogic = RemoteValues::new_chest_logic_active();
    SetShown(_openAllButton, !newLogic);
    SetShown(_moreKeysButton, newLogic);

    // The early chances apply to the first visit only: later visits find the mark and get zeros,
    // which no roll can hit. The mark is written at once, so leaving the room early uses up that
    // first visit too.
    if (engine::PlayerPrefs::HasKey(FirstKeyPanel)) {
        _firstChestPrizeProbability = {0, 0, 0};
    } else {
        engine::PlayerPrefs::SetString(FirstKeyPanel, "False");
        const std::vector<int> chances = RemoteValues::GetChestProbability();
        // One value is needed per key use; reading a shorter remote list would run past its end,
        // so fixed chances replace it.
        if (chances.size() >= 3) {
            _firstChestPrizeProbability = {chances[0], chances[1], chances[2]};
        } else {
            _firstChestPrizeProbability = {50, 75, 100};
            ZorvikLogger::Log("Unexcected Remote", LogEnvironment::Development);
        }
    }
    Roll(_firstChestPrizeProbability[0]);

    _keyCount = 3;
    _shownMoney = PrefManager::GetMoney();
    if (_moneyText != nullptr) _moneyText->SetText(std::to_string(_shownMoney));

    RewardItemData = ShopPrefManager::GetRandomProduct(SubShopType::Trendy);
    if (RewardItemData == nullptr) {
        SetShown(_prizeEndGO, true);
        SetShown(_bestPrize, false);
        BestPrizeSprite.clear();
    } else {
        SetShown(_prizeEndGO, false);
        SetShown(_bestPrize, true);
        // The item's own picture from the catalogue.
        BestPrizeSprite =
            RewardItemData->ItemImage.empty() ? RewardItemData->ItemId : RewardItemData->ItemImage;
        if (_bestPrize != nullptr) _bestPrize->SetSprite(BestPrizeSprite);
    }
}

// The draw is 0 to 99, so a chance of 50 wins on 0 to 49, 0 never wins and 100 wins every time. A
// win zeroes the chances so that later rolls of the visit cannot win again.
void ChestPanel::Roll(int chance) {
    if (engine::Random::Range(0, 100) < chance) {
        IsAllowPrize = true;
        _firstChestPrizeProbability = {0, 0, 0};
    }
}

// The index follows from the keys left: 3 - 2 = 1 with two left, 3 - 1 = 2 with one left. With the
// fallback chances that means 75 and then 100. Other counts return early, which keeps the index
// inside the array; the first chance is rolled in ResetPanel.
void ChestPanel::UpdateProbability() {
    if (_keyCount < 1 || _keyCount > 2) return;
    Roll(_firstChestPrizeProbability[3 - _keyCount]);
}

void ChestPanel::UpdateKeyBase() {
    if (_keyBase == nullptr) return;
    engine::Transform* keys = _keyBase->GetTransform();
    for (int i = 0; i < keys->ChildCount(); ++i)
        keys->GetChild(i)->GetSceneObject()->SetActive(i < _keyCount);
}

// The use that brings the count to zero also resets the stored key count and starts the
// end-of-keys steps. After a three-key reward the count is back at 3, and the same path runs again
// when those are used.
bool ChestPanel::OpenChest(ChestButton*) {
    if (_keyCount <= 0) return false;
    if (ChestKeyUI* keys = ChestKeyUI::instance()) keys->SpendTakenKey();
    SetShown(_tapChest, false);
    --_keyCount;
    UpdateKeyBase();
    if (_keyCount == 0) {
        PrefManager::ResetKeyCount();
        StopDelayedContent();
        DelayedContent();
    }
    return true;
}

int ChestPanel::ClosedChestCount() const {
    return static_cast<int>(std::count_if(_chestButtons.begin(), _chestButtons.end(),
                                          [](const ChestButton* c) { return c != nullptr && !c->IsOpen; }));
}

// Both handles are needed: the first step may already have run and left the next one pending in
// the second handle.
void ChestPanel::StopDelayedContent() {
    _delayedContentRoutine.Kill();
    _delayedContentNext.Kill();
}

void ChestPanel::DelayedContent() {
    // This branch has no preview and draws no prize chest; OnOpenAllRewardedFinished makes that
    // draw later if the ad is watched.
    if (!RemoteValues::new_chest_logic_active()) {
        _delayedContentRoutine = engine::DelayedCall::Run(1.0f, [this] { ShowOffer(); });
        return;
    }
    // One physics step, then the see-through preview of what the closed chests hold.
    _delayedContentRoutine = engine::DelayedCall::Run(engine::Time::FixedDeltaTime(), [this] {
        std::vector<int> closed;
        for (int i = 0; i < static_cast<int>(_chestButtons.size()); ++i)
            if (_chestButtons[i] != nullptr && !_chestButtons[i]->IsOpen) closed.push_back(i);
        // A chest drawn earlier in the visit is kept, so a second round of keys does not draw
        // again.
        if (_randomPrizeIndex == -1 && !closed.empty()) {
            const int n = static_cast<int>(closed.size());
            _randomPrizeIndex = closed[n == 1 ? 0 : engine::Random::Range(0, n - 1)];
        }
        for (int i : closed) {
            // Raised before SetReward so that it is in force when the drawn chest sets its
            // content, and left alone once the prize has been won.
            if (i == _randomPrizeIndex && !IsPrized) IsAllowPrize = true;
            IsInAnimation = true;
            _chestButtons[i]->SetReward();
            _chestButtons[i]->ShowRewardTransparent();
        }
        _delayedContentNext = engine::DelayedCall::Run(1.0f, [this] { ShowOffer(); });
    });
}

void ChestPanel::ShowOffer() {
    auto showContinue = [this] { SetShown(_continueButton, true); };
    if (ClosedChestCount() == 0) {
        showContinue();
        return;
    }
    SetShown(_keyBoxImage, false);
    SetShown(_keyBase, false);
    const bool newLogic = RemoteValues::new_chest_logic_active();
    SetShown(_openAllButton, !newLogic);
    SetShown(_moreKeysButton, newLogic);
    if (_chestRewardedABContentGO != nullptr) {
        engine::Transform* offer = _chestRewardedABContentGO->GetTransform();
        _chestRewardedABContentGO->SetActive(true);
        // A pulse cut off midway would leave the scale above 1, and the relative tween would grow
        // from there: from 1.03 it would reach 1.08. Killing the old one and resetting the scale
        // keeps the pulse between 1 and 1.05.
        engine::Tween::KillById(OfferPulseId);
        offer->SetLocalScale({1, 1, 1});
        engine::TransformTweens::Scale(offer, engine::Vector3{0.05f, 0.05f, 0.05f}, 1.0f)
            .SetRelative()
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetId(OfferPulseId)
            .SetTarget(offer);
    }
    _delayedContentNext =
        engine::DelayedCall::Run(static_cast<float>(RemoteValues::LoseButtonDelay()), showContinue);
}

void ChestPanel::CoinAnimation(engine::Transform* from) {
    UIManager* ui = UIManager::Instance();
    // Without a UI, a template or a usable burst the counter is updated directly, so the new
    // balance still appears.
    if (ui == nullptr || _coinAnimationPrefab == nullptr) {
        UpdateMoneyUI(0.35f, 0.0f);
        return;
    }
    engine::SceneObject* burst = ui->PoolGetObject(_coinAnimationPrefab);
    auto* coins = burst != nullptr ? burst->GetComponent<StudioZorvik::CoinAnimation>() : nullptr;
    if (coins == nullptr) {
        UpdateMoneyUI(0.35f, 0.0f);
        return;
    }
    burst->GetTransform()->SetParent(GetTransform(), false);
    burst->SetActive(true);
    coins->SetTargetTransform(_coinAnimationTarget);
    // The panel may be gone when the last coin lands; the counter is then skipped, but the burst
    // still goes back to its pool.
    engine::Ref<ChestPanel> self(this);
    coins->AnimateCoin(from != nullptr ? from : GetTransform(), [self, burst] {
        if (self) self->UpdateMoneyUI(0.35f, 0.0f);
        if (UIManager* u = UIManager::Instance()) u->PoolReturnObject(burst);
    });
}

// _shownMoney takes the new balance at once, not when the count ends, so the next call starts
// where this one finishes: shown 100 and balance 140 counts from 100 to 140, and a further 30 then
// counts from 140 to 170.
void ChestPanel::UpdateMoneyUI(float time, float delay) {
    if (_moneyText == nullptr) return;
    engine::Text* text = _moneyText;
    engine::Tween::CounterText(_shownMoney, PrefManager::GetMoney(), time,
                               [text](std::string_view v) { text->SetText(std::string(v)); })
        .SetDelay(delay)
        .SetTarget(text);
    _shownMoney = PrefManager::GetMoney();
}

void ChestPanel::OnMoreKeysButtonClicked() {
    SetLocation(AppClosedLocation::chest_3_more_keys_rw);
    AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), "chest_3_more_keys_button",
                                                   EventSource::chest_rw);
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr || _moreKeysButton == nullptr) return;
    // The ad can outlast the panel, so each callback checks the reference first. The first one
    // grants the keys, the next two leave for the shop, and the last one hides the button or shows
    // a message, depending on whether an ad was available.
    engine::Ref<ChestPanel> self(this);
    ads->ShowRewarded(
        _moreKeysButton->EventName, RectOf(_moreKeysButton),
        [self] {
            if (self) self->OnMoreKeysRewardedFinished();
        },
        [self] {
            if (self) self->OnRewardedSkippedOrFailed();
        },
        [self] {
            if (self) self->OnRewardedSkippedOrFailed();
        },
        [self](bool available) {
            if (!self) return;
            if (available)
                SetShown(self->_moreKeysButton, false);
            else if (UIManager* ui = UIManager::Instance())
                ui->ShowMessage(Felmora::FelUtil::TOAST_MESSAGE_AD(),
                                dynamic_cast<const engine::RectTransform*>(RectOf(self->_moreKeysButton)));
        });
}

// Pending steps are stopped first; otherwise the delayed continue button could appear while the
// new keys are in use. The count is set before UpdateKeyBase, which draws the display from it.
void ChestPanel::OnMoreKeysRewardedFinished() {
    RestoreLocation();
    IsMoreKeyRewardedWatched = true;
    StopDelayedContent();
    engine::Tween::KillById(OfferPulseId);
    SetShown(_chestRewardedABContentGO, false);
    SetShown(_continueButton, false);
    _keyCount = 3;
    SetShown(_keyBase, true);
    SetShown(_keyBoxImage, true);
    UpdateKeyBase();
}

void ChestPanel::OnOpenAllButtonClicked() {
    SetLocation(AppClosedLocation::chest_open_all_rw);
    AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), "chest_open_all_button",
                                                   EventSource::chest_rw);
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr || _openAllButton == nullptr) return;
    engine::Ref<ChestPanel> self(this);
    ads->ShowRewarded(
        _openAllButton->EventName, RectOf(_openAllButton),
        [self] {
            if (self) self->OnOpenAllRewardedFinished();
        },
        [self] {
            if (self) self->OnRewardedSkippedOrFailed();
        },
        [self] {
            if (self) self->OnRewardedSkippedOrFailed();
        },
        [self](bool available) {
            if (self && available) SetShown(self->_openAllButton, false);
        });
}

void ChestPanel::OnOpenAllRewardedFinished() {
    RestoreLocation();
    const int count = static_cast<int>(_chestButtons.size());
    // The prize goes to a chest at or after the drawn one; with fewer than four chests the draw is 0.
    if (_randomPrizeIndex == -1) _randomPrizeIndex = engine::Random::Range(0, std::max(1, count - 3));
    for (int i = 0; i < count; ++i) {
        if (_chestButtons[i] == nullptr) continue;
        // The permission goes up at the drawn chest and is lowered only after the loop; the
        // IsPrized check keeps it down when the prize was already won.
        if (i == _randomPrizeIndex && !IsPrized) IsAllowPrize = true;
        _chestButtons[i]->OpenDirect();
    }
    IsAllowPrize = false;
}

// A skipped or failed ad ends the visit just as the continue button does, including its analytics
// event.
void ChestPanel::OnRewardedSkippedOrFailed() {
    OnContinueButtonClicked();
}

// Leaves for the shop and passes on the prize item's id if it was won. RewardItemData alone does
// not prove a win, since ResetPanel sets it whenever a product was found, so IsPrized is checked
// too.
void ChestPanel::OnContinueButtonClicked() {
    AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), "chest_continue_button");
    GameManager* gm = GameManager::instance();
    UIManager* ui = UIManager::Instance();
    std::string item;
    if (RewardItemData != nullptr && IsPrized) {
        item = RewardItemData->ItemId;
        if (ui != nullptr) UIManager::Raise(ui->OnSelectShopItem, item);
    }
    // Replaces the location set by an ad button, which a skipped or failed ad leaves in place.
    if (gm != nullptr) gm->SetAppClosedLocation(AppClosedLocation::shop_chest);
    IsMoreKeyRewardedWatched = false;
    StopDelayedContent();
    if (_panelController != nullptr)
        _panelController->HidePanel();
    else
        Hide();
    RunScreenShop::Open(item);
}

// ---- Controller ---------------------------------------------------------------------------------

void ChestPanelController::Initialize(UIManager* uiManager, int) {
    ZorvikPanelController::Initialize(uiManager, 0);
    _chestPanel = dynamic_cast<ChestPanel*>(ActivePanel());
    engine::Ref<ChestPanelController> self(this);
    // The hook is stored outside the controller, so it checks the reference and does nothing once
    // the controller is gone.
    RunnerLinks::ShowChestPanel = [self] {
        if (!self) return;
        self->ShowPanel(UI::OpenType::self_open);
        UIManager::Raise(UIManager::OnPanelChanged);
    };
}

void ChestPanelController::Start() {
    if (UIManager* ui = UIManager::Instance(); ui != nullptr && _uiManager == nullptr) Initialize(ui, 0);
}

void ChestPanelController::OnDestroy() {
    RunnerLinks::ShowChestPanel = {};
}

} // namespace StudioZorvik
