#pragma once
// The sponsored campaign: a sponsor's look for parts of the game and a sponsored bonus level reached
// from an entry panel. All of it hangs on DirectSalesValues::IsDirectSalesActive, which is constantly
// off: the campaign's controller is never initialised and its panels never show.

#include "game/framework/ZorvikAction.h"
#include "game/ui/ZorvikPanel.h"
#include "game/ui/ZorvikPanelController.h"

#include "engine/core/Math.h"

#include <string>

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {

class ZorvikButton;

struct DirectSalesValues {
    static inline const std::string SpriteListId = "ombrel";
    static bool IsDirectSalesActive();
};

/// The sponsored bonus-level panel's look.
struct BonusLevelPanelData {
    std::string BackgroundSprite;
    std::string HeaderText;
    engine::Color HeaderTextColor{1, 1, 1, 1};
    std::string LoadingSprite;
    engine::Color LoadingTextColor{1, 1, 1, 1};
    engine::Color LoadingTextOutlineColor{0, 0, 0, 1};
    engine::Color ExitButtonColor{0.7f, 0.13f, 0.18f, 1};
    std::string EnterButtonSprite;
    engine::Color EnterButtonTextColor{1, 1, 1, 1};
};

class DirectSalesPanelController : public ZorvikPanelController {
public:
    /// The sponsored bonus level starts after its rewarded ad.
    static inline ZorvikAction<> OnDirectSalesBonusLevelStart;
    static inline ZorvikAction<> OnSetDirectSalesSprites;

    BonusLevelPanelData _bonusLevelPanelData;

    void Initialize(UIManager* uiManager, int activeIndex) override;
    static void BonusLevelStart();
};

class DirectSalesPanel : public ZorvikPanel {
public:
    engine::SceneObject* _directSalesInfoContainer = nullptr;
    ZorvikButton* _bonusLevelButton = nullptr;
    engine::Image* _directSalesLogoImage = nullptr;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void OnShown() override;
    void OnHide() override;
    void ShowBonusLevelPanel();

private:
    bool _isOmbrelShown = false;
};

class BonusLevelPanelController : public ZorvikPanelController {
public:
    /// The campaign's own controller, initialised from here only while the campaign runs.
    DirectSalesPanelController* _directSalesPanelController = nullptr;

    void Initialize(UIManager* uiManager, int activeIndex) override;
};

class BonusLevelPanel : public ZorvikPanel {
public:
    engine::Text* _headerText = nullptr;
    engine::Image* _backgroundImage = nullptr;
    engine::SceneObject* _loadingObject = nullptr;
    engine::Image* _loadingImage = nullptr;
    engine::Text* _loadingText = nullptr;
    ZorvikButton* _exitButton = nullptr;
    ZorvikButton* _enterButton = nullptr;
    engine::Text* _enterButtonText = nullptr;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void OnShown() override;
    void SetBonusLevelPanelData(const BonusLevelPanelData& data);
    void OnExitButtonClicked();
    /// Does nothing: the entry's start is the rewarded-ad path below, which nothing calls.
    void OnEnterButtonClicked() {}
    void OnRewardedFinished();
};

} // namespace StudioZorvik
