/*
 * Grows and shortens one hair strand by moving a cut along a nested chain of bones. The cut,
 * lastCuttedBone, is the first hidden bone: bones above it show, and those below it are hidden
 * with it because they are its descendants. Awake collects the chain and finds the cut from the
 * active flags, after which adding moves the cut one bone down and removing moves it one bone up.
 * A second chain of followers is matched to the bones by index.
 */
#include "game/runner/player/HairController.h"

#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/HairTree.h"

#include "engine/core/CloneMap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TransformTweens.h"

#include <algorithm>

namespace StudioZorvik {

// Bones showing and hairs collected beyond a full strand are added together: a last index of 4
// with 3 collected gives 7.
int HairControllerInfo::longestHairCount() const {
    // A strand cut at its root bone reports index -1: that is no hair, not less than none.
    return std::max(0, lastBoneIndex + (hairController ? hairController->CollectedHairCount : 0));
}

namespace {

std::vector<engine::Ref<engine::SceneObject>> ObjectsBelow(engine::Transform* root) {
    std::vector<engine::Ref<engine::SceneObject>> out;
    for (engine::Transform* t : HairTree::Descendants(root))
        out.emplace_back(t->GetSceneObject());
    return out;
}

void SetLocalScaleX(engine::Transform* t, float x) {
    engine::Vector3 s = t->LocalScale();
    s.x = x;
    t->SetLocalScale(s);
}

} // namespace

void HairController::MyRenderer(engine::Renderer* renderer) {
    myRenderer_ = renderer;
}

// CollectBones has to run before the skin is set up, since the fallback chain is built from the
// bones list.
void HairController::Awake() {
    myRenderer_ = GetSceneObject()->GetComponentInChildren<engine::Renderer>(true);
    CollectBones();
    // A strand skin authored without bones is skinned to the strand's own chain.
    if (auto* skin = dynamic_cast<engine::SkinnedMeshRenderer*>(myRenderer_.Get());
        skin && skin->Bones().empty()) {
        std::vector<engine::Transform*> chain;
        chain.reserve(bones.size());
        for (const auto& bone : bones)
            if (bone) chain.push_back(bone->GetTransform());
        skin->SetBones(chain);
        skin->SetRootBone(bonesParent.Get());
    }
    if (hairFirstBoneScaleFactor < FirstBoneMaxScale) hairFirstBoneScaleFactor = FirstBoneMaxScale;
}

void HairController::Start() {
    hairBaseController = HairBaseController::instance;
}

// Drops the current cut and reads it again from the hierarchy. If no bone is hidden the cut stays
// null, and AddHairBone and RemoveHairBone then do nothing.
void HairController::CollectBones() {
    bones = ObjectsBelow(bonesParent.Get());
    bonesFollowers = ObjectsBelow(bonesFollower.Get());
    firstBone = bones.empty() ? nullptr : bones.front()->GetTransform();
    lastCuttedBone = nullptr;
    // The chain is nested, so the first bone hidden itself is the first one hidden in the hierarchy
    // (read this way it also holds while the hair object is still waking up).
    for (const auto& bone : bones) {
        if (bone && !bone->ActiveSelf()) {
            lastCuttedBone = bone->GetTransform();
            break;
        }
    }
}

// A clone starts with references into the object it was copied from; each is switched to its
// counterpart in the copy, or the clone would move the source's bones.
void HairController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(bonesParent);
    map.Remap(bonesFollower);
    map.Remap(lastCuttedBone);
    map.Remap(firstBone);
    map.Remap(bones);
    map.Remap(bonesFollowers);
    map.Remap(myRenderer_);
}

int HairController::IndexOfBone(const engine::SceneObject* bone) const {
    if (bone == nullptr) return -1;
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].Get() == bone) return static_cast<int>(i);
    return -1;
}

HairControllerInfo HairController::GetLastBoneIndex() {
    engine::Transform* cursor = lastCuttedBone.Get();
    if (cursor == nullptr) return {1, this};
    // The last shown bone sits just before the cut: a cut at bones[5] gives 4, and a cut at
    // bones[0] gives -1.
    return {IndexOfBone(cursor->GetSceneObject()) - 1, this};
}

