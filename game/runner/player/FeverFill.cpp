/*
 * Drives a fever bar's fill image with one linear tween per id and computes how full the bar
 * should be.
 */
#include "game/runner/player/FeverFill.h"

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace StudioZorvik {

void TweenFeverFill(engine::Image* fillImage, float to, float time, const char* id) {
    // Runs before the null check, so passing no image still stops the running tween.
    engine::Tween::KillById(id);
    if (fillImage == nullptr) return;
    engine::Ref<engine::Image> image = fillImage;
    engine::Tween::To([image] { return image ? image->FillAmount() : 0.0f; },
                      [image](float v) {
                          if (image) image->SetFillAmount(v);
                      },
                      to, time)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep)
        .SetId(id);
}

// The ratio is not capped: 30 hairs over a threshold of 20 give 1.5.
float FeverRushRatio(float currentCount, int threshold) {
    return currentCount / static_cast<float>(threshold > 0 ? threshold : 1);
}

} // namespace StudioZorvik
