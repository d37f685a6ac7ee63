#include "engine/render/Animator.h"

#include "engine/assets/AnimatorControllerFile.h"

#include "engine/core/Core.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Idle (2 s loop) -> Run when "Running"; any state -> Jump on the "Jump" trigger; Jump -> Idle at its
// end; Dance plays on the "Dance" trigger from Idle.
std::shared_ptr<RuntimeAnimatorController> MakeController() {
    auto c = std::make_shared<RuntimeAnimatorController>("Player");
    c->AddClip({"idle", 2.0f, true, {}}).AddClip({"run", 0.5f, true, {}}).AddClip({"jump", 1.0f, false, {}});
    c->AddBool("Running").AddFloat("WalkSpeedMultiplier", 1.0f).AddInt("Pose", 2).AddTrigger("Jump");
    c->AddTrigger("Dance").AddBool("Swing", true);
    c->AddState("Idle", "idle").AddState("Run", "run").AddState("Jump", "jump").AddState("Dance", "idle");
    c->AddState("Fail").SetDefaultState("Idle");
    c->AddTransition("Idle", {"Run", {{AnimatorConditionMode::If, "Running", 0}}});
    c->AddTransition("Run", {"Idle", {{AnimatorConditionMode::IfNot, "Running", 0}}});
    c->AddTransition("Idle", {"Dance", {{AnimatorConditionMode::If, "Dance", 0}}});
    c->AddAnyStateTransition({"Jump", {{AnimatorConditionMode::If, "Jump", 0}}});
    c->AddTransition("Jump", {"Idle", {}, true, 1.0f, 0.0f});
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        Log::SetStderr(false);
        animator = SceneObject::Create("Player")->AddComponent<Animator>();
        animator->SetController(MakeController());
    }
    ~AnimatorTest() override { Log::SetStderr(true); }
    bool In(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }

    LogCapture log;
    Engine eng;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepTheirTypes) {
    EXPECT_EQ(animator->ParameterCount(), 6);
    EXPECT_FALSE(animator->GetBool("Running"));
    EXPECT_TRUE(animator->GetBool("Swing"));
    EXPECT_FLOAT_EQ(animator->GetFloat("WalkSpeedMultiplier"), 1.0f);
    EXPECT_EQ(animator->GetInteger(Animator::StringToHash("Pose")), 2);

    animator->SetFloat("WalkSpeedMultiplier", 2.5f);
    animator->SetInteger("Pose", 7);
    animator->SetBool("Running", true);
    EXPECT_FLOAT_EQ(animator->GetFloat(Animator::StringToHash("WalkSpeedMultiplier")), 2.5f);
    EXPECT_EQ(animator->GetInteger("Pose"), 7);

    // Unknown names and type clashes warn and change nothing.
    animator->SetFloat("Running", 3.0f);
    animator->SetBool("Nope", true);
    EXPECT_TRUE(animator->GetBool("Running"));
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "'Nope' does not exist"));
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "'Running' has another type"));

    // Rebind puts everything back.
    animator->SetTrigger("Jump");
    animator->Rebind();
    EXPECT_FALSE(animator->GetBool("Running"));
    EXPECT_FLOAT_EQ(animator->GetFloat("WalkSpeedMultiplier"), 1.0f);
    EXPECT_FALSE(animator->GetBool("Jump"));
    EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorTest, TriggersAreConsumedByTheTransitionThatTestsThem) {
    animator->SetTrigger("Jump");
    EXPECT_TRUE(animator->GetBool("Jump")); // a trigger reads as a bool until consumed
    eng.Step(0.1f);
    EXPECT_TRUE(In("Jump"));
    EXPECT_FALSE(animator->GetBool("Jump"));
    // The jump clip ends after 1 s and goes back to idle by exit time.
    for (int i = 0; i < 9; ++i)
        eng.Step(0.1f);
    EXPECT_TRUE(In("Jump"));
    eng.Step(0.15f);
    EXPECT_TRUE(In("Idle"));

    // A trigger set and reset before the frame never fires.
    animator->SetTrigger("Jump");
    animator->ResetTrigger("Jump");
    eng.Step(0.1f);
    EXPECT_TRUE(In("Idle"));

    // A trigger no transition can take stays set.
    animator->Play("Fail");
    animator->SetTrigger("Dance");
    eng.Step(0.1f);
    EXPECT_TRUE(In("Fail"));
    EXPECT_TRUE(animator->GetBool("Dance"));
}

TEST_F(AnimatorTest, ABoolAndATriggerShareOneFlag) {
    // SetBool on a trigger parameter fires it; SetTrigger on a bool parameter sets it.
    animator->SetBool("Jump", true);
    eng.Step(0.05f);
    EXPECT_TRUE(In("Jump"));
    animator->Play("Idle", 0, 0);
    animator->SetTrigger("Running");
    EXPECT_TRUE(animator->GetBool("Running"));
    eng.Step(0.05f);
    EXPECT_TRUE(In("Run"));
    // A bool is not consumed by its transition.
    EXPECT_TRUE(animator->GetBool("Running"));
}

TEST_F(AnimatorTest, PlayStartsAtTheNormalisedTimeAndTimeAdvancesWithTheClip) {
    animator->Play("Run", 0, 0.6f);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Run"));
    EXPECT_TRUE(info.IsName("Base Layer.Run"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Run"));
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.6f);
    animator->SetBool("Running", true); // stay in Run
    eng.Step(0.1f);                     // 0.1 s of a 0.5 s clip
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.8f, 1e-5f);
    animator->SetSpeed(2.0f);
    eng.Step(0.25f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.8f, 1e-5f); // loops count up

    // Play of the state already playing keeps its time; with a time it jumps.
    animator->Play("Run");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.8f, 1e-5f);
    animator->Play(Animator::StringToHash("Run"), 0, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

    animator->Play("NoSuchState");
    EXPECT_TRUE(In("Run"));
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "NoSuchState"));
}

