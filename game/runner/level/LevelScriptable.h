#pragma once
// One level asset: its id, the steering border, whether it is a key level, the progress-bar values
// and its placed objects in build order. All levels of the game live in one LevelScriptableArray.

#include "game/runner/level/CapturedData.h"

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace StudioZorvik {

enum class ProgressItem { None = 0, Hair = 1 };

struct LevelScriptable {
    /// The editor's label; not read by the game.
    std::string Name;
    int LevelID = 0;
    /// Smallest and largest x the player may steer to.
    engine::Vector2 levelBorder{-2.5f, 2.5f};
    /// Written by the funnel before every build; the stored value never decides.
    bool isKeyLevel = false;
    std::vector<CapturedData> CapturedDatas;
    ProgressItem progressItemName = ProgressItem::None;
    /// Percent, 0 to 100.
    float progressStartValue = 0;
    float progressEndValue = 0;

    engine::Vector2 LevelBorder() const { return levelBorder; }
    bool IsKeyLevel() const { return isKeyLevel; }
    ProgressItem ProgressItemKind() const { return progressItemName; }
    float ProgressStartValue() const { return progressStartValue; }
    float ProgressEndValue() const { return progressEndValue; }
};

struct LevelScriptableArray {
    std::vector<LevelScriptable> Levels;
};

} // namespace StudioZorvik
