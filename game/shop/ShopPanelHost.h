#pragma once
// The scene side of the shop's controller: the shop panels (three legacy layouts, one per screen
// shape) and the shop's stage, made from its template at start-up: the platform, the preview
// character and the camera that draws them into the top of the shop. ShopPanelController finds it
// at start-up and initialises the one panel it picks.

#include "game/ui/ZorvikPanelController.h"

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace StudioZorvik {

class ShopPanelObjectsController;
class ShowroomCharacter;

class ShopPanelHost : public ZorvikPanelController {
public:
    ShowroomCharacter* ShopShowroomCharacter = nullptr;
    /// The stage template and where its instance stands (away from the track).
    engine::SceneObject* _stageTemplate = nullptr;
    engine::Vector3 stagePosition{0, -200, 0};

    void SetActivePanel(ZorvikPanel* panel) { _activePanel = panel; }
    /// Makes the stage and picks the panel; the shop controller initialises the panel itself.
    void Initialize(UIManager* uiManager, int activeIndex) override;
    /// Shows or hides the stage (its camera draws only while the shop is open).
    void SetStageVisible(bool visible);
    engine::SceneObject* Stage() const { return stage_; }
    ShopPanelObjectsController* StageController() const { return stageController_; }

private:
    engine::SceneObject* stage_ = nullptr;
    ShopPanelObjectsController* stageController_ = nullptr;
};

} // namespace StudioZorvik
