#pragma once
// One chest of the chest room. A tap uses one of the room's keys and opens it: diamonds, or the visit's
// prize item when the room's last roll allowed it. Contents can also be fixed in advance (the preview
// after the keys run out) and opened later with extra keys, or opened all at once without keys.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {
class Graphic;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {

class ChestPanel;
class ZorvikButton;

class ChestButton : public engine::Component {
public:
    static constexpr const char* PulseId = "Chest";
    /// A hair colour's picture is drawn smaller in the chest, a little higher.
    static constexpr float HairPrizeScale = 0.3176f;

    bool IsOpen = false;
    engine::SceneObject* _chestGo = nullptr;
    engine::Image* _chestImage = nullptr;
    engine::SceneObject* _diamondAreaGo = nullptr;
    engine::Text* _diamondCountText = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Initiliaze(ChestPanel* chestPanel);
    void ResetChest();
    /// The chest's tap.
    void OpenChest();
    void OpenPreDeterminedChest(bool giveReward);
    /// Opens without a key (open all).
    void OpenDirect();
    void SetReward();
    void ShowRewardTransparent();

    bool IsRewardReady() const { return _isRewardReady; }
    bool HoldsPrize() const { return _isAllowPrize; }
    int DiamondAmount() const { return _diamondAmount; }
    ZorvikButton* Button() const { return _button; }

private:
    void DelayedContentCorrection();
    void ShowPrizePicture();
    void GiveDiamonds(int amount, bool fromPanel);
    void GivePrize(bool rewardedSource);
    void StartPulse();

    ChestPanel* _chestPanel = nullptr;
    ZorvikButton* _button = nullptr;
    int _diamondAmount = 100;
    bool _isRewardReady = false;
    bool _isAllowPrize = false;
    std::string _bestPrizeSprite;
    std::string _chestSprite;
    bool _initialised = false;
    engine::Vector3 _initialScale{1, 1, 1};
    engine::Vector2 _defaultSize{0, 0};
    engine::Vector2 _defaultAnchPos{0, 0};
    std::vector<std::pair<engine::Graphic*, float>> _fadedGraphics;
};

} // namespace StudioZorvik
