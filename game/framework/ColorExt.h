#pragma once
// Colour utilities: replacing the alpha of a colour or of a graphic's colour, a tolerant comparison,
// two colour mixes, and a fixed palette with a random pick from it.

#include "engine/core/Math.h"

#include <array>
#include <cstdint>

namespace engine {
class SpriteRenderer;
} // namespace engine

namespace StudioZorvik {

/// A colour with byte channels; converts to a colour by dividing each channel by 255.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr engine::Color ToColor() const { return engine::Color::FromBytes(r, g, b, a); }
    bool operator==(const Color32&) const = default;
};

namespace ColorExt {

using engine::Color;

inline Color SetColorAlpha(Color color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}
inline Color GetColorAlpha(Color color, float alpha) {
    return SetColorAlpha(color, alpha);
}
/// A UI image, a sprite renderer or a text mesh keeps r, g and b of its colour and takes the new alpha.
template <class G>
requires requires(G* g) {
    g->SetColor(g->GetColor());
}
void SetColorAlpha(G* graphic, float alpha) {
    graphic->SetColor(SetColorAlpha(graphic->GetColor(), alpha));
}
void SetColor(engine::SpriteRenderer* renderer, Color color);

/// True when r, g and b each differ by at most the threshold (NaN counts as a difference); alpha is
/// not compared.
bool SafeColorEquals(Color color, Color other, float threshold = 0.001f);
/// The channel means, alpha 1: mixing light (red and green give a dark yellow).
Color MixColorRGB(Color a, Color b);
/// The channel products, alpha 1: mixing paints (yellow and cyan give green).
Color MixColorCMY(Color a, Color b);

namespace MyColors {
/// The 140 named web colours (gray spellings only), alphabetical from aliceblue to yellowgreen.
extern const std::array<Color32, 140> colors;
/// One entry of `colors`, picked with IEnumerableExt::RandomAt (which reseeds the engine's generator).
Color GetRandomColor();
} // namespace MyColors

} // namespace ColorExt

} // namespace StudioZorvik
