#pragma once
// The master volume of the audio output from the player's sound settings: full while sound effects
// ("Sound") or the background music ("Music") is on, silent when both are off. Each effect and the
// music still check their own setting when they play; this is what keeps a muted game silent as a
// whole (sources a scene starts by itself included).

namespace StudioZorvik {

class SoundSettings {
public:
    /// 1 when "Sound" is on, else 1 when "Music" is on, else 0.
    static float MasterVolume();
    /// Sets the engine's listener volume to MasterVolume().
    static void ApplyMasterVolume();
};

} // namespace StudioZorvik
