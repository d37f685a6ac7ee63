#pragma once
// HairBoneController: sits on every follower bone of a strand; a saw, a guillotine or a manual cut
// calls CutHair on the touched follower. The strand is cut at the skinning bone that follower mirrors and
// a loose piece showing the lost bones falls away.

#include "game/runner/player/HotHairStyleType.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <map>

namespace engine {
class Transform;
}

namespace StudioZorvik {

class HairController;

class HairBoneController : public engine::Component {
public:
    /// Height of the falling piece above an obstacle's "CutPoint".
    static constexpr float CutPointOffsetY = 0.6f;
    /// How far behind the follower the piece starts when an obstacle cut it.
    static constexpr float ObstacleOffsetZ = -1.5f;
    /// Texture offset per shown bone, so the piece continues the strand's texture.
    static constexpr float TextureOffsetPerBone = 0.05f;
    static constexpr float FreezeDelay = 0.5f;
    static constexpr float PieceSpringSpeedLimit = 20.0f;

    engine::Vector3 defaultScale{1, 1, 1};
    HairController* hairController = nullptr;
    std::map<HotHairStyleType, int> hairStylePrefabIds;

    HairBoneController();

    /// Cuts the strand at this follower; bone is the first hidden follower below it.
    void CutHair(engine::Transform* bone, engine::Transform* scissorTransform, engine::Vector3 cutPosition,
                 float destroyTime);

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void DropPiece(int count, int index, engine::Transform* scissorTransform, engine::Vector3 cutPosition,
                   float destroyTime);
};

} // namespace StudioZorvik
