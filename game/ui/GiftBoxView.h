#pragma once
// The gift box: on the win screen it fills by one step of the gift cycle after each won level, with a
// percent counter, and bursts open into the prize showroom when full; inside the gift-box popup it
// bursts open for a gift box granted as a reward (season pass). The component sits on an always
// active holder; its first child is the box that shows and hides.

#include "game/ui/ZorvikPopupPanel.h"

#include "engine/routine/DelayedCall.h"

#include <functional>
#include <string>

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {

class GameWinPanel;

class GiftBoxView : public engine::Component {
public:
    engine::Image* _backgroundImage = nullptr;
    engine::Image* _shadowImage = nullptr;
    engine::Image* _giftBoxImage = nullptr;
    engine::Text* _progressText = nullptr;
    /// The box that shows and hides (the holder stays active).
    engine::SceneObject* _view = nullptr;
    /// Shows the win-screen box each time the holder is enabled (off inside the popup).
    bool _showOnEnable = true;

    void OnEnable() override;
    void OnDisable() override;

    void Initialize(GameWinPanel* parentPanel) { _parentPanel = parentPanel; }
    void ShowGiftBox();
    void ShowGiftView(float startFillAmount, float incrementValue,
                      std::function<void()> afterIncrementAction);

    /// The counter's text for a percent: "百分之" before the number in Chinese, "n%" otherwise.
    static std::string PercentText(int percent);
    /// Integer percent of a fill (the integer part of fill x 100).
    static int Percent(float fill);
    bool Opening() const { return _opening; }

private:
    void SetSpriteData(int index);
    void Wobble();
    void Open(float waitAfter, std::function<void()> after);
    void SetButtons(bool interactable);
    void Hide();

    GameWinPanel* _parentPanel = nullptr;
    bool _opening = false;
    engine::DelayedCallHandle _later;
};

class GiftBoxViewPopupPanel : public ZorvikPopupPanel {
public:
    GiftBoxView* _giftBoxView = nullptr;

    void Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) override;
    void OnDestroy() override;
    void CharacterShowroomPopupPanelGiftBoxOpened();
};

} // namespace StudioZorvik
