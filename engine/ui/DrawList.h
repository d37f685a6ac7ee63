#pragma once
// What a renderer needs to draw the UI: per canvas, the visible graphics in drawing order (later items
// over earlier ones), each with its screen quad, final colours and content. Built by the UISystem from
// the tree; nothing here refers back into the tree except the graphic pointer, which is valid until the
// tree changes.

#include "engine/core/Math.h"
#include "engine/core/TextAnchor.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class Graphic;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

struct UIDrawItem {
    enum class Kind { Image, RawImage, Text };
    Kind kind = Kind::Image;
    const Graphic* graphic = nullptr;
    /// Lower-left, upper-left, upper-right, lower-right: screen pixels for screen-space canvases,
    /// world units for world-space canvases.
    std::array<Vector3, 4> corners{};
    /// Final colour per corner (the graphic's colour, its tint, canvas group alpha, gradient).
    std::array<Color, 4> cornerColors{};
    Color color;
    /// Present when a gradient effect with more than two stops applies: stops along `gradientDirection`
    /// (unit vector in the graphic's local space), position 0..1 over the rectangle.
    std::vector<std::pair<float, Color>> gradientStops;
    Vector2 gradientDirection{0, 1};
    bool clipped = false;
    Rect clipRect; // screen (or world) rectangle outside of which nothing is drawn

    // Images.
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    Vector2 spriteSize; // native pixel size when known
    // Raw images.
    std::string texture;
    Rect uvRect{0, 0, 1, 1};
    // Texts.
    std::string text; // rich-text tags removed when rich text is on
    std::string font;
    int fontSize = 14; // after auto-size
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool wrap = true;
    // Shadow and outline effects, in the order they apply.
    struct Effect {
        bool outline = false;
        Color color;
        Vector2 distance;
    };
    std::vector<Effect> effects;
};

struct CanvasDrawList {
    const Canvas* canvas = nullptr;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    std::vector<UIDrawItem> items;
};

} // namespace engine
