// The asset tables (sounds, sprites, particles, templates, materials): any text fills a table or is
// refused with a line, never an exception.
#include "FuzzSupport.h"

#include "game/core/MaterialManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PrefabManager.h"
#include "game/core/SoundTable.h"
#include "game/core/SpriteManager.h"

#include "engine/core/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Text(data, size);
    engine::Engine engine;
    Felmora::SpriteManager().FromJson(text, "Tables/Sprites");
    Felmora::ParticleManager().FromJson(text, "Tables/Particles");
    Felmora::PrefabManager().FromJson(text, "Tables/Templates");
    Felmora::Scriptables::AudioManager().FromJson(text, "Tables/Sounds");
    Felmora::MaterialManager().FromJson(text, "Tables/Materials");
    return 0;
}
