/*
 * Turns the words in a sprite name into a shape and a colour, then rasterises the shape from a
 * signed distance function, negative inside. Shape space has y up and runs from -1 to 1 over the
 * height, with x widened by the aspect ratio so that units stay square. GeneratePlaceholder picks
 * the function and hands it to Paint, which blends onto an image that starts clear; the glow and
 * the hue wheel set their pixels directly instead.
 */
#include "engine/gl/PlaceholderArt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace engine::gl {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Matches anywhere inside the name, not at word borders. The words are lower case, so the name has
// to go through Lower first.
bool Has(const std::string& name, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (name.find(w) != std::string::npos) return true;
    return false;
}

// 32-bit FNV-1a; the multiplication is meant to wrap. Unlike std::hash, its result does not depend
// on the standard library, so a name's tile colour stays the same across platforms.
uint32_t Hash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

struct V2 {
    float x, y;
};
float Len(V2 p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// Projects p onto the line and clamps t to the segment, so points past an end measure to that end
// and thick strokes get round caps. The 1e-9 keeps a zero-length segment from dividing by zero.
float SegmentDistance(V2 p, V2 a, V2 b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy + 1e-9f), 0.0f, 1.0f);
    return Len({p.x - a.x - dx * t, p.y - a.y - dy * t});
}

// Signed distance to a closed polygon (negative inside, even-odd rule).
float PolygonDistance(V2 p, const std::vector<V2>& poly) {
    // The nearest edge gives the size of the distance and the crossing count gives its sign. j
    // trails i and starts at the last point, which brings in the closing edge.
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        V2 a = poly[i], b = poly[j];
        d = std::min(d, SegmentDistance(p, a, b));
        // Counts the edges crossed by a ray going right from p. The first test passes when the
        // ends lie on opposite sides of p.y, so horizontal edges never reach the division, and the
        // strict comparison counts a vertex on an upward-running outline once.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// hx and hy are half extents with the corner radius r included. The first term measures outside
// the box, the second gives the depth inside: at the centre of a 1 by 1 box with r = 0.2 it is 0 -
// 0.8 - 0.2 = -1.
float RoundBox(V2 p, float hx, float hy, float r) {
    float qx = std::fabs(p.x) - hx + r, qy = std::fabs(p.y) - hy + r;
    return Len({std::max(qx, 0.0f), std::max(qy, 0.0f)}) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Ten points 36 degrees apart, starting straight up; even ones sit on the outer radius and odd
// ones on the inner, which makes five tips.
std::vector<V2> StarPolygon(float outer, float inner) {
    std::vector<V2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = Mathf::PI * 0.5f + static_cast<float>(i) * Mathf::PI / 5.0f;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

// Draws a shape given by a signed distance in the -1..1 square (y up) with anti-aliased edges, a rim
// darker than the fill and a fill that is lighter towards the top.
void Paint(PixelImage& img, const std::function<float(V2)>& sdf, Color fill, float rim, float pixel) {
    const int w = img.Width(), h = img.Height();
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Samples the pixel centre and flips y, since rows run from the top. In a 128 x 32
            // image the aspect is 4, so x runs from about -4 to 4.
            V2 p{((x + 0.5f) / w * 2 - 1) * aspect, 1 - (y + 0.5f) / h * 2};
            float d = sdf(p);
            // Spreads the edge over one pixel: half coverage at d = 0, full from half a pixel
            // inside, none from half a pixel outside.
            float coverage = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            float top = 0.5f + 0.5f * p.y;
            Color c = Mix(Shade(fill, 0.86f), Mix(fill, Color::White(), 0.25f), top);
            // The rim lies inside the edge and replaces the gradient, so a wider rim does not make
            // the shape bigger.
            if (rim > 0 && d > -rim) c = Shade(fill, 0.62f);
            // Mixing with white also changes the alpha, so a translucent fill such as the 0.7
            // highlight gets its own alpha back here.
            c.a = fill.a;
            img.Blend(x, y, c, coverage);
        }
    }
}

} // namespace

