#pragma once
// BoneFollower: the root of a strand's follower chain. At every physics step each follower copies the
// pose of the skinning bone it mirrors; followers of hidden bones are hidden and untagged, so only shown
// hair can be hit.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ChainPose.h"

#include <vector>

namespace StudioZorvik {

class BoneFollower : public engine::Component {
public:
    /// Entries left out at the tail of both chains.
    static constexpr int IgnoredTailBones = 4;

    engine::Ref<engine::Transform> targetBonesParent;
    std::vector<engine::Ref<engine::Transform>> followerBones;
    std::vector<engine::Ref<engine::Transform>> myChildren;

    void Start() override;
    void FixedUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override;
    /// One mirror pass (the physics step's work).
    void Follow();

private:
    // World poses down both chains, reused by every pass.
    std::vector<engine::ChainPose> mainPoses_;
    std::vector<engine::ChainPose> ownPoses_;
};

} // namespace StudioZorvik
