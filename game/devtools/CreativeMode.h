#pragma once
// CreativeMode: the look for filming runs (plain colours, no HUD). While it is active the run's first
// frame switches the UI camera off.

#include "engine/core/Component.h"

namespace StudioZorvik {

class CreativeMode : public engine::Component {
public:
    static inline CreativeMode* instance = nullptr;
    bool isActive = false;

    /// Creative mode exists and is on.
    static bool IsOn() { return instance != nullptr && instance->isActive; }

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

} // namespace StudioZorvik