// The first matching line wins, so the order of the tests is the priority. "button_play" is a
// Panel, "background" has to be caught before "back" would make it an arrow, and "arrow_left"
// points left because "left" is tested before "arrow". Check new words against the lines above and
// below them.
PlaceholderShape PlaceholderShapeFor(std::string_view spriteName) {
    const std::string n = Lower(spriteName);
    using S = PlaceholderShape;
    if (Has(n, {"huewheel", "colorpicker", "colourpicker"})) return S::HueWheel;
    if (Has(n, {"progress", "fill", "bar", "slider", "meter"})) return S::Bar;
    if (Has(n, {"button", "btn", "panel", "frame", "popup", "background", "bg", "window", "card", "box",
                "tab", "banner"}))
        return S::Panel;
    if (Has(n, {"particle", "spark", "glow", "shadow", "vignette", "soft"})) return S::Glow;
    if (Has(n, {"star"})) return S::Star;
    if (Has(n, {"diamond", "gem", "crystal"})) return S::Diamond;
    if (Has(n, {"coin", "gold", "money", "cash"})) return S::Coin;
    if (Has(n, {"heart", "life", "like"})) return S::Heart;
    if (Has(n, {"back", "left", "prev"})) return S::ArrowLeft;
    if (Has(n, {"arrow", "next", "right", "forward"})) return S::ArrowRight;
    if (Has(n, {"check", "tick", "done"})) return S::Check;
    if (Has(n, {"close", "cross", "cancel", "exit"})) return S::Cross;
    if (Has(n, {"lock"})) return S::Lock;
    if (Has(n, {"pause"})) return S::Pause;
    if (Has(n, {"play", "video"})) return S::Play;
    if (Has(n, {"gear", "setting", "option", "cog"})) return S::Gear;
    if (Has(n, {"ring", "outline"})) return S::Ring;
    if (Has(n, {"circle", "dot", "round", "ball", "avatar", "knob", "handle"})) return S::Circle;
    return S::Tile;
}

Color PlaceholderColorFor(std::string_view spriteName, PlaceholderShape shape) {
    const std::string n = Lower(spriteName);
    struct Named {
        const char* word;
        Color color;
    };
    static const Named kNamed[] = {
        {"red", {0.90f, 0.22f, 0.21f, 1}},    {"green", {0.30f, 0.75f, 0.32f, 1}},
        {"blue", {0.20f, 0.50f, 0.92f, 1}},   {"yellow", {0.98f, 0.84f, 0.20f, 1}},
        {"orange", {0.98f, 0.58f, 0.15f, 1}}, {"purple", {0.58f, 0.33f, 0.80f, 1}},
        {"violet", {0.58f, 0.33f, 0.80f, 1}}, {"pink", {0.96f, 0.50f, 0.70f, 1}},
        {"cyan", {0.20f, 0.82f, 0.90f, 1}},   {"brown", {0.50f, 0.32f, 0.18f, 1}},
        {"blonde", {0.96f, 0.85f, 0.50f, 1}}, {"ginger", {0.85f, 0.42f, 0.16f, 1}},
        {"black", {0.12f, 0.12f, 0.14f, 1}},  {"grey", {0.55f, 0.55f, 0.58f, 1}},
        {"gray", {0.55f, 0.55f, 0.58f, 1}},   {"white", {1, 1, 1, 1}},
    };
    // A colour word beats the shape's default, and the table order decides between two of them:
    // "green_red" comes out red.
    for (const Named& c : kNamed)
        if (n.find(c.word) != std::string::npos) return c.color;
    using S = PlaceholderShape;
    switch (shape) {
    case S::Panel:
    case S::Bar:
    case S::Glow:
    case S::Circle:
    case S::Ring:
    case S::Check:
    case S::Cross:
    case S::ArrowLeft:
    case S::ArrowRight:
    case S::Play:
    case S::Pause:
    case S::Gear:
    case S::Lock:
        return Color::White(); // tinted by the image's colour
    case S::Star:
    case S::Coin:
        return {1.0f, 0.80f, 0.16f, 1};
    case S::Diamond:
        return {0.35f, 0.85f, 1.0f, 1};
    case S::Heart:
        return {0.93f, 0.25f, 0.35f, 1};
    case S::HueWheel:
        return Color::White();
    case S::Tile:
        break;
    }
    // The hash picks a whole degree of hue, so 90 becomes 0.25. Saturation and value are fixed, so
    // tiles differ in hue alone, and the lower-cased name makes letter case irrelevant.
    float hue = static_cast<float>(Hash(n) % 360u) / 360.0f;
    return Color::HSVToRGB(hue, 0.55f, 0.9f);
}

