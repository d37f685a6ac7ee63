#pragma once
// What both generations of the fever bar share: the fill tween on the physics-step clock and the rush
// ratio.

namespace engine {
class Image;
}

namespace StudioZorvik {

/// Kills the tweens of `id` and moves the image's fill amount to `to` in `time` (linear, physics step).
void TweenFeverFill(engine::Image* image, float to, float time, const char* id);
/// Hair counted towards the rush over the threshold; a threshold below 1 from the remote values would
/// divide by zero, so one hair fills the bar then.
float FeverRushRatio(float currentCount, int threshold);

} // namespace StudioZorvik