int HairController::BoneChildCount() const {
    return HairTree::DescendantCount(lastCuttedBone.Get());
}

// Keeps a tail of the chain in reserve. With 10 bones and the cut at bones[4], 5 lie below it, so
// growth is allowed while HiddenTailBones is under 5.
bool HairController::CanAddHair() const {
    return BoneChildCount() > HiddenTailBones;
}

void HairController::AddHairBone() {
    engine::Transform* cursor = lastCuttedBone.Get();
    if (cursor == nullptr || !CanAddHair()) return;
    cursor->GetSceneObject()->SetActive(true);
    engine::TransformTweens::Scale(cursor, engine::Vector3::One(), BoneTweenTime)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep);
    if (engine::Transform* first = firstBone.Get())
        SetLocalScaleX(first, std::clamp(first->LocalScale().x + FirstBoneStep, FirstBoneMinScale,
                                         hairFirstBoneScaleFactor));
    // Showing the old cut would reveal everything nested under it, so its child is hidden at once
    // and becomes the new cut. Its zero x scale lets the next add widen it from nothing.
    engine::Transform* next = cursor->GetChild(0);
    lastCuttedBone = next;
    next->GetSceneObject()->SetActive(false);
    next->SetLocalScale({0, 1, 0.6f});
}

void HairController::RemoveHairBone() {
    engine::Transform* cursor = lastCuttedBone.Get();
    if (cursor == nullptr) return;
    // With the cut at bones[1] only the root bone still shows, and that one is kept.
    if (bones.size() > 1 && bones[1].Get() == cursor->GetSceneObject()) return;
    engine::Transform* shown = cursor->Parent();
    if (shown == nullptr || shown == bonesParent.Get()) return;
    // The upper limit here is FirstBoneMaxScale, not the hairFirstBoneScaleFactor used when
    // adding, so a root grown wider than that comes down to it on the first removal.
    if (engine::Transform* first = firstBone.Get())
        SetLocalScaleX(
            first, std::clamp(first->LocalScale().x - FirstBoneStep, FirstBoneMinScale, FirstBoneMaxScale));
    lastCuttedBone = shown;
    engine::TransformTweens::ScaleX(shown, 0, BoneTweenTime)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep);
    shown->GetSceneObject()->SetActive(false);
}

void HairController::IncreamentCollectedCount() {
    // Counts a hair only when the strand has no room left to grow.
    if (!CanAddHair()) ++CollectedHairCount;
}

// Hides the new cut but leaves the previous one as it was; LastCuttedBone does the reverse,
// restoring the old cut and leaving the new one untouched.
void HairController::SetLastCuttedBone(engine::Transform* lastCut) {
    lastCuttedBone = lastCut;
    if (lastCut == nullptr) return;
    lastCut->GetSceneObject()->SetActive(false);
    engine::Vector3 s = lastCut->LocalScale();
    lastCut->SetLocalScale({0, s.y, s.z});
}

void HairController::LastCuttedBone(engine::Transform* value) {
    if (engine::Transform* old = lastCuttedBone.Get()) {
        old->SetLocalScale(engine::Vector3::One());
        old->GetSceneObject()->SetActive(true);
    }
    lastCuttedBone = value;
}

// Takes a follower, not a bone. Its index is also the index of the matching bone, which holds as
// long as both chains are laid out in the same order.
int HairController::GetBoneIndex(const engine::SceneObject* follower) const {
    if (follower == nullptr) return -1;
    for (size_t i = 0; i < bonesFollowers.size(); ++i)
        if (bonesFollowers[i].Get() == follower) return static_cast<int>(i);
    return -1;
}

engine::SceneObject* HairController::GetBone(const engine::SceneObject* follower) const {
    const int i = GetBoneIndex(follower);
    // The two chains may differ in length, so an index without a partner gives null.
    return i >= 0 && i < static_cast<int>(bones.size()) ? bones[i].Get() : nullptr;
}

engine::SceneObject* HairController::GetFollowerBone(const engine::SceneObject* bone) const {
    const int i = IndexOfBone(bone);
    return i >= 0 && i < static_cast<int>(bonesFollowers.size()) ? bonesFollowers[i].Get() : nullptr;
}

} // namespace StudioZorvik
