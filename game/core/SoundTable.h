#pragma once
// The sound table: the game's clips, each named like an AudioType value (case does not matter).
// PlayAudio plays a clip once on a sound source of the game manager's pool and gives the source back
// when the clip is over; both honour the sound setting (pref "Sound").
//
// The table's file lists the clips; until recorded sounds come, each is a generated tone:
//     {"clips": [{"name": "ClaimButton", "hz": 880, "seconds": 0.15}, ...]}

#include "game/core/AudioType.h"
#include "game/framework/ScriptableBase.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace Felmora::Scriptables {

class AudioManager : public StudioZorvik::ScriptableBase {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> clips;

    /// The table of a resource, read once per process and shared (clips are read-only data).
    static std::shared_ptr<AudioManager> Load(std::string_view resourcePath);
    /// Fills the table from the file's text; false (logged) when it is not a table of clips.
    bool FromJson(std::string_view text, std::string_view origin);

    /// The first clip whose name equals the text ignoring case, or none.
    std::shared_ptr<engine::AudioClip> FindClip(std::string_view name) const;
    std::shared_ptr<engine::AudioClip> FindClip(AudioType type) const;

    /// Plays the sound once from startTime (a fraction of the clip) at the volume.
    void PlayAudio(AudioType type, float startTime = 0.0f, float volume = 1.0f) const;
    /// A pooled source prepared with the clip and not started; none when sound is off or no clip matches.
    engine::AudioSource* GetAudio(AudioType type) const;
};

} // namespace Felmora::Scriptables
