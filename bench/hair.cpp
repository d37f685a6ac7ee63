// One frame of a full hair set, headless: six strands of 26 bones grown until full, their follower
// chains mirroring every physics step, and the spring bones swaying every strand, while the hair set
// follows a moving head.

#include "game/framework/FelUtil.h"
#include "game/runner/player/BoneFollower.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/HairBoneController.h"
#include "game/runner/player/HairController.h"

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpringManager.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace StudioZorvik;

namespace {

constexpr int kStrands = 6;
constexpr int kBones = 26;

// Builds two chains under the strand, one of bones and one of followers. Each new pair hangs under
// the pair before it, so both run 26 levels deep and the bones reach 26 * 0.25 = 6.5 units down.
// The controllers are wired only once both chains are complete.
void MakeStrand(engine::Transform* parent, int index) {
    using namespace engine;
    SceneObject* strand = SceneObject::Create("Strand" + std::to_string(index), parent);
    // Spreads the strands evenly about the middle: index 0 lands at x = -0.5 and index 5 at 0.5.
    strand->GetTransform()->SetLocalPosition({static_cast<float>(index) * 0.2f - 0.5f, 0, 0});
    Transform* b = SceneObject::Create("Bones", strand->GetTransform())->GetTransform();
    Transform* f = SceneObject::Create("Followers", strand->GetTransform())->GetTransform();
    Transform* bonesRoot = b;
    Transform* followerRoot = f;
    for (int i = 0; i < kBones; ++i) {
        SceneObject* bone = SceneObject::Create("Bone" + std::to_string(i), b);
        bone->GetTransform()->SetLocalPosition({0, -0.25f, 0});
        std::string followerName = "F"; // built in two steps: GCC 12 misreads "F" + to_string in Release
        followerName += std::to_string(i);
        SceneObject* follower = SceneObject::Create(followerName, f);
        follower->SetTag(Felmora::FelUtil::HAIR_BONE);
        follower->AddComponent<BoxCollider>()->SetIsTrigger(true);
        // Only the third pair is switched off, but pairs 3 to 25 are nested below it, because b
        // and f step down into this pair next.
        if (i == 2) {
            bone->SetActive(false);
            follower->SetActive(false);
        }
        b = bone->GetTransform();
        f = follower->GetTransform();
    }
    SceneObject::Create("Mesh", strand->GetTransform())->AddComponent<SkinnedMeshRenderer>();
    auto* hc = strand->AddComponent<HairController>();
    hc->bonesParent = bonesRoot;
    hc->bonesFollower = followerRoot;
    followerRoot->GetSceneObject()->AddComponent<BoneFollower>()->targetBonesParent = bonesRoot;
    // Steps to the first child before adding, so followerRoot itself gets no HairBoneController
    // while all 26 followers do. The last follower has no child, which ends the walk.
    for (engine::Transform* t = followerRoot; t->ChildCount() > 0;) {
        t = t->GetChild(0);
        t->GetSceneObject()->AddComponent<HairBoneController>()->hairController = hc;
    }
}

void FullHairFrame(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::Engine eng;
    eng.System<engine::PhysicsSystem>();
    engine::SceneObject* head = engine::SceneObject::Create("Head");
    engine::SceneObject* hairObject = engine::SceneObject::Create("Hair", head->GetTransform());
    // The set stays inactive while strands, springs and controller are added, and is switched on
    // as a whole once their references to each other are filled in.
    hairObject->SetActive(false);
    for (int i = 0; i < kStrands; ++i)
        MakeStrand(hairObject->GetTransform(), i);
    auto* springs = engine::SceneObject::Create("SPRINGBOUNCEPARTS", hairObject->GetTransform())
                        ->AddComponent<engine::SpringManager>();
    auto* hair = hairObject->AddComponent<HairBaseController>();
    hairObject->SetActive(true);
    eng.Step(0.02f);
    // Has no bound of its own: it ends only when AddHairBone has brought ControlAllHairOpened to
    // true.
    while (hair->ControlAllHairOpened() == false)
        hair->AddHairBone(false);
    hair->UpdateSpringBounce();
    springs->SetEnabled(true);
    // 20 steps of 0.02 s give 0.4 s of simulated time before anything is measured.
    for (int i = 0; i < 20; ++i)
        eng.Step(0.02f); // grow tweens done, chains captured

    float z = 0;
    for (auto _ : state) {
        // 0.3 units per 0.02 s step is a head speed of 15 units a second. The head moves before
        // Step, so the measured frame has a new position to follow.
        z += 0.3f;
        head->GetTransform()->SetPosition({0, 1.8f, z});
        eng.Step(0.02f);
        benchmark::DoNotOptimize(hair->GetLongestHairStrand());
    }
    state.counters["strands"] = kStrands;
    // lastBoneIndex counts from zero, hence the + 1. Every strand is taken to be as long as the
    // longest: a last index of 25 gives 6 * 26 = 156.
    state.counters["shown bones"] =
        static_cast<double>(kStrands * (hair->GetLongestHairStrand().lastBoneIndex + 1));
}

} // namespace

BENCHMARK(FullHairFrame)->Unit(benchmark::kMicrosecond);
