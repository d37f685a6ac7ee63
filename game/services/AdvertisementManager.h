#pragma once
// The ad controller's static events that the core listens to; the controller itself grows here with
// the services.

#include "game/framework/ZorvikAction.h"

namespace StudioZorvik {

class AdvertisementManager {
public:
    AdvertisementManager() = delete;
    /// A rewarded video starts.
    static inline ZorvikAction<> OnRewardedStarted;
    /// Every finished rewarded video, after its callbacks.
    static inline ZorvikAction<> OnAnyRewardedCompleted;
};

} // namespace StudioZorvik
