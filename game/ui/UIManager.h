#pragma once
// The scene's UI root and its bus of UI events. `uiManager` holds the one instance once Initialize
// has run. Raisers test an event for subscribers first; an event nobody listens to does nothing.
//
// This holds the events the game core raises (money display, reward flights, showroom, chest keys,
// the shop's unlock-and-equip); the panels subscribe to them at their own initialisation.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/framework/ZorvikAction.h"

#include <string>

namespace engine {
struct PointerEventData;
class Transform;
} // namespace engine

namespace StudioZorvik {

class UIManager : public engine::Component {
public:
    static inline UIManager* uiManager = nullptr;

    /// Makes this the scene's UI manager.
    void Initialize();
    void OnDestroy() override;
    ~UIManager() override;

    /// Asks the money display to show the stored balance (time and delay of its count animation).
    void UpdateMoneyUI(float time, float delay);

    /// The main panel's money display listens here (time, delay).
    ZorvikAction<float, float> SetMoneyUI;
    /// Diamonds fly from the start to the money display; the flight credits the amount.
    ZorvikAction<engine::Vector3, int> OnMoneyParticleFlyJustMoneyFly;
    /// Loads an item into the showroom popup (item id, shown as a prize).
    ZorvikAction<std::string, bool> OnCharacterShowroomPopupPanelSetItem;
    /// The gift-box popup fills, then shows the showroom popup.
    ZorvikAction<> OnCharacterShowroomPopupPanelGiftBoxOpened;
    /// Adds chest keys one by one.
    ZorvikAction<int> OnChestKeyUIIncrementKeyCount;
    /// Reward icons fly from the start to their button (start, size, time, count).
    ZorvikAction<engine::Vector3, float, float, int> OnFeverModeIconFly;
    ZorvikAction<engine::Vector3, float, float, int> OnStartLongerIconFly;
    ZorvikAction<engine::Vector3, float, float, int> OnSaveYourHairIconFly;
    /// The shop unlocks and equips the item.
    ZorvikAction<std::string> OnShopControllerOpenShopUnlockAndSelectItem;

    // Raised by the game core's flow.
    /// A full-screen panel was shown or hidden, or a level was loaded.
    static inline ZorvikAction<> OnPanelChanged;
    ZorvikAction<> OnShopOpened;
    ZorvikAction<> OnShopClosed;
    /// Asks the leaderboard to check for a due weekly reward (true at level end).
    ZorvikAction<bool> OnLeaderboardCheckLeaderboardReward;
    ZorvikAction<> OnBonusLevelStarted;
    ZorvikAction<> OnDirectSalesBonusLevelStarted;
    ZorvikAction<> OnIdleAreaStart;
    /// The language changed: the screens that keep their own texts rewrite them.
    ZorvikAction<> OnInitializeLevelTexts;
    ZorvikAction<> OnLeaderboardSetTierInfos;

    // The run's HUD bus: fever bar, fever button, tap to start, praise texts and the finish hint.
    ZorvikAction<> OnFeverBarPlayScaleAnimation;
    /// Fever countdown (time, whether the bar pops up first).
    ZorvikAction<float, bool> OnFeverBarStartBar;
    ZorvikAction<> OnFeverBarCancelBar;
    ZorvikAction<float> OnFeverBarIncrementRushBar;
    ZorvikAction<float> OnFeverBarSetRushBar;
    /// Raised by the fever bar; the obstacles listen.
    ZorvikAction<bool> OnFeverBarControlIsFeverActive;
    /// The tap-to-start press (the pointer event may be none).
    ZorvikAction<const engine::PointerEventData*> OnFirstClickControllerPointerDown;
    /// Arms and shows (true) or disarms and hides (false) the tap-to-start surface.
    ZorvikAction<bool> OnFirstClickControl;
    ZorvikAction<bool> OnFeverButtonControl;
    ZorvikAction<int> OnFeverButtonIncreaseFeverCount;
    /// Floating praise text over the head.
    ZorvikAction<std::string, engine::Transform*> OnStartVisualFeedback;
    /// The finish's pulsing tap-and-hold hint.
    ZorvikAction<bool> OnTapAndHoldTutorial;

    /// The idle story has been told to its end (the dialog screens have nothing to do yet).
    void IdleAreaDialogStoryFinish() {}
    bool IsInitialized() const { return uiManager == this; }
};

} // namespace StudioZorvik
