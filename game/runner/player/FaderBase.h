#pragma once
// FaderBase: what the two track faders share. A fade turns the materials of the fader's renderers into
// see-through copies (or the editor's ready-made see-through looks) and eases their alpha to 0.2; a
// restore puts the editor's shared materials back or makes the copies opaque again. Particle renderers
// are never touched. ObjectFader and GiyotinFader decide when to fade and which renderers they own.

#include "game/runner/player/SharedMaterialResetItem.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Renderer;
class Transform;
} // namespace engine

namespace StudioZorvik {

class FaderBase : public engine::Component {
public:
    static constexpr float FadedAlpha = 0.2f;
    static constexpr float FadeDuration = 0.5f;
    /// Delay before a single-material renderer gets its editor materials back.
    static constexpr float SharedSwapDelay = 0.01f;
    /// Delay after enabling before the player's transform is taken.
    static constexpr float PlayerLookupDelay = 0.03f;

    /// The player's transform.
    engine::Ref<engine::Transform> player;
    /// A fade is in effect.
    bool isStart = false;
    /// On renderers with several materials, every material fades.
    bool applyMultipleMaterial = false;
    /// Fade distance.
    float fadeOffset = 10;
    /// Road pieces switch their fader off whenever it is enabled; only the camera fades them.
    bool isRoad = false;
    /// Per renderer, ready-made see-through materials used while faded.
    std::vector<SharedMaterialResetItem> SharedMaterialTransparentList;
    /// Per renderer, the shared materials put back when restored.
    std::vector<SharedMaterialResetItem> SharedMaterialResetList;

    /// Shader property id of "_Surface".
    static int SurfacePropertyID();

    /// Fades every listed renderer (once until the next restore).
    void Fade();
    /// Restores every listed renderer and enables the component again.
    void ResetFade();

    /// Fade blend mode (with the transparent surface of shaders that have one) when `setProperties`,
    /// then the colour's alpha eases to 0.2 in 0.5 s.
    static void FadeMaterial(const std::shared_ptr<engine::Material>& material, bool setProperties);
    /// Opaque blend mode and alpha 1; a fade still running on the material stops.
    static void ResetMaterial(const std::shared_ptr<engine::Material>& material);

    void OnEnable() override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    FaderBase() = default;
    FaderBase(const FaderBase& other) = default;

    /// The renderers this fader works on, in order, particle renderers left out.
    virtual std::vector<engine::Renderer*> ListedRenderers() const = 0;
    /// Every renderer of the object and its children, hidden ones included, in order, without particles.
    std::vector<engine::Renderer*> ChildRenderers() const;
    /// Takes the player's transform when the player exists; true when there is one.
    bool LookupPlayer();

private:
    static const SharedMaterialResetItem* EntryFor(const std::vector<SharedMaterialResetItem>& list,
                                                   const engine::Renderer* renderer);
    static std::vector<std::shared_ptr<engine::Material>>
    Copies(const std::vector<std::shared_ptr<engine::Material>>& materials);
};

} // namespace StudioZorvik
