/*
 * Drives particle systems with fixed frames and counts live particles to check playing, stopping,
 * clearing and bursts. The fixture chains three systems as parent, child and grandchild, so a call
 * on the root shows whether it reaches down. The settings are picked so that one 0.1 s frame emits
 * one particle, which lets the expected counts be read from the number of frames run.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Core.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() {
        Log::SetStderr(false);
        root = Make("Effect", nullptr);
        child = Make("Sparks", root->GetTransform());
        grandchild = Make("Glow", child->GetTransform());
    }
    ~ParticleSystemTest() override { Log::SetStderr(true); }

    SceneObject* Make(const char* name, Transform* parent) {
        SceneObject* o = SceneObject::Create(name, parent);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->Main().playOnAwake = false;
        ps->Main().startLifetime = 1.0f;
        ps->Main().duration = 2.0f;
        ps->Emission().rateOverTime = 10;
        return o;
    }
    ParticleSystem* Ps(SceneObject* o) { return o->GetComponent<ParticleSystem>(); }
    // A particle lives for ten of these frames, so a wait of 11 frames outlasts the last one
    // emitted.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            eng.Step(0.1f);
    }

    Engine eng;
    SceneObject* root = nullptr;
    SceneObject* child = nullptr;
    SceneObject* grandchild = nullptr;
};

TEST_F(ParticleSystemTest, PlayStopAndClearReachTheChildrenUnlessAskedNotTo) {
    Ps(root)->Play();
    for (SceneObject* o : {root, child, grandchild})
        EXPECT_TRUE(Ps(o)->IsPlaying()) << o->Name();
    Run(5);
    EXPECT_EQ(Ps(root)->ParticleCount(), 5);
    EXPECT_EQ(Ps(grandchild)->ParticleCount(), 5);

    // Stop: emission ends, live particles age out over their lifetime.
    Ps(root)->Stop();
    // Playing means emitting, alive means particles remain: a stopped system can still be alive.
    EXPECT_FALSE(Ps(child)->IsPlaying());
    EXPECT_TRUE(Ps(child)->IsAlive());
    Run(11);
    EXPECT_EQ(Ps(child)->ParticleCount(), 0);
    EXPECT_FALSE(Ps(root)->IsAlive());

    // Without children only the one system plays; Clear empties without stopping.
    Ps(root)->Play(false);
    Run(5);
    EXPECT_EQ(Ps(root)->ParticleCount(), 5);
    EXPECT_FALSE(Ps(child)->IsPlaying());
    Ps(child)->Play(false);
    Run(3);
    Ps(root)->Clear(false);
    EXPECT_EQ(Ps(root)->ParticleCount(), 0);
    // The child started later and has emitted for three frames only; the root's clear leaves it
    // alone when called with false.
    EXPECT_EQ(Ps(child)->ParticleCount(), 3);
    EXPECT_TRUE(Ps(root)->IsPlaying());
    Ps(root)->Clear();
    EXPECT_EQ(Ps(child)->ParticleCount(), 0);

    // Stop with clear drops everything at once.
    Run(3);
    Ps(root)->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(Ps(root)->IsAlive());
}

TEST_F(ParticleSystemTest, OneShotsEndAndLoopsGoOn) {
    ParticleSystem* ps = Ps(root);
    ps->Main().loop = false;
    ps->Emission().bursts = {{0.0f, 4}, {1.0f, 2}};
    ps->Play(false);
    Run(1);
    EXPECT_EQ(ps->ParticleCount(), 5); // burst of 4 plus one from the rate
    Run(30);                           // 2 s of emission, then 1 s for the last particles to die
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);

    ParticleSystem* loop = Ps(child);
    // At rate 10 and lifetime 1 s about ten particles would be alive at once, so a cap of 7 is
    // reached and held.
    loop->Main().maxParticles = 7;
    loop->Play(false);
    Run(40);
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_EQ(loop->ParticleCount(), 7); // capped
    loop->Emission().enabled = false;
    Run(11);
    EXPECT_EQ(loop->ParticleCount(), 0);
    // Switching emission off only lets the particles run out; it does not end the playing state.
    EXPECT_TRUE(loop->IsPlaying());
}

TEST_F(ParticleSystemTest, PlayOnAwakeSeedTrailsAndRenderer) {
    SceneObject* o = SceneObject::Create("Auto");
    // The object is inactive while the system is added and set up, so the seed and trail are in
    // place before activation starts it playing.
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->SetUseAutoRandomSeed(false);
    ps->SetRandomSeed(1234);
    ps->Trails().colorOverLifetime = MinMaxGradient(Color::Red(), Color::Blue());
    ps->GetRenderer()->SetSortingOrder(12);
    o->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->RandomSeed(), 1234u);
    // Halfway between red (1, 0, 0) and blue (0, 0, 1) each is at half strength.
    EXPECT_EQ(ps->Trails().colorOverLifetime.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(o->GetComponent<ParticleSystemRenderer>()->SortingOrder(), 12);
    EXPECT_EQ(ps->GetRenderer(), o->GetComponent<ParticleSystemRenderer>());
    // Hiding the effect stops it and drops its particles.
    eng.Step(0.5f);
    o->SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

} // namespace
