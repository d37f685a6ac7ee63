#include "game/runner/player/BoneFollower.h"

#include "game/framework/FelUtil.h"
#include "game/runner/player/HairTree.h"

#include "engine/core/CloneMap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace StudioZorvik {

namespace {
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

void BoneFollower::RemapReferences(const engine::CloneMap& map) {
    map.Remap(targetBonesParent);
    map.Remap(followerBones);
    map.Remap(myChildren);
}

void BoneFollower::FixedUpdate() {
    Follow();
}

void BoneFollower::Follow() {
    const size_t n = std::min(followerBones.size(), myChildren.size());
    for (size_t k = 0; k < n; ++k) {
        engine::Transform* main = followerBones[k].Get();
        engine::Transform* follower = myChildren[k].Get();
        if (main == nullptr || follower == nullptr) continue;
        engine::SceneObject* followerObject = follower->GetSceneObject();
        if (main->GetSceneObject()->ActiveInHierarchy()) {
            if (!followerObject->ActiveInHierarchy()) {
                followerObject->SetActive(true);
                followerObject->SetTag(Felmora::FelUtil::HAIR_BONE);
            }
            follower->SetPosition(main->Position());
            follower->SetRotation(main->Rotation()); // the quaternion as it is: no Euler round trip
            follower->SetLocalScale(main->LocalScale());
        } else if (followerObject->ActiveInHierarchy()) {
            followerObject->SetActive(false);
            followerObject->SetTag(Felmora::FelUtil::UNTAGGED);
        }
    }
}

} // namespace StudioZorvik
