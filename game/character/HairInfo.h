#pragma once
// HairInfo: one base hair mesh of a body model (the short cap under the strand hair) and its colour
// variants. SetColor colours it with the worn hair colour by material name.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class Renderer;
} // namespace engine

namespace StudioZorvik::SkinSystem {

/// A colour's own variant for one base hair mesh.
struct HairMatInfo {
    std::string Name;
    std::shared_ptr<engine::Material> Mat;
};

class CharacterChanger;

class HairInfo : public engine::Component {
public:
    /// The character changer of the runner (the player creator's); none when there is no runner.
    static inline std::function<CharacterChanger*()> PlayerCharacterChanger;

    /// The key the dressing rules pick the mesh by (1, 4 to 7 and 9 have fixed meanings).
    int ID = 0;
    engine::Ref<engine::Renderer> HairRenderer;
    int HairMainMaterialIndex = 0;
    std::vector<HairMatInfo> MatInfos;

    /// Colours the runner's base hair: re-selects it first on the player creator's changer.
    void SetColor(const std::string& hairMaterialName);
    /// Colours this mesh only (preview characters).
    void SetColorNotPlayer(const std::string& hairMaterialName);
    std::shared_ptr<engine::Material> GetMainHairMaterial() const;

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    std::shared_ptr<engine::Material> Choose(const std::string& name) const;
};

} // namespace StudioZorvik::SkinSystem
