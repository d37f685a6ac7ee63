#include "game/ui/UIManager.h"

namespace StudioZorvik {

void UIManager::Initialize() {
    uiManager = this;
}

UIManager::~UIManager() {
    if (uiManager == this) uiManager = nullptr;
}

void UIManager::OnDestroy() {
    if (uiManager == this) uiManager = nullptr;
}

void UIManager::UpdateMoneyUI(float time, float delay) {
    if (SetMoneyUI.Count() > 0) SetMoneyUI.Invoke(time, delay);
}

} // namespace StudioZorvik
