#pragma once
// The fail screen's skip button: offered at once after a finish-ladder fail and from the second fall
// or obstacle fail of a level on, while remote "skip_level_active" is on. A skip (after a rewarded
// video) counts the level as won and goes on to the next level without diamonds.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class CanvasGroup;
class RectTransform;
} // namespace engine

namespace StudioZorvik {

class ZorvikButton;

class SkipLevelButtonController : public engine::Component {
public:
    int currentLevelSkipCounter = 0;

    void OpenSkipLevelButton(float x, float y, bool checkLevel);
    void ActivateSkipLevelButton(float x, float y);
    void SkipLevel();
    void SkipLevelButtonEnable();
    void SkipLevelButtonDisable();
    void OnEnable() override { SkipLevelButtonEnable(); }

private:
    engine::RectTransform* buttonRect = nullptr;
    engine::Vector2 cachedPos{0, 0};
};

} // namespace StudioZorvik
