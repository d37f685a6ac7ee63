#pragma once
// FaderReset: each time it is enabled, the guillotine fader on the same object is restored when it is
// faded.

#include "engine/core/Component.h"

namespace StudioZorvik {

class FaderReset : public engine::Component {
public:
    void OnEnable() override;
};

} // namespace StudioZorvik
