#pragma once
// The hair materials: plain colour groups, gradient looks of the running character and of previews,
// rainbow kinds and the ice look of fever mode. Lookups compare names exactly and give the first
// match, or nothing.
//
// The table's file gives each material by name and colour:
//     {"normalHairs": [{"group": "Group1", "hairMaterial": {"name": "Hair_Orange", "color": "#FF8800"}}],
//      "gameGradientHairMaterials": [{"hairMat": {...}, "characterHeadMat": {...}}], ...,
//      "iceMat": {"name": "Ice", "color": "#BFEFFFCC"}}
// A gradient's material may also give "midColor" and "tipColor" (the strand's colours along its length).

#include "game/core/records/HairColorTypes.h"
#include "game/framework/ScriptableBase.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Material;
}

namespace Felmora {

using MaterialPtr = std::shared_ptr<engine::Material>;

struct InGameGradientMaterial {
    MaterialPtr hairMat;
    MaterialPtr characterHeadMat;
};

struct RainbowHair {
    /// The name of the rainbow colour set.
    std::string type;
    std::vector<MaterialPtr> rainbowMaterials;
    MaterialPtr headMaterial;
    MaterialPtr collectableHairColor;
};

struct NormalHairColor {
    StudioZorvik::HairColorGroupType colorGroup = StudioZorvik::HairColorGroupType::Group1;
    MaterialPtr hairMaterial;
};

class MaterialManager : public StudioZorvik::ScriptableBase {
public:
    std::vector<InGameGradientMaterial> showroomHairMaterials;
    std::vector<InGameGradientMaterial> gameGradientHairMaterials;
    std::vector<RainbowHair> rainbowMaterials;
    std::vector<NormalHairColor> normalHairs;
    MaterialPtr iceMat;

    bool FromJson(std::string_view text, std::string_view origin);

    const RainbowHair* GetRainBowHair(std::string_view hairName) const;
    const InGameGradientMaterial* GetShowroomGradientHairMaterial(std::string_view matName) const;
    const InGameGradientMaterial* GetGameGradientHairMaterial(std::string_view matName) const;
    const NormalHairColor* GetNormalHairInfo(std::string_view groupName) const;
    MaterialPtr GetNormalHairMaterial(std::string_view materialName) const;
    const std::vector<RainbowHair>& RainbowHairs() const { return rainbowMaterials; }
    const std::vector<NormalHairColor>& NormalHairColors() const { return normalHairs; }
    MaterialPtr IceMat() const { return iceMat; }
};

} // namespace Felmora
