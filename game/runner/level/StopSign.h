#pragma once
// StopSign: the warning sign in front of puzzle roads, moving roads and dynamic obstacles. Its type
// picks the sign's material; its collider exists only for picking it in the level editor.

#include "game/runner/level/CapturedData.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"

#include <memory>
#include <vector>

namespace engine {
class Collider;
class Material;
class Renderer;
class Texture;
} // namespace engine

namespace StudioZorvik {

struct StopSignTex {
    StopSignType signtype = StopSignType::PuzzleRoad;
    std::shared_ptr<engine::Texture> signTex;
};

class StopSign : public engine::Component {
public:
    static constexpr float SignDelay = 0.1f;

    StopSignType signType = StopSignType::PuzzleRoad;
    std::vector<StopSignTex> signs;
    std::vector<engine::Ref<engine::Renderer>> renderers;
    /// Parallel to `signs`.
    std::vector<std::shared_ptr<engine::Material>> materials;
    engine::Ref<engine::Collider> col;

    /// The material of the first sign entry of that type on every renderer; no entry changes nothing.
    void SetSign(StopSignType type);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::DelayedCallHandle signCall_;
};

} // namespace StudioZorvik
