/*
 * Checks how animator controllers are read from JSON, from text and from shipped assets. The first
 * test follows the parsed data into a live Animator and steps the engine to see the states change.
 * The others cover the refusals, where a null result must come with an error line that names the
 * file and the place, and the sharing of a loaded controller. LogCapture collects the error lines
 * that are compared.
 */
#include "engine/assets/AnimatorControllerFile.h"

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimatorControllerFile;

// A small controller with one parameter of each type. Idle leads to Run by a condition, while Fail
// has no clip and can be entered only through the any-state transition.
constexpr const char* kRunner = R"({
  "parameters": [{"name": "Run", "type": "Bool"}, {"name": "Fail", "type": "Trigger"},
                 {"name": "Speed", "type": "Float", "default": 1.5}, {"name": "Lane", "type": "Int", "default": 2}],
  "clips": [{"name": "Idle", "length": 2, "loop": true}, {"name": "Run", "length": 0.7, "loop": true}],
  "layers": [{"default": "Idle",
              "states": [{"name": "Idle", "clip": "Idle",
                          "transitions": [{"to": "Run", "conditions": [{"mode": "If", "parameter": "Run"}]}]},
                         {"name": "Run", "clip": "Run"},
                         {"name": "Fail"}],
              "anyState": [{"to": "Fail", "conditions": [{"mode": "If", "parameter": "Fail"}]}]}]})";

TEST(AnimatorControllerFileTest, ParametersStatesAndTransitionsDriveAnAnimator) {
    auto controller = AnimatorControllerFile::Parse(kRunner, "Runner.json");
    ASSERT_TRUE(controller);
    ASSERT_EQ(controller->Parameters().size(), 4u);
    // The indexes follow the order in the text: Speed is parameter 2 and Lane is parameter 3, each
    // with a default of its own type.
    EXPECT_EQ(controller->Parameters()[2].defaultFloat, 1.5f);
    EXPECT_EQ(controller->Parameters()[3].defaultInt, 2);
    ASSERT_EQ(controller->Layers().size(), 1u);
    EXPECT_EQ(controller->Layers()[0].defaultState, "Idle");
    EXPECT_EQ(controller->ResolveClip("Run")->length, 0.7f);

    engine::Engine eng;
    auto* animator = engine::SceneObject::Create("Body")->AddComponent<engine::Animator>();
    animator->SetController(controller);
    // The first step comes before any parameter is set, so the animator must be in the layer's
    // default state.
    eng.Step(0.02f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->SetBool("Run", true);
    // Two steps are run after each parameter change before the new state is checked.
    eng.Step(0.02f);
    eng.Step(0.02f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    // Run has no transitions of its own and its bool is still set, so reaching Fail from here
    // proves that the any-state transition works.
    animator->SetTrigger("Fail");
    eng.Step(0.02f);
    eng.Step(0.02f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fail"));
}

// Places count from 0 and are spelled out from the outside in, so the fault in the deepest row is
// found at layer 0, state 0, transition 0, condition 0. Changing the wording of a message breaks
// its row here.
TEST(AnimatorControllerFileTest, BrokenFilesAreRefusedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"not json", "not JSON"},
        {"[]", "must hold an object"},
        {R"({"parameters": [{"name": "Run", "type": "Colour"}]})", "parameter 0: unknown type"},
        {R"({"parameters": [{"type": "Bool"}]})", "parameter 0: \"name\" must be a text"},
        {R"({"clips": [{"name": "Run", "length": 0}]})", "clip 0: the length must be above 0"},
        {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "B", "conditions": [{"mode": "Maybe", "parameter": "x"}]}]}]}]})",
         "layer 0 state 0 transition 0 condition 0: unknown condition mode"},
        {R"({"layers": [{"states": "Idle"}]})", "layer 0: \"states\" must be a list"},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps an earlier row's error from satisfying this one.
        engine::LogCapture log;
        EXPECT_EQ(AnimatorControllerFile::Parse(c.text, "Bad.json"), nullptr) << c.text;
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Bad.json")) << c.text;
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, c.where)) << c.text;
    }
}

TEST(AnimatorControllerFileTest, TheShippedCharacterControllerLoadsOnceAndIsShared) {
    engine::Log::SetStderr(false);
    auto first = AnimatorControllerFile::Load("Animators/Player");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Name(), "Player");
    // Equal pointers mean that the second load gives back the same controller object, not a second
    // one with equal content. Anything that changed it through one user would show for the others.
    EXPECT_EQ(AnimatorControllerFile::Load("Animators/Player"), first);
    engine::LogCapture log;
    // A missing asset gives null and an error line; the capture starts only after the loads that
    // must succeed.
    EXPECT_EQ(AnimatorControllerFile::Load("Animators/NoSuchController"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "no such file"));
}

} // namespace
