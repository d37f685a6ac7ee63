#pragma once
// HairController: one strand of the character's hair. The strand shows the bones before its cursor
// (the first hidden bone, local X scale 0); hiding the cursor collapses it and, through inherited scale,
// every bone below it. Growing shows one more bone, shortening hides the last shown one. A follower chain
// (bonesFollower) mirrors the shown bones and carries the colliders the obstacles touch.

#include "game/framework/EnumNames.h"
#include "game/runner/player/HairControllerInfo.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Renderer;
class SceneObject;
class Transform;
} // namespace engine

namespace StudioZorvik {

class HairBaseController;

ZORVIK_ENUM(HairStyle, int, Straight = 0, Wavy = 1, Curly = 2);

class HairController : public engine::Component {
public:
    /// Bones below the cursor that always stay hidden.
    static constexpr int HiddenTailBones = 5;
    /// First-bone X scale change per bone grown or removed.
    static constexpr float FirstBoneStep = 0.15f;
    static constexpr float FirstBoneMinScale = 0.5f;
    static constexpr float FirstBoneMaxScale = 1.25f;
    static constexpr float BoneTweenTime = 0.2f;

    engine::Ref<engine::Transform> bonesParent;
    HairStyle style = HairStyle::Straight;
    engine::Ref<engine::Transform> lastCuttedBone;
    std::vector<engine::Ref<engine::SceneObject>> bones;
    engine::Ref<engine::Transform> firstBone;
    engine::Ref<engine::Transform> bonesFollower;
    std::vector<engine::Ref<engine::SceneObject>> bonesFollowers;
    bool canResetFirstBone = true;
    int cuttedBoneCount = 0;
    int CollectedHairCount = 0;
    HairBaseController* hairBaseController = nullptr;
    float hairFirstBoneScaleFactor = 1.25f;

    engine::Renderer* MyRenderer() const { return myRenderer_.Get(); }
    void MyRenderer(engine::Renderer* renderer);
    const std::vector<engine::Ref<engine::SceneObject>>& Bones() const { return bones; }
    engine::Transform* BonesParent() const { return bonesParent.Get(); }
    const std::vector<engine::Ref<engine::SceneObject>>& BonesFollowers() const { return bonesFollowers; }
    engine::Transform* LastCuttedBone() const { return lastCuttedBone.Get(); }
    /// Restores the old cursor (scale 1, shown) and makes value the cursor without hiding it.
    void LastCuttedBone(engine::Transform* value);

    HairControllerInfo GetLastBoneIndex();
    bool CanAddHair() const;
    int BoneChildCount() const;
    void AddHairBone();
    void RemoveHairBone();
    void IncreamentCollectedCount();
    /// Makes lastCut the hidden cursor with local scale (0, y, z).
    void SetLastCuttedBone(engine::Transform* lastCut);
    int GetBoneIndex(const engine::SceneObject* follower) const;
    engine::SceneObject* GetBone(const engine::SceneObject* follower) const;
    engine::SceneObject* GetFollowerBone(const engine::SceneObject* bone) const;
    /// Index of a skinning bone in bones, -1 when absent.
    int IndexOfBone(const engine::SceneObject* bone) const;

    /// Builds the bone lists and finds the authored cursor (also re-run after a re-dress).
    void CollectBones();

    void Awake() override;
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Ref<engine::Renderer> myRenderer_;
};

} // namespace StudioZorvik
