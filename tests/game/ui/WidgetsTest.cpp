// The interface widgets and the coin burst on a bare engine, stepped at 60 frames a second.
#include "game/shop/ShopPanelController.h"
#include "game/ui/CoinAnimation.h"
#include "game/ui/ScaleAnimation.h"
#include "game/ui/SetScreenPosition.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIObjectMovement.h"
#include "game/ui/VisualFeedback.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace StudioZorvik;

namespace {

// Every wait below is a whole number of these steps, so a limit given in seconds is really a frame
// count: 0.3 s is 18 frames.
constexpr float kFrame = 1.0f / 60.0f;

// Each test builds its few objects in code and reads them back after a counted number of frames.
// Game time moves only inside Step, so a check written straight after a call sees what that call
// did by itself, before any animation has advanced.
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        ShopPanelController::Register();
        ui = engine::SceneObject::Create("Canvas")->AddComponent<UIManager>();
        ui->Initialize();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            eng.Step(kFrame);
    }
    // Adds a half before the cast so that the frame count is rounded, not cut. A quotient such as
    // 0.3 / kFrame may come out just below 18 in float, and truncation alone would then run 17
    // frames and stop short of the animation's end.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    // The object gets a RectTransform in place of the plain Transform, which the tests need for
    // anchored positions and waypoints. Without a parent, its local and world positions agree.
    static engine::SceneObject* UiObject(const char* name, engine::Transform* parent = nullptr) {
        return engine::SceneObject::Create<engine::RectTransform>(name, parent);
    }

    engine::Engine eng;
    UIManager* ui = nullptr;
};

TEST_F(WidgetsTest, ScaleAnimationPopsInToItsOwnScaleAndOutToHidden) {
    engine::SceneObject* bar = UiObject("Bar");
    // A scale other than 1, so that a pop-in to a fixed 1 would fail the checks below.
    bar->GetTransform()->SetLocalScale({2, 2, 2});
    bar->SetActive(false); // never awake yet: the pop-in must not take its own 0 as the target
    auto* pop = bar->AddComponent<ScaleAnimation>();
    pop->PlayAnimation(true);
    EXPECT_TRUE(bar->ActiveSelf()) << "shown as the pop-in starts";
    EXPECT_LT(bar->GetTransform()->LocalScale().x, 0.5f);
    StepSeconds(0.3f);
    EXPECT_NEAR(bar->GetTransform()->LocalScale().x, 2.0f, 1e-3f);

    pop->PlayAnimation(false);
    // 12 frames in, the bar must still be active; 6 more and it must be gone. The two checks hold
    // the pop-out's length between 0.2 and 0.3 s.
    StepSeconds(0.2f);
    EXPECT_TRUE(bar->ActiveSelf()) << "hidden only when the pop-out ends";
    StepSeconds(0.1f);
    EXPECT_FALSE(bar->ActiveSelf());
    pop->PlayAnimation(true);
    StepSeconds(0.3f);
    EXPECT_NEAR(bar->GetTransform()->LocalScale().x, 2.0f, 1e-3f)
        << "the scale taken at first stays the target";
}

// Each of the three placements has its own x and scale, so the numbers read back tell which one
// Apply chose. The first case sets both flags and expects 10 and 0.8, not 20 and 1.0: the iPad
// placement wins over the tall one.
TEST_F(WidgetsTest, SetScreenPositionPlacesByTheScreenShape) {
    struct Case {
        bool ipad, tall;
        float x, scale;
    };
    for (const Case& c :
         {Case{true, true, 10, 0.8f}, Case{false, true, 20, 1.0f}, Case{false, false, 30, 0.9f}}) {
        // A new object for each case, so that no position or scale is left over from the case
        // before.
        engine::SceneObject* o = UiObject("Card");
        auto* place = o->AddComponent<SetScreenPosition>();
        place->IpadPos = {10, 1, 0};
        place->IpadScale = {0.8f, 0.8f, 0.8f};
        place->HighPhonePos = {20, 2, 0};
        place->HighPhoneScale = {1, 1, 1};
        place->LowPhonePos = {30, 3, 0};
        place->LowPhoneScale = {0.9f, 0.9f, 0.9f};
        place->Apply(c.ipad, c.tall);
        auto* rect = o->GetComponent<engine::RectTransform>();
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, c.x);
        EXPECT_FLOAT_EQ(rect->LocalScale().x, c.scale);
    }

    // With the pop-in asked for, the card grows to the placed scale; without a ScaleAnimation nothing
    // animates.
    engine::SceneObject* animated = UiObject("Animated");
    animated->AddComponent<ScaleAnimation>();
    auto* place = animated->AddComponent<SetScreenPosition>();
    // With both flags false Apply takes the low-phone values, so this is the scale the pop-in must
    // end at.
    place->LowPhoneScale = {0.5f, 0.5f, 0.5f};
    place->animateOnEnable = true;
    place->Apply(false, false);
    // Read before any step: Apply itself must have put the scale near zero, or the card would
    // flash at full size for a frame.
    EXPECT_LT(animated->GetTransform()->LocalScale().x, 0.1f);
    StepSeconds(0.3f);
    EXPECT_NEAR(animated->GetTransform()->LocalScale().x, 0.5f, 1e-3f);

    engine::SceneObject* plain = UiObject("Plain");
    auto* plainPlace = plain->AddComponent<SetScreenPosition>();
    plainPlace->LowPhoneScale = {0.5f, 0.5f, 0.5f};
    plainPlace->animateOnEnable = true;
    // The same request as above, but there is no component to play it, so the placed scale has to
    // stand at once, with no step in between.
    plainPlace->Apply(false, false);
    EXPECT_FLOAT_EQ(plain->GetTransform()->LocalScale().x, 0.5f);
}

