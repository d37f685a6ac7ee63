#pragma once
// HairColorSpray: a hair pickup on the track. It shows one colour kind (a plain group colour, a gradient
// or a rainbow set) on a 3D or a flat 2D model, each with a single look and a doubled look while the x2
// booster runs. The player's visuals read its colour record when it is collected. The colour rows come
// from the material table through the lookups below, which the table's owner fills.

#include "game/core/records/BoosterType.h"
#include "game/core/records/ColorSpray.h"

#include "engine/core/Component.h"
#include "engine/routine/DelayedCall.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class BoxCollider;
class Renderer;
class SceneObject;
class Texture;
} // namespace engine

namespace StudioZorvik {

class HairColorSpray : public engine::Component {
public:
    /// A gradient row of the material table (hair material, head material).
    struct GradientRow {
        MaterialPtr hairMat;
        MaterialPtr characterHeadMat;
    };
    /// A rainbow row of the material table.
    struct RainbowRow {
        RainbowHairTypes type = RainbowHairTypes::Rainbow_Jestrel;
        std::vector<MaterialPtr> rainbowMaterials;
        MaterialPtr headMaterial;
        MaterialPtr collectableHairColor;
    };

    // Lookups by name; an empty hook asks the game manager's material table.
    static inline std::function<std::optional<NormalHairColor>(std::string_view group)> FindNormalColor;
    static inline std::function<std::optional<GradientRow>(std::string_view hairMaterial)> FindGradient;
    static inline std::function<std::optional<RainbowRow>(std::string_view type)> FindRainbow;
    /// The shop's hair texture of that name; an empty hook asks the game manager's sprite table.
    static inline std::function<std::shared_ptr<engine::Texture>(std::string_view name)> FindHairTexture;
    /// Shows the sponsor's hair style on the character (skin system).
    static inline std::function<void()> SetOmbrelHairStyle;

    static inline const std::string OmbrelHair = "OmbrelHair1";
    static const int DOUBLE_HAIR_CLOSE;
    /// A pickup is nudged forward by its own small amount (posPlus / 100000) a moment after it is
    /// enabled, so pickups on one row never share a z. Counted per level build: a level is laid out the
    /// same whatever was played before it in the process.
    static inline int posPlus = 10;
    static void ResetPlacementNudge() { posPlus = 10; }

    engine::BoxCollider* Collider = nullptr;
    engine::Renderer* midBodyRenderer = nullptr;
    std::vector<engine::Renderer*> midBodyRenderers;
    engine::Renderer* lowRenderer = nullptr;
    std::vector<engine::Renderer*> lowRenderers;
    HairColorType colorType = HairColorType::Normal;
    std::string hairName;
    HairColorGroupType normalHairName = HairColorGroupType::Group1;
    GradientTypes gradientHairName = GradientTypes::Gradient0;
    RainbowHairTypes rainBowHairName = RainbowHairTypes::Rainbow_Jestrel;
    std::shared_ptr<StudioZorvik::ColorSpray> myColorSpray;
    engine::SceneObject* Hair3dContent = nullptr;
    engine::SceneObject* Hair2dContent = nullptr;
    std::vector<engine::Renderer*> Renderers;
    engine::Renderer* BlackedRenderer = nullptr;
    engine::SceneObject* DefaultContent = nullptr;
    engine::SceneObject* DoubledContent = nullptr;
    HairQualityMaterials HighQualityMaterials;
    HairQualityMaterials LowQualityMaterials;
    std::vector<MaterialPtr> HighQualityCustomDefaultMaterials;
    std::vector<MaterialPtr> HighQualityCustomBlackedMaterials;
    std::vector<MaterialPtr> LowQualityCustomDefaultMaterials;
    std::vector<MaterialPtr> LowQualityCustomBlackedMaterials;
    std::vector<engine::SceneObject*> Highlights;
    engine::Animator* DoubledAnimator = nullptr;

    static bool hair2dmodel_active();
    const HairQualityMaterials& CurrentMaterialPack() const;
    const std::vector<MaterialPtr>& CurrentCustomDefaultMaterials() const;
    const std::vector<MaterialPtr>& CurrentCustomBlackedMaterials() const;

    const std::shared_ptr<StudioZorvik::ColorSpray>& ColorSpray() const { return myColorSpray; }
    void UpdateHairInfo(std::string name, HairColorType type);
    void SetNormal(const NormalHairColor& row);
    void SetInitialColorInfo(HairColorType type);
    HairAddData GetData() const;
    void SetData(const HairAddData& data);
    void UpdateRenderers();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void SetNormal(const std::string& name);
    void SetGradient(const std::string& name);
    void SetRainbow(const std::string& name);
    void Set2dNormal();
    void Set2dGradient(const std::string& name);
    void Set2dRainbow(const std::string& name);
    void Set2dCustom(const std::string& name, bool gradient);
    void SetMeshMaterial(const MaterialPtr& material);
    void SetRenderer();
    void InitColor();
    void OnBoosterChanged(BoosterSystem::BoosterType type, bool active);

    std::size_t qualityHandler_ = 0;
    std::size_t boosterHandler_ = 0;
    /// The nudge forward still to come; a pickup put away before it (a pool filling up, a level cleared)
    /// takes none and counts for none.
    engine::DelayedCallHandle nudge_;
};

} // namespace StudioZorvik
