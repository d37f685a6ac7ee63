#pragma once
// ShowroomCharacter: a complete character (a CharacterChanger with its body models) shown inside a
// screen instead of on the track: the shop's stage, offers, rewards, the leaderboard and the story.
// It dresses the preview by name and runs the preview steps every such screen shares:
//   1. hair-style swap      SetHairType (the showroom hair template under the model's head)
//   2. hair colouring       SetHair (gradient, plain or rainbow strands)
//   3. base hair cap        SetHeadMaterial (the cap takes the colour's head material)
//   5. spring-bone hand-off UpdateBoing (the "HairContact" colliders go to the hair's spring chain)
// Previews draw on the "UI" layer.

#include "game/core/records/ColorSpray.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine {
class Material;
class SceneObject;
} // namespace engine

namespace StudioZorvik {

namespace SkinSystem {
class CharacterChanger;
class ModelInfo;
} // namespace SkinSystem

ZORVIK_ENUM(PlayerType, int, Lu = 0, Banny = 1, GrayNoHair = 2, GrayHair = 3);

class ShowroomCharacter : public engine::Component {
public:
    PlayerType playerType = PlayerType::Lu;
    /// The local scale given to the preview's hair-style object.
    engine::Vector3 hairScale{1, 1, 1};
    bool IgnoreMaterialSet = false;
    SkinSystem::CharacterChanger* CharacterChanger = nullptr;
    /// The colour kind applied last, with its materials.
    std::shared_ptr<SprayBase> lastSprayBase;

    static inline const std::string Layer = "UI";
    static constexpr float BoingDelay = 0.03f;

    SkinSystem::ModelInfo* Model() const;
    /// The active model's current hair-style object.
    engine::SceneObject* Hair() const;

    /// Dresses by name, swaps the hair style, colours it and puts the whole preview on `layer`.
    void SetCharacter(const std::string& playerName, const std::string& hairType,
                      const std::string& hairColor, const std::string& accessory, const std::string& layer);
    /// Preview step 1: a style without a showroom template changes nothing.
    bool SetHairType(const std::string& hairType);
    /// Preview step 2 by item name, then step 3.
    void SetHair(const std::string& itemName);
    /// Every strand renderer gets one slot of `material`.
    void ChangeHairColor(const std::shared_ptr<engine::Material>& material);
    /// Strand renderer i gets rainbow material i modulo their count, one slot.
    void ChangeHairColor(const RainBowSpray& rainbow);
    /// Preview step 3 with the remembered colour kind.
    void SetHeadMaterial();
    /// Plays the shop's idle after a short delay (the mummy rebinds its animator first).
    void PlayAnimation(float from);
    void UpdateBoing();
    /// Nothing: owners call it when no hair colour is worn.
    void SetMaterial() {}

    /// True for the colour names that are gradients (they name a sub-tab, an event or the sponsor).
    static bool HasGradient(std::string_view itemName);
    /// The idle state PlayAnimation plays.
    static std::string IdleState();

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

} // namespace StudioZorvik
