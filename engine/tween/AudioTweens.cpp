/*
 * Builds a tween that reads and writes a source's volume through two lambdas holding the raw
 * pointer; a null source gives a warning and an empty Tween.
 */
#include "engine/tween/AudioTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

Tween AudioTweens::Volume(AudioSource* source, float end, float duration) {
    if (!source) {
        Log::Warning("Tween: a volume tween without its audio source does nothing");
        return {};
    }
    return TweenTarget::To(
        source, [source] { return source->Volume(); }, [source](float v) { source->SetVolume(v); }, end,
        duration);
}

} // namespace engine
