/*
 * Prepares the scene side of the shop. The first Initialize with a template makes the stage,
 * places it and hides it, then hands the stage's controllers to the panels that have none, so the
 * stage has to be made before the panels are walked. Later calls pick the panel again but keep the
 * same stage. SetStageVisible does nothing while there is no stage.
 */
#include "game/shop/ShopPanelHost.h"

#include "game/character/ShowroomCharacter.h"
#include "game/shop/NewShopPanel.h"
#include "game/shop/NewShopPanelObjectsController.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopPanelObjectsController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace StudioZorvik {

void ShopPanelHost::Initialize(UIManager* uiManager, int activeIndex) {
    _uiManager = uiManager;
    _activePanelIndex = activeIndex;
    _activePanel = GetPanel(activeIndex);
    if (stage_ == nullptr && _stageTemplate != nullptr) {
        stage_ = engine::Object::Instantiate(_stageTemplate);
        stage_->GetTransform()->SetPosition(stagePosition);
        stage_->SetActive(false);
        stageController_ = stage_->GetComponentInChildren<ShopPanelObjectsController>(true);
        // A preview character set beforehand is kept in place of the one found in the stage.
        if (ShopShowroomCharacter == nullptr)
            ShopShowroomCharacter = stage_->GetComponentInChildren<ShowroomCharacter>(true);
    }
    for (ZorvikPanel* panel : _panels) {
        if (auto* shop = dynamic_cast<ShopPanel*>(panel);
            shop && shop->_shopPanelObjectsController == nullptr)
            shop->_shopPanelObjectsController = stageController_;
        // The new layout's preview stands on the same stage.
        if (auto* shop = dynamic_cast<NewShopPanel*>(panel);
            shop && shop->_shopPanelObjectsController == nullptr && stage_ != nullptr)
            shop->_shopPanelObjectsController =
                stage_->GetComponentInChildren<NewShopPanelObjectsController>(true);
    }
}

void ShopPanelHost::SetStageVisible(bool visible) {
    if (stage_ != nullptr) stage_->SetActive(visible);
}

} // namespace StudioZorvik
