#pragma once
// Generated stand-ins for sprite art: a sprite name picks a shape and a colour from the words in it
// ("button_green", "icon_star", "progress_fill", "diamond"), so screens are readable before real art
// exists. Unknown names get a rounded tile in a colour of their own (the same name, the same colour).
// Shapes meant to be stretched (panels, buttons, bars) come with a border for nine-slice drawing and are
// light, so the colour an image is given tints them the way it would tint white art.

#include "engine/gl/PixelImage.h"

#include <string_view>

namespace engine::gl {

enum class PlaceholderShape {
    Panel,  // rounded rectangle, light vertical gradient, darker rim: panels, buttons, frames
    Bar,    // long rounded bar: progress bars, fills, sliders
    Circle, // filled disc
    Ring,
    Glow, // soft radial falloff: particles, glows, shadows
    Star,
    Diamond,
    Coin,
    Heart,
    ArrowRight,
    ArrowLeft,
    Check,
    Cross,
    Lock,
    Play,
    Pause,
    Gear,
    HueWheel, // a colour picker's hue ring around its saturation-value square (drawn for red)
    Tile      // unknown names
};

struct PlaceholderArt {
    PixelImage image;
    /// Left, bottom, right, top border in pixels for nine-slice drawing (zero for icons).
    Vector4 border;
    PlaceholderShape shape = PlaceholderShape::Tile;
    Color color;
};

/// The shape and base colour a name stands for.
PlaceholderShape PlaceholderShapeFor(std::string_view spriteName);
Color PlaceholderColorFor(std::string_view spriteName, PlaceholderShape shape);
/// Draws the placeholder of a sprite name.
PlaceholderArt GeneratePlaceholder(std::string_view spriteName);

} // namespace engine::gl
