// The town's crowd in the booted game: one walker per route made from the templates at the first
// visit, walking its waypoints with their pauses and headings, and the area camera's far clip on a
// slow device.

#include "StoryFixture.h"

#include "game/core/DeviceQualityManager.h"
#include "game/story/IdleAreaCamera.h"
#include "game/story/IdleAreaCrowd.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace storytest;

// Drives the town's crowd in a booted game and checks who is made, where each walker stands and
// how its body is posed. Settings go in with the boot, Enter opens the area and brings the walkers
// into being, and the tests then step frames and read positions, walking flags and animator
// states. The crowd component is the link between routes and walkers: each route is asked for its
// member. Chances and waiting times are pinned before the timed checks, so that random pauses
// cannot upset them.
class IdleAreaCrowdTest : public StoryGameTest {
protected:
    IdleAreaCrowd* Crowd() { return Area()->_lowPolyNPCParent->GetComponent<IdleAreaCrowd>(); }
    void Leave() {
        ASSERT_TRUE(driver->TapOn(dynamic_cast<engine::RectTransform*>(Hud()->_backButton->GetTransform())));
        // Gives the area three seconds to close before a test goes on, for example by entering it
        // again.
        Seconds(3.0f);
    }
    /// Every walker the crowd has made, whatever group it is under.
    std::vector<IdleAreaLowPolyNPC*> Walkers() {
        std::vector<IdleAreaLowPolyNPC*> out;
        // Keeps the order of the routes, so walker i belongs to route i. A route without a walker
        // is skipped and shows up as a shorter list.
        for (IdleAreaRoute* route : Crowd()->Routes())
            if (IdleAreaLowPolyNPC* m = Crowd()->MemberOf(route)) out.push_back(m);
        return out;
    }
    /// Where the part's piece points, in the member's own frame (x right, y up, z ahead).
    static engine::Vector3 Pointing(IdleAreaLowPolyNPC* m, const char* part) {
        engine::Transform* t = m->_animator->GetTransform()->Find(part);
        EXPECT_NE(t, nullptr) << part;
        // The expectation above only records the failure, so a missing part has to end here with a
        // zero vector.
        if (t == nullptr) return {};
        // A piece points along its own downward axis. Taking that to the world and then into the
        // member's frame removes the member's heading: a leg hanging straight gives y = -1, a
        // thigh stretched ahead gives z = 1.
        return m->GetTransform()->InverseTransformDirection(t->TransformDirection({0, -1, 0}));
    }
    static bool Playing(IdleAreaLowPolyNPC* m, const char* state) {
        engine::Animator* a = m->_animator;
        // During a cross-fade the state being faded in counts, so a change is seen as soon as the
        // fade begins.
        return a->IsInTransition(0) ? a->GetNextAnimatorStateInfo(0).IsName(state)
                                    : a->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    static float Yaw(const engine::Transform* t) {
        // fmod keeps the sign, so -90 has to be lifted to 270 to compare with a heading.
        float y = std::fmod(t->EulerAngles().y, 360.0f);
        return y < 0 ? y + 360.0f : y;
    }
};

TEST_F(IdleAreaCrowdTest, EveryRouteGetsOneWalkerAtTheFirstVisitWhetherTheCrowdShowsOrNot) {
    for (const bool shown : {true, false}) {
        Boot({{"idle_level_end_low_poly_characters_active", shown ? "true" : "false"}});
        Enter();
        ASSERT_NE(Crowd(), nullptr);
        const std::vector<IdleAreaRoute*> routes = Crowd()->Routes();
        ASSERT_EQ(routes.size(), 3u);
        // The setting only decides whether the crowd's parent object is active; the walkers are
        // made either way.
        EXPECT_EQ(Area()->_lowPolyNPCParent->ActiveSelf(), shown);
        std::vector<IdleAreaLowPolyNPC*> walkers = Walkers();
        ASSERT_EQ(walkers.size(), routes.size()) << "shown " << shown;
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            EXPECT_EQ(walkers[i]->CurrentRoute(), routes[i]);
            EXPECT_EQ(walkers[i]->GetTransform()->Parent(), Area()->_mapNPCsParent->GetTransform());
            EXPECT_EQ(walkers[i]->NPCBehaviour(), IdleAreaLowPolyNPC::Behaviour::Walk);
            // Exactly one entry in the area's list: none would leave the walker out of what the
            // area does with its members, two would have it handled twice.
            EXPECT_EQ(std::count(Area()->_idleAreaLowPolyNPCs.begin(), Area()->_idleAreaLowPolyNPCs.end(),
                                 walkers[i]),
                      1);
        }
        // The list also holds members that are not walkers, such as the bench sitters, so its size
        // is remembered and not compared with the number of routes.
        const std::size_t crowdSize = Area()->_idleAreaLowPolyNPCs.size();

        // A second visit makes no one new.
        Leave();
        Enter();
        // Compares pointers, so the second visit must find the very same walkers, in the same
        // order.
        EXPECT_EQ(Walkers(), walkers);
        EXPECT_EQ(Area()->_idleAreaLowPolyNPCs.size(), crowdSize);
        // The game is reached through global instances, so the old one is torn down before the
        // next round boots another.
        boot.reset();
    }
}

