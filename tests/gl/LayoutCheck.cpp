/*
 * Measures one frame of a screen's UI against layout and legibility rules and hands back one line
 * of text per breach. Check photographs the world with the canvases off, switches them on again,
 * then flattens the draw lists into one vector whose index is the paint order. That order carries
 * the rest: a later entry can hide an earlier one, and the entries before a text make up its
 * background. The last full-screen dim splits the vector, so that what lies under a popup is left
 * out of most rules. The visible buttons and texts are gathered on the way and compared with the
 * swinging needle and with one another at the end, so those two passes must stay after the main
 * loop.
 */
#include "LayoutCheck.h"

#include "game/ui/DynamicRewardedView.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gl/PixelImage.h"
#include "engine/gl/PlaceholderArt.h"
#include "engine/gl/Png.h"
#include "engine/gl/TextRasterizer.h"
#include "engine/gl/Window.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <map>

namespace layoutcheck {

namespace {

using engine::Color;

// Turns a gamma-coded colour channel into linear light, which Luminance needs before it may add
// channels up. Input outside 0..1 is clamped first; 0.5 becomes about 0.214, not 0.5.
double Channel(float v) {
    const double c = std::clamp(static_cast<double>(v), 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// An upright rectangle in screen pixels with y growing upwards, so top is the larger number.
struct Box {
    float left = 0, bottom = 0, right = 0, top = 0;
    float W() const { return right - left; }
    float H() const { return top - bottom; }
    bool Contains(float x, float y) const { return x >= left && x <= right && y >= bottom && y <= top; }
    // A positive slack forgives that many pixels sticking out on each side, which absorbs
    // rounding.
    bool Inside(const Box& o, float slack) const {
        return left >= o.left - slack && right <= o.right + slack && bottom >= o.bottom - slack &&
               top <= o.top + slack;
    }
    // Both axes must share more than slack. With slack 0, boxes that merely touch along an edge do
    // not overlap, while a box lying wholly inside another does.
    bool Overlaps(const Box& o, float slack) const {
        return std::min(right, o.right) - std::max(left, o.left) > slack &&
               std::min(top, o.top) - std::max(bottom, o.bottom) > slack;
    }
};

// Gives the upright bounds of four corners, so a rotated item gets a box larger than itself. It
// starts from the first corner because starting from zeros would stretch the box to the screen's
// origin.
Box BoxOf(const std::array<engine::Vector3, 4>& c) {
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y), b.top = std::max(b.top, p.y);
    }
    return b;
}

// Builds the path from the leaf up by putting each parent's name in front, so the root comes
// first, as in "Popups/Title". A null transform gives an empty path.
std::string PathOf(const engine::Transform* t) {
    std::string path;
    for (; t != nullptr; t = t->Parent())
        path = t->GetSceneObject()->Name() + (path.empty() ? "" : "/" + path);
    return path;
}

// The walk starts at the transform itself, so a transform counts as its own ancestor. The callers
// rely on this to leave an item out of comparisons with itself.
bool IsAncestor(const engine::Transform* a, const engine::Transform* of) {
    for (const engine::Transform* t = of; t != nullptr; t = t->Parent())
        if (t == a) return true;
    return false;
}

// Reduces the four corner colours of a gradient to one; the thresholds on alpha further down look
// at this mean.
Color Average(const std::array<Color, 4>& c) {
    return {(c[0].r + c[1].r + c[2].r + c[3].r) / 4, (c[0].g + c[1].g + c[2].g + c[3].g) / 4,
            (c[0].b + c[1].b + c[2].b + c[3].b) / 4, (c[0].a + c[1].a + c[2].a + c[3].a) / 4};
}

// Lays one colour over another by the upper one's alpha. The result is given alpha 1, so the lower
// colour has to be opaque already for the mix to be right.
Color Over(const Color& top, const Color& under) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

/// The colour an image puts down at a point of its box: its colour times its art there.
class ArtColours {
public:
    Color At(const engine::UIDrawItem& item, const Box& box, float x, float y) {
        Color c = Average(item.cornerColors);
        if (item.kind != engine::UIDrawItem::Kind::Image || item.sprite.empty()) return c;
        // The art is kept by sprite name: a text is sampled at fifteen points, and without the map
        // the picture would be loaded again for each of them. ArtOf runs only when the name is not
        // found.
        auto it = art_.find(item.sprite);
        if (it == art_.end()) it = art_.emplace(item.sprite, ArtOf(item.sprite)).first;
        const engine::gl::PixelImage& img = it->second.image;
        // Art without pixels cannot be sampled, so the item's own colour stands alone.
        if (img.Width() <= 0 || img.Height() <= 0) return c;
        // Where the point falls on the art (stretched over the box; nine-slice rims are thin).
        const float u = box.W() > 0 ? (x - box.left) / box.W() : 0.5f;
        // Measured down from the box's top, because the picture's rows start at the top while
        // screen y grows upwards.
        const float v = box.H() > 0 ? (box.top - y) / box.H() : 0.5f;
        // The clamp matters at the far edge: u = 1 on a picture 50 wide gives column 50, which is
        // brought back to 49.
        const int px = std::clamp(static_cast<int>(u * img.Width()), 0, img.Width() - 1);
        const int py = std::clamp(static_cast<int>(v * img.Height()), 0, img.Height() - 1);
        const Color a = img.At(px, py).ToColor();
        return {c.r * a.r, c.g * a.g, c.b * a.b, c.a * a.a};
    }

private:
    /// What the window draws for a sprite name: its picture under Sprites/ when there is one, else the
    /// generated art.
    static engine::gl::PlaceholderArt ArtOf(const std::string& name) {
        engine::gl::PlaceholderArt art;
        if (engine::Resources::IsSafeRelativePath(name))
            if (auto file = engine::Resources::Resolve("Sprites/" + name + ".png");
                file && engine::gl::Png::Read(*file, art.image))
                return art;
        return engine::gl::GeneratePlaceholder(name);
    }
    std::map<std::string, engine::gl::PlaceholderArt> art_;
};

// One drawn item with its bounds worked out once. Its place in the vector is its place in the
// paint order, so the entries must not be sorted or removed.
struct Drawn {
    const engine::UIDrawItem* item;
    Box box;
    float scale; // screen pixels per canvas unit
};

// Whether a partly filled bar paints anything at this x. For a box from 0 to 200 with fillAmount
// 0.25 the edge is 50: origin 0 covers x up to 50, any other origin covers x from 150. Fill
// methods other than horizontal count as painted everywhere.
bool Filled(const engine::UIDrawItem& item, const Box& box, float x) {
    if (item.imageType != engine::ImageType::Filled || item.fillMethod != engine::FillMethod::Horizontal)
        return true;
    const float edge = box.W() * item.fillAmount;
    return item.fillOrigin == 0 ? x <= box.left + edge : x >= box.right - edge;
}

// Takes an unsigned char because isalnum is undefined for negative values, which the bytes of
// UTF-8 text can be where char is signed.
bool IsWordChar(unsigned char c) {
    return std::isalnum(c) != 0;
}

/// "Hot", "Accessory": a capital and at least one small letter.
bool IsCapitalisedWord(const std::string& w) {
    if (w.size() < 2 || !std::isupper(static_cast<unsigned char>(w[0]))) return false;
    return std::all_of(w.begin() + 1, w.end(), [](unsigned char c) { return std::islower(c) != 0; });
}

/// Splits "HotAccessory1" into "Hot", "Accessory", "1"; false when it holds anything else.
bool CamelParts(const std::string& s, std::vector<std::string>& words, std::string& digits) {
    words.clear(), digits.clear();
    std::size_t i = 0;
    // A word starts at any letter, small or capital, and takes the small letters after it, so "HP"
    // gives "H" and "P". The caller rejects such pieces through IsCapitalisedWord.
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) {
        std::size_t j = i + 1;
        while (j < s.size() && std::islower(static_cast<unsigned char>(s[j])))
            ++j;
        words.push_back(s.substr(i, j - i));
        i = j;
    }
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        digits += s[i++];
    // True only if nothing is left after the digits: "Hot1Accessory" stops at the second word and
    // fails. An empty string passes with no words, so the caller has to test for that.
    return i == s.size();
}

// Judges a single line by its shape alone, after splitting it at spaces. Runs of spaces give no
// empty tokens, and a blank line is no id.
bool LineLooksLikeId(const std::string& line) {
    std::vector<std::string> tokens;
    std::string token;
    for (char ch : line) {
        if (ch == ' ') {
            if (!token.empty()) tokens.push_back(token), token.clear();
        } else {
            token += ch;
        }
    }
    if (!token.empty()) tokens.push_back(token);
    if (tokens.empty()) return false;
    std::vector<std::string> words;
    std::string digits;
    // One token: a key joined by "_" between letters, or CamelCase words with a number.
    if (tokens.size() == 1) {
        const std::string& t = tokens[0];
        // The ends are left out, so an underscore counts only between two letters or digits:
        // "shop_title" is an id, "_shop" and "a__b" are not.
        for (std::size_t i = 1; i + 1 < t.size(); ++i)
            if (t[i] == '_' && IsWordChar(t[i - 1]) && IsWordChar(t[i + 1])) return true;
        if (!CamelParts(t, words, digits) || words.empty()) return false;
        const bool camel = std::all_of(words.begin(), words.end(), IsCapitalisedWord);
        // With a number one word is enough, as in "Level1". Without one it takes at least two
        // words and more than ten characters: "SettingsPopup" is caught, "BattlePass" with exactly
        // ten passes as ordinary wording.
        return camel && (!digits.empty() ? true : words.size() >= 2 && t.size() > 10);
    }
    // Words: two or more capitalised ones and a number at the end, as an id split at its capitals.
    if (tokens.size() < 3 || !std::all_of(tokens.back().begin(), tokens.back().end(), ::isdigit))
        return false;
    // "Hot Accessory 1" is caught here, while "Level 5" has only two tokens and was let through
    // above.
    return std::all_of(tokens.begin(), tokens.end() - 1, IsCapitalisedWord);
}

/// Whether a convex quad (screen corners in order) and a box share more than `slack` pixels, by the
/// separating axes of both.
bool QuadMeetsBox(const std::array<engine::Vector2, 4>& q, const Box& b, float slack) {
    const std::array<engine::Vector2, 4> bc{engine::Vector2{b.left, b.bottom},
                                            engine::Vector2{b.right, b.bottom},
                                            engine::Vector2{b.right, b.top}, engine::Vector2{b.left, b.top}};
    // The first two axes are the box's own; the quad's edge normals follow. Without the latter, a
    // tilted needle would seem to touch a button that only its upright bounds reach.
    std::vector<engine::Vector2> axes{{1, 0}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        const engine::Vector2 e{q[(i + 1) % 4].x - q[i].x, q[(i + 1) % 4].y - q[i].y};
        const float len = std::sqrt(e.x * e.x + e.y * e.y);
        // An edge of almost no length has no direction, and dividing by its length would spoil the
        // axis.
        if (len > 1e-3f) axes.push_back({-e.y / len, e.x / len});
    }
    for (const engine::Vector2& a : axes) {
        float q0 = 1e30f, q1 = -1e30f, b0 = 1e30f, b1 = -1e30f;
        for (const auto& p : q)
            q0 = std::min(q0, p.x * a.x + p.y * a.y), q1 = std::max(q1, p.x * a.x + p.y * a.y);
        for (const auto& p : bc)
            b0 = std::min(b0, p.x * a.x + p.y * a.y), b1 = std::max(b1, p.x * a.x + p.y * a.y);
        // One axis on which the two shadows share no more than slack proves the shapes apart; only
        // when no axis does so do they meet. This holds for convex shapes only.
        if (std::min(q1, b1) - std::max(q0, b0) <= slack) return false;
    }
    return true;
}

} // namespace

