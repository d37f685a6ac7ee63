#pragma once
// One level asset: its id, the steering border, whether it is a key level, and its placed objects.

#include "engine/core/Math.h"

#include <vector>

namespace StudioZorvik {

/// One placed object of a level: the catalogue id of its template (its data blocks come with the levels).
struct CapturedData {
    int PrefabID = 0;
};

struct LevelScriptable {
    int levelId = 0;
    /// Smallest and largest x the player may steer to.
    engine::Vector2 levelBorder{-2.5f, 2.5f};
    bool isKeyLevel = false;
    std::vector<CapturedData> capturedDatas;
};

} // namespace StudioZorvik
