/*
 * Builds a hair set in code and drives it with fixed time steps. A strand is two parallel chains,
 * bones and followers, tied together by a hair controller, a bone follower and one bone controller
 * for each follower. The world builds its strands under a hair object that is kept inactive, adds
 * the spring manager and the set's controller, and only then switches the object on. Tests then
 * change strands through the stored pointers and step the engine to let time-based parts run.
 */
#pragma once
// A hair set built in code: strands of nested bone chains with their follower chains (box colliders
// tagged "HairBone"), as the hair templates hold them, on a fresh engine driven with fixed steps.

#include "game/framework/FelUtil.h"
#include "game/runner/player/BoneFollower.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/HairBoneController.h"
#include "game/runner/player/HairController.h"
#include "game/runner/player/RunnerLinks.h"

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpringManager.h"

#include <memory>
#include <string>
#include <vector>

namespace hairtest {

inline std::string BoneName(int i) {
    return "Bone" + std::to_string(i);
}

/// One strand under parent: bones 0..count-1 nested, hidden from `shown` on.
inline StudioZorvik::HairController* MakeStrand(engine::Transform* parent, const std::string& name, int count,
                                                int shown, float x = 0) {
    using namespace engine;
    SceneObject* strand = SceneObject::Create(name, parent);
    strand->GetTransform()->SetLocalPosition({x, 0, 0});
    SceneObject* bones = SceneObject::Create("Bones", strand->GetTransform());
    SceneObject* followers = SceneObject::Create("Followers", strand->GetTransform());
    // Both parents move down one level per pass, so bone i and follower i sit at the same depth
    // and index i means the same place in either chain.
    Transform* b = bones->GetTransform();
    Transform* f = followers->GetTransform();
    std::vector<SceneObject*> followerObjects;
    for (int i = 0; i < count; ++i) {
        SceneObject* bone = SceneObject::Create(BoneName(i), b);
        bone->GetTransform()->SetLocalPosition({0, -0.3f, 0});
        SceneObject* follower = SceneObject::Create("F" + std::to_string(i), f);
        follower->GetTransform()->SetLocalPosition({0, -0.3f, 0});
        follower->SetTag(Felmora::FelUtil::HAIR_BONE);
        follower->AddComponent<BoxCollider>()->SetIsTrigger(true);
        followerObjects.push_back(follower);
        // Only the first hidden bone is switched off; deeper ones stay active themselves and are
        // hidden through it. With shown 3, Bone3 is inactive and Bone4 to Bone25 disappear with
        // it. A shown value of count or more matches no pass, which gives a strand without a
        // hidden bone.
        if (i == shown) {
            bone->SetActive(false);
            bone->GetTransform()->SetLocalScale({0, 1, 0.6f});
            follower->SetActive(false);
        }
        b = bone->GetTransform();
        f = follower->GetTransform();
    }
    SceneObject* mesh = SceneObject::Create("Mesh", strand->GetTransform());
    auto* skinned = mesh->AddComponent<SkinnedMeshRenderer>();
    skinned->SetSharedMaterial(Material::Create("HairMat"));
    auto* hc = strand->AddComponent<StudioZorvik::HairController>();
    hc->bonesParent = bones->GetTransform();
    hc->bonesFollower = followers->GetTransform();
    followers->AddComponent<StudioZorvik::BoneFollower>()->targetBonesParent = bones->GetTransform();
    for (SceneObject* follower : followerObjects)
        follower->AddComponent<StudioZorvik::HairBoneController>()->hairController = hc;
    return hc;
}

/// Engine, physics and a hair set of `strands` strands (26 bones, bones 0..shown-1 shown).
struct HairWorld {
    std::unique_ptr<engine::Engine> eng;
    engine::SceneObject* hairObject = nullptr;
    StudioZorvik::HairBaseController* hair = nullptr;
    std::vector<StudioZorvik::HairController*> strands;

    // With makeEngine false the world owns no engine, so the caller must already have a current
    // one.
    explicit HairWorld(int strandCount = 1, int shown = 3, int bones = 26,
                       engine::Transform* parent = nullptr, bool makeEngine = true) {
        if (makeEngine) {
            engine::Log::SetStderr(false);
            eng = std::make_unique<engine::Engine>();
            eng->System<engine::PhysicsSystem>();
        }
        StudioZorvik::RunnerLinks::Reset();
        hairObject = engine::SceneObject::Create("Hair", parent);
        // Kept inactive during building, so no part of the set is active in the hierarchy before
        // its references are wired.
        hairObject->SetActive(false);
        // The x offset falls as the index rises: two strands stand at x 2 and 1.
        for (int i = 0; i < strandCount; ++i)
            strands.push_back(MakeStrand(hairObject->GetTransform(), "Strand" + std::to_string(i), bones,
                                         shown, static_cast<float>(strandCount - i)));
        engine::SceneObject::Create("SPRINGBOUNCEPARTS", hairObject->GetTransform())
            ->AddComponent<engine::SpringManager>();
        hair = hairObject->AddComponent<StudioZorvik::HairBaseController>();
        hairObject->SetActive(true);
    }
    // Clears the shared links again so that nothing set by one test reaches the next; this body
    // runs before the engine member is destroyed.
    ~HairWorld() { StudioZorvik::RunnerLinks::Reset(); }

    void Step(int frames = 1, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i)
            eng ? eng->Step(dt) : engine::Engine::Current()->Step(dt);
    }
};

// The cursor is the first hidden bone, one past the last shown. Three shown bones give last index
// 2 and cursor 3; a strand cut at its root gives 0.
inline int IndexOfCursor(StudioZorvik::HairController* s) {
    return s->GetLastBoneIndex().lastBoneIndex + 1;
}

} // namespace hairtest
