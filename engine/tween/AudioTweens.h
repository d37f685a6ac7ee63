#pragma once
// Tween shortcuts on audio sources. The source is the target: the tween dies silently with it.
//
//     AudioTweens::Volume(music, 0.0f, 1.5f).SetUpdate(true).OnComplete([=] { music->Stop(); });

#include "engine/tween/Tween.h"

namespace engine {

class AudioSource;

struct AudioTweens {
    /// The source's volume, 0..1.
    static Tween Volume(AudioSource* source, float end, float duration);
};

} // namespace engine
