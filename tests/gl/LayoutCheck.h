#pragma once
// The layout check of a screen as the window draws it: every visible text fits inside its own box and
// its parent's rectangle, no two visible texts or buttons overlap unless one holds the other, and every
// text stands out from what is drawn behind it by a contrast ratio of at least 3:1 (the WCAG formula).
// "Behind" is worked out from the colours the renderer uses: the frame drawn without the UI, then the
// images drawn before the text (their colour times their placeholder art), or the text's own outline.
// No visible text reads like an internal id, no icon is the missing-picture placeholder, and no image
// named as an icon ("DiamondIcon") is a plain tile without a picture. No text runs over the edge of a
// picture of another part of the screen (a title over a counter). No text or button reaches into the ad
// banner's place at the foot of the screen (the banner is drawn over it on a phone). A swinging pointer
// (the meter's needle) stays clear of every button over its whole swing. Under a popup only the popup is
// checked: its dim (a button over the whole screen) hides what it opened over, apart from the popup's
// stage window (a camera drawing a corner of the screen), where nothing of the screen beneath may show;
// a text scrolled out of its list's window is not drawn at all.

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {
class Engine;
namespace gl {
class Window;
class TextRasterizer;
} // namespace gl
} // namespace engine

namespace layoutcheck {

/// WCAG 2 relative luminance of an sRGB colour (alpha ignored).
double Luminance(const engine::Color& c);
/// WCAG contrast ratio of two opaque colours, 1 to 21.
double Contrast(const engine::Color& a, const engine::Color& b);
/// Largest channel difference, 0..1.
float Distance(const engine::Color& a, const engine::Color& b);

/// Whether a text a player reads looks like a name from the game's data rather than words: a catalogue id
/// ("Bag2", "HotAccessory1", CamelCase words joined with a digit), such an id split into words
/// ("Exclusive Accessory 27"), or a key or record name joined by "_" ("NULL_GRADIENT", "UI_WATCH_AD").
bool LooksLikeInternalId(const std::string& text);

/// Whether an image's sprite is the missing-picture placeholder: no picture file of that name and no
/// drawn shape its name stands for (the slashed tile).
bool IsMissingPicture(const std::string& sprite);

/// Problems of the screen now on the window, one line each: "<screen>: <object path>: <rule>: detail".
/// Draws the frame once more without the UI to see the world behind.
std::vector<std::string> Check(const std::string& screen, engine::Engine& engine, engine::gl::Window& window,
                               engine::gl::TextRasterizer& fonts);

} // namespace layoutcheck