TEST_F(WidgetsTest, FeedbackWordRisesFadesAndANewWordRestartsIt) {
    engine::SceneObject* word = UiObject("Feedback");
    auto* text = word->AddComponent<engine::Text>();
    word->AddComponent<engine::Outline>();
    auto* feedback = word->AddComponent<VisualFeedback>();
    feedback->_visualText = text;
    // Called by hand because the alpha is read before the first frame. The text field is set
    // earlier so that it is there when Start runs.
    feedback->Start();
    EXPECT_FLOAT_EQ(text->GetColor().a, 0.0f) << "hidden until a word comes";

    engine::SceneObject* head = engine::SceneObject::Create("Head");
    head->GetTransform()->SetPosition({100, 200, 0});
    // The word goes through the manager's event, not to the component directly. The text and alpha
    // are checked with no step between, so the handler has to do its work during Invoke.
    ui->OnStartVisualFeedback.Invoke("GREAT", head->GetTransform());
    EXPECT_EQ(text->GetText(), "GREAT");
    EXPECT_FLOAT_EQ(text->GetColor().a, 1.0f);
    // Taken after the event, so that the later comparison measures the rise alone and not the jump
    // to the head.
    const float y0 = word->GetTransform()->Position().y;
    StepSeconds(1.0f);
    EXPECT_GT(word->GetTransform()->Position().y, y0);
    EXPECT_LT(text->GetColor().a, 0.9f);

    // The second word comes one second after the first and from another place, so text, alpha and
    // position all have to be set anew.
    head->GetTransform()->SetPosition({300, 400, 0});
    ui->OnStartVisualFeedback.Invoke("PERFECT", head->GetTransform());
    EXPECT_EQ(text->GetText(), "PERFECT");
    EXPECT_FLOAT_EQ(text->GetColor().a, 1.0f) << "full alpha again";
    EXPECT_FLOAT_EQ(word->GetTransform()->Position().x, 300.0f) << "from the new head";
    StepSeconds(2.1f);
    EXPECT_FLOAT_EQ(text->GetColor().a, 0.0f);
    // The outline has a colour of its own. If only the text faded, its outline would stay on the
    // screen.
    EXPECT_FLOAT_EQ(word->GetComponent<engine::Outline>()->EffectColor().a, 0.0f);
}

TEST_F(WidgetsTest, WaypointFlightEndsAtTheLastPointAndAStopDuringThePopInCancelsIt) {
    // Builds a mover with an image and three points at (0, 0), (50, 50) and (100, 100). They are
    // all children of one root, so the image's local position can be compared with the points
    // directly. The flight follows the order in which the points are added.
    auto make = [&](const char* name) {
        engine::SceneObject* root = UiObject(name);
        auto* mover = root->AddComponent<UIObjectMovement>();
        engine::SceneObject* image = UiObject("Image", root->GetTransform());
        mover->_object = image->AddComponent<engine::Image>();
        for (float x : {0.0f, 50.0f, 100.0f}) {
            engine::SceneObject* point = UiObject("Point", root->GetTransform());
            point->GetTransform()->SetLocalPosition({x, x, 0});
            mover->_waypoints.push_back(point->GetComponent<engine::RectTransform>());
        }
        mover->_duration = 1.0f;
        return mover;
    };
    UIObjectMovement* flown = make("Flown");
    int done = 0;
    flown->StartAnimation([&done] { ++done; });
    StepSeconds(0.2f);
    EXPECT_EQ(done, 0);
    // 1.5 s in all, which leaves room for the pop-in before the flight of 1 s.
    StepSeconds(1.3f);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(flown->_object->GetTransform()->LocalPosition().x, 100.0f, 0.5f);
    EXPECT_FLOAT_EQ(flown->_object->GetColor().a, 0.0f) << "hidden at the end";

    UIObjectMovement* stopped = make("Stopped");
    int stoppedDone = 0;
    stopped->StartAnimation([&stoppedDone] { ++stoppedDone; });
    StepSeconds(0.1f);
    stopped->StopAnimation();
    // Longer than the 1.5 s in which the first mover finished, so a callback or a flight that
    // outlived the stop would show by now.
    StepSeconds(2.0f);
    EXPECT_EQ(stoppedDone, 0);
    EXPECT_NEAR(stopped->_object->GetTransform()->LocalPosition().x, 0.0f, 0.5f) << "never left";
}

