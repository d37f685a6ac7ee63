#pragma once
// The main menu's shop button: it opens the shop, wobbles a warning icon while the diamonds reach a
// random unlock's full price, bounces the new-style icon's badge, wears the running theme's hat and
// shows the discount badge. It also keeps the discount period ("ActiveDiscountId",
// "LastPassedDiscountId", "DiscountEndDate"): once the server time is known it finds the running
// period, starts a new one or records the end of the last one.

#include "game/core/DateTime.h"
#include "game/framework/ZorvikAction.h"

#include "engine/core/Component.h"
#include "engine/routine/DelayedCall.h"

#include <string>

namespace engine {
class ComponentRegistry;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {

namespace TimeSystem {
class RemainingTimeText;
}
class UIManager;
class ZorvikButton;

class ShopMenuView : public engine::Component {
public:
    ZorvikButton* _openPanelButton = nullptr;
    engine::SceneObject* _warningIconObject = nullptr;
    engine::SceneObject* _ombrelImageObject = nullptr;
    engine::Image* _discountContainer = nullptr;
    engine::Text* _timeOfferText = nullptr;
    TimeSystem::RemainingTimeText* _discountTimeText = nullptr;
    engine::Text* _discountText = nullptr;
    std::string _timerDiscountSprite = "Shop/DiscountTimerBadge";
    std::string _discountSprite = "Shop/DiscountBadge";
    engine::SceneObject* _shopHalloweenHatObject = nullptr;
    engine::SceneObject* _shopChristmasHatObject = nullptr;
    engine::SceneObject* _shopValentinesObject = nullptr;
    engine::SceneObject* _shopOldIcon = nullptr;
    engine::SceneObject* _shopNewIcon = nullptr;

    static inline const std::string TimerId = "ShopMenuView";

    void Initialize(UIManager* uiManager);
    void ShowView(bool isLevelEnd);
    void HideView();
    void ControlWarningIcon(bool show);
    /// The discount countdown ended while the app runs.
    void OnDiscountTimeEnd();
    /// The period bookkeeping at `now` (server time, or the device clock when it cannot be fetched).
    void RunPeriodBookkeeping(const DateTime& now);
    /// Whether the discount badge shows on a menu after `passedLevels` built levels.
    static bool BadgeShows(int passedLevels);
    bool IsInitialized() const { return _uiManager != nullptr; }
    bool IsBadgeRoutineActive() const { return _isNewShopBadgeRoutineActive; }
    void OnDestroy() override;

private:
    void OnOpenShop();
    void ButtonLook();
    void SetDecorations();
    void BadgeStep(float rememberedY);
    void StartCountdown();
    void SetDiscountVisible(bool visible);

    UIManager* _uiManager = nullptr;
    bool _isNewShopBadgeRoutineActive = false;
    bool subscribed_ = false;
    engine::DelayedCallHandle badgeCall_;
    int statusHandler_ = -1;
    // On the game manager's static status events: taken off again when the view goes.
    ZorvikHandler<> onMenu_, onHide_;
};

void RegisterShopMenuView(engine::ComponentRegistry& r);

} // namespace StudioZorvik
