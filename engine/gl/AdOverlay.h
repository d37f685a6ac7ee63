#pragma once
// The ad the SDK stand-in has on screen, drawn over everything as a phone would show it: a full-screen
// panel naming the ad and its placement, the seconds left, and a close button. While it shows, the
// fingers belong to it: presses and releases do not reach the game, and a release on the close
// button closes the ad.

#include "engine/ui/DrawList.h"

#include <SDL.h>

#include <vector>

namespace engine {
class AdNetwork;
struct ShowingAd;
} // namespace engine

namespace engine::gl {

class AdOverlay {
public:
    /// The draw items of the panel for a width x height target (empty when no ad shows).
    static std::vector<CanvasDrawList> Build(const ShowingAd& ad, int width, int height);
    /// Where the close button is (pixels from the bottom left).
    static Rect CloseButton(int width, int height);
    /// Takes the pointer events while an ad shows: true when the event was the ad's.
    static bool Handle(const SDL_Event& event, AdNetwork& ads, int width, int height, float pixelScale);
};

} // namespace engine::gl