// Adds what a burst needs to the base fixture: a coin template, a start, a target and a counter on
// the shop money event.
class CoinBurstTest : public WidgetsTest {
protected:
    /// A burst with `points` spread points around it and a coin template.
    CoinAnimation* Burst(int points) {
        engine::SceneObject* burst = UiObject("Burst");
        auto* coins = burst->AddComponent<CoinAnimation>();
        // The component is given no reference to this child, so it has to find the points through
        // the hierarchy. With zero points the child still exists but is empty.
        engine::SceneObject* path = UiObject("CoinPoints", burst->GetTransform());
        for (int i = 0; i < points; ++i)
            UiObject("Spread", path->GetTransform())->GetTransform()->SetLocalPosition({10.0f * i, 30, 0});
        coins->coinPrefab = coinTemplate;
        coins->targetTransform = target->GetTransform();
        return coins;
    }
    void SetUp() override {
        // Must run first: it creates the manager whose event is subscribed to below.
        WidgetsTest::SetUp();
        coinTemplate = UiObject("Coin");
        coinTemplate->SetActive(false);
        target = UiObject("Counter");
        target->GetTransform()->SetPosition({500, 900, 0});
        start = UiObject("Start");
        start->GetTransform()->SetPosition({100, 100, 0});
        // Counts the calls and ignores both amounts, since the test only asks how often a burst
        // reports.
        ui->OnUpdateShopMoneyUI +=
            ZorvikHandler<float, float>([this](float, float) { ++shopMoneyUpdates; }, "Shop");
    }
    engine::SceneObject* coinTemplate = nullptr;
    engine::SceneObject* target = nullptr;
    engine::SceneObject* start = nullptr;
    int shopMoneyUpdates = 0;
};

TEST_F(CoinBurstTest, EveryPointGetsOneCoinAndTheLastLandingCallsBackOnceInTime) {
    CoinAnimation* burst = Burst(6);
    int done = 0;
    burst->AnimateCoin(start->GetTransform(), [&done] { ++done; });
    EXPECT_EQ(burst->CoinCount(), 6);
    EXPECT_FLOAT_EQ(burst->GetTransform()->Position().x, 100.0f) << "the burst starts at the start point";
    StepSeconds(1.0f);
    EXPECT_EQ(done, 0) << "no landing before 1.05 s";
    StepSeconds(0.85f);
    EXPECT_EQ(done, 1) << "the last landing by 1.8 s";
    EXPECT_EQ(burst->ReachedCoinCount(), 6);
    // One update for the whole burst, not one for each of the six coins.
    EXPECT_EQ(shopMoneyUpdates, 1);
    // A further second, to catch a callback that comes twice.
    StepSeconds(1.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(CoinBurstTest, TwoBurstsAtOnceRunApartAndABurstWithoutPointsStillFinishes) {
    // Different sizes, so that landings counted for the wrong burst would show as something other
    // than 3 and 5.
    CoinAnimation* first = Burst(3);
    CoinAnimation* second = Burst(5);
    int firstDone = 0, secondDone = 0;
    first->AnimateCoin(start->GetTransform(), [&firstDone] { ++firstDone; });
    second->AnimateCoin(start->GetTransform(), [&secondDone] { ++secondDone; });
    StepSeconds(2.0f);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(first->ReachedCoinCount(), 3);
    EXPECT_EQ(second->ReachedCoinCount(), 5);

    // Nothing can land: the caller gets its burst back at once instead of never.
    CoinAnimation* empty = Burst(0);
    int emptyDone = 0;
    empty->AnimateCoin(start->GetTransform(), [&emptyDone] { ++emptyDone; });
    // No frame is stepped before this check, so the callback has to run inside AnimateCoin.
    EXPECT_EQ(emptyDone, 1);
}

TEST_F(CoinBurstTest, CoinsComeFromThePoolAndGoBack) {
    CoinAnimation* burst = Burst(4);
    burst->AnimateCoin(start->GetTransform(), {});
    StepSeconds(0.05f);
    engine::Transform* path = burst->GetTransform()->Find("CoinPoints");
    int flying = 0;
    // Flying coins hang under the same parent as the points, and the points are active too. The
    // name tells them apart, and the active flag leaves out coins at rest.
    for (int i = 0; i < path->ChildCount(); ++i)
        if (path->GetChild(i)->GetSceneObject()->ActiveSelf() &&
            path->GetChild(i)->GetSceneObject()->Name() != "Spread")
            ++flying;
    EXPECT_EQ(flying, 4);
    StepSeconds(2.0f);
    // A second burst on the same instance reuses the returned coins and reads only its points.
    burst->AnimateCoin(start->GetTransform(), {});
    // Were coins still hanging under the path taken for points, the count could reach 8 instead of
    // 4.
    EXPECT_EQ(burst->CoinCount(), 4);
}

} // namespace
