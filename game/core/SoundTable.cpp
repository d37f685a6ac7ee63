/*
 * Builds tone clips from a JSON list and plays or prepares them on pooled sources. Load keeps one
 * table per resource path, FromJson appends the clips, and FindClip matches by name, an AudioType
 * being turned into its text first. PlayAudio and GetAudio pass the same checks in the same order
 * (sound setting, clip, game manager, source) and end quietly when one fails. PlayAudio also
 * arranges the source's return to the pool, which GetAudio does not.
 */
#include "game/core/SoundTable.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/TableFields.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/Resources.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <map>
#include <mutex>

namespace Felmora::Scriptables {

namespace {
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts to unsigned char matter because std::tolower is undefined for negative char values
    // other than EOF.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

std::shared_ptr<AudioManager> AudioManager::Load(std::string_view resourcePath) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<AudioManager>, std::less<>> loaded;
    // The lock is held through reading and parsing, so two threads asking for the same path cannot
    // load it twice.
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = loaded.find(resourcePath); it != loaded.end()) return it->second;
    auto table = std::make_shared<AudioManager>();
    if (auto text = engine::Resources::LoadText(resourcePath)) table->FromJson(*text, resourcePath);
    // The table is stored even when the text was missing or rejected, so later calls get that same
    // table and the file is not read again.
    loaded.emplace(std::string(resourcePath), table);
    return table;
}

bool AudioManager::FromJson(std::string_view text, std::string_view origin) {
    nlohmann::json doc = engine::json::Parse(text, origin);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) {
        engine::Log::Errorf("{}: a sound table is an object with a \"clips\" list", origin);
        return false;
    }
    namespace F = StudioZorvik::TableFields;
    const nlohmann::json& list = doc["clips"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        const std::string where = "clips[" + std::to_string(i) + "] ";
        // Generated tones: an audible pitch and at most a minute each.
        std::string name = F::Text(entry, "name", origin, where);
        float hz = entry.is_object() ? F::Number(entry, "hz", origin, where, 440.0f, 1.0f, 20000.0f) : 0.0f;
        float seconds =
            entry.is_object() ? F::Number(entry, "seconds", origin, where, 0.2f, 0.001f, 60.0f) : 0.0f;
        // An entry that is not an object was given a pitch and length of 0 above and is dropped
        // here. One bad entry does not stop the rest, and the result is still true if all were
        // skipped.
        if (name.empty() || hz <= 0.0f || seconds <= 0.0f) {
            engine::Log::Errorf("{}: skipped a clip without a name, a pitch or a length: {}", origin,
                                entry.dump());
            continue;
        }
        clips.push_back(engine::AudioClip::CreateTone(name, hz, seconds, 0.4f, 22050));
    }
    return true;
}

std::shared_ptr<engine::AudioClip> AudioManager::FindClip(std::string_view name) const {
    // The first match wins, so a later clip with the same name is not reached.
    for (const auto& clip : clips)
        if (clip && EqualsIgnoreCase(clip->Name(), name)) return clip;
    return nullptr;
}

std::shared_ptr<engine::AudioClip> AudioManager::FindClip(AudioType type) const {
    return FindClip(EnumNames::ToString(type));
}

void AudioManager::PlayAudio(AudioType type, float startTime, float volume) const {
    if (StudioZorvik::PrefManager::GetSound() != 1) return;
    std::shared_ptr<engine::AudioClip> clip = FindClip(type);
    if (!clip) return;
    StudioZorvik::GameManager* gm = StudioZorvik::GameManager::instance();
    engine::AudioSource* source = gm ? gm->GetAudioSource() : nullptr;
    if (source == nullptr) return;
    source->SetClip(clip);
    // startTime is a fraction, not seconds: 0.25 on a 2-second clip starts at 0.5 s.
    source->SetTime(clip->Length() * startTime);
    source->SetVolume(volume);
    source->GetSceneObject()->SetName(clip->Name());
    source->GetSceneObject()->SetActive(true);
    source->Play();
    gm->ReturnAudioSource(source, clip->Length());
}

engine::AudioSource* AudioManager::GetAudio(AudioType type) const {
    if (StudioZorvik::PrefManager::GetSound() != 1) return nullptr;
    std::shared_ptr<engine::AudioClip> clip = FindClip(type);
    if (!clip) return nullptr;
    StudioZorvik::GameManager* gm = StudioZorvik::GameManager::instance();
    engine::AudioSource* source = gm ? gm->GetAudioSource() : nullptr;
    if (source == nullptr) return nullptr;
    // Volume, start time and activation are left to the caller.
    source->SetPlayOnAwake(false);
    source->SetClip(clip);
    source->GetSceneObject()->SetName(clip->Name());
    return source;
}

} // namespace Felmora::Scriptables
