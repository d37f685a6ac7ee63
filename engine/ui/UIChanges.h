#pragma once
// A count of the changes to what the UI's layout pass reads that no transform pose or active flag shows
// (rectangles' anchors and sizes, texts, images, groups, canvases, layout settings). The UI system lays
// out again only when this, the transforms' pose clock, the objects' state clock, the components
// destroyed or the screen changed since its last pass.

#include <cstdint>

namespace engine {

namespace uichanges {
inline std::uint64_t count = 0;
} // namespace uichanges

inline void MarkUIChanged() {
    ++uichanges::count;
}
inline std::uint64_t UIChangeCount() {
    return uichanges::count;
}

} // namespace engine
