#pragma once
// AudioListener: the ears of the scene. The master volume and pause switch act on the whole mix of the
// current engine.

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    AudioListener() = default;
    AudioListener(const AudioListener&) = default;

    /// Master volume of the current engine (1 by default).
    static float Volume();
    /// Clamped to [0, 1].
    static void SetVolume(float volume);
    /// While paused no source advances or sounds.
    static bool Pause();
    static void SetPause(bool paused);
};

} // namespace engine
