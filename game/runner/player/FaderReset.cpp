/*
 * Resets the GiyotinFader beside it on enable, provided that fader's isStart is set.
 */
#include "game/runner/player/FaderReset.h"

#include "game/runner/player/GiyotinFader.h"

namespace StudioZorvik {

void FaderReset::OnEnable() {
    if (auto* fader = GetComponent<GiyotinFader>(); fader && fader->isStart) fader->ResetFade();
}

} // namespace StudioZorvik
