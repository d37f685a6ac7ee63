#pragma once
// Reward icon flights: when a reward adds uses of the fever mode, the longer start or the hair shield,
// one icon of that kind flies from where the reward was claimed to the button that spends it, fades out
// on the second half of the way and, on arrival, the button's count rises by the reward's count. The
// targets are the positions the main menu reports for its buttons (the world origin until told).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>

namespace StudioZorvik {

class UIManager;

class IconFlyView : public engine::Component {
public:
    std::string _feverModeSprite = "fever";
    std::string _startLongerSprite = "longhair";
    std::string _saveYourHairSprite = "shield";

    void Start() override;
    void OnDestroy() override;

    void FeverModeIconFly(engine::Vector3 start, float size, float time, int count);
    void StartLongerIconFly(engine::Vector3 start, float size, float time, int count);
    void SaveYourHairIconFly(engine::Vector3 start, float size, float time, int count);
    /// One flight: a new icon object under this view, moved to `end` in `time`, faded out over the
    /// second half, destroyed when the fade ends; `onComplete` runs on arrival.
    void IconFly(const std::string& sprite, engine::Vector3 start, engine::Vector3 end, float size,
                 float time, std::function<void()> onComplete);

    /// Subscribes to the UI bus (at start; safe to call again).
    void Subscribe(UIManager* ui);

    engine::Vector3 _feverModePosition{};
    engine::Vector3 _startLongerPosition{};
    engine::Vector3 _saveYourHairPosition{};

private:
    UIManager* _uiManager = nullptr;
};

} // namespace StudioZorvik
