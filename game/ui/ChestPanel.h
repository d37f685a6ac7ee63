#pragma once
// The chest room: three keys open it, and the player gets three key uses on its chests. Each chest
// holds diamonds or, at most once a visit, the visit's prize item (unlocked and equipped on the spot).
// When the uses are spent and closed chests remain, a rewarded offer comes up (three more keys, or open
// every chest, by a remote switch); after a remote delay the continue button leaves for the shop.
// Every draw uses the engine's seedable generator; a room with few chests or no prize item left never
// draws past the end.

#include "game/ui/ZorvikPanel.h"
#include "game/ui/ZorvikPanelController.h"

#include "engine/routine/DelayedCall.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Image;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik {

class ChestButton;
class ZorvikButton;
struct ShopItemData;

class ChestPanel : public ZorvikPanel {
public:
    engine::SceneObject* _keyBase = nullptr;
    engine::SceneObject* _coinAnimationPrefab = nullptr;
    engine::Transform* _coinAnimationTarget = nullptr;
    engine::SceneObject* _prizeEndGO = nullptr;
    engine::SceneObject* _chestRewardedABContentGO = nullptr;
    std::vector<ChestButton*> _chestButtons;
    ZorvikButton* _openAllButton = nullptr;
    ZorvikButton* _moreKeysButton = nullptr;
    ZorvikButton* _continueButton = nullptr;
    engine::Text* _moneyText = nullptr;
    engine::Text* _tapChest = nullptr;
    engine::Image* _bestPrize = nullptr;
    engine::Image* _keyBoxImage = nullptr;

    bool IsAllowPrize = false;
    bool IsPrized = false;
    std::string BestPrizeSprite;
    const ShopItemData* RewardItemData = nullptr;
    bool IsMoreKeyRewardedWatched = false;
    bool IsInAnimation = false;

    void Awake() override;
    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void OnShown() override;
    void OnHide() override;

    /// Uses one key; false when none is left.
    bool OpenChest(ChestButton* chestButton);
    /// One coin burst from the transform (the panel's own when none) to the room's money counter.
    void CoinAnimation(engine::Transform* from);
    void UpdateMoneyUI(float time, float delay);
    void UpdateProbability();
    void UpdateKeyBase();
    void ResetPanel();

    void OnMoreKeysButtonClicked();
    void OnMoreKeysRewardedFinished();
    void OnOpenAllButtonClicked();
    void OnOpenAllRewardedFinished();
    void OnRewardedSkippedOrFailed();
    void OnContinueButtonClicked();

    int KeyCount() const { return _keyCount; }
    int RandomPrizeIndex() const { return _randomPrizeIndex; }
    const std::array<int, 3>& Chances() const { return _firstChestPrizeProbability; }
    /// A diamond chest's content: 30, 40, 50 or 60.
    static int RandomDiamonds();

private:
    void DelayedContent();
    void ShowOffer();
    void StopDelayedContent();
    void Roll(int chance);
    int ClosedChestCount() const;

    std::array<int, 3> _firstChestPrizeProbability{0, 0, 0};
    int _keyCount = 0;
    int _randomPrizeIndex = -1;
    engine::DelayedCallHandle _delayedContentRoutine;
    engine::DelayedCallHandle _delayedContentNext;
    int _shownMoney = 0;
};

class ChestPanelController : public ZorvikPanelController {
public:
    void Initialize(UIManager* uiManager, int activeIndex) override;
    void Start() override;
    void OnDestroy() override;
    ChestPanel* Panel() const { return _chestPanel; }

private:
    ChestPanel* _chestPanel = nullptr;
};

} // namespace StudioZorvik
