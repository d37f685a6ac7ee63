/*
 * Builds the draw list for a showing ad and takes the pointer input while it is up. Build() lays
 * out a full-size panel, a card with its labels and a close button, in pixels with y growing
 * upwards. Handle() converts mouse and finger positions into that same space and tests them
 * against the CloseButton() rectangle that Build() draws, so the two must be given the same width
 * and height.
 */
#include "engine/gl/AdOverlay.h"

#include "engine/sdk/AdNetwork.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::gl {

namespace {

const Color kPanel{0.06f, 0.07f, 0.13f, 0.96f};
const Color kCard{0.16f, 0.18f, 0.32f, 1};
const Color kClose{0.85f, 0.16f, 0.32f, 1};

UIDrawItem Quad(Rect r, Color c) {
    UIDrawItem item;
    item.kind = UIDrawItem::Kind::Image;
    // Corners run from the lower left up and round: lower left, upper left, upper right, lower
    // right.
    item.corners = {Vector3{r.x, r.y, 0}, Vector3{r.x, r.y + r.height, 0},
                    Vector3{r.x + r.width, r.y + r.height, 0}, Vector3{r.x + r.width, r.y, 0}};
    item.color = c;
    item.cornerColors = {c, c, c, c};
    return item;
}

UIDrawItem Label(Rect r, const std::string& text, int pixels, bool bold = false) {
    UIDrawItem item = Quad(r, Color::White());
    item.kind = UIDrawItem::Kind::Text;
    item.text = text;
    // Keeps text at 8 pixels or more, since sizes scaled down for a tiny window could reach 0.
    item.fontSize = std::max(8, pixels);
    item.fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    item.alignment = TextAnchor::MiddleCenter;
    return item;
}

} // namespace

// Sized from the shorter side and set a quarter of its size in from the top right. At 1280 by 720
// the side is round(86.4) = 86 and the corner lies at (1172.5, 612.5).
Rect AdOverlay::CloseButton(int width, int height) {
    const float s = std::round(std::min(width, height) * 0.12f);
    return {width - s * 1.25f, height - s * 1.25f, s, s};
}

std::vector<CanvasDrawList> AdOverlay::Build(const ShowingAd& ad, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Font sizes are written for a shorter side of 720 pixels and scaled from there.
    const float unit = std::min(w, h) / 720.0f;
    CanvasDrawList list;
    list.items.push_back(Quad({0, 0, w, h}, kPanel));
    const Rect card{w * 0.1f, h * 0.35f, w * 0.8f, h * 0.3f};
    list.items.push_back(Quad(card, kCard));
    const bool rewarded = ad.kind == AdKind::Rewarded;
    list.items.push_back(Label({card.x, card.y + card.height * 0.62f, card.width, card.height * 0.3f},
                               rewarded ? "REWARDED AD" : "AD", static_cast<int>(64 * unit), true));
    if (!ad.placement.empty())
        list.items.push_back(Label({card.x, card.y + card.height * 0.38f, card.width, card.height * 0.2f},
                                   ad.placement, static_cast<int>(32 * unit)));
    // Rounded up so that 0.2 seconds still shows "ENDS IN 1"; "DONE" appears only once nothing is
    // left.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, ad.secondsLeft)));
    list.items.push_back(Label({card.x, card.y + card.height * 0.08f, card.width, card.height * 0.25f},
                               seconds > 0 ? "ENDS IN " + std::to_string(seconds) : "DONE",
                               static_cast<int>(44 * unit), true));
    const Rect close = CloseButton(width, height);
    list.items.push_back(Quad(close, kClose));
    list.items.push_back(Label(close, "X", static_cast<int>(close.height * 0.6f), true));
    return {list};
}

bool AdOverlay::Handle(const SDL_Event& event, AdNetwork& ads, int width, int height, float pixelScale) {
    if (!ads.Showing()) return false;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
        // Reported as handled although nothing happens, so that the caller can keep presses and
        // moves from what lies under the ad.
        return true;
    case SDL_MOUSEBUTTONUP: {
        const float x = static_cast<float>(event.button.x) * pixelScale;
        // SDL counts mouse y from the top in window units, so it is scaled to pixels and flipped:
        // y = 100 at scale 2 and height 1440 gives 1240.
        const float y = static_cast<float>(height) - static_cast<float>(event.button.y) * pixelScale;
        const Rect close = CloseButton(width, height);
        if (event.button.button == SDL_BUTTON_LEFT && x >= close.x && x <= close.x + close.width &&
            y >= close.y && y <= close.y + close.height)
            ads.Close();
        return true;
    }
    case SDL_FINGERUP: {
        // SDL gives finger positions as fractions from 0 to 1, so they are multiplied by the pixel
        // size and need no pixelScale.
        const float x = event.tfinger.x * static_cast<float>(width);
        const float y = (1.0f - event.tfinger.y) * static_cast<float>(height);
        const Rect close = CloseButton(width, height);
        if (x >= close.x && x <= close.x + close.width && y >= close.y && y <= close.y + close.height)
            ads.Close();
        return true;
    }
    default:
        return false;
    }
}

} // namespace engine::gl
