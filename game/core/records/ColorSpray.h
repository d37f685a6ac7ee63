#pragma once
// The game's description of a hair colour: one of three kinds (a plain colour group, a gradient or a
// rainbow set), each a record of the materials it dresses the hair with. A ColorSpray holds at most one
// kind; readers take the rainbow, else the gradient, else the plain one.

#include "game/core/records/HairColorTypes.h"
#include "game/framework/EnumNames.h"

#include "engine/core/Math.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
}

namespace StudioZorvik {

ZORVIK_ENUM(RainbowHairTypes, int, Rainbow_Jestrel = 0, Rainbow_BrownToYellow = 1, Rainbow_GreenToBlack = 2,
            Rainbow_BlackPinkBlack = 3, Rainbow_Rainbow = 4, Rainbow_YellowToPink = 5,
            Rainbow_GreenToBlue = 6, Rainbow_RedToBlack = 7, Rainbow_RedTones = 8, Rainbow_YGBP = 9,
            Rainbow_PurplePinkPurple = 10, Rainbow_BlackAndWhite = 11, Rainbow_HalloweenHair1 = 12);

using MaterialPtr = std::shared_ptr<engine::Material>;

class SprayBase {
public:
    virtual ~SprayBase() = default;
};

class NormalSpray : public SprayBase {
public:
    HairColorGroupType groupName = HairColorGroupType::Group1;
    MaterialPtr normalMat;
    std::vector<engine::Color> particleColors;
};

class GradientSpray : public SprayBase {
public:
    GradientTypes gradientName = GradientTypes::Gradient0;
    MaterialPtr gradientMaterial;
    MaterialPtr gradientHeadMaterial;
};

class RainBowSpray : public SprayBase {
public:
    RainbowHairTypes rainBowName = RainbowHairTypes::Rainbow_Jestrel;
    std::vector<MaterialPtr> rainBowMaterials;
    MaterialPtr rainBowHeadHairBridgeMaterial;
    MaterialPtr rainBowHeadMaterial;
    MaterialPtr rainBowCollectableHairMaterial;
};

class ColorSpray {
public:
    HairColorType colorType = HairColorType::Normal;
    std::shared_ptr<NormalSpray> Normal;
    std::shared_ptr<StudioZorvik::GradientSpray> GradientSpray;
    std::shared_ptr<StudioZorvik::RainBowSpray> RainBowSpray;

    void Clear() {
        Normal.reset();
        GradientSpray.reset();
        RainBowSpray.reset();
    }
    /// The kind a reader applies: rainbow, else gradient, else plain (none when empty).
    std::shared_ptr<SprayBase> Active() const {
        if (RainBowSpray) return RainBowSpray;
        if (GradientSpray) return GradientSpray;
        return Normal;
    }
};

/// A row of the material table's plain colours.
struct NormalHairColor {
    HairColorGroupType colorType = HairColorGroupType::Group1;
    MaterialPtr hairMaterial;
    std::vector<engine::Color> hairParticleColors;
};

/// The 2D pickup model's materials for one quality level.
struct HairQualityMaterials {
    MaterialPtr CustomMat;
    std::vector<MaterialPtr> GroupMats;
    MaterialPtr CustomBlackedMat;
    std::vector<MaterialPtr> GroupBlackedMats;
};

/// A pickup's colour as captured into level data.
struct HairAddData {
    HairColorType colorType = HairColorType::Normal;
    HairColorGroupType normalHairName = HairColorGroupType::Group1;
    GradientTypes gradientHairName = GradientTypes::Gradient0;
    RainbowHairTypes rainBowHairName = RainbowHairTypes::Rainbow_Jestrel;
};

} // namespace StudioZorvik