PlaceholderArt GeneratePlaceholder(std::string_view spriteName) {
    using S = PlaceholderShape;
    PlaceholderArt art;
    art.shape = PlaceholderShapeFor(spriteName);
    art.color = PlaceholderColorFor(spriteName, art.shape);
    const Color c = art.color;
    int w = 128, h = 128;
    if (art.shape == S::Panel) w = h = 64;
    if (art.shape == S::Bar) h = 32;
    art.image = PixelImage(w, h);
    // The shape is two units high, so 128 rows make a pixel 1/64 of a unit. Paint uses this as its
    // edge width.
    const float px = 2.0f / static_cast<float>(h); // one pixel in shape units
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    std::function<float(V2)> sdf;
    float rim = 0.08f;
    switch (art.shape) {
    case S::Panel:
        sdf = [](V2 p) { return RoundBox(p, 0.97f, 0.97f, 0.45f); };
        // The corner ends 0.03 + 0.45 = 0.48 units from the side, about 15.4 pixels at 32 pixels
        // per unit, so 22 keeps it whole in the unstretched part. Changing the size or the radius
        // means checking this again.
        art.border = {22, 22, 22, 22};
        break;
    case S::Bar:
        sdf = [aspect](V2 p) { return RoundBox(p, aspect - 0.05f, 0.9f, 0.85f); };
        rim = 0.2f;
        // The round end takes 0.05 + 0.85 = 0.9 units, 14.4 pixels at 16 per unit. A border of 15
        // covers it and still leaves two of the 32 rows in the middle.
        art.border = {15, 15, 15, 15};
        break;
    case S::Circle:
        sdf = [](V2 p) { return Len(p) - 0.92f; };
        break;
    case S::Ring:
        // The absolute value turns the circle of radius 0.72 into a band from 0.54 to 0.90.
        sdf = [](V2 p) { return std::fabs(Len(p) - 0.72f) - 0.18f; };
        rim = 0;
        break;
    case S::Glow:
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float d = Len({(x + 0.5f) / w * 2 - 1, (y + 0.5f) / h * 2 - 1});
                // Falls to zero at the inscribed circle, so the corners stay clear. Squaring it
                // below softens the fade: halfway out the alpha is 0.25.
                float a = std::clamp(1 - d, 0.0f, 1.0f);
                art.image.Set(x, y, Rgba8::From({c.r, c.g, c.b, a * a}));
            }
        // Has to leave before Paint: sdf is still empty here, and calling an empty std::function
        // throws.
        return art;
    case S::HueWheel:
        // The ring between radius 0.76 and 1 (the picker's 0.38 and 0.5), the square of half side 0.48.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows run from the top, the picker's y from the bottom.
                const float fx = (x + 0.5f) / w * 2 - 1, fy = 1 - (y + 0.5f) / h * 2;
                const float r = Len({fx, fy});
                if (r > 0.76f && r < 1.0f) {
                    // atan2 gives -0.5 to 0.5 turns; adding 1 and dropping the whole part wraps
                    // that into 0 to 1. Straight down is -0.25 and becomes 0.75.
                    float hue = std::atan2(fy, fx) / 6.2831853f + 1.0f;
                    hue -= std::floor(hue);
                    art.image.Set(x, y, Rgba8::From(Color::HSVToRGB(hue, 1, 1)));
                } else if (std::fabs(fx) <= 0.48f && std::fabs(fy) <= 0.48f) {
                    // Saturation grows to the right and value upwards, each mapped from
                    // -0.48..0.48 to 0..1. The square's corners are about 0.68 from the centre, so
                    // they stay clear of the ring.
                    art.image.Set(
                        x, y, Rgba8::From(Color::HSVToRGB(0, (fx + 0.48f) / 0.96f, (fy + 0.48f) / 0.96f)));
                } else {
                    art.image.Set(x, y, Rgba8::From({0, 0, 0, 0}));
                }
            }
        return art;
    case S::Star: {
        auto star = StarPolygon(0.98f, 0.42f);
        // Adding to p.y moves the star down by 0.06. Its top tip reaches further from the centre
        // than its lower tips do, so this evens out the margins.
        sdf = [star](V2 p) { return PolygonDistance({p.x, p.y + 0.06f}, star); };
        break;
    }
    case S::Diamond: {
        std::vector<V2> gem{{0, -0.95f}, {0.9f, 0.25f}, {0.55f, 0.7f}, {-0.55f, 0.7f}, {-0.9f, 0.25f}};
        sdf = [gem](V2 p) { return PolygonDistance(p, gem); };
        break;
    }
    case S::Coin:
        sdf = [](V2 p) { return Len(p) - 0.92f; };
        rim = 0.16f;
        break;
    case S::Heart:
        // min joins shapes: a point is inside when either part holds it. Two discs make the lobes
        // and a triangle the point.
        sdf = [](V2 p) {
            float lobes = std::min(Len({p.x - 0.45f, p.y - 0.35f}), Len({p.x + 0.45f, p.y - 0.35f})) - 0.48f;
            std::vector<V2> tip{{-0.88f, 0.22f}, {0.88f, 0.22f}, {0, -0.9f}};
            return std::min(lobes, PolygonDistance(p, tip));
        };
        break;
    case S::ArrowRight:
    case S::ArrowLeft: {
        // Mirrors the x values for the left arrow. That reverses the order of the points, which
        // the even-odd test does not mind.
        float s = art.shape == S::ArrowRight ? 1.0f : -1.0f;
        std::vector<V2> arrow{{-0.8f * s, 0.25f}, {0.1f * s, 0.25f},  {0.1f * s, 0.7f},   {0.9f * s, 0},
                              {0.1f * s, -0.7f},  {0.1f * s, -0.25f}, {-0.8f * s, -0.25f}};
        sdf = [arrow](V2 p) { return PolygonDistance(p, arrow); };
        break;
    }
    case S::Check:
        // Two strokes of half width 0.16 that share the corner at (-0.2, -0.55), so they join
        // without a gap.
        sdf = [](V2 p) {
            return std::min(SegmentDistance(p, {-0.7f, 0.0f}, {-0.2f, -0.55f}),
                            SegmentDistance(p, {-0.2f, -0.55f}, {0.75f, 0.6f})) -
                   0.16f;
        };
        rim = 0;
        break;
    case S::Cross:
        sdf = [](V2 p) {
            return std::min(SegmentDistance(p, {-0.65f, -0.65f}, {0.65f, 0.65f}),
                            SegmentDistance(p, {-0.65f, 0.65f}, {0.65f, -0.65f})) -
                   0.17f;
        };
        rim = 0;
        break;
    case S::Lock:
        sdf = [](V2 p) {
            float body = RoundBox({p.x, p.y + 0.35f}, 0.7f, 0.5f, 0.12f);
            float shackle = std::fabs(Len({p.x, p.y - 0.25f}) - 0.42f) - 0.12f;
            // max keeps what both shapes hold. Below y = 0.2 the ring is cut to two strips around
            // x = -0.42 and 0.42, which drops the lower arc between them.
            if (p.y < 0.2f) shackle = std::max(shackle, std::fabs(std::fabs(p.x) - 0.42f) - 0.12f);
            return std::min(body, shackle);
        };
        break;
    case S::Play: {
        std::vector<V2> tri{{-0.6f, 0.8f}, {0.85f, 0}, {-0.6f, -0.8f}};
        sdf = [tri](V2 p) { return PolygonDistance(p, tri); };
        break;
    }
    case S::Pause:
        sdf = [](V2 p) {
            return std::min(RoundBox({p.x - 0.4f, p.y}, 0.22f, 0.8f, 0.06f),
                            RoundBox({p.x + 0.4f, p.y}, 0.22f, 0.8f, 0.06f));
        };
        break;
    case S::Gear:
        sdf = [](V2 p) {
            float a = std::atan2(p.y, p.x);
            // cos(a * 8) makes eight teeth; scaling by 3 and clamping flattens them, with the
            // radius going between 0.56 and 0.88. The max below cuts out a hole of radius 0.28.
            float teeth = 0.72f + 0.16f * std::clamp(std::cos(a * 8) * 3, -1.0f, 1.0f);
            return std::max(Len(p) - teeth, -(Len(p) - 0.28f));
        };
        break;
    case S::Tile:
        sdf = [](V2 p) { return RoundBox(p, 0.92f, 0.92f, 0.3f); };
        break;
    }
    // The base goes first because the highlight and the stripe are blended over it.
    Paint(art.image, sdf, c, rim, px);
    if (art.shape == S::Coin || art.shape == S::Diamond || art.shape == S::Star) {
        // A highlight spot on the shiny pickups.
        Paint(
            art.image,
            [](V2 p) {
                return Len({p.x + 0.3f, p.y - 0.35f}) - 0.14f;
            },
            {1, 1, 1, 0.7f}, 0, px);
    }
    // Crossing the band with a smaller box ends the stripe at 0.8, short of the tile's rim, which
    // starts at 0.92 - 0.08 = 0.84.
    if (art.shape == S::Tile) {
        // A diagonal stripe tells unknown art apart from a flat rectangle.
        Paint(
            art.image,
            [](V2 p) { return std::max(std::fabs(p.x + p.y) - 0.18f, RoundBox(p, 0.8f, 0.8f, 0.25f)); },
            Shade(c, 0.75f), 0, px);
    }
    return art;
}

} // namespace engine::gl