TEST_F(IdleAreaCrowdTest, AWalkerPausesAndTurnsWhereItsWaypointSaysAndTurnsRoundAtTheEnds) {
    Boot({{"idle_level_end_low_poly_characters_active", "true"}});
    Enter();
    Area()->_checkNPCRadius = 1000; // everyone near enough to be animated
    IdleAreaRoute* cross = nullptr;
    for (IdleAreaRoute* r : Crowd()->Routes())
        if (r->GetSceneObject()->Name() == "RouteCross") cross = r;
    ASSERT_NE(cross, nullptr);
    ASSERT_EQ(cross->GetWayPointsCount(), 3);
    IdleAreaLowPolyNPC* walker = Crowd()->MemberOf(cross);
    ASSERT_NE(walker, nullptr);
    // Switches off the walker's own chance to idle, so that pauses come from the waypoints.
    walker->_goIdlePercentage = 0;
    // With equal limits, a wait drawn from this range lasts exactly one second.
    walker->_idleMin = walker->_idleMax = 1.0f;

    // The middle stop: chance 1 always pauses there for its 2 s facing 180 degrees; chance 0 never.
    struct Case {
        float chance;
        bool pauses;
    };
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        cross->_wayPoints[1].IdlePercantage = c.chance;
        // Walk until the middle stop is reached (from either end).
        ASSERT_TRUE([&] {
            // Gives up after 30 s of game time, 1800 frames, so a walker that never arrives fails
            // the test instead of hanging it.
            for (int i = 0; i < 60 * 30; ++i) {
                Step();
                // Within a hundredth of a unit: the walker has to land on the stop itself, even
                // when it goes on without pausing.
                if ((walker->GetTransform()->Position() - cross->GetWayPointPos(1)).Magnitude() < 0.01f)
                    return true;
            }
            return false;
        }()) << c.chance;
        Step(2);
        if (c.pauses) {
            EXPECT_FALSE(walker->CanWalk());
            EXPECT_TRUE(Playing(walker, "Idle")) << "it stops walking as it stops";
            // Leaves time for the fade to idle and the turn to end before pose and heading are
            // measured.
            Seconds(0.6f);
            EXPECT_FALSE(walker->_animator->IsInTransition(0));
            EXPECT_GT(Pointing(walker, "Hips/LegL").y, -1.01f);
            EXPECT_LT(Pointing(walker, "Hips/LegL").y, -0.99f) << "standing, legs straight down";
            EXPECT_NEAR(Yaw(walker->GetTransform()), 180.0f, 1.0f);
            // 1.8 s after the stop, just short of the 2 s wait.
            Seconds(1.2f);
            EXPECT_LT((walker->GetTransform()->Position() - cross->GetWayPointPos(1)).Magnitude(), 0.01f)
                << "still there after 1.8 s";
            EXPECT_TRUE(Playing(walker, "Idle")) << "idle for the whole wait";
            Seconds(1.2f); // the 2 s wait, the turn and the cross-fade
            EXPECT_TRUE(walker->CanWalk());
            EXPECT_TRUE(Playing(walker, "Walk"));
            // About 3 s have passed since the stop, so after the 2 s wait the walker has had time
            // to turn and get clear of it.
            EXPECT_GT((walker->GetTransform()->Position() - cross->GetWayPointPos(1)).Magnitude(), 0.1f);
        } else {
            EXPECT_TRUE(walker->CanWalk());
            Seconds(0.5f);
            // Without a pause it is more than half a unit away after half a second; a short halt
            // would leave it nearer.
            EXPECT_GT((walker->GetTransform()->Position() - cross->GetWayPointPos(1)).Magnitude(), 0.5f);
        }
    }

    // At the last stop it turns round, rests, then heads for the one before it.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 60 * 40; ++i) {
            Step();
            // Both conditions together pick the moment when it has stopped at the end, not the
            // frame in which it merely arrives.
            if (!walker->CanWalk() &&
                (walker->GetTransform()->Position() - cross->GetWayPointPos(2)).Magnitude() < 0.01f)
                return true;
        }
        return false;
    }());
    // The direction is already reversed while the walker rests, before it sets off again.
    EXPECT_FALSE(walker->Forward());
    Seconds(2.0f);
    // The last of the three stops has index 2, so the way back leads to index 1.
    EXPECT_EQ(walker->WaypointIndex(), 1);
    EXPECT_TRUE(walker->CanWalk());
}

