#pragma once
// Swaps one of today's unfinished missions for the day's next replacement, paid in diamonds (a rising
// price per replacement) or by one rewarded ad, as the remote switch says. The popup only confirms and
// pays; the panel listening to OnDailyMissionReplaced does the replacement.

#include "game/framework/ZorvikAction.h"
#include "game/meta/DailyMissionTypes.h"

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {
class ZorvikButton;
}

namespace StudioZorvik::DailyMissions {

class DailyMissionReplacePopup : public engine::Component {
public:
    static inline ZorvikAction<DailyMission> OnDailyMissionReplaced;

    engine::Text* ReplaceWithDiamondText = nullptr;
    engine::Text* ReplaceRemainingText = nullptr;
    ZorvikButton* ReplaceWithDiamondButton = nullptr;
    ZorvikButton* ReplaceWithRewardedButton = nullptr;
    ZorvikButton* NoButton = nullptr;
    engine::SceneObject* ReplaceWithDiamondContent = nullptr;
    engine::SceneObject* ReplaceWithRewardedContent = nullptr;

    DailyMission mission;
    int replaceDiamondAmount = 0;

    void Initialize(int price);
    /// Leaves the static event it joined (the object may never have been active, so no OnDestroy).
    ~DailyMissionReplacePopup() override;
    void Show(const DailyMission& m, int price);
    void Hide();
    bool IsDiamondReplacable() const;
    void ReplaceMission();

    void ReplaceWithDiamondButtonOnClick();
    void OnReplaceWithRewardedButtonClicked();
    void NoButtonOnClick() { Hide(); }

private:
    void SetDiamond(int price);
    void SetContent();
    void SetButtonFuncs();

    bool _subscribed = false;
};

} // namespace StudioZorvik::DailyMissions
