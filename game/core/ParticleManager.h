#pragma once
// The particle effects. A ParticleType value is also the level catalogue id of the same effect: the
// instance comes from the level builder's pool, and this table only names the templates.

#include "game/framework/EnumNames.h"
#include "game/framework/ScriptableBase.h"

#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

namespace Felmora {

ZORVIK_ENUM(ParticleType, int, BulletCrash = 0, ColorSprayParticle = 38, FinishParticle = 39, Hair_Cut = 40,
            HairCollectParticle = 41, KeyCollectParticle = 42, UnlockParticle = 43);

class ParticleManager : public StudioZorvik::ScriptableBase {
public:
    /// An inactive instance of the catalogue template with this id from the level builder's pool; the
    /// builder points it at its pool as it starts. None without a builder.
    static inline std::function<engine::Transform*(int id)> PooledInstance;

    /// The template names, each exactly a ParticleType name.
    std::vector<std::string> particles;

    bool FromJson(std::string_view text, std::string_view origin);

    /// Shows the effect: placed, coloured, layered and sorted when setValues, restarted, and
    /// deactivated after destroyTime seconds. A type without a template, or one the level pool does
    /// not know, shows nothing. `parent` is not used.
    void GetParticle(ParticleType type, engine::Transform* parent,
                     const std::vector<engine::Color>& particleColor, const std::string& layer,
                     bool setValues, int renderOrder, engine::Vector3 position, engine::Vector3 scale,
                     engine::Vector3 rotation, float destroyTime) const;
};

} // namespace Felmora
