#pragma once
// The game's button: every tap is reported to analytics under EventName (when IsAutoEventActive) and
// plays the click sound; its state colours tint every graphic of TargetGraphics at once, so a button
// made of several images lights up as one.

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

namespace engine {
class Graphic;
}

namespace StudioZorvik {

class ZorvikButton : public engine::Button {
public:
    std::string EventName = "_button";
    int AudioType = 0;
    bool IsAutoEventActive = true;
    std::vector<engine::Ref<engine::Graphic>> TargetGraphics;

    void Awake() override;

protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;

private:
    bool listening_ = false;
};

} // namespace StudioZorvik
