#pragma once
// Text placement shared by UI texts and 3D text meshes.

namespace engine {

/// Nine text anchors, row by row from the top.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

} // namespace engine