TEST_F(AnimatorTest, CrossFadeRunsForItsDurationThenSwitches) {
    animator->CrossFadeInFixedTime("Fail", 0.25f, 0);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(In("Idle"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Fail"));
    eng.Step(0.2f);
    EXPECT_TRUE(animator->IsInTransition(0));
    eng.Step(0.1f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(In("Fail"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5f); // a 1 s empty state
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).shortNameHash, 0);
}

TEST_F(AnimatorTest, OverrideControllerSwapsClipsAndKeepsTheMachine) {
    auto base = animator->Controller();
    animator->SetBool("Running", true);
    eng.Step(0.05f);
    ASSERT_TRUE(In("Run"));
    auto over = std::make_shared<AnimatorOverrideController>(base);
    over->SetOverride("run", {"sprint", 2.0f, true, {}});
    animator->SetController(over);
    // Same states and parameters: the value set before and the state playing are kept.
    EXPECT_TRUE(animator->GetBool("Running"));
    EXPECT_TRUE(In("Run"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 2.0f);
    EXPECT_FLOAT_EQ(base->ResolveClip("run")->length, 0.5f);
    auto clips = over->AnimationClips();
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[1].name, "sprint");
}

} // namespace

namespace {

// A leg that swings in "Walk" (a quarter cycle = full swing at t 0.25) and is held forward in "Sit";
// "Walk" runs at the speed parameter's pace.
constexpr const char* kPosedController = R"({
  "parameters": [{"name": "WalkSpeedMultiplier", "type": "Float", "default": 1}],
  "clips": [
    {"name": "Walk", "length": 1, "loop": true, "channels": [
      {"path": "Hips/Leg", "axis": [1, 0, 0], "amplitude": 30, "cycles": 1},
      {"path": "Hips", "property": "position", "axis": [0, 1, 0], "offset": 0.1}]},
    {"name": "Sit", "length": 1, "loop": true, "channels": [
      {"path": "Hips/Leg", "axis": [1, 0, 0], "offset": -90}]}
  ],
  "layers": [{"states": [{"name": "Idle"}, {"name": "Walk", "clip": "Walk", "speedParameter": "WalkSpeedMultiplier"},
                         {"name": "Sit", "clip": "Sit"}]}]
})";

} // namespace

TEST_F(AnimatorTest, ClipChannelsPoseThePartsAndACrossFadeBlendsThem) {
    auto controller = AnimatorControllerFile::Parse(kPosedController, "Posed.json");
    ASSERT_NE(controller, nullptr);
    SceneObject* body = SceneObject::Create("Body");
    SceneObject* hips = SceneObject::Create("Hips");
    hips->GetTransform()->SetParent(body->GetTransform(), false);
    hips->GetTransform()->SetLocalPosition({0, 1, 0});
    SceneObject* leg = SceneObject::Create("Leg");
    leg->GetTransform()->SetParent(hips->GetTransform(), false);
    auto* posed = body->AddComponent<Animator>();
    posed->SetController(controller);
    auto pitch = [&] {
        const Vector3 down = leg->GetTransform()->LocalRotation() * Vector3{0, -1, 0};
        return std::atan2(down.z, -down.y) * Mathf::Rad2Deg; // the foot's swing out of the vertical
    };

    // At rest in the state without channels.
    eng.Step(0.1f);
    EXPECT_NEAR(std::abs(pitch()), 0, 1e-3);
    EXPECT_NEAR(hips->GetTransform()->LocalPosition().y, 1, 1e-5);
    // Walking: a full swing a quarter of the way through, the hips raised by their offset.
    posed->Play("Walk", 0, 0);
    eng.Step(0.25f);
    EXPECT_NEAR(std::abs(pitch()), 30, 0.5f);
    EXPECT_NEAR(hips->GetTransform()->LocalPosition().y, 1.1f, 1e-4);
    // The speed parameter paces the clip: at 2 the swing is back through the middle after another 0.125 s.
    posed->SetFloat("WalkSpeedMultiplier", 2);
    eng.Step(0.125f);
    EXPECT_NEAR(std::abs(pitch()), 0, 0.5f);
    // Half way through a cross-fade to Sit the leg is half way to held forward (the walk swing is at 0).
    posed->SetFloat("WalkSpeedMultiplier", 0);
    posed->CrossFadeInFixedTime("Sit", 0.5f, 0);
    eng.Step(0.25f);
    EXPECT_NEAR(posed->TransitionWeight(0), 0.5f, 1e-4);
    EXPECT_NEAR(std::abs(pitch()), 45, 0.5f);
    EXPECT_NEAR(hips->GetTransform()->LocalPosition().y, 1.05f, 1e-4) << "the walk's lift half faded";
    eng.Step(0.3f);
    EXPECT_NEAR(std::abs(pitch()), 90, 0.5f);
    EXPECT_NEAR(hips->GetTransform()->LocalPosition().y, 1, 1e-4) << "back at rest: Sit does not move it";

    // A copy poses its own parts, from the same rest pose.
    SceneObject* copy = Object::Instantiate(body);
    Transform* copyLeg = copy->GetTransform()->Find("Hips/Leg");
    copy->GetComponent<Animator>()->Play("Idle", 0, 0);
    eng.Step(0.1f);
    const Vector3 copyDown = copyLeg->LocalRotation() * Vector3{0, -1, 0};
    EXPECT_NEAR(copyDown.y, -1, 1e-4) << "the copy's leg hangs at rest";
    EXPECT_NEAR(std::abs(pitch()), 90, 0.5f) << "the original keeps sitting";
}
