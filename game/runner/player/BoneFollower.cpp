/*
 * Makes one bone chain imitate another. Start collects the two chains once, with entry k of one
 * paired to entry k of the other, and Follow then walks the pairs in order at each physics step.
 * World poses worked out for earlier links serve as the parents of later ones, so parents have to
 * come before their children in both lists.
 */
#include "game/runner/player/BoneFollower.h"

#include "game/framework/FelUtil.h"
#include "game/runner/player/HairTree.h"

#include "engine/core/CloneMap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ChainPose.h"

#include <algorithm>

namespace StudioZorvik {

namespace {
// With 10 descendants the first 6 are kept; with 4 or fewer the result is empty, and the check
// keeps the unsigned subtraction from wrapping.
std::vector<engine::Ref<engine::Transform>> ChainWithoutTail(engine::Transform* root) {
    std::vector<engine::Transform*> all = HairTree::Descendants(root);
    const size_t keep =
        all.size() > BoneFollower::IgnoredTailBones ? all.size() - BoneFollower::IgnoredTailBones : 0;
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(keep)};
}
} // namespace

void BoneFollower::Start() {
    followerBones = ChainWithoutTail(targetBonesParent.Get());
    myChildren = ChainWithoutTail(GetTransform());
}

// Without this a cloned strand would go on reading and moving the bones of the strand it was
// copied from.
void BoneFollower::RemapReferences(const engine::CloneMap& map) {
    map.Remap(targetBonesParent);
    map.Remap(followerBones);
    map.Remap(myChildren);
}

void BoneFollower::FixedUpdate() {
    Follow();
}

void BoneFollower::Follow() {
    // Pairs exist only up to the shorter chain; surplus links of the longer one are left alone.
    const size_t n = std::min(followerBones.size(), myChildren.size());
    // Both chains are walked from their roots down, each link's world pose kept for its children.
    mainPoses_.resize(n);
    ownPoses_.resize(n);
    engine::Transform* mainRoot = targetBonesParent.Get();
    engine::Transform* ownRoot = GetTransform();
    const engine::ChainPose mainRootPose = engine::ChainPose::Of(mainRoot);
    const engine::ChainPose ownRootPose = engine::ChainPose::Of(ownRoot);
    // The kept pose of a link's parent: the root, or an earlier link (the one just before in a chain).
    auto keptParent = [](const engine::Transform* parent, const engine::Transform* root,
                         const engine::ChainPose& rootPose,
                         const std::vector<engine::Ref<engine::Transform>>& links,
                         const std::vector<engine::ChainPose>& poses, size_t k) -> const engine::ChainPose* {
        if (parent == root) return &rootPose;
        for (size_t j = k; j-- > 0;)
            if (links[j].Get() == parent) return &poses[j];
        return nullptr;
    };
    for (size_t k = 0; k < n; ++k) {
        engine::Transform* main = followerBones[k].Get();
        engine::Transform* follower = myChildren[k].Get();
        if (main == nullptr || follower == nullptr) {
            // The arrays still hold the last pass's poses, so the slot is refilled even for a
            // missing bone.
            mainPoses_[k] = engine::ChainPose::Of(main);
            ownPoses_[k] = engine::ChainPose::Of(follower);
            continue;
        }
        const engine::ChainPose* mainAbove =
            keptParent(main->Parent(), mainRoot, mainRootPose, followerBones, mainPoses_, k);
        mainPoses_[k] = mainAbove ? mainAbove->Child(main) : engine::ChainPose::Of(main);
        const engine::ChainPose* kept =
            keptParent(follower->Parent(), ownRoot, ownRootPose, myChildren, ownPoses_, k);
        // A parent outside the walked links has no kept pose, so it is read from the transform.
        const engine::ChainPose above = kept ? *kept : engine::ChainPose::Of(follower->Parent());
        engine::SceneObject* followerObject = follower->GetSceneObject();
        if (main->GetSceneObject()->ActiveInHierarchy()) {
            if (!followerObject->ActiveInHierarchy()) {
                followerObject->SetActive(true);
                followerObject->SetTag(Felmora::FelUtil::HAIR_BONE);
            }
            const engine::ChainPose& target = mainPoses_[k];
            // The quaternion as it is: no Euler round trip.
            follower->SetLocalPositionAndRotation(above.InversePoint(target.origin),
                                                  above.InverseRotation(target.rotation));
            follower->SetLocalScale(main->LocalScale());
        } else if (followerObject->ActiveInHierarchy()) {
            followerObject->SetActive(false);
            followerObject->SetTag(Felmora::FelUtil::UNTAGGED);
        }
        // Taken after the writes above, because the next link's local pose is computed against
        // this link's new place.
        ownPoses_[k] = above.Child(follower);
    }
}

} // namespace StudioZorvik