bool LooksLikeInternalId(const std::string& text) {
    std::string line;
    // Runs one step past the end so that the last line is judged too, though no newline closes it.
    // Lines are judged apart: "Hot" above "Accessory 1" is not an id.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            if (LineLooksLikeId(line)) return true;
            line.clear();
        } else {
            line += text[i];
        }
    }
    return false;
}

// True for a named sprite that has no file under Sprites/ and for which the generator knows no
// shape but the plain tile. An empty name is not missing art; Check treats icons without a sprite
// separately.
bool IsMissingPicture(const std::string& sprite) {
    if (sprite.empty()) return false;
    if (engine::Resources::IsSafeRelativePath(sprite) &&
        engine::Resources::Resolve("Sprites/" + sprite + ".png"))
        return false;
    return engine::gl::PlaceholderShapeFor(sprite) == engine::gl::PlaceholderShape::Tile;
}

// The weights add up to 1, so white gives 1 and black 0. Alpha is ignored, so callers must blend a
// translucent colour first.
double Luminance(const Color& c) {
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}

// The order of the arguments does not matter. Equal colours give 1, and black against white gives
// 1.05 / 0.05 = 21, the highest value there is.
double Contrast(const Color& a, const Color& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The largest difference in red, green or blue, with alpha ignored: (1, 0, 0) and (0.8, 0.1, 0)
// are 0.2 apart.
float Distance(const Color& a, const Color& b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// An empty result means that no rule was broken. The canvases are switched off and on again on the
// way, so the engine and the window have to be live when this is called.
std::vector<std::string> Check(const std::string& screen, engine::Engine& engine, engine::gl::Window& window,
                               engine::gl::TextRasterizer& fonts) {
    std::vector<std::string> problems;
    auto fail = [&](const engine::Transform* t, const char* rule, const std::string& detail) {
        problems.push_back(fmt::format("{}: {}: {}: {}", screen, PathOf(t), rule, detail));
    };

    // The world alone, then the frame with its UI.
    std::vector<engine::Canvas*> canvases;
    // Only canvases that are on are remembered; otherwise the loop that restores them would also
    // switch on those the game had turned off.
    for (engine::Canvas* c : engine::Object::FindObjectsOfType<engine::Canvas>())
        if (c->Enabled()) canvases.push_back(c);
    for (engine::Canvas* c : canvases)
        c->SetEnabled(false);
    // Has to be taken between the two loops: it is the bottom layer for the contrast test, and UI
    // caught in it would be blended in a second time.
    const engine::gl::PixelImage world = window.Capture();
    for (engine::Canvas* c : canvases)
        c->SetEnabled(true);

    auto* ui = engine.GetSystem<engine::UISystem>();
    if (ui == nullptr) return {screen + ": no UI"};
    const float sw = static_cast<float>(window.Width()), sh = static_cast<float>(window.Height());
    const Box screenBox{0, 0, sw, sh};

    std::vector<Drawn> drawn;
    for (const engine::CanvasDrawList& list : ui->BuildDrawLists()) {
        // The rules below compare boxes with the window in pixels, so canvases placed in the world
        // take no part.
        if (list.renderMode == engine::RenderMode::WorldSpace) continue;
        const engine::Canvas* root = list.canvas ? list.canvas->RootCanvas() : nullptr;
        // A nested canvas takes the scale of its root. The lower bound of 0.01 applied below keeps
        // the scale above zero.
        const float scale = root ? root->ScaleFactor() : (list.canvas ? list.canvas->ScaleFactor() : 1.0f);
        for (const engine::UIDrawItem& item : list.items)
            drawn.push_back({&item, BoxOf(item.corners), std::max(scale, 0.01f)});
    }

    // The ad banner's place at the foot of the screen: the banner itself lies over whatever is drawn
    // there, so no text or button of a screen may reach into it.
    const engine::Transform* banner = nullptr;
    // Filled from an item named "BannerBox" that sits directly below a root object and is more
    // than 2 pixels in size; if several match, the last drawn counts. While banner stays null,
    // both banner helpers do nothing.
    Box bannerBox;
    for (const Drawn& d : drawn)
        if (const engine::Transform* t = d.item->graphic->GetTransform();
            t->GetSceneObject()->Name() == "BannerBox" && t->Parent() != nullptr &&
            t->Parent()->Parent() == nullptr && d.box.W() > 2 && d.box.H() > 2)
            banner = t, bannerBox = d.box;
    const auto isBanner = [&](std::size_t j) {
        return banner != nullptr && IsAncestor(banner, drawn[j].item->graphic->GetTransform());
    };

    // Something nearly opaque drawn later over all of it hides it (a screen over the menu); `skip` leaves
    // some of what is drawn later out.
    auto hidden = [&](std::size_t i, const Box& b, const std::function<bool(std::size_t)>& skip = {}) {
        const engine::Transform* self = drawn[i].item->graphic->GetTransform();
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            const engine::UIDrawItem& over = *drawn[j].item;
            // Glyphs leave gaps and so cover nothing, and an item's own children, such as the
            // label on a button, are part of it and do not hide it.
            if (over.kind == engine::UIDrawItem::Kind::Text || IsAncestor(self, over.graphic->GetTransform()))
                continue;
            if (skip && skip(j)) continue;
            // A single item has to cover the whole box: two pictures covering half each do not
            // hide it. Half opacity is already enough here.
            if (Average(over.cornerColors).a >= 0.5f && b.Inside(drawn[j].box, 0)) return true;
        }
        return false;
    };
    // A text or button that reaches into the banner's place (a background or dim holding all of it is
    // not one).
    auto underBanner = [&](std::size_t i, Box b) {
        // The box comes in by value so that it can be cut down to the list's window; a row that is
        // scrolled partly away is judged by the part still showing.
        if (const engine::UIDrawItem& item = *drawn[i].item; item.clipped) {
            b.left = std::max(b.left, item.clipRect.x), b.bottom = std::max(b.bottom, item.clipRect.y);
            b.right = std::min(b.right, item.clipRect.x + item.clipRect.width);
            b.top = std::min(b.top, item.clipRect.y + item.clipRect.height);
        }
        // With the banner up to y 100, a button from y 99 shares one pixel and passes, while one
        // from y 90 is reported. A box that holds the whole banner is a background.
        if (banner == nullptr || isBanner(i) || !b.Overlaps(bannerBox, 1) || bannerBox.Inside(b, 1)) return;
        problems.push_back(
            fmt::format("{}: {}: clear of the ad banner: y {:.0f}..{:.0f}, the banner up to {:.0f}", screen,
                        PathOf(drawn[i].item->graphic->GetTransform()), b.bottom, b.top, bannerBox.top));
    };

    // A popup's dim: a button over the whole screen, drawn over what the popup opened over (a tap on it
    // closes the popup). What lies under it is the popup's background, not a part of its layout.
    std::size_t firstShown = 0;
    // Runs to the end without stopping, so with stacked popups the last dim wins and only the
    // topmost popup is judged. With no dim, firstShown stays 0 and everything is.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const engine::UIDrawItem& item = *drawn[i].item;
        // An alpha of 0.2 is enough, since a dim lets the screen below shine through. The
        // Selectable tells it from a full-screen background that takes no taps.
        if (item.kind == engine::UIDrawItem::Kind::Image && Average(item.cornerColors).a >= 0.2f &&
            screenBox.Inside(drawn[i].box, 2) &&
            item.graphic->GetSceneObject()->GetComponent<engine::Selectable>() != nullptr)
            firstShown = i + 1;
    }

    // A popup's stage window (a camera drawing its own corner of the screen, as an offer's 3D preview):
    // nothing of what the popup opened over shows in it, as a menu's looping hint would.
    if (firstShown > 0) {
        std::vector<Box> stages;
        for (const engine::Camera* camera : engine::Camera::AllCameras()) {
            const engine::Rect r = camera->GetRect();
            // Cameras that draw into a texture or over the full window have no stage of their own
            // on the screen.
            if (!camera->TargetTexture().empty() || (r.width >= 0.999f && r.height >= 0.999f)) continue;
            // The camera's rectangle is in fractions of the window: (0.25, 0.5, 0.5, 0.25) on
            // 360x640 becomes x 90..270 and y 320..480.
            stages.push_back({r.x * sw, r.y * sh, (r.x + r.width) * sw, (r.y + r.height) * sh});
        }
        const auto fillsScreen = [&](std::size_t j) { return screenBox.Inside(drawn[j].box, 2); };
        // Stops before firstShown - 1, which is the dim itself.
        for (std::size_t i = 0; i + 1 < firstShown && !stages.empty(); ++i) {
            const engine::UIDrawItem& item = *drawn[i].item;
            const Box& box = drawn[i].box;
            if (box.W() < 2 || box.H() < 2 || Average(item.cornerColors).a <= 0.05f || fillsScreen(i))
                continue;
            if (item.kind == engine::UIDrawItem::Kind::Text &&
                std::all_of(item.text.begin(), item.text.end(),
                            [](unsigned char c) { return std::isspace(c) != 0; }))
                continue;
            // Full-screen pictures, the dim among them, are not accepted as cover here; otherwise
            // an opaque enough dim would excuse everything beneath it. A smaller picture, such as
            // the popup's panel, still is.
            if (hidden(i, box, fillsScreen)) continue;
            for (const Box& stage : stages)
                if (box.Overlaps(stage, 1)) {
                    fail(item.graphic->GetTransform(), "nothing beneath a popup over its stage window",
                         fmt::format("x {:.0f}..{:.0f}, y {:.0f}..{:.0f}", box.left, box.right, box.bottom,
                                     box.top));
                    // One report per item is enough, even if it reaches into several stages.
                    break;
                }
        }
    }

    // What the two closing passes compare. A button brings its full box, a text only the box of
    // its ink, so empty room around a caption is no overlap.
    struct Element {
        const engine::Transform* transform;
        Box box;
        bool text;
    };
    std::vector<Element> elements;
    ArtColours art;

    for (std::size_t i = firstShown; i < drawn.size(); ++i) {
        const engine::UIDrawItem& item = *drawn[i].item;
        const engine::Transform* t = item.graphic->GetTransform();
        const Box& box = drawn[i].box;
        if (box.W() < 2 || box.H() < 2) continue; // scaled away
        // Scrolled out of its list's window: not drawn at all.
        if (item.clipped &&
            !box.Overlaps(Box{item.clipRect.x, item.clipRect.y, item.clipRect.x + item.clipRect.width,
                              item.clipRect.y + item.clipRect.height},
                          0))
            continue;
        if (item.kind == engine::UIDrawItem::Kind::Image) {
            const engine::Selectable* button =
                item.graphic->GetSceneObject()->GetComponent<engine::Selectable>();
            const bool seen = Average(item.cornerColors).a > 0.05f && !hidden(i, box);
            // The banner is left out of the cover here: it would hide a button lying wholly
            // beneath it, which is the very case this rule has to report. The line above counts
            // it, so such a button does not join the elements.
            if (button != nullptr && Average(item.cornerColors).a > 0.05f && !hidden(i, box, isBanner))
                underBanner(i, box);
            if (button != nullptr && seen) elements.push_back({t, box, false});
            if (seen && IsMissingPicture(item.sprite))
                fail(t, "a picture, not the missing-picture tile", "sprite \"" + item.sprite + "\"");
            // An icon stands for something (a diamond, a key, a lock): a picture of it, not a plain tile.
            if (const std::string& name = t->GetSceneObject()->Name();
                seen && item.sprite.empty() && name.size() > 4 &&
                name.compare(name.size() - 4, 4, "Icon") == 0)
                fail(t, "an icon is a picture, not a plain tile", "no sprite");
            continue;
        }
        if (item.kind != engine::UIDrawItem::Kind::Text) continue;
        const std::string& text = item.text;
        // Also true for an empty string, so texts without ink drop out before any measuring.
        if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }))
            continue;
        const Color ink = Average(item.cornerColors);
        if (ink.a < 0.3f || hidden(i, box, isBanner)) continue;

        // The ink's box, as the rasterizer lays the text out in the text's rectangle.
        engine::gl::TextStyle style;
        // A text under a scaled parent is drawn into its scaled box: its pixels per unit are the box's.
        float textScale = drawn[i].scale;
        // Takes the smaller scale: a rectangle 40 units high drawn into 30 pixels gives 0.75 even
        // if the canvas scale is 1.5. A rectangle of almost no height is skipped to avoid dividing
        // by zero.
        if (const engine::RectTransform* rt = item.graphic->GetRectTransform();
            rt != nullptr && std::fabs(rt->GetRect().height) > 0.5f)
            textScale = std::min(textScale, box.H() / std::fabs(rt->GetRect().height));
        style.pixelSize = std::max(1, static_cast<int>(std::lround(item.fontSize * textScale)));
        style.bold =
            item.fontStyle == engine::FontStyle::Bold || item.fontStyle == engine::FontStyle::BoldAndItalic;
        style.anchor = static_cast<int>(item.alignment);
        style.lineSpacing = item.lineSpacing;
        style.wrap = item.wrap;
        const std::vector<std::string> lines =
            fonts.BreakLines(text, style, item.wrap ? static_cast<int>(box.W()) : 0);
        int inkW = 0;
        for (const std::string& line : lines)
            inkW = std::max(inkW, fonts.LineWidth(line, style));
        // Line skips between the lines plus the height of one: three lines with a skip of 24 and a
        // height of 20 need 2 * 24 + 20 = 68 pixels.
        const int inkH = lines.empty() ? 0
                                       : fonts.LineSkip(style) * static_cast<int>(lines.size() - 1) +
                                             fonts.LineHeight(style);
        // The alignment is read as a cell of a three by three grid, row by row from the top left:
        // 5 gives column 2 and row 1, the right edge at middle height.
        const int column = style.anchor % 3, row = style.anchor / 3;
        Box ink_box;
        // Centred ink 80 wide in a box from 100 to 300 starts at (400 - 80) / 2 = 160. Ink wider
        // than its box sticks out evenly on both sides, which the parent and screen tests then
        // see.
        ink_box.left = column == 0   ? box.left
                       : column == 1 ? (box.left + box.right - inkW) / 2
                                     : box.right - inkW;
        ink_box.right = ink_box.left + inkW;
        ink_box.top = row == 0 ? box.top : row == 1 ? (box.top + box.bottom + inkH) / 2 : box.bottom + inkH;
        ink_box.bottom = ink_box.top - inkH;
        // Must come before the next line, which drops texts the banner covers. It gets the ink's
        // box, so an empty part of the rectangle may reach into the banner's place.
        underBanner(i, ink_box);
        if (hidden(i, box)) continue;
        const std::string quoted = "\"" + text + "\"";
        if (LooksLikeInternalId(text)) fail(t, "words, not an internal id", quoted);

        // One pixel of tolerance in each direction allows for rounding to whole pixels.
        if (inkW > box.W() + 1 || inkH > box.H() + 1)
            fail(t, "text fits its box",
                 fmt::format("{} needs {}x{} px, has {:.0f}x{:.0f}", quoted, inkW, inkH, box.W(), box.H()));
        const auto* parent = dynamic_cast<const engine::RectTransform*>(t->Parent());
        std::array<engine::Vector2, 4> pc;
        Box parentBox = screenBox;
        // Without a rectangle for a parent, or without its corners, the screen itself serves as
        // the parent. The screen is tested on its own only if the parent test passes, so a text
        // gets one of the two reports, not both.
        if (parent != nullptr && parent->GetScreenCorners(pc))
            parentBox = BoxOf({engine::Vector3{pc[0].x, pc[0].y, 0}, engine::Vector3{pc[1].x, pc[1].y, 0},
                               engine::Vector3{pc[2].x, pc[2].y, 0}, engine::Vector3{pc[3].x, pc[3].y, 0}});
        if (!ink_box.Inside(parentBox, 1))
            fail(t, "text fits its parent",
                 fmt::format(
                     "{} at x {:.0f}..{:.0f}, y {:.0f}..{:.0f}; parent x {:.0f}..{:.0f}, y {:.0f}..{:.0f}",
                     quoted, ink_box.left, ink_box.right, ink_box.bottom, ink_box.top, parentBox.left,
                     parentBox.right, parentBox.bottom, parentBox.top));
        else if (!ink_box.Inside(screenBox, 1))
            fail(t, "text on the screen", quoted);
        elements.push_back({t, ink_box, true});

        // A text runs over the edge of no picture of another part of the screen (a title over a counter's
        // panel): its own background holds it whole, and a picture beside it stays beside it. The ad
        // banner's own label lies over whatever the screen draws there (a curtain closing over the screen).
        for (std::size_t k = firstShown; k < drawn.size() && !isBanner(i); ++k) {
            const engine::UIDrawItem& pic = *drawn[k].item;
            const Box& pb = drawn[k].box;
            // Drops pictures that cannot clash: faint or tiny ones, full-screen ones, those that
            // hold all of the ink, and those that share no more than 2 pixels with it.
            if (pic.kind != engine::UIDrawItem::Kind::Image || Average(pic.cornerColors).a < 0.5f ||
                pb.W() < 4 || pb.H() < 4 || screenBox.Inside(pb, 2) || ink_box.Inside(pb, 1) ||
                !ink_box.Overlaps(pb, 2))
                continue;
            const engine::Transform* pt = pic.graphic->GetTransform();
            if (IsAncestor(pt, t) || IsAncestor(t, pt) || isBanner(k) || hidden(k, pb)) continue;
            // Drawn before the text's own background, which covers it where they meet (a needle passing
            // behind a button).
            const Box meet{std::max(ink_box.left, pb.left), std::max(ink_box.bottom, pb.bottom),
                           std::min(ink_box.right, pb.right), std::min(ink_box.top, pb.top)};
            bool behind = false;
            // Only pictures painted after this one and before the text can come between them. For
            // a picture painted after the text the loop is empty, so it gets no such excuse.
            for (std::size_t j = k + 1; j < i && !behind; ++j) {
                const engine::UIDrawItem& back = *drawn[j].item;
                behind = back.kind == engine::UIDrawItem::Kind::Image &&
                         Average(back.cornerColors).a >= 0.5f &&
                         IsAncestor(back.graphic->GetTransform(), t) && meet.Inside(drawn[j].box, 1);
            }
            if (behind) continue;
            // A picture scrolled out of its list's window is not on the screen, though its box
            // still lies there.
            if (pic.clipped &&
                !pb.Overlaps(Box{pic.clipRect.x, pic.clipRect.y, pic.clipRect.x + pic.clipRect.width,
                                 pic.clipRect.y + pic.clipRect.height},
                             0))
                continue;
            fail(t, "text clear of other pictures", fmt::format("{} runs over {}", quoted, PathOf(pt)));
            break;
        }

        // Contrast against what is behind, at points spread over the ink.
        const engine::UIDrawItem::Effect* outline = nullptr;
        // A nearly opaque outline runs around the letters, so the ink is measured against it and
        // not against the background. If several qualify, the last one is used.
        for (const auto& e : item.effects)
            if (e.outline && e.color.a >= 0.9f) outline = &e;
        // Starts at the highest possible ratio, so any lower sample replaces it.
        double worst = 21;
        Color worstBehind;
        for (int sy = 0; sy < 3; ++sy)
            for (int sx = 0; sx < 5; ++sx) {
                // Five columns at 10, 30, 50, 70 and 90 percent of the width and three rows at a
                // quarter, half and three quarters of the height: ink from 160 to 240 is sampled
                // at x 168, 184, 200, 216 and 232.
                const float x = ink_box.left + ink_box.W() * (0.1f + 0.2f * sx);
                const float y = ink_box.bottom + ink_box.H() * (0.25f + 0.25f * sy);
                Color behind;
                if (outline != nullptr) {
                    behind = Over(outline->color, {1, 1, 1, 1});
                } else {
                    const int px = std::clamp(static_cast<int>(x), 0, world.Width() - 1);
                    // The capture's rows count from the top: in a picture 640 high, y 100 is row
                    // 539.
                    const int py =
                        std::clamp(world.Height() - 1 - static_cast<int>(y), 0, world.Height() - 1);
                    behind = world.At(px, py).ToColor();
                    behind.a = 1;
                    // Starts at 0 and not at firstShown, because the dim and the screen beneath it
                    // still colour what shows behind the text. The layers must be blended in paint
                    // order, back to front.
                    for (std::size_t k = 0; k < i; ++k) {
                        const engine::UIDrawItem& under = *drawn[k].item;
                        if (under.kind == engine::UIDrawItem::Kind::Text || !drawn[k].box.Contains(x, y))
                            continue;
                        if (under.clipped &&
                            !(x >= under.clipRect.x && x <= under.clipRect.x + under.clipRect.width &&
                              y >= under.clipRect.y && y <= under.clipRect.y + under.clipRect.height))
                            continue;
                        // The empty part of a bar lets what is behind it show through, so it adds
                        // no colour at this point.
                        if (!Filled(under, drawn[k].box, x)) continue;
                        behind = Over(art.At(under, drawn[k].box, x, y), behind);
                    }
                }
                // Translucent ink is blended first, since that mixture is what the eye compares
                // with the background.
                const Color shown = Over(ink, behind);
                const double ratio = Contrast(shown, behind);
                if (ratio < worst) worst = ratio, worstBehind = behind;
            }
        // The worst sample decides, so a caption that is lost over one bright patch fails. The ink
        // is printed as it was before blending, so for translucent text the ratio does not follow
        // from the two colours alone.
        if (worst < 3.0)
            fail(t, "contrast 3:1",
                 fmt::format("{} in #{:02X}{:02X}{:02X} on #{:02X}{:02X}{:02X}: {:.2f}:1", quoted,
                             int(ink.r * 255), int(ink.g * 255), int(ink.b * 255), int(worstBehind.r * 255),
                             int(worstBehind.g * 255), int(worstBehind.b * 255), worst));
    }

    // A swinging pointer (the win screen's meter needle) is drawn under the buttons: over its whole
    // swing, not only where this frame caught it, it stays clear of every button it is shown with.
    for (const auto* view : engine::Object::FindObjectsOfType<StudioZorvik::DynamicRewardedView>()) {
        const engine::Transform* pivot = view->_arrowPivotPoint;
        const auto* pivotRect = dynamic_cast<const engine::RectTransform*>(pivot);
        std::array<engine::Vector2, 4> pc;
        if (pivotRect == nullptr || !pivot->GetSceneObject()->ActiveInHierarchy() ||
            !pivotRect->GetScreenCorners(pc))
            continue;
        // The middle between two opposite corners, which stays right however the rectangle is
        // turned at this moment.
        const engine::Vector2 centre{(pc[0].x + pc[2].x) / 2, (pc[0].y + pc[2].y) / 2};
        const float now = pivot->LocalEulerAngles().z;
        const float border = std::fabs(view->_rotationBorder);
        for (std::size_t i = firstShown; i < drawn.size(); ++i) {
            const engine::UIDrawItem& needle = *drawn[i].item;
            const engine::Transform* nt = needle.graphic->GetTransform();
            if (needle.kind != engine::UIDrawItem::Kind::Image || !IsAncestor(pivot, nt) ||
                Average(needle.cornerColors).a < 0.05f)
                continue;
            bool reported = false;
            // Goes through the swing in steps of one degree; the extra 0.01 keeps rounding from
            // losing the last step.
            for (float angle = -border; angle <= border + 0.01f && !reported; angle += 1.0f) {
                // The corners come from this frame and already hold the current angle, so only the
                // difference is applied: at 20 degrees now and a border of 45, the first position
                // is a turn of -65.
                const float r = (angle - now) * 3.14159265f / 180.0f;
                const float c = std::cos(r), s = std::sin(r);
                std::array<engine::Vector2, 4> q;
                for (int k = 0; k < 4; ++k) {
                    const float dx = needle.corners[k].x - centre.x, dy = needle.corners[k].y - centre.y;
                    q[k] = {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
                }
                // Only buttons count, and not one that the needle itself belongs to.
                for (const Element& e : elements)
                    if (!e.text && !IsAncestor(e.transform, nt) && QuadMeetsBox(q, e.box, 1)) {
                        fail(nt, "a swinging part clear of the buttons",
                             fmt::format("at {:.0f} degrees it reaches {}", angle, PathOf(e.transform)));
                        // Ends the sweep for this picture, so the report names the first angle
                        // that touches and not every one after it.
                        reported = true;
                        break;
                    }
            }
        }
    }

    // Takes each pair once, by starting the second index after the first.
    for (std::size_t a = 0; a < elements.size(); ++a)
        for (std::size_t b = a + 1; b < elements.size(); ++b) {
            const Element& x = elements[a];
            const Element& y = elements[b];
            // A label on its own button overlaps it by design, so pairs along one branch of the
            // tree are passed over.
            if (IsAncestor(x.transform, y.transform) || IsAncestor(y.transform, x.transform)) continue;
            if (x.box.Overlaps(y.box, 1))
                fail(x.transform, "no overlap",
                     fmt::format("{} overlaps {} {}", x.text ? "text" : "button", y.text ? "text" : "button",
                                 PathOf(y.transform)));
        }
    return problems;
}

} // namespace layoutcheck