TEST_F(IdleAreaCrowdTest, WalkersStrideAndTheBenchSitterSitsOnItsBench) {
    Boot({{"idle_level_end_low_poly_characters_active", "true"}});
    Enter();
    Area()->_checkNPCRadius = 1000;
    Seconds(1.5f); // the proximity check shows everyone
    IdleAreaLowPolyNPC* sitter = nullptr;
    for (IdleAreaLowPolyNPC* m : Area()->_idleAreaLowPolyNPCs)
        if (m->GetSceneObject()->Name() == "Sitter0") sitter = m;
    ASSERT_NE(sitter, nullptr);
    ASSERT_TRUE(sitter->IsActive());
    ASSERT_NE(sitter->_animator, nullptr);
    Seconds(0.5f);
    EXPECT_TRUE(Playing(sitter, "Sit"));
    // Thighs ahead, shins down, the hips at the bench's height.
    EXPECT_GT(Pointing(sitter, "Hips/LegL").z, 0.95f);
    EXPECT_LT(Pointing(sitter, "Hips/LegR/KneeR").y, -0.95f);
    engine::Transform* hips = sitter->_animator->GetTransform()->Find("Hips");
    // Measured from the sitter's own base, so the height of the ground under the bench does not
    // matter.
    EXPECT_NEAR(hips->Position().y - sitter->GetTransform()->Position().y, 0.44f, 0.03f);

    // A walker's legs swing one against the other while it walks.
    IdleAreaLowPolyNPC* walker = nullptr;
    for (IdleAreaRoute* r : Crowd()->Routes())
        if (r->GetSceneObject()->Name() == "RouteMain") walker = Crowd()->MemberOf(r);
    ASSERT_NE(walker, nullptr);
    walker->_goIdlePercentage = 0;
    for (IdleAreaRoute* r : Crowd()->Routes())
        for (WayPoint& w : r->_wayPoints)
            if (w.IdlePercantage != -1) w.IdlePercantage = 0;
    float forward = 0, back = 0;
    int strides = 0;
    for (int i = 0; i < 120; ++i) {
        Step();
        // Frames at rest are left out, since standing legs hang side by side and say nothing about
        // the stride.
        if (!walker->CanWalk()) continue;
        ++strides;
        const float left = Pointing(walker, "Hips/LegL").z, right = Pointing(walker, "Hips/LegR").z;
        forward = std::max(forward, left);
        back = std::min(back, left);
        // Legs on opposite sides give a negative product. The small allowance covers the crossing,
        // where both are near the middle: 0.03 * 0.03 = 0.0009 still passes.
        EXPECT_LE(left * right, 1e-3f) << "one leg ahead, the other behind";
    }
    // More than half of the 120 frames must have been walked, or the checks in the loop would have
    // proved little.
    ASSERT_GT(strides, 60);
    // The ahead part is the sine of the leg's angle, so 0.4 asks for a swing of about 24 degrees
    // to each side.
    EXPECT_GT(forward, 0.4f);
    EXPECT_LT(back, -0.4f);
}

TEST_F(IdleAreaCrowdTest, TheAreaCameraDrawsLessFarOnASlowDevice) {
    for (const bool low : {false, true}) {
        Boot();
        // Set after the boot and before the visit, so the area finds it when it opens.
        DeviceQualityManager::IsLowQuality = low; // as the measured frame rate left it
        Enter();
        auto* camera = Area()->_idleLevelEndCamera->GetSceneObject()->GetComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        EXPECT_FLOAT_EQ(camera->FarClipPlane(), low ? 77.0f : 300.0f);
        boot.reset();
    }
    // The flag is static and outlives the booted game; the last round leaves it true, which would
    // carry over into later tests of the same process.
    DeviceQualityManager::IsLowQuality = false;
}

} // namespace
