// The shipped track templates with their faders and road looks: an obstacle fades when the run camera's
// view of the runner passes through it and comes back when the level enables it again; a prop the runner
// has just passed fades and comes back once it is far behind; a road piece takes its cheaper look on a
// low-quality device, and the hair's spring bones lie on it.

#include "LevelTemplates.h"
#include "TrackFixture.h"

#include "game/core/DeviceQualityManager.h"
#include "game/runner/level/DynamicObstacle.h"
#include "game/runner/level/RoadQualityChange.h"
#include "game/runner/level/StaticObstacle.h"
#include "game/runner/player/CameraFader.h"
#include "game/runner/player/FaderReset.h"
#include "game/runner/player/GiyotinFader.h"
#include "game/runner/player/ObjectFader.h"
#include "game/scene/GameComponents.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpringBone.h"

#include <string>

namespace tracktest {
namespace {

using namespace StudioZorvik;

// Each test places a shipped template in the base fixture's engine and moves the runner and camera
// by hand, stepping frames between checks. The fade tests read the result twice: from the fader's
// own flag and from the alpha on the materials.
class TrackFadersTest : public TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        // Runs after the base SetUp has made the engine and before a test places its first
        // template.
        RegisterGameComponents();
    }
    void TearDown() override {
        // The flag is static and outlives the test. Clearing it here, not at the end of the road
        // test, also covers a run that a failed ASSERT cuts short.
        DeviceQualityManager::IsLowQuality = false;
        TrackTest::TearDown();
    }
    // Returns null when the template gives no object, so callers assert on the result before using
    // it.
    static engine::SceneObject* Place(const std::string& name, Vector3 at = Vector3::Zero()) {
        engine::SceneObject* o = leveltest::InstantiateTemplate("Level/" + name);
        if (o) o->GetTransform()->SetPosition(at);
        return o;
    }
    /// The lowest colour alpha among the object's drawn renderers.
    static float LowestAlpha(engine::SceneObject* o) {
        // Starting from 1 means an object without any material also reads as fully opaque.
        float lowest = 1;
        for (engine::MeshRenderer* r : o->GetComponentsInChildren<engine::MeshRenderer>())
            if (auto m = r->SharedMaterial()) lowest = std::min(lowest, m->GetColor().a);
        return lowest;
    }
    /// The run camera at `at`, sweeping toward the runner.
    engine::SceneObject* Camera(Vector3 at) {
        engine::SceneObject* cam = engine::SceneObject::Create("MainCamera");
        cam->GetTransform()->SetPosition(at);
        cam->AddComponent<CameraFader>();
        return cam;
    }
};

TEST_F(TrackFadersTest, EachObstacleCarriesTheFaderItsPartsResetAndAVolumeTheCameraMeets) {
    struct Case {
        const char* name;
        // Digs out the fader reference, which each obstacle keeps elsewhere: on a Scissor on a
        // child, on a StaticObstacle on the root, or on a DynamicObstacle found by searching the
        // children.
        std::function<engine::SceneObject*(engine::SceneObject*)> faderRef;
    };
    const Case cases[] = {
        {"Guillotine",
         [](engine::SceneObject* o) {
             return o->GetTransform()
                 ->Find("Arm/GuillotineBlade")
                 ->GetSceneObject()
                 ->GetComponent<Scissor>()
                 ->Fader.Get();
         }},
        {"Saw",
         [](engine::SceneObject* o) {
             return o->GetTransform()->Find("Blade")->GetSceneObject()->GetComponent<Scissor>()->Fader.Get();
         }},
        {"ElectricBarrier",
         [](engine::SceneObject* o) { return o->GetComponent<StaticObstacle>()->fader.Get(); }},
        {"DynamicObstacle",
         [](engine::SceneObject* o) { return o->GetComponentInChildren<DynamicObstacle>()->fader.Get(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No frame is stepped in this test, so the checks see the template just as it was
        // instantiated.
        engine::SceneObject* o = Place(c.name);
        ASSERT_NE(o, nullptr);
        EXPECT_NE(o->GetComponent<GiyotinFader>(), nullptr);
        // The reference must lead to this very instance's root, the object that carries the
        // GiyotinFader checked above.
        EXPECT_EQ(c.faderRef(o), o) << "the obstacle resets the fader on its own root";
        // One collider has to meet both conditions. A solid collider on layer 9 and a trigger on
        // another layer do not add up to a volume.
        bool volume = false;
        for (engine::Collider* col : o->GetComponentsInChildren<engine::Collider>())
            volume = volume || (col->GetSceneObject()->Layer() == 9 && col->IsTrigger());
        EXPECT_TRUE(volume) << "a trigger on the camera's sweep layer";
    }
}

TEST_F(TrackFadersTest, TheGuillotineFadesWhenTheCameraSeesTheRunnerThroughItAndComesBackWhenReEnabled) {
    engine::SceneObject* runner = MakeRunner({0, 0, -3});
    // With its movement off, the runner stays where the test puts it between checks.
    movement_->SetEnabled(false);
    engine::SceneObject* guillotine = Place("Guillotine");
    ASSERT_NE(guillotine, nullptr);
    ASSERT_NE(guillotine->GetComponent<FaderReset>(), nullptr);
    auto* fader = guillotine->GetComponent<GiyotinFader>();
    // The camera's sweep reaches 8 units (and its radius) from the camera.
    engine::SceneObject* cam = Camera({0, 4, -14});
    game_->ActiveStatus(GameStatus::InGame);
    // The same 30 frames as the fading step below, so an unwanted fade would have as long to show
    // as the wanted one.
    Step(Frames(0.6f));
    EXPECT_FALSE(fader->isStart) << "the runner is in front of the guillotine: nothing in the way";
    EXPECT_FLOAT_EQ(LowestAlpha(guillotine), 1);

    // The runner has just run under it (not yet past the fader's own distance); the camera is behind.
    runner->GetTransform()->SetPosition({0, 0, 0.5f});
    // Now the origin is about 7.2 units away (6 along z, 4 up), and the guillotine stands between
    // the camera and the runner at z 0.5.
    cam->GetTransform()->SetPosition({0, 4, -6});
    Step(Frames(0.6f));
    EXPECT_TRUE(fader->isStart) << "the camera's view of the runner runs through the frame";
    EXPECT_NEAR(LowestAlpha(guillotine), GiyotinFader::FadedAlpha, 0.02f);

    // The level's next use of the obstacle enables it again: FaderReset restores it.
    guillotine->SetActive(false);
    // Runner and camera go back while the obstacle is inactive. Left in place, they would still
    // meet the condition for fading once it is enabled again.
    runner->GetTransform()->SetPosition({0, 0, -3});
    cam->GetTransform()->SetPosition({0, 4, -14});
    guillotine->SetActive(true);
    // Two frames are 0.04 s, so the alpha has to be back at once, not eased in over a span like
    // the 0.6 s above.
    Step(2);
    EXPECT_FALSE(fader->isStart);
    EXPECT_FLOAT_EQ(LowestAlpha(guillotine), 1);
}

// The prop stands at the origin, so the runner's z is its distance past the prop: -5 is still
// ahead of it, 3 is just past and 25 is far beyond.
TEST_F(TrackFadersTest, APropFadesOnceTheRunnerHasPassedItAndComesBackFarBehind) {
    for (const char* name : {"SpinnerProp", "StopSign", "AnimatedProp"}) {
        SCOPED_TRACE(name);
        engine::SceneObject* runner = MakeRunner({0, 0, -5});
        movement_->SetEnabled(false);
        engine::SceneObject* prop = Place(name);
        ASSERT_NE(prop, nullptr);
        auto* fader = prop->GetComponent<ObjectFader>();
        ASSERT_NE(fader, nullptr);
        Step(Frames(0.2f));
        EXPECT_FALSE(fader->_isFaded);
        runner->GetTransform()->SetPosition({0, 0, 3});
        Step(Frames(0.6f));
        EXPECT_TRUE(fader->_isFaded);
        // A loose bound: it asks for a clear fade without fixing the final alpha.
        EXPECT_LT(LowestAlpha(prop), 0.5f);
        runner->GetTransform()->SetPosition({0, 0, 25});
        Step(2);
        EXPECT_FALSE(fader->_isFaded);
        EXPECT_FLOAT_EQ(LowestAlpha(prop), 1);
        // Both go before the next round, so that each prop meets a single runner and no earlier
        // prop is left standing. The fixture's runner pointers are stale from here until
        // MakeRunner sets them again.
        engine::Object::DestroyImmediate(prop);
        engine::Object::DestroyImmediate(runner);
    }
}

TEST_F(TrackFadersTest, RoadPiecesTakeTheirCheaperLookOnALowQualityDevice) {
    engine::SceneObject* road = Place("RoadLong");
    ASSERT_NE(road, nullptr);
    auto* surface =
        road->GetTransform()->Find("Surface")->GetSceneObject()->GetComponent<engine::MeshRenderer>();
    auto* quality = surface->GetComponent<RoadQualityChange>();
    ASSERT_NE(quality, nullptr);
    ASSERT_NE(quality->LowRoadMaterial, nullptr);
    // Kept from before the switch. Were it already the low material, the check after the event
    // would pass without any change.
    const auto usual = surface->SharedMaterial();
    EXPECT_NE(usual, quality->LowRoadMaterial);
    // Only the event is raised here and the test leaves IsLowQuality alone, so a piece already
    // placed has to react to the event itself.
    DeviceQualityManager::OnDeviceQualitySettedLow.Invoke();
    EXPECT_EQ(surface->SharedMaterial(), quality->LowRoadMaterial) << "switched while placed";

    engine::Transform* contact = road->GetTransform()->Find("HairContact");
    ASSERT_NE(contact, nullptr);
    EXPECT_TRUE(contact->GetSceneObject()->CompareTag(Felmora::FelUtil::HAIR_CONTACT));
    auto* lying = contact->GetSceneObject()->GetComponent<engine::SpringCollider>();
    ASSERT_NE(lying, nullptr);
    // The road lies at the origin, so this point is at y -0.1, just under its top.
    Vector3 sunk = road->GetTransform()->Position() + Vector3(1, -0.1f, 3);
    // PushOut moves the point it is given: y rises by 0.15, from -0.1 to 0.05, which is the second
    // argument's height above the top at y 0.
    EXPECT_TRUE(lying->PushOut(sunk, 0.05f, 10));
    EXPECT_NEAR(sunk.y, 0.05f, 1e-3f) << "a bone below the road's top comes out on top";

    // The other route to the low look: the flag is set before the piece exists and no event
    // follows, so the piece must read the flag as it is created.
    DeviceQualityManager::IsLowQuality = true;
    engine::SceneObject* next = Place("PuzzleRoad");
    ASSERT_NE(next, nullptr);
    auto* tile = next->GetTransform()->Find("Tile0/Solid")->GetSceneObject();
    EXPECT_EQ(tile->GetComponent<engine::MeshRenderer>()->SharedMaterial(),
              tile->GetComponent<RoadQualityChange>()->LowRoadMaterial)
        << "a road placed on a low device starts with the cheaper look";
}

} // namespace
} // namespace tracktest
